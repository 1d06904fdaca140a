#pragma once

#include "framework/core/YmObject.h"

#include <cstddef>
#include <cstdint>

class AudioChunkReader;
class CVokFile;
class CYmAudioData;
class CQ4470SampleData;
struct PcmLayout;

// Base of the audio file readers and writers: reads a file into a sample bank and writes a
// sample bank as a file, through a file the caller has opened. Failures inside are thrown as
// CQ4470FileException; a failed read leaves the sample as it was.
class CYmAudioFileIO : public CYmObject {
public:
    ~CYmAudioFileIO() override = default;

    // False without a sample or a file; true when the sample holds the file's audio.
    virtual bool Read(CQ4470SampleData* sample, CVokFile* file);
    // False without a file or a sample; true when the whole file was written.
    virtual bool Write(CVokFile* file, CQ4470SampleData* sample);

protected:
    // Throws CQ4470FileException with the code.
    [[noreturn]] static void Fail(int32_t code);

    // Holds the sample of the current read in the reader's member and clears it however the
    // read ends.
    class SampleScope {
    public:
        SampleScope(CQ4470SampleData*& slot, CQ4470SampleData* sample) : m_slot(slot) { m_slot = sample; }
        SampleScope(const SampleScope&) = delete;
        SampleScope& operator=(const SampleScope&) = delete;
        ~SampleScope() { m_slot = nullptr; }

    private:
        CQ4470SampleData*& m_slot;
    };

    // The frames a read keeps at a rate: trunc(rate x 13.994666666666667), the 671,744 frames
    // of the unit's memory at 48 kHz (617,164 at 44.1 kHz).
    static int32_t MaxImportFrames(int32_t sampleRate);

    // The checks a PCM format passes in both readers, in this order: rate 48000 or 44100, 1 or
    // 2 channels, 8, 16 or 24 bits; each throws its own code.
    static void CheckPcmFormat(double sampleRate, int32_t channels, int32_t bitsPerSample);

    // A buffer of the sample's form (16-bit stereo, the whole capacity) at the rate, for a read
    // that fills its first frames: only the frames after them are zeroed. Throws the
    // out-of-memory code when it cannot be had.
    static void PrepareBuffer(CYmAudioData& buffer, int32_t sampleRate, size_t filledFrames);
    // Reads frames of PCM from the position and converts them into the prepared buffer; throws
    // the read-failed code when the file ends first.
    static void ReadFrames(AudioChunkReader& reader, int64_t position, size_t frames, const PcmLayout& layout,
                           CYmAudioData& buffer);
    // Gives the sample the prepared buffer, its parameters' defaults and its recorded frames.
    static void CommitBuffer(CQ4470SampleData& sample, CYmAudioData& buffer, int32_t frames);

    // Writes every byte or throws the write-failed code.
    static void WriteAll(CVokFile& file, const void* bytes, size_t count);
    // The frames a writer writes: the play length, within what the buffer holds.
    static int32_t FramesToWrite(const CQ4470SampleData& sample);
};
