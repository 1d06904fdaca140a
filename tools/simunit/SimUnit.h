#pragma once

#include "tools/simunit/SimLog.h"
#include "tools/simunit/SimMemory.h"
#include "tools/simunit/SimOptions.h"
#include "tools/simunit/SimWire.h"

#include <array>
#include <vector>

namespace simunit {

// One block of bytes to send; after a stalled dump the connection sends nothing more.
struct Reply {
    Bytes bytes;
    bool stallAfter = false;
};

// The unit's side of the conversation: answers the inquiry and every request from its memory,
// stores every dump it accepts and acknowledges it, and injects the faults it was asked for.
class Unit {
public:
    Unit(const Options& options, Memory& memory, const Log& log);

    // Handles one whole System Exclusive message and returns what to send back.
    std::vector<Reply> Receive(const Bytes& message);

private:
    bool Recognise(const Bytes& message, Step& step);
    const Fault* FaultAt(Step step);
    std::vector<Reply> Answer(Step step, const Bytes& message, const Fault* fault);

    Bytes Identity() const;
    Bytes Maker(uint8_t function, const Bytes& body) const;
    Bytes Status(uint8_t function) const;
    Bytes GlobalReply() const;
    Bytes ProgramReply(uint8_t number) const;
    Bytes HeaderReply(uint8_t bank, bool overCapacity) const;
    Bytes DataReply() const;
    Bytes StoreGlobal(const Bytes& message);
    Bytes StoreProgram(const Bytes& message);
    Bytes StoreHeader(const Bytes& message);
    Bytes StoreData(const Bytes& message);
    std::vector<Reply> Unprompted() const;

    const Options& m_options;
    Memory& m_memory;
    const Log& m_log;
    std::array<int, 10> m_stepCounts{};
    int m_messageCount = 0;
    uint8_t m_selectedBank = 0;  // of the last header request: the data request sends it
    bool m_headerPending = false;
    uint8_t m_pendingBank = 0;
    Bytes m_pendingHeader;
};

}  // namespace simunit
