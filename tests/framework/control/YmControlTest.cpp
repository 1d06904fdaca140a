/*
 * Checks the editor control that sits between a widget and an outside listener. Values exist in
 * two units: the widget counts from 0 in fine steps, the editor in whole units from its own
 * minimum, and the control converts by its scale in both directions. The control is the widget's
 * listener, so a request arrives there first, is applied to the widget and is then reported
 * outside in editor units. The test classes combine a clamping widget with such a control and log
 * the reports. Names, bindings and skin bitmaps are tested at the end.
 */
#include "framework/managers/Q4470ResourceManager.h"
#include "framework/windows/YmControl.h"
#include "platform/graphics/VokBmp.h"
#include "platform/window/VokControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A widget that clamps its value, as value widgets do.
class ClampingWidget : public CVokControl {
public:
    // Clamps to the widget's own range and ignores the second argument. Wheel and key tests rely
    // on this at both ends.
    void SetValue(int value, bool) override { m_value = std::clamp(value, m_min, m_max); }
};

// An editor control with a chosen scale (0: plain), over the clamping widget.
class ScaledControl : public ClampingWidget, public CYmControl {
public:
    explicit ScaledControl(int scale) : m_scale(scale) {}
    bool Create(int minimum, int maximum, const ControlBinding* binding = nullptr)
    {
        // Runs before the widget is created, so the control already knows its widget and binding
        // when creation begins.
        BeginCreate(this, binding);
        if (!CVokControl::Create(CVokRect{0, 0, 20, 20}, 0, 0)) return false;
        // A scale of 0 leaves the widget's range alone, which the tests of names and relayed
        // reports use.
        if (m_scale > 0) InitScaledRange(minimum, maximum);
        return true;
    }
    void Start(int value) { SetScaledStartValue(value); }
    int GetValueScale() const override { return m_scale; }
    int GetControlType() const override { return m_scale == 8 ? 0 : 7; }
    using CYmControl::GetMax;
    using CYmControl::GetMin;
    using CYmControl::GetValue;
    using CYmControl::SetListener;
    using CYmControl::SetValue;
    // Both bases have a GetValue, and the using declarations pick the one in editor units. The
    // qualified call reads the raw widget position instead.
    int WidgetValue() const { return ClampingWidget::GetValue(); }
    int WidgetMax() const { return ClampingWidget::GetMax(); }

private:
    int m_scale;
};

// Records every report as its name and arguments.
class RecordingListener : public CVokControlListener {
public:
    void OnValueChange(CVokControl*, int value) override { Note("value " + std::to_string(value)); }
    void OnTextEnter(CVokControl*, const char* text) override { Note(std::string("text ") + text); }
    bool OnGetDefaultValue(CVokControl*, int* value) override
    {
        // Logged before the answer is given; defaultValue is in editor units, and converting it is
        // the control's job.
        Note("default");
        *value = defaultValue;
        return true;
    }
    void OnBeginChange(CVokControl*) override { Note("begin"); }
    void OnEndChange(CVokControl*) override { Note("end"); }
    bool OnMouseLDown(CVokControl*, int x, int, uint32_t) override { return Note("ldown " + std::to_string(x)); }
    bool OnMouseLDblClk(CVokControl*, int, int, uint32_t) override { return Note("ldbl"); }
    bool OnMouseLUp(CVokControl*, int, int, uint32_t) override { return Note("lup"); }
    bool OnMouseRDown(CVokControl*, int, int, uint32_t) override { return Note("rdown"); }
    bool OnMouseRUp(CVokControl*, int, int, uint32_t) override { return Note("rup"); }
    bool OnMouseMove(CVokControl*, int, int, uint32_t) override { return Note("move"); }
    bool OnCaptureLost(CVokControl*) override { return Note("capture lost"); }
    bool OnMouseWheel(CVokControl*, int, int, int, int delta, uint32_t) override
    {
        return Note("wheel " + std::to_string(delta));
    }
    bool OnDragEnter(CVokControl*, CVokDragData*, int, int, uint32_t, int*) override { return Note("drag enter"); }
    bool OnDragOver(CVokControl*, CVokDragData*, int, int, uint32_t, int*) override { return Note("drag over"); }
    bool OnDragLeave(CVokControl*) override { return Note("drag leave"); }
    bool OnDrop(CVokControl*, CVokDragData*, int, int, uint32_t, int*) override { return Note("drop"); }
    void OnKeyFocusGained(CVokControl*) override { Note("focus gained"); }
    void OnKeyFocusLost(CVokControl*) override { Note("focus lost"); }
    bool OnKeyDown(CVokControl*, uint32_t key, uint32_t, uint32_t) override { return Note("key " + std::to_string(key)); }
    bool OnKeyRepeat(CVokControl*, uint32_t, uint32_t, uint32_t) override { return Note("repeat"); }
    bool OnKeyUp(CVokControl*, uint32_t, uint32_t, uint32_t) override { return Note("keyup"); }
    bool OnChar(CVokControl*, uint32_t) override { return Note("char"); }
    bool OnListNotify(CVokControl*, int code, int, void*) override { return Note("list " + std::to_string(code)); }

