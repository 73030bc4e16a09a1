// The preference store's flat key index against a plain map, through many
// additions and removals (removals shift runs back, which is where an open
// addressing table goes wrong).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/store/FlatKeyIndex.h"

namespace {

using Map = std::map<std::string, int, std::less<>>;

TEST(FlatKeyIndexTest, AgreesWithTheMapThroughAdditionsAndRemovals) {
    Map values;
    platform::FlatKeyIndex<Map::iterator> index;
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        // Few distinct keys, so that runs form and removals hit their middles.
        const std::string key = "0.1.obj" + std::to_string(random() % 700) + ".pos";
        auto* slot = index.find(key);
        ASSERT_EQ(slot != index.end(), values.contains(key)) << key;
        if (slot) {
            ASSERT_EQ(slot->second->first, key);
            if (random() % 2 == 0) {
                const auto at = slot->second;
                index.erase(slot);
                values.erase(at);
            }
        } else {
            auto at = values.emplace(key, round).first;
            index.emplace(at->first, at);
        }
        ASSERT_EQ(index.size(), values.size());
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        auto* slot = index.find(it->first);
        ASSERT_NE(slot, index.end());
        EXPECT_EQ(slot->second, it);
    }
    EXPECT_EQ(index.find("absent"), index.end());
    index.clear();
    EXPECT_EQ(index.find(values.begin()->first), index.end());
}

}  // namespace
