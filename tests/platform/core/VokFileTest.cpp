/*
 * Checks reading, writing, seeking and size queries through CVokFile and CVokResourceFile, against
 * files in a temporary folder and embedded resources. An object has to be opened first; without
 * that its calls report failure, and after Close it can be opened again in another mode. Opening
 * succeeds for regular files and is refused for folders, pipes and devices. Resources offer the
 * same reading and seeking calls but refuse writes, and they treat a seek to the very end
 * differently from files.
 */
#include "platform/VokFile.h"
#include "platform/VokResourceFile.h"
#include "support/TempDir.h"
#include "support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(VokFile, ModesChooseTheStream)
{
    TempDir dir;
    const std::string path = dir.File("data.bin");
    CVokFile file;
    EXPECT_FALSE(file.Open(path.c_str(), 0));
    EXPECT_FALSE(file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary)) << "mode 9 does not create";
    ASSERT_TRUE(file.Open(path.c_str(), CVokFile::kWrite | CVokFile::kBinary));
    EXPECT_EQ(file.Write("abcdef", 6), 6u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());

    ASSERT_TRUE(file.Open(path.c_str(), CVokFile::kReadWrite | CVokFile::kBinary));
    EXPECT_TRUE(file.Seek(2, CVokFile::kFromStart));
    EXPECT_EQ(file.Write("XY", 2), 2u);
    EXPECT_TRUE(file.Seek(0, 99)) << "an unknown origin counts from the start";
    char buffer[8] = {};
    // Eight bytes are asked for and six come back; the zeroed tail of the buffer ends the string
    // for the comparison.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "abXYef");
    EXPECT_TRUE(file.Close());
}

TEST(VokFile, AFolderDoesNotOpen)
{
    TempDir dir;
    const std::string folder = dir.File("bank.t5a");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    CVokFile file;
    EXPECT_FALSE(file.Open(folder.c_str(), CVokFile::kRead | CVokFile::kBinary));
    EXPECT_FALSE(file.IsOpen());
    const std::string path = dir.File("data.bin");
    WriteText(path, "x");
    EXPECT_TRUE(file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary)) << "the object opens again after the refusal";
}

// A named pipe or a device is no file: it is refused at once, and the next open works.
TEST(VokFile, OnlyARegularFileOpensAndAPipeIsNeverWaitedFor)
{
    TempDir dir;
    // A plain blocking open for reading on a named pipe waits until some process opens it for
    // writing, so the refusal has to come without such a wait.
    UnwrittenFifo fifo(dir.File("song.wav"));
    ASSERT_TRUE(fifo.Created());
    CVokFile file;
    for (const uint32_t mode : {CVokFile::kRead | CVokFile::kBinary, uint32_t{CVokFile::kRead},
                                CVokFile::kReadWrite | CVokFile::kBinary}) {
        EXPECT_FALSE(file.Open(fifo.Path().c_str(), mode)) << mode;
        EXPECT_FALSE(file.IsOpen()) << mode;
    }
    EXPECT_FALSE(fifo.ReleasedABlockedReader());
    for (const uint32_t mode : {CVokFile::kRead | CVokFile::kBinary, CVokFile::kWrite | CVokFile::kBinary}) {
        // The device exists and could be opened, so this refusal rests on what kind of file it is.
        EXPECT_FALSE(file.Open("/dev/null", mode)) << mode;
    }

    const std::string path = dir.File("data.bin");
    WriteText(path, "abc");
    ASSERT_TRUE(file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary));
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u) << "a regular file reads as usual, to its end";
    EXPECT_STREQ(buffer, "abc");
    EXPECT_TRUE(file.Close());
}

TEST(VokFile, SeekToTheEndTellsTheSize)
{
    TempDir dir;
    const std::string path = dir.File("size.bin");
    WriteText(path, std::string(1234, 'q'));
    CVokFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 9));
    EXPECT_TRUE(file.Seek(0, CVokFile::kFromEnd));
    uint32_t position = 0;
    EXPECT_TRUE(file.Tell(position));
    EXPECT_EQ(position, 1234u);
    // Stepping back 4 from the end at 1234 gives 1230.
    EXPECT_TRUE(file.Seek(-4, CVokFile::kFromCurrent));
    EXPECT_TRUE(file.Tell(position));
    EXPECT_EQ(position, 1230u);
    file.Close();
}

TEST(VokFile, ClosedFileReportsFailure)
{
    CVokFile file;
    char byte = 0;
    uint32_t position = 0;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.Write(&byte, 1), 0u);
    EXPECT_FALSE(file.Seek(0, 2));
    EXPECT_FALSE(file.Tell(position));
    EXPECT_FALSE(file.IsOpen());
}

TEST(VokFile, FileSizeOnDisk)
{
    TempDir dir;
    const std::string path = dir.File("five");
    WriteText(path, "12345");
    uint64_t size = 0;
    EXPECT_TRUE(VokGetFileSize(path.c_str(), size));
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(VokGetFileSize(dir.Path().c_str(), size));
    EXPECT_FALSE(VokGetFileSize(dir.File("missing").c_str(), size));
}

TEST(VokResourceFile, ReadsAndPeeksAnEmbeddedResource)
{
    CVokResourceFile file;
    EXPECT_FALSE(file.OpenResource("TEST", "missing"));
    // A lower-case type with an upper-case name and extension must open, and so must TEST with a
    // bare probe in the next test.
    ASSERT_TRUE(file.OpenResource("test", "PROBE.TXT"));
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'e');
    EXPECT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_TRUE(file.Seek(-1, CVokFile::kFromCurrent)) << "peek: step back one byte";
    EXPECT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'm');
    EXPECT_EQ(file.Write("x", 1), 0u);

    char rest[64] = {};
    // The peek left the position at 2, so the rest is two bytes short of the size; the comparison
    // holds while that rest fits in 64 bytes.
    EXPECT_EQ(file.Read(rest, sizeof rest), file.Size() - 2);
    EXPECT_EQ(file.Read(rest, 1), 0u);
    EXPECT_TRUE(file.Close());
}

TEST(VokResourceFile, SeekingToTheEndFailsAndRewinds)
{
    CVokResourceFile file;
    ASSERT_TRUE(file.OpenResource("TEST", "probe"));
    EXPECT_TRUE(file.Seek(3, CVokFile::kFromStart));
    EXPECT_FALSE(file.Seek(0, CVokFile::kFromEnd));
    // Starting at 99 shows that Tell wrote the 0; before the failed seek the position was 3.
    uint32_t position = 99;
    EXPECT_TRUE(file.Tell(position));
    EXPECT_EQ(position, 0u);
    EXPECT_TRUE(file.Seek(-1, CVokFile::kFromEnd));
    EXPECT_FALSE(file.Seek(-5, CVokFile::kFromStart));
}

}  // namespace
