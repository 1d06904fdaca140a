#pragma once

#include "framework/core/YmObject.h"

#include <cstdint>

// A data object of the model. Its four user attributes are zeroed at construction and copied by
// CopyFrom; nothing in the editor reads them for a purpose of its own.
class CYmData : public CYmObject {
public:
    CYmData() = default;
    ~CYmData() override = default;

    // Puts the object to its defaults.
    virtual void Reset() {}
    virtual void Initialize() {}
    // Copies the attributes; false when other is null.
    virtual bool CopyFrom(const CYmData* other);

    virtual int32_t GetUserValueB() const { return m_userValueB; }
    virtual void SetUserValueB(int32_t value) { m_userValueB = value; }
    virtual int32_t GetUserValueA() const { return m_userValueA; }
    virtual void SetUserValueA(int32_t value) { m_userValueA = value; }
    virtual int32_t GetUserValueC() const { return m_userValueC; }
    virtual void SetUserValueC(int32_t value) { m_userValueC = value; }
    virtual void SetUserFlag(uint8_t flag) { m_userFlag = flag; }
    virtual uint8_t GetUserFlag() const { return m_userFlag; }

    // CopyFrom(other), then this object.
    virtual CYmData* Assign(const CYmData* other);

private:
    int32_t m_userValueA = 0;
    int32_t m_userValueB = 0;
    int32_t m_userValueC = 0;
    uint8_t m_userFlag = 0;
};
