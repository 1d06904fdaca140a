/*
 * Adds file and clipboard operations for a whole set to the ordered set, with sizes of 0 until a
 * derived class overrides them.
 */
#pragma once

#include "device/model/YmDataSet.h"
#include "device/model/YmTypeTag.h"

#include <cstddef>
#include <cstdint>

class CVokFile;

// A data set that knows the unit: device files, clipboard blocks and a type tag.
class CYmQ4470DataSet : public CYmDataSet {
public:
    // Packs to 0x594D4473, the first letter in the top byte.
    static constexpr uint32_t kTypeTag = MakeTypeTag("YMDs");

    void Initialize() override { Clear(); }

    virtual bool LoadFile(CVokFile* file);
    virtual bool SaveFile(CVokFile* file);
    virtual uint64_t GetFileSize() { return 0; }
    virtual size_t GetClipboardSize() { return 0; }
    virtual bool GetClipboardBlock(void* buffer, size_t size);
    virtual bool SetClipboardBlock(const void* block, size_t size);
    virtual bool IsBlockDataValid(const void* block, size_t size);
    virtual uint32_t GetTypeTag() const { return kTypeTag; }
    // Compares with the virtual tag, so an object whose class overrides GetTypeTag no longer
    // answers to kTypeTag.
    bool IsType(uint32_t tag) const { return tag == GetTypeTag(); }
};
