/*
 * Exercises the level meter by feeding it values and stepping its time by hand with Tick, so the
 * decay and the peak hold come out the same on each run. A new value can raise the level at once,
 * but only Tick lowers it, at 75 dB per second. The peak stays for 500 ms of ticks and then goes.
 * The drawing tests read pixels from a gradient bar whose red channel gives the column.
 */
#include "controls/meter/VokCtrlHorizontalVuMeter.h"
#include "controls/meter/YmControlHorizontalVuMeter.h"

#include "support/WidgetTesting.h"

#include <cmath>
#include <limits>

namespace {

class VuMeter : public widgets::WidgetFixture {
protected:
    // -48 .. 0 dB over a 100-pixel bar, 75 dB/s, peak held 500 ms.
    VokVuMeterParameters Parameters(float direct = 1.0f) const
    {
        VokVuMeterParameters p;
        p.x = 10;
        p.y = 50;
        p.bar = bar.get();
        p.minimum = -48.0f;
        p.maximum = 0.0f;
        p.direct = direct;
        p.decay = 75.0f;
        p.peakHold = 500;
        return p;
    }
    void Create(float direct = 1.0f)
    {
        const VokVuMeterParameters p = Parameters(direct);
        ASSERT_TRUE(meter.Create(&p, 1, 0));
        Place(meter);
    }

    std::unique_ptr<CVokBmp> bar = widgets::MakeGradient(100, 6);
    CVokCtrlHorizontalVuMeter meter;
};

TEST_F(VuMeter, AmplitudesBecomeDecibels)
{
    Create(0.0f);
    // With direct at 0 the input is an amplitude: 20 * log10(0.5) = -6.02 dB. With 1, as in the
    // other tests, it is taken as decibels.
    meter.SetFloatValue(0.5f, true);
    EXPECT_NEAR(meter.GetFloatValue(), -6.0206f, 1e-3);
    meter.SetFloatValue(0.0f, true);  // minus infinity: no change
    EXPECT_NEAR(meter.GetFloatValue(), -6.0206f, 1e-3);
    meter.SetFloatValue(1.0f, true);
    EXPECT_FLOAT_EQ(meter.GetFloatValue(), 0.0f);
    meter.SetFloatValue(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FLOAT_EQ(meter.GetFloatValue(), 0.0f);
}

TEST_F(VuMeter, DrawsTheBarAndThePeakColumn)
{
    Create();
    meter.SetFloatValue(-12.0f, true);
    // (-12 + 48) / 48 * 100 = 75 pixels, so the last lit column, and the peak, is 74.
    EXPECT_EQ(meter.BarLength(), 75);
    EXPECT_EQ(meter.PeakColumn(), 74);
    Draw(meter);
    EXPECT_EQ((Pixel(10 + 74, 52) >> 16) & 0xFF, 74u);  // the bar's own column 74
    EXPECT_EQ(Pixel(10 + 75, 52), 0u);
    // Fallen below the peak, the column stays at 74 by itself.
    meter.Tick(60);
    Draw(meter);
    EXPECT_LT(meter.BarLength(), 74);
    EXPECT_EQ((Pixel(10 + 74, 52) >> 16) & 0xFF, 74u);
    EXPECT_EQ(Pixel(10 + 73, 52), 0u);
}

TEST_F(VuMeter, LevelFallsToItsFloorAfterTwentyTwoTicks)
{
    Create();
    meter.SetFloatValue(0.0f, true);
    for (int tick = 1; tick <= 22; ++tick) {
        meter.Tick(30);
        // A tick costs 75 * 0.03 = 2.25 dB. After 21 ticks the level is -47.25, and the 22nd would
        // pass the floor and is held at exactly -48, so the comparison can be exact.
        EXPECT_EQ(meter.GetFloatValue() == -48.0f, tick == 22) << tick;
    }
}

TEST_F(VuMeter, ThePeakGoesAtTheSeventeenthTick)
{
    Create();
    meter.SetFloatValue(-3.0f, true);
    for (int tick = 1; tick <= 17; ++tick) {
        meter.Tick(30);
        // 16 ticks use 480 of the 500 ms; the 17th ends the hold, and a negative column means no
        // peak.
        EXPECT_EQ(meter.PeakColumn() < 0, tick == 17) << tick;
    }
    EXPECT_FLOAT_EQ(meter.GetPeak(), -48.0f);
}

TEST_F(VuMeter, UpdatesNeverLowerTheLevelAndAnEqualPeakRestartsTheHold)
{
    Create();
    meter.SetFloatValue(-10.0f, true);
    meter.Tick(300);
    EXPECT_EQ(meter.GetPeakCountdown(), 200);
    meter.SetFloatValue(-40.0f, true);  // lower than the level: no new peak
    EXPECT_EQ(meter.GetPeakCountdown(), 200);
    // 300 ms took off 22.5 dB, so this is -32.5, and the -40 above changed nothing.
    const float level = meter.GetFloatValue();
    meter.SetFloatValue(-10.0f, true);  // the peak again
    EXPECT_EQ(meter.GetPeakCountdown(), 500);
    EXPECT_FLOAT_EQ(meter.GetFloatValue(), -10.0f);
    EXPECT_LT(level, -10.0f);
}

TEST_F(VuMeter, CreateRefusesBoundsThatDoNotDivideTheBar)
{
    VokVuMeterParameters p = Parameters();
    // Equal bounds leave a range of 0 to divide by.
    p.maximum = p.minimum;
    CVokCtrlHorizontalVuMeter m;
    EXPECT_FALSE(m.Create(&p, 0, 0));
    p = Parameters();
    p.bar = nullptr;
    EXPECT_FALSE(m.Create(&p, 0, 0));
}

TEST_F(VuMeter, AnIdleMeterDrawsNothingTick)
{
    VuMeterDescriptor d;
    d.x = 10;
    d.y = 100;
    d.bitmap = bar.get();
    d.minimum = -48.0f;
    d.maximum = 0.0f;
    d.direct = 1;
    d.decay = 75.0f;
    d.peakHold = 500;
    CYmControlHorizontalVuMeter editor;
    ASSERT_TRUE(editor.Create(&d, 3, 14, nullptr));
    ASSERT_TRUE(layer.AddControl(&editor, false));
    editor.SetListener(&reports);
    editor.Show(true);
    editor.Tick(30);
    EXPECT_FALSE(editor.IsDirty());
    for (int i = 0; i < 10; ++i) {
        editor.Tick(30);
        EXPECT_FALSE(editor.IsDirty());
    }
    editor.Disable(true);
    editor.SetFloatValue(0.0f, true);
    // No time passes, so the level stays at 0 dB and covers column 0. The pixel is read without a
    // Draw call, and its alpha of 0x80 is the half opacity of a disabled control.
    editor.Tick(0);
    EXPECT_EQ(Pixel(10, 102) >> 24, 0x80u);
    editor.Destroy();
}

}  // namespace
