#pragma once

// The boundary between the editor and its compressed-audio decoder module
// (zt5_compressed_audio.so, built from native/media/ffmpeg and linked to FFmpeg). The editor
// opens the module with dlopen when it first needs to know whether MP3 and M4A can be read, so
// that it starts without FFmpeg and runs where FFmpeg is missing. Plain C: nothing but these
// types and the one entry point cross it; no exception leaves the module.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised when the table changes in any way; the loader refuses a module of another version.
#define ZT5_COMPRESSED_AUDIO_ABI_VERSION 1u

// The name of the module's only exported symbol, of type Zt5CompressedAudioEntry.
#define ZT5_COMPRESSED_AUDIO_ENTRY "zt5_compressed_audio_entry"

// Results of a decode.
enum {
    ZT5_DECODE_OK = 0,
    ZT5_DECODE_OPEN_FAILED = 1,      // not a regular local MP3 or MP4/M4A file, or unreadable
    ZT5_DECODE_NO_AUDIO_STREAM = 2,  // the container holds no audio stream
    ZT5_DECODE_DECODER_FAILED = 3,   // no decoder for the stream, or nothing decodable in it
    ZT5_DECODE_OUT_OF_MEMORY = 4,
};

// Decoded audio: planar 32-bit float at 48 kHz, 1.0 full scale. Owned by the module: the caller
// hands it back to free_pcm, which releases it and zeroes the record.
typedef struct Zt5DecodedPcm {
    int32_t channels;  // 1 or 2; 0 when nothing was decoded
    uint64_t frames;   // values in each channel
    const float* channel_data[2];
    void* owner;  // the module's own record of the buffers
} Zt5DecodedPcm;

typedef struct Zt5CompressedAudioApi {
    uint32_t abi_version;  // ZT5_COMPRESSED_AUDIO_ABI_VERSION
    uint32_t table_size;   // sizeof(Zt5CompressedAudioApi)
    // Non-zero when FFmpeg has both the MP3 and the AAC decoder.
    int32_t (*decoders_present)(void);
    // Decodes the best audio stream of the file at path (a local file name, never a URL) into at
    // most max_frames frames, and stops reading there. Returns a ZT5_DECODE_ code; on anything
    // but ZT5_DECODE_OK the record holds nothing and need not be freed.
    int32_t (*decode_file)(const char* path, uint64_t max_frames, Zt5DecodedPcm* pcm);
    void (*free_pcm)(Zt5DecodedPcm* pcm);
} Zt5CompressedAudioApi;

// Returns the module's table when it speaks the requested version, else null.
typedef const Zt5CompressedAudioApi* (*Zt5CompressedAudioEntry)(uint32_t abi_version);

// The entry point itself, defined by the module only (the editor finds it with dlsym).
const Zt5CompressedAudioApi* zt5_compressed_audio_entry(uint32_t abi_version);

#ifdef __cplusplus
}
#endif
