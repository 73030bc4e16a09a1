// The skills scene run headless as the game runs it: the caster uses an
// instant, a delayed and a projectile skill on its three dummies in turn,
// and each skill's program hears its events in order. The picture of the
// bolt in flight, docs/screens/skills.png, was taken with
//   murkhall --headless --frames 150 --scene 03-skills --screenshot docs/screens/skills.png

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/SkillCaster.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderComponents.h"
#include "rpg/skills/SkillProjectile.h"
#include "tests/game/GameOptionsForTests.h"

namespace {


bool IsSkillLine(const std::string& m) {
    for (const char* name : {"Cleave: ", "Ember Rune: ", "Firebolt: "}) {
        if (m.rfind(name, 0) == 0) return true;
    }
    return false;
}

TEST(SkillSceneTest, TheCasterUsesEachSkillAndEveryEventReachesItsProgramInOrder) {
    platform::LogCapture log;
    murkhall::GameOptions options = gametest::FreshHeadlessOptions("murkhall-skills-data");
    options.scene = "03-skills";
    murkhall::Game game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;

    // The bolt is seen in flight, drawn, before it lands.
    bool flying = false;
    for (int frame = 0; frame < 400; ++frame) {
        game.Run(1);
        platform::SceneObject* bolt = game.engine().Find("Firebolt-projectile-0");
        if (bolt && bolt->activeInHierarchy() && bolt->GetComponent<nyxGame::SkillProjectile>() &&
            bolt->GetComponent<platform::MeshRenderer>()) {
            flying = true;
        }
    }
    ASSERT_NE(game.engine().activeScene(), nullptr);
    EXPECT_EQ(game.engine().activeScene()->name, "03-skills");
    platform::SceneObject* caster = game.engine().Find("Caster");
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->GetComponent<murkhall::SkillCaster>()->used(), 3);
    EXPECT_TRUE(flying);

    std::vector<std::string> lines;
    for (const std::string& m : log.Messages(platform::LogLevel::Info)) {
        if (IsSkillLine(m)) lines.push_back(m);
    }
    const std::vector<std::string> want = {
        "Cleave: validate",
        "Cleave: activate",
        "Cleave: effect on Training Dummy (SceneObject)",
        "Cleave: hit Training Dummy (SceneObject)",
        "Ember Rune: validate",
        "Ember Rune: activate",
        "Ember Rune: effect on Rune Dummy (SceneObject)",
        // The delayed hit falls before the next skill starts.
        "Ember Rune: hit Rune Dummy (SceneObject)",
        "Firebolt: validate",
        "Firebolt: activate",
        // A projectile's effect names no target object: it flies to a point.
        "Firebolt: effect on ",
        "Firebolt: hit Bolt Dummy (SceneObject)",
    };
    EXPECT_EQ(lines, want);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning) + log.Count(platform::LogLevel::Error) +
                  log.Count(platform::LogLevel::Exception),
              0u)
        << (log.Messages().empty() ? "" : log.Messages().back());
    game.Stop();
}

}  // namespace
