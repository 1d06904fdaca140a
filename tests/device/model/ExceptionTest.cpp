#include "device/Q4470FileException.h"
#include "device/Q4470MidiException.h"

#include <gtest/gtest.h>

namespace {

TEST(Q4470Exception, CodesMapToMessageIndices)
{
    const struct { int32_t code; uint32_t fileIndex; uint32_t midiIndex; } cases[] = {
        {0, 1, 16}, {1, 2, 17}, {6, 7, 22}, {12, 13, 28}, {13, 14, 0}, {14, 15, 0}, {15, 0, 0}, {-1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQ4470FileException(c.code).GetMessageIndex(c.code), c.fileIndex) << c.code;
        EXPECT_EQ(CQ4470MidiException(c.code).GetMessageIndex(c.code), c.midiIndex) << c.code;
        EXPECT_EQ(CQ4470Exception(c.code).GetMessageIndex(c.code), 0u);
    }
}

TEST(Q4470Exception, CaughtThroughTheBaseKeepsItsKind)
{
    try {
        throw CQ4470MidiException(CQ4470MidiException::kRecording);
    } catch (const CYmException& failure) {
        EXPECT_EQ(failure.GetCode(), 12);
        EXPECT_EQ(failure.GetText(), nullptr);
        const auto* application = dynamic_cast<const CQ4470Exception*>(&failure);
        ASSERT_NE(application, nullptr);
        EXPECT_EQ(application->GetMessageIndex(failure.GetCode()), 28u);
    }
}

TEST(YmException, BaseShowsNothing)
{
    CYmException failure(3);
    EXPECT_EQ(failure.ShowAlert(), -1);
}

}  // namespace
