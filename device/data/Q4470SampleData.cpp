/*
 * Holds one sample bank: an audio buffer from the base class plus tempo, beats, level, slices and
 * play range. Changes to tempo, beats, mode or sample length go through setters that finish with
 * UpdateLength, which keeps the end frame and play length in step. The native functions translate
 * between this form and the unit's parameter block with big-endian PCM. Incoming data replaces the
 * audio first and then runs through the same setters, so it obeys the same limits as edits.
 */
#include "device/data/Q4470SampleData.h"

#include "device/bytes/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Describes the unit's format at full capacity without allocating; callers that need a buffer
// allocate it themselves.
CYmAudioData DeviceFormat()
{
    CYmAudioData audio;
    audio.SetSampleRate(CQ4470SampleData::kDeviceSampleRate, false);
    audio.SetBitsPerSample(CQ4470SampleData::kBitsPerSample, false);
    audio.SetChannels(CQ4470SampleData::kChannels, false);
    audio.SetFrameCount(CQ4470SampleData::kCapacity, false);
    return audio;
}

}  // namespace

CQ4470SampleData::CQ4470SampleData()
{
    ResetParameters();
}

CQ4470SampleData::~CQ4470SampleData() = default;

void CQ4470SampleData::Reset()
{
    CYmAudioData::Reset();
    SetSampleRate(kDeviceSampleRate, false);
    // Allocation zero-fills the block.
    SetFrameCount(kCapacity, true);
    ResetParameters();
}

void CQ4470SampleData::ResetParameters()
{
    m_slices.fill(1);
    m_tempo = kDefaultTempo;
    m_tempoMode = 1;
    m_beatIndex = kDefaultBeatIndex;
    m_level = kMaxLevel;
    m_startFrame = 0;
    m_endFrame = 0;
    m_playLength = 0;
    m_sampleFrames = 0;
    m_sampleByteCount = 0;
    m_flagA = 0;
    m_flagB = 0;
}

bool CQ4470SampleData::Copy(const CQ4470SampleData* other)
{
    if (other == nullptr) return false;
    if (other == this) return true;
    // Audio goes first because it can fail; the parameters are then left untouched.
    if (!CopyAudio(*other)) return false;
    return CopyParameters(other);
}

// The audio is swapped while the parameters are copied, so other ends up with this bank's former
// buffer beside its own parameters. It should be discarded or refilled afterwards.
void CQ4470SampleData::TakeFrom(CQ4470SampleData& other)
{
    if (&other == this) return;
    SwapContents(other);
    CopyParameters(&other);
}

bool CQ4470SampleData::CopyAudio(const CYmAudioData& other)
{
    // A buffer of the same size is reused: loads and receives copy whole banks.
    if (HasData() && other.HasData() && GetByteCount() == other.GetByteCount() &&
        GetFrameSize() == other.GetFrameSize()) {
        CopyFormatFrom(other);
        if (GetByteCount() > 0) std::memcpy(GetData(), other.GetData(), static_cast<size_t>(GetByteCount()));
        return true;
    }
    // The copy is made in a temporary, so a failure leaves the present audio as it was. After the
    // swap the temporary holds the old buffer and releases it on return.
    CYmAudioData audio;
    if (!audio.CopyFrom(&other)) return false;
    SwapContents(audio);
    return true;
}

bool CQ4470SampleData::CopyParameters(const CQ4470SampleData* other)
{
    if (other == nullptr) return false;
    m_tempoMode = other->m_tempoMode;
    m_beatIndex = other->m_beatIndex;
    m_tempo = other->m_tempo;
    m_level = other->m_level;
    m_startFrame = other->m_startFrame;
    m_endFrame = other->m_endFrame;
    m_playLength = other->m_playLength;
    m_sampleFrames = other->m_sampleFrames;
    m_sampleByteCount = other->m_sampleByteCount;
    m_slices = other->m_slices;
    m_flagA = other->m_flagA;
    m_flagB = other->m_flagB;
    return true;
}

void CQ4470SampleData::SetParameter(ParameterAddress, int32_t) {}

int32_t CQ4470SampleData::GetParameter(ParameterAddress)
{
    return 0;
}

bool CQ4470SampleData::SetSliceEnabled(int32_t slice, int32_t on)
{
    if (slice < 0 || slice >= kSliceCount) return false;
    m_slices[static_cast<size_t>(slice)] = on;
    return true;
}

