/*
 * Tests the registry that gives clipboard format names their numbers, and the in-memory clipboard
 * that stores bytes under such numbers. Registrations last for the whole run, so the names here
 * carry a test prefix that keeps them apart from others. The clipboard tests use fixed numbers and
 * don't register them first.
 */
#include "native/ui/ClipboardFormats.h"
#include "native/ui/MemoryClipboard.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(ClipboardFormats, OneNameOneNumberForTheWholeRun)
{
    const auto sample = native::RegisterClipboardFormat("ZT5-Test-SampleData");
    const auto program = native::RegisterClipboardFormat("ZT5-Test-ProgramMemory");
    EXPECT_GE(sample, native::kFirstRegisteredFormat);
    EXPECT_LE(sample, native::kLastRegisteredFormat);
    EXPECT_NE(sample, program);
    EXPECT_EQ(native::RegisterClipboardFormat("ZT5-Test-SampleData"), sample);
    EXPECT_EQ(native::RegisterClipboardFormat("zt5-test-sampledata"), sample);  // without regard to case
    EXPECT_EQ(native::ClipboardFormatName(sample), "ZT5-Test-SampleData");    // first spelling kept
    // An empty name is refused, and 0 is the answer for that; it lies outside the range checked
    // above.
    EXPECT_EQ(native::RegisterClipboardFormat(""), 0u);
    EXPECT_FALSE(native::ClipboardFormatName(native::kFileListFormat).has_value());
    EXPECT_FALSE(native::ClipboardFormatName(0xFFFF).has_value());
}

TEST(ClipboardFormats, RegistrationFromManyThreadsAgrees)
{
    std::vector<native::ClipboardFormat> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = native::RegisterClipboardFormat("ZT5-Test-Threads"); });
    for (auto& thread : threads) thread.join();
    for (auto format : seen) EXPECT_EQ(format, seen[0]);
}

TEST(MemoryClipboard, SettingOneFormatKeepsTheOthersUntilAnotherProgramTakesIt)
{
    native::MemoryClipboard clipboard;
    const std::vector<uint8_t> a{1, 2, 3}, b{9};
    ASSERT_TRUE(clipboard.SetData(0xC101, a));
    ASSERT_TRUE(clipboard.SetData(0xC102, b));
    EXPECT_EQ(clipboard.GetData(0xC101), a);
    EXPECT_EQ(clipboard.GetData(0xC102), b);
    // Replaces the three bytes set above with none. The format must still count as available, so
    // presence can't be judged by size.
    EXPECT_TRUE(clipboard.SetData(0xC101, std::vector<uint8_t>{}));  // empty data is data too
    EXPECT_TRUE(clipboard.IsFormatAvailable(0xC101));
    EXPECT_EQ(clipboard.GetData(0xC101)->size(), 0u);

    // Another program taking the clipboard replaces its whole contents, so both earlier formats go
    // and only the new one is left.
    clipboard.TakenByOtherProgram(0xC103, b);
    EXPECT_FALSE(clipboard.IsFormatAvailable(0xC101));
    EXPECT_FALSE(clipboard.GetData(0xC102).has_value());
    EXPECT_TRUE(clipboard.IsFormatAvailable(0xC103));

    // Makes the next SetData fail; the failed call must not leave its format behind.
    clipboard.FailNextSet();
    EXPECT_FALSE(clipboard.SetData(0xC101, a));
    EXPECT_FALSE(clipboard.IsFormatAvailable(0xC101));
}

}  // namespace
