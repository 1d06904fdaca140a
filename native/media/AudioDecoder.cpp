/*
 * Puts an environment switch in front of the shared decoder module; the variable is read again on
 * each call, so nothing about it is cached.
 */
#include "native/media/AudioDecoder.h"

#include "native/media/CompressedAudioModule.h"

#include <cstdlib>
#include <cstring>

namespace native {

namespace {

bool IsSwitchedOffByEnvironment()
{
    const char* value = std::getenv(kDisableCompressedAudioVariable);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

bool IsCompressedAudioAvailable()
{
    return !IsSwitchedOffByEnvironment() && CompressedAudioModule::Shared().DecodersPresent();
}

DecodeStatus DecodeAudioFile(const std::string& path, size_t maxFrames, DecodedAudio& audio)
{
    // Cleared before the switch is tested, so that the kUnavailable return also leaves the output
    // empty.
    audio = DecodedAudio();
    if (IsSwitchedOffByEnvironment()) return DecodeStatus::kUnavailable;
    return CompressedAudioModule::Shared().Decode(path, maxFrames, audio);
}

}  // namespace native
