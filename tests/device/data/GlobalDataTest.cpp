/*
 * Checks CQ4470GlobalData, a block of packed settings that can be reached as raw bytes or as
 * parameters addressed by row and item. The tests write through one view and read through the
 * other, which fixes the byte and bit position of a field and shows that its neighbours survive.
 * The external controllers have a third view, ExtCtrlEntry, which moves four bytes of the block as
 * one 32-bit value and can itself be turned into a byte record.
 */
#include "device/data/Q4470GlobalData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The default item of -1 addresses a row that holds a single value. Rows with several items need
// an item from 0 up; for them -1 is outside the table and reads as 0.
int32_t Get(CQ4470GlobalData& data, int32_t row, int32_t item = -1)
{
    return data.GetParameter(MakeParameterAddress(row, item));
}

void Set(CQ4470GlobalData& data, int32_t row, int32_t item, int32_t value)
{
    data.SetParameter(MakeParameterAddress(row, item), value);
}

TEST(Q4470GlobalData, DefaultImageReadsAsTheDefaults)
{
    CQ4470GlobalData data;
    const CQ4470GlobalData::Block& block = data.GetBlock();
    EXPECT_EQ(std::memcmp(block.data() + 2, "VIRLO PAD ", 10), 0);
    struct Row {
        int32_t row;
        int32_t item;
        int32_t value;
    };
    for (const Row r : {Row{0, -1, 0}, Row{1, -1, 10}, Row{2, -1, 'V'}, Row{3, -1, 1}, Row{4, -1, 1}, Row{5, -1, 1},
                        Row{6, -1, 1}, Row{7, -1, 1}, Row{8, -1, 1}, Row{9, -1, 0}, Row{10, -1, 0}, Row{11, 0, 1},
                        Row{11, 1, 36}, Row{14, 1, 39}, Row{15, 1, 12}, Row{20, 0, 1}, Row{20, 1, 95}, Row{21, -1, 0},
                        Row{46, -1, 1}}) {
        EXPECT_EQ(Get(data, r.row, r.item), r.value) << "row " << r.row << " item " << r.item;
    }
}

TEST(Q4470GlobalData, DefaultExternalControlEntries)
{
    CQ4470GlobalData data;
    // controller, enable, switch type, channel, real-time, assign type, number, min, max
    const int32_t expected[][9] = {
        {0, 1, 0, 0, 0, 0, 36, 64, 100}, {3, 1, 0, 0, 0, 0, 39, 64, 100}, {4, 1, 1, 0, 0, 1, 49, 0, 127},
        {11, 1, 1, 0, 0, 1, 56, 0, 127}, {12, 1, 0, 0, 0, 1, 95, 0, 127}, {13, 1, 0, 0, 0, 1, 92, 0, 127},
        {14, 1, 0, 0, 0, 0, 94, 0, 127}, {15, 1, 0, 0, 0, 0, 93, 0, 127}, {16, 1, 0, 0, 0, 0, 70, 0, 0},
        {23, 1, 0, 0, 0, 0, 77, 0, 0},
    };
    // The columns follow the comment above, not the item numbers: item 1 is the number, 4 the
    // assign type, 5 and 6 the minimum and maximum, and 7 the real-time value. Controller n is
    // found in row 22 + n.
    for (const auto& e : expected) {
        const int32_t row = 22 + e[0];
        EXPECT_EQ(Get(data, row, 0), e[1]) << e[0];
        EXPECT_EQ(Get(data, row, 2), e[2]) << e[0];
        EXPECT_EQ(Get(data, row, 3), e[3]) << e[0];
        EXPECT_EQ(Get(data, row, 7), e[4]) << e[0];
        EXPECT_EQ(Get(data, row, 4), e[5]) << e[0];
        EXPECT_EQ(Get(data, row, 1), e[6]) << e[0];
        EXPECT_EQ(Get(data, row, 5), e[7]) << e[0];
        EXPECT_EQ(Get(data, row, 6), e[8]) << e[0];
    }
}

