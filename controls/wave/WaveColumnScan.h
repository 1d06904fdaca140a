#pragma once

#include <cstdint>
#include <span>

class CYmAudioData;

// The extremes of the frames one pixel column of a waveform summarises, for one channel. Both
// start at 0, so every column spans the centre line.
struct WaveExtent {
    int32_t max = 0;
    int32_t min = 0;
};

// Scans the frames from start onwards in columns of framesPerColumn frames, both channels in one
// pass, stopping at the column that would begin at or after endFrame (limited to the buffer's
// frame count). extents holds columns x channels entries, column after column (channel 0 first).
// Returns the number of columns that carry data; the rest of the strip is the flat centre line.
// A framesPerColumn of 0 or less reads nothing: every column is silence. 16-bit buffers are read
// directly; other formats through GetSample.
int ScanWaveColumns(const CYmAudioData& data, int32_t channels, int32_t start, int32_t endFrame,
                    int32_t framesPerColumn, int32_t columns, std::span<WaveExtent> extents);

// The same through GetSample for every format; the reference the direct path is checked against.
int ScanWaveColumnsBySample(const CYmAudioData& data, int32_t channels, int32_t start, int32_t endFrame,
                            int32_t framesPerColumn, int32_t columns, std::span<WaveExtent> extents);
