#pragma once

#include <cstdint>
#include <utility>

// The reference-counted, named base of framework and application objects. A new object has a
// count of 1; the holder that brings the count to 0 deletes it. Counts are taken and given up on
// the thread that owns the object's use.
class CYmObject {
public:
    static constexpr int kNameCapacity = 32;  // at most 31 characters and the terminator

    CYmObject() = default;
    CYmObject(const CYmObject&) = delete;
    CYmObject& operator=(const CYmObject&) = delete;
    virtual ~CYmObject() = default;

    // Stores at most 31 characters of the text; null stores an empty name.
    void SetName(const char* text);
    const char* GetName() const { return m_name; }

    int32_t GetRefCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    // Gives up one reference; deletes the object when it was the last. Returns the count left.
    int32_t ReleaseRef();

private:
    int32_t m_refCount = 1;
    char m_name[kNameCapacity] = {};
};

// Holds one reference to a CYmObject-derived object and gives it up when it goes.
template <typename T>
class YmRef {
public:
    YmRef() = default;
    // Takes over a reference the caller already holds (a new object's first one).
    static YmRef Adopt(T* object) { return YmRef(object); }
    // Takes a further reference.
    static YmRef Share(T* object)
    {
        if (object != nullptr) object->AddRef();
        return YmRef(object);
    }

    YmRef(const YmRef& other) : m_object(other.m_object)
    {
        if (m_object != nullptr) m_object->AddRef();
    }
    YmRef(YmRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    YmRef& operator=(YmRef other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~YmRef() { Reset(); }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr)) object->ReleaseRef();
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    explicit YmRef(T* object) : m_object(object) {}
    T* m_object = nullptr;
};