    // Answers true so that a handler can log and claim the event in one statement. A false seen by
    // a test therefore comes from the control, not from this listener.
    bool Note(const std::string& what)
    {
        log.push_back(what);
        return true;
    }
    std::vector<std::string> log;
    int defaultValue = 0;
};

struct RangeCase {
    int scale, minimum, maximum;
    // The expected upper end in widget units, (maximum - minimum) * scale; the lower end is 0.
    int widgetMax;
    int editorValue, widgetValue;
};

class ScaledRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ScaledRange, EditorUnitsMapOntoTheFinerWidgetRange)
{
    const RangeCase& c = GetParam();
    ScaledControl control(c.scale);
    ASSERT_TRUE(control.Create(c.minimum, c.maximum));
    EXPECT_EQ(control.WidgetMax(), c.widgetMax);
    control.SetValue(c.editorValue, false);
    EXPECT_EQ(control.WidgetValue(), c.widgetValue);
    // Reading back has to give the same editor value, since whole editor units fall exactly on
    // widget steps.
    EXPECT_EQ(control.GetValue(), c.editorValue);
    EXPECT_EQ(control.GetMin(), c.minimum);
    EXPECT_EQ(control.GetMax(), c.maximum);
}

// For -64 to 63 at scale 8 the range is 127 * 8 = 1016, and the value 0 lies at 64 * 8 = 512. For
// 10 to 20 at scale 4 it is 10 * 4 = 40, and 13 lies at 3 * 4 = 12.
INSTANTIATE_TEST_SUITE_P(KnobsAndFaders, ScaledRange,
                         ::testing::Values(RangeCase{8, -64, 63, 1016, -64, 0}, RangeCase{8, -64, 63, 1016, 63, 1016},
                                           RangeCase{8, -64, 63, 1016, 0, 512}, RangeCase{4, 10, 20, 40, 10, 0},
                                           RangeCase{4, 10, 20, 40, 20, 40}, RangeCase{4, 10, 20, 40, 13, 12}));

TEST(YmControl, WidgetValueBetweenStepsReadsTheLowerEditorValue)
{
    ScaledControl knob(8);
    ASSERT_TRUE(knob.Create(-64, 63));
    // Seven eighths of a step still round down to the minimum: 7 / 8 = 0, so -64. At 8 the next
    // unit is reached, -64 + 1 = -63.
    knob.ClampingWidget::SetValue(7, false);
    EXPECT_EQ(knob.GetValue(), -64);
    knob.ClampingWidget::SetValue(8, false);
    EXPECT_EQ(knob.GetValue(), -63);
}

TEST(YmControl, FaderStartsAtTheLayoutValue)
{
    ScaledControl fader(4);
    ASSERT_TRUE(fader.Create(10, 20));
    fader.Start(15);
    // (15 - 10) * 4 = 20 in widget units.
    EXPECT_EQ(fader.WidgetValue(), 20);
    EXPECT_EQ(fader.GetValue(), 15);
}

