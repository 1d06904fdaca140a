/*
 * Feeds raw MIDI bytes to CMidiInputAssembler in pieces of varying size and checks which messages
 * come out. The assembler reports through a sink; the one here turns the callbacks into text for
 * the table of small cases and also keeps raw bytes for the larger tests. State carries over from
 * one Feed to the next, so how the stream is cut matters as much as its content. The remaining
 * tests cover Reset, the length cap, a large random dump and the length lookup by status byte.
 */
#include "device/midi/MidiInputAssembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Splits each byte into its high and low four bits to index the digits: 0x3C gives 3 and 12,
// written "3C". Spaces go between bytes only, so the expected strings have none at the end.
std::string Hex(const uint8_t* bytes, size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (i > 0) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Writes every event as text: "short 90 3C 64", "progress 3", "sysex F0 .. F7 (count 2)".
class RecordingSink : public CMidiInputAssembler::Sink {
public:
    std::vector<std::string> events;
    std::vector<Bytes> messages;
    // Filled even when quietRealTime is set, so the order can be checked without a text entry for
    // each byte.
    std::vector<uint8_t> realTime;

    void OnShortMessage(int32_t length, const uint8_t* bytes) override
    {
        // Has to come before the quiet check, which returns early.
        if (length == 1 && bytes[0] >= 0xF8) realTime.push_back(bytes[0]);
        if (quietRealTime && length == 1 && bytes[0] >= 0xF8) return;
        events.push_back("short " + Hex(bytes, static_cast<size_t>(length)));
    }
    void OnSysExProgress(int32_t count, const uint8_t* /*chunk*/) override
    {
        if (!quietProgress) events.push_back("progress " + std::to_string(count));
    }
    // count covers only the message's bytes in the piece that completed it, not the whole length:
    // after two pieces of 3 bytes, a last piece starting 21 F7 gives count 2 for a message of 8.
    void OnSysExMessage(std::vector<uint8_t>& message, int32_t count, const uint8_t* /*chunk*/) override
    {
        messages.push_back(message);
        // Longer messages are logged by size alone, which keeps a dump of megabytes out of the
        // text.
        if (message.size() <= 16) events.push_back("sysex " + Hex(message.data(), message.size()) + " (count " + std::to_string(count) + ")");
        else events.push_back("sysex of " + std::to_string(message.size()));
    }

    bool quietRealTime = false;
    bool quietProgress = false;
};

// Each call gets a fresh assembler, so no open message leaks from one case into the next. The sink
// is declared first because the assembler is built on a reference to it.
std::vector<std::string> Assemble(const std::vector<Bytes>& pieces)
{
    RecordingSink sink;
    CMidiInputAssembler assembler(sink);
    for (const Bytes& piece : pieces) assembler.Feed(piece.data(), piece.size());
    return sink.events;
}

// Each inner vector of pieces is one Feed call; events must match in number, order and text.
struct Case {
    const char* what;
    std::vector<Bytes> pieces;
    std::vector<std::string> events;
};

TEST(MidiInputAssembler, CutsStreamsIntoMessages)
{
    // A piece that adds bytes to a message and leaves it open yields one progress event. A piece
    // holding only F8 yields none, and F0 F8 F8 01 reports 2, not 4. A message dropped for a new
    // status produces no sysex event, though progress already reported for it stays in the list.
    const Case cases[] = {
        {"one reply in one piece",
         {{0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x21, 0xF7}},
         {"sysex F0 42 30 00 01 1A 21 F7 (count 8)"}},
        {"split over three pieces",
         {{0xF0, 0x42, 0x30}, {0x00, 0x01, 0x1A}, {0x21, 0xF7, 0x90, 0x3C}},
         {"progress 3", "progress 3", "sysex F0 42 30 00 01 1A 21 F7 (count 2)"}},
        {"a status byte drops the open message",
         {{0xF0, 0x42, 0x30, 0x90, 0x3C, 0x64}},
         {"short 90 3C 64"}},
        {"clock inside passes and the message goes on",
         {{0xF0, 0x42, 0xF8, 0x30, 0xF7}},
         {"short F8", "sysex F0 42 30 F7 (count 4)"}},
        {"every real-time byte inside passes",
         {{0xF0, 0x01, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0x02, 0xF7}},
         {"short F8", "short F9", "short FA", "short FB", "short FC", "short FD", "short FE", "short FF",
          "sysex F0 01 02 F7 (count 4)"}},
        {"a short message cut between pieces is kept",
         {{0x90, 0x3C}, {0x64, 0x80, 0x3C, 0x00}},
         {"short 90 3C 64", "short 80 3C 00"}},
        {"an unfinished short message ends at the next status",
         {{0x90, 0x3C, 0xC0, 0x05}},
         {"short C0 05"}},
        {"real-time inside a short message",
         {{0x90, 0xFE, 0x3C, 0xF8, 0x64}},
         {"short FE", "short F8", "short 90 3C 64"}},
        {"F4, F5 and a stray F7 swallow nothing",
         {{0xF4, 0x90, 0x3C, 0x64, 0xF5, 0xF7, 0xB0, 0x07, 0x7F}},
         {"short F4", "short 90 3C 64", "short F5", "short F7", "short B0 07 7F"}},
        {"system common lengths",
         {{0xF1, 0x10, 0xF2, 0x01, 0x02, 0xF3, 0x05, 0xF6}},
         {"short F1 10", "short F2 01 02", "short F3 05", "short F6"}},
        {"stray data bytes are skipped",
         {{0x01, 0x02, 0x03, 0xF0, 0x05, 0xF7}},
         {"sysex F0 05 F7 (count 3)"}},
        {"F0 in a new piece starts a new message",
         {{0xF0, 0x42, 0x30}, {0xF0, 0x42, 0x31, 0xF7}},
         {"progress 3", "sysex F0 42 31 F7 (count 4)"}},
        {"F0 inside a piece starts a new message",
         {{0xF0, 0x42, 0xF0, 0x43, 0xF7}},
         {"sysex F0 43 F7 (count 3)"}},
        {"two messages in one piece",
         {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}},
         {"sysex F0 01 F7 (count 3)", "sysex F0 02 F7 (count 3)"}},
        {"progress counts no real-time bytes",
         {{0xF0, 0xF8, 0xF8, 0x01}, {0xF8}, {0x02, 0xF7}},
         {"short F8", "short F8", "progress 2", "short F8", "sysex F0 01 02 F7 (count 2)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Assemble(c.pieces), c.events) << c.what;
}

TEST(MidiInputAssembler, ResetForgetsTheOpenMessage)
{
    RecordingSink sink;
    CMidiInputAssembler assembler(sink);
    const Bytes start{0xF0, 0x42, 0x30, 0x90};  // ends in an unfinished note
    assembler.Feed(start.data(), 2);
    EXPECT_TRUE(assembler.IsInSysEx());
    assembler.Reset();
    EXPECT_FALSE(assembler.IsInSysEx());
    // 01 F7 would have completed the message begun before Reset. Now neither byte may produce a
    // SysEx message, and only F0 7F F7 arrives.
    const Bytes rest{0x01, 0xF7, 0xF0, 0x7F, 0xF7};
    assembler.Feed(rest.data(), rest.size());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], (Bytes{0xF0, 0x7F, 0xF7}));
}

TEST(MidiInputAssembler, MessageBeyondTheCapIsDroppedAndTheNextOneArrives)
{
    RecordingSink sink;
    sink.quietProgress = true;
    CMidiInputAssembler assembler(sink);
    Bytes start{0xF0};
    assembler.Feed(start.data(), start.size());
    Bytes data(64 * 1024, 0x55);
    // Starts at 1 for the F0 already fed. The loop stops at the first 64 KiB piece that takes the
    // total past the cap.
    size_t fed = 1;
    while (fed <= CMidiInputAssembler::kMaxSysExLength) {
        assembler.Feed(data.data(), data.size());
        fed += data.size();
    }
    EXPECT_EQ(assembler.OversizedCount(), 1u);
    EXPECT_TRUE(assembler.IsInSysEx()) << "still skipping until the end of the message";
    assembler.Feed(data.data(), data.size());
    // 01 F7 ends the skipped message without delivering it, and the F0 behind it in the same piece
    // must open a new one.
    Bytes end{0x01, 0xF7, 0xF0, 0x42, 0xF7};
    assembler.Feed(end.data(), end.size());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], (Bytes{0xF0, 0x42, 0xF7}));
    EXPECT_FALSE(assembler.IsInSysEx());
}

