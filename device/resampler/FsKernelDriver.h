// The output loop shared by the vector kernels, compiled once per instruction set: the including
// file defines FS_TARGET (the function attribute of its instruction set) and, before including
// this file, a function template
//     template <size_t Rows> void DotRows(const float* h, uint32_t count,
//                                         const float* const* rows, float* sums);
// that forms sums[r] = sum over k < count of h[k] * rows[r][k] for every row. Included inside the
// file's anonymous namespace; no include guard on purpose.

// Outputs come in periods of `period` outputs whose phases repeat; the outputs a whole number of
// periods apart share one coefficient set. For each phase of a period this computes up to four
// such outputs (`periods` of them) for a pair of channels, or for one channel.
template <size_t Periods, size_t Channels>
FS_TARGET inline void RunPeriods(const FsPolyphaseBank& bank, const float* const* windows,
                                 float* const* outputs, uint64_t position, size_t first)
{
    constexpr size_t kRows = Periods * Channels;
    const size_t period = bank.period;
    const size_t advance = bank.periodInputs;
    CFsPhaseStepper step(bank, position);
    for (size_t o = 0; o < period; ++o, step.Next()) {
        const uint32_t p = step.Phase();
        const size_t start = static_cast<size_t>(step.Input()) + bank.offsets[p];
        const float* rows[kRows];
        for (size_t n = 0; n < Periods; ++n)
            for (size_t c = 0; c < Channels; ++c)
                rows[n * Channels + c] = windows[c] + start + n * advance;
        float sums[kRows];
        DotRows<kRows>(bank.coefficients + p * bank.stride, bank.counts[p], rows, sums);
        for (size_t n = 0; n < Periods; ++n)
            for (size_t c = 0; c < Channels; ++c)
                outputs[c][first + o + n * period] = sums[n * Channels + c];
    }
}

// Outputs first .. first + count - 1 one at a time.
template <size_t Channels>
FS_TARGET inline void RunSingles(const FsPolyphaseBank& bank, const float* const* windows,
                                 float* const* outputs, uint64_t position, size_t first,
                                 size_t count)
{
    CFsPhaseStepper step(bank, position);
    for (size_t o = 0; o < count; ++o, step.Next()) {
        const uint32_t p = step.Phase();
        const size_t start = static_cast<size_t>(step.Input()) + bank.offsets[p];
        const float* rows[Channels];
        for (size_t c = 0; c < Channels; ++c)
            rows[c] = windows[c] + start;
        float sums[Channels];
        DotRows<Channels>(bank.coefficients + p * bank.stride, bank.counts[p], rows, sums);
        for (size_t c = 0; c < Channels; ++c)
            outputs[c][first + o] = sums[c];
    }
}

// All outputs of one pair of channels (Channels 2) or of one channel (Channels 1).
template <size_t Channels>
FS_TARGET inline void RunChannels(const FsPolyphaseBank& bank, const float* const* windows,
                                  float* const* outputs, uint64_t position, size_t count)
{
    const size_t period = bank.period;
    const uint64_t down = bank.down;
    size_t done = 0;
    for (; count - done >= 4 * period; done += 4 * period)
        RunPeriods<4, Channels>(bank, windows, outputs, position + done * down, done);
    switch ((count - done) / period) {
    case 3:
        RunPeriods<3, Channels>(bank, windows, outputs, position + done * down, done);
        done += 3 * period;
        break;
    case 2:
        RunPeriods<2, Channels>(bank, windows, outputs, position + done * down, done);
        done += 2 * period;
        break;
    case 1:
        RunPeriods<1, Channels>(bank, windows, outputs, position + done * down, done);
        done += period;
        break;
    default:
        break;
    }
    RunSingles<Channels>(bank, windows, outputs, position + done * down, done, count - done);
}

FS_TARGET inline void RunKernel(const FsPolyphaseBank& bank, const float* const* windows,
                                float* const* outputs, size_t channels, uint64_t position,
                                size_t count)
{
    size_t c = 0;
    for (; c + 1 < channels; c += 2)
        RunChannels<2>(bank, windows + c, outputs + c, position, count);
    if (c < channels)
        RunChannels<1>(bank, windows + c, outputs + c, position, count);
}
