/*
 * Checks the message builders and the classifier of the unit's SysEx format without any port.
 * Requests and dumps are compared by bytes, length and layout. Replies built by hand are
 * classified into a result number with the offset and length of their packed data. The last two
 * groups cover the stricter checks that callers apply afterwards: whether an identity belongs to
 * the unit, and whether a sample dump has exactly the length its expected size packs to.
 */
#include "device/midi/Q4470SysEx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using S = CQ4470SysEx;

Bytes Filled(size_t n, uint8_t value)
{
    return Bytes(n, value);
}

TEST(Q4470SysExMessages, FixedRequestsAreByteExact)
{
    struct Case {
        const char* what;
        Bytes message;
        Bytes expected;
    };
    // In the last case both numbers are out of range: channel 0x12 is sent as 2 and program 0x83
    // as 3, so no data byte gets its top bit set.
    const Case cases[] = {
        {"inquiry", S::DeviceInquiry(), {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}},
        {"global request", S::GlobalDumpRequest(0), {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x0E, 0xF7}},
        {"program request", S::ProgramDumpRequest(5, 7), {0xF0, 0x42, 0x35, 0x00, 0x01, 0x1A, 0x1C, 0x07, 0xF7}},
        {"header request", S::SampleHeaderDumpRequest(0, 3), {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x1E, 0x03, 0xF7}},
        {"data request", S::SampleDataDumpRequest(15), {0xF0, 0x42, 0x3F, 0x00, 0x01, 0x1A, 0x27, 0xF7}},
        {"masked number and channel", S::ProgramDumpRequest(0x12, 0x83), {0xF0, 0x42, 0x32, 0x00, 0x01, 0x1A, 0x1C, 0x03, 0xF7}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.message, c.expected) << c.what;
}

TEST(Q4470SysExMessages, DumpsHaveTheirLengthsAndLayout)
{
    Bytes global = Filled(256, 0x80);
    Bytes program = Filled(702, 0x01);
    Bytes header = Filled(16, 0xFF);
    Bytes pcm = Filled(4000, 0x7F);
    struct Case {
        const char* what;
        Bytes message;
        size_t length;
        uint8_t function;
        size_t dataOffset;
    };
    // Lengths are header, packed data and the closing 0xF7. Every 7 bytes pack to 8, and a rest of
    // r bytes to r + 1. The 4000 bytes give 571 * 8 + 4 = 4572, and 9 header bytes and the end
    // byte add 10.
    const Case cases[] = {
        {"global", S::GlobalDump(2, global.data()), 301, 0x51, 7},
        {"program", S::ProgramDump(2, 6, program.data()), 812, 0x4C, 8},
        {"header", S::SampleHeaderDump(2, 1, header.data()), 28, 0x4E, 8},
        {"sample data", S::SampleDataDump(2, pcm.data(), 4000), 10 + 4572, 0x4F, 9},
        {"largest sample", S::SampleDataDump(2, Filled(2686976, 0).data(), 2686976), 3070840, 0x4F, 9},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.message.size(), c.length) << c.what;
        EXPECT_EQ(Bytes(c.message.begin(), c.message.begin() + 6), (Bytes{0xF0, 0x42, 0x32, 0x00, 0x01, 0x1A})) << c.what;
        EXPECT_EQ(c.message[6], c.function) << c.what;
        EXPECT_EQ(c.message.back(), 0xF7) << c.what;
        // Between 0xF0 and 0xF7 a byte with its top bit set would be read as a MIDI status byte
        // and break the message.
        for (size_t i = 1; i + 1 < c.message.size(); ++i) ASSERT_LT(c.message[i], 0x80) << c.what << " byte " << i;
    }
    // The head byte collects the top bits of its seven data bytes, one bit each, so seven set bits
    // give 0x7F.
    EXPECT_EQ(cases[0].message[7], 0x7F) << "head byte of seven 0x80s";
    EXPECT_EQ(cases[1].message[7], 6) << "program number";
    EXPECT_EQ(cases[2].message[7], 1) << "bank number";
    EXPECT_EQ(cases[3].message[7], 0);
    EXPECT_EQ(cases[3].message[8], 0);
    EXPECT_EQ(S::GlobalDumpLength(), 301);
    EXPECT_EQ(S::ProgramDumpLength(), 812);
    EXPECT_EQ(S::SampleHeaderDumpLength(), 28);
    // Without a block the builder returns an empty message.
    EXPECT_TRUE(S::GlobalDump(0, nullptr).empty());
}

