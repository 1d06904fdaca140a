/*
 * Draws a wave graph into the fixture's layer and reads the pixels back to see which rows of a
 * column carry the wave colour. The tests cover the scaling of samples to rows, the centre line
 * where there is nothing to draw, and the agreement of both ways of reading samples. The last two
 * follow mouse presses and drags to the listener.
 */
#include "controls/wave/YmControlDragArea.h"
#include "controls/wave/YmControlWaveGraph.h"

#include "device/data/YmAudioData.h"
#include "support/WidgetTesting.h"

namespace {

// Fully opaque, so a drawn pixel can be compared with it exactly.
constexpr uint32_t kWave = 0xFF20E040;

// A frame size the direct reading does not know: every sample is read through GetSample, as
// buffers of other formats are.
class ReadBySample : public CYmAudioData {
public:
    int32_t GetFrameSize() const override { return 0; }
};

// A buffer whose format claims no full scale.
class NoFullScale : public CYmAudioData {
public:
    int32_t GetFullScale() const override { return 0; }
};

class WaveGraph : public widgets::WidgetFixture {
protected:
    // The graph sits at 10,20, which the pixel positions in the tests build on. The 1 passed to
    // its Create is the number that begins its lines in the report log.
    void Create(CYmControlWaveGraph& graph, int width, int height)
    {
        WaveGraphDescriptor d;
        d.x = 10;
        d.y = 20;
        d.width = width;
        d.height = height;
        d.waveColour = kWave;
        ASSERT_TRUE(graph.Create(&d, 1, 19, nullptr));
        ASSERT_TRUE(layer.AddControl(&graph, false));
        graph.SetListener(&reports);
        graph.Show(true);
    }
    static void Fill(CYmAudioData& data, int channels, int frames, int32_t (*sample)(int frame, int channel))
    {
        ASSERT_TRUE(data.SetChannels(channels, false));
        ASSERT_TRUE(data.SetFrameCount(frames, true));
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) data.SetSample(f, c, sample(f, c));
    }
    // Which rows of a column carry the wave colour, as "top..bottom" (exclusive), or "" for none.
    std::string ColumnSpan(int x, int top, int height) const
    {
        // Rows are counted from top, and last is moved up by one to make the end exclusive. Only
        // the outermost rows are kept, so rows between them are not checked.
        int first = -1, last = -1;
        for (int y = top; y < top + height; ++y) {
            if (Pixel(x, y) == kWave) {
                if (first < 0) first = y;
                last = y;
            }
        }
        if (first < 0) return "";
        return std::to_string(first - top) + ".." + std::to_string(last - top + 1);
    }

    CYmControlWaveGraph graph;
};

TEST_F(WaveGraph, ColumnsEndAtTheLastFrameAndTheCentreLineFollows)
{
    Create(graph, 20, 40);
    CYmAudioData data;
    Fill(data, 1, 1000, [](int f, int) { return f % 2 == 0 ? 16000 : -8000; });
    graph.SetAudioData(&data, true);
    Draw(graph);
    // With the centre at row 20, nine rows above it start at 11 and four below it end at 24. Both
    // quotients lose their fraction towards zero: 9.77 gives 9 and -4.88 gives -4.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(ColumnSpan(10 + k, 20, 40), "11..24") << k;  // 20 x 16000 / 32767 = 9, 20 x -8000 / 32767 = -4
    for (int k = 8; k < 20; ++k) EXPECT_EQ(ColumnSpan(10 + k, 20, 40), "20..21") << k;  // the centre line
    EXPECT_EQ(graph.GetMax(), 1000);
}

TEST_F(WaveGraph, StereoHasTwoStripsAndAFullScalePeakReachesTheTop)
{
    Create(graph, 10, 100);
    CYmAudioData data;
    Fill(data, 2, 64, [](int, int c) { return c == 0 ? 32767 : 0; });
    graph.SetAudioData(&data, true);
    EXPECT_EQ(graph.GetStripHeight(), 50);
    Draw(graph);
    EXPECT_EQ(ColumnSpan(10, 20, 50), "0..25");        // half 25, top 25
    // A silent column with audio lies just above the centre row, while the line after the last
    // frame lies on that row, so the two cases can be told apart.
    EXPECT_EQ(ColumnSpan(10, 20 + 50, 50), "24..25");  // silence: the pixel above the centre
}

