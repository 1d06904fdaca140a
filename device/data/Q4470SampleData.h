#pragma once

#include "device/data/YmAudioData.h"
#include "device/model/ParameterAddress.h"
#include "device/model/YmQ4470Data.h"
#include "device/model/YmTypeTag.h"
#include "device/progress/Q4470ProgressDialogListener.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CVokFile;

// One sample bank of the unit: a stereo 16-bit buffer of fixed capacity (671,744 frames) with the
// bank's playback parameters. The buffer always has the capacity as its own frame count once
// Reset has run; GetSampleFrames says how much of it holds audio. Imported audio may carry 44100
// Hz until Resample converts it to the unit's 48000 Hz.
//
// It converts itself to and from the unit's native form (a 16-byte parameter block followed by
// big-endian PCM), to and from the clipboard block "ZT5S", and reads and writes the "SMPL" chunk
// of the device files.
class CQ4470SampleData : public CYmQ4470Data, public CYmAudioData, public CQ4470ProgressDialogListener {
public:
    static constexpr uint32_t kTypeTag = MakeTypeTag("ZT5S");
    static constexpr int32_t kCapacity = 671744;  // 0xA4000 frames, 13.99 s at 48 kHz
    static constexpr int32_t kDeviceSampleRate = 48000;
    static constexpr int32_t kImportSampleRate = 44100;
    static constexpr int32_t kChannels = 2;
    static constexpr int32_t kBitsPerSample = 16;
    static constexpr int32_t kFrameSize = 4;
    static constexpr int32_t kSliceCount = 8;
    static constexpr int32_t kBeatIndexCount = 5;
    static constexpr std::array<int32_t, kBeatIndexCount> kBeatCounts{1, 2, 4, 8, 16};
    static constexpr double kMinTempo = 20.0;
    static constexpr double kMaxTempo = 300.0;
    static constexpr double kDefaultTempo = 120.0;
    static constexpr int32_t kDefaultBeatIndex = 4;
    static constexpr int32_t kMaxLevel = 127;
    static constexpr size_t kNativeParameterSize = 16;
    static constexpr size_t kClipboardHeaderSize = 112;
    // Frames of input that Resample converts per step of its progress.
    static constexpr int32_t kResampleBlockFrames = 32768;

    // Parameter defaults only; the buffer stays empty until Reset.
    CQ4470SampleData();
    ~CQ4470SampleData() override;

    // The buffer at 48000 Hz with the whole capacity allocated and zeroed, and the parameter
    // defaults.
    void Reset() override;
    // The "SMPL" chunk after a 512-byte header (a sample file); they throw CQ4470FileException.
    bool LoadFile(CVokFile* file) override;
    bool SaveFile(CVokFile* file) override;
    uint64_t GetFileSize() override;

    // 112 + the buffer's byte count.
    size_t GetClipboardSize() override;
    using CYmQ4470Data::GetClipboardBlock;
    // Writes the "ZT5S" block recording the bank it came from; false when the buffer is null or
    // smaller than GetClipboardSize.
    virtual bool GetClipboardBlock(void* buffer, size_t size, int32_t bank);
    // Takes a "ZT5S" block only when it has the form the editor writes, its sizes agree and every
    // field is within its range; anything else is refused and changes nothing.
    bool SetClipboardBlock(const void* block, size_t size) override;
    bool IsBlockDataValid(const void* block, size_t size) override;
    uint32_t GetTypeTag() const override { return kTypeTag; }

    // This sample from and to bank 0..3 of the unit (defined in device/transfer): a failure is shown
    // and answers false, leaving the sample as it was.
    bool ReceiveFromDevice(int32_t bank);
    bool TransmitToDevice(int32_t bank);

    // The audio and every parameter of other.
    virtual bool Copy(const CQ4470SampleData* other);
    // Every parameter of other, without the audio.
    virtual bool CopyParameters(const CQ4470SampleData* other);
    // Takes other's audio and parameters without copying the audio; other gets this sample's
    // old buffer.
    void TakeFrom(CQ4470SampleData& other);

    // One "SMPL" chunk at the file's position; throw CQ4470FileException.
    virtual bool LoadChunk(CVokFile* file);
    virtual bool SaveChunk(CVokFile* file);
    // The size of the chunk SaveChunk writes, a multiple of 512.
    virtual uint64_t GetChunkSize();

    // Samples are set through the named operations below: these do nothing.
    virtual void SetParameter(ParameterAddress address, int32_t value);
    virtual int32_t GetParameter(ParameterAddress address);

    // Parameters to their defaults: slices on, tempo 120, loop mode, 16 beats, level 127, start,
    // end, play length, recorded frames and both flags 0. The buffer is not touched.
    void ResetParameters();

    // Slice switches 0..7; other indices are refused (and read as on).
    bool SetSliceEnabled(int32_t slice, int32_t on);
    int32_t IsSliceEnabled(int32_t slice) const;

