#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/world/Component.h"
#include "platform/world/UpdateList.h"

using namespace Platform;

namespace {

class Entry : public Component {};

// For each place, the first running entry at or after it (the size when there is none), found by
// looking at every entry in turn.
std::vector<std::size_t> NextByScan(const std::vector<bool>& runs) {
    std::vector<std::size_t> next(runs.size() + 1, runs.size());
    for (std::size_t i = runs.size(); i-- > 0;)
        next[i] = runs[i] ? i : next[i + 1];
    return next;
}

// A list long enough for its bits to span many words (64 entries a word), with the running entries in
// the patterns that meet their edges.
class UpdateListTest : public ::testing::Test {
protected:
    static constexpr std::size_t Count = 2 * 64 * 64 + 300;

    UpdateListTest() {
        for (std::size_t i = 0; i < Count; ++i) {
            entries.push_back(std::make_unique<Entry>());
            EXPECT_EQ(list.Add(*entries.back()), i);
        }
        runs.assign(Count, false);
    }

    void Run(std::size_t index, bool on) {
        list.SetRuns(static_cast<std::uint32_t>(index), on);
        runs[index] = on;
    }

    // Every start and a sample of ends within the list, against the plain scan.
    void ExpectLikeTheScan(const std::string& pattern) {
        const std::size_t size = runs.size();
        ASSERT_EQ(list.Size(), size);
        const std::vector<std::size_t> next = NextByScan(runs);
        const std::size_t ends[] = {0, 1, 63, 64, 4095, 4096, 4097, size - 1, size};
        for (std::size_t from = 0; from <= size; ++from)
            for (std::size_t end : ends) {
                if (end > size)
                    continue;
                ASSERT_EQ(list.NextRunning(from, end), std::min(next[from], end))
                    << pattern << ": from " << from << " to " << end;
            }
    }

    std::vector<std::unique_ptr<Entry>> entries;
    UpdateList list;
    std::vector<bool> runs;
};

TEST_F(UpdateListTest, FindsTheNextRunningEntryAcrossSleepingStretchesOfAnyLength) {
    ExpectLikeTheScan("none");
    const std::vector<std::vector<std::size_t>> patterns = {
        {0}, {Count - 1}, {63, 64}, {4095}, {4096}, {4095, 4096, 8191, 8192}, {1, 700, 4160, 8300},
    };
    for (const std::vector<std::size_t>& pattern : patterns) {
        std::string name;
        for (std::size_t index : pattern) {
            Run(index, true);
            name += std::to_string(index) + " ";
        }
        ExpectLikeTheScan(name);
        for (std::size_t index : pattern)
            Run(index, false);
        ExpectLikeTheScan(name + "off again");
    }
}

TEST_F(UpdateListTest, ClosingUpKeepsWhatRunsInOrder) {
    for (std::size_t i = 0; i < Count; i += 3)
        Run(i, i % 2 == 0);
    // Every entry but every fifth goes; the kept ones move down and tell their new places.
    for (std::size_t i = 0; i < Count; ++i)
        if (i % 5 != 0)
            list.Forget(static_cast<std::uint32_t>(i));
    EXPECT_EQ(list.Holes(), Count - (Count + 4) / 5);
    std::vector<bool> kept;
    for (std::size_t i = 0; i < Count; i += 5)
        kept.push_back(runs[i]);
    std::vector<std::size_t> moves;
    list.Compact([&](Component& entry, std::uint32_t to) {
        EXPECT_EQ(&entry, entries[moves.size() * 5].get());
        EXPECT_EQ(to, moves.size());
        moves.push_back(to);
    });
    EXPECT_EQ(list.Size(), kept.size());
    EXPECT_EQ(list.Holes(), 0u);
    runs = kept;
    ExpectLikeTheScan("closed up");

    // An entry added after the closing-up starts asleep and runs once told.
    Entry late;
    const std::uint32_t at = list.Add(late);
    EXPECT_EQ(at, kept.size());
    EXPECT_EQ(list.NextRunning(at, at + 1), at + 1);
    list.SetRuns(at, true);
    EXPECT_EQ(list.NextRunning(at, at + 1), at);
}

} // namespace