TEST_F(WaveGraph, AStartBeyondTheEndIsLimitedAndDrawsTheCentreLine)
{
    Create(graph, 10, 40);
    CYmAudioData data;
    Fill(data, 1, 100, [](int, int) { return 20000; });
    graph.SetAudioData(&data, true);
    // The start is held at the frame count of 100, which leaves no frames for the ten columns.
    graph.SetStartFrame(5000, true);
    EXPECT_EQ(graph.GetStartFrame(), 100);
    Draw(graph);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(ColumnSpan(10 + k, 20, 40), "20..21");
}

TEST_F(WaveGraph, NoFullScaleDrawsOnlyTheCentreLine)
{
    Create(graph, 10, 40);
    NoFullScale data;
    // The samples are loud, so a blank wave can only come from the missing full scale, by which
    // heights would be divided.
    Fill(data, 1, 100, [](int, int) { return 30000; });
    graph.SetAudioData(&data, true);
    Draw(graph);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(ColumnSpan(10 + k, 20, 40), "20..21");
}

TEST_F(WaveGraph, DirectAndSampleReadingDrawTheSamePixels)
{
    // Spreads the values over the 16-bit range without a random source, and differently for each
    // channel.
    const auto signal = [](int f, int c) { return static_cast<int32_t>(((f * 7919 + c * 104729) % 65536) - 32768); };
    CYmAudioData direct;
    ReadBySample bySample;
    Fill(direct, 2, 4000, signal);
    Fill(bySample, 2, 4000, signal);
    Create(graph, 60, 80);
    // Sixty columns of 37 frames need 2220 of the 4000 frames, so every column has audio.
    graph.SetSamplesPerPixel(37, true);
    graph.SetAudioData(&direct, true);
    Draw(graph);
    std::vector<uint32_t> first;
    for (int y = 20; y < 100; ++y)
        for (int x = 10; x < 70; ++x) first.push_back(Pixel(x, y));
    // Without this the second drawing could match thanks to pixels left by the first.
    layer.GetImage()->ClearRect(0, 0, kWidth, kHeight);
    graph.SetAudioData(&bySample, true);
    Draw(graph);
    std::vector<uint32_t> second;
    for (int y = 20; y < 100; ++y)
        for (int x = 10; x < 70; ++x) second.push_back(Pixel(x, y));
    EXPECT_EQ(first, second);
    // Two empty drawings would also be equal, so some wave colour must be present.
    EXPECT_NE(std::count(first.begin(), first.end(), kWave), 0);
}

TEST_F(WaveGraph, PressesGoToTheListener)
{
    Create(graph, 10, 40);
    Input().MouseDown(native::MouseButton::kLeft, 12, 25);
    Input().MouseUp(native::MouseButton::kLeft, 12, 25);
    Input().MouseDown(native::MouseButton::kRight, 13, 26);
    // Positions are reported relative to the graph: 12,25 less its corner at 10,20 gives 2,5. The
    // release adds no line.
    EXPECT_EQ(reports.lines, (widgets::Reports{"1 ldown 2,5", "1 rdown 3,6"}));
}

TEST_F(WaveGraph, ADragAreaRequestsOneWhileADragIsOverIt)
{
    DragAreaDescriptor d;
    d.x = 200;
    d.y = 10;
    d.width = 50;
    d.height = 50;
    CYmControlDragArea area;
    ASSERT_TRUE(area.Create(&d, 2, 20, nullptr));
    ASSERT_TRUE(layer.AddControl(&area, false));
    area.SetListener(&reports);
    area.Show(true);
    int effect = 0;
    EXPECT_FALSE(area.OnDragEnter(nullptr, nullptr, 3, 4, 0, &effect));
    EXPECT_FALSE(area.OnDragLeave(nullptr));
    EXPECT_EQ(reports.lines, (widgets::Reports{"2 dragenter 3,4", "2 value 1", "2 dragleave", "2 value 0"}));
    reports.Clear();
    area.Disable(true);
    area.OnDragEnter(nullptr, nullptr, 3, 4, 0, &effect);
    area.OnDragLeave(nullptr);
    EXPECT_EQ(reports.Values(), std::vector<int>{});
    // When the listener handles the drag itself, the call returns true and the area makes no value
    // request of its own.
    reports.hooksHandle = true;
    area.Enable(true);
    EXPECT_TRUE(area.OnDragEnter(nullptr, nullptr, 3, 4, 0, &effect));
    EXPECT_EQ(reports.Values(), std::vector<int>{});
    area.SetValue(5, true);
    EXPECT_EQ(area.GetValue(), 1);
}

}  // namespace
