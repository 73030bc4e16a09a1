// The player's navigation-mesh controller on a baked floor, seen by a
// camera looking straight down: what a click does in each situation is a
// table; holding the button, the same request while the path is planned,
// requested turns, the speed it reports, stop and resume, death and
// restore, and low frame rates are cases of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Player.h"
#include "rpg/actors/nyxItem.h"
#include "rpg/actors/nyxObject.h"
#include "rpg/control/PlayerTopDownNavController.h"
#include "services/GameGlobal.h"
#include "tests/rpg/control/PlayerTestUtil.h"

using namespace nyxGame;
using platform::Vector3;

namespace {

// Set as the agent's stopping distance and used again in Arrived. With the slack, a walk may end
// up to 0.45 units from its goal.
constexpr float kStop = 0.3f;
// What the crowd's braking may leave beyond the stopping distance.
constexpr float kSlack = 0.15f;
const Vector3 kCrate{-4, 0.5f, 4};

// Distance across the floor. Height is left out because clicked points and the position of the
// player's object need not share the same y.
float Level(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Counts how often its object was switched on: the click marker's restarts.
class MarkerProbe : public platform::Component {
    NYX_CLASS(MarkerProbe, platform::Component)
public:
    int starts = 0;
    void OnEnabledStep() override { ++starts; }
};

// Shared world for the navigation tests. World has to run before MakeNavPlayer, since the agent
// needs a baked mesh to stand on, and before Point or ClickOn, which convert through the camera it
// creates. Time should be changed through SetFrameTime so that the helpers that count in seconds
// agree with the engine.
class NavPlayerTest : public controltest::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        platform::Registry::Instance().Class<MarkerProbe>("ControlTest.MarkerProbe", "ActorsTest");
        // The navigation service is added here, before a test creates its agent or bakes the
        // floor, because both depend on it.
        nav = &engine->AddService<platform::NavigationWorld>(*engine);
        Button("Player Top-Down NAV", "ClickMove", K::Mouse0);
        StartInput();
        SetFrameTime(1.0f / 60);
    }
    void TearDown() override {
        // The pause flag is global, so a value left set would carry over into the next test in the
        // same process.
        GameGlobal::Paused = false;
        PlayerFixture::TearDown();
    }

    // The floor with a crate on it, baked, and the camera above.
    void World(bool camera = true) {
        Floor();
        Thing<nyxObject>("Crate", kCrate);
        // The floor and the crate must exist by now, as the bake works from what is in the scene.
        // A failed ASSERT leaves this helper but not the calling test, which would then go on with
        // no camera.
        ASSERT_TRUE(nav->Bake({}));
        // The camera is kept even when it is not to be the player's, because ClickOn still needs
        // it to turn a world point into a screen position.
        cam = LookDownOn({0, 10, 0}, camera);
    }

    // The player at the position facing +z, with the agent as a designer
    // leaves it (no speeds of its own) and a click marker.
    PlayerTopDownNavController* MakeNavPlayer(Vector3 at = {0, 0, 0}) {
        platform::SceneObject* o = engine->CreateObject("Hero");
        o->transform().SetPosition(at);
        // The agent has to be on the object before the controller is added: a controller that
        // finds none reports an error and switches itself off straight away.
        agent = o->AddComponent<platform::NavMeshAgent>();
        agent->acceleration = 60;
        // Both speeds start at zero so that any value found on the agent later must have come from
        // the controller.
        agent->speed = 0;
        agent->angularSpeed = 0;
        agent->stoppingDistance = kStop;
        o->AddComponent<actorstest::BareActor>();
        platform::SceneObject* fab = engine->CreateBlueprint("Marker");
        fab->AddComponent<MarkerProbe>();
        player = o->AddComponent<PlayerTopDownNavController>();
        player->moveSpeed = 7;
        player->turnSpeed = 700;
        // Set before the first frame, in which the controller starts and makes its marker from
        // this blueprint.
        player->clickMarkerFab = fab;
        Frames(1);  // started, on the mesh
        return player;
    }
    platform::Transform& Self() { return player->gameObject().transform(); }
    MarkerProbe* Marker() {
        // Null as long as no marker exists, which is why tests check the result before they read
        // its counter.
        platform::SceneObject* m = player->clickMarker.Get();
        return m ? m->GetComponent<MarkerProbe>() : nullptr;
    }

