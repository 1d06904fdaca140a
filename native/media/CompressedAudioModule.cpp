/*
 * Loads the decoder library at run time and turns its C interface into DecodeStatus and
 * DecodedAudio. The constructor opens the library, checks the table it returns and only then
 * stores it, so a failure at any step leaves the object unloaded with a reason. Decode relies on
 * that state, checks the record it gets back, copies the samples into vectors and returns the
 * module's buffers on every path.
 */
#include "native/media/CompressedAudioModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <new>

namespace native {

namespace {

// Counts attempts: a dlopen that fails is included, an empty path is not.
std::atomic<int> g_openCount{0};

DecodeStatus StatusOf(int32_t result)
{
    switch (result) {
    case ZT5_DECODE_OK: return DecodeStatus::kOk;
    case ZT5_DECODE_OPEN_FAILED: return DecodeStatus::kOpenFailed;
    case ZT5_DECODE_NO_AUDIO_STREAM: return DecodeStatus::kNoAudioStream;
    case ZT5_DECODE_OUT_OF_MEMORY: return DecodeStatus::kOutOfMemory;
    // Covers ZT5_DECODE_DECODER_FAILED as well as any code this build does not know.
    default: return DecodeStatus::kDecoderFailed;
    }
}

// Hands the module's buffers back to it, whatever happens to the copy.
class PcmReturn {
public:
    PcmReturn(const Zt5CompressedAudioApi& api, Zt5DecodedPcm& pcm) : m_api(api), m_pcm(pcm) {}
    PcmReturn(const PcmReturn&) = delete;
    PcmReturn& operator=(const PcmReturn&) = delete;
    ~PcmReturn() { m_api.free_pcm(&m_pcm); }

private:
    const Zt5CompressedAudioApi& m_api;
    Zt5DecodedPcm& m_pcm;
};

// Checks the record before its pointers are read. With maxFrames 48000, a record of 48001 frames
// is refused; the comparison comes before frames is narrowed to size_t. Zero channels pass only
// with zero frames, and a null channel pointer only when there is nothing to copy.
bool IsWellFormed(const Zt5DecodedPcm& pcm, size_t maxFrames)
{
    if (pcm.channels < 0 || pcm.channels > 2 || pcm.frames > maxFrames) return false;
    if (pcm.channels == 0) return pcm.frames == 0;
    for (int c = 0; c < pcm.channels; ++c) {
        if (pcm.frames > 0 && pcm.channel_data[c] == nullptr) return false;
    }
    return true;
}

std::string DynamicLinkerError(const char* fallback)
{
    const char* text = ::dlerror();
    return text != nullptr ? text : fallback;
}

}  // namespace

void CompressedAudioModule::LibraryCloser::operator()(void* library) const
{
    ::dlclose(library);
}

CompressedAudioModule::CompressedAudioModule(const std::string& path)
{
    if (path.empty()) {
        m_loadError = "this build has no compressed-audio decoder module";
        return;
    }
    ++g_openCount;
    // Local: FFmpeg's symbols stay out of the editor's namespace. No delete: dlclose leaves the
    // module and FFmpeg mapped, as FFmpeg keeps a few allocations for the life of the process
    // that would otherwise be orphaned at exit.
    m_library.reset(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!m_library) {
        m_loadError = DynamicLinkerError("the module cannot be opened");
        return;
    }
    const auto entry = reinterpret_cast<Zt5CompressedAudioEntry>(::dlsym(m_library.get(), ZT5_COMPRESSED_AUDIO_ENTRY));
    if (entry == nullptr) {
        m_loadError = DynamicLinkerError("the module has no entry point");
        return;
    }
    const Zt5CompressedAudioApi* api = entry(ZT5_COMPRESSED_AUDIO_ABI_VERSION);
    // The order matters: the size is tested before the function pointers are read, so a shorter
    // table is not read past its end. A larger table is accepted.
    if (api == nullptr || api->abi_version != ZT5_COMPRESSED_AUDIO_ABI_VERSION ||
        api->table_size < sizeof(Zt5CompressedAudioApi) || api->decoders_present == nullptr ||
        api->decode_file == nullptr || api->free_pcm == nullptr) {
        m_loadError = "the module speaks another version of the decoder interface";
        return;
    }
    m_api = api;
    m_decodersPresent = m_api->decoders_present() != 0;
}

DecodeStatus CompressedAudioModule::Decode(const std::string& path, size_t maxFrames, DecodedAudio& audio) const
{
    audio = DecodedAudio();
    // m_decodersPresent becomes true only after m_api is set, so m_api is not null past this line.
    if (!m_decodersPresent) return DecodeStatus::kUnavailable;
    Zt5DecodedPcm pcm{};
    const int32_t result = m_api->decode_file(path.c_str(), maxFrames, &pcm);
    // Created before the result is looked at, so free_pcm runs on the failure returns too; the
    // record starts zeroed for that case.
    const PcmReturn handBack(*m_api, pcm);
    if (result != ZT5_DECODE_OK) return StatusOf(result);
    if (!IsWellFormed(pcm, maxFrames)) return DecodeStatus::kDecoderFailed;
    const auto frames = static_cast<size_t>(pcm.frames);
    try {
        for (int c = 0; c < pcm.channels; ++c) {
            audio.channelData[c].assign(pcm.channel_data[c], pcm.channel_data[c] + frames);
        }
    } catch (const std::bad_alloc&) {
        // If the second channel cannot be allocated, the first is already filled; this discards
        // it.
        audio = DecodedAudio();
        return DecodeStatus::kOutOfMemory;
    }
    audio.channels = pcm.channels;
    audio.frames = frames;
    return DecodeStatus::kOk;
}

const CompressedAudioModule& CompressedAudioModule::Shared()
{
    // Constructed once, by whichever thread comes first; the others wait for it.
    static const CompressedAudioModule module(PathBesideExecutable());
    return module;
}

std::string CompressedAudioModule::PathBesideExecutable()
{
#if ZT5_COMPRESSED_AUDIO_MODULE
    char self[PATH_MAX] = {};
    // readlink adds no NUL and returns the byte count, which sets the string's length below.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    const std::string executable(self, static_cast<size_t>(length));
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return {};
    // For /b/app/editor the last slash is at 6, so the first 7 characters stay and the result is
    // /b/app/../lib/zt5_compressed_audio.so.
    return executable.substr(0, slash + 1) + kFolderFromExecutable + "/" + kFileName;
#else
    return {};
#endif
}

int CompressedAudioModule::OpenCount()
{
    return g_openCount.load();
}

}  // namespace native
