#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

// The walk over a list of entries whose handlers may change the list: a handler may add, remove
// or delete entries, switch pages or run a nested loop. The walk visits a copy of the list as it
// was when the walk began; before each visit it looks the entry up in the list as it is now and
// skips it when it has left (an earlier handler took it off or deleted it). Entries that joined
// meanwhile wait for the next walk.
//
// A visit that returns nothing is made for every entry still listed. A visit that returns bool
// ends the walk with true as soon as one answers true (the event was handled); the walk answers
// false when none did.
namespace vok_walk {

template <typename Entry, typename Visit>
bool VisitIfListed(const std::vector<Entry*>& list, Entry* entry, Visit& visit)
{
    if (entry == nullptr || std::find(list.begin(), list.end(), entry) == list.end()) return false;
    if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Entry*>>) {
        visit(entry);
        return false;
    } else {
        return static_cast<bool>(visit(entry));
    }
}

template <typename Entry, typename Iterator, typename Visit>
bool VisitRange(const std::vector<Entry*>& list, Iterator first, Iterator last, Visit& visit)
{
    for (; first != last; ++first) {
        if (VisitIfListed(list, *first, visit)) return true;
    }
    return false;
}

}  // namespace vok_walk

// From the first entry to the last.
template <typename Entry, typename Visit>
bool VokWalkSnapshot(const std::vector<Entry*>& list, Visit&& visit)
{
    const std::vector<Entry*> snapshot = list;
    return vok_walk::VisitRange(list, snapshot.begin(), snapshot.end(), visit);
}

// From the last entry to the first (the topmost layer first).
template <typename Entry, typename Visit>
bool VokWalkSnapshotBackwards(const std::vector<Entry*>& list, Visit&& visit)
{
    const std::vector<Entry*> snapshot = list;
    return vok_walk::VisitRange(list, snapshot.rbegin(), snapshot.rend(), visit);
}
