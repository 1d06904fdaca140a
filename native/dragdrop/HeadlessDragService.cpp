/*
 * Plays drags from a script, running the window's handler inside the call itself. An incoming drag
 * wraps the given targets in an ExternalOffer, and an outgoing one answered by a window wraps its
 * items in a LocalOffer; a DropTracker then carries either, point by point, to the handler.
 * Outgoing drags take their outcome from a queue filled beforehand, one entry a drag. The caller
 * owns the sites while the service keeps plain pointers to them, so whichever goes first tells the
 * other.
 */
#include "native/dragdrop/HeadlessDragService.h"

#include "native/dragdrop/DropOffers.h"
#include "native/dragdrop/UriList.h"
#include "native/window/WindowBackend.h"

#include <algorithm>

namespace native {

namespace {

// Adds the window's client origin in place: with the origin at (100, 50), the point (5, 7) becomes
// (105, 57). Callers convert each point just before using it, so a window moved by its handler is
// followed.
void ToScreen(const BackendWindow& window, int& x, int& y)
{
    int32_t ox = 0, oy = 0;
    window.ClientOrigin(ox, oy);
    x += ox;
    y += oy;
}

}  // namespace

class HeadlessDragService::Site final : public DropSite {
public:
    explicit Site(HeadlessDragService* service) : m_service(service) {}
    ~Site() override
    {
        // Null once the service has gone first; otherwise the entry must leave the list before its
        // pointers dangle.
        if (m_service != nullptr) m_service->Forget(this);
    }
    void Detach() { m_service = nullptr; }

private:
    HeadlessDragService* m_service;
};

HeadlessDragService::~HeadlessDragService()
{
    for (SiteEntry& entry : m_sites) entry.site->Detach();
}

std::unique_ptr<DropSite> HeadlessDragService::AddDropSite(BackendWindow& window, DropHandler& handler)
{
    // One site a window: a second request gets null and leaves the first in place.
    if (Find(window) != nullptr) return nullptr;
    auto site = std::make_unique<Site>(this);
    m_sites.push_back({&window, &handler, site.get()});
    return site;
}

bool HeadlessDragService::HasDropSite(const BackendWindow& window) const
{
    return std::any_of(m_sites.begin(), m_sites.end(), [&](const SiteEntry& e) { return e.window == &window; });
}

HeadlessDragService::SiteEntry* HeadlessDragService::Find(const BackendWindow& window)
{
    for (SiteEntry& entry : m_sites) {
        if (entry.window == &window) return &entry;
    }
    return nullptr;
}

void HeadlessDragService::Forget(Site* site)
{
    std::erase_if(m_sites, [site](const SiteEntry& e) { return e.site == site; });
}

int HeadlessDragService::DragIn(BackendWindow& window, const std::vector<OfferedTarget>& targets,
                                const std::vector<Point>& points, uint32_t modifiers, bool drop, size_t arrivesAt)
{
    m_shown.clear();
    SiteEntry* entry = Find(window);
    if (entry == nullptr || points.empty()) return kDropNone;
    std::vector<std::string> names;
    for (const OfferedTarget& target : targets) names.push_back(target.name);
    ExternalOffer offer(names, kDragPathCapacity);
    m_fetches += static_cast<int>(offer.Wanted().size());
    const auto arrive = [&] {
        for (const std::string& wanted : offer.Wanted()) {
            const auto it = std::find_if(targets.begin(), targets.end(), [&](const OfferedTarget& t) { return t.name == wanted; });
            offer.Receive(wanted, it->bytes);
        }
    };
    // The entry is not used after this line, since a handler that adds or removes sites may shift
    // the vector it points into.
    DropTracker tracker(*entry->handler);
    // The handler may remove the site (and the window) while it runs: look it up again.
    for (size_t i = 0; i < points.size(); ++i) {
        // With three points, arrivesAt 1 shows the first without data and the other two with it;
        // arrivesAt 3 shows all three without.
        if (i == arrivesAt) arrive();
        if (Find(window) == nullptr) return kDropNone;
        int x = points[i].x, y = points[i].y;
        ToScreen(window, x, y);
        m_shown.push_back(tracker.Motion(offer, x, y, modifiers));
    }
    if (Find(window) == nullptr) return kDropNone;
    // A drop before the data arrived waits for it.
    if (arrivesAt >= points.size()) arrive();
    // A last effect of none ends the drag only if the data was there by then; with late data it
    // says nothing about the target, so the drop still goes ahead.
    if (!drop || (m_shown.back() == kDropNone && arrivesAt < points.size())) {
        tracker.Leave();
        return kDropNone;
    }
    int x = points.back().x, y = points.back().y;
    ToScreen(window, x, y);
    return tracker.Drop(offer, x, y, modifiers);
}

int HeadlessDragService::DragFilesIn(BackendWindow& window, const std::vector<std::string>& paths,
                                     const std::vector<Point>& points, uint32_t modifiers)
{
    const std::string list = UriListFromPaths(paths);
    return DragIn(window, {{kUriListTarget, std::vector<uint8_t>(list.begin(), list.end())}}, points, modifiers);
}

void HeadlessDragService::AnswerDragOntoWindow(BackendWindow& target, std::vector<Point> points, uint32_t modifiers)
{
    BackendWindow* window = &target;
    // The window is held by address and looked up when the drag runs; if it has no site by then,
    // the answer is none.
    m_answers.push_back([this, window, points, modifiers](const std::vector<DragItem>& items) {
        SiteEntry* entry = Find(*window);
        if (entry == nullptr || points.empty()) return kDropNone;
        LocalOffer offer(&items);
        DropTracker tracker(*entry->handler);
        int shown = kDropNone;
        for (const Point& point : points) {
            if (Find(*window) == nullptr) return kDropNone;
            int x = point.x, y = point.y;
            ToScreen(*window, x, y);
            shown = tracker.Motion(offer, x, y, modifiers);
        }
        if (Find(*window) == nullptr) return kDropNone;
        if (shown == kDropNone) {
            tracker.Leave();
            return kDropNone;
        }
        int x = points.back().x, y = points.back().y;
        ToScreen(*window, x, y);
        return tracker.Drop(offer, x, y, modifiers);
    });
}

void HeadlessDragService::AnswerDragForeign(int effect)
{
    m_answers.push_back([this, effect](const std::vector<DragItem>& items) {
        m_foreignReceived = items;
        return effect;
    });
}

void HeadlessDragService::AnswerDragCancelled()
{
    // Gives the same result as an empty queue but uses up one place in it, so later answers still
    // meet the drags they were meant for.
    m_answers.push_back([](const std::vector<DragItem>&) { return kDropNone; });
}

int HeadlessDragService::DoRunDrag(BackendWindow&, const std::vector<DragItem>& items, const DragImage* image)
{
    ++m_dragsRun;
    m_lastHadImage = image != nullptr;
    m_lastImage = image != nullptr ? *image : DragImage{};
    if (m_answers.empty()) return kDropNone;
    // Taken off the queue before it runs, so that a drag started from within a handler gets the
    // next answer.
    auto answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer(items);
}

}  // namespace native
