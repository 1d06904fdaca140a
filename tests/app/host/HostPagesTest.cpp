/*
 * Checks the host's page state and how it deals with its listeners. A page change runs in two
 * rounds: listeners are asked in the order they were added until one refuses, and only if none
 * does is the page set and are they told. The recording listeners write into one shared log, which
 * makes the order between them visible. They are local objects, so each test takes them off the
 * host before they go out of scope.
 */
#include "app/host/Q4470Host.h"
#include "app/preferences/Q4470PreferencesData.h"
#include "app/support/HostFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace hosttest {
namespace {

using Log = std::vector<std::string>;

class HostPages : public HostFixture {};

TEST_F(HostPages, SetPageAsksEveryListenerThenTellsEveryListener)
{
    RecordingListener first(events, "a");
    RecordingListener second(events, "b");
    host->AddListener(&first);
    host->AddListener(&second);

    struct Case {
        int32_t page;
        int32_t expectedPage;
        Log expected;
    };
    // Choosing the current page again runs both rounds in full. Pages 3 and -1 are out of range,
    // so nobody is even asked and page 1 stays.
    const std::vector<Case> cases = {
        {1, 1, {"a may 1", "b may 1", "a page 1", "b page 1"}},
        {1, 1, {"a may 1", "b may 1", "a page 1", "b page 1"}},  // the same page again
        {3, 1, {}},
        {-1, 1, {}},
        {2, 2, {"a may 2", "b may 2", "a page 2", "b page 2"}},
    };
    for (const Case& c : cases) {
        events.clear();
        host->SetPage(c.page);
        EXPECT_EQ(events, c.expected) << c.page;
        EXPECT_EQ(host->GetPage(), c.expectedPage) << c.page;
    }
    host->RemoveListener(&first);
    host->RemoveListener(&second);
}

TEST_F(HostPages, AVetoKeepsThePageAndTellsNobody)
{
    RecordingListener first(events, "a");
    RecordingListener vetoing(events, "b");
    RecordingListener last(events, "c");
    vetoing.allowPage = false;
    for (auto* listener : {&first, &vetoing, &last}) host->AddListener(listener);
    host->SetPage(1);
    // The refusal ends the first round at once: "c" is not asked, and those already asked hear
    // nothing further.
    EXPECT_EQ(events, (Log{"a may 1", "b may 1"}));
    EXPECT_EQ(host->GetPage(), 0);
    for (auto* listener : {&first, &vetoing, &last}) host->RemoveListener(listener);
}

TEST_F(HostPages, ListenersAddedDuringTheNotificationAreToldAndThoseThatLeftAreNot)
{
    RecordingListener creator(events, "container");
    RecordingListener created(events, "page");
    RecordingListener leaving(events, "leaving");
    RecordingListener after(events, "after");
    bool pageMade = false;
    // Added in the middle of the telling round, the new listener goes to the end of the list and
    // is still told about page 2, although it was never asked. The exchange keeps it from being
    // added again on the second page change.
    creator.onPageChanged = [&](int32_t) {
        if (!std::exchange(pageMade, true)) host->AddListener(&created);  // a page made on first show
    };
    // Removing itself from inside its own callback must not make the host skip the listener behind
    // it, so "after" still has to appear in the log.
    leaving.onPageChanged = [&](int32_t) { host->RemoveListener(&leaving); };
    host->AddListener(&creator);
    host->AddListener(&leaving);
    host->AddListener(&after);
    host->SetPage(2);
    EXPECT_EQ(events, (Log{"container may 2", "leaving may 2", "after may 2", "container page 2", "leaving page 2",
                           "after page 2", "page page 2"}));
    events.clear();
    host->SetPage(1);
    EXPECT_EQ(events, (Log{"container may 1", "after may 1", "page may 1", "container page 1", "after page 1",
                           "page page 1"}));
    host->RemoveListener(&creator);
    host->RemoveListener(&created);
    host->RemoveListener(&after);
}

TEST_F(HostPages, SelectExtCtrlShowsTheControllersLayerAndKeepsTheControllerDespiteAVeto)
{
    struct Case {
        int32_t controller;
        bool veto;
        int32_t extPage;
        int32_t selected;
    };
    // Controllers up to 13 belong to layer 0, 14 and 15 to layer 1, and 16 to layer 2. The rows
    // build on one another: 17 and -1 are out of range and leave 16 selected. In the last row the
    // veto holds layer 2, yet controller 3 becomes the selected one.
    const std::vector<Case> cases = {
        {0, false, 0, 0},  {13, false, 0, 13}, {15, false, 1, 15}, {14, false, 1, 14},
        {16, false, 2, 16}, {17, false, 2, 16}, {-1, false, 2, 16}, {3, true, 2, 3},
    };
    RecordingListener listener(events, "l");
    host->AddListener(&listener);
    for (const Case& c : cases) {
        listener.allowExtCtrlPage = !c.veto;
        host->SelectExtCtrl(c.controller);
        EXPECT_EQ(host->GetExtCtrlPage(), c.extPage) << c.controller;
        EXPECT_EQ(host->GetExtCtrl(), c.selected) << c.controller;
    }
    host->RemoveListener(&listener);
}

TEST_F(HostPages, SampleBankAndSubPagesKeepTheirRanges)
{
    // Banks run from 0 to 3, so 4 and -1 are ignored and the last value is taken. Below, sub-page
    // 2 and layer 3 lie just past their ranges and leave the 0 in place.
    for (int32_t bank : {2, 4, -1, 3}) host->SetSampleBank(bank);
    EXPECT_EQ(host->GetSampleBank(), 3);
    host->SetGlobalSubPage(0);
    host->SetGlobalSubPage(2);
    EXPECT_EQ(host->GetGlobalSubPage(), 0);
    host->SetExtCtrlPage(3);
    EXPECT_EQ(host->GetExtCtrlPage(), 0);
}

TEST_F(HostPages, ClipboardCommandsGoToThePageInFront)
{
    // The third argument is the page the listener stands for; "plain" has none and so gets no
    // clipboard command.
    RecordingListener samples(events, "samples", 0);
    RecordingListener programs(events, "programs", 1);
    RecordingListener plain(events, "plain");
    for (auto* listener : {&plain, &samples, &programs}) host->AddListener(listener);
    host->ExecuteCommand(CQ4470Host::kCmdCut);
    host->SetPage(1);
    events.clear();
    host->ExecuteCommand(CQ4470Host::kCmdCopy);
    host->ExecuteCommand(CQ4470Host::kCmdPaste);
    host->ExecuteCommand(CQ4470Host::kCmdClear);
    host->SetPage(2);
    events.clear();
    host->ExecuteCommand(CQ4470Host::kCmdPaste);  // no listener is page 2
    EXPECT_EQ(events, Log{});
    host->SetPage(0);
    // The page change itself writes to the log, so it is emptied before the command under test.
    events.clear();
    host->ExecuteCommand(CQ4470Host::kCmdCut);
    EXPECT_EQ(events, Log{"samples cut"});
    for (auto* listener : {&plain, &samples, &programs}) host->RemoveListener(listener);
}

TEST_F(HostPages, CommandIdsOutsideTheMenuAnswerFalse)
{
    for (uint32_t id : {40023u, 40024u, 40025u, 40037u, 0u}) EXPECT_FALSE(host->ExecuteCommand(id)) << id;
    // A known id answers true even though this test has added no listener that could carry out the
    // cut.
    EXPECT_TRUE(host->ExecuteCommand(CQ4470Host::kCmdCut));
}

TEST_F(HostPages, PreviewNotificationsReachEveryListenerButOneThatLeft)
{
    RecordingListener stays(events, "stays");
    RecordingListener leaves(events, "leaves");
    host->AddListener(&stays);
    host->AddListener(&leaves);
    host->RemoveListener(&leaves);
    host->NotifyPreviewFinished();
    EXPECT_EQ(events, Log{"stays finished"});
    host->RemoveListener(&stays);
}

TEST_F(HostPages, TimerPeriodAndPositionComeFromTheHost)
{
    EXPECT_EQ(host->GetTimerInterval(), 30);
    int32_t x = 0;
    int32_t y = 0;
    host->GetWindowPosition(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
}

TEST_F(HostPages, ShutDownStoresTheWindowPosition)
{
    // The negative value checks that a position beyond the top edge is stored with its sign.
    host->SetWindowPosition(123, -7);
    // Copied while the host is still up, because the file is read back after Destroy. A separate
    // preferences object then loads it, so the values must have come from disk.
    const std::string path = host->GetPreferences()->GetPath();
    host->Destroy();
    CQ4470PreferencesData stored(path);
    stored.Load();
    EXPECT_EQ(stored.GetWindowX(), 123);
    EXPECT_EQ(stored.GetWindowY(), -7);
    ASSERT_TRUE(host->Create());  // TearDown destroys it again
}

}  // namespace
}  // namespace hosttest
