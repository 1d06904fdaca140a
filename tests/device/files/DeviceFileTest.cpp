/*
 * Checks the device file format of global data, program memories, samples and all data together:
 * the exact layout, round trips, tolerated variations, refused files, write failures and
 * resampling before a save. Expected files are built by the fixtures and compared with what the
 * data objects write, or are damaged in one place and loaded. Refused loads are followed by a
 * second save of the target, whose bytes must equal those from before the load. The progress
 * factory is shared by the whole process, so the resampling tests install a logging one and remove
 * it afterwards.
 */
#include "DeviceFileFixtures.h"

#include "device/data/Q4470AllData.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/files/Q4470DeviceFile.h"
#include "device/progress/Q4470HeadlessProgress.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace fixtures;

// Repeatable noise: the same size and seed give the same bytes, so a test can rebuild the expected
// data instead of keeping it. Unsigned arithmetic wraps as intended.
Bytes Pattern(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t& b : bytes) {
        x = x * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after a short
        // period.
        b = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

void FillGlobal(CQ4470GlobalData& global, uint32_t seed)
{
    global.SetBlock(Pattern(256, seed).data());
}

void FillPrograms(CQ4470ProgramMemorySet& set, uint32_t seed)
{
    // Each memory has a seed of its own, so two memories that changed places would be noticed.
    for (int i = 0; i < 8; ++i) set.Get(i)->SetBlock(Pattern(702, seed + static_cast<uint32_t>(i)).data());
}

void FillSample(CQ4470SampleData& sample, int32_t frames, uint32_t seed, bool oneShot = true)
{
    // Mode 0 is one-shot and mode 1 is loop.
    sample.SetTempoMode(oneShot ? 0 : 1);
    sample.SetSampleFrames(frames);
    sample.SetTempo(90 + seed);
    // The remainder keeps the level within 0 to 127 for any seed.
    sample.SetLevel(static_cast<int32_t>(seed % 128));
    sample.SetFlagB(1);
    uint32_t x = seed;
    for (int32_t frame = 0; frame < frames; ++frame) {
        x = x * 1664525u + 1013904223u;
        // One step of the generator fills both channels, the left index from its high half and the
        // other from its low half.
        sample.SetSample(frame, 0, static_cast<int16_t>(x >> 16));
        sample.SetSample(frame, 1, static_cast<int16_t>(x));
    }
}

std::unique_ptr<CQ4470SampleData> NewSample()
{
    auto sample = std::make_unique<CQ4470SampleData>();
    sample->Reset();
    return sample;
}

// Banks A and C one-shot, B and D in loop mode unless every bank is to be one-shot.
std::unique_ptr<CQ4470AllData> FilledAllData(int32_t frames, bool allOneShot = false)
{
    auto data = std::make_unique<CQ4470AllData>();
    FillGlobal(*data->GetGlobalData(), 1);
    FillPrograms(*data->GetProgramMemorySet(), 2);
    for (int bank = 0; bank < 4; ++bank) {
        // The banks differ in length and contents: with 3000 frames they hold 3000, 3001, 3002 and
        // 3003.
        FillSample(*data->GetSampleData(bank), frames + bank, 10 + static_cast<uint32_t>(bank),
                   allOneShot || bank % 2 == 0);
    }
    return data;
}

TEST(Q4470DeviceFile, Checksum)
{
    const uint8_t three[] = {0x01, 0x02, 0x03};
    // 0x0102 + 0x0300: the odd last byte counts as a high byte.
    EXPECT_EQ(Q4470DeviceFile::Checksum(three, 3), 0x0402);
    const Bytes ones(256, 0xFF);
    // 128 words of 0xFFFF add up to 0x7FFF80, of which the low 16 bits remain.
    EXPECT_EQ(Q4470DeviceFile::Checksum(ones.data(), ones.size()), 0xFF80);
    EXPECT_EQ(Q4470DeviceFile::Checksum(nullptr, 0), 0);
}

TEST(DeviceFileLayout, GlobalDataFile)
{
    CQ4470GlobalData global;
    const Saved saved = Save(global);
    ASSERT_TRUE(saved.result);
    const Bytes block(CQ4470GlobalData::DefaultBlock().begin(), CQ4470GlobalData::DefaultBlock().end());
    const Bytes expected = Join({FileHeader("ZT5F", 1, 0, 0, 1024), GlobalChunk(block)});
    ASSERT_EQ(saved.bytes.size(), 1024u);
    EXPECT_EQ(saved.bytes, expected);
    // Written out as literal bytes, so a mistake shared by the fixtures and the writer would still
    // show: the tag, the size 256 and one block.
    EXPECT_EQ(Bytes(saved.bytes.begin() + 512, saved.bytes.begin() + 522),
              (Bytes{'G', 'L', 'O', 'B', 0x00, 0x00, 0x01, 0x00, 0x00, 0x01}));
    EXPECT_EQ(global.GetFileSize(), 1024u);
}

TEST(DeviceFileLayout, ProgramMemoryFile)
{
    CQ4470ProgramMemorySet set;
    FillPrograms(set, 7);
    const Saved saved = Save(set);
    ASSERT_TRUE(saved.result);
    // The size is 512 for the header and 8 x 1024 for the chunks.
    Bytes expected = FileHeader("ZT5F", 0, 8, 0, 8704);
    for (int i = 0; i < 8; ++i) {
        const auto& dump = set.Get(i)->GetDump();
        Append(expected, ProgramChunk(Bytes(dump.begin(), dump.end())));
    }
    EXPECT_EQ(saved.bytes, expected);
    EXPECT_EQ(saved.bytes.size(), 8704u);
}

TEST(DeviceFileLayout, SampleChunkBlocks)
{
    struct Case {
        int32_t frames;
        size_t fileSize;
    };
    // 16 + 16 + 480 bytes fill one block exactly; one frame more needs two.
    for (const Case c : {Case{120, 1024}, Case{121, 1536}, Case{0, 1024}}) {
        auto sample = NewSample();
        FillSample(*sample, c.frames, 3);
        const Saved saved = Save(*sample);
        ASSERT_TRUE(saved.result);
        ASSERT_EQ(saved.bytes.size(), c.fileSize) << c.frames;
        EXPECT_EQ(sample->GetFileSize(), c.fileSize);
        EXPECT_EQ(Get32(saved.bytes, 8), c.fileSize);
        EXPECT_EQ(saved.bytes[6], 1);
        // A frame is two 16-bit channels, thus four bytes; the size field counts the PCM alone,
        // without parameters or filler.
        EXPECT_EQ(Get32(saved.bytes, 512 + 4), static_cast<uint32_t>(c.frames * 4));
        // The low byte of the block count. For 121 frames, 1536 / 512 - 1 = 2, the one taken off
        // being the file header.
        EXPECT_EQ(saved.bytes[512 + 9], c.fileSize / 512 - 1);
        // Sample chunks carry 0xFFFF in the checksum field instead of a sum.
        EXPECT_EQ(saved.bytes[512 + 10], 0xFF);
        EXPECT_EQ(saved.bytes[512 + 11], 0xFF);
    }
    auto empty = NewSample();
    const Saved saved = Save(*empty);
    EXPECT_EQ(Bytes(saved.bytes.begin() + 512, saved.bytes.end()), EmptySampleChunk());
}

TEST(DeviceFileLayout, AllDataFile)
{
    CQ4470AllData data;
    const Saved saved = Save(data);
    ASSERT_TRUE(saved.result);
    ASSERT_EQ(saved.bytes.size(), 512u + 512u + 8192u + 4u * 512u);
    // The total is 11264 bytes, or 0x2C00, stored in the last four bytes here.
    EXPECT_EQ(Bytes(saved.bytes.begin(), saved.bytes.begin() + 12),
              (Bytes{'Z', 'T', '5', 'F', 1, 8, 4, 0xFF, 0x00, 0x00, 0x2C, 0x00}));
    const char* tags[] = {"GLOB", "PROG", "PROG", "PROG", "PROG", "PROG", "PROG", "PROG", "PROG",
                          "SMPL", "SMPL", "SMPL", "SMPL"};
    size_t offset = 512;
    for (const char* tag : tags) {
        EXPECT_EQ(std::string(saved.bytes.begin() + static_cast<long>(offset),
                              saved.bytes.begin() + static_cast<long>(offset) + 4),
                  tag);
        // Moves on by the stored block count, as a reader does. Its low byte is enough, since the
        // chunks here have one or two blocks.
        offset += 512u * saved.bytes[offset + 9];
    }
    // The blocks of the 13 chunks have to cover the file exactly, with nothing behind them.
    EXPECT_EQ(offset, saved.bytes.size());
}

// Saving, loading into a fresh object and saving again gives the same bytes.
template <typename Data>
void ExpectByteExactRoundTrip(Data& original, const std::function<std::unique_ptr<Data>()>& fresh)
{
    const Saved first = Save(original);
    ASSERT_TRUE(first.result);
    // A new object, so that values left over from the first one cannot hide a field the load
    // misses.
    auto loaded = fresh();
    ASSERT_EQ(Load(*loaded, first.bytes), kLoaded);
    const Saved second = Save(*loaded);
    ASSERT_TRUE(second.result);
    EXPECT_EQ(first.bytes, second.bytes);
}

TEST(DeviceFileRoundTrip, EveryKindIsByteExact)
{
    CQ4470GlobalData global;
    FillGlobal(global, 5);
    // The type is named because it cannot be deduced from a lambda passed as a std::function.
    ExpectByteExactRoundTrip<CQ4470GlobalData>(global, [] { return std::make_unique<CQ4470GlobalData>(); });

    CQ4470ProgramMemorySet programs;
    FillPrograms(programs, 6);
    ExpectByteExactRoundTrip<CQ4470ProgramMemorySet>(programs,
                                                     [] { return std::make_unique<CQ4470ProgramMemorySet>(); });

    // Both modes are tried, since a loop's frame count after loading follows from its beats and
    // tempo.
    for (bool oneShot : {true, false}) {
        auto sample = NewSample();
        FillSample(*sample, 5000, 7, oneShot);
        sample->SetSliceEnabled(3, 0);
        sample->SetFlagA(1);
        ExpectByteExactRoundTrip<CQ4470SampleData>(*sample, [] { return NewSample(); });
    }

    auto data = FilledAllData(3000);
    ExpectByteExactRoundTrip<CQ4470AllData>(*data, [] { return std::make_unique<CQ4470AllData>(); });
}

TEST(DeviceFileRoundTrip, FourFullBanks)
{
    // The filler adds the bank number to the frames, so bank 3 gets exactly kCapacity. All banks
    // are one-shot, which keeps their frame counts as set.
    auto data = FilledAllData(CQ4470SampleData::kCapacity - 3, true);
    const Saved saved = Save(*data);
    ASSERT_TRUE(saved.result);
    EXPECT_EQ(saved.bytes.size(), data->GetFileSize());
    EXPECT_GT(saved.bytes.size(), 10'700'000u);
    auto loaded = std::make_unique<CQ4470AllData>();
    ASSERT_EQ(Load(*loaded, saved.bytes), kLoaded);
    for (int bank = 0; bank < 4; ++bank) {
        const CQ4470SampleData* a = data->GetSampleData(bank);
        const CQ4470SampleData* b = loaded->GetSampleData(bank);
        EXPECT_EQ(b->GetSampleFrames(), a->GetSampleFrames());
        EXPECT_EQ(b->GetTempoMode(), a->GetTempoMode());
        // The last frame is the one a load that stops early would lose.
        EXPECT_EQ(b->GetSample(a->GetSampleFrames() - 1, 1), a->GetSample(a->GetSampleFrames() - 1, 1));
    }
    EXPECT_EQ(Save(*loaded).bytes, saved.bytes);
}

TEST(DeviceFileRoundTrip, LoadedValuesMatch)
{
    auto sample = NewSample();
    FillSample(*sample, 100, 9, false);
    sample->SetBeats(4);
    sample->SetSliceEnabled(0, 0);
    const Saved saved = Save(*sample);
    auto loaded = NewSample();
    ASSERT_EQ(Load(*loaded, saved.bytes), kLoaded);
    // FillSample sets the tempo to 90 + 9 and the level to 9 % 128.
    EXPECT_DOUBLE_EQ(loaded->GetTempo(), 99.0);
    EXPECT_EQ(loaded->GetBeats(), 4);
    EXPECT_EQ(loaded->IsSliceEnabled(0), 0);
    EXPECT_EQ(loaded->GetLevel(), 9);
    EXPECT_EQ(loaded->GetFlagB(), 1);
    // A loop sample's native PCM covers beats + 1 beats: 5 x 48000 x 600 / 990 frames and one more.
    EXPECT_EQ(loaded->GetSampleFrames(), 5 * (48000 * 600 / 990) + 1);
    EXPECT_EQ(loaded->GetSample(99, 0), sample->GetSample(99, 0));
    // The file holds 100 frames, numbers 0 to 99; the rest of the loop is silence.
    EXPECT_EQ(loaded->GetSample(100, 0), 0);
}

TEST(DeviceFileRead, EarlierMagicIsReadLikeTheCurrentOne)
{
    CQ4470GlobalData global;
    FillGlobal(global, 3);
    CQ4470ProgramMemorySet programs;
    auto sample = NewSample();
    FillSample(*sample, 10, 1);
    CQ4470AllData data;
    const Saved files[] = {Save(global), Save(programs), Save(*sample), Save(data)};
    for (const Saved& saved : files) {
        Bytes earlier = saved.bytes;
        // Replaces the last letter of the magic, turning ZT5F into ZT5+. Everything else stays the
        // same.
        earlier[3] = '+';
        CQ4470GlobalData g;
        CQ4470ProgramMemorySet p;
        auto s = NewSample();
        CQ4470AllData a;
        // The count bytes in the header tell which kind of file it is. All data has to be tested
        // first, because its counts also satisfy the checks for global data and for program
        // memories.
        const int32_t outcome = earlier[4] == 1 && earlier[5] == 8 ? Load(a, earlier)
                                : earlier[4] == 1                 ? Load(g, earlier)
                                : earlier[5] == 8                 ? Load(p, earlier)
                                                                  : Load(*s, earlier);
        EXPECT_EQ(outcome, kLoaded);
    }
}

TEST(DeviceFileRead, ChunksAreFoundByTheirStoredBlockCount)
{
    // Every program chunk takes three blocks instead of two.
    Bytes file = FileHeader("ZT5F", 0, 8, 0, 512 + 8 * 1536);
    for (int i = 0; i < 8; ++i) {
        Bytes dump = Pattern(702, static_cast<uint32_t>(i));
        // 718 bytes are used out of 1536. A reader that worked out the block count from the size
        // would step by 1024 and land in the filler.
        Append(file, Chunk("PROG", 702, 3, Sum16(dump), dump));
    }
    CQ4470ProgramMemorySet set;
    ASSERT_EQ(Load(set, file), kLoaded);
    // The last memory is correct only if each step before it was.
    EXPECT_EQ(Bytes(set.Get(7)->GetDump().begin(), set.Get(7)->GetDump().end()), Pattern(702, 7));
}

TEST(DeviceFileRead, AShortGlobalPayloadIsCompletedWithZeros)
{
    Bytes block = Pattern(256, 4);
    Bytes completed = block;
    std::fill(completed.begin() + 200, completed.end(), 0);
    // The chunk states 200 bytes but holds all 256 of the pattern. A reader that took the last 56
    // as well would get another sum and fail, as the checksum belongs to the block ending in
    // zeros.
    const Bytes file = Join({FileHeader("ZT5F", 1, 0, 0, 1024), Chunk("GLOB", 200, 1, Sum16(completed), block)});
    CQ4470GlobalData global;
    ASSERT_EQ(Load(global, file), kLoaded);
    EXPECT_EQ(Bytes(global.GetBlock().begin(), global.GetBlock().end()), completed);
}

// All-data files assembled chunk by chunk.
Bytes AllDataFile(uint8_t globals, uint8_t programs, uint8_t samples, const std::vector<Bytes>& chunks)
{
    Bytes file = FileHeader("ZT5F", globals, programs, samples, 0);
    for (const Bytes& chunk : chunks) Append(file, chunk);
    // The total is known only after the chunks were added, so it replaces the zero given above.
    Put32(file, 8, static_cast<uint32_t>(file.size()));
    return file;
}

// Index 0 is the global chunk, 1 to 8 are the program memories with seeds 10 to 17, and the
// samples follow from 9. With four samples that makes 13 chunks; the tests below pick chunks by
// these indices.
std::vector<Bytes> StandardChunks(int samples)
{
    std::vector<Bytes> chunks{GlobalChunk(Pattern(256, 1))};
    for (int i = 0; i < 8; ++i) chunks.push_back(ProgramChunk(Pattern(702, 10 + static_cast<uint32_t>(i))));
    for (int i = 0; i < samples; ++i) chunks.push_back(EmptySampleChunk());
    return chunks;
}

TEST(AllDataRead, ChunkCountsAndOrder)
{
    // Counts adding up to more than 13 are read as 13 chunks.
    CQ4470AllData data;
    // The header asks for 5 + 10 + 10 = 25 chunks, but the file has 13.
    EXPECT_EQ(Load(data, AllDataFile(5, 10, 10, StandardChunks(4))), kLoaded);

    // A trailing chunk of another tag is never reached.
    std::vector<Bytes> trailing = StandardChunks(4);
    trailing.push_back(Chunk("JUNK", 0, 1, 0, {}));
    EXPECT_EQ(Load(data, AllDataFile(1, 8, 4, trailing)), kLoaded);

    // The kinds may come in any order.
    std::vector<Bytes> shuffled = StandardChunks(4);
    // Brings the four samples to the front, followed by the global chunk and the programs.
    std::rotate(shuffled.begin(), shuffled.begin() + 9, shuffled.end());
    EXPECT_EQ(Load(data, AllDataFile(1, 8, 4, shuffled)), kLoaded);
    EXPECT_EQ(Bytes(data.GetProgramMemory(7)->GetDump().begin(), data.GetProgramMemory(7)->GetDump().end()),
              Pattern(702, 17));
    EXPECT_EQ(Bytes(data.GetGlobalData()->GetBlock().begin(), data.GetGlobalData()->GetBlock().end()),
              Pattern(256, 1));

    // A chunk of another tag, or of a kind that has all it needs, is skipped by its block count
    // and counts as one of the 13: the last sample is never read.
    for (const Bytes& extraChunk : {GlobalChunk(Pattern(256, 2)), Chunk("JUNK", 4, 2, 0, Bytes(600, 1))}) {
        std::vector<Bytes> extra = StandardChunks(4);
        // The extra chunk goes in second place, so the reader has to step over it to reach the
        // programs. The one of two blocks states a size of 4, which would lead astray a reader
        // that went by the size.
        extra.insert(extra.begin() + 1, extraChunk);
        EXPECT_EQ(Load(data, AllDataFile(2, 8, 4, extra)), CQ4470FileException::kNotEnoughData);
    }
}

// The cases fail at different points, some after many chunks were read well, so the document may
// change only once the whole file has been accepted.
TEST(AllDataRead, FailuresLeaveTheDocumentUnchanged)
{
    struct Case {
        const char* name;
        Bytes file;
        int32_t outcome;
    };
    std::vector<Bytes> badChecksum = StandardChunks(4);
    // The low checksum byte of the third program memory, at index 3.
    badChecksum[3][11] ^= 1;
    std::vector<Bytes> zeroBlocks = StandardChunks(4);
    // With no blocks there is nothing to step over, so a reader going by the block count would
    // stay at the same chunk.
    zeroBlocks.insert(zeroBlocks.begin() + 1, Chunk("JUNK", 0, 0, 0, {}));
    const Bytes standard = AllDataFile(1, 8, 4, StandardChunks(4));
    std::vector<Bytes> withoutGlobal = StandardChunks(4);
    withoutGlobal.erase(withoutGlobal.begin());
    std::vector<Bytes> negativeSize = StandardChunks(4);
    // As a signed number this is -4. Index 10 is the second sample, called bank 2 in the case's
    // name.
    Put32(negativeSize[10], 4, 0xFFFFFFFC);
    std::vector<Bytes> negativeLength = StandardChunks(4);
    // The parameters begin after the 16-byte chunk header, so this is the field at their offset 4.
    Put32(negativeLength[11], 16 + 4, 0xFFFFFFFF);
    // In the all-data reader a file that ends early returns false once the file header was read,
    // while a header cut short throws. Taking 500 bytes off leaves 12 of the last chunk's 16
    // header bytes.
    const Case cases[] = {
        {"bank 2 with a PCM size of -4", AllDataFile(1, 8, 4, negativeSize), CQ4470FileException::kWrongFormat},
        {"bank 3 with a length of -1", AllDataFile(1, 8, 4, negativeLength), CQ4470FileException::kWrongFormat},
        {"three samples", AllDataFile(1, 8, 3, StandardChunks(3)), CQ4470FileException::kNotEnoughData},
        {"no global chunk", AllDataFile(0, 8, 4, withoutGlobal),
         CQ4470FileException::kNotEnoughData},
        {"file ends before the last chunk", Bytes(standard.begin(), standard.end() - 512), kReturnedFalse},
        {"chunk header cut short", Bytes(standard.begin(), standard.end() - 500), kReturnedFalse},
        {"program checksum", AllDataFile(1, 8, 4, badChecksum), CQ4470FileException::kChecksumMismatch},
        {"chunk of no blocks", AllDataFile(2, 8, 4, zeroBlocks), CQ4470FileException::kWrongFormat},
        {"short header", Bytes(standard.begin(), standard.begin() + 511), CQ4470FileException::kReadFailed},
        {"magic", Join({FileHeader("ZT5X", 1, 8, 4, 0), Bytes(standard.begin() + 512, standard.end())}),
         CQ4470FileException::kWrongFormat},
    };
    for (const Case& c : cases) {
        // Filled with data unlike that of the files, so that even a partly applied load changes
        // the saved bytes.
        auto data = FilledAllData(50);
        const Bytes before = Save(*data).bytes;
        EXPECT_EQ(Load(*data, c.file), c.outcome) << c.name;
        EXPECT_EQ(Save(*data).bytes, before) << c.name;
    }
}

// Every failure of the single-kind readers, from a small hostile file.
struct HostileCase {
    const char* name;
    Bytes file;
    int32_t code;
};

// The same target goes through all the cases, so it has to come out of each refusal unchanged and
// still be able to save.
template <typename Data>
void ExpectRefused(Data& target, const std::vector<HostileCase>& cases)
{
    for (const HostileCase& c : cases) {
        const Bytes before = Save(target).bytes;
        EXPECT_EQ(Load(target, c.file), c.code) << c.name;
        EXPECT_EQ(Save(target).bytes, before) << c.name;
    }
}

TEST(DeviceFileRead, HostileGlobalDataFiles)
{
    const Bytes block = Pattern(256, 8);
    const Bytes header = FileHeader("ZT5F", 1, 0, 0, 1024);
    const Bytes good = Join({header, GlobalChunk(block)});
    Bytes offByOne = good;
    // The low byte of the checksum; even if it wraps from 0xFF to 0 it differs from the right
    // value.
    offByOne[512 + 11] += 1;
    // The cuts fall in different parts: 100 is inside the file header, 520 leaves 8 of the 16
    // chunk header bytes, and 700 leaves 172 of the 256 bytes of the block.
    const std::vector<HostileCase> cases = {
        {"header cut short", Bytes(good.begin(), good.begin() + 100), CQ4470FileException::kReadFailed},
        {"chunk header cut short", Bytes(good.begin(), good.begin() + 520), CQ4470FileException::kReadFailed},
        {"block cut short", Bytes(good.begin(), good.begin() + 700), CQ4470FileException::kReadFailed},
        {"magic", Join({FileHeader("ZT5G", 1, 0, 0, 1024), GlobalChunk(block)}), CQ4470FileException::kWrongFormat},
        {"no global count", Join({FileHeader("ZT5F", 0, 8, 4, 1024), GlobalChunk(block)}),
         CQ4470FileException::kWrongFormat},
        {"wrong tag", Join({header, Chunk("PROG", 256, 1, Sum16(block), block)}), CQ4470FileException::kWrongFormat},
        {"no blocks", Join({header, Chunk("GLOB", 256, 0, Sum16(block), block)}), CQ4470FileException::kWrongFormat},
        {"checksum off by one", offByOne, CQ4470FileException::kChecksumMismatch},
    };
    CQ4470GlobalData global;
    FillGlobal(global, 9);
    ExpectRefused(global, cases);
    // The undamaged file loads, so the refusals above come from the damage and not from the common
    // base.
    EXPECT_EQ(Load(global, good), kLoaded);
}

TEST(DeviceFileRead, HostileProgramMemoryFiles)
{
    Bytes good = FileHeader("ZT5F", 0, 8, 0, 8704);
    for (int i = 0; i < 8; ++i) Append(good, ProgramChunk(Pattern(702, static_cast<uint32_t>(i))));
    Bytes badChecksum = good;
    // The high checksum byte of the eighth chunk: the seven good dumps before it must not reach
    // the set either.
    badChecksum[512 + 7 * 1024 + 10] ^= 0x80;
    Bytes oneBlock = good;
    // Lowers the block count of the fourth chunk from 2 to 1, too few for its 718 bytes.
    oneBlock[512 + 3 * 1024 + 9] = 1;
    // Taking 400 bytes off the end removes 306 bytes of filler and 94 bytes of the last dump.
    const std::vector<HostileCase> cases = {
        {"seven program chunks", Join({FileHeader("ZT5F", 0, 7, 0, 8704), Bytes(good.begin() + 512, good.end())}),
         CQ4470FileException::kWrongFormat},
        {"last dump cut short", Bytes(good.begin(), good.end() - 400), CQ4470FileException::kReadFailed},
        {"file ends after seven chunks", Bytes(good.begin(), good.end() - 1024), CQ4470FileException::kReadFailed},
        {"checksum of memory 8", badChecksum, CQ4470FileException::kChecksumMismatch},
        {"chunk of one block", oneBlock, CQ4470FileException::kWrongFormat},
    };
    CQ4470ProgramMemorySet set;
    FillPrograms(set, 20);
    ExpectRefused(set, cases);
}

TEST(DeviceFileRead, HostileSampleFiles)
{
    auto source = NewSample();
    FillSample(*source, 1000, 4);
    const Bytes good = Save(*source).bytes;
    const Bytes header(good.begin(), good.begin() + 512);
    // The 16 parameter bytes after the file header and the chunk header, reused so that the cases
    // differ only in sizes and counts.
    Bytes parameters(good.begin() + 528, good.begin() + 544);
    // A PCM size beyond what a bank holds, and one beyond the end of the file.
    const uint32_t tooLarge = (CQ4470SampleData::kCapacity + 1) * 4;
    Bytes pcmBeyondTheFile =
        Join({header, Chunk("SMPL", 2000000, static_cast<uint16_t>((2000032 + 511) / 512), 0xFFFF, parameters)});
    // The stated size and block count agree with each other, but the file is cut after two blocks,
    // so it is the missing data that has to be noticed.
    pcmBeyondTheFile.resize(512 + 1024);
    // Negative sizes and lengths: the PCM behind them must not be dropped as an empty bank.
    const auto withField = [&good](size_t offset, uint32_t value) {
        // Works on a copy, so each case has just the one changed field.
        Bytes file = good;
        Put32(file, offset, value);
        return file;
    };
    // The source has 4000 bytes of PCM, which with 32 bytes of headers need 8 blocks; the case
    // with one block contradicts its size. The size beyond the capacity comes with 0xFFFF blocks,
    // enough to hold it, so the capacity is what refuses it.
    const std::vector<HostileCase> cases = {
        {"PCM size of -4", withField(512 + 4, 0xFFFFFFFC), CQ4470FileException::kWrongFormat},
        {"PCM size of -2^31", withField(512 + 4, 0x80000000), CQ4470FileException::kWrongFormat},
        {"length of -1", withField(528 + 4, 0xFFFFFFFF), CQ4470FileException::kWrongFormat},
        {"length of -2^31", withField(528 + 4, 0x80000000), CQ4470FileException::kWrongFormat},
        {"no sample count", Join({FileHeader("ZT5F", 1, 8, 0, 0), Bytes(good.begin() + 512, good.end())}),
         CQ4470FileException::kWrongFormat},
        {"parameter block cut short", Bytes(good.begin(), good.begin() + 540), CQ4470FileException::kReadFailed},
        {"PCM cut short", Bytes(good.begin(), good.end() - 1000), CQ4470FileException::kReadFailed},
        {"PCM size beyond the file", pcmBeyondTheFile, CQ4470FileException::kReadFailed},
        {"PCM size beyond the capacity", Join({header, Chunk("SMPL", tooLarge, 0xFFFF, 0xFFFF, parameters)}),
         CQ4470FileException::kSetSampleDataFailed},
        {"blocks short of the PCM", Join({header, Chunk("SMPL", 4000, 1, 0xFFFF, parameters), Bytes(4000, 0)}),
         CQ4470FileException::kWrongFormat},
        {"wrong tag", Join({header, Chunk("PROG", 0, 1, 0xFFFF, parameters)}), CQ4470FileException::kWrongFormat},
    };
    auto target = NewSample();
    // A loop of another length than the source, so that data taken from a refused file would show.
    FillSample(*target, 300, 6, false);
    ExpectRefused(*target, cases);
    EXPECT_EQ(Load(*target, good), kLoaded);
}

TEST(DeviceFileWrite, WriteFailures)
{
    TempDir dir;
    const std::string path = dir.File("readonly");
    // The file has to exist before it can be opened for reading; writes to it then fail.
    WriteFile(path, Bytes(10, 0));
    auto openReadOnly = [&path](CVokFile& file) { return file.Open(path.c_str(), CVokFile::kRead); };
    // Maps the outcome of a save to the same values that Load uses.
    auto code = [](const std::function<bool()>& save) {
        try {
            return save() ? kLoaded : kReturnedFalse;
        } catch (const CQ4470FileException& e) {
            return e.GetCode();
        }
    };
    CQ4470GlobalData global;
    CQ4470ProgramMemorySet programs;
    auto sample = NewSample();
    CQ4470AllData data;
    // The header writers of global, sample and all data report false; the program-memory file
    // and every chunk writer throw code 3.
    const std::pair<const char*, std::function<bool(CVokFile*)>> saves[] = {
        {"global file", [&](CVokFile* f) { return global.SaveFile(f); }},
        {"sample file", [&](CVokFile* f) { return sample->SaveFile(f); }},
        {"all-data file", [&](CVokFile* f) { return data.SaveFile(f); }},
    };
    // Plain pairs: clang 14 cannot capture structured bindings in a lambda.
    for (const auto& entry : saves) {
        CVokFile file;
        ASSERT_TRUE(openReadOnly(file));
        EXPECT_EQ(code([&] { return entry.second(&file); }), kReturnedFalse) << entry.first;
    }
    // The chunk writers are called directly here, because through SaveFile the failing file header
    // would end the save before them.
    const std::pair<const char*, std::function<bool(CVokFile*)>> throwing[] = {
        {"program file", [&](CVokFile* f) { return programs.SaveFile(f); }},
        {"global chunk", [&](CVokFile* f) { return global.SaveChunk(f); }},
        {"program chunk", [&](CVokFile* f) { return programs.Get(0)->SaveChunk(f); }},
        {"sample chunk", [&](CVokFile* f) { return sample->SaveChunk(f); }},
        {"all-data chunks", [&](CVokFile* f) { return data.SaveChunks(f); }},
    };
    for (const auto& entry : throwing) {
        CVokFile file;
        ASSERT_TRUE(openReadOnly(file));
        EXPECT_EQ(code([&] { return entry.second(&file); }), CQ4470FileException::kWriteFailed) << entry.first;
    }
}

// A bank at 44.1 kHz as the audio importers leave it.
void Make441(CQ4470SampleData& sample, int32_t frames)
{
    sample.SetSampleRate(44100, false);
    sample.SetFrameCount(CQ4470SampleData::kCapacity, true);
    sample.SetTempoMode(0);
    sample.SetSampleFrames(frames);
    // Sets channel 0 only; the tests look at rates, frame counts and sizes, not at the sound.
    for (int32_t frame = 0; frame < frames; ++frame) sample.SetSample(frame, 0, 3000);
}

class ResamplingSaveTest : public ::testing::Test {
protected:
    void SetUp() override { SetQ4470ProgressFactory(CQ4470HeadlessProgress::Factory(m_log)); }
    // The factory outlives the test, so it is taken out again to keep later tests from writing to
    // this log.
    void TearDown() override { SetQ4470ProgressFactory(nullptr); }

    std::shared_ptr<CQ4470HeadlessProgress::Log> m_log = std::make_shared<CQ4470HeadlessProgress::Log>();
};

TEST_F(ResamplingSaveTest, ResamplesEveryBankOnceBeforeTheSize)
{
    CQ4470AllData data;
    Make441(*data.GetSampleData(1), 44100);
    Make441(*data.GetSampleData(3), 100);
    const Saved saved = Save(data);
    ASSERT_TRUE(saved.result);
    // The header comes first in the file but has to state the size after resampling, so the banks
    // must be converted before it is written.
    EXPECT_EQ(Get32(saved.bytes, 8), saved.bytes.size());
    EXPECT_EQ(data.GetSampleData(1)->GetSampleRate(), 48000);
    // 44100 x 160 / 147 is exactly 48000.
    EXPECT_EQ(data.GetSampleData(1)->GetSampleFrames(), 48000);
    EXPECT_EQ(data.GetSampleData(3)->GetSampleFrames(), 109);  // ceil(100 x 160 / 147)
    // One record for each of the two banks at 44.1 kHz; the other two are not resampled.
    ASSERT_EQ(m_log->records.size(), 2u);
    for (const auto& record : m_log->records) {
        EXPECT_EQ(record.text, "Resampling...");
        EXPECT_TRUE(record.closed);
    }

    auto sample = NewSample();
    Make441(*sample, 1000);
    const Saved single = Save(*sample);
    EXPECT_EQ(Get32(single.bytes, 8), single.bytes.size());
    // 1000 frames become 1089, since 1088.4 is rounded up. With 32 bytes of headers that is 4388
    // bytes, or 9 blocks, and the file has 5120.
    EXPECT_EQ(single.bytes.size(), 512u + 512u * ((32u + 1089u * 4u + 511u) / 512u));
}

TEST_F(ResamplingSaveTest, ACancelledResampleWritesNothing)
{
    m_log->cancelAfterSteps = 1;
    CQ4470AllData data;
    Make441(*data.GetSampleData(2), 1000);
    const Saved saved = Save(data);
    EXPECT_FALSE(saved.result);
    // Not even the header is there, because resampling comes before the first write.
    EXPECT_TRUE(saved.bytes.empty());
    // The cancelled bank keeps its old rate, so a later save can try again.
    EXPECT_EQ(data.GetSampleData(2)->GetSampleRate(), 44100);

    auto sample = NewSample();
    Make441(*sample, 1000);
    const Saved single = Save(*sample);
    EXPECT_FALSE(single.result);
    EXPECT_TRUE(single.bytes.empty());
}

TEST_F(ResamplingSaveTest, LoadingShowsOneStepPerChunk)
{
    CQ4470AllData data;
    const Saved saved = Save(data);
    // Leaves only the records of the load that follows.
    m_log->records.clear();
    ASSERT_EQ(Load(data, saved.bytes), kLoaded);
    ASSERT_EQ(m_log->records.size(), 1u);
    EXPECT_EQ(m_log->records[0].text, "Loading...");
    // One step for each of the 13 chunks: one global, eight programs and four samples.
    EXPECT_EQ(m_log->records[0].steps, 13);
    EXPECT_EQ(m_log->records[0].stepsDone, 13);
    EXPECT_FALSE(m_log->records[0].cancellable);
    EXPECT_TRUE(m_log->records[0].closed);

    m_log->records.clear();
    // Without the last chunk the load ends early, and the progress display has to be closed on
    // that path too.
    EXPECT_EQ(Load(data, Bytes(saved.bytes.begin(), saved.bytes.end() - 512)), kReturnedFalse);
    ASSERT_EQ(m_log->records.size(), 1u);
    EXPECT_TRUE(m_log->records[0].closed);
}

}  // namespace
