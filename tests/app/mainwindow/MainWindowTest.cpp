#include "app/host/Q4470DialogFlag.h"
#include "app/host/Q4470Host.h"
#include "app/mainwindow/Q4470MainContainer.h"
#include "app/mainwindow/Q4470MainWindow.h"
#include "app/mainwindow/Q4470SystemLayer.h"
#include "app/support/HostFixture.h"
#include "framework/managers/YmResourceManager.h"
#include "framework/menus/YmMenuBar.h"
#include "platform/dragdrop/VokDragData.h"
#include "support/UnwrittenFifo.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>

namespace hosttest {
namespace {

using native::MessageAnswer;

class MainWindow : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        OpenMainWindow();
        Pump();
    }
    // Runs the outermost loop for a moment: true when a quit was already asked for.
    bool QuitWasPosted()
    {
        bool timedOut = false;
        const guint timer = g_timeout_add(
            200,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                native::EventLoop::Instance().Quit();
                return G_SOURCE_REMOVE;
            },
            &timedOut);
        native::EventLoop::Instance().Run();
        if (!timedOut) g_source_remove(timer);
        return !timedOut;
    }
    std::string Title() { return MainNative().Title(); }
    // The menu bar as the window's procedure hears it: an item chosen, the menu opening.
    intptr_t ChooseMenuItem(uint32_t command) { return MainNative().Inject(native::MenuCommandEvent{command}); }
    intptr_t OpenMenu() { return MainNative().Inject(native::MenuOpeningEvent{}); }
    CQ4470MainContainer& Container() { return *window->GetMainContainer(); }
    // A drag of files, as a drop target receives it.
    static std::unique_ptr<CVokDragData> Files(const std::vector<std::string>& paths)
    {
        std::vector<native::DragItem> items;
        for (size_t i = 0; i < paths.size(); ++i) {
            native::DragItem item;
            item.format = 15;
            item.path = paths[i];
            item.index = static_cast<int32_t>(i);
            items.push_back(item);
        }
        auto data = std::make_unique<CVokDragData>();
        data->BeginReceived(items);
        return data;
    }
};

TEST_F(MainWindow, TitleShowsTheFileAndTheModifiedMark)
{
    EXPECT_EQ(Title(), "Untitled - ZT5+ Editor");
    host->SetModified(true);
    Pump();
    EXPECT_EQ(Title(), "Untitled * - ZT5+ Editor");
    CQ4470AllData data;
    boxes.Answer(MessageAnswer::kNo);
    ASSERT_TRUE(host->OpenFile(SaveAs(data, "a.t5a").c_str()));
    Pump();
    EXPECT_EQ(Title(), "a.t5a - ZT5+ Editor");
    host->SetModified(true);
    Pump();
    EXPECT_EQ(Title(), "a.t5a * - ZT5+ Editor");
    boxes.Answer(MessageAnswer::kNo);
    host->CmdNew();
    Pump();
    EXPECT_EQ(Title(), "Untitled - ZT5+ Editor");
}

TEST_F(MainWindow, CommandsReachTheHostAndOtherIdsAnswerZero)
{
    EXPECT_EQ(ChooseMenuItem(40024), 0);
    EXPECT_EQ(ChooseMenuItem(40099), 0);
    EXPECT_EQ(ChooseMenuItem(CQ4470Host::kCmdOpen), 1);
    EXPECT_EQ(backend.FileChoosers().size(), 1u);
}

TEST_F(MainWindow, OpeningTheMenuRefreshesTheEditItems)
{
    host->SetGlobalSubPage(0);
    host->SetPage(2);
    EXPECT_EQ(OpenMenu(), 1);
    for (uint32_t id : {CQ4470Host::kCmdCut, CQ4470Host::kCmdCopy, CQ4470Host::kCmdPaste, CQ4470Host::kCmdClear}) {
        EXPECT_FALSE(host->GetMenuBar()->IsItemEnabled(id)) << id;
    }
}

