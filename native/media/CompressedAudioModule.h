#pragma once

#include "native/media/CompressedAudioAbi.h"
#include "native/media/DecodedAudio.h"

#include <cstddef>
#include <memory>
#include <string>

namespace native {

// The compressed-audio decoder module (native/media/ffmpeg, linked to FFmpeg), opened with
// dlopen and closed with dlclose by this object. The editor uses the one of Shared, which lies
// beside its executable; an object of its own opens the module at a given path.
class CompressedAudioModule {
public:
    static constexpr const char* kFileName = "zt5_compressed_audio.so";
    // The module's folder, relative to the executable's: the build puts it in <build>/lib, and
    // the editor (app/), the tests (tests/) and the benchmarks (bench/) sit one folder below.
    static constexpr const char* kFolderFromExecutable = "../lib";

    // Opens the module at the path and takes its table of the ABI version this build speaks.
    // A missing file, a library that FFmpeg's libraries are missing for, one without the entry
    // point or one of another version leaves the object unloaded, with the reason in LoadError.
    explicit CompressedAudioModule(const std::string& path);
    CompressedAudioModule(const CompressedAudioModule&) = delete;
    CompressedAudioModule& operator=(const CompressedAudioModule&) = delete;
    ~CompressedAudioModule() = default;

    bool IsLoaded() const { return m_api != nullptr; }
    const std::string& LoadError() const { return m_loadError; }
    // Loaded, and FFmpeg has both the MP3 and the AAC decoder (asked once, when loading).
    bool DecodersPresent() const { return m_decodersPresent; }

    // As native::DecodeAudioFile: kUnavailable unless DecodersPresent. The module's buffers are
    // copied into the output and handed back to it before this returns.
    DecodeStatus Decode(const std::string& path, size_t maxFrames, DecodedAudio& audio) const;

    // The process's module, at PathBesideExecutable: opened by the first call (from any thread,
    // once), kept until the process ends. Never called during start-up.
    static const CompressedAudioModule& Shared();
    // <folder of /proc/self/exe>/kFolderFromExecutable/kFileName; empty in a build without the
    // module (-DZT5_FFMPEG=OFF) or when the executable's path cannot be read.
    static std::string PathBesideExecutable();
    // How many modules this process has opened so far (calls of dlopen), for tests.
    static int OpenCount();

private:
    struct LibraryCloser {
        void operator()(void* library) const;
    };

    std::unique_ptr<void, LibraryCloser> m_library;
    const Zt5CompressedAudioApi* m_api = nullptr;
    bool m_decodersPresent = false;
    std::string m_loadError;
};

}  // namespace native
