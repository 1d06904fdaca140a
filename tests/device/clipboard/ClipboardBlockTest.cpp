#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemoryData.h"
#include "device/data/Q4470SampleData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& block, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) block[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const Bytes& block, size_t offset)
{
    return static_cast<uint32_t>(block[offset]) | static_cast<uint32_t>(block[offset + 1]) << 8 |
           static_cast<uint32_t>(block[offset + 2]) << 16 | static_cast<uint32_t>(block[offset + 3]) << 24;
}

std::unique_ptr<CQ4470SampleData> NewSample()
{
    auto sample = std::make_unique<CQ4470SampleData>();
    sample->Reset();
    return sample;
}

Bytes SampleBlock(CQ4470SampleData& sample, int32_t bank)
{
    Bytes block(sample.GetClipboardSize());
    EXPECT_TRUE(sample.GetClipboardBlock(block.data(), block.size(), bank));
    return block;
}

TEST(ClipboardBlock, GlobalBlock)
{
    CQ4470GlobalData global;
    global.SetScrollText("HELLO");
    EXPECT_EQ(global.GetClipboardSize(), 260u);
    Bytes block(260, 0xAA);
    EXPECT_FALSE(global.GetClipboardBlock(block.data(), 259));
    EXPECT_EQ(block[0], 0xAA);
    ASSERT_TRUE(global.GetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'G', '5', 'T', 'Z'}));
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
    memory.SetParameter(MakeParameterAddress(7, -1), 1234);
    Bytes block(712, 0xAA);
    EXPECT_FALSE(memory.GetClipboardBlock(block.data(), 711, 4));
    EXPECT_EQ(block[0], 0xAA);
    ASSERT_TRUE(memory.GetClipboardBlock(block.data(), block.size(), 4));
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'P', '5', 'T', 'Z'}));
    EXPECT_EQ(Get32(block, 4), 4u);
    EXPECT_EQ(block[8], 84);
    EXPECT_EQ(block[710], 0);  // not written: zero
    EXPECT_EQ(block[711], 0);

    CQ4470ProgramMemoryData target;
    EXPECT_FALSE(target.SetClipboardBlock(block.data(), 711));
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
    EXPECT_EQ(sample->GetClipboardSize(), 112u + 2686976u);
    Bytes small(sample->GetClipboardSize() - 1, 0xAA);
    EXPECT_FALSE(sample->GetClipboardBlock(small.data(), small.size(), 2));
    EXPECT_EQ(small[0], 0xAA);

    const Bytes block = SampleBlock(*sample, 2);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'S', '5', 'T', 'Z'}));
    const std::pair<size_t, uint32_t> fields[] = {{4, 2}, {8, 2}, {12, 48000}, {16, 16}, {20, 4}, {24, 671744},
                                                  {28, 1}, {32, 1}, {60, 1}, {72, 4}, {76, 64}, {80, 0},
                                                  {92, 3}, {96, 12}, {100, 2686976}};
    for (const auto& [offset, value] : fields) EXPECT_EQ(Get32(block, offset), value) << offset;
    double tempo = 0;
    std::memcpy(&tempo, block.data() + 64, sizeof tempo);
    EXPECT_EQ(tempo, 98.5);
    EXPECT_EQ(block[104], 1);
    EXPECT_EQ(block[105], 0);
    for (size_t i = 106; i < 112; ++i) EXPECT_EQ(block[i], 0) << i;  // not written: zero
    EXPECT_EQ(block[112 + 2 * 4 + 2], 0xFE);
}

TEST(ClipboardBlock, SampleRoundTrip)
{
    auto sample = NewSample();
    sample->SetSampleFrames(1000);
    for (int32_t frame = 0; frame < 1000; ++frame) sample->SetSample(frame, 0, frame * 7);
    sample->SetTempo(133.3);
    sample->SetBeats(8);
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

TEST(ClipboardBlock, SampleBlockWithShortPcmCopiesWhatIsThere)
{
    auto sample = NewSample();
    sample->SetSampleFrames(10);
    for (int32_t frame = 0; frame < 10; ++frame) sample->SetSample(frame, 0, 100 + frame);
    Bytes block = SampleBlock(*sample, 0);
    block.resize(112 + 5 * 4);
    Put32(block, 100, 5 * 4);
    auto target = NewSample();
    target->SetSampleFrames(10);
    for (int32_t frame = 0; frame < 10; ++frame) target->SetSample(frame, 0, 1);
    ASSERT_TRUE(target->SetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(target->GetSample(4, 0), 104);
    EXPECT_EQ(target->GetSample(5, 0), 0);  // the new buffer starts zeroed
    EXPECT_EQ(target->GetSampleFrames(), 10);
}

TEST(ClipboardBlock, SampleBlockWithZeroTempoKeepsTheTargetsTempo)
{
    auto sample = NewSample();
    Bytes block = SampleBlock(*sample, 0);
    std::memset(block.data() + 64, 0, 8);
    auto target = NewSample();
    target->SetTempo(88);
    ASSERT_TRUE(target->SetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(target->GetTempo(), 88.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(block.data() + 64, &nan, sizeof nan);
    ASSERT_TRUE(target->SetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(target->GetTempo(), 88.0);
}

TEST(ClipboardBlock, ForeignSampleBlocksAreRefusedAndChangeNothing)
{
    auto source = NewSample();
    source->SetSampleFrames(100);
    const Bytes good = SampleBlock(*source, 0);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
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
    };
    for (const Case& c : cases) {
        Bytes block = good;
        c.spoil(block);
        auto target = NewSample();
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
    source->SetFrameCount(CQ4470SampleData::kCapacity, true);
    source->SetSampleFrames(5);
    const Bytes block = SampleBlock(*source, 3);
    auto target = NewSample();
    ASSERT_TRUE(target->SetClipboardBlock(block.data(), block.size()));
    EXPECT_EQ(target->GetSampleRate(), 44100);
}

}  // namespace
