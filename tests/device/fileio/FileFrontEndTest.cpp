/*
 * Drives the open, save, import and export front ends against real files in a temporary folder.
 * The fixture installs a headless window backend and a scripted message box, so a test first sets
 * what the file chooser will answer, then calls the front end, and last looks at the recorded
 * dialogs, the recorded messages, the files and the document. The chooser's answer has to be set
 * before the call that opens the dialog. Messages are compared by index rather than by text, and
 * Forget clears the record between the steps of a test.
 */
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemorySet.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/fileio/Q4470DataFileIO.h"
#include "device/fileio/Q4470ExternalSampleImporter.h"
#include "device/fileio/Q4470SampleExporter.h"
#include "device/messagebox/Q4470MessageBox.h"
#include "native/core/UiLanguage.h"
#include "native/ui/ScriptedMessageBox.h"
#include "native/window/HeadlessBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An empty result also stands for a file that could not be opened, so tests that compare contents
// check for emptiness first where it matters.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held before. The stream closes on return, so the front end under test
// then sees the complete file.
void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Index of the message a box showed: the message box texts are unique.
int MessageIndexOf(const std::string& text)
{
    for (uint32_t index = 0; index < CQ4470MessageBox::kMessageCount; ++index) {
        if (CQ4470MessageBox::TextOf(index) == text) return static_cast<int>(index);
    }
    // No message has this index, so an unknown text fails the comparison in the test.
    return -1;
}

// The index comes from the exception class itself, so the tests follow its mapping from code to
// message instead of repeating it.
int FileMessage(int32_t code)
{
    return static_cast<int>(CQ4470FileException(code).GetMessageIndex(code));
}

// A file whose writes stop after a number of bytes, as on a full disk.
class FullDiskFile : public CVokFile {
public:
    // `room` is the total for the life of the object, not for one call to Write.
    explicit FullDiskFile(size_t room) : m_room(room) {}
    size_t Write(const void* bytes, size_t count) override
    {
        // A short write, not an error: with room for 100 bytes, a write of 512 stores 100 and
        // returns 100, and the next one returns 0. The caller can notice the full disk only by
        // comparing the count.
        const size_t written = std::min(count, m_room);
        m_room -= written;
        return written == 0 ? 0 : CVokFile::Write(bytes, written);
    }

private:
    size_t m_room;
};

// Each test gets its own folder, backends and message record, so nothing carries over from one
// test to the next.
class FileFrontEnds : public ::testing::Test {
protected:
    // Without a folder the paths would point elsewhere, so the test stops here.
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    std::string Path(const std::string& name) const { return dir.File(name); }
    // The messages shown so far, as message indices.
    std::vector<int> Shown() const
    {
        std::vector<int> indices;
        for (const auto& box : boxes.Shown()) indices.push_back(MessageIndexOf(box.text));
        return indices;
    }
    // A saved all-data file whose first program memory carries a mark.
    std::string SavedAllData(const std::string& name, CQ4470AllData& document)
    {
        CQ4470ProgramMemoryData* memory = document.GetProgramMemory(0);
        CQ4470ProgramMemoryData::Dump dump = memory->GetDump();
        // XOR with a value other than zero is sure to change the byte, so the marked dump differs
        // from the one the document had before.
        dump[1] ^= 0x5A;
        memory->SetBlock(dump.data());
        CQ4470AllDataIO io;
        backend.ChooseFile(Path(name));
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_EQ(io.SaveAs(&document, nullptr), CYmFileIO::kDone);
        return Path(name);
    }
    size_t FilesInFolder() const
    {
        // Counts the entries directly in the folder, so a temporary file left beside the saved one
        // raises the number.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
    }

    // The order of these members matters: each backend is built before the object that installs
    // it, and is destroyed after it, as members go in reverse order.
    TempDir dir;
    native::ScopedUiLanguage english{native::UiLanguage::kEnglish};
    native::HeadlessBackend backend;
    native::ScopedWindowBackend installBackend{backend};
    native::ScriptedMessageBox boxes{native::MessageAnswer::kOk};
    native::ScopedMessageBoxBackend installBoxes{boxes};
};

