/*
 * Drives the open and save dialogs against a scripted backend that takes the place of the window
 * system. A test first queues what the chooser will do, then runs DoModal, and reads the outcome
 * from the listener's recorded calls and the request the backend kept. Choosing a file gives a
 * result call and then a done call, cancelling gives done alone, and a failing chooser gives
 * neither. The done call deletes the dialog, so dialogs that get that far with this listener are
 * made with new and left alone after DoModal.
 */
#include "native/window/HeadlessBackend.h"
#include "platform/dialogs/VokFileDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the callbacks; deletes the dialog when done, as the default does.
class Recorder : public CVokFileDialogListener {
public:
    void OnVokFileDialogResult(CVokFileDialog* dialog, int result, uint32_t userValue) override
    {
        calls.push_back("result " + std::to_string(result) + " " + std::to_string(userValue) + " " + dialog->GetFileName());
    }
    void OnDialogDone(CVokFileDialog* dialog, uint32_t userValue) override
    {
        // The dialog must not be used after the base call, which deletes it; the result call comes
        // earlier and can still read the file name.
        calls.push_back("done " + std::to_string(userValue));
        CVokFileDialogListener::OnDialogDone(dialog, userValue);
    }
    bool OnVokFileDialogWin32BrowseFilter(CVokFileDialog*, const char* path, bool isFolder, uint32_t) override
    {
        asked.push_back(path);
        return isFolder || showFiles;
    }
    std::vector<std::string> calls;
    std::vector<std::string> asked;
    bool showFiles = true;
};

class FileDialogs : public ::testing::Test {
protected:
    native::HeadlessBackend backend;
    // Declared after the backend, so its destructor runs before the backend's.
    native::ScopedWindowBackend install{backend};
    Recorder listener;
};

TEST_F(FileDialogs, ChoosingAFileReportsTheResultThenDone)
{
    backend.ChooseFile("/music/a.wav", 2);
    auto* dialog = new CVokOpenFileDialog;
    ASSERT_TRUE(dialog->Init(nullptr, &listener, 7));
    dialog->SetTitle("Import");
    dialog->AddFilter("Wave Files (*.wav)", "*.wav");
    dialog->AddFilter("All Files (*.*)", "*.*");
    dialog->SetFilterIndex(1);
    EXPECT_TRUE(dialog->DoModal());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"result 1 7 /music/a.wav", "done 7"}));
    // Read from what the backend kept, as the dialog itself is gone by now.
    const native::FileChooserRequest& request = backend.FileChoosers().back();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "Import");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[1].patterns, "*.*");
    EXPECT_EQ(request.filterIndex, 1);
}

TEST_F(FileDialogs, CancellingOnlySaysDone)
{
    backend.CancelFileChooser();
    auto* dialog = new CVokOpenFileDialog;
    dialog->Init(nullptr, &listener, 3);
    EXPECT_TRUE(dialog->DoModal());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"done 3"}));
}

TEST_F(FileDialogs, AFailingChooserTellsNobodyAndStaysWithTheCaller)
{
    backend.FailFileChooser();
    // On the stack here, as no done call comes to delete it.
    CVokSaveFileDialog dialog;
    dialog.Init(nullptr, &listener, 1);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(FileDialogs, SaveAsksForOverwriteAndPassesStarDotStarWithoutADefaultExtension)
{
    // One scripted answer for each of the two DoModal calls below.
    backend.CancelFileChooser();
    backend.CancelFileChooser();
    auto* first = new CVokSaveFileDialog;
    first->Init(nullptr, &listener, 0);
    first->DoModal();
    EXPECT_EQ(backend.FileChoosers().back().defaultExtension, "*.*");
    EXPECT_TRUE(backend.FileChoosers().back().confirmOverwrite);
    auto* second = new CVokSaveFileDialog;
    second->SetDefaultExtension("t5a");
    second->Init(nullptr, &listener, 0);  // keeps the default extension
    second->SetFileName("Untitled.t5a");
    second->DoModal();
    EXPECT_EQ(backend.FileChoosers().back().defaultExtension, "t5a");
    EXPECT_EQ(backend.FileChoosers().back().initialName, "Untitled.t5a");
}

TEST_F(FileDialogs, InitClearsFiltersTitleAndName)
{
    CVokOpenFileDialog dialog;
    dialog.SetTitle("x");
    dialog.AddFilter("a", "*.a");
    dialog.SetFileName("b");
    dialog.SetDefaultExtension("c");
    dialog.Init(nullptr, nullptr, 0);
    EXPECT_TRUE(dialog.GetTitle().empty());
    EXPECT_TRUE(dialog.GetFilters().empty());
    EXPECT_TRUE(dialog.GetFileName().empty());
    EXPECT_EQ(dialog.GetDefaultExtension(), "c");
    EXPECT_EQ(dialog.GetFilterIndex(), -1);
}

TEST_F(FileDialogs, ALongPathIsRefusedByASmallBufferNeverCut)
{
    const std::string path = "/" + std::string(1500, 'p') + "/take.wav";
    backend.ChooseFile(path);
    // With no listener there is no done call to delete the dialog, so it can live on the stack and
    // be read after DoModal.
    CVokOpenFileDialog dialog;
    dialog.Init(nullptr, nullptr, 0);
    dialog.AddFilter("All", "*.*");
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.GetFileName(), path);
    // The path has 1 + 1500 + 9 = 1510 characters, too many for 1024; the x shows that a refused
    // copy leaves the start of the buffer as it was.
    std::vector<char> small(1024, 'x');
    EXPECT_FALSE(dialog.GetFileName(small.data(), small.size()));
    EXPECT_EQ(small[0], 'x');
    // One byte more than the length, for the terminator: 1511 is enough and 1510, tried last, is
    // not.
    std::vector<char> exact(path.size() + 1);
    EXPECT_TRUE(dialog.GetFileName(exact.data(), exact.size()));
    EXPECT_EQ(std::string(exact.data()), path);
    EXPECT_FALSE(dialog.GetFileName(exact.data(), path.size()));
}

TEST_F(FileDialogs, TheListenerHidesFilesButFoldersStayWhenListFilteringIsOn)
{
    backend.SetListing({{"/d/a.t5a", false}, {"/d/b.t5a", false}, {"/d/sub", true}});
    backend.CancelFileChooser();
    listener.showFiles = false;
    auto* dialog = new CVokOpenFileDialog;
    dialog->Init(nullptr, &listener, 0);
    dialog->AddFilter("All data", "*.t5a");
    dialog->DoModal();
    EXPECT_EQ(backend.LastVisibleEntries(), (std::vector<std::string>{"/d/sub"}));
    // The folder is asked about too, so two files and one folder make 3, though the answer for a
    // folder does not depend on showFiles.
    EXPECT_EQ(listener.asked.size(), 3u);

    listener.asked.clear();
    backend.CancelFileChooser();
    auto* unfiltered = new CVokOpenFileDialog;
    unfiltered->Init(nullptr, &listener, 0);
    // showFiles is still false, so seeing 3 entries means the listener was not consulted.
    unfiltered->SetListFiltering(false);
    unfiltered->AddFilter("All data", "*.t5a");
    unfiltered->DoModal();
    EXPECT_TRUE(listener.asked.empty());
    EXPECT_EQ(backend.LastVisibleEntries().size(), 3u);
}

}  // namespace
