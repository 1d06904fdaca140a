#pragma once

#include "device/data/ExtCtrlEntry.h"
#include "device/model/ParameterAddress.h"
#include "device/model/YmQ4470Data.h"
#include "device/model/YmTypeTag.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CVokFile;

// The unit's 256-byte block of global settings, exactly as the unit stores it. Pages read and
// write single fields through a 47-row parameter table addressed by ParameterAddress; the block
// travels unchanged in the global dump, the "GLOB" chunk and the clipboard block "ZT5G".
class CQ4470GlobalData : public CYmQ4470Data {
public:
    static constexpr uint32_t kTypeTag = MakeTypeTag("ZT5G");
    static constexpr size_t kBlockSize = 256;
    static constexpr size_t kClipboardSize = 4 + kBlockSize;
    static constexpr int32_t kParameterRows = 47;
    static constexpr int32_t kExtCtrlCount = 17;
    static constexpr int32_t kPadController = 16;
    static constexpr size_t kScrollTextLength = 10;
    // Kinds of external controller.
    static constexpr int32_t kSwitch = 0;
    static constexpr int32_t kContinuous = 1;
    static constexpr int32_t kPad = 2;

    using Block = std::array<uint8_t, kBlockSize>;

    // The default image.
    CQ4470GlobalData();

    void Reset() override;
    // A global-data file (".t5g", earlier model ".ztg"); they throw CQ4470FileException.
    bool LoadFile(CVokFile* file) override;
    bool SaveFile(CVokFile* file) override;
    uint64_t GetFileSize() override { return 1024; }

    size_t GetClipboardSize() override { return kClipboardSize; }
    bool GetClipboardBlock(void* buffer, size_t size) override;
    bool SetClipboardBlock(const void* block, size_t size) override;
    bool IsBlockDataValid(const void* block, size_t size) override;
    uint32_t GetTypeTag() const override { return kTypeTag; }

    // The global block from and to the unit (defined in device/transfer): a failure is shown and
    // answers false, leaving the block as it was.
    bool ReceiveFromDevice();
    bool TransmitToDevice();

    virtual bool Copy(const CQ4470GlobalData* other);
    // The "GLOB" chunk at the file's position; throw CQ4470FileException.
    virtual bool LoadChunk(CVokFile* file);
    virtual bool SaveChunk(CVokFile* file);
    virtual uint64_t GetChunkSize() { return 512; }

    // By row (group) and item; rows outside 0..46 change nothing and read 0.
    virtual void SetParameter(ParameterAddress address, int32_t value);
    virtual int32_t GetParameter(ParameterAddress address);

    // Copies the 10 characters and a terminator when size is at least 11; otherwise nothing.
    void GetScrollText(char* text, size_t size) const;
    // At most 10 characters; the rest of the field and byte 12 become 0.
    void SetScrollText(const char* text);

    const Block& GetBlock() const { return m_block; }
    // Replaces the block when source is not null.
    void SetBlock(const uint8_t* source);

    // 0 switch for controllers 0..13, 1 continuous for 14 and 15, 2 the pad for 16; -1 else.
    static int32_t GetExtCtrlType(int32_t controller);
    // False for a controller outside 0..15 (the pad has no record) or a null output.
    bool GetExtCtrlEntry(ExtCtrlEntry* entry, int32_t controller) const;
    // False for a controller outside 0..15, a null record or a record of another kind.
    bool SetExtCtrlEntry(int32_t controller, const ExtCtrlEntry* entry);
    // The entry of controller 0..16 returns to the default image.
    void ResetExtCtrlEntry(int32_t controller);

    static const Block& DefaultBlock();

private:
    Block m_block{};
};
