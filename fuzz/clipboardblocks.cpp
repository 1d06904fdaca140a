// Arbitrary bytes as clipboard or drag data of every format. A block that is taken must come
// back out the same way again.

#include "device/data/ExtCtrlEntry.h"
#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemoryData.h"
#include "device/data/Q4470SampleData.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

template <typename Data>
std::vector<uint8_t> BlockOf(Data& data)
{
    std::vector<uint8_t> block(data.GetClipboardSize());
    bool written = false;
    if constexpr (std::is_same_v<Data, CQ4470GlobalData>) {
        written = data.GetClipboardBlock(block.data(), block.size());
    } else {
        written = data.GetClipboardBlock(block.data(), block.size(), 1);
    }
    if (!written) std::abort();
    return block;
}

template <typename Data, typename Make>
void Check(const uint8_t* bytes, size_t size, Make make)
{
    std::unique_ptr<Data> data = make();
    const bool valid = data->IsBlockDataValid(bytes, size);
    const std::vector<uint8_t> before = BlockOf(*data);
    if (!data->SetClipboardBlock(bytes, size)) {
        // A refused block changes nothing.
        if (BlockOf(*data) != before) std::abort();
        return;
    }
    if (!valid) std::abort();
    const std::vector<uint8_t> block = BlockOf(*data);
    std::unique_ptr<Data> again = make();
    if (!again->SetClipboardBlock(block.data(), block.size()) || BlockOf(*again) != block) std::abort();
}

std::unique_ptr<CQ4470SampleData> NewSample()
{
    auto sample = std::make_unique<CQ4470SampleData>();
    sample->Reset();
    return sample;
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
        Check<CQ4470GlobalData>(data, size, [] { return std::make_unique<CQ4470GlobalData>(); });
        break;
    case 1:
        Check<CQ4470ProgramMemoryData>(data, size, [] { return std::make_unique<CQ4470ProgramMemoryData>(); });
        break;
    case 2:
        Check<CQ4470SampleData>(data, size, NewSample);
        break;
    default: {
        ExtCtrlEntry entry;
        if (!ExtCtrlEntry::FromRecord(data, size, entry)) break;
        CQ4470GlobalData global;
        if (global.SetExtCtrlEntry(entry.index, &entry)) {
            ExtCtrlEntry back;
            if (!global.GetExtCtrlEntry(&back, entry.index) || back.value != entry.value) std::abort();
        }
        break;
    }
    }
    return 0;
}
