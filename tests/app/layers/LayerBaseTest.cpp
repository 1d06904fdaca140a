#include "app/layers/PageControlBuilder.h"
#include "app/layers/Q4470LayerBase.h"
#include "app/support/HostFixture.h"
#include "controls/button/YmControlButton.h"
#include "controls/text/YmControlStaticText.h"
#include "framework/application/YmAccessors.h"
#include "framework/managers/YmResourceManager.h"
#include "framework/managers/YmStringTable.h"
#include "framework/support/FrameworkFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace hosttest {
namespace {

// A page without controls of its own.
class TestPage : public CQ4470LayerBase, public CQ4470HostListener {
public:
    bool Create(CYmWindowBase* window) { return CreatePage(0, 87, 700, 439, window, 1, "BG_SampleLibrarian", this); }
    using CQ4470LayerBase::PageControl;
    using CQ4470LayerBase::PageControlId;
    using CQ4470LayerBase::ReportingControl;
    void RefreshPage(RefreshCause cause) override { refreshes.push_back(cause); }
    std::vector<RefreshCause> refreshes;
};

// A page whose commands count their runs.
struct CountingPage {
    void Open() { ++opened; }
    void Save() { ++saved; }
    int opened = 0;
    int saved = 0;
};

// A control whose text is being edited until the layer ends it.
class EditingProbe : public fw::ProbeControl {
public:
    bool IsEditing() const override { return editing; }
    void EndEditing() override
    {
        editing = false;
        ++commits;
    }
    bool editing = true;
    int commits = 0;
};

class LayerBase : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        frame = std::make_unique<CYmWindow>();
        ASSERT_TRUE(frame->Create("pages", 10, 10, 700, 526, CVokWindow::kStyleCaption, nullptr, nullptr));
        frame->Show();
        page = new TestPage();
        ASSERT_TRUE(page->Create(frame.get()));
    }
    void TearDown() override
    {
        if (page != nullptr) {
            frame->RemoveLayer(page, false);
            page->Destroy();
            page->ReleaseRef();
        }
        frame.reset();
        HostFixture::TearDown();
    }
    static ButtonDescriptor Button(int x, const char* bitmap)
    {
        ButtonDescriptor record;
        record.x = x;
        std::strncpy(record.bitmapName, bitmap, sizeof record.bitmapName - 1);
        return record;
    }

    std::unique_ptr<CYmWindow> frame;
    TestPage* page = nullptr;
};

