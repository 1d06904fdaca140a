/*
 * Holds the parts of dragging that do not depend on the backend: the choice of service, the guard
 * around a running drag and the lookup of formats by name. RunDrag keeps the items in the service
 * while DoRunDrag works, so drop sites can read them through RunningDrag.
 */
#include "native/dragdrop/DragService.h"

#include "native/dragdrop/GtkDragService.h"

#include <cctype>

namespace native {

namespace {

DragService* g_replacement = nullptr;

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

}  // namespace

int DragService::RunDrag(BackendWindow& source, std::vector<DragItem> items, const DragImage* image)
{
    // One drag at a time: a drag started from inside a drop handler is refused.
    if (m_running != nullptr || items.empty()) return kDropNone;
    m_running = std::make_unique<std::vector<DragItem>>(std::move(items));
    const int effect = DoRunDrag(source, *m_running, image);
    // Ends the life of the items, so pointers from RunningDrag must not be kept beyond this, and
    // lets the next drag start.
    m_running.reset();
    return IsDropEffect(effect) ? effect : kDropNone;
}

DragService& GetDragService()
{
    return g_replacement != nullptr ? *g_replacement : GetGtkDragService();
}

DragService* SetDragService(DragService* service)
{
    DragService* previous = g_replacement;
    g_replacement = service;
    return previous;
}

ClipboardFormat FindRegisteredFormat(const std::string& name)
{
    // Registered formats are numbered consecutively from the first.
    for (ClipboardFormat format = kFirstRegisteredFormat; format <= kLastRegisteredFormat; ++format) {
        const auto registered = ClipboardFormatName(format);
        // The first unused number ends the search, since none after it can be registered.
        if (!registered) return 0;
        if (SameNameIgnoringCase(*registered, name)) return format;
    }
    return 0;
}

}  // namespace native
