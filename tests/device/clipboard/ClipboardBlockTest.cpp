/*
 * Checks the byte blocks with which global settings, program memories and samples travel over the
 * clipboard. Each block starts with a four-byte tag, followed by fields at fixed offsets that the
 * tests read and patch directly. A Get call fills a buffer of the caller's, and a Set call takes
 * such a block over or refuses it. Good blocks must come back byte for byte after a round trip. A
 * refused one must leave the target as it was, which is shown by comparing the target's own block
 * before and after.
 */
#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemoryData.h"
#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470SampleData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte first: 671,745 is 0x000A4001 and becomes 01 40 0A 00. The four bytes must
// lie within the block, as the index is not checked.
void Put32(Bytes& block, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) block[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Overwrites eight bytes from the offset, so the block must reach at least that far.
void PutDouble(Bytes& block, size_t offset, double value)
{
    WriteLittleEndianDouble(block.data() + offset, value);
}

uint32_t Get32(const Bytes& block, size_t offset)
{
    // Each byte is widened before the shift. Left as a promoted int, a byte of 0x80 or more
    // shifted by 24 would not fit the signed type.
    return static_cast<uint32_t>(block[offset]) | static_cast<uint32_t>(block[offset + 1]) << 8 |
           static_cast<uint32_t>(block[offset + 2]) << 16 | static_cast<uint32_t>(block[offset + 3]) << 24;
}

// The caller owns the sample. After Reset it has the 48 kHz, 16-bit stereo layout with the full
// buffer, which the tests take as their starting point.
std::unique_ptr<CQ4470SampleData> NewSample()
{
    auto sample = std::make_unique<CQ4470SampleData>();
    sample->Reset();
    return sample;
}

// The bank number is stored in the block, so two blocks can be compared as a whole only if both
// were made with the same bank.
Bytes SampleBlock(CQ4470SampleData& sample, int32_t bank)
{
    Bytes block(sample.GetClipboardSize());
    // A fatal ASSERT cannot be used in a function that returns a value. If the call fails, the
    // test is marked as failed and goes on with the zeroed block.
    EXPECT_TRUE(sample.GetClipboardBlock(block.data(), block.size(), bank));
    return block;
}

TEST(ClipboardBlock, GlobalBlock)
{
    CQ4470GlobalData global;
    global.SetScrollText("HELLO");
    EXPECT_EQ(global.GetClipboardSize(), 260u);
    // The filler makes a stray write visible: after the refusal for a buffer one byte too small,
    // the first byte must still be 0xAA.
    Bytes block(260, 0xAA);
    EXPECT_FALSE(global.GetClipboardBlock(block.data(), 259));
    EXPECT_EQ(block[0], 0xAA);
    ASSERT_TRUE(global.GetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'G', '5', 'T', 'Z'}));
    // The tag takes 4 bytes, and the scroll text starts 2 bytes into the data behind it.
    EXPECT_EQ(block[4 + 2], 'H');

    CQ4470GlobalData other;
    EXPECT_FALSE(other.SetClipboardBlock(block.data(), 259));
    EXPECT_FALSE(other.SetClipboardBlock(nullptr, 260));
    ASSERT_TRUE(other.SetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(other.GetBlock(), global.GetBlock());
}

TEST(ClipboardBlock, ProgramMemoryBlock)
{
    CQ4470ProgramMemoryData memory;
    memory.ResetToDefault(4);
    // Gives one parameter a value set by the test, so that the dumps compared at the end carry
    // more than defaults.
    memory.SetParameter(MakeParameterAddress(7, -1), 1234);
    Bytes block(712, 0xAA);
    EXPECT_FALSE(memory.GetClipboardBlock(block.data(), 711, 4));
    EXPECT_EQ(block[0], 0xAA);
    ASSERT_TRUE(memory.GetClipboardBlock(block.data(), block.size(), 4));
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'P', '5', 'T', 'Z'}));
    // The memory number follows the tag, which puts the program data at offset 8.
    EXPECT_EQ(Get32(block, 4), 4u);
    EXPECT_EQ(block[8], 84);
    EXPECT_EQ(block[710], 0);  // not written: zero
    EXPECT_EQ(block[711], 0);

    CQ4470ProgramMemoryData target;
    EXPECT_FALSE(target.SetClipboardBlock(block.data(), 711));
    // The separate validity check and the paste itself must agree on the size limit.
    EXPECT_FALSE(target.IsBlockDataValid(block.data(), 711));
    EXPECT_TRUE(target.IsBlockDataValid(block.data(), 712));
    ASSERT_TRUE(target.SetClipboardBlock(block.data(), 712));
    EXPECT_EQ(target.GetDump(), memory.GetDump());
}

