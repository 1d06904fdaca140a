#pragma once

#include "native/dragdrop/DragService.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace native {

// The offer of a drag this process runs: the source's copies, read in place.
class LocalOffer final : public DropOffer {
public:
    explicit LocalOffer(const std::vector<DragItem>* items) : m_items(items) {}
    const std::vector<DragItem>* Items() const override { return m_items; }
    bool IsLocal() const override { return true; }

private:
    const std::vector<DragItem>* m_items;
};

// The offer of another program's drag, fetched once and kept for the whole drag. Of what it
// offers only a file list is taken (as file items), or else each registered format of ours
// (one item each, in the offered order); nothing else is fetched.
class ExternalOffer final : public DropOffer {
public:
    // The target names the source offers; paths must fit buffers of pathCapacity bytes.
    ExternalOffer(const std::vector<std::string>& offeredTargets, size_t pathCapacity);

    // The targets to fetch, each once.
    const std::vector<std::string>& Wanted() const { return m_wanted; }
    // A wanted target's data arrived (nullopt: the source failed to give it). Targets not
    // wanted, or already received, are ignored.
    void Receive(const std::string& target, std::optional<std::vector<uint8_t>> data);
    bool IsComplete() const { return m_received.size() == m_wanted.size(); }

    const std::vector<DragItem>* Items() const override { return IsComplete() ? &m_items : nullptr; }
    bool IsLocal() const override { return false; }

private:
    void Assemble();

    size_t m_pathCapacity;
    std::vector<std::string> m_wanted;
    std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> m_received;
    std::vector<DragItem> m_items;
};

// One drop site's view of the drag over it: enter when the items are first there, over after
// that, leave only after an enter. Effects outside 1 to 3 count as none; an offer without
// items (or not fetched yet) gets none and the handler hears nothing.
class DropTracker {
public:
    explicit DropTracker(DropHandler& handler) : m_handler(handler) {}
    int Motion(const DropOffer& offer, int x, int y, uint32_t modifiers);
    void Leave();
    int Drop(const DropOffer& offer, int x, int y, uint32_t modifiers);
    bool HasEntered() const { return m_entered; }

private:
    DropHandler& m_handler;
    bool m_entered = false;
};

}  // namespace native