int32_t CQ4470SampleData::IsSliceEnabled(int32_t slice) const
{
    // A slice number outside the range reads as enabled, the same as the default state.
    if (slice < 0 || slice >= kSliceCount) return 1;
    return m_slices[static_cast<size_t>(slice)];
}

int32_t CQ4470SampleData::GetBeats() const
{
    const int32_t index = std::clamp(m_beatIndex, 0, kBeatIndexCount - 1);
    return kBeatCounts[static_cast<size_t>(index)];
}

bool CQ4470SampleData::SetTempo(double bpm)
{
    // NaN must be refused here because std::clamp would let it through.
    if (!std::isfinite(bpm) || bpm <= 0.0) return false;
    m_tempo = std::clamp(bpm, kMinTempo, kMaxTempo);
    // The order counts: the beat limit depends on the new tempo, and the length depends on both.
    LimitBeatIndex();
    UpdateLength();
    return true;
}

bool CQ4470SampleData::SetBeatIndex(int32_t index)
{
    if (index < 0 || index >= kBeatIndexCount) return false;
    m_beatIndex = index;
    // The index may be lowered again at a slow tempo, and the call still answers true: at 60 BPM,
    // index 4 ends as 3.
    LimitBeatIndex();
    UpdateLength();
    return true;
}

bool CQ4470SampleData::SetBeats(int32_t beats)
{
    const auto found = std::find(kBeatCounts.begin(), kBeatCounts.end(), beats);
    if (found == kBeatCounts.end()) return false;
    m_beatIndex = static_cast<int32_t>(found - kBeatCounts.begin());
    LimitBeatIndex();
    UpdateLength();
    return true;
}

bool CQ4470SampleData::SetTempoMode(int32_t mode)
{
    if (mode != 0 && mode != 1) return false;
    m_tempoMode = mode;
    // This flag is kept only in mode 1; reading and writing the native block follow the same rule.
    if (mode == 0) m_flagA = 0;
    UpdateLength();
    return true;
}

void CQ4470SampleData::SetLevel(int32_t level)
{
    m_level = std::clamp(level, 0, kMaxLevel);
}

bool CQ4470SampleData::SetSampleFrames(int32_t frames)
{
    if (frames < 0 || frames > kCapacity) return false;
    m_sampleFrames = frames;
    m_sampleByteCount = frames * GetFrameSize();
    UpdateLength();
    return true;
}

void CQ4470SampleData::LimitBeatIndex()
{
    // The lowest whole tempos at which beats + 1 beats at 48 kHz fit into the capacity.
    if (m_tempo < 73.0) m_beatIndex = std::min(m_beatIndex, 3);
    // The tests build on each other: at 30 BPM the first two apply and the index is at most 2.
    if (m_tempo < 39.0) m_beatIndex = std::min(m_beatIndex, 2);
    if (m_tempo < 22.0) m_beatIndex = std::min(m_beatIndex, 1);
}

// Derives the end frame and play length. In mode 1 the length comes from tempo and beats,
// otherwise from the sample frames. At 48000 Hz, 128 BPM and 4 beats, 4 / 128 * 60 is 1.875 s, or
// 90000 frames.
void CQ4470SampleData::UpdateLength()
{
    int64_t length = m_sampleFrames;
    if (m_tempoMode == 1) {
        length = static_cast<int64_t>(std::trunc(GetSampleRate() * (GetBeats() / m_tempo * 60.0)));
    }
    // The sum is formed in 64 bits and cut at the buffer's end. The next line keeps the end from
    // falling before the start, so the play length is never negative.
    const int64_t end = std::min<int64_t>(int64_t{m_startFrame} + std::max<int64_t>(length, 0), GetFrameCount());
    m_endFrame = static_cast<int32_t>(std::max<int64_t>(end, m_startFrame));
    m_playLength = m_endFrame - m_startFrame;
}

// The first pass finds the peak over all channels, and the second scales everything by one factor,
// which preserves the balance between channels. With full scale 32767 and peak 8192, a sample of
// 4096 becomes 16383.5 and is truncated to 16383.
void CQ4470SampleData::Normalize()
{
    const int32_t channels = GetChannels();
    int32_t peak = 0;
    for (int32_t frame = 0; frame < m_sampleFrames; ++frame) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            peak = std::max(peak, std::abs(GetSample(frame, channel)));
        }
    }
    // Silence is left alone, which also avoids dividing by zero.
    if (peak == 0) return;
    const float factor = static_cast<float>(GetFullScale()) / static_cast<float>(peak);
    for (int32_t frame = 0; frame < m_sampleFrames; ++frame) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            const float scaled = static_cast<float>(GetSample(frame, channel)) * factor;
            SetSample(frame, channel, static_cast<int32_t>(std::trunc(scaled)));
        }
    }
}

