#pragma once

#include "device/model/YmData.h"
#include "device/model/YmTypeTag.h"

#include <cstddef>
#include <cstdint>

class CVokFile;

// A data object that knows the unit: device files, clipboard blocks and a type tag. The device
// classes override what they support; the defaults refuse.
class CYmQ4470Data : public CYmData {
public:
    static constexpr uint32_t kTypeTag = MakeTypeTag("YMDt");

    void Initialize() override { Reset(); }

    // Reads or writes this object as a device file through an open file.
    virtual bool LoadFile(CVokFile* file);
    virtual bool SaveFile(CVokFile* file);
    // The size of the file that SaveFile writes, in bytes.
    virtual uint64_t GetFileSize() { return 0; }

    // The bytes the clipboard block needs.
    virtual size_t GetClipboardSize() { return 0; }
    virtual bool GetClipboardBlock(void* buffer, size_t size);
    virtual bool SetClipboardBlock(const void* block, size_t size);
    virtual bool IsBlockDataValid(const void* block, size_t size);

    virtual uint32_t GetTypeTag() const { return kTypeTag; }
    bool IsType(uint32_t tag) const { return tag == GetTypeTag(); }
};
