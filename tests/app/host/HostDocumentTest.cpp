/*
 * Checks how the host opens, saves and resets its document: which question is asked, how a file's
 * extension decides what happens, and what must stay untouched after a refusal. The tests write
 * real files into the fixture's directory and stamp one byte of the first program memory, so that
 * reading it back tells loaded, kept and default data apart. Box answers and chosen files are
 * queued before the call that consumes them. Where a test loops over cases, one host serves them
 * all, so state carries from one case to the next.
 */
#include "app/host/Q4470Alert.h"
#include "app/host/Q4470DialogFlag.h"
#include "app/host/Q4470Host.h"
#include "app/support/HostFixture.h"
#include "device/audiofiles/Q4470QuickTimeFileIO.h"
#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemorySet.h"
#include "device/data/Q4470SampleData.h"
#include "device/fileio/Q4470DataFileIO.h"
#include "support/UnwrittenFifo.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace hosttest {
namespace {

using native::MessageAnswer;

class HostDocument : public HostFixture {
protected:
    // Marks the first program memory so that a load can be told apart from the defaults.
    static void Mark(CQ4470AllData& data, uint8_t mark)
    {
        // Changes byte 1 in a local dump and writes the whole block back, so the rest of the
        // memory keeps its content.
        CQ4470ProgramMemoryData* memory = data.GetProgramMemory(0);
        CQ4470ProgramMemoryData::Dump dump = memory->GetDump();
        dump[1] = mark;
        memory->SetBlock(dump.data());
    }
    static uint8_t MarkOf(const CQ4470AllData& data) { return data.GetProgramMemory(0)->GetDump()[1]; }
};

TEST_F(HostDocument, ConfirmSaveChangesAsksOnlyForAModifiedDocument)
{
    struct Case {
        const char* name;
        bool modified;
        std::vector<MessageAnswer> answers;
        bool chooseFile;
        bool result;
        bool modifiedAfter;
        size_t questions;
    };
    // The result tells the caller whether it may go on. "No" allows that but leaves the document
    // modified, because nothing was saved. "Yes" allows it only once the file is written; a
    // cancelled save dialog counts like Cancel.
    const std::vector<Case> cases = {
        {"not modified", false, {}, false, true, false, 0},
        {"cancel", true, {MessageAnswer::kCancel}, false, false, true, 1},
        {"closed", true, {MessageAnswer::kClosed}, false, false, true, 1},
        {"no", true, {MessageAnswer::kNo}, false, true, true, 1},
        {"yes, save dialog cancelled", true, {MessageAnswer::kYes}, false, false, true, 1},
        {"yes, saved", true, {MessageAnswer::kYes}, true, true, false, 1},
    };
    for (const Case& c : cases) {
        boxes.Forget();
        host->SetModified(c.modified);
        for (MessageAnswer answer : c.answers) boxes.Answer(answer);
        // With no file queued, the chooser behaves as cancelled, which is what the row before the
        // last relies on.
        if (c.chooseFile) backend.ChooseFile(dir.File("saved.t5a"));
        EXPECT_EQ(host->ConfirmSaveChanges(), c.result) << c.name;
        EXPECT_EQ(host->IsModified(), c.modifiedAfter) << c.name;
        EXPECT_EQ(boxes.Shown().size(), c.questions) << c.name;
        if (c.questions > 0) {
            // Holds for the saving row too, because the question is put before the save gives the
            // document its name.
            EXPECT_EQ(boxes.Shown().front().text, "Save changes to Untitled ?") << c.name;
            EXPECT_EQ(boxes.Shown().front().caption, "ZT5+ Editor") << c.name;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("saved.t5a")));
    EXPECT_EQ(host->GetFileTitle(), "saved.t5a");
}

TEST_F(HostDocument, SaveQuestionKeepsTheTitleAsTextAndWholeCharacters)
{
    // Percent signs in a file name have to come through unchanged, so the title must not be used
    // as a format string.
    EXPECT_EQ(CQ4470Alert::SaveChangesText("100%s %n.t5a"), "Save changes to 100%s %n.t5a ?");
    std::string title;
    // The whole text would have 16 + 300 + 2 = 318 characters. The expected 255 are characters,
    // not bytes, and the validity check shows that the cut does not split a two-byte character.
    for (int i = 0; i < 300; ++i) title += "\xc3\xa9";  // é, two bytes each
    const std::string text = CQ4470Alert::SaveChangesText(title.c_str());
    EXPECT_TRUE(g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr));
    EXPECT_EQ(g_utf8_strlen(text.c_str(), -1), 255);
}