// The native length is a frame position times 1024. Outside mode 1 it is the last frame's
// position, so 48000 frames give 47999 * 1024, and NativeLengthFrames turns that back into 48000.
uint32_t CQ4470SampleData::GetNativeLength() const
{
    if (m_sampleFrames <= 0) return 0;
    if (m_tempoMode != 1) return static_cast<uint32_t>(m_sampleFrames - 1) * 1024u;
    const uint64_t tenths = static_cast<uint64_t>(std::trunc(m_tempo * 10.0));
    if (tenths == 0) return 0;
    // Tempo is counted in tenths of a BPM, hence 600 instead of 60. At 48000 Hz and 120 BPM this
    // is 48000 * 600 / 1200 = 24000 frames per beat.
    const uint64_t framesPerBeat = static_cast<uint64_t>(std::max(GetSampleRate(), 0)) * 600u / tenths;
    // One beat more than the chosen count is included: 4 beats at 24000 frames each give 120000 *
    // 1024.
    const uint64_t length = static_cast<uint64_t>(GetBeats() + 1) * framesPerBeat * 1024u;
    return static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
}

uint64_t CQ4470SampleData::NativeLengthFrames(uint32_t length)
{
    return uint64_t{length >> 10} + 1;
}

uint64_t CQ4470SampleData::GetNativePcmSize() const
{
    const uint32_t length = GetNativeLength();
    if (length == 0) return 0;
    return NativeLengthFrames(length) * 4u;
}

void CQ4470SampleData::GetNativeParameters(uint8_t* block) const
{
    if (block == nullptr) return;
    std::memset(block, 0, kNativeParameterSize);
    // Set before the early return, so an empty bank also carries these two values while its other
    // bytes stay 0.
    block[14] = 0xFF;
    block[15] = 0x7F;
    const uint32_t length = GetNativeLength();
    if (length == 0) return;
    WriteBigEndian32(block + 4, length);
    // The small addition offsets floating-point error before truncation: a tempo held as 120.29999
    // would otherwise be written as 1202 instead of 1203.
    const double tempoField = std::trunc((m_tempo + static_cast<double>(0.0001f)) * 10.0);
    WriteBigEndian16(block + 8, static_cast<uint32_t>(static_cast<int32_t>(tempoField)));
    uint8_t trigger = m_flagB != 0 ? 1 : 0;
    if (m_tempoMode == 1 && m_flagA != 0) trigger |= 2;
    block[10] = trigger;
    uint8_t slices = 0;
    for (int32_t i = 0; i < kSliceCount; ++i) {
        // Slice 0 is the lowest bit, so slices 0 and 2 alone give 0x05.
        if (m_slices[static_cast<size_t>(i)] == 1) slices |= static_cast<uint8_t>(1u << i);
    }
    block[11] = slices;
    block[12] = static_cast<uint8_t>(m_beatIndex);
    block[13] = m_tempoMode == 1 ? 1 : 0;
    block[14] = 0xFF;
    block[15] = static_cast<uint8_t>(m_level & 0x7F);
}

bool CQ4470SampleData::GetNativePcm(uint8_t* pcm, uint64_t size) const
{
    const uint64_t needed = GetNativePcmSize();
    if (pcm == nullptr || size < needed) return false;
    std::memset(pcm, 0, static_cast<size_t>(needed));
    const int64_t frames = static_cast<int64_t>(needed / 4);
    if (IsDeviceFormat()) {
        // Frames beyond the buffer stay zero.
        const int64_t held = std::min<int64_t>(frames, GetFrameCount());
        // In the device format only the byte order differs, so the frames are copied in one go;
        // other formats take the loop below, sample by sample.
        CopySwappingBytePairs(pcm, GetData(), static_cast<uint64_t>(held) * 4);
        return true;
    }
    for (int64_t frame = 0; frame < frames; ++frame) {
        const auto index = static_cast<int32_t>(frame);
        uint8_t* out = pcm + frame * 4;
        WriteBigEndian16(out, static_cast<uint32_t>(GetSample(index, 0)));
        WriteBigEndian16(out + 2, static_cast<uint32_t>(GetSample(index, 1)));
    }
    return true;
}

