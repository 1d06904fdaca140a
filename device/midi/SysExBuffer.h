#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of the System Exclusive message being received, F0 first. Its storage is kept from
// one message to the next, so a dump of megabytes is not reallocated each time.
class CSysExBuffer {
public:
    void Clear()
    {
        m_bytes.clear();
        m_inMessage = false;
    }
    // Clears and gives the storage back to the system (after a message too large to keep).
    void Release()
    {
        std::vector<uint8_t>().swap(m_bytes);
        m_inMessage = false;
    }

    bool IsInMessage() const { return m_inMessage; }
    void SetInMessage(bool inMessage) { m_inMessage = inMessage; }

    void Append(uint8_t byte) { m_bytes.push_back(byte); }
    void Append(const uint8_t* bytes, size_t count) { m_bytes.insert(m_bytes.end(), bytes, bytes + count); }

    size_t Size() const { return m_bytes.size(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    // A copy of exactly the bytes held.
    std::vector<uint8_t> Copy() const { return m_bytes; }

    // The storage itself, so that a message can borrow the bytes without a copy (and move
    // them back after).
    std::vector<uint8_t>& Storage() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    bool m_inMessage = false;
};