TEST_F(HostDocument, FileTitleOfANameThatIsNotUtf8CanBeShown)
{
    // The byte E9 on its own is not valid UTF-8. The file must still open by its raw name, while
    // the title becomes valid text that keeps the readable part.
    CQ4470AllData data;
    const std::string path = SaveAs(data, "caf\xe9.t5a");
    ASSERT_TRUE(host->OpenFile(path.c_str()));
    const std::string title = host->GetFileTitle();
    EXPECT_TRUE(g_utf8_validate(title.c_str(), -1, nullptr)) << title;
    EXPECT_NE(title.find("caf"), std::string::npos);
}

TEST_F(HostDocument, OpenFileTakesEachKindByItsExtension)
{
    // The names mix upper and lower case in their extensions, so the lookup has to ignore case.
    CQ4470AllData source;
    Mark(source, 0x33);
    const std::string allData = SaveAs(source, "song.t5a");
    const std::string earlier = SaveAs(source, "old.ZTA");
    // Set after both all-data files were written, so only the global file holds this text. Finding
    // it in the document later proves that the global file was merged.
    source.GetGlobalData()->SetScrollText("GLOBALTEST");
    const std::string global = SaveAs(*source.GetGlobalData(), "g.T5G");
    const std::string programs = SaveAs(*source.GetProgramMemorySet(), "p.t5p");
    const std::string wave = WaveFile("LOOP.WAV");
    const std::string unknown = WriteFile("notes.txt", {1, 2, 3});
    const std::string mp3 = WriteFile("tune.mp3", {0xFF, 0xFB, 0x90, 0x00});

    struct Case {
        const char* name;
        std::string path;
        bool result;
        int32_t page;
        bool modified;
        const char* title;
        const char* told;  // the one message shown, if any
    };
    const char* const unsupported = "Unsupported file format.";
    // The rows build on one another. The first gives the title and a clean flag; the merges keep
    // that title, set the flag and turn to the page of what they brought. The two refused files
    // then leave page 0, the flag and the title as the wave import left them.
    const std::vector<Case> cases = {
        {"all data", allData, true, 0, false, "song.t5a", nullptr},
        {"global merged", global, true, 2, true, "song.t5a", nullptr},
        {"program memories merged", programs, true, 1, true, "song.t5a", nullptr},
        {"wave into the current bank", wave, true, 0, true, "song.t5a", nullptr},
        {"unknown kind", unknown, false, 0, true, "song.t5a", unsupported},
        {"mp3 without decoders", mp3, false, 0, true, "song.t5a", unsupported},
    };
    for (const Case& c : cases) {
        boxes.Forget();
        boxes.Answer(MessageAnswer::kNo);  // the save question, where one comes
        EXPECT_EQ(host->OpenFile(c.path.c_str()), c.result) << c.name;
        EXPECT_EQ(host->GetPage(), c.page) << c.name;
        EXPECT_EQ(host->IsModified(), c.modified) << c.name;
        EXPECT_EQ(host->GetFileTitle(), c.title) << c.name;
        EXPECT_FALSE(host->IsBusy()) << c.name;
        EXPECT_FALSE(host->IsDialogShown()) << c.name;
        if (c.told == nullptr) {
            EXPECT_TRUE(boxes.Shown().empty()) << c.name;
        } else {
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
            EXPECT_EQ(boxes.Shown().front().text, c.told) << c.name;
        }
    }
    EXPECT_EQ(MarkOf(Document()), 0x33);
    // Ten characters of scroll text and the terminator.
    char text[11] = {};
    Document().GetGlobalData()->GetScrollText(text, sizeof text);
    EXPECT_STREQ(text, "GLOBALTEST");
    EXPECT_EQ(Document().GetSampleData(0)->GetSample(1, 0), 74);  // the file's second frame

    // An earlier model's all-data file replaces the document but leaves no file name.
    host->SetModified(false);
    // The flag was cleared just before, so the replacement needs no save question.
    EXPECT_TRUE(host->OpenFile(earlier.c_str()));
    EXPECT_EQ(host->GetFileTitle(), "Untitled");
    EXPECT_FALSE(host->IsModified());
}

