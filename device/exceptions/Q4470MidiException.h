#pragma once

#include "device/exceptions/Q4470Exception.h"

// A failure of a MIDI transfer. Codes 0 to 12 show messages 16 to 28; any other code shows
// message 0.
class CQ4470MidiException : public CQ4470Exception {
public:
    enum Code : int32_t {
        kNoPortConfigured = 0,
        kUnitNotFound = 1,
        kOpenPortFailed = 2,
        kErrorReply = 3,
        kTimeout = 4,
        kNotTheUnit = 5,
        kInquiryFailed = 6,
        kOutOfMemory = 7,
        kSendFailed = 8,
        kBrokenMessage = 9,
        kDriverAbsent = 10,
        kUsbModeOrSdCard = 11,
        kRecording = 12,
    };
    static constexpr int32_t kCodeCount = 13;

    explicit CQ4470MidiException(int32_t code) : CQ4470Exception(code) {}

    uint32_t GetMessageIndex(int32_t code) const override;
};