// Takes the whole channel byte, so that a wrong high nibble can be tried too. The message is 8
// bytes long plus the data bytes.
Bytes Maker(uint8_t channelByte, uint8_t function, size_t dataBytes)
{
    Bytes message{0xF0, 0x42, channelByte, 0x00, 0x01, 0x1A, function};
    message.insert(message.end(), dataBytes, 0x11);
    message.push_back(0xF7);
    return message;
}

TEST(Q4470SysExClassification, RepliesMapToTheirResults)
{
    struct Case {
        const char* what;
        Bytes message;
        int32_t result;
        int32_t dataLength;
    };
    Bytes identity{0xF0, 0x7E, 0x03, 0x06, 0x02, 0x42, 0x1A, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7};
    Bytes inquiryShort = identity;
    // Removes one byte in front of the closing 0xF7, so the framing stays intact and the length
    // alone is wrong.
    inquiryShort.erase(inquiryShort.begin() + 13);
    Bytes notReply = identity;
    notReply[4] = 0x01;
    // A result of -1 means the message is not recognised, -2 that its function is known but its
    // length is wrong. The data length leaves out what precedes the packed data: 804 bytes in a
    // program dump are the program number and 803 packed bytes. A sample data dump has no fixed
    // length, and at 9 bytes it still classifies as 8 with no data.
    const Case cases[] = {
        {"identity", identity, 0, 9},
        {"identity of 14 bytes", inquiryShort, -1, 0},
        {"inquiry itself", notReply, -1, 0},
        {"accepted", Maker(0x30, 0x21, 0), 1, 0},
        {"accepted on channel 5", Maker(0x35, 0x21, 0), 1, 0},
        {"high nibble 4", Maker(0x40, 0x21, 0), -1, 0},
        {"accepted of 9 bytes", Maker(0x30, 0x21, 1), -2, 0},
        {"refused", Maker(0x30, 0x22, 0), 2, 0},
        {"function 01", Maker(0x30, 0x01, 1), 3, 1},
        {"function 01 of 8 bytes", Maker(0x30, 0x01, 0), -2, 0},
        {"global dump", Maker(0x30, 0x51, 293), 4, 293},
        {"global dump one short", Maker(0x30, 0x51, 292), -2, 0},
        {"program dump", Maker(0x30, 0x4C, 804), 5, 803},
        {"program dump one long", Maker(0x30, 0x4C, 805), -2, 0},
        {"header dump", Maker(0x30, 0x4E, 20), 6, 19},
        {"data request", Maker(0x30, 0x27, 0), 7, 0},
        {"data dump", Maker(0x30, 0x4F, 2 + 16), 8, 16},
        {"data dump of 9 bytes", Maker(0x30, 0x4F, 1), 8, 0},
        {"data dump of 8 bytes", Maker(0x30, 0x4F, 0), -2, 0},
        {"busy", Maker(0x30, 0x28, 0), 9, 0},
        {"recording", Maker(0x30, 0x29, 0), 10, 0},
        {"unknown function", Maker(0x30, 0x33, 0), -1, 0},
        {"our own request", Maker(0x30, 0x0E, 0), -1, 0},
        {"other maker", {0xF0, 0x43, 0x30, 0x00, 0x01, 0x1A, 0x21, 0xF7}, -1, 0},
        {"other model", {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1B, 0x21, 0xF7}, -1, 0},
        {"truncated header", {0xF0, 0x42, 0x30, 0x00, 0xF7}, -1, 0},
    };
    for (const Case& c : cases) {
        S::Classification got = S::Classify(c.message.data(), static_cast<int32_t>(c.message.size()));
        EXPECT_EQ(got.result, c.result) << c.what;
        // The data length is compared for recognised replies alone.
        if (got.result >= 0) {
            EXPECT_EQ(got.dataLength, c.dataLength) << c.what;
        }
    }
    EXPECT_EQ(S::Classify(nullptr, 0).result, -1);
}

// Offset 7 follows the function byte directly. One number in between gives 8, and the two bytes of
// a sample data dump give 9.
TEST(Q4470SysExClassification, DataOffsetsFollowTheFunction)
{
    EXPECT_EQ(S::Classify(Maker(0x30, 0x51, 293).data(), 301).dataOffset, 7);
    EXPECT_EQ(S::Classify(Maker(0x30, 0x4C, 804).data(), 812).dataOffset, 8);
    EXPECT_EQ(S::Classify(Maker(0x30, 0x4E, 20).data(), 28).dataOffset, 8);
    EXPECT_EQ(S::Classify(Maker(0x30, 0x4F, 18).data(), 26).dataOffset, 9);
}