TEST_F(LayerBase, ButtonFactoryGivesThePagesBackgroundAndContinuesTheIds)
{
    const ButtonDescriptor records[3] = {Button(0, "ButtonAllOpen"), Button(120, "ButtonAllSave"),
                                         Button(240, "ButtonAllReceive")};
    int32_t next = 5;
    ASSERT_TRUE(page->AddQ4470Buttons(records, nullptr, 3, &next, nullptr));
    EXPECT_EQ(next, 8);
    ASSERT_EQ(page->GetControlCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<CYmControlButton*>(page->GetControl(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLayout().background, GetYmBitmap("BG_SampleLibrarian")) << i;
        EXPECT_EQ(button->GetId(), 5 + i);
        EXPECT_EQ(button->GetControlType(), 1);
        EXPECT_TRUE(button->TakesKeyFocusOnClick());
    }
}

TEST_F(LayerBase, AControlThatCannotBeMadeEndsTheCallAndKeepsThoseBefore)
{
    const ButtonDescriptor records[3] = {Button(0, "ButtonAllOpen"), Button(120, "NoSuchBitmap"),
                                         Button(240, "ButtonAllSave")};
    int32_t next = 0;
    EXPECT_FALSE(page->AddQ4470Buttons(records, nullptr, 3, &next, nullptr));
    EXPECT_EQ(page->GetControlCount(), 1);
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(page->AddQ4470Buttons(records, nullptr, 0, &next, nullptr));
}

TEST_F(LayerBase, APageReachesItsControlsByIdUntilTheyLeaveTheLayer)
{
    const ButtonDescriptor records[3] = {Button(0, "ButtonAllOpen"), Button(120, "ButtonAllSave"),
                                         Button(240, "ButtonAllReceive")};
    int32_t next = 5;
    ASSERT_TRUE(page->AddQ4470Buttons(records, nullptr, 3, &next, nullptr));
    for (int i = 0; i < 3; ++i) {
        CYmControl* control = page->GetControl(i);
        EXPECT_EQ(page->PageControl(5 + i), control) << i;
        EXPECT_EQ(page->ReportingControl(control->GetWidget()), control) << i;
        EXPECT_EQ(page->PageControlId(control), 5 + i) << i;
    }
    EXPECT_EQ(page->PageControl(4), nullptr);
    EXPECT_EQ(page->PageControl(8), nullptr);
    EXPECT_EQ(page->PageControl(-1), nullptr);

    // A control that leaves the layer is no longer reached, the others keep their ids.
    CYmControl* second = page->GetControl(1);
    ASSERT_TRUE(page->RemoveControl(second, false));
    EXPECT_EQ(page->PageControl(6), nullptr);
    EXPECT_EQ(page->ReportingControl(second->GetWidget()), nullptr);
    EXPECT_EQ(page->PageControlId(second), -1);
    EXPECT_EQ(page->PageControl(7), page->GetControl(1));
    second->GetWidget()->Destroy();
    second->ReleaseRef();

    // Nor are they once the page has deleted them.
    page->DeleteAllControls();
    EXPECT_EQ(page->PageControl(5), nullptr);
    EXPECT_EQ(page->PageControl(7), nullptr);
}

TEST_F(LayerBase, AWidgetOfAnotherLayerIsNoControlOfThePage)
{
    const ButtonDescriptor record = Button(0, "ButtonAllOpen");
    int32_t next = 0;
    ASSERT_TRUE(page->AddQ4470Buttons(&record, nullptr, 1, &next, nullptr));
    auto* other = new TestPage();
    ASSERT_TRUE(other->Create(frame.get()));
    int32_t otherNext = 0;
    EXPECT_TRUE(other->AddQ4470Buttons(&record, nullptr, 1, &otherNext, nullptr));
    // Both have id 0; only the page's own widget finds its control.
    EXPECT_EQ(page->ReportingControl(other->GetControl(0)->GetWidget()), nullptr);
    EXPECT_EQ(page->PageControlId(other->GetControl(0)->GetWidget()), -1);
    EXPECT_EQ(page->ReportingControl(page->GetControl(0)->GetWidget()), page->GetControl(0));
    EXPECT_EQ(page->ReportingControl(nullptr), nullptr);
    other->Destroy();
    other->ReleaseRef();
}

// Rows of several kinds, the buttons in two runs.
constexpr PageControlSpec kTable[] = {
    {.name = "BtnA", .x = 10, .y = 7, .bitmap = "ButtonAllOpen", .value = 3, .bindingKind = 1},
    {.name = "BtnB", .x = 120, .y = 7, .bitmap = "ButtonAllSave", .states = 1, .bindingKind = 1},
    {.name = "C.Head", .kind = PageControlKind::kCaption, .x = 101, .y = 58, .width = 45, .height = 15,
     .bindingKind = 0, .font = "TrebuchetMS12P", .text = "CC#", .characters = 5, .bottomLine = true,
     .backgroundX = 95, .backgroundY = 50},
    {.name = "P.List", .kind = PageControlKind::kPopup, .x = 155, .y = 65, .width = 72, .height = 18,
     .bitmap = "ButtonDownSmall", .bindingKind = 2, .group = 11, .item = 1, .bound = true, .font = "TrebuchetMS12P",
     .text = "NoteNumber", .characters = 15, .maximum = PageControlSpec::kListLength},
    {.name = "P.Num", .kind = PageControlKind::kValue, .x = 155, .y = 94, .width = 72, .height = 17, .bindingKind = 2,
     .group = 10, .bound = true, .font = "TrebuchetMS12P", .characters = 15, .maximum = 15, .displayOffset = 1},
    {.name = "BtnC", .x = 240, .y = 7, .bitmap = "ButtonAllReceive", .bindingKind = 1},
};

TEST_F(LayerBase, ATableBuildsEachRowThroughTheFactoryOfItsKindInOrder)
{
    int32_t next = 0;
    ASSERT_TRUE(BuildPageControls(*page, kTable, &next));
    constexpr int kTypes[] = {1, 1, 5, 16, 17, 1};
    ASSERT_EQ(page->GetControlCount(), 6);
    EXPECT_EQ(next, 6);
    for (int i = 0; i < 6; ++i) {
        CYmControl* control = page->PageControl(i);
        ASSERT_NE(control, nullptr) << i;
        SCOPED_TRACE(kTable[i].name);
        EXPECT_EQ(control, page->GetControl(i));
        EXPECT_STREQ(control->GetName(), kTable[i].name);
        EXPECT_EQ(control->GetControlType(), kTypes[i]);
        const ControlBinding& binding = control->GetBinding();
        EXPECT_EQ(binding.group, kTable[i].group);
        EXPECT_EQ(binding.item, kTable[i].item);
        EXPECT_EQ(binding.value, kTable[i].value);
        EXPECT_EQ(binding.kind, kTable[i].bindingKind);
        EXPECT_EQ(binding.bound, kTable[i].bound);
        EXPECT_EQ(control->GetWidget()->GetRect().left, kTable[i].x);
        EXPECT_EQ(control->GetWidget()->GetRect().top, kTable[i].y);
    }
    // The background behind a control is its own position unless the row names another point.
    const ButtonDescriptor& button = dynamic_cast<CYmControlButton&>(*page->PageControl(0)).GetLayout();
    EXPECT_EQ(button.backgroundX, 10);
    EXPECT_EQ(button.backgroundY, 7);
    EXPECT_EQ(button.background, GetYmBitmap("BG_SampleLibrarian"));
    const StaticTextDescriptor& heading = dynamic_cast<CYmControlStaticText&>(*page->PageControl(2)).GetLayout();
    EXPECT_EQ(heading.backgroundX, 95);
    EXPECT_EQ(heading.backgroundY, 50);
    // A popup's range ends at its list's last entry; a value parameter's is the row's.
    EXPECT_EQ(page->PageControl(3)->GetMax(), GetYmStringTable()->GetCount("NoteNumber") - 1);
    EXPECT_EQ(page->PageControl(4)->GetMax(), 15);
}

TEST_F(LayerBase, ARowThatCannotBeMadeEndsTheTableAndKeepsThoseBefore)
{
    PageControlSpec rows[4] = {kTable[0], kTable[2], kTable[5], kTable[1]};
    rows[2].bitmap = "NoSuchBitmap";
    int32_t next = 0;
    EXPECT_FALSE(BuildPageControls(*page, rows, &next));
    EXPECT_EQ(page->GetControlCount(), 2);
    EXPECT_EQ(next, 2);
    EXPECT_STREQ(page->PageControl(1)->GetName(), "C.Head");
    EXPECT_EQ(page->PageControl(2), nullptr);
}

TEST(ClickHandlers, AClickRunsTheHandlerOfItsIdOnly)
{
    constexpr CQ4470ClickHandlers<CountingPage, 4> kHandlers{{1, &CountingPage::Open}, {3, &CountingPage::Save}};
    CountingPage counting;
    EXPECT_TRUE(kHandlers.Run(counting, 1));
    EXPECT_TRUE(kHandlers.Run(counting, 3));
    EXPECT_TRUE(kHandlers.Run(counting, 3));
    for (const int32_t id : {0, 2, 4, -1}) EXPECT_FALSE(kHandlers.Run(counting, id)) << id;
    EXPECT_EQ(counting.opened, 1);
    EXPECT_EQ(counting.saved, 2);
}

TEST_F(LayerBase, AClickOnTheEmptyBackgroundOrLeavingViewCommitsTheEdit)
{
    auto* probe = new EditingProbe();
    ASSERT_TRUE(probe->Create(CVokRect{600, 300, 650, 320}, 0, "Tempo"));
    page->AddControl(probe, false);
    probe->Show(false);
    frame->AddLayer(page, false);
    page->Show(true);
    Native(*frame).Click(native::MouseButton::kLeft, 20, 120);
    EXPECT_EQ(probe->commits, 1);
    probe->editing = true;
    frame->RemoveLayer(page, false);  // another page comes to the front
    EXPECT_EQ(probe->commits, 2);
}

TEST_F(LayerBase, APageRefreshesWhenShownAndWhenTheDocumentIsReplacedOnly)
{
    using Cause = CQ4470LayerBase::RefreshCause;
    EXPECT_TRUE(page->refreshes.empty());
    frame->AddLayer(page, false);
    page->Show(false);
    EXPECT_EQ(page->refreshes, (std::vector<Cause>{Cause::kShown}));
    for (const int32_t type : {CQ4470Host::kSampleDataReplaced, CQ4470Host::kGlobalDataLoaded,
                               CQ4470Host::kModifiedChanged, CQ4470Host::kGlobalParameterChanged,
                               CQ4470Host::kTransferStarting, CQ4470Host::kDocumentReplaced}) {
        host->PostHostMessage(type);
    }
    Pump();
    EXPECT_EQ(page->refreshes, (std::vector<Cause>{Cause::kShown, Cause::kDataReplaced}));
    // Taken out of view and shown again.
    frame->RemoveLayer(page, false);
    frame->AddLayer(page, false);
    EXPECT_EQ(page->refreshes, (std::vector<Cause>{Cause::kShown, Cause::kDataReplaced, Cause::kShown}));
}

TEST_F(LayerBase, APageLeavesTheHostsListWhenItCloses)
{
    const size_t with = host->GetListenerCount();
    ASSERT_GE(with, 1u);
    page->Destroy();
    EXPECT_EQ(host->GetListenerCount(), with - 1);
    page->ReleaseRef();
    page = nullptr;
}

}  // namespace
}  // namespace hosttest