    void Point(Vector3 world) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        platform::InputEvent move;
        move.type = platform::InputEvent::Type::PointerMove;
        move.position = {s.x, s.y};
        // The event is queued and no frame is run here, so the pointer counts as moved from the
        // next frame on.
        input->Queue(move);
    }
    void ClickOn(Vector3 world) { PlayerFixture::ClickOn(world, 0, *cam); }
    // Frames until `done` holds; how many it took, or -1 when time ran out.
    int RunUntil(const std::function<bool()>& done, float seconds) {
        // The extra frame covers what the cast cuts off. For example, 10 s at 0.25 s a frame gives
        // 41 frames. The condition is tested after a frame, so success is 1 or more and callers
        // can check for a result above 0.
        const int most = static_cast<int>(seconds / frameTime) + 1;
        for (int i = 1; i <= most; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    void Run(float seconds) {
        // The condition never holds, so this uses up the whole count and runs slightly longer than
        // asked: 1.5 s at 0.25 s a frame is 7 frames, or 1.75 s.
        RunUntil([] { return false; }, seconds);
    }
    // Nearness alone would also be true of a player running through the goal, so it must have come
    // almost to rest as well.
    bool Arrived(Vector3 goal) { return Level(Self().position(), goal) <= kStop + kSlack && player->MoveSpeed() < 0.05f; }
    void SetFrameTime(float dt) {
        // The copy is what RunUntil divides by. Setting the step on the engine alone would make
        // its time limits wrong.
        frameTime = dt;
        engine->SetFrameTime(dt);
    }

    platform::NavigationWorld* nav = nullptr;
    platform::Camera* cam = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    PlayerTopDownNavController* player = nullptr;
    float frameTime = 1.0f / 60;
};

// ---- a click ----

struct ClickCase {
    // The defaults describe a state in which a floor click is obeyed. Each refused row departs
    // from the first one in a single respect, so a failure points at the rule that broke.
    const char* label;
    Vector3 pointAt;
    bool walks;
    bool allowedToMove = true;
    bool skillForbidsMoving = false;
    bool paused = false;
    bool camera = true;
};

class NavPlayerClick : public NavPlayerTest, public ::testing::WithParamInterface<ClickCase> {};

INSTANTIATE_TEST_SUITE_P(
    Clicks, NavPlayerClick,
    ::testing::Values(ClickCase{"OnTheFloorWalksThere", {6, 0, 4}, true},
                      ClickCase{"OnACrateDoesNot", kCrate, false},
                      ClickCase{"WithAllowedToMoveOff", {6, 0, 4}, false, false},
                      ClickCase{"WhileASkillForbidsMoving", {6, 0, 4}, false, true, true},
                      ClickCase{"WhilePaused", {6, 0, 4}, false, true, false, true},
                      ClickCase{"WithoutAPlayerCamera", {6, 0, 4}, false, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(NavPlayerClick, MovesOnlyForAFloorHitWhileMovingIsAllowed) {
    const ClickCase& k = GetParam();
    // Capturing begins before the world and the player are made, so an error logged during their
    // set-up fails the test too.
    platform::LogCapture log;
    World(k.camera);
    MakeNavPlayer();
    player->AllowedToMove = k.allowedToMove;
    player->hint_DoNotMove = k.skillForbidsMoving;
    ASSERT_NE(Marker(), nullptr);
    EXPECT_FALSE(player->clickMarker->activeSelf());
    // Creating the marker may already have switched it on, so the click is measured as a
    // difference from this count.
    const int markerStarts = Marker()->starts;
    // The game is paused for the click alone. Running on unpaused afterwards also shows that a
    // refused click is dropped and not kept until later.
    GameGlobal::Paused = k.paused;
    ClickOn(k.pointAt);
    GameGlobal::Paused = false;

    if (k.walks) {
        EXPECT_EQ(Marker()->starts, markerStarts + 1) << "the marker restarts once";
        EXPECT_LT(Level(player->clickMarker->transform().position(), k.pointAt), 0.01f);
        ASSERT_GT(RunUntil([&] { return Arrived(k.pointAt); }, 4), 0) << ToText(Self().position());
    } else {
        EXPECT_EQ(Marker()->starts, markerStarts);
        // A second is enough to expose a wrong walk: at 7 units per second the player would nearly
        // have reached the floor point, which is about 7.2 units away.
        Run(1);
        EXPECT_LT(Level(Self().position(), {0, 0, 0}), 0.01f);
        EXPECT_FALSE(agent->hasPath());
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(NavPlayerTest, AFloorClickEndsTheInteractionApproachButNotWhileMovingIsSwitchedOff) {
    World();
    MakeNavPlayer();
    auto* potion = Thing<nyxItem>("Potion", {-6, 0, -6});
    // The same button also selects: a floor click would drop the selection
    // and with it the interaction.
    player->clearSelectedOnFloorClick = false;
    player->SetTargetInteract(potion);
    ASSERT_EQ(player->queuedInteract.Get(), potion);

    // A click that may not move the player must also leave the queued interaction alone. The same
    // click with moving allowed then clears it, so the flag is the one difference between the two
    // halves.
    player->AllowedToMove = false;
    ClickOn({6, 0, 4});
    EXPECT_EQ(player->queuedInteract.Get(), potion);

    player->AllowedToMove = true;
    ClickOn({6, 0, 4});
    EXPECT_EQ(player->queuedInteract.Get(), nullptr);
    // The potion lies the opposite way, so arriving here proves that the approach was given up and
    // not just hidden.
    ASSERT_GT(RunUntil([&] { return Arrived({6, 0, 4}); }, 4), 0);
}

// ---- holding the button ----

struct HoldCase {
    const char* label;
    bool holdMoveAllowed;
    Vector3 goal;  // where the walk ends
};

class NavPlayerHold : public NavPlayerTest, public ::testing::WithParamInterface<HoldCase> {};

INSTANTIATE_TEST_SUITE_P(Holds, NavPlayerHold,
                         ::testing::Values(HoldCase{"RetargetsToThePointer", true, {-6, 0, -5}},
                                           HoldCase{"KeepsTheFirstPointWithoutHoldMove", false, {6, 0, 4}}),
                         [](const auto& info) { return std::string(info.param.label); });

// The input state reads 2 in the frame of the press, 1 while the button is held and hold moves are
// allowed, and 0 otherwise. Without hold moves it falls to 0 although the button is still down.
TEST_P(NavPlayerHold, TheMarkerRestartsOnlyOnThePress) {
    const HoldCase& k = GetParam();
    World();
    MakeNavPlayer();
    player->holdMoveAllowed = k.holdMoveAllowed;
    const int markerStarts = Marker()->starts;
    Point({6, 0, 4});
    Hold(K::Mouse0, true);
    Frames(1);
    EXPECT_EQ(player->clickInput, 2);
    // The last of these points is the goal of the row that retargets. The other row must end at
    // the point of the press, whatever the pointer does here.
    for (const Vector3 p : {Vector3{3, 0, 6}, Vector3{0, 0, 2}, Vector3{-6, 0, -5}}) {
        Point(p);
        Frames(3);
        EXPECT_EQ(player->clickInput, k.holdMoveAllowed ? 1 : 0);
    }
    Hold(K::Mouse0, false);
    Frames(1);
    EXPECT_EQ(player->clickInput, 0);
    EXPECT_EQ(Marker()->starts, markerStarts + 1);
    EXPECT_LT(Level(player->clickMarker->transform().position(), {6, 0, 4}), 0.01f);
    EXPECT_LT(Level(agent->destination(), k.goal), 0.05f);
    ASSERT_GT(RunUntil([&] { return Arrived(k.goal); }, 4), 0) << ToText(Self().position());
}

// ---- move requests ----

TEST_F(NavPlayerTest, TheSameRequestIsRefusedWhileItsPathIsPlanned) {
    World();
    MakeNavPlayer();
    const Vector3 goal{8, 0, -3};
    ASSERT_TRUE(player->RequestMoveTo(goal, true));
    // The refusal below applies only while planning is still going on, so the test first makes
    // sure that it is; otherwise the second request would rightly be accepted.
    ASSERT_TRUE(agent->pathPending());
    EXPECT_FALSE(player->RequestMoveTo(goal, true));
    // Another point, or the same once planned, is a new request.
    EXPECT_TRUE(player->RequestMoveTo({8, 0, 3}, true));
    // These frames let the planner finish. The identical request is accepted after that, so it is
    // the pending path that blocks a repeat and not the equal destination.
    Frames(2);
    ASSERT_FALSE(agent->pathPending());
    EXPECT_TRUE(player->RequestMoveTo({8, 0, 3}, true));
    // The speeds come from the controller's settings.
    EXPECT_EQ(agent->speed, 7);
    EXPECT_EQ(agent->angularSpeed, 700);
    player->SetMoveSpeed(3);
    player->SetTurnSpeed(360);
    // No frame has run since the setters were called, so they must write through to the agent at
    // once.
    EXPECT_EQ(agent->speed, 3);
    EXPECT_EQ(agent->angularSpeed, 360);
}

TEST_F(NavPlayerTest, APointTheMeshCannotReachIsRefused) {
    World();
    MakeNavPlayer();
    // The point lies off the baked floor. The refusal has to come back from the call itself and
    // leave no path behind.
    EXPECT_FALSE(player->RequestMoveTo({60, 0, 60}, true));
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavPlayerTest, MoveSpeedIsTheSpeedTriedNowNotTheSetting) {
    World();
    MakeNavPlayer();
    EXPECT_EQ(player->MoveSpeed(), 0);
    EXPECT_EQ(player->Velocity(), Vector3());
    // The goal is straight along +z, so the z part of the velocity is the whole speed and can be
    // compared with the setting.
    ASSERT_TRUE(player->RequestMoveTo({0, 0, 12}, false));
    // At an acceleration of 60 the agent reaches 7 in about 0.12 s, so after half a second it is
    // at full speed and still far from its goal.
    Run(0.5f);
    EXPECT_GT(player->MoveSpeed(), 6);
    EXPECT_LE(player->MoveSpeed(), 7);
    EXPECT_GT(player->Velocity().z, 6);
    EXPECT_GT(player->Movement().z, 6);
    EXPECT_TRUE(player->Grounded());
    ASSERT_GT(RunUntil([&] { return Arrived({0, 0, 12}); }, 4), 0);
    EXPECT_EQ(player->moveSpeed, 7);
}

TEST_F(NavPlayerTest, AStoppedAgentWalksOnWhenAskedAgain) {
    World();
    MakeNavPlayer();
    ASSERT_TRUE(player->RequestMoveTo({10, 0, 0}, false));
    Run(0.4f);
    player->Stop();
    EXPECT_FALSE(agent->hasPath());
    // This wait gives the braking time to finish. The resting place is taken after it, and the
    // next half second must add no drift.
    Run(0.5f);
    const Vector3 stoodAt = Self().position();
    Run(0.5f);
    EXPECT_LT(Level(Self().position(), stoodAt), 0.02f);

    ASSERT_TRUE(player->RequestMoveTo({10, 0, 0}, false));
    // Stop leaves the agent halted, so a new request has to lift that as well as set a
    // destination, or the player would stand there with a path.
    EXPECT_FALSE(agent->isStopped());
    ASSERT_GT(RunUntil([&] { return Arrived({10, 0, 0}); }, 4), 0) << ToText(Self().position());
}

TEST_F(NavPlayerTest, DeathHaltsAndRefusesMovesAndRestoreLetsItWalkAgain) {
    World();
    MakeNavPlayer();
    ASSERT_TRUE(player->RequestMoveTo({10, 0, 0}, false));
    Run(0.4f);
    player->OnDeath();
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(player->enabled());
    // This asks for the opposite direction, so movement after death would show whether it came
    // from the old path or from this request.
    EXPECT_FALSE(player->RequestMoveTo({-10, 0, 0}, false));
    const Vector3 diedAt = Self().position();
    Run(1);
    EXPECT_LT(Level(Self().position(), diedAt), 0.01f);

    player->OnRestore();
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(player->enabled());
    // One frame with the agent switched on again, before it is given a new destination.
    Frames(1);
    ASSERT_TRUE(player->RequestMoveTo({-10, 0, 0}, false));
    ASSERT_GT(RunUntil([&] { return Arrived({-10, 0, 0}); }, 6), 0) << ToText(Self().position());
}

TEST_F(NavPlayerTest, WithoutAnAgentItSaysSoAndSwitchesOff) {
    platform::LogCapture log;
    World();
    platform::SceneObject* o = engine->CreateObject("Hero");
    o->AddComponent<actorstest::BareActor>();
    // Here the controller is added with no agent present, and the error is expected before any
    // frame has run.
    auto* c = o->AddComponent<PlayerTopDownNavController>();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "[Top-Down Controller] No NavMeshAgent assigned. Character will now be disabled."));
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->RequestMoveTo({1, 0, 1}, false));
    EXPECT_EQ(c->MoveSpeed(), 0);
    // With no agent there is nothing to halt. This call and the frames after it check nothing by
    // value; they just have to get through.
    c->Stop();
    Frames(2);
}

// ---- requested turns ----

float FacingDot(const platform::Transform& t, Vector3 d) { return Vector3::Dot(t.forward(), d.Normalized()); }

TEST_F(NavPlayerTest, ARequestedTurnTakesTheTurningFromTheAgentForItsHoldTime) {
    World();
    // Starting at -10 leaves 20 units to walk, nearly 3 s at full speed, so the player is still
    // under way when the last check looks at its facing.
    MakeNavPlayer({-10, 0, 0});
    ASSERT_TRUE(player->RequestMoveTo({10, 0, 0}, false));
    Run(0.5f);
    ASSERT_GT(FacingDot(Self(), {1, 0, 0}), 0.98f) << "the agent turns it along the path";

    // Asked with a height difference, as a look at a point above does.
    ASSERT_TRUE(player->RequestFaceDirection({0, 0.6f, -0.8f}, 0.5f));
    // While a requested turn lasts, the agent must not rotate the object too, or the two would
    // pull it in different directions.
    EXPECT_FALSE(agent->updateRotation);
    // Dropping the height leaves (0, 0, -0.8), which normalises to (0, 0, -1).
    EXPECT_EQ(player->targetFacing, Vector3(0, 0, -1));
    ASSERT_GT(RunUntil([&] { return player->forcedTurningCompleting; }, 2), 0);
    EXPECT_GT(FacingDot(Self(), {0, 0, -1}), 0.98f);
    EXPECT_GT(player->Velocity().x, 1) << "it walks on while facing away";
    // Shorter than the 0.5 s hold, which is counted from when the facing was reached, so the turn
    // must still be in force. The wait after this covers what remains of it.
    Run(0.3f);
    EXPECT_TRUE(player->forcedTurning) << "the facing is held";
    EXPECT_GT(FacingDot(Self(), {0, 0, -1}), 0.98f);
    ASSERT_GT(RunUntil([&] { return !player->forcedTurning; }, 0.5f), 0);
    EXPECT_TRUE(agent->updateRotation);
    Run(0.3f);
    EXPECT_GT(FacingDot(Self(), {1, 0, 0}), 0.9f) << "the agent turns it back along the path";
}

TEST_F(NavPlayerTest, AMoveRequestOrAClickEndsARequestedTurn) {
    World();
    MakeNavPlayer();
    ASSERT_TRUE(player->RequestFaceDirection({1, 0, 0}, 5));
    Run(0.2f);
    // Here a move request ends the turn, unlike in the top-down controller without navigation,
    // where a requested move leaves it running. The rotation must go back to the agent at the same
    // time.
    ASSERT_TRUE(player->RequestMoveTo({0, 0, 8}, false));
    EXPECT_FALSE(player->forcedTurning);
    EXPECT_TRUE(agent->updateRotation);

    ASSERT_TRUE(player->RequestFaceDirection({1, 0, 0}, 5));
    ClickOn({-6, 0, 3});
    EXPECT_FALSE(player->forcedTurning);
    EXPECT_TRUE(agent->updateRotation);
}

TEST_F(NavPlayerTest, ATurnStraightBackIsCompleted) {
    World();
    MakeNavPlayer();
    ASSERT_GT(FacingDot(Self(), {0, 0, 1}), 0.999f);
    ASSERT_TRUE(player->RequestFaceDirection({0, 0, -1}, 0.1f));
    // At 700 degrees per second the half turn takes about 0.26 s and the hold another 0.1 s, so
    // running into the 3 s limit means the turn got stuck between its two equal sides.
    ASSERT_GT(RunUntil([&] { return !player->forcedTurning; }, 3), 0);
    EXPECT_GT(FacingDot(Self(), {0, 0, -1}), 0.98f);
}

TEST_F(NavPlayerTest, SwitchingTheControllerOnEndsARequestedTurn) {
    World();
    MakeNavPlayer();
    ASSERT_TRUE(player->RequestFaceDirection({1, 0, 0}, 5));
    // The turn has taken the rotation away from the agent. Switching on must hand it back, or
    // later walks would go on without turning.
    player->SetEnabled(false);
    player->SetEnabled(true);
    EXPECT_FALSE(player->forcedTurning);
    EXPECT_TRUE(agent->updateRotation);
}

// ---- frame rates ----

class NavPlayerFrameRate : public NavPlayerTest, public ::testing::WithParamInterface<float> {};

INSTANTIATE_TEST_SUITE_P(FrameTimes, NavPlayerFrameRate, ::testing::Values(1.0f / 60, 1.0f / 10, 1.0f / 4),
                         [](const auto& info) {
                             // Rounding matters because 1 divided by the float nearest 1/60 may
                             // fall just under 60, and a plain cast would then name the case
                             // 59fps.
                             return std::to_string(static_cast<int>(std::lround(1 / info.param))) + "fps";
                         });

TEST_P(NavPlayerFrameRate, AClickWalkNeverStepsPastItsGoalAndThenStands) {
    // Set before the world is built, so the player's start and the click run at the tested rate as
    // well.
    SetFrameTime(GetParam());
    World();
    MakeNavPlayer({-12, 0, -10});
    const Vector3 from = Self().position();
    // The goal is about 30.6 units away, some 4.4 s at full speed. The crate is well clear of the
    // line, so the path is straight and progress along that line can be compared with its length.
    const Vector3 goal{12, 0, 9};
    ClickOn(goal);
    const Vector3 way = Vector3(goal.x - from.x, 0, goal.z - from.z);
    const float length = way.Magnitude();
    float farthest = -1e9f;
    ASSERT_GT(RunUntil(
                  [&] {
                      const Vector3 at = Self().position();
                      // Projecting the way covered onto the unit direction gives progress towards
                      // the goal. Tracking the largest value catches an overshoot that was
                      // corrected before arrival, which the final position would hide.
                      farthest = std::max(farthest, Vector3::Dot(Vector3(at.x - from.x, 0, at.z - from.z), way / length));
                      return Arrived(goal);
                  },
                  10),
              0)
        << ToText(Self().position());
    EXPECT_LE(farthest, length + 0.05f) << "stepped past the goal";
    const Vector3 stoodAt = Self().position();
    // At 0.25 s a frame a full step is 1.75 units, much more than the stopping distance, so a
    // player that corrects its position after arriving would swing to and fro here.
    Run(1.5f);
    EXPECT_LT(Level(Self().position(), stoodAt), 0.02f) << "no swaying about the goal";
}

}  // namespace
