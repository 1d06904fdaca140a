#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _GKeyFile;

namespace native {

// Settings of one group of a GLib key file, with the file kept on disk after every change.
// Every save is atomic (a temporary file in the same folder, then a rename), the file is
// readable by its user only (0600) and the folders created for it are too (0700). A file that
// cannot be read or parsed is never overwritten: it is renamed aside to "<name>.bak" (or
// "<name>.bak.1" and on when that exists) and a fresh file is started.
class KeyFile {
public:
    enum class OpenResult {
        kFailed,         // nothing held; reads give nothing and writes fail
        kLoaded,         // the existing file was read
        kCreated,        // there was none; an empty one was written
        kStartedAfresh,  // the old file was unreadable and was kept aside
    };

    static constexpr const char* kDefaultGroup = "Preferences";

    KeyFile();
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;
    ~KeyFile();

    OpenResult Open(const std::string& path, const std::string& group = kDefaultGroup);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }
    // Where the last Open put an unreadable file; empty when it did not.
    const std::string& SetAsidePath() const { return m_setAside; }

    // Nothing when closed, when the value is missing or when it is not valid UTF-8.
    std::optional<std::string> GetString(std::string_view name) const;
    // A decimal integer in the range of a signed or an unsigned 32-bit value (stored as its
    // 32-bit pattern); nothing for any other text.
    std::optional<int32_t> GetInt(std::string_view name) const;
    // False when closed, for a name the format cannot hold, for text that is not valid UTF-8,
    // or when the file could not be written (the value is then kept in memory).
    bool SetString(std::string_view name, std::string_view value);
    bool SetInt(std::string_view name, int32_t value);

    // Names hold no '=', '[', ']' or line break and no blank at either end.
    static bool IsValidName(std::string_view name);

private:
    struct Deleter {
        void operator()(_GKeyFile* file) const;
    };
    using Handle = std::unique_ptr<_GKeyFile, Deleter>;

    bool Save() const;
    bool SetAside();
    OpenResult StartFresh(OpenResult success);

    Handle m_file;
    std::string m_path;
    std::string m_group;
    std::string m_setAside;
};

}  // namespace native
