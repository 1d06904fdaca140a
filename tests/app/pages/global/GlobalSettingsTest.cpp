/*
 * Drives the global settings page as a user would, with clicks, popup choices and typed text, and
 * reads back the stored parameters, the raw data block and the values the controls show. The
 * fixture opens global sub-page 0 and keeps a pointer to its settings layer, which the helpers use
 * to find controls by name. Tests that write data directly must post a host message before they
 * look at a control, because the page takes new data over on such a message. Edits made through
 * the page go the other way, from the control into the global data and the modified flag.
 */
#include "app/pages/global/GlobalSettingsControls.h"
#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/pages/global/Q4470GlobalGlobalLayer.h"
#include "app/pages/global/Q4470GlobalLayer.h"
#include "app/pages/support/PageFixture.h"
#include "controls/composite/YmCompositeControl.h"
#include "controls/text/YmControlEditText.h"
#include "controls/text/YmControlStaticText.h"
#include "controls/variants/Q4470EditText.h"
#include "tools/skingen/SkinGeometry.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pagetest {
namespace {

using namespace globalsettings;

// Added by ClickAt to each y, so the tests can write positions in the settings layer's own
// coordinates: ClickAt(379, 219) clicks at (379, kTop + 219) in the window.
constexpr int kTop = CQ4470GlobalLayer::kHeight;  // the settings lie below the header

// Item -1 addresses a group that holds a single value, such as group 10. Groups 11 to 20 hold two
// values: item 0 is the on/off switch and item 1 the number.
ParameterAddress Address(int32_t group, int32_t item = -1)
{
    ParameterAddress address;
    address.group = group;
    address.item = item;
    return address;
}

// Each test starts from a freshly opened page. The helpers go straight to the document's global
// data, so Set changes neither the controls nor the modified flag by way of the page.
class GlobalSettings : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        host->SetGlobalSubPage(0);
        auto* container = ShowPage<CQ4470GlobalContainer>(CQ4470Host::kGlobalPage);
        ASSERT_NE(container, nullptr);
        settings = container->GetSettingsPage();
        ASSERT_NE(settings, nullptr);
        // Reading the messages also empties the log, so what opening the page posted is not
        // counted by a test.
        Messages();
    }
    CQ4470GlobalData& Global() { return *Document().GetGlobalData(); }
    int32_t Get(int32_t group, int32_t item = -1) { return Global().GetParameter(Address(group, item)); }
    void Set(int32_t group, int32_t item, int32_t value) { Global().SetParameter(Address(group, item), value); }
    CYmControl* Control(const char* name) { return settings->GetControlByName(name); }
    // A click at settings-layer coordinates.
    void ClickAt(int x, int y) { Click(x, kTop + y); }
    std::string ShownText(const char* name)
    {
        CYmControl* control = Control(name);
        if (auto* field = dynamic_cast<CQ4470EditText*>(control)) return field->GetText();
        if (auto* text = dynamic_cast<CYmControlStaticText*>(control)) return text->GetText();
        return "<none>";
    }
    // The text a composite's child shows (the number of a value parameter, the entry of a popup).
    std::string ChildText(const char* name, int child)
    {
        auto* composite = dynamic_cast<CYmCompositeControl*>(Control(name));
        if (composite == nullptr) return "<none>";
        // Counts text children alone, so child 0 means the first text part of the composite,
        // wherever its buttons or other parts stand.
        int found = 0;
        for (int i = 0; i < composite->GetChildCount(); ++i) {
            CVokControl* widget = composite->GetChildWidget(i);
            const bool isText = dynamic_cast<CYmControlEditText*>(widget) != nullptr ||
                                dynamic_cast<CYmControlStaticText*>(widget) != nullptr;
            // The order of the two conditions matters: found goes up only when the widget is a
            // text, because || skips the second operand for the others.
            if (!isText || found++ != child) continue;
            const char* text = widget->GetText();
            return text != nullptr ? text : "";
        }
        return "<none>";
    }
    // Sends one key per character. This works for plain ASCII, where the key symbol equals the
    // character code, so 'a' is sent as 0x61.
    void TypeText(const std::string& text)
    {
        for (char c : text) MainNative().TypeKey(static_cast<uint32_t>(c));
        Pump();
    }

    CQ4470GlobalGlobalLayer* settings = nullptr;
};