TEST(YmControl, RangeChangesKeepTheWidgetStartingAtZero)
{
    ScaledControl knob(8);
    ASSERT_TRUE(knob.Create(0, 10));
    // Moving the minimum stretches the widget range upwards: (10 + 10) * 8 = 160. Raising the
    // maximum to 20 then gives (20 + 10) * 8 = 240, with the widget still starting at 0.
    knob.CYmControl::SetMin(-10, false);
    EXPECT_EQ(knob.WidgetMax(), 160);
    knob.CYmControl::SetMax(20, false);
    EXPECT_EQ(knob.WidgetMax(), 240);
    EXPECT_EQ(knob.ClampingWidget::GetMin(), 0);
}

TEST(YmControl, ScaledRequestIsAppliedAndReportedInEditorUnits)
{
    ScaledControl knob(8);
    ASSERT_TRUE(knob.Create(-64, 63));
    // Without an outside listener a request changes nothing.
    knob.OnValueChange(&knob, 80);
    // The widget stays where it was: without somebody to report to, the request is not even
    // applied.
    EXPECT_EQ(knob.WidgetValue(), 0);
    RecordingListener listener;
    knob.SetListener(&listener);
    knob.OnValueChange(&knob, 80);
    EXPECT_EQ(knob.WidgetValue(), 80);
    // Both positions read as the same unit: 80 / 8 = 10 and 84 / 8 = 10, each -64 + 10 = -54. The
    // widget follows the finer movement, but the listener hears about the value once.
    knob.OnValueChange(&knob, 84);  // the same editor value: applied, not reported
    EXPECT_EQ(knob.WidgetValue(), 84);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"value -54"}));
}

TEST(YmControl, OwnersDefaultIsConvertedToWidgetUnits)
{
    ScaledControl fader(4);
    ASSERT_TRUE(fader.Create(10, 20));
    RecordingListener listener;
    listener.defaultValue = 12;
    fader.SetListener(&listener);
    int value = 0;
    EXPECT_TRUE(fader.OnGetDefaultValue(&fader, &value));
    // The listener answers 12 in editor units, which the fader passes on as (12 - 10) * 4 = 8.
    EXPECT_EQ(value, 8);
}

struct WheelCase {
    int delta;
    uint32_t modifiers;
    int start, expected;
};

class ScaledWheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(ScaledWheel, OneNotchMovesOneUnitWithShiftElseATwelfth)
{
    ScaledControl knob(8);
    ASSERT_TRUE(knob.Create(-64, 63));
    RecordingListener listener;
    knob.SetListener(&listener);
    knob.ClampingWidget::SetValue(GetParam().start, false);
    const bool handled = knob.HandleScaledWheel(GetParam().delta, GetParam().modifiers, false);
    EXPECT_EQ(knob.WidgetValue(), GetParam().expected);
    // The wheel counts as handled only if the widget moved, so a notch against the end of the
    // range answers false.
    EXPECT_EQ(handled, GetParam().expected != GetParam().start);
}

// With shift a notch is one editor unit, 8 widget steps: 512 becomes 520. Without it a notch is a
// twelfth of the range, 1016 / 12 = 84 rounded down: 512 becomes 596, while 40 - 84 is clamped to
// 0.
INSTANTIATE_TEST_SUITE_P(Notches, ScaledWheel,
                         ::testing::Values(WheelCase{120, 1, 512, 520}, WheelCase{-120, 1, 512, 504},
                                           WheelCase{120, 0, 512, 596}, WheelCase{-120, 0, 40, 0},
                                           WheelCase{120, 0, 1016, 1016}));

