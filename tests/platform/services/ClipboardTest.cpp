/*
 * Checks the clipboard wrapper against an in-memory backend that can also play another program or
 * refuse a write. Blocks of bytes are stored under registered format numbers and plain text is
 * kept beside them. Storing and reading require an Open first and end with Close, while asking
 * whether a format is available does not. The tests also fix what a reader sees when the contents
 * change in the middle of an opening.
 */
#include "platform/VokClipboard.h"

#include "native/ui/MemoryClipboard.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    // The backend is declared before the object that installs it, so it is destroyed after it has
    // been uninstalled.
    native::MemoryClipboard m_memory;
    native::ScopedClipboardBackend m_installed{m_memory};
    const uint32_t m_sample = VokRegisterClipboardFormat("ZT5-SampleData");
    const uint32_t m_program = VokRegisterClipboardFormat("ZT5-ProgramMemory");
};

TEST_F(ClipboardTest, RegisteredFormatsAreStableNumbers)
{
    // Windows numbers its registered formats from 0xC000 upwards, which keeps them apart from the
    // predefined ones. Registering a name again gives the same number, and a null name gives 0.
    EXPECT_GE(m_sample, 0xC000u);
    EXPECT_NE(m_sample, m_program);
    EXPECT_EQ(VokRegisterClipboardFormat("ZT5-SampleData"), m_sample);
    EXPECT_EQ(VokRegisterClipboardFormat(nullptr), 0u);
}

TEST_F(ClipboardTest, DataSetUnderOneFormatIsReadBackAndTheOthersStay)
{
    const std::vector<uint8_t> sample{'Z', 'T', '5', 'S', 1, 2, 3, 4};
    const std::vector<uint8_t> program(712, 7);
    CVokClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.SetData(m_sample, sample.data(), static_cast<uint32_t>(sample.size())));
    // The second block goes in under another format during the same opening and must not displace
    // the first.
    ASSERT_TRUE(clipboard.SetData(m_program, program.data(), static_cast<uint32_t>(program.size())));
    ASSERT_TRUE(clipboard.Close());

    // Closing and opening again shows that the data outlives the opening that wrote it.
    ASSERT_TRUE(clipboard.Open());
    EXPECT_TRUE(clipboard.IsFormatAvailable(m_sample));
    ASSERT_EQ(clipboard.GetDataSize(m_sample), sample.size());
    std::vector<uint8_t> read(sample.size());
    ASSERT_TRUE(clipboard.GetData(m_sample, read.data(), static_cast<uint32_t>(read.size())));
    EXPECT_EQ(read, sample);
    EXPECT_EQ(clipboard.GetDataSize(m_program), program.size());
    clipboard.Close();
}

TEST_F(ClipboardTest, GetDataNeverCopiesMoreThanTheDataHolds)
{
    const std::array<uint8_t, 4> small{1, 2, 3, 4};
    ASSERT_TRUE(m_memory.SetData(m_sample, small));
    CVokClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    std::array<uint8_t, 8> buffer{};
    // The filler byte shows which parts of the buffer were written.
    buffer.fill(0xEE);
    // Five bytes are asked of a block of four. The call fails as a whole and leaves the buffer
    // untouched, with no partial copy.
    EXPECT_FALSE(clipboard.GetData(m_sample, buffer.data(), 5));
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_TRUE(clipboard.GetData(m_sample, buffer.data(), 2));  // less is fine
    EXPECT_EQ(buffer[1], 2);
    // Only the two requested bytes were copied, so the third still holds the filler.
    EXPECT_EQ(buffer[2], 0xEE);
    EXPECT_FALSE(clipboard.GetData(m_program, buffer.data(), 1));  // no such data
    EXPECT_EQ(clipboard.GetDataSize(m_program), 0u);
}

