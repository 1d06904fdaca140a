#pragma once

#include "native/dragdrop/DragService.h"
#include "platform/dragdrop/VokDragItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class CVokOffscreenContext;

// A list of dragged items with a drag image. To drag out: Begin, AddItem..., draw the image,
// DoDragDrop (any number of times), End. A list read from a drop is "received": it points at
// the drag's bytes for one call and is never dragged out again.
class CVokDragData {
public:
    CVokDragData();
    CVokDragData(const CVokDragData&) = delete;
    CVokDragData& operator=(const CVokDragData&) = delete;
    ~CVokDragData();

    // When not active: no items, not received, a transparent image of that size; false when
    // already active or the image cannot be made.
    bool Begin(int width, int height);
    // When active: no items, no image, inactive.
    void End();
    // The bytes stay the caller's and must outlive the drags. Index -1 means the item's
    // position in the list. False for a negative size or bytes missing for a positive size.
    bool AddItem(uint32_t format, const void* data, int32_t size, int32_t index);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // 0 for an index outside the list.
    uint32_t GetItemFormat(int i) const;
    int32_t GetItemSize(int i) const;
    int32_t GetItemIndex(int i) const;
    // Copies count bytes of the item. False outside the list, or when the item holds fewer than
    // count bytes: never more than the item holds is read.
    bool GetItemData(int i, void* buffer, int32_t count) const;
    // Copies the path with its terminator. False outside the list or when it does not fit in
    // length characters (the buffer then holds an empty string).
    bool GetItemPath(int i, char* buffer, int32_t length) const;
    const CVokDragItem* GetItem(int i) const;

    // Drags the items out of the window of the last press, the image hung with (-x, -y) at the
    // pointer. 1 moved, 2 copied, 3 linked: the action the target chose at the drop; 0 when
    // nothing happened (refused, failed, cancelled, or a list received, inactive or empty).
    int DoDragDrop(int x, int y);

    CVokOffscreenContext* GetDragImage() const { return m_image.get(); }
    bool IsActive() const { return m_active; }
    bool IsReceived() const { return m_received; }

    // For the drop target: an active, received list over the drag's items (no image).
    void BeginReceived(const std::vector<native::DragItem>& items);

private:
    std::unique_ptr<native::DragImage> CopyImage(int x, int y) const;

    std::unique_ptr<CVokOffscreenContext> m_image;
    bool m_received = false;
    std::vector<CVokDragItem> m_items;
    bool m_active = false;
};
