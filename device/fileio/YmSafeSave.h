#pragma once

#include "platform/VokFile.h"

#include <functional>
#include <memory>
#include <string>

// Writes a file so that a failing write never harms the file it replaces: the bytes go to a
// temporary file in the same folder, which is flushed to the disk and then renamed over the
// target. Any failure (the disk full, the writer giving up) removes the temporary file and
// leaves the old file as it was.
class CYmSafeSave {
public:
    enum class Outcome {
        kSaved,
        kCannotCreate,  // no temporary file could be made next to the target
        kWriterFailed,  // the writer reported failure (and showed its own message)
        kWriteFailed,   // writing, flushing or renaming failed
    };

    // The file objects to write through; tests replace them to inject failures.
    using FileFactory = std::function<std::unique_ptr<CVokFile>()>;

    explicit CYmSafeSave(FileFactory factory = {}) : m_factory(std::move(factory)) {}

    // Opens the temporary file with the mode bits and hands it to the writer.
    Outcome Save(const std::string& path, uint32_t mode, const std::function<bool(CVokFile&)>& writer);

private:
    FileFactory m_factory;
};