TEST_F(HostDocument, SampleImportGoesIntoTheCurrentBank)
{
    // A bank other than 0, so an import that ignored the selection would show up in the last
    // check, where bank 0 must still be empty.
    host->SetSampleBank(2);
    ASSERT_TRUE(host->OpenFile(WaveFile("take.wav", 960).c_str()));
    EXPECT_GT(Document().GetSampleData(2)->GetPlayLength(), 0);
    EXPECT_EQ(Document().GetSampleData(2)->GetSample(1, 0), 74);  // the file's second frame
    EXPECT_EQ(Document().GetSampleData(0)->GetPlayLength(), 0);
}

TEST_F(HostDocument, CompressedAudioIsTriedOnlyWithDecoders)
{
    if (!CQ4470QuickTimeFileIO::IsAvailable()) GTEST_SKIP() << "built without the decoders";
    // Decoders in the build are not enough; the host has to be told to use them. Without this call
    // the file would be refused as an unsupported format, as in the table above.
    host->SetCompressedAudio(true);
    // Starts like an MP3 frame but holds no usable audio, so the import gets as far as the decoder
    // and fails there.
    const std::string damaged = WriteFile("broken.mp3", {0xFF, 0xFB, 0x90, 0x00, 1, 2, 3});
    EXPECT_FALSE(host->OpenFile(damaged.c_str()));
    EXPECT_EQ(boxes.Shown().size(), 1u);  // the failure is shown
    EXPECT_EQ(Document().GetSampleData(0)->GetPlayLength(), 0);
    EXPECT_FALSE(host->IsModified());
}

TEST_F(HostDocument, DamagedFilesShowTheirMessageAndChangeNothing)
{
    Mark(Document(), 0x44);
    // Cleared after the mark is set, so that no save question adds a second box and the flag
    // checked below can only come from OpenFile.
    host->SetModified(false);
    for (const char* name : {"bad.t5a", "bad.t5g", "bad.t5p", "bad.wav", "bad.t5s"}) {
        boxes.Forget();
        // The file exists and can be read, but its content fits none of the five kinds, so the
        // failure arises while reading and not while opening.
        const std::string path = WriteFile(name, std::vector<uint8_t>(700, 0x5A));
        EXPECT_FALSE(host->OpenFile(path.c_str())) << name;
        EXPECT_EQ(boxes.Shown().size(), 1u) << name;
        EXPECT_EQ(MarkOf(Document()), 0x44) << name;
        EXPECT_FALSE(host->IsModified()) << name;
        EXPECT_EQ(host->GetFileTitle(), "Untitled") << name;
        EXPECT_EQ(host->GetPage(), 0) << name;
    }
    boxes.Forget();
    EXPECT_FALSE(host->OpenFile(dir.File("missing.t5a").c_str()));
    EXPECT_EQ(host->GetFileTitle(), "Untitled");
}

TEST_F(HostDocument, AFileThatCannotBeOpenedIsToldAndChangesNothing)
{
    // Named on the command line, handed over by a second start or dropped, but gone meanwhile:
    // the user is told, once.
    Mark(Document(), 0x45);
    host->SetModified(false);
    for (const char* name : {"missing.t5a", "missing.zta", "missing.t5g", "missing.t5p", "missing.wav"}) {
        boxes.Forget();
        EXPECT_FALSE(host->OpenFile(dir.File(name).c_str())) << name;
        ASSERT_EQ(boxes.Shown().size(), 1u) << name;
        EXPECT_EQ(boxes.Shown().front().text, "Failed to open the file.") << name;
        EXPECT_EQ(MarkOf(Document()), 0x45) << name;
        EXPECT_FALSE(host->IsModified()) << name;
        EXPECT_EQ(host->GetFileTitle(), "Untitled") << name;
        EXPECT_EQ(host->GetPage(), 0) << name;
    }
    // A replaced document's question answered with Cancel says nothing more.
    boxes.Forget();
    host->SetModified(true);
    // The one box shown is the save question, which therefore comes before the file is tried. Had
    // the order been the other way round, the failure to open would appear as well.
    boxes.Answer(MessageAnswer::kCancel);
    EXPECT_FALSE(host->OpenFile(dir.File("missing.t5a").c_str()));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(host->IsModified());
}

