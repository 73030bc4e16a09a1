// Listener lists: order, removal by identity, and rounds that change the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Callbacks.h"

namespace {

using nyxCommon::BasicCallback;
using nyxCommon::CallbackList;

struct Owner {};

TEST(CallbackListTest, RemoveTakesTheLastEqualEntry) {
    Owner a, b;
    std::vector<std::string> heard;
    CallbackList<BasicCallback> list;
    list.Add(BasicCallback(&a, "ping", [&] { heard.push_back("a1"); }));
    list.Add(BasicCallback(&b, "ping", [&] { heard.push_back("b"); }));
    list.Add(BasicCallback(&a, "ping", [&] { heard.push_back("a2"); }));
    EXPECT_TRUE(list.Remove(BasicCallback(&a, "ping", [] {})));
    EXPECT_FALSE(list.Remove(BasicCallback(&a, "pong", [] {})));
    list.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b"}));
}

// A round runs the list as it was when it began; a change made meanwhile
// applies from the next round, and a copy of a list is its own.
TEST(CallbackListTest, ChangesDuringARoundApplyFromTheNextRound) {
    Owner a, b, c;
    std::vector<std::string> heard;
    CallbackList<BasicCallback> list;
    const BasicCallback second(&b, "ping", [&] { heard.push_back("b"); });
    list.Add(BasicCallback(&a, "ping", [&] {
        heard.push_back("a");
        if (list.Remove(second)) list.Add(BasicCallback(&c, "ping", [&] { heard.push_back("c"); }));
    }));
    list.Add(second);
    CallbackList<BasicCallback> copy = list;

    list.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    heard.clear();
    list.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.entries()[1], second);
}

}  // namespace