TEST_F(ClipboardTest, SizeAndDataOfOneOpeningAgreeWhateverHappensOutside)
{
    const std::array<uint8_t, 4> first{1, 2, 3, 4};
    const std::array<uint8_t, 2> second{9, 9};
    ASSERT_TRUE(m_memory.SetData(m_sample, first));
    CVokClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_EQ(clipboard.GetDataSize(m_sample), 4u);
    // A caller sizes its buffer from GetDataSize and then asks for that many bytes. If GetData
    // looked at the new block of 2 bytes, the request for 4 would fail.
    m_memory.TakenByOtherProgram(m_sample, second);  // shorter data arrives meanwhile
    std::array<uint8_t, 4> buffer{};
    ASSERT_TRUE(clipboard.GetData(m_sample, buffer.data(), 4));
    EXPECT_EQ(buffer, first);
    clipboard.Close();
    ASSERT_TRUE(clipboard.Open());
    // A new opening sees the outside change, so the size is now 2 instead of 4.
    EXPECT_EQ(clipboard.GetDataSize(m_sample), 2u);
}

TEST_F(ClipboardTest, WorkNeedsAnOpenClipboard)
{
    const std::array<uint8_t, 1> byte{1};
    CVokClipboard clipboard;
    // Nothing is open yet, so there is nothing to close, and the store below is refused as well.
    EXPECT_FALSE(clipboard.Close());
    EXPECT_FALSE(clipboard.SetData(m_sample, byte.data(), 1));
    ASSERT_TRUE(m_memory.SetData(m_sample, byte));
    // The availability query works on a closed clipboard, whereas the size reads as 0 and GetData
    // fails although the byte is there.
    EXPECT_TRUE(clipboard.IsFormatAvailable(m_sample));
    EXPECT_EQ(clipboard.GetDataSize(m_sample), 0u);
    uint8_t out = 0;
    EXPECT_FALSE(clipboard.GetData(m_sample, &out, 1));

    ASSERT_TRUE(clipboard.Open());
    // Openings do not nest: a second Open on the same object is refused, and the first stays in
    // force.
    EXPECT_FALSE(clipboard.Open());
    EXPECT_FALSE(clipboard.SetData(m_sample, nullptr, 3));
    // The backend is told to refuse one write, and SetData must pass that failure on to its
    // caller.
    m_memory.FailNextSet();
    EXPECT_FALSE(clipboard.SetData(m_program, byte.data(), 1));
}

TEST_F(ClipboardTest, PlainTextStandsBesideTheFormatsUntilAnotherProgramTakesTheClipboard)
{
    const std::array<uint8_t, 4> block{'Z', 'T', '5', 'S'};
    CVokClipboard clipboard;
    EXPECT_FALSE(clipboard.SetText("closed"));
    ASSERT_TRUE(clipboard.Open());
    // An absent text is nullopt, which callers can tell apart from the stored empty text further
    // down.
    EXPECT_EQ(clipboard.GetText(), std::nullopt);
    ASSERT_TRUE(clipboard.SetData(m_sample, block.data(), 4));
    ASSERT_TRUE(clipboard.SetText("120.5"));
    EXPECT_EQ(clipboard.GetText(), "120.5");
    EXPECT_EQ(clipboard.GetDataSize(m_sample), 4u);  // the text did not drop the block
    ASSERT_TRUE(clipboard.SetText(""));
    EXPECT_EQ(clipboard.GetText(), "");
    m_memory.FailNextSet();
    EXPECT_FALSE(clipboard.SetText("refused"));
    // A refused write keeps the earlier text, here the empty one.
    EXPECT_EQ(clipboard.GetText(), "");
    clipboard.Close();
    EXPECT_EQ(clipboard.GetText(), std::nullopt);

    m_memory.TakenByOtherProgram(m_program, block);
    ASSERT_TRUE(clipboard.Open());
    EXPECT_EQ(clipboard.GetText(), std::nullopt);
    m_memory.TextTakenByOtherProgram("\xC3\xA9t\xC3\xA9");
    // Text is read afresh: this opening already gave nullopt, yet it now returns the new text. The
    // five bytes are UTF-8 for three characters and come back unchanged.
    EXPECT_EQ(clipboard.GetText(), "\xC3\xA9t\xC3\xA9");
    // The other program's text replaced everything on the clipboard, including the block it had
    // placed there before.
    EXPECT_EQ(clipboard.GetDataSize(m_program), 0u);
    clipboard.Close();
}

}  // namespace
