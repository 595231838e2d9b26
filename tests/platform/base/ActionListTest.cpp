/*
 * Checks a list of callbacks that may be changed, cleared or invoked again from inside its own
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ActionList.h"
#include "platform/base/Error.h"

using namespace Platform;

TEST(ActionListTest, ListenersRunInOrderAndMayChangeTheListWhileItRuns) {
    ActionList list;
    std::vector<std::string> calls;
    list.AddListener([&] { calls.push_back("a"); });
    list.AddListener([&] {
        calls.push_back("b");
        // The count below reaches 4 because this listener is stored at once, though the run under
        // way still ends at "c".
        list.AddListener([&] { calls.push_back("added"); });
    });
    list.AddListener([&] { calls.push_back("c"); });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.Count(), 4u);

    // A clear from inside stops the run after the listener that asked for it.
    calls.clear();
    list.AddListener([&] {
        calls.push_back("clear");
        list.RemoveAllListeners();
    });
    list.AddListener([&] { calls.push_back("never"); });
    list.Invoke();
    // The call before this one empties the list on reaching "clear", so this one runs nothing and
    // leaves the recorded calls as they were.
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "added", "clear"}));
    EXPECT_EQ(list.Count(), 0u);
}

TEST(ActionListTest, RefusesEmptyListenersAndRaisingItselfAgain) {
    ActionList list;
    EXPECT_THROW(list.AddListener(nullptr), Error);
    list.AddListener([&] { list.Invoke(); });
    EXPECT_THROW(list.Invoke(), Error);
    // The failed run leaves the list usable.
    EXPECT_EQ(list.Count(), 1u);
}