TEST_F(HostDocument, AFileOfAKindNoFrontEndTakesIsToldOnce)
{
    // Named on the command line or handed over by a second start: never passed over in silence.
    Mark(Document(), 0x46);
    host->SetModified(false);
    // The last extension decides, so "song.t5a.bak" is not all-data. The kind is judged before the
    // file is looked for: "gone.txt" does not exist and still gets the message about the format. A
    // name without an extension and a directory are refused in the same way.
    const std::vector<std::string> paths = {
        WriteFile("take.aifc", {'F', 'O', 'R', 'M'}), WriteFile("notes.txt", {'x'}), WriteFile("README", {'x'}),
        WriteFile("song.t5a.bak", {'x'}),         dir.File("gone.txt"),            dir.Path().string() + "/",
    };
    for (const std::string& path : paths) {
        boxes.Forget();
        EXPECT_FALSE(host->OpenFile(path.c_str())) << path;
        ASSERT_EQ(boxes.Shown().size(), 1u) << path;
        EXPECT_EQ(boxes.Shown().front().text, "Unsupported file format.") << path;
        EXPECT_EQ(MarkOf(Document()), 0x46) << path;
        EXPECT_FALSE(host->IsModified()) << path;
        EXPECT_FALSE(host->IsDialogShown()) << path;
    }
}

// A named pipe that carries a file's name is no file: it is refused at once, with the message
// of a file that cannot be opened, and the editor never waits for someone to write into it.
TEST_F(HostDocument, APipeNamedLikeAFileIsRefusedWithoutWaiting)
{
    Mark(Document(), 0x47);
    host->SetModified(false);
    for (const char* name : {"x.t5a", "old.zta", "g.t5g", "p.t5p", "s.t5s", "song.wav", "take.aif"}) {
        // Opening a pipe for reading normally blocks until a writer appears. The helper reports
        // whether it had to free a reader stuck like that, so a regression fails the test instead
        // of hanging it. Each round has its own pipe.
        UnwrittenFifo fifo(dir.File(name));
        ASSERT_TRUE(fifo.Created()) << name;
        boxes.Forget();
        EXPECT_FALSE(host->OpenFile(fifo.Path().c_str())) << name;
        EXPECT_FALSE(fifo.ReleasedABlockedReader()) << name;
        ASSERT_EQ(boxes.Shown().size(), 1u) << name;
        EXPECT_EQ(boxes.Shown().front().text, "Failed to open the file.") << name;
        EXPECT_EQ(MarkOf(Document()), 0x47) << name;
        EXPECT_FALSE(host->IsModified()) << name;
        EXPECT_EQ(host->GetFileTitle(), "Untitled") << name;
    }
}

TEST_F(HostDocument, APipeChosenInTheOpenDialogIsRefusedWithoutWaiting)
{
    UnwrittenFifo fifo(dir.File("chosen.t5a"));
    ASSERT_TRUE(fifo.Created());
    backend.ChooseFile(fifo.Path());
    host->CmdOpen();
    // Besides the refusal, the event loop must still respond afterwards, which it could not if the
    // open command had left it waiting on the pipe.
    EXPECT_TRUE(LoopAnswersWithin(std::chrono::seconds(5)));
    EXPECT_FALSE(fifo.ReleasedABlockedReader());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown().front().text, "Failed to open the file.");
    EXPECT_EQ(host->GetFileTitle(), "Untitled");
    EXPECT_FALSE(host->IsBusy());
}