    double GetTempo() const { return m_tempo; }
    // Refused when not finite or not above 0; else clamped to 20..300, then the beat limit and
    // the play length follow.
    bool SetTempo(double bpm);
    int32_t GetBeatIndex() const { return m_beatIndex; }
    // 0..4 (1, 2, 4, 8, 16 beats); others are refused.
    bool SetBeatIndex(int32_t index);
    // 1, 2, 4, 8 or 16.
    int32_t GetBeats() const;
    // Any other count yields false.
    bool SetBeats(int32_t beats);
    // 1 loop, 0 one-shot (which clears flag A); others are refused.
    int32_t GetTempoMode() const { return m_tempoMode; }
    bool SetTempoMode(int32_t mode);
    int32_t GetLevel() const { return m_level; }
    // Clamped to 0..127.
    void SetLevel(int32_t level);
    // Flag A is the reset trigger (loop mode only), flag B the gate trigger.
    uint8_t GetFlagA() const { return m_flagA; }
    uint8_t GetFlagB() const { return m_flagB; }
    void SetFlagA(uint8_t flag) { m_flagA = flag; }
    void SetFlagB(uint8_t flag) { m_flagB = flag; }

    // The frames of recorded audio, 0..capacity; other counts are refused.
    int32_t GetSampleFrames() const { return m_sampleFrames; }
    int32_t GetSampleByteCount() const { return m_sampleByteCount; }
    bool SetSampleFrames(int32_t frames);
    int32_t GetStartFrame() const { return m_startFrame; }
    int32_t GetEndFrame() const { return m_endFrame; }
    int32_t GetPlayLength() const { return m_playLength; }

    // Scales the recorded audio so that its peak reaches full scale.
    void Normalize();
    // Below 73, 39 and 22 BPM the beat index is limited to 3, 2 and 1.
    void LimitBeatIndex();
    // Play length: loop mode from tempo and beats at the buffer's rate, one-shot the recorded
    // frames; the end is kept within the buffer.
    void UpdateLength();

    // The native length: a 22.10 fixed-point frame position.
    uint32_t GetNativeLength() const;
    // The frames a native length field stands for: (L >> 10) + 1, the one reading of the field
    // for files and transfers alike. A bank whose length is 0 holds no PCM at all; callers that
    // meet a 0 treat it as empty before asking.
    static uint64_t NativeLengthFrames(uint32_t length);
    // The 16-byte native parameter block.
    void GetNativeParameters(uint8_t* block) const;
    // ((L >> 10) + 1) x 4 bytes, or 0 for L = 0.
    uint64_t GetNativePcmSize() const;
    // (L >> 10) + 1 frames as big-endian 16-bit pairs; false when the output is null or small.
    bool GetNativePcm(uint8_t* pcm, uint64_t size) const;
    // Takes a native parameter block and its PCM (pcm may be null with length 0). False for a
    // null block, a length that needs more frames than the capacity, or a failed allocation;
    // then the sample is unchanged.
    bool SetNativeData(const uint8_t* block, const uint8_t* pcm, uint64_t pcmLength);

    // Converts 44.1 kHz audio to 48 kHz. True when the sample is at 48 kHz afterwards (nothing
    // to do, or converted); false when the conversion was cancelled or failed, and then the
    // sample is unchanged. With showProgress a progress display is opened when one is available.
    bool Resample(bool showProgress);

private:
    // 16-bit stereo with a block: the form the unit's PCM is converted from directly.
    bool IsDeviceFormat() const;
    // The other's format and audio; unchanged when the copy cannot be allocated.
    bool CopyAudio(const CYmAudioData& other);
    // The frames a native block and PCM of pcmLength bytes give.
    static uint64_t NativeFrameCount(const uint8_t* block, uint64_t pcmLength);
    // A device-format buffer whose first pcmBytes bytes the chunk reader fills from the file;
    // without a block when it cannot be had or pcmBytes exceed it.
    static CYmAudioData NativeBuffer(uint64_t pcmBytes);
    // Takes a buffer whose first pcmBytes bytes hold the native PCM already turned little-endian
    // (in place of SetNativeData, without a copy).
    void TakeNativePcm(CYmAudioData& audio, const uint8_t* block, uint64_t pcmBytes);
    void ApplyNativeParameters(const uint8_t* block, uint64_t frames, bool hasPcm);
    // The parameters of a "ZT5S" block through the setters; false when one is out of range.
    bool TakeClipboardParameters(const uint8_t* block);

    std::array<int32_t, kSliceCount> m_slices{};
    double m_tempo = kDefaultTempo;
    int32_t m_tempoMode = 1;
    int32_t m_beatIndex = kDefaultBeatIndex;
    int32_t m_level = kMaxLevel;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    int32_t m_playLength = 0;
    int32_t m_sampleFrames = 0;
    int32_t m_sampleByteCount = 0;
    uint8_t m_flagA = 0;
    uint8_t m_flagB = 0;
};