TEST(ClipboardBlock, TagsMustMatch)
{
    auto sample = NewSample();
    const Bytes sampleBlock = SampleBlock(*sample, 0);
    CQ4470ProgramMemoryData memory;
    CQ4470GlobalData global;
    EXPECT_FALSE(memory.SetClipboardBlock(sampleBlock.data(), sampleBlock.size()));
    EXPECT_FALSE(global.SetClipboardBlock(sampleBlock.data(), sampleBlock.size()));
    Bytes programBlock(712);
    memory.GetClipboardBlock(programBlock.data(), programBlock.size(), 0);
    // The program block is padded with zeros to the size of a sample block, so its length cannot
    // be the reason for the refusal.
    programBlock.resize(sampleBlock.size());
    EXPECT_FALSE(sample->SetClipboardBlock(programBlock.data(), programBlock.size()));
}

TEST(ClipboardBlock, SampleBlockLayout)
{
    auto sample = NewSample();
    sample->SetSampleFrames(3);
    sample->SetSample(2, 1, -2);
    sample->SetTempo(98.5);
    sample->SetLevel(64);
    sample->SetFlagA(1);
    // The header has 112 bytes, and the sound is the whole buffer of 671,744 frames * 4 bytes,
    // even though only 3 frames are in use.
    EXPECT_EQ(sample->GetClipboardSize(), 112u + 2686976u);
    Bytes small(sample->GetClipboardSize() - 1, 0xAA);
    EXPECT_FALSE(sample->GetClipboardBlock(small.data(), small.size(), 2));
    EXPECT_EQ(small[0], 0xAA);

    const Bytes block = SampleBlock(*sample, 2);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'S', '5', 'T', 'Z'}));
    // Pairs of offset and value. Offset 4 holds the bank, 28 the tempo mode, 32 to 60 the eight
    // slice switches at 4 bytes each, 72 the beat index, 92 the 3 frames in use and 96 their 12
    // bytes. Offset 100 counts the whole buffer instead.
    const std::pair<size_t, uint32_t> fields[] = {{4, 2}, {8, 2}, {12, 48000}, {16, 16}, {20, 4}, {24, 671744},
                                                  {28, 1}, {32, 1}, {60, 1}, {72, 4}, {76, 64}, {80, 0},
                                                  {92, 3}, {96, 12}, {100, 2686976}};
    for (const auto& [offset, value] : fields) EXPECT_EQ(Get32(block, offset), value) << offset;
    double tempo = 0;
    // 98.5 has an exact binary form, so the comparison after it needs no tolerance.
    std::memcpy(&tempo, block.data() + 64, sizeof tempo);
    EXPECT_EQ(tempo, 98.5);
    EXPECT_EQ(block[104], 1);
    EXPECT_EQ(block[105], 0);
    for (size_t i = 106; i < 112; ++i) EXPECT_EQ(block[i], 0) << i;  // not written: zero
    // Frame 2 starts 8 bytes into the sound and its second channel 2 bytes later; -2 is 0xFFFE,
    // whose low byte comes first.
    EXPECT_EQ(block[112 + 2 * 4 + 2], 0xFE);
}