TEST_F(HostDocument, OpenFileIsRefusedWhileBusyOrWhileADialogRuns)
{
    const std::string wave = WaveFile("a.wav");
    host->SetBusy(true);
    EXPECT_FALSE(host->OpenFile(wave.c_str()));
    host->SetBusy(false);
    {
        // The flag is held by one object at a time and given back at the end of the block. While
        // the first holds it, a second Begin fails and so does OpenFile.
        CQ4470DialogFlag flag;
        ASSERT_TRUE(flag.Begin());
        CQ4470DialogFlag second;
        EXPECT_FALSE(second.Begin());
        EXPECT_FALSE(host->OpenFile(wave.c_str()));
    }
    EXPECT_FALSE(host->IsModified());
    // The same file opens once both obstacles are gone, so the refusals came from the host's state
    // and not from the file.
    EXPECT_TRUE(host->OpenFile(wave.c_str()));
}

TEST_F(HostDocument, APathTooLongIsRefusedWithAMessageNeverCut)
{
    // Cut at the limit, this path would name the real file "x.wav" below.
    const std::string wave = WaveFile("x.wav");
    // Each "./" lengthens the path without changing which file it names.
    std::string path = dir.Path().string() + "/";
    while (path.size() + 6 <= CQ4470Host::kMaxPathBytes) path += "./";
    path += "x.wav";
    // The loop ends 5 or 4 bytes below the limit, so "x.wav" takes the path to the limit or one
    // byte past it. Four or three slashes and "zzz" then bring it to the limit plus 7 in both
    // cases.
    path += std::string(CQ4470Host::kMaxPathBytes + 1 - path.size() + 3, '/') + "zzz";
    ASSERT_GT(path.size(), CQ4470Host::kMaxPathBytes);
    EXPECT_FALSE(host->OpenFile(path.c_str()));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_FALSE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
}

TEST_F(HostDocument, NewResetsTheDocumentAfterTheQuestion)
{
    CQ4470AllData source;
    Mark(source, 0x21);
    ASSERT_TRUE(host->OpenFile(SaveAs(source, "a.t5a").c_str()));
    // Set by hand so that CmdNew has something to ask about. Cancel must keep both content and
    // title; No must drop both.
    host->SetModified(true);
    boxes.Answer(MessageAnswer::kCancel);
    host->CmdNew();
    EXPECT_EQ(MarkOf(Document()), 0x21);
    EXPECT_EQ(host->GetFileTitle(), "a.t5a");
    boxes.Answer(MessageAnswer::kNo);
    host->CmdNew();
    EXPECT_NE(MarkOf(Document()), 0x21);
    EXPECT_EQ(host->GetFileTitle(), "Untitled");
    EXPECT_FALSE(host->IsModified());
}

TEST_F(HostDocument, SaveWritesTheCurrentFileAndSaveAsAlwaysAsks)
{
    CQ4470AllData source;
    const std::string path = SaveAs(source, "a.t5a");
    ASSERT_TRUE(host->OpenFile(path.c_str()));
    // The mark is made after opening, so it can reach the file only through the save.
    Mark(Document(), 0x66);
    host->SetModified(true);
    host->CmdSave();
    EXPECT_TRUE(backend.FileChoosers().empty());
    EXPECT_FALSE(host->IsModified());
    // Read from disk into a fresh object, because a cleared flag alone would not prove that the
    // data was written.
    CQ4470AllData reread;
    CQ4470AllDataIO io;
    ASSERT_EQ(io.OpenPath(&reread, path.c_str()), CYmFileIO::kDone);
    EXPECT_EQ(MarkOf(reread), 0x66);

    host->SetModified(true);
    // The path is known by now, yet the chooser opens. Cancelling it must leave the document
    // modified.
    host->CmdSaveAs();  // the chooser is cancelled
    EXPECT_EQ(backend.FileChoosers().size(), 1u);
    EXPECT_TRUE(host->IsModified());
}

TEST_F(HostDocument, OpenCommandReadsTheChosenFile)
{
    CQ4470AllData source;
    Mark(source, 0x12);
    const std::string path = SaveAs(source, "chosen.t5a");
    // One choice is queued for two open commands, so the second finds none and counts as
    // cancelled.
    backend.ChooseFile(path);
    host->CmdOpen();
    EXPECT_EQ(MarkOf(Document()), 0x12);
    EXPECT_EQ(host->GetFileTitle(), "chosen.t5a");
    host->CmdOpen();  // cancelled: nothing changes
    EXPECT_EQ(host->GetFileTitle(), "chosen.t5a");
    EXPECT_FALSE(host->IsBusy());
}

}  // namespace
}  // namespace hosttest
