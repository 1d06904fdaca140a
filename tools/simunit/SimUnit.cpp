/*
 * Plays the unit's side of the MIDI conversation: a message is recognised, counted, matched
 * against the requested faults and answered from memory, and an accepted dump changes that memory.
 * Most of the exchange is stateless, but two things carry over between messages. A header request
 * chooses the bank that the next data request sends, and a header dump that announces sample data
 * waits for the data dump before either is stored. This state belongs to the unit and not to a
 * connection, so connections share it.
 */
#include "tools/simunit/SimUnit.h"

#include <string>

namespace simunit {
namespace {

constexpr uint8_t kAccepted = 0x21;
constexpr uint8_t kRefused = 0x22;
constexpr uint8_t kDataRequest = 0x27;
constexpr uint8_t kBusy = 0x28;
constexpr uint8_t kRecording = 0x29;

// Reads message[7] without a check: Recognise lets through only maker messages of at least 8
// bytes. Programs are numbered from 0 on the wire and from 1 in the log, so 0 is shown as program
// 1.
std::string Describe(Step step, const Bytes& message)
{
    std::string text = std::string("<- ") + StepName(step) + ", " + std::to_string(message.size()) + " bytes";
    if (step == Step::ProgramRequest || step == Step::ProgramDump) text += ", program " + std::to_string(message[7] + 1);
    if (step == Step::HeaderRequest || step == Step::HeaderDump) text += std::string(", bank ") + char('A' + (message[7] & 3));
    return text + ": " + Hex(message);
}

// Works from the bytes actually sent, so a reply cut by a fault may lose its name: half of an
// 8-byte status is 4 bytes and is logged as "message".
std::string ReplyName(const Bytes& reply)
{
    if (reply.size() >= 5 && reply[1] == 0x7E) return "identity";
    if (reply.size() < 7 || reply[1] != 0x42) return "message";
    switch (reply[6]) {
    case 0x21: return "accepted";
    case 0x22: return "refused";
    case 0x27: return "asks for sample data";
    case 0x28: return "busy (USB mode or SD card)";
    case 0x29: return "recording";
    case 0x01: return "status";
    case 0x51: return "global dump";
    case 0x4C: return "program dump";
    case 0x4E: return "sample header dump";
    case 0x4F: return "sample data dump";
    default: return "message";
    }
}

// Inserts one data byte before the closing F7.
void Lengthen(Bytes& message)
{
    if (!message.empty()) message.insert(message.end() - 1, 0x00);
}

}  // namespace

Unit::Unit(const Options& options, Memory& memory, const Log& log)
    : m_options(options), m_memory(memory), m_log(log)
{
}

// Checks the address first and the function byte after it. False with the step still at Any means
// the reason has been logged here; false with a step set means a request of the wrong length,
// which Receive logs.
bool Unit::Recognise(const Bytes& message, Step& step)
{
    const size_t n = message.size();
    if (n == 6 && message[1] == 0x7E && message[3] == 0x06 && message[4] == 0x01) {
        // 7F addresses every device, so it is answered on any channel.
        if (message[2] != 0x7F && message[2] != m_options.channel) {
            m_log.Line("ignored: inquiry for device " + std::to_string(message[2]));
            return false;
        }
        step = Step::Inquiry;
        return true;
    }
    // Eight bytes are the shortest maker message: six of address, the function and F7. This also
    // makes message[6] and message[7] readable further on.
    if (n < 8 || message[1] != 0x42 || (message[2] & 0xF0) != 0x30 || message[3] != 0x00 || message[4] != 0x01 ||
        message[5] != 0x1A) {
        m_log.Line("ignored: not for this unit: " + Hex(message));
        return false;
    }
    if ((message[2] & 0x0F) != m_options.channel) {
        m_log.Line("ignored: for channel " + std::to_string(message[2] & 0x0F) + ": " + Hex(message));
        return false;
    }
    switch (message[6]) {
    case 0x0E: step = Step::GlobalRequest; return n == 8;
    case 0x1C: step = Step::ProgramRequest; return n == 9;
    case 0x1E: step = Step::HeaderRequest; return n == 9;
    case 0x27: step = Step::DataRequest; return n == 8;
    // The length of a dump is left to the Store methods, which answer a wrong one with a refusal,
    // where a request of the wrong length gets no reply.
    case 0x51: step = Step::GlobalDump; return true;
    case 0x4C: step = Step::ProgramDump; return true;
    case 0x4E: step = Step::HeaderDump; return true;
    case 0x4F: step = Step::DataDump; return true;
    default:
        m_log.Line("ignored: unknown function: " + Hex(message));
        return false;
    }
}

const Fault* Unit::FaultAt(Step step)
{
    // Both counters advance for each recognised message, whether or not a fault applies, so
    // occurrences count messages and not faults.
    int count = ++m_stepCounts[static_cast<size_t>(step)];
    int overall = ++m_messageCount;
    for (const Fault& fault : m_options.faults) {
        if (fault.step != step && fault.step != Step::Any) continue;
        int seen = fault.step == Step::Any ? overall : count;
        // The first match in the list wins. A fault at DataRequest with occurrence 2 leaves the
        // first data request alone and hits the second; with step Any, 2 means the second
        // recognised message of whatever kind.
        if (fault.occurrence == 0 || fault.occurrence == seen) return &fault;
    }
    return nullptr;
}

std::vector<Reply> Unit::Receive(const Bytes& message)
{
    Step step = Step::Any;
    if (!Recognise(message, step)) {
        if (step != Step::Any) m_log.Line("ignored: " + std::string(StepName(step)) + " of a wrong length");
        return {};
    }
    m_log.Line(Describe(step, message));
    return Answer(step, message, FaultAt(step));
}

std::vector<Reply> Unit::Answer(Step step, const Bytes& message, const Fault* fault)
{
    // Silence is also the value when there is no fault, so later tests of the kind must check the
    // pointer as well.
    FaultKind kind = fault != nullptr ? fault->kind : FaultKind::Silence;
    auto sent = [this](const Reply& reply) {
        m_log.Line("-> " + ReplyName(reply.bytes) + ", " + std::to_string(reply.bytes.size()) + " bytes: " +
                   Hex(reply.bytes) + (reply.stallAfter ? " (then stalls)" : ""));
        return std::vector<Reply>{reply};
    };
    if (fault != nullptr) {
        m_log.Line("fault at " + std::string(StepName(step)));
        // These faults return before the message is acted on: a dump is not stored and a header
        // request does not change the selected bank. The remaining kinds let the normal handling
        // run and then alter what is sent.
        switch (kind) {
        case FaultKind::Silence: m_log.Line("-> nothing"); return {};
        case FaultKind::Busy: return sent({Status(kBusy)});
        case FaultKind::Recording: return sent({Status(kRecording)});
        case FaultKind::Refuse: return sent({Status(kRefused)});
        default: break;
        }
    }

    Bytes reply;
    switch (step) {
    case Step::Inquiry: reply = Identity(); break;
    case Step::GlobalRequest: reply = GlobalReply(); break;
    case Step::ProgramRequest: reply = message[7] < 8 ? ProgramReply(message[7]) : Status(kRefused); break;
    case Step::HeaderRequest:
        // Remembered for the data request, which names no bank itself. A bank out of range is
        // refused and leaves the earlier choice in place.
        if (message[7] < 4) m_selectedBank = message[7];
        reply = message[7] < 4 ? HeaderReply(message[7], kind == FaultKind::OverCapacity && fault != nullptr)
                               : Status(kRefused);
        break;
    case Step::DataRequest: reply = DataReply(); break;
    case Step::GlobalDump: reply = StoreGlobal(message); break;
    case Step::ProgramDump: reply = StoreProgram(message); break;
    case Step::HeaderDump: reply = StoreHeader(message); break;
    case Step::DataDump: reply = StoreData(message); break;
    case Step::Any: break;
    }

    std::vector<Reply> replies;
    if (fault != nullptr && kind == FaultKind::Unprompted) {
        replies = Unprompted();
        for (const Reply& extra : replies) m_log.Line("-> unprompted " + ReplyName(extra.bytes) + ": " + Hex(extra.bytes));
    }
    Reply last{reply};
    if (fault != nullptr) {
        // A 28-byte header dump has a half of 14: Stall sends those 14 bytes and then silences the
        // connection, Truncate sends them with F7 added, 15 in all.
        size_t half = reply.size() / 2;
        switch (kind) {
        case FaultKind::WrongLength:
        case FaultKind::Overlong:
            Lengthen(last.bytes);
            break;
        case FaultKind::Stall:
            last.bytes.resize(half);
            last.stallAfter = true;
            break;
        case FaultKind::Truncate:
            last.bytes.resize(half);
            last.bytes.push_back(0xF7);
            break;
        default:
            break;
        }
    }
    // Called for its log line only; the vector it returns is dropped, since the reply must follow
    // any unprompted messages.
    sent(last);
    replies.push_back(std::move(last));
    return replies;
}

// Wraps a body in the frame that Recognise expects: seven bytes in front and F7 behind. The body
// must already be free of top bits, which is why stored data goes through Pack first. An empty
// body gives 8 bytes.
Bytes Unit::Maker(uint8_t function, const Bytes& body) const
{
    Bytes message{0xF0, 0x42, static_cast<uint8_t>(0x30 | m_options.channel), 0x00, 0x01, 0x1A, function};
    message.insert(message.end(), body.begin(), body.end());
    message.push_back(0xF7);
    return message;
}

Bytes Unit::Status(uint8_t function) const
{
    return Maker(function, {});
}

Bytes Unit::Identity() const
{
    // maker 42, family 1A 01 (154), member 00 00, version 01 00 00 00
    return {0xF0, 0x7E, static_cast<uint8_t>(m_options.channel), 0x06, 0x02, 0x42, 0x1A, 0x01,
            0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7};
}

Bytes Unit::GlobalReply() const
{
    return Maker(0x51, Pack(m_memory.global.data(), m_memory.global.size()));
}

Bytes Unit::ProgramReply(uint8_t number) const
{
    Bytes body{number};
    Bytes packed = Pack(m_memory.programs[number].data(), Memory::kProgramSize);
    body.insert(body.end(), packed.begin(), packed.end());
    return Maker(0x4C, body);
}

Bytes Unit::HeaderReply(uint8_t bank, bool overCapacity) const
{
    Bytes header = m_memory.banks[bank].header;
    // Changes a copy, so the stored header keeps its true length.
    if (overCapacity) Memory::SetLength(header, static_cast<uint32_t>(Memory::kCapacityFrames + 100) << 10);
    Bytes body{bank};
    Bytes packed = Pack(header.data(), header.size());
    body.insert(body.end(), packed.begin(), packed.end());
    return Maker(0x4E, body);
}

Bytes Unit::DataReply() const
{
    // The selected bank is 0 until a header request chooses another.
    const Bank& bank = m_memory.banks[m_selectedBank];
    // Two bytes precede the packed data, so it starts at index 9; StoreData skips the same two.
    Bytes body{0x00, 0x00};
    Bytes packed = Pack(bank.pcm.data(), bank.pcm.size());
    body.insert(body.end(), packed.begin(), packed.end());
    return Maker(0x4F, body);
}

Bytes Unit::StoreGlobal(const Bytes& message)
{
    Bytes block;
    // Seven bytes in front and F7 at the end surround the packed block. It is unpacked into a
    // local first, so a refused dump leaves the memory as it was.
    if (message.size() != 7 + PackedLength(Memory::kGlobalSize) + 1 ||
        !Unpack(message.data() + 7, message.size() - 8, Memory::kGlobalSize, block)) {
        return Status(kRefused);
    }
    m_memory.global = block;
    return Status(kAccepted);
}

Bytes Unit::StoreProgram(const Bytes& message)
{
    Bytes program;
    // In a dump of only 8 bytes this is the closing F7, which the range check below refuses.
    uint8_t number = message.size() > 7 ? message[7] : 0xFF;
    if (number > 7 || message.size() != 8 + PackedLength(Memory::kProgramSize) + 1 ||
        !Unpack(message.data() + 8, message.size() - 9, Memory::kProgramSize, program)) {
        return Status(kRefused);
    }
    m_memory.programs[number] = program;
    return Status(kAccepted);
}

Bytes Unit::StoreHeader(const Bytes& message)
{
    Bytes header;
    uint8_t bank = message.size() > 7 ? message[7] : 0xFF;
    // 16 header bytes pack into 19, so the message must be exactly 28 bytes.
    if (bank > 3 || message.size() != 8 + PackedLength(16) + 1 || !Unpack(message.data() + 8, message.size() - 9, 16, header)) {
        return Status(kRefused);
    }
    // The capacity is counted in frames of 4 bytes; the product is taken in 64 bits so that it
    // cannot overflow.
    if (Memory::PcmBytesOf(header) > int64_t{Memory::kCapacityFrames} * 4) return Status(kRefused);
    if (Memory::PcmBytesOf(header) == 0) {
        // An empty bank: no data follows.
        m_memory.banks[bank].header = header;
        m_memory.banks[bank].pcm.clear();
        m_headerPending = false;
    } else {
        // Nothing is stored yet: the bank keeps its old header and sound until the matching data
        // arrives. A second header before that replaces the waiting one.
        m_headerPending = true;
        m_pendingBank = bank;
        m_pendingHeader = header;
    }
    return Status(kDataRequest);
}

Bytes Unit::StoreData(const Bytes& message)
{
    if (!m_headerPending) return Status(kRefused);
    // Cleared before the check, so a header serves one data dump only; after a refusal the header
    // must be sent again.
    m_headerPending = false;
    size_t pcmBytes = static_cast<size_t>(Memory::PcmBytesOf(m_pendingHeader));
    Bytes pcm;
    // The pending header fixes the exact size: 4 bytes of sound pack into 5, for a message of 15
    // bytes.
    if (message.size() != 10 + PackedLength(pcmBytes) || !Unpack(message.data() + 9, message.size() - 10, pcmBytes, pcm)) {
        m_log.Line("refused: sample data of " + std::to_string(message.size()) + " bytes, expected " +
                   std::to_string(10 + PackedLength(pcmBytes)));
        return Status(kRefused);
    }
    // Header and sound change together, so the bank does not pair a new length with old data.
    m_memory.banks[m_pendingBank].header = m_pendingHeader;
    m_memory.banks[m_pendingBank].pcm = std::move(pcm);
    return Status(kAccepted);
}

std::vector<Reply> Unit::Unprompted() const
{
    // A status message of the unit's own, another device's System Exclusive and a note.
    return {{Maker(0x01, {0x00})},
            {Bytes{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}},
            {Bytes{0x90, 0x3C, 0x64}}};
}

}  // namespace simunit
