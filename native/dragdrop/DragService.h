#pragma once

#include "native/ui/ClipboardFormats.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace native {

class BackendWindow;

// Drop effects, as the layers above count them.
inline constexpr int kDropNone = 0;
inline constexpr int kDropMove = 1;
inline constexpr int kDropCopy = 2;
inline constexpr int kDropLink = 3;
// Whether an effect is one a drag can carry out (anything else counts as none).
inline bool IsDropEffect(int effect)
{
    return effect >= kDropMove && effect <= kDropLink;
}

// The path buffers of the layers above hold this many bytes with the terminator; longer paths
// are skipped, never cut.
inline constexpr size_t kDragPathCapacity = 1024;

// The target name of a file list.
inline constexpr const char* kUriListTarget = "text/uri-list";

// One item a drag carries: a file (format 15, its path) or the bytes of one format.
struct DragItem {
    ClipboardFormat format = 0;
    std::vector<uint8_t> bytes;
    std::string path;
    int32_t index = 0;
};

// What a drop site knows of the drag over its window.
class DropOffer {
public:
    virtual ~DropOffer() = default;
    // The items: a drag of this process has them at once, another program's once they have
    // been fetched (null until then).
    virtual const std::vector<DragItem>* Items() const = 0;
    // Whether the drag was started by this process.
    virtual bool IsLocal() const = 0;
};

// Told by a drop site about the drag over its window. Points are screen points; modifiers
// 1 Shift, 2 Ctrl, 4 Alt. Enter, over and drop answer the effect (0 none, 1 move, 2 copy,
// 3 link); the answer of drop is what the source is told the target did.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual int DragEnter(const DropOffer& offer, int x, int y, uint32_t modifiers) = 0;
    virtual int DragOver(const DropOffer& offer, int x, int y, uint32_t modifiers) = 0;
    virtual void DragLeave() = 0;
    virtual int Drop(const DropOffer& offer, int x, int y, uint32_t modifiers) = 0;
};

// A window's registration as a drop target; nothing reaches the handler once it is gone.
class DropSite {
public:
    virtual ~DropSite() = default;
};

// The picture hung at the pointer while dragging: straight-alpha BGRA rows, and the grab
// point within it.
struct DragImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    int32_t hotX = 0;
    int32_t hotY = 0;
};

// Drags in and out of the program's windows.
class DragService {
public:
    virtual ~DragService() = default;
    // Makes the window a drop target for files and the registered formats; null when the
    // window cannot be one.
    virtual std::unique_ptr<DropSite> AddDropSite(BackendWindow& window, DropHandler& handler) = 0;
    // Drags the items out of the window from its last press and waits until the drag ends.
    // The effect the target chose at the drop; 0 when refused, failed or cancelled.
    int RunDrag(BackendWindow& source, std::vector<DragItem> items, const DragImage* image);
    // The items of the drag this process runs now, or null: drop sites read them directly.
    const std::vector<DragItem>* RunningDrag() const { return m_running.get(); }

protected:
    virtual int DoRunDrag(BackendWindow& source, const std::vector<DragItem>& items, const DragImage* image) = 0;

private:
    std::unique_ptr<std::vector<DragItem>> m_running;
};

// The installed service: a replacement, else the GTK one.
DragService& GetDragService();
// Installs a replacement (null restores the default); returns the previous replacement.
DragService* SetDragService(DragService* service);

class ScopedDragService {
public:
    explicit ScopedDragService(DragService& service) : m_previous(SetDragService(&service)) {}
    ScopedDragService(const ScopedDragService&) = delete;
    ScopedDragService& operator=(const ScopedDragService&) = delete;
    ~ScopedDragService() { SetDragService(m_previous); }

private:
    DragService* m_previous;
};

// The registered format whose name is exactly this target name (without regard to case), or
// 0. Looks only: an unknown name offered by another program registers nothing.
ClipboardFormat FindRegisteredFormat(const std::string& name);

}  // namespace native
