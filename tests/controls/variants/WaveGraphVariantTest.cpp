#include "controls/variants/Q4470ControlWaveGraph.h"

#include "device/data/Q4470SampleData.h"
#include "support/WidgetTesting.h"

namespace {

class WaveGraphVariant : public widgets::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        WaveGraphDescriptor d;
        d.x = 10;
        d.y = 20;
        d.width = 100;
        d.height = 40;
        d.waveColour = 0xFFFFFFFF;
        ASSERT_TRUE(graph.Create(&d, 0, 19, nullptr));
        ASSERT_TRUE(layer.AddControl(&graph, false));
        graph.Show(true);
        slot.Reset();
    }
    void Recorded(int frames)
    {
        ASSERT_TRUE(slot.SetSampleFrames(frames));
        ASSERT_TRUE(slot.SetTempoMode(0));
        slot.UpdateLength();
    }

    CQ4470SampleData slot;
    CQ4470ControlWaveGraph graph;
};

TEST_F(WaveGraphVariant, FramesPerColumnComeFromThePlayLength)
{
    const struct {
        int frames, perColumn;
    } cases[] = {{16000, 160}, {50, 1}, {0, 1}, {CQ4470SampleData::kCapacity, 6717}};
    for (const auto& c : cases) {
        Recorded(c.frames);
        graph.SetSampleData(&slot, true);
        EXPECT_EQ(graph.GetSamplesPerPixel(), c.perColumn) << c.frames;
        EXPECT_EQ(graph.GetEndFrame(), slot.GetEndFrame());
        EXPECT_EQ(graph.GetMax(), CQ4470SampleData::kCapacity);
        EXPECT_EQ(graph.GetStripHeight(), 20);
    }
    graph.SetSampleData(nullptr, true);  // ignored
    EXPECT_EQ(graph.GetSampleData(), &slot);
}

TEST_F(WaveGraphVariant, ColumnsAreSlicesOfTheColumnBitmapAndStopAtTheEndFrame)
{
    auto column = widgets::MakeGradient(1, 20);  // green = row
    graph.SetColumnBitmap(column.get(), true);
    Recorded(50);  // 1 frame a column, ending at frame 50
    for (int f = 0; f < 2000; ++f) {
        slot.SetSample(f, 0, 32767);
        slot.SetSample(f, 1, -32768);
    }
    graph.SetSampleData(&slot, true);
    Draw(graph);
    // Channel 0: the column reaches from the top of the strip to the centre, taken from the
    // bitmap's same rows.
    EXPECT_EQ((Pixel(10, 20) >> 8) & 0xFF, 0u);
    EXPECT_EQ((Pixel(10, 29) >> 8) & 0xFF, 9u);
    EXPECT_EQ(Pixel(10, 30), 0u);
    // Frames after the end frame are not drawn, although the buffer holds more.
    EXPECT_EQ((Pixel(10 + 49, 20) >> 24), 0xFFu);
    EXPECT_EQ(Pixel(10 + 50, 20), 0u);
    EXPECT_EQ(Pixel(10 + 50, 30), 0xFFFFFFFFu);  // the centre line
}

}  // namespace