bool CQ4470SampleData::IsDeviceFormat() const
{
    return HasData() && GetChannels() == kChannels && GetBitsPerSample() == kBitsPerSample;
}

// Gives the smaller of the frames announced by the block and the whole frames present in the PCM:
// 102 bytes hold at most 25. A length of zero or with its top bit set counts as no frames.
uint64_t CQ4470SampleData::NativeFrameCount(const uint8_t* block, uint64_t pcmLength)
{
    const uint32_t length = ReadBigEndian32(block + 4);
    if (static_cast<int32_t>(length) <= 0) return 0;
    const uint64_t frames = NativeLengthFrames(length);
    return pcmLength < frames * 4 ? pcmLength / 4 : frames;
}


bool CQ4470SampleData::SetNativeData(const uint8_t* block, const uint8_t* pcm, uint64_t pcmLength)
{
    if (block == nullptr) return false;
    if (pcm == nullptr) pcmLength = 0;
    // The frame count is checked before anything is changed, so data that is too long leaves the
    // bank as it was.
    const uint64_t frames = NativeFrameCount(block, pcmLength);
    if (frames > static_cast<uint64_t>(kCapacity)) return false;
    const uint64_t used = frames * kFrameSize;

    CYmAudioData audio = DeviceFormat();
    if (IsDeviceFormat() && GetFrameCount() == kCapacity) {
        // The buffer already has the device form: keep it and clear what the frames leave.
        CopyFormatFrom(audio);
        std::memset(GetData() + used, 0, static_cast<size_t>(GetByteCount() - used));
    } else {
        // The new buffer is complete before anything of this sample changes.
        if (!audio.AllocateForFill(0)) return false;
        SwapContents(audio);
    }
    if (used > 0) CopySwappingBytePairs(GetData(), pcm, used);
    ApplyNativeParameters(block, frames, pcmLength > 0);
    return true;
}

// Takes over a buffer already filled with PCM instead of copying it, and unlike SetNativeData
// swaps no bytes. The buffer must be at least as large as the used part, as the full-capacity ones
// from NativeBuffer are. On return audio holds the bank's former contents.
void CQ4470SampleData::TakeNativePcm(CYmAudioData& audio, const uint8_t* block, uint64_t pcmBytes)
{
    // Frames beyond the block's length are cleared.
    const uint64_t frames = std::min<uint64_t>(NativeFrameCount(block, pcmBytes), kCapacity);
    const uint64_t used = frames * kFrameSize;
    std::memset(audio.GetData() + used, 0, static_cast<size_t>(audio.GetByteCount() - used));
    SwapContents(audio);
    ApplyNativeParameters(block, frames, pcmBytes > 0);
}

CYmAudioData CQ4470SampleData::NativeBuffer(uint64_t pcmBytes)
{
    CYmAudioData audio = DeviceFormat();
    const uint64_t capacityBytes = uint64_t{kCapacity} * kFrameSize;
    // Too much PCM and a failed allocation both end in a freed object, so callers must test for
    // data before filling it.
    if (pcmBytes > capacityBytes || !audio.AllocateForFill(pcmBytes)) audio.Free();
    return audio;
}

void CQ4470SampleData::ApplyNativeParameters(const uint8_t* block, uint64_t frames, bool hasPcm)
{
    // Starting from defaults means that any value refused by a setter below keeps its default
    // rather than the bank's earlier value.
    ResetParameters();
    SetSampleFrames(static_cast<int32_t>(frames));
    // Without PCM the remaining parameters keep their defaults.
    if (!hasPcm) return;
    // The field counts tenths, so 1205 means 120.5 BPM. The tempo comes before the beat index so
    // that the index is limited at the loaded tempo.
    SetTempo(static_cast<int16_t>(ReadBigEndian16(block + 8)) / 10.0);
    if (block[12] <= 4) SetBeatIndex(block[12]);
    SetTempoMode(block[13] != 0 ? 1 : 0);
    SetLevel(block[15]);
    for (int32_t i = 0; i < kSliceCount; ++i) m_slices[static_cast<size_t>(i)] = (block[11] >> i) & 1;
    m_flagB = block[10] & 1;
    // Read after the mode has been set, because the flag applies to mode 1 only.
    if (m_tempoMode == 1) m_flagA = (block[10] >> 1) & 1;
}