// f0 is the low half of the family and f1 the high half, 7 bits each; m0 and m1 are the member
// bytes in the same order.
Bytes Reply(uint8_t channel, uint8_t manufacturer, uint8_t f0, uint8_t f1, uint8_t m0, uint8_t m1)
{
    return {0xF0, 0x7E, channel, 0x06, 0x02, manufacturer, f0, f1, m0, m1, 0x01, 0x00, 0x00, 0x00, 0xF7};
}

TEST(Q4470SysExInquiry, OnlyTheUnitsIdentityIsAccepted)
{
    struct Case {
        const char* what;
        Bytes reply;
        bool accepted;
    };
    Bytes longer = Reply(0, 0x42, 0x1A, 0x01, 0, 0);
    // Inserted before the closing 0xF7, so the reply is still well framed but has 16 bytes.
    longer.insert(longer.end() - 1, 0x00);
    Bytes wrongSub = Reply(0, 0x42, 0x1A, 0x01, 0, 0);
    wrongSub[4] = 0x03;
    const Case cases[] = {
        {"the unit on channel 3", Reply(0x03, 0x42, 0x1A, 0x01, 0, 0), true},
        {"member 1", Reply(0x03, 0x42, 0x1A, 0x01, 0x01, 0), false},
        {"member high byte", Reply(0x03, 0x42, 0x1A, 0x01, 0, 0x01), false},
        {"other maker", Reply(0x03, 0x43, 0x1A, 0x01, 0, 0), false},
        {"family 26", Reply(0x03, 0x42, 0x1A, 0x00, 0, 0), false},
        {"16 bytes", longer, false},
        {"not a reply", wrongSub, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::IsUnitInquiryReply(c.reply.data(), static_cast<int32_t>(c.reply.size())), c.accepted) << c.what;
    }
    // Reading does not judge: the fields of a foreign member are decoded as they stand, and
    // IsUnitIdentity refuses them afterwards.
    S::Identity identity = S::ReadIdentity(Reply(0x03, 0x42, 0x1A, 0x01, 0x01, 0).data());
    EXPECT_EQ(identity.channel, 3);
    EXPECT_EQ(identity.manufacturer, 0x42);
    EXPECT_EQ(identity.family, 154);
    EXPECT_EQ(identity.member, 1);
    EXPECT_FALSE(S::IsUnitIdentity(identity));
}

TEST(Q4470SysExSampleDump, AcceptedOnlyAtExactlyItsPackedLength)
{
    using Check = S::SampleDumpCheck;
    struct Case {
        const char* what;
        Bytes dump;
        int32_t expected;
        Check check;
    };
    Bytes pcm7(7 * 100, 0x55);
    // 700 bytes are 100 full groups, so the dump has 800 + 10 = 810 bytes.
    Bytes exact = S::SampleDataDump(0, pcm7.data(), 700);
    Bytes oneLonger = exact;
    // With 811 bytes the reverse formula gives 801 * 7 / 8 = 700 after rounding down, so the
    // comparison has to be made on the packed length.
    oneLonger.insert(oneLonger.end() - 1, 0x00);  // 700 is a multiple of 7: (n - 10) * 7 / 8 still matches
    Bytes oneShorter = exact;
    // Drops the last packed byte and keeps the closing 0xF7.
    oneShorter.erase(oneShorter.end() - 2);
    Bytes channel9 = exact;
    channel9[2] = 0x39;
    Bytes otherFunction = exact;
    otherFunction[6] = 0x4E;
    // The ten-byte case has no packed data. Its length would fit an expected size of 0, yet it
    // does not count as a dump.
    const Case cases[] = {
        {"exact", exact, 700, Check::Accepted},
        {"one byte too long", oneLonger, 700, Check::WrongSize},
        {"one byte short", oneShorter, 700, Check::WrongSize},
        {"other expected size", exact, 704, Check::WrongSize},
        {"channel ignored", channel9, 700, Check::Accepted},
        {"other function", otherFunction, 700, Check::NotADump},
        {"ten bytes", Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x4F, 0x00, 0x00, 0xF7}, 0, Check::NotADump},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::CheckSampleDataDump(c.dump.data(), static_cast<int32_t>(c.dump.size()), c.expected), c.check)
            << c.what;
    }
}

}  // namespace