TEST(Q4470GlobalData, ParametersWriteOnlyTheirBits)
{
    CQ4470GlobalData data;
    // The enable bit of this row is stored inverted: switching it off sets bit 7, so the byte
    // becomes 0x80 | 36, and switching it on leaves the plain number 36.
    Set(data, 11, 0, 0);
    EXPECT_EQ(data.GetBlock()[33], 0x80 | 36);
    EXPECT_EQ(Get(data, 11, 0), 0);
    Set(data, 11, 0, 1);
    EXPECT_EQ(Get(data, 11, 0), 1);
    EXPECT_EQ(data.GetBlock()[33], 36);

    // A value too large for its field is cut to the field's bits, not refused: 17 is binary 10001,
    // and only the lowest 1 remains.
    Set(data, 10, -1, 17);
    EXPECT_EQ(data.GetBlock()[32], 1);
    EXPECT_EQ(Get(data, 10), 1);

    // Row 25 is controller 3, whose four bytes start at 80 + 4 x 3 = 92. The assign type is bit 7
    // of the second byte and shares it with the number 39, which must not change.
    Set(data, 25, 4, 1);
    EXPECT_EQ(data.GetBlock()[93] & 0x80, 0x80);
    EXPECT_EQ(Get(data, 25, 1), 39);

    Set(data, 6, -1, 0);  // the "Note" filter, bit 3 of byte 16
    EXPECT_EQ(data.GetBlock()[16], 0x16);
    // Row 38 is controller 16. Its real-time value is in byte 192, not at 80 + 4 x 16 = 144, so
    // the address rule of controllers 0 to 15 does not carry over.
    Set(data, 38, 7, 2);
    EXPECT_EQ(data.GetBlock()[192], 0xA0);
}

TEST(Q4470GlobalData, RowsAndItemsOutsideTheTableChangeNothing)
{
    CQ4470GlobalData data;
    const CQ4470GlobalData::Block before = data.GetBlock();
    // The pairs sit just past the edges: row 47 follows the last row, 46, item 2 follows the two
    // items of row 11, and item 8 the eight items of row 22. INT32_MIN checks that an extreme row
    // does not wrap into a valid address.
    for (const auto& [row, item] : {std::pair{47, 0}, {-1, 0}, {11, 2}, {11, -1}, {22, 8}, {22, -1}, {INT32_MIN, 0}}) {
        Set(data, row, item, 0x7F);
        EXPECT_EQ(Get(data, row, item), 0) << row << " " << item;
    }
    EXPECT_EQ(data.GetBlock(), before);
}

TEST(Q4470GlobalData, ScrollText)
{
    CQ4470GlobalData data;
    // The text starts at byte 2, so ABC fills bytes 2 to 4, and the rest of the old text must be
    // zeroed or it would show behind the new one.
    data.SetScrollText("ABC");
    for (size_t i = 5; i <= 12; ++i) EXPECT_EQ(data.GetBlock()[i], 0) << i;
    char text[11];
    std::memset(text, 'x', sizeof text);
    // The buffer must hold ten characters and a terminator. With a size of 10 nothing is written
    // at all, not even a shortened text.
    data.GetScrollText(text, 10);
    EXPECT_EQ(text[0], 'x');
    data.GetScrollText(text, 11);
    EXPECT_STREQ(text, "ABC");
    data.SetScrollText("0123456789LONGER");
    data.GetScrollText(text, 11);
    EXPECT_STREQ(text, "0123456789");
    EXPECT_EQ(data.GetBlock()[12], 0);
}