TEST(YmControl, ArrowKeysStepTheWidgetUnlessCaptured)
{
    ScaledControl fader(4);
    ASSERT_TRUE(fader.Create(10, 20));
    RecordingListener listener;
    fader.SetListener(&listener);
    // The second argument is the step in widget units. One step of four reads as the same editor
    // value, so nothing is logged.
    EXPECT_TRUE(fader.HandleScaledKey(30, 1, false));  // up one fine step: the editor value stays
    EXPECT_EQ(fader.WidgetValue(), 1);
    // 1 + 3 = 4 completes an editor unit, which produces the report "value 11"; the way back to 0
    // produces "value 10".
    EXPECT_TRUE(fader.HandleScaledKey(29, 3, false));  // right
    EXPECT_EQ(fader.WidgetValue(), 4);
    EXPECT_TRUE(fader.HandleScaledKey(28, 4, false));  // left
    // An arrow key is taken even when the widget is already at its end, unlike a wheel notch,
    // which then answers false.
    EXPECT_TRUE(fader.HandleScaledKey(31, 1, false));  // down, clamped: no request
    EXPECT_EQ(fader.WidgetValue(), 0);
    EXPECT_FALSE(fader.HandleScaledKey('A', 1, false));
    // The last argument says the control is captured; the key is then refused and the value stays.
    EXPECT_FALSE(fader.HandleScaledKey(30, 1, true));
    EXPECT_EQ(fader.WidgetValue(), 0);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"value 11", "value 10"}));
}

TEST(YmControl, EveryReportIsRelayedButTheLostCapture)
{
    ScaledControl control(0);
    ASSERT_TRUE(control.Create(0, 0));
    RecordingListener listener;
    control.SetListener(&listener);
    // The widget reports to the control itself. The listener set from outside is kept apart and is
    // reached only through the relay.
    EXPECT_EQ(control.CVokControl::GetListener(), static_cast<CVokControlListener*>(&control));
    int effect = 0;
    int value = 0;
    // Goes through the listener interface, the way the widget's own reports reach the control.
    CVokControlListener& face = control;
    face.OnValueChange(&control, 5);
    face.OnTextEnter(&control, "abc");
    EXPECT_TRUE(face.OnGetDefaultValue(&control, &value));
    face.OnBeginChange(&control);
    face.OnEndChange(&control);
    EXPECT_TRUE(face.OnMouseLDown(&control, 3, 4, 0));
    EXPECT_TRUE(face.OnMouseLDblClk(&control, 0, 0, 0));
    EXPECT_TRUE(face.OnMouseLUp(&control, 0, 0, 0));
    EXPECT_TRUE(face.OnMouseRDown(&control, 0, 0, 0));
    EXPECT_TRUE(face.OnMouseRUp(&control, 0, 0, 0));
    EXPECT_TRUE(face.OnMouseMove(&control, 0, 0, 0));
    // The recorder would answer true and log this, so the false and the gap in the log show that
    // the control keeps a lost capture to itself.
    EXPECT_FALSE(face.OnCaptureLost(&control));
    EXPECT_TRUE(face.OnMouseWheel(&control, 0, 0, 0, -120, 0));
    EXPECT_TRUE(face.OnDragEnter(&control, nullptr, 0, 0, 0, &effect));
    EXPECT_TRUE(face.OnDragOver(&control, nullptr, 0, 0, 0, &effect));
    EXPECT_TRUE(face.OnDragLeave(&control));
    EXPECT_TRUE(face.OnDrop(&control, nullptr, 0, 0, 0, &effect));
    face.OnKeyFocusGained(&control);
    face.OnKeyFocusLost(&control);
    EXPECT_TRUE(face.OnKeyDown(&control, 13, 0, 0));
    EXPECT_TRUE(face.OnKeyRepeat(&control, 13, 0, 0));
    EXPECT_TRUE(face.OnKeyUp(&control, 13, 0, 0));
    EXPECT_TRUE(face.OnChar(&control, 'a'));
    EXPECT_TRUE(face.OnListNotify(&control, 4, 0, nullptr));
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"value 5", "text abc", "default", "begin", "end", "ldown 3", "ldbl", "lup",
                                        "rdown", "rup", "move", "wheel -120", "drag enter", "drag over", "drag leave",
                                        "drop", "focus gained", "focus lost", "key 13", "repeat", "keyup", "char",
                                        "list 4"}));
}

