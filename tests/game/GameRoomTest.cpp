// The game started headless as a player would (splash skipped, English
// picked) reaches the lantern hall and draws it: the lit room through its
// camera with the hall's screen over it. The reference is the committed
// screenshot docs/screens/room.png, taken with
//   murkhall --headless --frames 120 --input-script game/content/input/headless-demo.json
//            --screenshot docs/screens/room.png
// (NYX_UPDATE_REFERENCES=1 rewrites it from this test).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/WaypointWalker.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gui/GuiService.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/game/GameOptionsForTests.h"

namespace {

using namespace platform;

int Brightness(const std::array<uint8_t, 4>& p) { return p[0] + p[1] + p[2]; }

SceneObject* FindBelow(SceneObject* o, std::string_view name) {
    for (SceneObject* c : o->children()) {
        if (c->name() == name) return c;
        if (SceneObject* found = FindBelow(c, name)) return found;
    }
    return nullptr;
}

// Degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(1.0f, std::fabs(Quaternion::Dot(a, b)));
    return 2 * std::acos(d) * 57.29578f;
}

murkhall::GameOptions HeadlessOptions(const std::string& dataName, bool render) {
    murkhall::GameOptions options = gametest::FreshHeadlessOptions(dataName, render);
    options.inputScript = std::string(NYX_SOURCE_ROOT) + "/game/content/input/headless-demo.json";
    return options;
}

TEST(GameRoomTest, StartsHeadlessIntoTheLitRoomWithTheHallScreenOverIt) {
    LogCapture log;
    murkhall::Game game(HeadlessOptions("murkhall-room-data", true));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    game.Run(120);

    ASSERT_NE(game.engine().activeScene(), nullptr);
    EXPECT_EQ(game.engine().activeScene()->name, "01-lantern-hall");
    Renderer* renderer = game.gui().renderer();
    ASSERT_NE(renderer, nullptr);
    const RenderStats& stats = renderer->stats();
    EXPECT_EQ(stats.cameras, 2) << "the room's camera and the interface's";
    EXPECT_GE(stats.lights, 4) << "moonlight, the lantern and two torches";
    EXPECT_GT(stats.shadowCasters, 10);
    EXPECT_GT(stats.instances, 30);

    // The reference is taken while the warrior stands at the first waypoint.
    SceneObject* warrior = game.engine().Find("Warrior");
    ASSERT_NE(warrior, nullptr);
    auto* walker = warrior->GetComponent<murkhall::WaypointWalker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->isWaiting());
    EXPECT_EQ(walker->currentWaypoint(), 0);

    std::optional<Image> frame = renderer->ReadPixels();
    ASSERT_TRUE(frame.has_value());
    testsupport::ExpectMatchesReference(*frame, std::string(NYX_SOURCE_ROOT) + "/docs/screens/room.png", "room");

    // Whatever the reference says: the lantern's flame burns warm and the
    // floor around it is lit, not left at the clear colour.
    const Camera* camera = Camera::main(game.engine());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().name(), "Main Camera");
    auto at = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return frame->At(static_cast<int>(s.x), frame->height - 1 - static_cast<int>(s.y));
    };
    SceneObject* lantern = game.engine().Find("Lantern");
    ASSERT_NE(lantern, nullptr);
    const auto flame = at(lantern->transform().position() + Vector3(0, 0.1f, 0));
    EXPECT_GT(flame[0], 200);
    EXPECT_GT(flame[0], flame[2] + 60);
    EXPECT_GT(Brightness(at({3.5f, 0, -2})), 120);
    EXPECT_GT(Brightness(at({3.5f, 0, -2})), Brightness(at({-7.5f, 0, -4.5f})) + 30) << "the west wall's shadow";

    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0u)
        << (log.Messages().empty() ? "" : log.Messages().back());
    game.Stop();
}

// The warrior walks the room's waypoints in their order, round again to the
// first, and stands still at each for its wait.
TEST(GameRoomTest, WarriorWalksItsWaypointsInOrderAndWaitsAtEach) {
    LogCapture log;
    murkhall::Game game(HeadlessOptions("murkhall-walk-data", false));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    // The hall follows the splash and the language choice.
    SceneObject* warrior = nullptr;
    for (int frame = 0; frame < 600 && !warrior; ++frame) {
        game.Run(1);
        warrior = game.engine().Find("Warrior");
    }
    ASSERT_NE(warrior, nullptr);
    game.Run(2);
    auto* walker = warrior->GetComponent<murkhall::WaypointWalker>();
    auto* agent = warrior->GetComponent<NavMeshAgent>();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(agent, nullptr);
    ASSERT_EQ(walker->waypoints.size(), 4u);
    EXPECT_TRUE(agent->isOnNavMesh());

    // Its machine plays the walk while it moves and the idle while it stands.
    auto* animator = warrior->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    SceneObject* thigh = FindBelow(warrior, "UpperLeg_L");
    ASSERT_NE(thigh, nullptr);
    const Quaternion thighRest = thigh->transform().localRotation();
    int moving = 0, movingInWalk = 0, standing = 0, standingInIdle = 0;
    float thighSwing = 0;

    std::vector<int> reached;
    int64_t seen = walker->arrivals();
    if (seen > 0) reached.push_back(walker->currentWaypoint());
    float longestStandStill = 0, stand = 0;
    Vector3 last = warrior->transform().position();
    for (int frame = 0; frame < 60 * 60 && reached.size() < 6; ++frame) {
        game.Run(1);
        const Vector3 at = warrior->transform().position();
        if (walker->arrivals() != seen) {
            seen = walker->arrivals();
            const int index = walker->currentWaypoint();
            reached.push_back(index);
            const Vector3 wp = walker->waypoints[static_cast<std::size_t>(index)]->transform().position();
            EXPECT_LT(Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(wp.x, 0, wp.z)), 0.5f)
                << "arrived at waypoint " << index << " away from it";
        }
        if (walker->isWaiting() && Vector3::Distance(at, last) < 0.01f) {
            stand += static_cast<float>(game.engine().time().deltaTime);
            longestStandStill = std::max(longestStandStill, stand);
        } else {
            stand = 0;
        }
        const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        if (!walker->isWaiting() && agent->velocity().Magnitude() > 1.0f) {
            ++moving;
            movingInWalk += state.IsName("Walk");
            thighSwing = std::max(thighSwing, AngleBetween(thigh->transform().localRotation(), thighRest));
        }
        if (stand > 1.0f) {
            ++standing;
            standingInIdle += state.IsName("Idle") && !animator->IsInTransition(0);
        }
        last = at;
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_GT(longestStandStill, walker->waitTime - 0.2f);
    ASSERT_GT(moving, 100);
    EXPECT_GT(movingInWalk, moving * 9 / 10);
    EXPECT_GT(thighSwing, 20.0f) << "the walk swings the legs";
    ASSERT_GT(standing, 100);
    EXPECT_EQ(standingInIdle, standing);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0u)
        << (log.Messages().empty() ? "" : log.Messages().back());
    game.Stop();
}

}  // namespace
