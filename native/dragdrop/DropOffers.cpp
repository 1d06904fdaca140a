/*
 * Gathers what another program's drag offers and turns the motion over a window into ordered
 * handler calls. ExternalOffer picks the targets to fetch, collects their data and builds the
 * items once the last answer is in; until then Items is null. DropTracker reads that as nothing to
 * drop, so the handler's enter waits for the first motion after the data is complete.
 */
#include "native/dragdrop/DropOffers.h"

#include "native/dragdrop/UriList.h"

#include <algorithm>

namespace native {

ExternalOffer::ExternalOffer(const std::vector<std::string>& offeredTargets, size_t pathCapacity)
    : m_pathCapacity(pathCapacity)
{
    // A file list wins over all other targets, wherever it stands in the offer.
    if (std::find(offeredTargets.begin(), offeredTargets.end(), kUriListTarget) != offeredTargets.end()) {
        m_wanted.emplace_back(kUriListTarget);
        return;
    }
    for (const std::string& target : offeredTargets) {
        // If nothing is left to fetch, the offer is complete at once with an empty item list,
        // which the tracker answers with no effect.
        if (FindRegisteredFormat(target) == 0) continue;
        if (std::find(m_wanted.begin(), m_wanted.end(), target) == m_wanted.end()) m_wanted.push_back(target);
    }
}

void ExternalOffer::Receive(const std::string& target, std::optional<std::vector<uint8_t>> data)
{
    if (std::find(m_wanted.begin(), m_wanted.end(), target) == m_wanted.end()) return;
    const auto seen = std::find_if(m_received.begin(), m_received.end(), [&](const auto& r) { return r.first == target; });
    if (seen != m_received.end()) return;
    // A failed fetch is stored as well, because completeness is judged by count; dropping it would
    // leave the offer waiting forever.
    m_received.emplace_back(target, std::move(data));
    if (IsComplete()) Assemble();
}

void ExternalOffer::Assemble()
{
    m_items.clear();
    // In the offered order, whatever order the data arrived in.
    for (const std::string& target : m_wanted) {
        const auto it = std::find_if(m_received.begin(), m_received.end(), [&](const auto& r) { return r.first == target; });
        // A target whose fetch failed gives no item, and the others are still used.
        if (it == m_received.end() || !it->second) continue;
        const std::vector<uint8_t>& bytes = *it->second;
        if (target == kUriListTarget) {
            const std::string text(bytes.begin(), bytes.end());
            for (std::string& path : LocalPathsFromUriList(text, m_pathCapacity)) {
                DragItem item;
                item.format = kFileListFormat;
                item.path = std::move(path);
                // The index is the place among the items built so far, so three accepted paths get
                // 0, 1 and 2.
                item.index = static_cast<int32_t>(m_items.size());
                m_items.push_back(std::move(item));
            }
            continue;
        }
        DragItem item;
        item.format = FindRegisteredFormat(target);
        item.bytes = bytes;
        item.index = static_cast<int32_t>(m_items.size());
        m_items.push_back(std::move(item));
    }
}

int DropTracker::Motion(const DropOffer& offer, int x, int y, uint32_t modifiers)
{
    const std::vector<DragItem>* items = offer.Items();
    if (items == nullptr || items->empty()) return kDropNone;
    int effect = kDropNone;
    if (!m_entered) {
        // Set before the handler is called, so a motion arriving from inside DragEnter counts as
        // over, not as a second enter.
        m_entered = true;
        effect = m_handler.DragEnter(offer, x, y, modifiers);
    } else {
        effect = m_handler.DragOver(offer, x, y, modifiers);
    }
    return IsDropEffect(effect) ? effect : kDropNone;
}

void DropTracker::Leave()
{
    if (!m_entered) return;
    m_entered = false;
    m_handler.DragLeave();
}

int DropTracker::Drop(const DropOffer& offer, int x, int y, uint32_t modifiers)
{
    const std::vector<DragItem>* items = offer.Items();
    // The state is cleared before any handler call, so the next motion starts with an enter and a
    // Leave after the drop is not passed on.
    const bool entered = m_entered;
    m_entered = false;
    if (items == nullptr || items->empty()) {
        if (entered) m_handler.DragLeave();
        return kDropNone;
    }
    const int effect = m_handler.Drop(offer, x, y, modifiers);
    return IsDropEffect(effect) ? effect : kDropNone;
}

}  // namespace native