TEST(YmControl, WithoutAListenerReportsAnswerFalse)
{
    ScaledControl control(0);
    ASSERT_TRUE(control.Create(0, 0));
    int value = 0;
    // With nobody to ask, the control supplies no default and claims no events, which leaves them
    // to whoever called.
    EXPECT_FALSE(control.OnGetDefaultValue(&control, &value));
    EXPECT_FALSE(control.OnMouseLDown(&control, 0, 0, 0));
    EXPECT_FALSE(static_cast<CVokControlListener&>(control).OnKeyDown(&control, 13, 0, 0));
}

TEST(YmControl, NamesKeepFifteenCharactersAndNeedABinding)
{
    ScaledControl unbound(0);
    ASSERT_TRUE(unbound.Create(0, 0));
    // Twenty letters go in and the first fifteen are kept.
    unbound.SetName("ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(unbound.GetName(), "ABCDEFGHIJKLMNO");
    // The stored name is equal, yet the answer is false, because matching by name is open only to
    // controls with a binding.
    EXPECT_FALSE(unbound.HasName("ABCDEFGHIJKLMNO"));
    EXPECT_FALSE(unbound.HasBinding());

    const ControlBinding binding = MakeControlBinding("P.Level", 1, 2, -1, 3);
    ScaledControl bound(0);
    ASSERT_TRUE(bound.Create(0, 0, &binding));
    EXPECT_TRUE(bound.HasBinding());
    EXPECT_TRUE(bound.HasName("P.Level"));
    // The whole name has to match; a prefix is not enough.
    EXPECT_FALSE(bound.HasName("P.Lev"));
    EXPECT_EQ(bound.GetBinding().item, 2);
    // Destroying the control also forgets its binding and name, so it can no longer be found by
    // name afterwards. The group goes back to -1.
    bound.DestroyControl();
    EXPECT_FALSE(bound.HasBinding());
    EXPECT_STREQ(bound.GetName(), "");
    EXPECT_EQ(bound.GetBinding().group, -1);
    EXPECT_FALSE(bound.IsCreated());
}

TEST(YmControl, WithoutAWidgetGettersAnswerDefaults)
{
    // Never goes through BeginCreate, so there is no widget behind it and the getters fall back to
    // fixed answers, a range of 0 to 127.
    class Bare : public CYmControl {} bare;
    EXPECT_EQ(bare.GetValue(), 0);
    EXPECT_EQ(bare.GetMin(), 0);
    EXPECT_EQ(bare.GetMax(), 127);
    bare.SetValue(5, true);
    bare.SetEnabled(false);
    bare.HighlightOn();
    // The highlight is remembered in the control itself, so it holds even without a widget to show
    // it.
    EXPECT_TRUE(bare.IsHighlighted());
    EXPECT_EQ(bare.GetControlType(), -1);
    EXPECT_TRUE(bare.GetFocusFrame());
    EXPECT_EQ(bare.GetWidget(), nullptr);
}

TEST(YmControl, SkinBitmapMustExistAndHavePixels)
{
    // Bitmaps are looked up by name in the resource manager, so it has to be acquired first and
    // released again at the end.
    ASSERT_TRUE(CQ4470ResourceManager::Acquire());
    ControlDescriptor record;
    EXPECT_EQ(CYmControl::ResolveSkinBitmap(record), nullptr);
    std::strcpy(record.bitmapName, "ButtonUpSmall");
    EXPECT_EQ(CYmControl::ResolveSkinBitmap(record), GetYmBitmap("ButtonUpSmall"));
    std::strcpy(record.bitmapName, "NoSuchStrip");
    EXPECT_EQ(CYmControl::ResolveSkinBitmap(record), nullptr);
    // Never given a size, so it has no pixels and is turned down even though the record points at
    // it.
    CVokBmp empty;
    record.bitmap = &empty;
    EXPECT_EQ(CYmControl::ResolveSkinBitmap(record), nullptr);
    CVokBmp own;
    ASSERT_TRUE(own.Create(4, 4));
    record.bitmap = &own;
    // The name in the record still leads nowhere, so the result can come only from the record's
    // own bitmap, which now has pixels.
    EXPECT_EQ(CYmControl::ResolveSkinBitmap(record), &own);
    CQ4470ResourceManager::Release();
}

}  // namespace
