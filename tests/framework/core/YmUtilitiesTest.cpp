/*
 * Pins down the edge behaviour of the small number, text and path helpers, mostly with tables of
 * inputs and expected results, and then the naming and blocking behaviour of the locks. The text
 * tests give buffers of exact size and fill them with junk first, so a missing terminator or
 * uncleared byte shows up. The lock tests use a second thread to show that ownership really passes
 * on.
 */
#include "framework/core/YmAutoLock.h"
#include "framework/core/YmCriticalSection.h"
#include "framework/core/YmSemaphore.h"
#include "framework/core/YmUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

TEST(YmUtilities, Clamp)
{
    // In the first case the bounds are reversed, so 5 is both below 10 and above 1; the upper
    // bound wins and gives 1.
    const struct { int value, low, high, expected; } cases[] = {
        {5, 10, 1, 1}, {-3, 0, 127, 0}, {200, 0, 127, 127}, {64, 0, 127, 64},
    };
    for (const auto& c : cases) EXPECT_EQ(Clamp(c.value, c.low, c.high), c.expected) << c.value;
    EXPECT_DOUBLE_EQ(ClampDouble(2.5, 0.0, 1.0), 1.0);
}

TEST(YmUtilities, SevenBitPackedSize)
{
    // Every started group of seven costs one extra byte: 8 gives 8 + 2 = 10, and 256 gives 256 +
    // 37 = 293.
    const struct { int n, expected; } cases[] = {{0, 0}, {1, 2}, {6, 7}, {7, 8}, {8, 10}, {256, 293}, {702, 803}};
    for (const auto& c : cases) EXPECT_EQ(SevenBitPackedSize(c.n), c.expected) << c.n;
}

TEST(YmUtilities, ByteSwaps)
{
    EXPECT_EQ(static_cast<uint32_t>(ByteSwap32(0x12345678)), 0x78563412u);
    // The top bit makes this int negative, so a swap that let a signed right shift spread the sign
    // bit would give the wrong upper bytes.
    EXPECT_EQ(static_cast<uint32_t>(ByteSwap32(static_cast<int>(0xFF000001u))), 0x010000FFu);
    EXPECT_EQ(ByteSwap16(0x1234) & 0xFFFF, 0x3412);
}

TEST(YmUtilities, NoteNames)
{
    // The octave is note / 12 - 1 and the remainder picks the letter: 127 is 10 * 12 + 7, hence
    // G9.
    const struct { int note; const char* name; } cases[] = {
        {0, "C-1"}, {1, "C#-1"}, {59, "B3"}, {60, "C4"}, {61, "C#4"}, {127, "G9"},
    };
    char buffer[8];
    for (const auto& c : cases) {
        NoteNumberToName(buffer, c.note, sizeof buffer);
        EXPECT_STREQ(buffer, c.name);
    }
}

TEST(YmUtilities, NoteNamesStayInsideTheBufferAndRange)
{
    // Three bytes hold "C#" and the terminator, so the octave digit is dropped.
    char buffer[3] = {'x', 'x', 'x'};
    NoteNumberToName(buffer, 61, sizeof buffer);
    EXPECT_STREQ(buffer, "C#");
    char wide[8] = "junk";
    // A note outside 0 to 127 returns -1 and also empties the buffer, leaving no stale text.
    EXPECT_EQ(NoteNumberToName(wide, -1, sizeof wide), -1);
    EXPECT_STREQ(wide, "");
    EXPECT_EQ(NoteNumberToName(wide, 128, sizeof wide), -1);
}

TEST(YmUtilities, StrNICompare)
{
    EXPECT_EQ(StrNICompare("Hello", "hELLO", 5), 0);
    EXPECT_EQ(StrNICompare("abcX", "ABCy", 3), 0);
    EXPECT_LT(StrNICompare("abc", "abd", 3), 0);
    EXPECT_GT(StrNICompare("abd", "ABC", 3), 0);
    // The shorter text sorts first, as its terminator is compared with 'c'.
    EXPECT_LT(StrNICompare("ab", "abc", 3), 0);
}