TEST(ClipboardBlock, SampleRoundTrip)
{
    auto sample = NewSample();
    sample->SetSampleFrames(1000);
    for (int32_t frame = 0; frame < 1000; ++frame) sample->SetSample(frame, 0, frame * 7);
    sample->SetTempo(133.3);
    sample->SetBeats(8);
    // With mode 0 the play length is the 1000 frames, although 8 beats at 133.3 BPM would last
    // about 3.6 s.
    sample->SetTempoMode(0);
    sample->SetSliceEnabled(5, 0);
    sample->SetFlagB(1);
    const Bytes block = SampleBlock(*sample, 1);
    auto target = NewSample();
    ASSERT_TRUE(target->SetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(SampleBlock(*target, 1), block);
    EXPECT_EQ(target->GetSample(999, 0), 6993);
    EXPECT_EQ(target->GetPlayLength(), 1000);
}

// A tempo of zero or below means that the block carries none, and the rest is still pasted. A
// positive tempo outside the range, such as 10, is refused instead.
TEST(ClipboardBlock, SampleBlockWithZeroTempoKeepsTheTargetsTempo)
{
    auto sample = NewSample();
    Bytes block = SampleBlock(*sample, 0);
    auto target = NewSample();
    target->SetTempo(88);
    for (const double none : {0.0, -0.0, -120.0}) {
        PutDouble(block, 64, none);
        ASSERT_TRUE(target->SetClipboardBlock(block.data(), block.size())) << none;
        EXPECT_EQ(target->GetTempo(), 88.0) << none;
    }
}

// Covers the ends of the permitted ranges: tempo 20 to 300, beat index 0 to 4 (1 to 16 beats),
// level down to 0 and frames up to the capacity.
TEST(ClipboardBlock, GoodSampleBlocksPasteWithEveryFieldAsCarried)
{
    struct Case {
        const char* name;
        std::function<void(CQ4470SampleData&)> make;
    };
    const Case cases[] = {
        {"empty bank", [](CQ4470SampleData&) {}},
        {"slowest tempo, one beat", [](CQ4470SampleData& s) { s.SetTempo(20); s.SetBeatIndex(0); }},
        {"fastest tempo, 16 beats", [](CQ4470SampleData& s) { s.SetTempo(300); s.SetBeatIndex(4); }},
        {"silent level", [](CQ4470SampleData& s) { s.SetLevel(0); }},
        {"full capacity", [](CQ4470SampleData& s) { s.SetSampleFrames(CQ4470SampleData::kCapacity); }},
        {"one-shot with the gate trigger", [](CQ4470SampleData& s) { s.SetSampleFrames(4800); s.SetTempoMode(0); s.SetFlagB(1); }},
        {"loop with the reset trigger and slices off", [](CQ4470SampleData& s) {
             s.SetSampleFrames(4800);
             s.SetFlagA(1);
             s.SetSliceEnabled(0, 0);
             s.SetSliceEnabled(7, 0);
         }},
    };
    for (const Case& c : cases) {
        auto source = NewSample();
        c.make(*source);
        // Lies beyond the used frames of the empty bank, yet must arrive, because the whole buffer
        // is carried.
        source->SetSample(5, 1, -1234);
        source->UpdateLength();  // a paste computes end and play length again
        const Bytes block = SampleBlock(*source, 2);
        auto target = NewSample();
        // Differs from every tempo pasted, so a tempo that was not taken over would show in the
        // comparison.
        target->SetTempo(77);
        ASSERT_TRUE(target->SetClipboardBlock(block.data(), block.size())) << c.name;
        EXPECT_EQ(SampleBlock(*target, 2), block) << c.name;
    }
}

// Each entry spoils a good block in one respect, and the paste must check everything before it
// changes the target.
TEST(ClipboardBlock, ForeignSampleBlocksAreRefusedAndChangeNothing)
{
    auto source = NewSample();
    source->SetSampleFrames(100);
    // This block announces 100 frames and 400 sample bytes, which is why 404 in the entry on
    // sample bytes is a contradiction.
    const Bytes good = SampleBlock(*source, 0);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // Sizes must fit the fixed buffer as well as each other: a block cut to 1,000 frames is
    // refused even when its PCM size is adjusted. Fields are also checked in combination: 30 BPM
    // and 16 beats are each in range, but together they last 32 s, more than the buffer holds.
    const Case cases[] = {
        {"one channel", [](Bytes& b) { Put32(b, 8, 1); }},
        {"three channels", [](Bytes& b) { Put32(b, 8, 3); }},
        {"22050 Hz", [](Bytes& b) { Put32(b, 12, 22050); }},
        {"negative rate", [](Bytes& b) { Put32(b, 12, static_cast<uint32_t>(-48000)); }},
        {"8 bits", [](Bytes& b) { Put32(b, 16, 8); }},
        {"frame size 8", [](Bytes& b) { Put32(b, 20, 8); }},
        {"another capacity", [](Bytes& b) { Put32(b, 24, 671745); }},
        {"huge capacity", [](Bytes& b) { Put32(b, 24, 0x7FFFFFFF); }},
        {"frames beyond the capacity", [](Bytes& b) { Put32(b, 92, 671745); }},
        {"negative frames", [](Bytes& b) { Put32(b, 92, static_cast<uint32_t>(-1)); }},
        {"start beyond the capacity", [](Bytes& b) { Put32(b, 80, 671745); }},
        {"negative start", [](Bytes& b) { Put32(b, 80, static_cast<uint32_t>(-5)); }},
        {"PCM size beyond the block", [](Bytes& b) { Put32(b, 100, 2686977); }},
        {"negative PCM size", [](Bytes& b) { Put32(b, 100, 0x80000000u); }},
        {"no PCM at all", [](Bytes& b) { b.resize(111); }},
        {"another tag", [](Bytes& b) { b[0] = 'X'; }},
        // Sizes that disagree with one another.
        {"671,744 frames announced, 1,000 carried", [](Bytes& b) { b.resize(112 + 1000 * 4); }},
        {"PCM size of the 1,000 frames carried", [](Bytes& b) { b.resize(112 + 1000 * 4); Put32(b, 100, 1000 * 4); }},
        {"PCM size short of the buffer", [](Bytes& b) { Put32(b, 100, 2686976 - 4); }},
        {"a byte after the PCM", [](Bytes& b) { b.push_back(0); }},
        {"sample bytes not the frames'", [](Bytes& b) { Put32(b, 96, 100 * 4 + 4); }},
        // Fields outside their ranges, which a paste would otherwise change silently.
        {"NaN tempo", [](Bytes& b) { PutDouble(b, 64, std::numeric_limits<double>::quiet_NaN()); }},
        {"infinite tempo", [](Bytes& b) { PutDouble(b, 64, std::numeric_limits<double>::infinity()); }},
        {"tempo 500", [](Bytes& b) { PutDouble(b, 64, 500.0); }},
        {"tempo 10", [](Bytes& b) { PutDouble(b, 64, 10.0); }},
        {"16 beats at 30 BPM", [](Bytes& b) { PutDouble(b, 64, 30.0); Put32(b, 72, 4); }},
        {"beat index 99", [](Bytes& b) { Put32(b, 72, 99); }},
        {"beat index -1", [](Bytes& b) { Put32(b, 72, static_cast<uint32_t>(-1)); }},
        {"level -5", [](Bytes& b) { Put32(b, 76, static_cast<uint32_t>(-5)); }},
        {"level 128", [](Bytes& b) { Put32(b, 76, 128); }},
        {"tempo mode 2", [](Bytes& b) { Put32(b, 28, 2); }},
        {"slice switch 2", [](Bytes& b) { Put32(b, 44, 2); }},
        {"reset trigger 2", [](Bytes& b) { b[104] = 2; }},
        {"gate trigger 255", [](Bytes& b) { b[105] = 255; }},
    };
    for (const Case& c : cases) {
        Bytes block = good;
        c.spoil(block);
        auto target = NewSample();
        // The target gets contents of its own, so that a partial paste or a reset would both be
        // noticed.
        target->SetSampleFrames(7);
        target->SetSample(3, 0, 55);
        target->SetTempo(77);
        const Bytes before = SampleBlock(*target, 0);
        EXPECT_FALSE(target->SetClipboardBlock(block.data(), block.size())) << c.name;
        EXPECT_EQ(SampleBlock(*target, 0), before) << c.name;
    }
}

TEST(ClipboardBlock, SampleBlockAt441kHzIsTaken)
{
    auto source = NewSample();
    source->SetSampleRate(44100, false);
    // The buffer size is set after the rate has been changed, because a block with any other
    // capacity would be refused.
    source->SetFrameCount(CQ4470SampleData::kCapacity, true);
    source->SetSampleFrames(5);
    const Bytes block = SampleBlock(*source, 3);
    auto target = NewSample();
    ASSERT_TRUE(target->SetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(target->GetSampleRate(), 44100);
}

}  // namespace
