/*
 * Runs two list-walking functions, one forwards and one backwards, over a list of pointers while
 * the handlers change that list. A Walk owns the entries apart from the list, so a step can take a
 * pointer off the list and leave the entry alive, or free the entry as well. Each visit appends a
 * name to one string and then runs the scripted steps; the tests compare that string, the walk's
 * answer and the list left behind. A visit is due to an entry that was listed at the start and is
 * still listed at its turn.
 */
#include "platform/VokSnapshotWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Entry {
    char name;
};

// What a handler does when the walk reaches the entry named `when`.
struct Step {
    enum Kind { kTakeOff, kDelete, kAppend, kHandle };
    char when;
    Kind kind;
    char other = 0;
};

// The entries A, B, C and D, listed in that order; a visit runs the steps for its entry and
// records the entry's name, read through the pointer.
struct Walk {
    Walk()
    {
        // E is owned but not listed, which gives an append step an entry that was not there when
        // the walk began.
        for (char name : std::string("ABCDE")) owned[name] = std::make_unique<Entry>(Entry{name});
        for (char name : std::string("ABCD")) list.push_back(owned[name].get());
    }

    bool Visit(Entry* entry, const std::vector<Step>& steps)
    {
        visited += entry->name;
        bool handled = false;
        for (const Step& step : steps) {
            if (step.when != entry->name) continue;
            if (step.kind == Step::kHandle) handled = true;
            if (step.kind == Step::kAppend) list.push_back(owned[step.other].get());
            if (step.kind == Step::kTakeOff || step.kind == Step::kDelete) {
                // The list is searched for the pointer held in `owned`, so this has to run before
                // a delete resets that pointer to null below.
                list.erase(std::remove(list.begin(), list.end(), owned[step.other].get()), list.end());
            }
            if (step.kind == Step::kDelete) owned[step.other].reset();
        }
        return handled;
    }

    std::string Names() const
    {
        std::string names;
        for (const Entry* entry : list) names += entry->name;
        return names;
    }

    std::map<char, std::unique_ptr<Entry>> owned;
    std::vector<Entry*> list;
    std::string visited;
};

TEST(SnapshotWalk, VisitsTheListAsItWasAndSkipsWhatLeftMeanwhile)
{
    using S = Step;
    struct Case {
        const char* name;
        bool backwards;
        std::vector<Step> steps;
        const char* visited;
        bool handled;
        const char* listAfter;
    };
    // Where A takes C off and B lists it again, C is still visited at its old place: the walk
    // gives ABCD although the list ends as ABDC. Where B deletes C and nobody lists it again, C is
    // skipped and the walk gives ABD.
    const Case cases[] = {
        {"first to last", false, {}, "ABCD", false, "ABCD"},
        {"last to first", true, {}, "DCBA", false, "ABCD"},
        {"taken off by an earlier handler", false, {{'A', S::kTakeOff, 'C'}}, "ABD", false, "ABD"},
        {"deleted by an earlier handler", false, {{'B', S::kDelete, 'C'}}, "ABD", false, "ABD"},
        {"backwards, deleted by a later entry", true, {{'D', S::kDelete, 'B'}}, "DCA", false, "ACD"},
        {"an entry taking itself off", false, {{'B', S::kTakeOff, 'B'}}, "ABCD", false, "ACD"},
        {"entries visited already taken off", false, {{'C', S::kDelete, 'A'}, {'C', S::kTakeOff, 'B'}}, "ABCD", false,
         "CD"},
        {"one that joins waits for the next walk", false, {{'A', S::kAppend, 'E'}}, "ABCD", false, "ABCDE"},
        {"taken off and listed again before its turn", false, {{'A', S::kTakeOff, 'C'}, {'B', S::kAppend, 'C'}},
         "ABCD", false, "ABDC"},
        {"the first that handles ends the walk", false, {{'B', S::kHandle}, {'C', S::kHandle}}, "AB", true, "ABCD"},
        {"backwards, the first that handles ends it", true, {{'C', S::kHandle}}, "DC", true, "ABCD"},
        {"one handling after a skipped one", false, {{'A', S::kDelete, 'B'}, {'C', S::kHandle}}, "AC", true, "ACD"},
    };
    for (const Case& c : cases) {
        Walk walk;
        const auto visit = [&](Entry* entry) { return walk.Visit(entry, c.steps); };
        const bool handled = c.backwards ? VokWalkSnapshotBackwards(walk.list, visit) : VokWalkSnapshot(walk.list, visit);
        EXPECT_EQ(walk.visited, c.visited) << c.name;
        EXPECT_EQ(handled, c.handled) << c.name;
        EXPECT_EQ(walk.Names(), c.listAfter) << c.name;
    }
}

TEST(SnapshotWalk, VisitsWithoutAnAnswerReachEveryEntryStillListed)
{
    Walk walk;
    const std::vector<Step> steps = {{'A', Step::kDelete, 'D'}, {'B', Step::kAppend, 'E'}};
    // The lambda returns nothing, so no visit can end the walk and the answer is false. D is
    // deleted before its turn and E joins too late, which leaves ABC; the second walk then starts
    // from A, B, C, E.
    EXPECT_FALSE(VokWalkSnapshot(walk.list, [&](Entry* entry) { walk.Visit(entry, steps); }));
    EXPECT_EQ(walk.visited, "ABC");
    walk.visited.clear();
    EXPECT_FALSE(VokWalkSnapshotBackwards(walk.list, [&](Entry* entry) { walk.visited += entry->name; }));
    EXPECT_EQ(walk.visited, "ECBA");
}

TEST(SnapshotWalk, AnEmptyListIsNoVisit)
{
    Walk walk;
    walk.list.clear();
    EXPECT_FALSE(VokWalkSnapshot(walk.list, [&](Entry* entry) { return walk.Visit(entry, {}); }));
    EXPECT_FALSE(VokWalkSnapshotBackwards(walk.list, [&](Entry* entry) { return walk.Visit(entry, {}); }));
    EXPECT_EQ(walk.visited, "");
}

}  // namespace
