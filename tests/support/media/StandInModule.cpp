// Stand-ins for a decoder module that the editor must refuse, built twice: one that speaks only
// a later version of the interface (ZT5_STAND_IN_LATER_VERSION) and one without the entry point.

#include "native/media/CompressedAudioAbi.h"

#if ZT5_STAND_IN_LATER_VERSION

namespace {

int32_t NoDecoders()
{
    return 0;
}
int32_t NoDecode(const char*, uint64_t, Zt5DecodedPcm*)
{
    return ZT5_DECODE_DECODER_FAILED;
}
void NoFree(Zt5DecodedPcm*) {}

constexpr Zt5CompressedAudioApi kLaterApi = {
    ZT5_COMPRESSED_AUDIO_ABI_VERSION + 1, sizeof(Zt5CompressedAudioApi), &NoDecoders, &NoDecode, &NoFree,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const Zt5CompressedAudioApi* zt5_compressed_audio_entry(
    uint32_t abiVersion)
{
    return abiVersion == kLaterApi.abi_version ? &kLaterApi : nullptr;
}

#else

extern "C" __attribute__((visibility("default"))) int zt5_something_else()
{
    return 1;
}

#endif
