// Arbitrary bytes as every kind of device file. A file that loads must save and load again to
// the same bytes.

#include "device/data/Q4470AllData.h"
#include "device/exceptions/Q4470FileException.h"
#include "platform/VokFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A file held in memory, with the stream semantics the readers rely on.
class CMemoryFile : public CVokFile {
public:
    CMemoryFile() = default;
    explicit CMemoryFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    bool Open(const char*, uint32_t) override { return true; }
    bool Close() override { return true; }
    bool IsOpen() const override { return true; }
    size_t Read(void* buffer, size_t count) override
    {
        if (buffer == nullptr || m_position >= m_bytes.size()) return 0;
        const size_t n = std::min(count, m_bytes.size() - static_cast<size_t>(m_position));
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    size_t Write(const void* bytes, size_t count) override
    {
        if (bytes == nullptr) return 0;
        if (m_position + count > m_bytes.size()) m_bytes.resize(static_cast<size_t>(m_position + count));
        std::memcpy(m_bytes.data() + m_position, bytes, count);
        m_position += count;
        return count;
    }
    bool Seek(int64_t offset, int origin) override
    {
        const int64_t base = origin == kFromCurrent ? static_cast<int64_t>(m_position)
                             : origin == kFromEnd   ? static_cast<int64_t>(m_bytes.size())
                                                    : 0;
        if (offset > INT64_MAX - base || base + offset < 0) return false;
        m_position = static_cast<uint64_t>(base + offset);
        return true;
    }
    bool Tell(uint32_t& position) override
    {
        if (m_position > UINT32_MAX) return false;
        position = static_cast<uint32_t>(m_position);
        return true;
    }
    bool Tell64(int64_t& position) override
    {
        position = static_cast<int64_t>(m_position);
        return true;
    }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint64_t m_position = 0;
};

template <typename Data>
bool Load(Data& data, std::vector<uint8_t> bytes)
{
    CMemoryFile file(std::move(bytes));
    try {
        return data.LoadFile(&file);
    } catch (const CQ4470FileException&) {
        return false;
    }
}

template <typename Data>
std::vector<uint8_t> Save(Data& data)
{
    CMemoryFile file;
    if (!data.SaveFile(&file)) std::abort();
    return file.Bytes();
}

template <typename Data, typename Make>
void Check(const uint8_t* bytes, size_t size, Make make)
{
    std::unique_ptr<Data> data = make();
    if (!Load(*data, std::vector<uint8_t>(bytes, bytes + size))) return;
    const std::vector<uint8_t> saved = Save(*data);
    if (saved.size() != data->GetFileSize()) std::abort();
    std::unique_ptr<Data> again = make();
    if (!Load(*again, saved) || Save(*again) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 4;
    ++data;
    --size;
    switch (kind) {
    case 0:
        Check<CQ4470AllData>(data, size, [] { return std::make_unique<CQ4470AllData>(); });
        break;
    case 1:
        Check<CQ4470GlobalData>(data, size, [] { return std::make_unique<CQ4470GlobalData>(); });
        break;
    case 2:
        Check<CQ4470ProgramMemorySet>(data, size, [] { return std::make_unique<CQ4470ProgramMemorySet>(); });
        break;
    default:
        Check<CQ4470SampleData>(data, size, [] {
            auto sample = std::make_unique<CQ4470SampleData>();
            sample->Reset();
            return sample;
        });
        break;
    }
    return 0;
}