// Compares positions in one direction: for each placement of the skin some control must have that
// exact rectangle. The two totals at the end guard against a loop that checked nothing.
TEST_F(GlobalSettings, EveryControlSitsOnItsSkinPlacement)
{
    ASSERT_EQ(settings->GetControlCount(), kControlCount);
    // Every platform control of the layer (composites' parts included) by its rectangle.
    std::vector<CVokRect> rects;
    for (CYmControl* control : settings->GetYmControls()) {
        rects.push_back(control->GetWidget()->GetRect());
        if (auto* composite = dynamic_cast<CYmCompositeControl*>(control)) {
            for (int i = 0; i < composite->GetChildCount(); ++i) rects.push_back(composite->GetChildWidget(i)->GetRect());
        }
    }
    int checked = 0;
    for (const skin::Placement& placement : skin::kPlacements) {
        // The conversion to std::string makes this a comparison of the characters; comparing two
        // char pointers would compare addresses.
        if (std::string(placement.layer) != "GlobalSettings") continue;
        int width = placement.width;
        int height = placement.height;
        // A placement with an image takes its size from that image, using the height of one frame
        // and not that of the whole picture. A placement without an image carries its own width
        // and height.
        if (placement.image != nullptr) {
            const skin::ImageGeometry* image = skin::FindImage(placement.image);
            ASSERT_NE(image, nullptr);
            width = image->width;
            height = image->frameHeight;
        }
        bool found = false;
        for (const CVokRect& rect : rects) {
            found |= rect.left == placement.x && rect.top == placement.y && rect.Width() == width && rect.Height() == height;
        }
        EXPECT_TRUE(found) << (placement.image != nullptr ? placement.image : "field") << " at " << placement.x << ","
                           << placement.y << " width " << width << " height " << height;
        ++checked;
    }
    // The sum is 1 + 21 + 16 + 10 + 4 = 52 placements. A placement added to or removed from this
    // layer needs this number changed too.
    EXPECT_EQ(checked, 1 + 7 * 3 + 8 * 2 + 10 + 4);
    int bound = 0;
    for (CYmControl* control : settings->GetYmControls()) bound += control->GetBinding().bound ? 1 : 0;
    // 29 equals nine single values (groups 1 and 3 to 10) plus a switch and a number for each of
    // the ten rows 11 to 20.
    EXPECT_EQ(bound, 29);
}