TEST_F(MainWindow, PositionIsStoredOnlyInTheNormalState)
{
    MainNative().MoveTo(120, 80);
    int32_t x = 0;
    int32_t y = 0;
    host->GetWindowPosition(x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    MainNative().SetMaximized(true);
    MainNative().MoveTo(0, 0);
    host->GetWindowPosition(x, y);
    EXPECT_EQ(x, 120);
    MainNative().SetMaximized(false);
    MainNative().Minimize();
    MainNative().RequestClose();  // closing while minimised keeps the last normal position
    host->GetWindowPosition(x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    EXPECT_TRUE(QuitWasPosted());
}

TEST_F(MainWindow, CloseAsksAboutChangesAndNeverDestroysTheWindow)
{
    host->SetModified(true);
    boxes.Answer(MessageAnswer::kCancel);
    MainNative().RequestClose();
    EXPECT_FALSE(QuitWasPosted());
    EXPECT_TRUE(MainNative().IsVisible());
    boxes.Answer(MessageAnswer::kNo);
    MainNative().RequestClose();
    EXPECT_TRUE(QuitWasPosted());
    EXPECT_NE(window->GetNativeWindow(), nullptr);
    EXPECT_TRUE(host->IsModified());  // No: nothing saved
}

TEST_F(MainWindow, CloseWhileADialogRunsDoesNothing)
{
    CQ4470DialogFlag flag;
    ASSERT_TRUE(flag.Begin());
    MainNative().RequestClose();
    EXPECT_FALSE(QuitWasPosted());
}

TEST_F(MainWindow, DropOffersCopyOnlyForAllDataFiles)
{
    struct Case {
        std::vector<std::string> paths;
        int found;
    };
    const std::vector<Case> cases = {
        {{"/a/x.T5A"}, 0}, {{"/a/b.wav", "/a/old.zta"}, 1}, {{"/a/b.wav"}, -1}, {{}, -1},
    };
    for (const Case& c : cases) {
        auto data = Files(c.paths);
        EXPECT_EQ(CQ4470MainWindow::FindAllDataFile(data.get()), c.found);
        int effect = -1;
        EXPECT_EQ(window->OnDragOver(nullptr, data.get(), 0, 0, 0, &effect), c.found >= 0);
        EXPECT_EQ(effect, c.found >= 0 ? 2 : 0);
    }
}

TEST_F(MainWindow, DroppedFileOpensAfterTheDropAndASecondDropWaits)
{
    CQ4470AllData data;
    const std::string first = SaveAs(data, "first.t5a");
    const std::string second = SaveAs(data, "second.t5a");
    int effect = -1;
    auto drop = Files({first});
    EXPECT_TRUE(window->OnDrop(nullptr, drop.get(), 0, 0, 0, &effect));
    EXPECT_EQ(effect, 2);
    EXPECT_EQ(Title(), "Untitled - ZT5+ Editor");  // not inside the drop
    auto again = Files({second});
    EXPECT_FALSE(window->OnDrop(nullptr, again.get(), 0, 0, 0, &effect));
    EXPECT_EQ(effect, 0);
    Pump();
    EXPECT_EQ(Title(), "first.t5a - ZT5+ Editor");
    EXPECT_FALSE(window->IsDropPending());
    EXPECT_TRUE(window->OnDrop(nullptr, again.get(), 0, 0, 0, &effect));
    Pump();
    EXPECT_EQ(Title(), "second.t5a - ZT5+ Editor");
}

TEST_F(MainWindow, HandOverRaisesTheWindowAndOpensThePath)
{
    CQ4470AllData data;
    const std::string path = SaveAs(data, "a.t5a");
    MainNative().Minimize();
    window->ReceiveHandOver("");
    EXPECT_FALSE(MainNative().IsMinimized());
    EXPECT_TRUE(MainNative().IsActive());
    EXPECT_EQ(Title(), "Untitled - ZT5+ Editor");
    window->ReceiveHandOver(path);
    Pump();
    EXPECT_EQ(Title(), "a.t5a - ZT5+ Editor");
}

TEST_F(MainWindow, HandOverOfAKindNoFrontEndTakesIsToldOnce)
{
    for (const char* name : {"take.aifc", "notes.txt", "README"}) {
        const std::string path = WriteFile(name, {'x'});
        boxes.Forget();
        MainNative().Minimize();
        window->ReceiveHandOver(path);
        Pump();
        EXPECT_FALSE(MainNative().IsMinimized()) << name;
        ASSERT_EQ(boxes.Shown().size(), 1u) << name;
        EXPECT_EQ(boxes.Shown().front().text, "Unsupported file format.") << name;
        EXPECT_EQ(Title(), "Untitled - ZT5+ Editor") << name;
    }
}

// A named pipe handed over or dropped is refused at once; the window keeps answering.
TEST_F(MainWindow, APipeHandedOverOrDroppedIsRefusedWhileTheLoopAnswers)
{
    struct Route {
        const char* name;
        std::function<void(const std::string&)> deliver;
    };
    const Route routes[] = {
        {"x.t5a",
         [this](const std::string& path) {
             // As the application delivers a second start's path.
             native::EventLoop::Instance().PostTask([this, path] { window->ReceiveHandOver(path); });
         }},
        {"song.wav",
         [this](const std::string& path) {
             native::EventLoop::Instance().PostTask([this, path] { window->ReceiveHandOver(path); });
         }},
        {"dropped.t5a",
         [this](const std::string& path) {
             int effect = -1;
             auto drop = Files({path});
             EXPECT_TRUE(window->OnDrop(nullptr, drop.get(), 0, 0, 0, &effect));
             EXPECT_EQ(effect, 2);
         }},
    };
    for (const Route& route : routes) {
        UnwrittenFifo fifo(dir.File(route.name));
        ASSERT_TRUE(fifo.Created()) << route.name;
        boxes.Forget();
        route.deliver(fifo.Path());
        EXPECT_TRUE(LoopAnswersWithin(std::chrono::seconds(5))) << route.name;
        EXPECT_FALSE(fifo.ReleasedABlockedReader()) << route.name;
        ASSERT_EQ(boxes.Shown().size(), 1u) << route.name;
        EXPECT_EQ(boxes.Shown().front().text, "Failed to open the file.") << route.name;
        EXPECT_EQ(Title(), "Untitled - ZT5+ Editor") << route.name;
        EXPECT_FALSE(window->IsDropPending()) << route.name;
        EXPECT_FALSE(host->IsBusy()) << route.name;
    }
}

TEST_F(MainWindow, StartShowsTheToolBarAndTheFirstPageOnly)
{
    EXPECT_NE(Container().GetToolBar(), nullptr);
    EXPECT_EQ(Container().GetShownPage(), 0);
    EXPECT_NE(Container().GetPage(0), nullptr);
    EXPECT_EQ(Container().GetPage(1), nullptr);
    EXPECT_EQ(Container().GetPage(2), nullptr);
    EXPECT_EQ(MainNative().PixelAt(5, 5), MainNative().PixelAt(5, 5));  // painted without failing
    host->SetPage(2);
    EXPECT_EQ(Container().GetShownPage(), 2);
    EXPECT_NE(Container().GetPage(2), nullptr);
    EXPECT_EQ(Container().GetPage(1), nullptr);
    CYmWindowLayer* global = Container().GetPage(2);
    host->SetPage(0);
    host->SetPage(2);
    EXPECT_EQ(Container().GetPage(2), global);  // kept, not made again
}

TEST_F(MainWindow, TheSkinsPreloadedForAPageAreOnesItsFirstShowDecodes)
{
    CYmResourceManager* resources = GetYmResourceManager();
    ASSERT_NE(resources, nullptr);
    for (int32_t page : {CQ4470Host::kSampleLibrarianPage, CQ4470Host::kProgramMemoryPage, CQ4470Host::kGlobalPage}) {
        host->SetPage(page);
        const std::vector<std::string> names = CQ4470MainContainer::FirstFrameBitmaps(page);
        EXPECT_GT(names.size(), 8u) << "page " << page;
        for (const std::string& name : names) {
            const int32_t row = resources->FindRow(name.c_str());
            EXPECT_GE(row, 0) << name;
            EXPECT_TRUE(resources->IsLoaded(row)) << name << " is preloaded but page " << page << " does not draw it";
        }
    }
}

TEST_F(MainWindow, TabsFollowThePageAndAVetoPutsTheHighlightBack)
{
    CQ4470SystemLayer& toolBar = *Container().GetToolBar();
    auto tabValues = [&] {
        std::vector<int> values;
        for (const char* name : {"PageSampleLib", "PageProgMemory", "PageGlobal"}) {
            values.push_back(toolBar.GetControlByName(name)->GetValue());
        }
        return values;
    };
    EXPECT_EQ(tabValues(), (std::vector<int>{1, 0, 0}));
    MainNative().Click(native::MouseButton::kLeft, 167 + 20, 42 + 10);  // Program Memory
    EXPECT_EQ(host->GetPage(), 1);
    EXPECT_EQ(tabValues(), (std::vector<int>{0, 1, 0}));

    RecordingListener vetoing(events, "veto");
    vetoing.allowPage = false;
    host->AddListener(&vetoing);
    MainNative().Click(native::MouseButton::kLeft, 326 + 20, 42 + 10);  // Global, refused
    EXPECT_EQ(host->GetPage(), 1);
    EXPECT_EQ(tabValues(), (std::vector<int>{0, 1, 0}));
    host->RemoveListener(&vetoing);
}

TEST_F(MainWindow, ToolBarButtonsRunTheDocumentCommands)
{
    MainNative().Click(native::MouseButton::kLeft, 10 + 20, 7 + 10);  // Open
    ASSERT_EQ(backend.FileChoosers().size(), 1u);
    EXPECT_FALSE(backend.FileChoosers()[0].save);
    CQ4470AllData data;
    ASSERT_TRUE(host->OpenFile(SaveAs(data, "named.t5a").c_str()));
    MainNative().Click(native::MouseButton::kLeft, 125 + 20, 7 + 10);  // Save: always Save As
    ASSERT_EQ(backend.FileChoosers().size(), 2u);
    EXPECT_TRUE(backend.FileChoosers()[1].save);
}

TEST_F(MainWindow, ClosingTheWindowTakesEveryPageOffTheHostsList)
{
    host->SetPage(1);
    host->SetPage(2);
    EXPECT_GE(host->GetListenerCount(), 5u);  // container, tool bar, three pages (and their layers)
    CloseMainWindow();
    EXPECT_EQ(host->GetListenerCount(), 0u);
    host->SetPage(0);  // reaches nobody
    host->NotifyPreviewFinished();
}

}  // namespace
}  // namespace hosttest