TEST_F(FileFrontEnds, DialogsCarryEachKindsTitlesFiltersAndNames)
{
    // The extension and the initial name are compared for save dialogs alone; the open rows leave
    // them empty.
    struct Expected {
        const char* title;
        std::vector<native::FileFilter> filters;
        const char* extension;
        const char* initialName;
    };
    CQ4470AllData document;
    YmRef<CQ4470SampleData> sample = YmRef<CQ4470SampleData>::Adopt(new CQ4470SampleData());
    // The calls are wrapped in lambdas so that each runs inside the loop, after the chooser has
    // been told to cancel. The global row calls Save on an object without a current file, which
    // has to lead to the same dialog as SaveAs.
    const std::vector<std::pair<std::function<void()>, Expected>> cases = {
        {[&] { CQ4470AllDataIO().Open(&document, nullptr); },
         {"Open ZT5+ All Data File",
          {{"ZT5+ All Data Files (*.t5a)", "*.t5a"}, {"ZT5 All Data Files (*.zta)", "*.zta"}}, "", ""}},
        {[&] { CQ4470AllDataIO().SaveAs(&document, nullptr); },
         {"Save ZT5+ All Data File", {{"ZT5+ All Data Files (*.t5a)", "*.t5a"}}, "t5a", "Untitled.t5a"}},
        {[&] { CQ4470GlobalDataIO().Open(document.GetGlobalData(), nullptr); },
         {"Load ZT5+ Global Data File",
          {{"ZT5+ Global Data Files (*.t5g)", "*.t5g"}, {"ZT5 Global Data Files (*.ztg)", "*.ztg"}}, "", ""}},
        {[&] { CQ4470GlobalDataIO().Save(document.GetGlobalData(), nullptr); },
         {"Save ZT5+ Global Data File", {{"ZT5+ Global Data Files (*.t5g)", "*.t5g"}}, "t5g", "Untitled.t5g"}},
        {[&] { CQ4470ProgramMemoryDataIO().Open(document.GetProgramMemorySet(), nullptr); },
         {"Load ZT5+ Program Memory Data File", {{"ZT5+ Program Memory Data Files (*.t5p)", "*.t5p"}}, "", ""}},
        {[&] { CQ4470ProgramMemoryDataIO().SaveAs(document.GetProgramMemorySet(), nullptr); },
         {"Save ZT5+ Program Memory Data File", {{"ZT5+ Program Memory Data Files (*.t5p)", "*.t5p"}}, "t5p",
          "Untitled.t5p"}},
        {[&] { CQ4470ZT5SampleExporter().Export(sample.Get(), nullptr); },
         {"Export to ZT5+ Sample Data File", {{"ZT5+ Sample Data Files (*.t5s)", "*.t5s"}}, "t5s", "Untitled.t5s"}},
        {[&] { CQ4470WaveExporter().Export(sample.Get(), nullptr); },
         {"Export to Wave", {{"Wave Files (*.wav)", "*.wav"}}, "wav", "Untitled.wav"}},
        {[&] { CQ4470AiffExporter().Export(sample.Get(), nullptr); },
         {"Export to AIFF", {{"AIFF Files (*.aif)", "*.aif"}}, "aif", "Untitled.aif"}},
        {[&] { CQ4470ExternalSampleImporter(false).Open(sample.Get(), nullptr); },
         {"Import",
          {{"Supported Files (*.t5s, *.zts, *.wav, *.aif, *.aiff)", "*.t5s;*.zts;*.wav;*.aif;*.aiff"},
           {"ZT5+ Sample Data Files (*.t5s)", "*.t5s"},
           {"ZT5 Sample Data Files (*.zts)", "*.zts"},
           {"Wave Files (*.wav)", "*.wav"},
           {"AIFF Files (*.aif, *.aiff)", "*.aif;*.aiff"}},
          "", ""}},
    };
    for (const auto& [run, expected] : cases) {
        SCOPED_TRACE(expected.title);
        // Cancelling ends the call after the dialog was recorded, so no file is read or written.
        backend.CancelFileChooser();
        run();
        // The last request is the one this case has just added.
        const native::FileChooserRequest& request = backend.FileChoosers().back();
        EXPECT_EQ(request.title, expected.title);
        // Fatal, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(request.filters.size(), expected.filters.size());
        for (size_t i = 0; i < expected.filters.size(); ++i) {
            EXPECT_EQ(request.filters[i].description, expected.filters[i].description);
            EXPECT_EQ(request.filters[i].patterns, expected.filters[i].patterns);
        }
        EXPECT_EQ(request.filterIndex, 1);
        EXPECT_EQ(request.browseFilter, nullptr);  // per-file filtering is off
        if (request.save) {
            EXPECT_EQ(request.defaultExtension, expected.extension);
            EXPECT_EQ(request.initialName, expected.initialName);
        }
    }
    // Cancelling a dialog is not an error and shows no message.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(FileFrontEnds, TheImporterOffersCompressedFilesOnlyWhenTheyCanBeDecoded)
{
    YmRef<CQ4470SampleData> sample = YmRef<CQ4470SampleData>::Adopt(new CQ4470SampleData());
    backend.CancelFileChooser();
    CQ4470ExternalSampleImporter(true).Open(sample.Get(), nullptr);
    const auto& filters = backend.FileChoosers().back().filters;
    // The five filters of the plain importer plus MP3 and all files.
    ASSERT_EQ(filters.size(), 7u);
    EXPECT_EQ(filters[0].patterns, "*.t5s;*.zts;*.wav;*.aif;*.aiff;*.mp3");
    EXPECT_EQ(filters[5].description, "MP3 Files (*.mp3)");
    EXPECT_EQ(filters[6].patterns, "*.*");
    // TypeOf numbers the kinds by extension, and -1 means none. The flag changes the result for
    // a.mp3 and a.m4a alone; a.ogg stays at -1 even with it, and the bare name "wav" has no
    // extension at all.
    const struct {
        const char* name;
        int withCompressed, without;
    } types[] = {{"a.t5s", 4, 4}, {"a.ZTS", 0, 0}, {"a.wav", 1, 1}, {"a.aif", 2, 2}, {"a.aiff", 2, 2},
                 {"a.mp3", 3, -1}, {"a.m4a", 3, -1}, {"a.ogg", -1, -1}, {"wav", -1, -1}};
    for (const auto& t : types) {
        EXPECT_EQ(CQ4470ExternalSampleImporter(true).TypeOf(t.name), t.withCompressed) << t.name;
        EXPECT_EQ(CQ4470ExternalSampleImporter(false).TypeOf(t.name), t.without) << t.name;
    }
}

TEST_F(FileFrontEnds, SaveAsRemembersTheFileAndSaveWritesThereWithoutADialog)
{
    CQ4470AllData document;
    CQ4470AllDataIO io;
    EXPECT_STREQ(io.GetDisplayName(), "Untitled");
    backend.ChooseFile(Path("b"));  // the extension is appended
    EXPECT_EQ(io.SaveAs(&document, nullptr), CYmFileIO::kDone);
    EXPECT_STREQ(io.GetDisplayName(), "b.t5a");
    EXPECT_EQ(io.GetCurrentPath(), Path("b.t5a"));
    const Bytes first = ReadAll(Path("b.t5a"));
    // An empty result here would let the comparison after the second save pass without any data.
    ASSERT_FALSE(first.empty());
    // With the file gone, the bytes read after Save can only come from that save.
    std::filesystem::remove(Path("b.t5a"));
    EXPECT_EQ(io.Save(&document, nullptr), CYmFileIO::kDone);
    // Still the one dialog of SaveAs, so Save used the remembered path.
    EXPECT_EQ(backend.FileChoosers().size(), 1u);
    EXPECT_EQ(ReadAll(Path("b.t5a")), first);
    // The next save dialog starts from the current name.
    backend.CancelFileChooser();
    EXPECT_EQ(io.SaveAs(&document, nullptr), CYmFileIO::kCancelled);
    EXPECT_EQ(backend.FileChoosers().back().initialName, "b.t5a");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(FileFrontEnds, EachKindOpensIntoATemporaryObjectAndReachesTheDocumentOnlyOnSuccess)
{
    CQ4470AllData source;
    const std::string allData = SavedAllData("source.t5a", source);
    CQ4470GlobalDataIO globalIo;
    backend.ChooseFile(Path("global.t5g"));
    ASSERT_EQ(globalIo.SaveAs(source.GetGlobalData(), nullptr), CYmFileIO::kDone);
    CQ4470ProgramMemoryDataIO programIo;
    backend.ChooseFile(Path("programs.t5p"));
    ASSERT_EQ(programIo.SaveAs(source.GetProgramMemorySet(), nullptr), CYmFileIO::kDone);

    CQ4470AllData document;
    // A copy, so the comparison after the failed loads is against the old contents.
    const auto memoryBefore = document.GetProgramMemory(0)->GetDump();
    // A damaged copy of each file: nothing reaches the document.
    for (const char* name : {"source.t5a", "global.t5g", "programs.t5p"}) {
        Bytes bytes = ReadAll(Path(name));
        // Half of the file keeps the header at its start but loses data behind it.
        bytes.resize(bytes.size() / 2);
        WriteAll(Path(std::string("bad-") + name), bytes);
    }
    EXPECT_EQ(CQ4470AllDataIO().OpenPath(&document, Path("bad-source.t5a").c_str()), CYmFileIO::kFailed);
    EXPECT_EQ(CQ4470GlobalDataIO().OpenPath(document.GetGlobalData(), Path("bad-global.t5g").c_str()), CYmFileIO::kFailed);
    EXPECT_EQ(CQ4470ProgramMemoryDataIO().OpenPath(document.GetProgramMemorySet(), Path("bad-programs.t5p").c_str()),
              CYmFileIO::kFailed);
    EXPECT_EQ(document.GetProgramMemory(0)->GetDump(), memoryBefore);
    // OpenPath tells of a damaged file by itself, although no dialog was involved.
    EXPECT_EQ(boxes.Shown().size(), 3u);  // each failure shown once

    // Drops the three failures, so the check at the end of the test covers the successful opens
    // alone.
    boxes.Forget();
    CQ4470AllDataIO io;
    backend.ChooseFile(allData);
    EXPECT_EQ(io.Open(&document, nullptr), CYmFileIO::kDone);
    EXPECT_EQ(document.GetProgramMemory(0)->GetDump(), source.GetProgramMemory(0)->GetDump());
    EXPECT_STREQ(io.GetDisplayName(), "source.t5a");
    // A second document takes the global and the program file one after the other; each fills its
    // own part.
    CQ4470AllData other;
    EXPECT_EQ(CQ4470GlobalDataIO().OpenPath(other.GetGlobalData(), Path("global.t5g").c_str()), CYmFileIO::kDone);
    EXPECT_EQ(other.GetGlobalData()->GetBlock(), source.GetGlobalData()->GetBlock());
    EXPECT_EQ(CQ4470ProgramMemoryDataIO().OpenPath(other.GetProgramMemorySet(), Path("programs.t5p").c_str()),
              CYmFileIO::kDone);
    EXPECT_EQ(other.GetProgramMemory(0)->GetDump(), source.GetProgramMemory(0)->GetDump());
    EXPECT_TRUE(boxes.Shown().empty());
}

// The same valid bytes are stored under each name, so the name alone decides between success and
// refusal.
TEST_F(FileFrontEnds, ExtensionsCountWholeWithoutRegardToCase)
{
    CQ4470AllData source;
    const std::string saved = SavedAllData("x.t5a", source);
    const Bytes bytes = ReadAll(saved);
    const struct {
        const char* name;
        int result;
    } cases[] = {{"UPPER.T5A", CYmFileIO::kDone}, {"longer.t5ax", CYmFileIO::kFailed}, {"short.t5", CYmFileIO::kFailed},
                 {"other.t5g", CYmFileIO::kFailed}, {"t5a", CYmFileIO::kFailed}};
    for (const auto& c : cases) {
        WriteAll(Path(c.name), bytes);
        // A new document for each name, so no result depends on an earlier load.
        CQ4470AllData document;
        EXPECT_EQ(CQ4470AllDataIO().OpenPath(&document, Path(c.name).c_str()), c.result) << c.name;
    }
    // The refused names were told as unsupported files.
    EXPECT_EQ(Shown(), (std::vector<int>{FileMessage(1), FileMessage(1), FileMessage(1), FileMessage(1)}));
}

TEST_F(FileFrontEnds, AnEarlierModelFileResetsTheProgramMemories)
{
    CQ4470AllData source;
    const std::string saved = SavedAllData("marked.t5a", source);
    // The bytes are identical, so a difference between the two loads can come only from the
    // extension.
    std::filesystem::copy_file(saved, Path("marked.zta"));
    CQ4470AllData defaults;
    CQ4470AllData current, earlier;
    ASSERT_EQ(CQ4470AllDataIO().OpenPath(&current, saved.c_str()), CYmFileIO::kDone);
    ASSERT_EQ(CQ4470AllDataIO().OpenPath(&earlier, Path("marked.zta").c_str()), CYmFileIO::kDone);
    EXPECT_EQ(current.GetProgramMemory(0)->GetDump(), source.GetProgramMemory(0)->GetDump());
    // The first memory is the one that carries the mark; with .t5a it survives the load, with .zta
    // it has to be back at its default like the others.
    for (int memory = 0; memory < 8; ++memory) {
        EXPECT_EQ(earlier.GetProgramMemory(memory)->GetDump(), defaults.GetProgramMemory(memory)->GetDump()) << memory;
    }
}

TEST_F(FileFrontEnds, AGlobalFileFailingItsChecksumShowsThatOnceAndChangesNothing)
{
    CQ4470AllData source;
    // Gives the source a text of its own, so that a block taken over in spite of its checksum
    // shows in the comparison.
    source.GetGlobalData()->SetScrollText("CHECK");
    backend.ChooseFile(Path("g.t5g"));
    ASSERT_EQ(CQ4470GlobalDataIO().SaveAs(source.GetGlobalData(), nullptr), CYmFileIO::kDone);
    Bytes bytes = ReadAll(Path("g.t5g"));
    // The block starts at 512 + 16 = 528, so this is its byte 24, the high half of a 16-bit word.
    // Flipping the lowest bit moves the sum by 256, and the stored checksum no longer fits.
    bytes[512 + 40] ^= 0x01;  // inside the block, after the header and the chunk header
    WriteAll(Path("g.t5g"), bytes);
    CQ4470AllData document;
    const auto before = document.GetGlobalData()->GetBlock();
    backend.ChooseFile(Path("g.t5g"));
    EXPECT_EQ(CQ4470GlobalDataIO().Open(document.GetGlobalData(), nullptr), CYmFileIO::kFailed);
    EXPECT_EQ(document.GetGlobalData()->GetBlock(), before);
    // Comparing the whole list also proves that the message came up once.
    EXPECT_EQ(Shown(), (std::vector<int>{FileMessage(CQ4470FileException::kChecksumMismatch)}));
}

TEST_F(FileFrontEnds, AChosenFileThatCannotBeOpenedIsAFailureNotACancel)
{
    CQ4470AllData document;
    CQ4470AllDataIO io;
    // The chooser hands over a path without checking that the file exists.
    backend.ChooseFile(Path("missing.t5a"));
    EXPECT_EQ(io.Open(&document, nullptr), CYmFileIO::kFailed);
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    // A failed open must not become the target of a later Save.
    EXPECT_FALSE(io.HasCurrentFile());
    boxes.Forget();
    backend.CancelFileChooser();
    EXPECT_EQ(io.Open(&document, nullptr), CYmFileIO::kCancelled);
    // A chooser that fails is told apart from a cancel by the result, yet it shows no message
    // either.
    backend.FailFileChooser();
    EXPECT_EQ(io.Open(&document, nullptr), CYmFileIO::kFailed);
    EXPECT_TRUE(boxes.Shown().empty());
    // By path an unopenable file is silent.
    EXPECT_EQ(io.OpenPath(&document, Path("missing.t5a").c_str()), CYmFileIO::kFailed);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(FileFrontEnds, SavingIntoAFolderThatIsGoneShowsFailedToOpen)
{
    std::filesystem::create_directory(Path("gone"));
    CQ4470AllData document;
    CQ4470AllDataIO io;
    backend.ChooseFile(Path("gone/doc"));
    // This success makes the path the current one, which the Save below depends on.
    ASSERT_EQ(io.SaveAs(&document, nullptr), CYmFileIO::kDone);
    std::filesystem::remove_all(Path("gone"));
    // Save goes straight to the remembered path, whose folder no longer exists.
    EXPECT_EQ(io.Save(&document, nullptr), CYmFileIO::kFailed);
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    // A failed save through the dialog is a failure too.
    boxes.Forget();
    backend.ChooseFile(Path("gone/again"));
    EXPECT_EQ(io.SaveAs(&document, nullptr), CYmFileIO::kFailed);
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    // The failed SaveAs must not replace the current path: it is still the file of the last
    // successful save.
    EXPECT_EQ(io.GetCurrentPath(), Path("gone/doc.t5a"));
}

TEST_F(FileFrontEnds, AFullDiskLeavesTheOldFileIntactAndNoTemporaryFileBehind)
{
    CQ4470AllData document;
    const std::string path = SavedAllData("keep.t5a", document);
    const Bytes old = ReadAll(path);
    // The mode is set before the saves, so that the check at the end can tell a kept mode from the
    // 0644 a new file usually gets under a umask of 022.
    chmod(path.c_str(), 0640);
    CQ4470AllDataIO io;
    // Opening makes this the current file, so each Save below writes to it without a dialog.
    ASSERT_EQ(io.OpenPath(&document, path.c_str()), CYmFileIO::kDone);
    // The change makes the final save differ from the old bytes.
    document.GetGlobalData()->SetScrollText("CHANGED");
    // The disk fills up at different stages: at once, inside the 512-byte header, 88 bytes into
    // the first chunk, and one byte before the end.
    for (size_t room : {size_t{0}, size_t{100}, size_t{600}, old.size() - 1}) {
        SCOPED_TRACE(room);
        boxes.Forget();
        // The lambda holds its own copy of the room, and each file it makes starts with the full
        // amount.
        io.SetFileFactory([room] { return std::make_unique<FullDiskFile>(room); });
        EXPECT_EQ(io.Save(&document, nullptr), CYmFileIO::kFailed);
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(boxes.Shown().size(), 1u);
        // One entry is the old file itself; a second one would be a leftover of the failed save.
        EXPECT_EQ(FilesInFolder(), 1u);
    }
    // With the factory emptied the same object has to save normally again, so the failures left no
    // lasting state in it.
    io.SetFileFactory({});
    EXPECT_EQ(io.Save(&document, nullptr), CYmFileIO::kDone);
    EXPECT_NE(ReadAll(path), old);
    // The keyword struct is needed because stat is also the name of a function.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode holds as well.
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileFrontEnds, SavingThroughALinkReplacesTheLinkedFile)
{
    CQ4470AllData document;
    const std::string path = SavedAllData("real.t5a", document);
    std::filesystem::create_symlink(path, Path("link.t5a"));
    backend.ChooseFile(Path("link.t5a"));
    // The chosen name exists already, so the save asks first. The fixture's default answer is kOk,
    // so the yes has to be set here.
    boxes.Answer(native::MessageAnswer::kYes);  // replace it
    EXPECT_EQ(CQ4470AllDataIO().SaveAs(&document, nullptr), CYmFileIO::kDone);
    // Had the save put a new file in the link's place, the name would now be a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.t5a")));
}

TEST_F(FileFrontEnds, SamplesGoOutAndComeBackThroughEveryAudioKind)
{
    YmRef<CQ4470SampleData> sample = YmRef<CQ4470SampleData>::Adopt(new CQ4470SampleData());
    sample->Reset();
    ASSERT_TRUE(sample->SetSampleFrames(4800));
    sample->SetTempoMode(0);
    sample->UpdateLength();
    CQ4470ZT5SampleExporter device;
    CQ4470WaveExporter wave;
    CQ4470AiffExporter aiff;
    // The same name serves all three exports, because each exporter appends its own extension.
    backend.ChooseFile(Path("s"));
    EXPECT_TRUE(device.Export(sample.Get(), nullptr));
    backend.ChooseFile(Path("s"));
    EXPECT_TRUE(wave.Export(sample.Get(), nullptr));
    backend.ChooseFile(Path("s"));
    EXPECT_TRUE(aiff.Export(sample.Get(), nullptr));
    for (const char* name : {"s.t5s", "s.wav", "s.aif"}) {
        SCOPED_TRACE(name);
        YmRef<CQ4470SampleData> imported = YmRef<CQ4470SampleData>::Adopt(new CQ4470SampleData());
        CQ4470ExternalSampleImporter importer(false);
        backend.ChooseFile(Path(name));
        EXPECT_EQ(importer.Open(imported.Get(), nullptr), CYmFileIO::kDone);
        // A check that audio arrived, not that the frame count is the same for each kind.
        EXPECT_GT(imported->GetSampleFrames(), 0);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(FileFrontEnds, UnsupportedOrUndecodableSamplesChangeNothing)
{
    // The bytes carry no valid header, so a file whose extension is accepted still fails when it
    // is read.
    WriteAll(Path("x.mp3"), Bytes(64, 0x42));
    WriteAll(Path("x.ogg"), Bytes(64, 0x42));
    WriteAll(Path("x.wav"), Bytes(64, 0x42));
    YmRef<CQ4470SampleData> sample = YmRef<CQ4470SampleData>::Adopt(new CQ4470SampleData());
    sample->Reset();
    ASSERT_TRUE(sample->SetSampleFrames(100));
    CQ4470ExternalSampleImporter without(false);
    // By path the importer refuses an unsupported extension silently, while the same kind of
    // refusal after a dialog, as below for x.ogg, shows a message.
    EXPECT_EQ(without.OpenPath(sample.Get(), Path("x.mp3").c_str()), CYmFileIO::kFailed);
    EXPECT_TRUE(boxes.Shown().empty());
    backend.ChooseFile(Path("x.ogg"));
    EXPECT_EQ(without.Open(sample.Get(), nullptr), CYmFileIO::kFailed);
    EXPECT_EQ(Shown(), (std::vector<int>{FileMessage(CQ4470FileException::kUnsupportedFile)}));
    boxes.Forget();
    // Here the extension is supported and the contents are at fault, which is shown even when
    // opening by path.
    EXPECT_EQ(without.OpenPath(sample.Get(), Path("x.wav").c_str()), CYmFileIO::kFailed);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // With compressed audio an unlisted extension is tried through the decoder.
    boxes.Forget();
    CQ4470ExternalSampleImporter with(true);
    EXPECT_EQ(with.OpenPath(sample.Get(), Path("x.ogg").c_str()), CYmFileIO::kFailed);
    EXPECT_EQ(Shown(), (std::vector<int>{FileMessage(CQ4470FileException::kDecodeFailed)}));
    // Checked after all the failed imports: the sample still has the 100 frames set at the start.
    EXPECT_EQ(sample->GetSampleFrames(), 100);
    EXPECT_FALSE(with.HasCurrentFile());
}

// The dialogs run with this filter off, so the test calls it directly.
TEST_F(FileFrontEnds, TheBrowseFilterOfTheBaseShowsFoldersAndReadableAcceptedFiles)
{
    WriteAll(Path("a.t5s"), Bytes(4, 1));
    // The file has to exist, so that its refusal below is due to the extension and not to a
    // missing file.
    WriteAll(Path("b.wav"), Bytes(4, 1));
    CQ4470ZT5SampleExporter exporter;
    EXPECT_TRUE(exporter.OnVokFileDialogWin32BrowseFilter(nullptr, dir.Path().c_str(), true, 0));
    EXPECT_TRUE(exporter.OnVokFileDialogWin32BrowseFilter(nullptr, Path("a.t5s").c_str(), false, 0));
    EXPECT_FALSE(exporter.OnVokFileDialogWin32BrowseFilter(nullptr, Path("b.wav").c_str(), false, 0));
    // The extension fits here, but there is no file to read.
    EXPECT_FALSE(exporter.OnVokFileDialogWin32BrowseFilter(nullptr, Path("none.t5s").c_str(), false, 0));
    // The AIFF exporter accepts the long extension too, although it saves with .aif.
    EXPECT_TRUE(CQ4470AiffExporter().CheckExtension(nullptr, "take.AIFF"));
    EXPECT_TRUE(CQ4470WaveExporter().CheckExtension(nullptr, "take.wav"));
}

}  // namespace
