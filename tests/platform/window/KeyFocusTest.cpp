/*
 * Checks how key focus moves between a control, its window and the keyboard service, and what
 * typed keys turn into on the way. A control asks the window for the focus and becomes its
 * listener; typed keys then reach it as down, repeat, char and up calls, which the probe logs.
 * Being the listener and having the focus are separate states: a right click takes the focus away
 * but keeps the listener. With no key focus held, keys go to the keyboard service's listener
 * instead. The last test covers the cursor table.
 */
#include "platform/window/Probes.h"

#include "platform/window/VokFocus.h"

#include <gdk/gdkkeysyms.h>

namespace {

using native::MouseButton;
using probes::ProbeControl;

class KeyFocus : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(window.Create("Keys", 10, 10, 100, 100, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(layer.Create(0, 0, 100, 100, &window));
        layer.Show(false);
        window.Show();
        layer.AddControl(&edit, false);
        log.clear();
    }
    void TearDown() override
    {
        // The edit control is declared after the layer and so is destroyed before it; taking it
        // off here leaves the layer no pointer to a dead control.
        layer.RemoveAllControls();
        window.Destroy();
        HeadlessFixture::TearDown();
    }

    CVokWindow window;
    CVokWindowLayer layer;
    ProbeControl edit{"edit", log, CVokRect{0, 0, 50, 20}};
};

TEST_F(KeyFocus, TheHolderHearsGainedAndGetsMappedKeysWithModifiers)
{
    // Works without a click: the request alone makes the control the listener and gives it the
    // focus.
    window.RequestKeyFocus(&edit);
    EXPECT_TRUE(window.HasKeyFocus(&edit));
    // The key code and the character are separate. The period key is 190 while its character is
    // 46, and keys such as Delete or the arrows give no character at all. The letter A gives code
    // 65 both shifted and with Ctrl, but with Ctrl held no Char follows.
    const struct {
        uint32_t keyval, modifiers, unshifted;
        probes::Log expected;
    } keys[] = {
        {GDK_KEY_period, 0, 0, {"edit KeyDown 190 m0", "edit Char 46", "edit KeyUp 190"}},
        {GDK_KEY_Delete, 0, 0, {"edit KeyDown 127 m0", "edit KeyUp 127"}},
        {GDK_KEY_Left, 0, 0, {"edit KeyDown 28 m0", "edit KeyUp 28"}},
        {GDK_KEY_Up, native::kModShift, 0, {"edit KeyDown 30 m1", "edit KeyUp 30"}},
        {GDK_KEY_A, native::kModShift, GDK_KEY_a, {"edit KeyDown 65 m1", "edit Char 65", "edit KeyUp 65"}},
        {GDK_KEY_a, native::kModCtrl, 0, {"edit KeyDown 65 m2", "edit KeyUp 65"}},
        {GDK_KEY_Return, 0, 0, {"edit KeyDown 13 m0", "edit KeyUp 13"}},
        {GDK_KEY_BackSpace, 0, 0, {"edit KeyDown 8 m0", "edit KeyUp 8"}},
    };
    log.clear();
    for (const auto& k : keys) {
        log.clear();
        // The third argument is the key's value without Shift, so that a shifted A can be matched
        // to its plain key.
        Native(window).TypeKey(k.keyval, k.modifiers, k.unshifted);
        EXPECT_EQ(log, k.expected) << std::hex << k.keyval;
    }
}

TEST_F(KeyFocus, HoldingAnArrowRepeats)
{
    window.RequestKeyFocus(&edit);
    log.clear();
    Native(window).KeyPress(GDK_KEY_Right);
    // A press without a release in between counts as a repeat, so three presses give one KeyDown
    // and two KeyRepeats.
    Native(window).KeyPress(GDK_KEY_Right);
    Native(window).KeyPress(GDK_KEY_Right);
    Native(window).KeyRelease(GDK_KEY_Right);
    EXPECT_EQ(log, (probes::Log{"edit KeyDown 29 m0", "edit KeyRepeat 29", "edit KeyRepeat 29", "edit KeyUp 29"}));
}

TEST_F(KeyFocus, AskingAgainOnlyRefocusesAndAnotherHolderTakesOver)
{
    window.RequestKeyFocus(&edit);
    EXPECT_EQ(log, (probes::Log{"edit FocusGained"}));
    log.clear();
    // The control already has the focus, so it is not told again.
    window.RequestKeyFocus(&edit);
    EXPECT_TRUE(log.empty());
    ProbeControl other("other", log, CVokRect{0, 30, 50, 50});
    layer.AddControl(&other, false);
    // The old holder hears its loss before the new one hears its gain, so the two never both
    // believe they have the focus.
    window.RequestKeyFocus(&other);
    EXPECT_EQ(log, (probes::Log{"edit FocusLost", "other FocusGained"}));
    EXPECT_FALSE(window.HasKeyFocus(&edit));
    EXPECT_TRUE(window.HasKeyFocus(&other));
    // Other is a local of this test and must leave the layer before it is destroyed.
    layer.RemoveControl(&other);
}

TEST_F(KeyFocus, RightClickMovesTheFocusToTheWindowUnlessTheCaptureIsHeld)
{
    window.RequestKeyFocus(&edit);
    ProbeControl holder("holder", log, CVokRect{});
    VokGetMouse()->SetCapture(&holder, &window);
    log.clear();
    // The client area starts at 10 + 1, 10 + 24, so 80,80 is screen 91,114. The captured press
    // goes to the holder and does not touch the key focus.
    Native(window).MouseDown(MouseButton::kRight, 80, 80);
    EXPECT_EQ(log, (probes::Log{"holder ScreenRDown 91,114"}));
    EXPECT_TRUE(window.HasKeyFocus(&edit));
    VokGetMouse()->ReleaseCapture();
    log.clear();
    clock.Advance(1000);  // not a double click
    // The point lies outside the edit control, whose rectangle ends at 50,20. The layer here is a
    // plain one that logs nothing, so the focus loss is the only entry.
    Native(window).MouseDown(MouseButton::kRight, 80, 80);
    EXPECT_EQ(log, (probes::Log{"edit FocusLost"}));
    EXPECT_FALSE(window.HasKeyFocus(&edit));
    // The holder is kept: asking again gives the focus back.
    log.clear();
    window.RequestKeyFocus(&edit);
    EXPECT_EQ(log, (probes::Log{"edit FocusGained"}));
}

TEST_F(KeyFocus, LeftClicksNeverMoveTheFocus)
{
    window.RequestKeyFocus(&edit);
    log.clear();
    // The click lands outside the edit control, where a right click would have taken its focus.
    Native(window).Click(MouseButton::kLeft, 80, 80);
    EXPECT_TRUE(window.HasKeyFocus(&edit));
}

TEST_F(KeyFocus, ReleasingTellsTheHolderOnce)
{
    window.RequestKeyFocus(&edit);
    log.clear();
    // Unlike a right click, a release also drops the listener, so the key typed below reaches
    // nobody.
    window.ReleaseKeyFocus(&edit);
    EXPECT_EQ(log, (probes::Log{"edit FocusLost"}));
    EXPECT_EQ(window.GetKeyFocus()->GetListener(), nullptr);
    log.clear();
    Native(window).TypeKey(GDK_KEY_a);
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyFocus, DeactivatingTheWindowLosesTheFocus)
{
    window.RequestKeyFocus(&edit);
    log.clear();
    Native(window).SetActive(false);
    EXPECT_EQ(log, (probes::Log{"edit FocusLost"}));
    // Becoming active again does not bring the focus back; the control would have to ask for it.
    Native(window).SetActive(true);
    EXPECT_FALSE(window.HasKeyFocus(&edit));
}

TEST_F(KeyFocus, DestroyingTheWindowTellsTheHolderOnlyIfItHadTheFocus)
{
    window.RequestKeyFocus(&edit);
    log.clear();
    layer.RemoveAllControls();
    log.clear();
    // The control is no longer on a layer, yet the window accepts it as listener. Destroying the
    // window must then tell it directly.
    window.RequestKeyFocus(&edit);
    log.clear();
    window.Destroy();
    EXPECT_EQ(log, (probes::Log{"edit FocusLost"}));

    CVokWindow second;
    ASSERT_TRUE(second.Create("Second", 10, 10, 50, 50, 0, nullptr, nullptr));
    second.RequestKeyFocus(&edit);
    // The control hears its loss here, and that entry is cleared. It stays the listener without
    // having the focus, so destroying the window has nothing more to tell it.
    VokSetFocus(&second, false);  // the focus moves to the window itself
    log.clear();
    second.Destroy();
    EXPECT_TRUE(log.empty());
}

// Keys reaching the window itself: the special keys go to the keyboard service.
class KeyListener : public CVokKeyListener {
public:
    // Keeps a reference to the log, which must outlive the listener.
    explicit KeyListener(probes::Log& log) : m_log(log) {}
    bool OnKey(CVokKey*, uint32_t key, uint32_t) override
    {
        m_log.push_back("OnKey " + std::to_string(key));
        return true;
    }

private:
    probes::Log& m_log;
};

TEST_F(KeyFocus, WithoutAKeyFocusSpecialKeysReachTheKeyboardServiceAndTheirCharactersDoNot)
{
    KeyListener listener(log);
    // No control has asked for the key focus in this test, so typed keys go past the window to
    // this listener.
    VokGetKey()->SetListener(&listener);
    log.clear();
    // Special keys arrive by key code: Escape as 27 and Left as 37, not the 28 a focused control
    // gets for Left. The letter a arrives as its character, 97. A typed percent sign has the same
    // number as Left, so passing it on would look like an arrow key.
    Native(window).TypeKey(GDK_KEY_Escape);
    Native(window).TypeKey(GDK_KEY_Left);
    Native(window).TypeKey(GDK_KEY_a);
    Native(window).TypeKey(GDK_KEY_period);  // '.' is 46, the Delete key's code: never passed on
    Native(window).TypeKey(GDK_KEY_percent, native::kModShift, GDK_KEY_5);  // '%' is 37
    EXPECT_EQ(log, (probes::Log{"OnKey 27", "OnKey 37", "OnKey 97"}));
    // The listener is local, so the service must forget it before the test ends.
    VokGetKey()->SetListener(nullptr);
}

TEST_F(KeyFocus, ReleasingTheKeyboardFocusLeavesTheKeyFocusUnfocused)
{
    window.RequestKeyFocus(&edit);
    log.clear();
    // Goes through the keyboard service rather than the window, and the focused control still
    // hears its loss.
    VokGetKey()->ReleaseFocus();
    EXPECT_EQ(log, (probes::Log{"edit FocusLost"}));
    EXPECT_EQ(VokGetFocus().window, nullptr);
}

TEST_F(KeyFocus, CursorIndicesOutsideTheTableChangeNothing)
{
    // VokSetCursor returns the index it replaced, here 0. For 18 and -1, which are outside the
    // table, it hands the argument back and index 10 stays current, as the later call with 4
    // confirms by returning 10.
    EXPECT_EQ(VokSetCursor(10), 0);
    EXPECT_EQ(Native(window).Cursor(), native::CursorShape::kHand);
    EXPECT_EQ(VokSetCursor(18), 18);
    EXPECT_EQ(VokSetCursor(-1), -1);
    EXPECT_EQ(VokGetCursor(), 10);
    EXPECT_EQ(VokSetCursor(4), 10);
    EXPECT_EQ(Native(window).Cursor(), native::CursorShape::kIBeam);
    // Leaves index 0 current, the value the first call of this test expects to find.
    VokSetCursor(0);
}

}  // namespace
