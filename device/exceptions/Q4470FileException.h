/*
 * Declares the codes for failed file work, which the message lookup turns into message indexes by
 * adding one.
 */
#pragma once

#include "device/exceptions/Q4470Exception.h"

// A failure of file work. Codes 0 to 14 show messages 1 to 15; any other code shows message 0.
class CQ4470FileException : public CQ4470Exception {
public:
    enum Code : int32_t {
        kOpenFailed = 0,
        kUnsupportedFile = 1,
        kReadFailed = 2,
        kWriteFailed = 3,
        kWrongFormat = 4,
        kOutOfMemory = 5,
        kChecksumMismatch = 6,
        kUnsupportedSampleRate = 7,
        kUnsupportedBitsPerSample = 8,
        kUnsupportedChannelCount = 9,
        kUnsupportedWaveFormat = 10,
        kCompressedAiff = 11,
        kSetSampleDataFailed = 12,
        kNotEnoughData = 13,
        kDecodeFailed = 14,
    };
    // One more than the highest code. GetMessageIndex accepts only codes below it, so a code
    // appended to the enum shows message 0 until this is raised too.
    static constexpr int32_t kCodeCount = 15;

    explicit CQ4470FileException(int32_t code) : CQ4470Exception(code) {}

    uint32_t GetMessageIndex(int32_t code) const override;
};
