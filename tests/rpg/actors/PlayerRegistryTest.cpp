// The player registry: ready only while a player exists and its flag is set.
#include <gtest/gtest.h>

#include "rpg/actors/Player.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using nyxGame::Player;

namespace {

class PlayerRegistryTest : public actorstest::ActorsFixture {
protected:
    void TearDown() override {
        Player::IsReady = false;
        ActorsFixture::TearDown();
    }
    actorstest::ScriptedController* Controller(const char* name) {
        return engine->CreateObject(name)->AddComponent<actorstest::ScriptedController>();
    }
};

TEST_F(PlayerRegistryTest, ReadyNeedsBothAPlayerAndTheFlag) {
    struct Case {
        bool player, flag, ready;
    };
    const Case cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    auto* hero = Controller("Hero");
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.player) + std::to_string(k.flag));
        Player::Instance = k.player ? hero : nullptr;
        Player::IsReady = k.flag;
        EXPECT_EQ(Player::_ready, k.flag);
        EXPECT_EQ(static_cast<bool>(Player::IsReady), k.ready);
    }
    // A player removed while ready leaves the flag set, but no ready player.
    engine->DestroyNow(&hero->gameObject());
    EXPECT_TRUE(Player::_ready);
    EXPECT_FALSE(Player::IsReady);
}

}  // namespace