TEST(YmUtilities, FileExtensionLooksAtTheLastComponentOnly)
{
    // Without a dot in the last component the whole path comes back, not an empty text; a final
    // dot does give an empty one.
    const struct { const char* path; const char* expected; } cases[] = {
        {"song.t5a", "t5a"},
        {"archive.tar.gz", "gz"},
        {"noextension", "noextension"},
        {"/home/user/my.folder/file", "/home/user/my.folder/file"},
        {"/home/user/my.folder/file.WAV", "WAV"},
        {"trailing.", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(GetFileExtension(c.path), c.expected) << c.path;
}

TEST(YmUtilities, FileNameFromPath)
{
    char buffer[16];
    EXPECT_STREQ(GetFileNameFromPath("/a/b/kick.wav", buffer, sizeof buffer), "kick.wav");
    EXPECT_STREQ(GetFileNameFromPath("plain.aif", buffer, sizeof buffer), "plain.aif");
    // A backslash is an ordinary character here, and 16 bytes leave room for 15 of them.
    EXPECT_STREQ(GetFileNameFromPath("dir\\not-a-separator", buffer, sizeof buffer), "dir\\not-a-separ");
    EXPECT_STREQ(GetFileNameFromPath("/a/", buffer, sizeof buffer), "");
}

TEST(YmUtilities, FixedText)
{
    // The ninth byte takes the terminator after a full field of 8; the 'z' fill exposes bytes that
    // were not written.
    char field[9];
    std::memset(field, 'z', sizeof field);
    CopyFixedText(field, "Name  ", 8);
    EXPECT_STREQ(field, "Name");
    EXPECT_EQ(field[5], '\0');
    CopyFixedText(field, "LongerThanEight", 8);
    EXPECT_STREQ(field, "LongerTh");

    // A padded field has no terminator, so it is compared by length.
    char padded[4];
    PadFixedText(padded, "ab", 4);
    EXPECT_EQ(std::string(padded, 4), "ab  ");

    // Two characters in eight columns leave six spaces, three on each side.
    char centred[9] = "ab      ";
    CentreFixedText(centred, 8);
    EXPECT_STREQ(centred, "   ab   ");

    // The text ends at the first terminator; the space before it is trimmed and the junk after it
    // is cleared.
    char trimmed[9] = {'h', 'i', ' ', '\0', 'j', 'u', 'n', 'k', 'x'};
    TrimFixedText(trimmed, 8);
    EXPECT_STREQ(trimmed, "hi");
    EXPECT_EQ(trimmed[4], '\0');
}

TEST(YmSynchronisation, NamesAreCutTo31CharactersAndDefault)
{
    CYmSemaphore semaphore(0, 1, std::string(40, 's').c_str());
    EXPECT_EQ(std::string(semaphore.GetName()), std::string(31, 's'));
    CYmCriticalSection section(nullptr);
    EXPECT_STREQ(section.GetName(), "Untitled");
    // The name must come back unchanged, which it would not if it were used as a printf format.
    CYmSemaphore percent(0, 1, "%s%n");
    EXPECT_STREQ(percent.GetName(), "%s%n");
}

TEST(YmSynchronisation, SemaphoreWorksAsALock)
{
    CYmSemaphore semaphore(0, 1, "Lock");
    EXPECT_TRUE(semaphore.Wait());
    // The first Wait took the one available count, so a second with no timeout fails at once.
    EXPECT_EQ(semaphore.WaitFor(0), CVokSemaphore::kTimedOut);
    int counter = 0;
    // The worker blocks until the Release below, so the two increments cannot overlap.
    std::thread other([&] {
        semaphore.Wait();
        ++counter;
        semaphore.Release();
    });
    ++counter;
    EXPECT_TRUE(semaphore.Release());
    other.join();
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(semaphore.WaitFor(0), CVokSemaphore::kSignalled);
}

TEST(YmSynchronisation, AutoLockIsReentrantOnOneThread)
{
    CYmCriticalSection section("Host");
    {
        CYmAutoLock outer(&section);
        CYmAutoLock inner(&section);
    }
    bool entered = false;
    std::thread other([&] {
        // This gets through only if both guards gave up their level; one left held would hang the
        // join.
        CYmAutoLock lock(&section);
        entered = true;
    });
    other.join();
    EXPECT_TRUE(entered);
}

}  // namespace