TEST(MidiInputAssembler, MessageOfExactlyTheCapIsKept)
{
    RecordingSink sink;
    sink.quietProgress = true;
    CMidiInputAssembler assembler(sink);
    // The cap includes F0 and F7, so this is the longest message that still gets through; one byte
    // more would be dropped.
    Bytes message(CMidiInputAssembler::kMaxSysExLength, 0x01);
    message.front() = 0xF0;
    message.back() = 0xF7;
    assembler.Feed(message.data(), message.size());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].size(), message.size());
    EXPECT_EQ(assembler.OversizedCount(), 0u);
}

// The largest dump, with real-time bytes sprinkled in, cut into random pieces of 1 to 4096
// bytes: the message arrives whole and every real-time byte passes in order.
TEST(MidiInputAssembler, LargestDumpSurvivesAnyCutting)
{
    // The fixed seed gives the same data, insertions and cuts on each run, so a failure can be
    // repeated. All three draw from this one generator, and an extra draw changes whatever follows
    // it.
    std::mt19937 random(1234);
    Bytes dump(3070840);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    // The mask keeps data below 0x80, since a status byte would end the message early. The bounds
    // spare the F0 and F7 at the ends.
    for (size_t i = 1; i + 1 < dump.size(); ++i) dump[i] = static_cast<uint8_t>(random() & 0x7F);

    Bytes stream;
    Bytes realTimeSent;
    stream.reserve(dump.size() + dump.size() / 50);
    for (uint8_t byte : dump) {
        // Puts a real-time byte in front of roughly one byte in 97, about 31,600 in all, which
        // fits the 2 percent of spare room reserved above. None can follow the final F7.
        if (random() % 97 == 0) {
            uint8_t rt = (random() & 1) ? 0xF8 : 0xFE;
            stream.push_back(rt);
            realTimeSent.push_back(rt);
        }
        stream.push_back(byte);
    }

    RecordingSink sink;
    sink.quietRealTime = true;
    sink.quietProgress = true;
    CMidiInputAssembler assembler(sink);
    for (size_t at = 0; at < stream.size();) {
        // Pieces are 1 to 4096 bytes. The lower limit keeps the loop moving, and min stops the
        // last piece at the end of the stream.
        size_t piece = std::min<size_t>(stream.size() - at, 1 + random() % 4096);
        assembler.Feed(stream.data() + at, piece);
        at += piece;
    }
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0] == dump);
    EXPECT_EQ(sink.realTime, realTimeSent);
}

TEST(MidiInputAssembler, ShortMessageLengthsByStatus)
{
    // Lengths include the status byte. Channel messages go by the high four bits, so 9F counts
    // like 90. Zero means no fixed length: F0 runs until its end byte, and 40 is a data byte, not
    // a status.
    const std::pair<uint8_t, int32_t> lengths[] = {
        {0x80, 3}, {0x9F, 3}, {0xAF, 3}, {0xB0, 3}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3},
        {0xF0, 0}, {0xF1, 2}, {0xF2, 3}, {0xF3, 2}, {0xF4, 1}, {0xF5, 1}, {0xF6, 1}, {0xF7, 1},
        {0xF8, 1}, {0xFF, 1}, {0x40, 0},
    };
    for (auto [status, length] : lengths) EXPECT_EQ(CMidiInputAssembler::ShortMessageLength(status), length) << int(status);
}

}  // namespace