TEST(Q4470GlobalData, ExternalControlEntries)
{
    CQ4470GlobalData data;
    ExtCtrlEntry entry;
    EXPECT_FALSE(data.GetExtCtrlEntry(&entry, 16));
    EXPECT_FALSE(data.GetExtCtrlEntry(&entry, 17));
    EXPECT_FALSE(data.GetExtCtrlEntry(&entry, -1));
    EXPECT_FALSE(data.GetExtCtrlEntry(nullptr, 0));
    ASSERT_TRUE(data.GetExtCtrlEntry(&entry, 14));
    EXPECT_EQ(entry.index, 14);
    EXPECT_EQ(entry.kind, 1);
    EXPECT_EQ(entry.value, 0x7F005E80u);  // byte 136 in the lowest byte

    const CQ4470GlobalData::Block before = data.GetBlock();
    // The kind is 0, which fits controller 5 but not controller 14, whose kind is 1. The entry's
    // own index is not compared with the target: index 0 is accepted for controller 5 below.
    ExtCtrlEntry switchEntry{0, 0, 0x01020304};
    EXPECT_FALSE(data.SetExtCtrlEntry(14, &switchEntry));
    EXPECT_FALSE(data.SetExtCtrlEntry(-1, &switchEntry));
    EXPECT_FALSE(data.SetExtCtrlEntry(16, &switchEntry));
    EXPECT_FALSE(data.SetExtCtrlEntry(0, nullptr));
    EXPECT_EQ(data.GetBlock(), before);

    // Controller 5 starts at byte 80 + 4 x 5 = 100, and the value is stored with its lowest byte
    // first, so 0x04 comes before 0x01.
    ASSERT_TRUE(data.SetExtCtrlEntry(5, &switchEntry));
    EXPECT_EQ(data.GetBlock()[100], 0x04);
    EXPECT_EQ(data.GetBlock()[103], 0x01);
    data.ResetExtCtrlEntry(5);
    data.ResetExtCtrlEntry(-1);
    data.ResetExtCtrlEntry(17);
    EXPECT_EQ(data.GetBlock(), before);

    for (const auto& [controller, kind] : {std::pair{0, 0}, {13, 0}, {14, 1}, {15, 1}, {16, 2}, {17, -1}, {-1, -1}}) {
        EXPECT_EQ(CQ4470GlobalData::GetExtCtrlType(controller), kind) << controller;
    }
}

TEST(Q4470GlobalData, ExtCtrlRecordFromOutsideIsChecked)
{
    ExtCtrlEntry entry{14, 1, 0xAABBCCDD};
    uint8_t record[ExtCtrlEntry::kRecordSize];
    entry.ToRecord(record);
    EXPECT_EQ(record[0], 14);
    EXPECT_EQ(record[8], 0xDD);
    ExtCtrlEntry read;
    ASSERT_TRUE(ExtCtrlEntry::FromRecord(record, sizeof record, read));
    EXPECT_EQ(read.value, 0xAABBCCDDu);
    EXPECT_FALSE(ExtCtrlEntry::FromRecord(record, sizeof record - 1, read));
    EXPECT_FALSE(ExtCtrlEntry::FromRecord(nullptr, sizeof record, read));
    // ToRecord writes an index without checking it, so FromRecord has to refuse one outside the
    // controller range as well as a short or null record.
    for (int32_t bad : {-1, 17}) {
        ExtCtrlEntry{bad, 0, 0}.ToRecord(record);
        EXPECT_FALSE(ExtCtrlEntry::FromRecord(record, sizeof record, read)) << bad;
    }
}

TEST(Q4470GlobalData, CopyResetAndSetBlock)
{
    CQ4470GlobalData data;
    CQ4470GlobalData::Block block{};
    block[7] = 9;
    data.SetBlock(block.data());
    data.SetBlock(nullptr);
    EXPECT_EQ(data.GetBlock(), block);
    CQ4470GlobalData other;
    ASSERT_TRUE(other.Copy(&data));
    EXPECT_EQ(other.GetBlock(), block);
    other.Reset();
    EXPECT_EQ(other.GetBlock(), CQ4470GlobalData::DefaultBlock());
    EXPECT_FALSE(other.Copy(nullptr));
}

}  // namespace
