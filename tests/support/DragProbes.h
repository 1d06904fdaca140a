#pragma once

// A control that takes drags and records what they carry, for the drag-and-drop tests with
// and without a display.

#include "platform/dragdrop/VokDragData.h"
#include "platform/window/VokControl.h"

#include <functional>
#include <string>
#include <vector>

namespace dragprobes {

// What one drop or drag call saw of the list.
struct SeenItem {
    uint32_t format = 0;
    int32_t index = 0;
    std::string path;
    std::vector<uint8_t> bytes;
};

inline std::vector<SeenItem> ReadAll(const CVokDragData& data)
{
    std::vector<SeenItem> seen;
    for (int i = 0; i < data.GetItemCount(); ++i) {
        SeenItem item;
        item.format = data.GetItemFormat(i);
        item.index = data.GetItemIndex(i);
        char path[1024];
        if (data.GetItemPath(i, path, sizeof path)) item.path = path;
        item.bytes.resize(static_cast<size_t>(data.GetItemSize(i)));
        if (!data.GetItemData(i, item.bytes.data(), data.GetItemSize(i))) item.bytes.clear();
        seen.push_back(std::move(item));
    }
    return seen;
}

// Answers every drag with its effect (enter and over with shownEffect, the drop with
// dropEffect and acceptsDrop) and keeps a log and the items of the last drop.
class DropControl : public CVokControl {
public:
    explicit DropControl(std::string name) : m_name(std::move(name)) {}
    ~DropControl() override { Destroy(); }

    bool OnDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override
    {
        return Over("enter", source, data, x, y, modifiers, effect);
    }
    bool OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override
    {
        return Over("over", source, data, x, y, modifiers, effect);
    }
    bool OnDragLeave(CVokDragSource*) override
    {
        log.push_back(m_name + " leave");
        return false;
    }
    bool OnDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override
    {
        log.push_back(m_name + " drop " + std::to_string(x) + "," + std::to_string(y) + " m" + std::to_string(modifiers));
        sources.push_back(source);
        NoteBytes(*data);
        dropped = ReadAll(*data);
        received = data->IsReceived();
        if (onDrop) onDrop(*data);
        if (acceptsDrop) *effect = dropEffect;
        return acceptsDrop;
    }

    int shownEffect = 2;
    // A function of the modifiers when set: Ctrl copies, else moves, as a page does.
    std::function<int(uint32_t)> effectForModifiers;
    int dropEffect = 2;
    bool acceptsDrop = true;
    std::function<void(CVokDragData&)> onDrop;
    std::vector<std::string> log;
    std::vector<CVokDragSource*> sources;
    std::vector<SeenItem> dropped;
    bool received = false;
    int overCalls = 0;
    // Where the first item's bytes were, at each call.
    std::vector<const uint8_t*> firstBytes;

private:
    void NoteBytes(const CVokDragData& data)
    {
        const CVokDragItem* item = data.GetItem(0);
        firstBytes.push_back(item != nullptr ? item->data : nullptr);
    }
    bool Over(const char* what, CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
    {
        log.push_back(m_name + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
        sources.push_back(source);
        NoteBytes(*data);
        ++overCalls;
        *effect = effectForModifiers ? effectForModifiers(modifiers) : shownEffect;
        if (effectForModifiers) dropEffect = *effect;
        return true;
    }
    std::string m_name;
};

}  // namespace dragprobes
