/*
 * Keeps a list of drag items in one of two modes. An outgoing list, opened with Begin, borrows the
 * caller's bytes until DoDragDrop copies them together with the image and hands the copies to the
 * drag service. A received list, opened with BeginReceived, borrows the bytes of a running drag
 * and is refused by DoDragDrop. Both modes share the item vector and the active flag, and the
 * received flag tells them apart.
 */
#include "platform/dragdrop/VokDragData.h"

#include "native/core/EventLoop.h"
#include "platform/dragdrop/VokDragSource.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"

#include <cstring>

CVokDragData::CVokDragData() = default;

CVokDragData::~CVokDragData()
{
    End();
}

bool CVokDragData::Begin(int width, int height)
{
    if (m_active) return false;
    // Made in a local first, so a failed Begin leaves the object's state as it was.
    auto image = std::make_unique<CVokOffscreenContext>(width, height);
    if (image->GetBitmap() == nullptr) return false;
    // Items added before Begin are dropped here, so AddItem has to follow it.
    m_items.clear();
    m_received = false;
    m_image = std::move(image);
    m_active = true;
    return true;
}

void CVokDragData::End()
{
    // The received flag is left as it is; Begin clears it and BeginReceived sets it.
    if (!m_active) return;
    m_items.clear();
    m_image.reset();
    m_active = false;
}

bool CVokDragData::AddItem(uint32_t format, const void* data, int32_t size, int32_t index)
{
    // The format must fit the item's 16 bits: 0x10000 is refused, where the cast below would turn
    // it into 0. An item of size 0 may have null data.
    if (size < 0 || (size > 0 && data == nullptr) || format > 0xFFFF) return false;
    CVokDragItem item;
    item.format = static_cast<uint16_t>(format);
    item.data = static_cast<const uint8_t*>(data);
    item.size = size;
    // With two items already in the list, -1 gives the new one index 2.
    item.index = index == -1 ? static_cast<int32_t>(m_items.size()) : index;
    m_items.push_back(item);
    return true;
}

const CVokDragItem* CVokDragData::GetItem(int i) const
{
    if (i < 0 || i >= GetItemCount()) return nullptr;
    return &m_items[static_cast<size_t>(i)];
}

uint32_t CVokDragData::GetItemFormat(int i) const
{
    const CVokDragItem* item = GetItem(i);
    return item != nullptr ? item->format : 0;
}

int32_t CVokDragData::GetItemSize(int i) const
{
    const CVokDragItem* item = GetItem(i);
    return item != nullptr ? item->size : 0;
}

int32_t CVokDragData::GetItemIndex(int i) const
{
    const CVokDragItem* item = GetItem(i);
    return item != nullptr ? item->index : 0;
}

bool CVokDragData::GetItemData(int i, void* buffer, int32_t count) const
{
    const CVokDragItem* item = GetItem(i);
    // A count below the item's size copies just the beginning, and a count of 0 succeeds even
    // without a buffer.
    if (item == nullptr || count < 0 || count > item->size || (count > 0 && buffer == nullptr)) return false;
    if (count > 0) std::memcpy(buffer, item->data, static_cast<size_t>(count));
    return true;
}

bool CVokDragData::GetItemPath(int i, char* buffer, int32_t length) const
{
    const CVokDragItem* item = GetItem(i);
    if (item == nullptr || buffer == nullptr || length <= 0) return false;
    const size_t needed = std::strlen(item->path) + 1;
    if (needed > static_cast<size_t>(length)) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, item->path, needed);
    return true;
}

void CVokDragData::BeginReceived(const std::vector<native::DragItem>& items)
{
    End();
    // End returns early on an inactive list and leaves its items, so they are cleared here as
    // well.
    m_items.clear();
    m_items.reserve(items.size());
    for (const native::DragItem& from : items) {
        // Only sizes an item can state, and paths that fit (the drag service skips longer ones).
        if (from.bytes.size() > static_cast<size_t>(INT32_MAX) || from.path.size() >= native::kDragPathCapacity) {
            continue;
        }
        CVokDragItem item;
        item.format = static_cast<uint16_t>(from.format);
        // Points into the caller's vector, which must stay unchanged for as long as this list is
        // read.
        item.data = from.bytes.empty() ? nullptr : from.bytes.data();
        item.size = static_cast<int32_t>(from.bytes.size());
        // The original index is kept, so the numbers can have gaps where items were skipped.
        item.index = from.index;
        std::memcpy(item.path, from.path.c_str(), from.path.size() + 1);
        m_items.push_back(item);
    }
    m_received = true;
    m_active = true;
}

std::unique_ptr<native::DragImage> CVokDragData::CopyImage(int x, int y) const
{
    CVokBmp* bitmap = m_image != nullptr ? m_image->GetBitmap() : nullptr;
    if (bitmap == nullptr || bitmap->IsEmpty()) return nullptr;
    // Null while the bitmap still holds an earlier native copy; the drag then runs without an
    // image.
    VokHBitmap copy = bitmap->CreateHBITMAP();
    if (copy == nullptr) return nullptr;
    auto image = std::make_unique<native::DragImage>();
    image->width = copy->width;
    image->height = copy->height;
    image->pixels = copy->pixels;
    // The hot spot is the negated offset: x = -8 puts the column 8 pixels from the image's left
    // edge under the pointer.
    image->hotX = -x;
    image->hotY = -y;
    // The native copy belongs to the bitmap, which holds one at a time; freeing it lets the next
    // drag make its own.
    bitmap->DeleteHBITMAP();
    return image;
}

int CVokDragData::DoDragDrop(int x, int y)
{
    if (m_received || !m_active || m_items.empty() || VokGetDragSource() == nullptr) return 0;
    CVokMouse* mouse = VokGetMouse();
    // Without a mouse the window stays null and the source test below ends the call, which is why
    // mouse needs no further test.
    CVokWindow* window = mouse != nullptr ? mouse->GetLastWindow() : nullptr;
    native::BackendWindow* source = window != nullptr ? window->GetNativeWindow() : nullptr;
    if (source == nullptr) return 0;
    // The drag serves copies: the page's buffers may change while the drag runs.
    std::vector<native::DragItem> copies;
    copies.reserve(m_items.size());
    for (const CVokDragItem& item : m_items) {
        native::DragItem copy;
        copy.format = item.format;
        if (item.size > 0) copy.bytes.assign(item.data, item.data + item.size);
        copy.path = item.path;
        copy.index = item.index;
        copies.push_back(std::move(copy));
    }
    const std::unique_ptr<native::DragImage> image = CopyImage(x, y);
    // Noted before the drag starts, so that the task below can tell whether the same holder still
    // has the capture.
    CVokMouseListener* holder = mouse->GetCaptureHolder();
    const int effect = native::GetDragService().RunDrag(*source, std::move(copies), image.get());
    // The drag's grab replaced the press's; the button-up the caller sends next completes the
    // click. A capture the same holder still has after that has been lost.
    if (holder != nullptr) {
        // Posted rather than done at once, so the caller's button-up comes first. The holder may
        // be gone by then, so its pointer is just compared, and the mouse is looked up again.
        native::EventLoop::Instance().PostTask([holder] {
            CVokMouse* now = VokGetMouse();
            if (now != nullptr && now->GetCaptureHolder() == holder) now->ReleaseCapture();
        });
    }
    return effect;
}