// One row per bound control: the input, the global parameter and byte it changes, and the value
// shown afterwards; every edit marks the document modified and sends no message 5.
TEST_F(GlobalSettings, EachInputChangesItsParameterAndByte)
{
    // prepare writes the starting value, input performs the user's action, and the remaining
    // fields say what must be stored afterwards.
    struct Row {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> input;
        int32_t group;
        int32_t item;
        int32_t value;
        size_t byte;
        uint8_t mask;
        // Compared after masking but without shifting, so a single bit is written at its place:
        // 0x10 and not 1.
        uint8_t byteValue;
    };
    // The popup's answer is chosen before the click, because the click is what opens the popup.
    // Commands count from 1, so entry 2 is chosen with command 3. The control's rectangle is read
    // when the input runs, not when the table is built.
    auto popup = [this](const char* name, uint32_t entry) {
        return [this, name, entry] {
            backend.ChoosePopupCommand(entry + 1);
            const CVokRect& rect = Control(name)->GetWidget()->GetRect();
            ClickAt(rect.left + 5, rect.top + 5);
        };
    };
    auto click = [this](int x, int y) { return [this, x, y] { ClickAt(x, y); }; };
    auto set = [this](int32_t group, int32_t item, int32_t value) {
        return [this, group, item, value] { Set(group, item, value); };
    };
    // The switches of groups 11 to 20 are stored inverted, in bit 7 of the byte that also holds
    // the number: off gives 0x80 and on gives 0x00. The filters of groups 5 to 8 are not inverted,
    // so on sets their bit. The channel's two arrows lie 13 pixels apart: x is 232 + 55 + 3 + 3 =
    // 293 for down and 306 for up.
    const std::vector<Row> rows = {
        {"LED setting popup", set(1, -1, 0), popup("P.LedSetting", 2), 1, -1, 2, 1, 0x0F, 2},
        {"scroll speed popup", set(4, -1, 0), popup("P.ScrSpeed", 2), 4, -1, 2, 14, 0x07, 2},
        {"name display popup", set(3, -1, 1), popup("P.NameDisplay", 0), 3, -1, 0, 13, 0x01, 0},
        {"clock popup", set(9, -1, 0), popup("P.Clock", 2), 9, -1, 2, 17, 0x03, 2},
        {"bank A note popup", set(11, 1, 36), popup("P.BankA", 64), 11, 1, 64, 33, 0x7F, 64},
        {"bank D note popup", set(14, 1, 36), popup("P.BankD", 127), 14, 1, 127, 36, 0x7F, 127},
        {"channel up", set(10, -1, 0), click(232 + 55 + 3 + 13 + 3, 192 + 3), 10, -1, 1, 32, 0x0F, 1},
        {"channel down at 0 stays", set(10, -1, 0), click(232 + 55 + 3 + 3, 192 + 3), 10, -1, 0, 32, 0x0F, 0},
        {"pad X down", set(15, 1, 12), click(519 + 45 + 3 + 3, 49 + 3), 15, 1, 11, 37, 0x7F, 11},
        {"hold switch up", set(20, 1, 126), click(519 + 45 + 3 + 13 + 3, 175 + 3), 20, 1, 127, 42, 0x7F, 127},
        {"pad X switch off", set(15, 0, 1), click(375 + 4, 53 + 4), 15, 0, 0, 37, 0x80, 0x80},
        {"bank A switch on", set(11, 0, 0), click(375 + 4, 215 + 4), 11, 0, 1, 33, 0x80, 0x00},
        {"FX depth switch off", set(18, 0, 1), click(375 + 4, 133 + 4), 18, 0, 0, 40, 0x80, 0x80},
        {"System Exclusive filter off", set(5, -1, 1), click(80 + 4, 274 + 4), 5, -1, 0, 16, 0x10, 0x00},
        {"note filter on", set(6, -1, 0), click(80 + 4, 296 + 4), 6, -1, 1, 16, 0x08, 0x08},
        {"control change filter by label", set(7, -1, 0), click(193 + 40, 274 + 4), 7, -1, 1, 16, 0x04, 0x04},
        {"program change filter off", set(8, -1, 1), click(193 + 4, 296 + 4), 8, -1, 0, 16, 0x02, 0x00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.prepare();
        // Makes the controls take over the prepared value, since an arrow or switch steps from
        // what it shows. The flag and the messages are cleared after this, so that the checks
        // below see the effect of the input alone.
        host->PostHostMessage(CQ4470Host::kDocumentReplaced);
        host->SetModified(false);
        Messages();
        // A copy of the whole block, taken after prepare, so that each byte other than the
        // expected one can be shown to be untouched.
        const CQ4470GlobalData::Block before = Global().GetBlock();
        row.input();
        EXPECT_EQ(Get(row.group, row.item), row.value);
        const CQ4470GlobalData::Block after = Global().GetBlock();
        EXPECT_EQ(after[row.byte] & row.mask, row.byteValue);
        for (size_t i = 0; i < after.size(); ++i) {
            if (i != row.byte) {
                EXPECT_EQ(after[i], before[i]) << "byte " << i;
            }
        }
        // This holds for "channel down at 0 stays" too: an input at the end of the range leaves
        // the value as it was and still marks the document.
        EXPECT_TRUE(host->IsModified());
        EXPECT_EQ(Count(Messages(), CQ4470Host::kGlobalParameterChanged), 0);
        // The control shows what the data holds.
        for (CYmControl* control : settings->GetYmControls()) {
            const ControlBinding& binding = control->GetBinding();
            if (binding.group == row.group && binding.item == row.item && binding.bound) {
                EXPECT_EQ(control->GetValue(), row.value) << control->GetName();
            }
        }
    }
}

TEST_F(GlobalSettings, ASwitchedOffRowGreysItsNumberAndKeepsIt)
{
    // Writes the number but not the switch: the test relies on a new document having this row
    // switched on, which the first check confirms.
    Set(11, 1, 45);
    host->PostHostMessage(CQ4470Host::kDocumentReplaced);
    Pump();
    EXPECT_TRUE(Control("P.BankA")->GetWidget()->IsEnabled());
    ClickAt(375 + 4, 215 + 4);  // off
    EXPECT_EQ(Get(11, 0), 0);
    EXPECT_FALSE(Control("P.BankA")->GetWidget()->IsEnabled());
    // Greying stops at the number. The switch in particular has to stay enabled, or the row could
    // not be switched on again.
    EXPECT_TRUE(Control("C.BankA")->GetWidget()->IsEnabled());
    EXPECT_TRUE(Control("P.Sw.BankA")->GetWidget()->IsEnabled());
    ClickAt(375 + 4, 215 + 4);  // on again
    EXPECT_EQ(Get(11, 0), 1);
    EXPECT_TRUE(Control("P.BankA")->GetWidget()->IsEnabled());
    // The number was kept while the row was off; switching on again does not reset it.
    EXPECT_EQ(Control("P.BankA")->GetValue(), 45);
    EXPECT_TRUE(host->IsModified());
}

// Both messages must refresh the page in full. The second pass uses different values from the
// first, so a control that ignored its message would still show the old one and fail.
TEST_F(GlobalSettings, DataChangedUnderneathShowsOnMessagesZeroAndThree)
{
    for (int32_t type : {CQ4470Host::kDocumentReplaced, CQ4470Host::kGlobalDataLoaded}) {
        SCOPED_TRACE(type);
        // Message 0 gives base 0 and the other gives base 1: the channel is stored as 14 and then
        // 15, which the page shows as "15" and "16".
        const int32_t base = type == 0 ? 0 : 1;
        Set(10, -1, 14 + base);
        Set(1, -1, base);
        Set(5, -1, base);
        Set(16, 0, base);
        Set(16, 1, 100 + base);
        Set(12, 1, 60 + base);
        Global().SetScrollText(type == 0 ? "ZERO" : "THREE");
        host->PostHostMessage(type);
        Pump();
        EXPECT_EQ(Control("P.GlobalCh")->GetValue(), 14 + base);
        EXPECT_EQ(ChildText("P.GlobalCh", 0), std::to_string(15 + base));  // shown 1-based
        EXPECT_EQ(Control("P.LedSetting")->GetValue(), base);
        EXPECT_EQ(Control("P.FltSysEx")->GetValue(), base);
        EXPECT_EQ(Control("P.Sw.PadY")->GetValue(), base);
        EXPECT_EQ(Control("P.PadY")->GetValue(), 100 + base);
        // The row's switch, group 16 item 0, was set to base, so the number is greyed in the first
        // pass and enabled in the second.
        EXPECT_EQ(Control("P.PadY")->GetWidget()->IsEnabled(), base == 1);
        EXPECT_EQ(Control("P.BankB")->GetValue(), 60 + base);
        EXPECT_EQ(ShownText("P.ScrText"), type == 0 ? "ZERO" : "THREE");
    }
}

TEST_F(GlobalSettings, GlobalChannelShowsOneToSixteen)
{
    // Both ends of the range and one value between them: 0 shows as "1", 7 as "8" and 15 as "16".
    for (int32_t stored : {0, 7, 15}) {
        Set(10, -1, stored);
        host->PostHostMessage(CQ4470Host::kGlobalDataLoaded);
        Pump();
        EXPECT_EQ(ChildText("P.GlobalCh", 0), std::to_string(stored + 1));
    }
}

TEST_F(GlobalSettings, TypingTheScrollTextStoresItsFirstTenCharacters)
{
    Global().SetScrollText("OLD");
    host->PostHostMessage(CQ4470Host::kDocumentReplaced);
    Pump();
    auto* field = dynamic_cast<CQ4470EditText*>(Control(kScrollTextField));
    ASSERT_NE(field, nullptr);
    ClickAt(kScrollTextX + 20, kScrollTextY + 5);
    ASSERT_TRUE(field->IsEditingText());
    EXPECT_EQ(std::string(field->GetEngine().GetText()), "OLD");
    TypeText("abcdefghijkl");  // replaces the selected text; the field holds ten
    // Return ends the edit and stores the text; until then the new text is in the field's editing
    // engine.
    MainNative().TypeKey(GDK_KEY_Return);
    Pump();
    EXPECT_FALSE(field->IsEditingText());
    // Ten characters and the terminating zero. Of the twelve letters typed, "k" and "l" must be
    // missing.
    char stored[11] = {};
    Global().GetScrollText(stored, sizeof stored);
    EXPECT_STREQ(stored, "abcdefghij");
    EXPECT_EQ(ShownText(kScrollTextField), "abcdefghij");
    EXPECT_TRUE(host->IsModified());
}

// Neither half presses Return. Losing the field to another control and leaving the page must both
// store what was typed so far.
TEST_F(GlobalSettings, AnEditInProgressIsStoredWhenAnotherControlChangesOrThePageGoes)
{
    auto* field = dynamic_cast<CQ4470EditText*>(Control(kScrollTextField));
    ASSERT_NE(field, nullptr);
    ClickAt(kScrollTextX + 20, kScrollTextY + 5);
    TypeText("pad");
    ClickAt(80 + 4, 296 + 4);  // the note filter: the edit ends first
    char stored[11] = {};
    Global().GetScrollText(stored, sizeof stored);
    EXPECT_STREQ(stored, "pad");

    ClickAt(kScrollTextX + 20, kScrollTextY + 5);
    TypeText("go");
    // The text has to reach the document before the page is gone, as the check below reads the
    // data and not the field.
    host->SetPage(CQ4470Host::kSampleLibrarianPage);
    Pump();
    Global().GetScrollText(stored, sizeof stored);
    EXPECT_STREQ(stored, "go");
}

}  // namespace
}  // namespace pagetest
