#include "app/layers/Q4470LayerBase.h"
#include "app/support/HostFixture.h"
#include "controls/button/YmControlButton.h"
#include "framework/YmResourceManager.h"
#include "framework/support/FrameworkFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hosttest {
namespace {

// A page without controls of its own.
class TestPage : public CQ4470LayerBase, public CQ4470HostListener {
public:
    bool Create(CYmWindowBase* window) { return CreatePage(0, 87, 700, 439, window, 1, "BG_SampleLibrarian", this); }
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
