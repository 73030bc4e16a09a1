// The non-player character movers on generated floors: the straight-line
// mover on a character capsule and the navigation-mesh mover on an agent.
// Walks to reachable points are a table over floors and frame times; the
// refusals, stop and resume, pausing, turning and the switch-off at death
// are cases of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "rpg/control/NPCMoveNone.h"
#include "rpg/control/NPCMovePro.h"
#include "rpg/control/NPCMoveSimple.h"
#include "services/GameGlobal.h"
#include "tests/rpg/control/ControlTestUtil.h"

using namespace nyxGame;
using platform::Vector3;

namespace {

// Sends characters over floors built from box colliders and checks, frame by frame, where they go
// and what state their mover reports. A test sets the frame time, builds the floor, creates a
// character and runs a frame before its first request, so that the capsule or agent has settled.
// Where an agent is to walk, the mesh is baked once the floor stands and before the character is
// made. The boxes placed on the floor are also kept in a list, against which the walks compare
// positions. The same fixture serves the table-driven cases, the single cases and the closing
// scene.
enum class MoverKind { Simple, Pro };
enum class Floor { Open, Wall, Pillars };

const char* Name(MoverKind k) { return k == MoverKind::Simple ? "Simple" : "Pro"; }
const char* Name(Floor f) {
    switch (f) {
        case Floor::Open: return "Open";
        case Floor::Wall: return "Wall";
        case Floor::Pillars: return "Pillars";
    }
    return "";
}

constexpr float kSpeed = 4;
// Given to each agent the fixture creates and used again as the base of the arrival tolerance, so
// the two cannot drift apart.
constexpr float kAgentStop = 0.5f;
// What the crowd's braking may leave beyond the agent's stopping distance.
constexpr float kAgentSlack = 0.15f;

// Distance over the ground only. Heights are left out because goals may lie above the floor, and a
// character standing under such a point has still arrived.
float Level(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Box {
    Vector3 center;
    Vector3 size;
    // Tests a point, not the character's whole body, and ignores height. The margin shrinks the
    // box, so touching a side does not count: with 0.05, a pillar 1 unit wide holds only points
    // less than 0.45 from its centre on both axes.
    bool Holds(Vector3 p, float margin) const {
        return std::abs(p.x - center.x) < size.x / 2 - margin && std::abs(p.z - center.z) < size.z / 2 - margin;
    }
};

class MoverFixture : public controltest::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        // Has to exist before a test bakes or creates an agent. The engine holds the service; nav
        // only points to it.
        nav = &engine->AddService<platform::NavigationWorld>(*engine);
    }
    void TearDown() override {
        // The flag is static and outlives the fixture, so a test that left it set would start the
        // next one paused.
        GameGlobal::Paused = false;
        ControlFixture::TearDown();
    }

    // Walls and pillars go on the same Floor layer as the ground itself. Each box is also recorded
    // in obstacles, whether or not it is in anyone's way.
    void Solid(const std::string& name, Vector3 center, Vector3 size) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->SetLayer(GameGlobal::LayerMapping::Floor);
        o->transform().SetPosition(center);
        o->AddComponent<platform::BoxCollider>()->size = size;
        obstacles.push_back({center, size});
    }

    // A 40 x 40 floor whose top is at y = 0, with what stands on it:
    // - Wall: along z = 0 from x = -16 to x = 8, leaving the east side open;
    // - Pillars: 1 x 1 pillars at seeded places on a 3-unit grid, none on
    //   the lanes x = 0 and z = 0 that the straight-line mover walks.
    void Build(Floor floor) {
        Solid("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // Holds ignores height, so with the floor still in the list every position on it would
        // count as inside an obstacle.
        obstacles.clear();  // the floor is not in the way
        if (floor == Floor::Wall) Solid("Wall", {-4, 1.5f, 0}, {24, 3, 0.4f});
        if (floor == Floor::Pillars) {
            // The fixed seed gives the same pillars on every run with one standard library.
            // Another library may map the numbers to different offsets, because the standard fixes
            // the generator's sequence but not the distribution's.
            std::mt19937 random(19);
            std::uniform_real_distribution<float> jitter(-0.6f, 0.6f);
            for (int gx = -5; gx <= 5; ++gx) {
                for (int gz = -5; gz <= 5; ++gz) {
                    // The lanes are skipped before a number is drawn. Changing the order of these
                    // conditions would shift the sequence and with it every later pillar.
                    if (gx == 0 || gz == 0 || (random() & 1) == 0) continue;
                    // The braces fix the order of evaluation, x offset before z offset. With
                    // offsets of up to 0.6, a pillar beside a lane keeps its near side at least 3
                    // - 0.6 - 0.5 = 1.9 units from the lane's middle, and two neighbours in a row
                    // stay at least 3 - 1.2 - 1 = 0.8 apart.
                    Solid("Pillar", {gx * 3.0f + jitter(random), 1.5f, gz * 3.0f + jitter(random)}, {1, 3, 1});
                }
            }
        }
    }
    // Call it after the last Solid that should shape the mesh. The seeds replace those of an
    // earlier call, and a failed bake ends this helper but not the test that called it.
    void Bake(std::vector<Vector3> seeds = {}) {
        settings.seeds = std::move(seeds);
        ASSERT_TRUE(nav->Bake(settings));
    }

    NPCMoveSimple* Simple(Vector3 at, const std::string& name = "Walker") {
        platform::SceneObject* o = engine->CreateObject(name);
        o->SetLayer(GameGlobal::LayerMapping::NPC);
        o->transform().SetPosition(at);
        // Raising the capsule by one unit puts the object's own position at the character's feet,
        // so the tests can place it at floor height and compare y with the floor.
        o->AddComponent<platform::CharacterController>()->center = {0, 1, 0};
        return o->AddComponent<NPCMoveSimple>();
    }
    NPCMovePro* Pro(Vector3 at, const std::string& name = "Pathfinder") {
        platform::SceneObject* o = engine->CreateObject(name);
        o->SetLayer(GameGlobal::LayerMapping::NPC);
        o->transform().SetPosition(at);
        platform::NavMeshAgent* agent = o->AddComponent<platform::NavMeshAgent>();
        // High enough that braking hardly matters: from 4 units a second it takes 4 / 60, about
        // 0.07 seconds, and 16 / 120, about 0.13 units, which is within kAgentSlack.
        agent->acceleration = 60;
        agent->stoppingDistance = kAgentStop;
        return o->AddComponent<NPCMovePro>();
    }
    NPCMoveBase* Mover(MoverKind kind, Vector3 at) {
        // The conditional operator finds no common type for two sibling pointers. Casting one to
        // the base lets the other convert to it.
        return kind == MoverKind::Simple ? static_cast<NPCMoveBase*>(Simple(at)) : Pro(at);
    }
    static float StopDistance(MoverKind kind) { return kind == MoverKind::Simple ? 0.5f : kAgentStop + kAgentSlack; }

    // Frames until `done` holds; how many it took, or -1 when time ran out.
    int RunUntil(const std::function<bool()>& done, float seconds) {
        // The division may truncate a frame away, and the extra one makes up for it: 1 second at
        // 0.25 a frame gives 5 frames.
        const int most = static_cast<int>(seconds / frameTime) + 1;
        for (int i = 1; i <= most; ++i) {
            // The condition is tested after each frame and not before the first, so success is at
            // least 1 and callers can check for more than 0. With a condition that is always
            // false, the function serves as a plain wait and its -1 is ignored.
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    // RunUntil turns seconds into frames with the fixture's copy, so both values have to change
    // together. Setting only the engine's would make every wait too long or too short.
    void SetFrameTime(float dt) {
        frameTime = dt;
        engine->SetFrameTime(dt);
    }

    platform::NavigationWorld* nav = nullptr;
    platform::NavMeshBuildSettings settings;
    std::vector<Box> obstacles;
    float frameTime = 1.0f / 60;
};

// ---- walks to reachable points ----

struct Walk {
    MoverKind kind;
    Floor floor;
    Vector3 from, to;
    float frameTime;
};

// GoogleTest finds this function by its parameter type and uses it to describe the walk when a
// case fails; otherwise it would print the raw bytes.
void PrintTo(const Walk& w, std::ostream* os) {
    *os << Name(w.kind) << " on " << Name(w.floor) << " from " << ToText(w.from) << " to " << ToText(w.to) << " at "
        << w.frameTime << " s a frame";
}

std::string WalkName(const ::testing::TestParamInfo<Walk>& info) {
    // Test names must be unique and made of letters, digits and underscores. The index keeps two
    // routes with the same mover and floor apart, and rounding turns 1 / frameTime back into a
    // whole number: the first walk becomes SimpleOpen60fps0.
    const Walk& w = info.param;
    return std::string(Name(w.kind)) + Name(w.floor) + std::to_string(static_cast<int>(std::lround(1 / w.frameTime))) +
           "fps" + std::to_string(info.index);
}

std::vector<Walk> Walks() {
    struct Route {
        MoverKind kind;
        Floor floor;
        Vector3 from, to;
    };
    const Route routes[] = {
        {MoverKind::Simple, Floor::Open, {-6, 0, -4}, {7, 0, 5}},
        {MoverKind::Simple, Floor::Pillars, {-14, 0, 0}, {13, 0, 0}},  // along the clear lane
        {MoverKind::Pro, Floor::Open, {-6, 0, -4}, {7, 0, 5}},
        {MoverKind::Pro, Floor::Wall, {-8, 0, -5}, {-8, 0, 5}},  // round the wall's east end
        {MoverKind::Pro, Floor::Pillars, {-13, 0, -13}, {13, 0, 12}},
    };
    std::vector<Walk> out;
    for (const Route& r : routes) {
        // Five routes at three frame times give 15 walks. At a quarter of a second a frame covers
        // 4 * 0.25 = 1 unit, twice the stopping distance, so a mover that only compared its
        // position after each step could jump over the goal.
        for (float dt : {1.0f / 60, 1.0f / 20, 1.0f / 4}) out.push_back({r.kind, r.floor, r.from, r.to, dt});
    }
    return out;
}

class MoverWalks : public MoverFixture, public ::testing::WithParamInterface<Walk> {};

TEST_P(MoverWalks, ArriveWithinStoppingDistanceAndNeverStepPastTheGoal) {
    const Walk& w = GetParam();
    SetFrameTime(w.frameTime);
    Build(w.floor);
    Bake();
    NPCMoveBase* mover = Mover(w.kind, w.from);
    platform::SceneObject& self = mover->gameObject();
    Frames(1);  // the capsule finds the ground, the agent the mesh

    ASSERT_TRUE(mover->MoveTo(w.to, kSpeed, 720));
    // True straight after the request, before any frame has run. The loop below relies on this,
    // since it takes the first false for the end of the walk.
    EXPECT_TRUE(mover->IsMovingOrPathing());
    const float stop = StopDistance(w.kind);
    // The last leg: from where the walk starts towards the goal, or for a
    // path round obstacles, from the last corner before it.
    Vector3 legFrom = w.from;
    if (w.kind == MoverKind::Pro) {
        const auto& corners = static_cast<NPCMovePro*>(mover)->path.corners;
        // The path is there as soon as MoveTo returns. It needs at least a start and an end, or
        // the corner before the last would not exist.
        ASSERT_GE(corners.size(), 2u);
        legFrom = corners[corners.size() - 2];
    }
    // Flattened, because the position is compared along the ground. The routes all cover some
    // distance, so the division by legLength below is never by zero.
    const Vector3 leg = Vector3(w.to.x - legFrom.x, 0, w.to.z - legFrom.z);
    const float legLength = leg.Magnitude();
    bool reached = false;
    float farthestAlong = -1e9f;
    const int taken = RunUntil(
        [&] {
            const Vector3 at = self.transform().position();
            // Checked in the condition so that it holds on every frame of the walk, not just at
            // its end.
            for (const Box& b : obstacles) EXPECT_FALSE(b.Holds(at, 0.05f)) << "inside an obstacle at " << ToText(at);
            // Only the stretch within one leg of the goal is measured along it.
            if (Level(at, w.to) <= legLength) {
                // The dot product with the unit leg tells how far along it the character stands.
                // On the first route the leg is (13, 0, 9), about 15.81 long, so a larger value
                // means the goal was passed, even if the mover turned back later.
                farthestAlong = std::max(farthestAlong, Vector3::Dot(Vector3(at.x - legFrom.x, 0, at.z - legFrom.z),
                                                                     leg / legLength));
            }
            // Stays true once set, so it records an arrival on any frame; the check after the loop
            // asks for the final position separately.
            reached = reached || Level(at, w.to) <= stop;
            return !mover->IsMovingOrPathing();
        },
        30);
    ASSERT_GT(taken, 0) << "still walking at " << ToText(self.transform().position());
    EXPECT_TRUE(reached);
    EXPECT_LE(Level(self.transform().position(), w.to), stop);
    EXPECT_LE(farthestAlong, legLength + 0.05f) << "stepped past the goal";

    // Arrived means standing: a second later it is where it stopped.
    const Vector3 stoodAt = self.transform().position();
    // A mover may report the end of the walk while still sliding, so position and velocity are
    // both looked at a second later.
    RunUntil([] { return false; }, 1);
    EXPECT_LT(Level(self.transform().position(), stoodAt), 0.05f);
    EXPECT_LT(Level(mover->Velocity(), {}), 0.05f);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Floors, MoverWalks, ::testing::ValuesIn(Walks()), WalkName);

// ---- stop and resume ----

class MoverStops : public MoverFixture, public ::testing::WithParamInterface<MoverKind> {};

TEST_P(MoverStops, AStoppedMoverStandsAndANewRequestSetsItGoingAgain) {
    SetFrameTime(1.0f / 30);
    Build(Floor::Open);
    Bake();
    NPCMoveBase* mover = Mover(GetParam(), {-8, 0, 0});
    platform::SceneObject& self = mover->gameObject();
    Frames(1);
    const Vector3 goal{8, 0, 0};
    ASSERT_TRUE(mover->MoveTo(goal, kSpeed, 720));
    RunUntil([] { return false; }, 1);
    // A second at 4 units would lead to x = -4; 1.5 units are enough to show that it set off, with
    // room for the start of the walk.
    EXPECT_GT(self.transform().position().x, -6.5f) << "walked off";

    mover->Stop();
    EXPECT_FALSE(mover->IsMovingOrPathing());
    RunUntil([] { return false; }, 0.5f);  // the agent brakes
    const Vector3 stoodAt = self.transform().position();
    RunUntil([] { return false; }, 1);
    EXPECT_LT(Level(self.transform().position(), stoodAt), 0.05f);
    EXPECT_FALSE(mover->IsMovingOrPathing());

    // The same goal again: Stop must not leave anything behind that makes the mover ignore or
    // refuse a repeated request.
    ASSERT_TRUE(mover->MoveTo(goal, kSpeed, 720));
    ASSERT_GT(RunUntil([&] { return !mover->IsMovingOrPathing(); }, 10), 0);
    EXPECT_LE(Level(self.transform().position(), goal), StopDistance(GetParam()));
}

TEST_P(MoverStops, PausingTheGameCancelsTheWalk) {
    SetFrameTime(1.0f / 30);
    Build(Floor::Open);
    Bake();
    NPCMoveBase* mover = Mover(GetParam(), {-8, 0, 0});
    platform::SceneObject& self = mover->gameObject();
    Frames(1);
    // Paused before the path is handed over (the navigation mover) or
    // during the walk (the straight one).
    ASSERT_TRUE(mover->MoveTo({8, 0, 0}, kSpeed, 720));
    // For the navigation mover no frame runs between the request and the pause, so it is caught
    // with the path still waiting.
    if (GetParam() == MoverKind::Simple) RunUntil([] { return false; }, 0.5f);
    GameGlobal::Paused = true;
    Frames(1);
    EXPECT_FALSE(mover->IsMovingOrPathing());
    GameGlobal::Paused = false;
    // One frame after the pause is lifted, so a walk that was merely held up would start again and
    // show in the following second.
    Frames(1);
    const Vector3 stoodAt = self.transform().position();
    RunUntil([] { return false; }, 1);
    EXPECT_LT(Level(self.transform().position(), stoodAt), 0.05f);
    EXPECT_FALSE(mover->IsMovingOrPathing());
}

INSTANTIATE_TEST_SUITE_P(Kinds, MoverStops, ::testing::Values(MoverKind::Simple, MoverKind::Pro),
                         [](const ::testing::TestParamInfo<MoverKind>& i) { return std::string(Name(i.param)); });

// ---- the straight-line mover ----

using SimpleMover = MoverFixture;

TEST_F(SimpleMover, ARequestWithinTheStopDistanceEndsInTheFirstLateStep) {
    Build(Floor::Open);
    NPCMoveSimple* mover = Simple({0, 0, 0});
    Frames(1);
    // 0.4 is inside the stop distance of 0.5. The request is still accepted and reported as a
    // walk, and the next frame ends it.
    ASSERT_TRUE(mover->MoveTo({0.4f, 0, 0}, kSpeed, 10));
    EXPECT_TRUE(mover->IsMovingOrPathing());
    Frames(1);
    EXPECT_FALSE(mover->moving);
    EXPECT_EQ(mover->moveSpeed, 0);
    EXPECT_EQ(mover->movement, Vector3());
    // The turn asked for with the walk stays asked for.
    EXPECT_TRUE(mover->InControlledTurn());
}

TEST_F(SimpleMover, WalkingOffALedgeKeepsItsSpeedAcrossAndFallsAtItsOwnGravity) {
    constexpr float dt = 1.0f / 50;
    SetFrameTime(dt);
    Solid("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Solid("Ledge", {-5, 1.5f, 0}, {10, 3, 6});  // top at y = 3, edge at x = 0
    // Starts just above the ledge so that it drops onto it; two frames are given for the capsule
    // to report ground.
    NPCMoveSimple* mover = Simple({-2, 3.05f, 0});
    platform::Transform& t = mover->gameObject().transform();
    Frames(2);
    ASSERT_TRUE(mover->Grounded());
    ASSERT_TRUE(mover->MoveTo({6, 0, 0}, kSpeed, 10));
    // Both conditions are needed: losing the ground for a moment while still on the ledge must not
    // count as walking off.
    ASSERT_GT(RunUntil([&] { return !mover->Grounded() && t.position().x > 0; }, 2), 0);
    // In the air: the walking velocity stays, the fall speeds up by 20 a second.
    int airborne = 0;
    // The limit of 100 frames, 2 seconds here, keeps a fall that never lands from hanging the
    // test.
    while (!mover->Grounded() && airborne < 100) {
        const Vector3 before = t.position();
        // Read before the frame because the step uses the old fall speed and gravity is added for
        // the next one. At 50 frames a second that is 20 * 0.02 = 0.4 more on each frame.
        const float fall = mover->gravityVec.y;
        Frames(1);
        // The floor cuts the landing step short, so the per-frame figures no longer apply to it.
        if (mover->Grounded()) break;
        ++airborne;
        EXPECT_NEAR(t.position().x - before.x, kSpeed * dt, 1e-3f);
        EXPECT_NEAR(t.position().y - before.y, fall * dt, 1e-3f);
        EXPECT_NEAR(mover->gravityVec.y, fall - 20 * dt, 1e-4f);
    }
    // About sqrt(2 * 3 / 20) seconds to fall 3 units.
    EXPECT_NEAR(airborne * dt, std::sqrt(2 * 3.0f / 20), 0.06f);
    EXPECT_NEAR(t.position().y, 0, 0.1f);
    // In about 0.55 seconds in the air it covers some 2.2 units, so it lands well short of x = 6
    // and has to finish the walk on the ground.
    ASSERT_GT(RunUntil([&] { return !mover->IsMovingOrPathing(); }, 3), 0);
    EXPECT_LE(Level(t.position(), {6, 0, 0}), 0.5f);
}

TEST_F(SimpleMover, TurnsTowardsTheFacedDirectionAtItsTurnSpeedAndKeepsTurning) {
    constexpr float dt = 1.0f / 20;
    SetFrameTime(dt);
    Build(Floor::Open);
    NPCMoveSimple* mover = Simple({0, 0, 0});
    platform::Transform& t = mover->gameObject().transform();
    Frames(1);
    // Walking along +z keeps the character's forward direction on the axis, which makes the angles
    // below start from 0.
    ASSERT_TRUE(mover->MoveTo({0, 0, 6}, kSpeed, 10));
    Frames(3);
    // Turning to face away stops the walk and turns by 2 radians a second.
    mover->FaceDirection({0, 0, -1}, 2);
    EXPECT_FALSE(mover->IsMovingOrPathing());
    const Vector3 at = t.position();
    for (int i = 1; i <= 10; ++i) {
        Frames(1);
        // Rounding can push the dot product just past 1, for which acos gives no number; clamping
        // prevents that.
        const float angle = std::acos(std::clamp(Vector3::Dot(t.forward(), Vector3::Forward()), -1.0f, 1.0f));
        // 2 radians a second at 0.05 a frame is 0.1 a frame, so after ten frames it has turned 1
        // radian.
        EXPECT_NEAR(angle, std::min(2 * dt * i, 3.14159265f), 1e-3f) << "frame " << i;
    }
    // About 2.14 radians remain, a little over a second of turning.
    ASSERT_TRUE(RunUntil([&] { return t.forward().z < -0.999f; }, 2) > 0);
    EXPECT_LT(Level(t.position(), at), 1e-3f);
    // Facing the asked direction does not end the turn: the mover goes on holding it.
    EXPECT_TRUE(mover->InControlledTurn());
}

// A request the mover cannot follow answers false and leaves it as it was.
struct Refusal {
    const char* label;
    // Brings a mover that is already set up into the state in which it must refuse. It runs after
    // the first frame, so the mover's own members can be used.
    std::function<void(NPCMoveSimple&)> make;
};

class SimpleRefusals : public MoverFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SimpleRefusals, AnswerFalseAndLeaveTheMoverAsItWas) {
    Build(Floor::Open);
    NPCMoveSimple* mover = Simple({0, 0, 0});
    Frames(1);
    GetParam().make(*mover);
    EXPECT_FALSE(mover->MoveTo({5, 0, 0}, kSpeed, 10));
    EXPECT_FALSE(mover->IsMovingOrPathing());
    // A refused request must not leave a turn behind either, though an accepted one asks for a
    // turn along with the walk.
    EXPECT_FALSE(mover->InControlledTurn());
    EXPECT_EQ(mover->moveSpeed, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimpleRefusals,
                         ::testing::Values(Refusal{"MoverOff", [](NPCMoveSimple& m) { m.SetEnabled(false); }},
                                           Refusal{"MayNotMove", [](NPCMoveSimple& m) { m.canMove = false; }},
                                           Refusal{"CapsuleOff",
                                                   [](NPCMoveSimple& m) {
                                                       m.characterController->SetEnabled(false);
                                                   }}),
                         [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.label); });

// ---- the navigation-mesh mover ----

using ProMover = MoverFixture;

struct Unreachable {
    const char* label;
    Vector3 to;
    bool keepRoom;  // the room's floor stays in the mesh, unconnected
};

class ProRefusals : public MoverFixture, public ::testing::WithParamInterface<Unreachable> {};

TEST_P(ProRefusals, AnswerFalseWithoutAWayThere) {
    const Unreachable& u = GetParam();
    SetFrameTime(1.0f / 30);
    Build(Floor::Open);
    // A room closed on every side: its floor is an island the bake leaves
    // out unless a seed keeps it.
    Solid("RoomSouth", {10, 1.5f, 7}, {6.4f, 3, 0.4f});
    Solid("RoomNorth", {10, 1.5f, 13}, {6.4f, 3, 0.4f});
    Solid("RoomWest", {7, 1.5f, 10}, {0.4f, 3, 6.4f});
    Solid("RoomEast", {13, 1.5f, 10}, {0.4f, 3, 6.4f});
    // The first seed lies on the open floor and the second inside the room, so both areas stay in
    // the mesh without a link between them.
    Bake(u.keepRoom ? std::vector<Vector3>{{-5, 0, -5}, {10, 0, 10}} : std::vector<Vector3>{});
    NPCMovePro* mover = Pro({-5, 0, -5});
    platform::SceneObject& self = mover->gameObject();
    Frames(1);
    // A walk of 10 units is under way when the bad request comes, and after 10 frames most of it
    // is still ahead. This shows what a refusal does to it.
    ASSERT_TRUE(mover->MoveTo({5, 0, -5}, kSpeed, 360));
    Frames(10);
    ASSERT_TRUE(mover->IsMovingOrPathing());

    // The answer is false in both branches, but the effect on the current walk depends on whether
    // the goal has mesh near it.
    EXPECT_FALSE(mover->MoveTo(u.to, kSpeed, 360));
    if (u.keepRoom) {
        // The path found ends outside the room: the walk under way ends.
        Frames(1);
        EXPECT_FALSE(mover->IsMovingOrPathing());
        EXPECT_FALSE(mover->GetComponent<platform::NavMeshAgent>()->hasPath());
    } else {
        // Nothing walkable near the point: the walk under way goes on.
        ASSERT_GT(RunUntil([&] { return !mover->IsMovingOrPathing(); }, 10), 0);
        EXPECT_LE(Level(self.transform().position(), {5, 0, -5}), StopDistance(MoverKind::Pro));
    }
}

// The wall's top is at y = 3, so the point on the wall hangs one unit above it. The floor ends 20
// units from its centre, half way to the point beyond it.
INSTANTIATE_TEST_SUITE_P(Cases, ProRefusals,
                         ::testing::Values(Unreachable{"IntoTheLeftOutRoom", {10, 0, 10}, false},
                                           Unreachable{"IntoTheUnjoinedRoom", {10, 0, 10}, true},
                                           Unreachable{"OnTheRoomsWall", {10, 4, 7}, false},
                                           Unreachable{"BeyondTheFloor", {40, 0, 40}, false}),
                         [](const ::testing::TestParamInfo<Unreachable>& i) { return std::string(i.param.label); });

TEST_F(ProMover, APointAboveTheMeshIsFoundThroughTheGroundUnderIt) {
    SetFrameTime(1.0f / 30);
    Build(Floor::Open);
    Bake();
    NPCMovePro* mover = Pro({-5, 0, -5});
    platform::SceneObject& self = mover->gameObject();
    Frames(1);
    const Vector3 above{4, 3, 4};  // 3 units over the floor, outside the sampling distance of 1
    platform::NavMeshHit hit;
    // Confirms the premise: sampling at the point itself finds nothing, so the accepted walk below
    // must have looked for the ground underneath.
    ASSERT_FALSE(nav->SamplePosition(above, hit, mover->positionSampling));
    ASSERT_TRUE(mover->MoveTo(above, kSpeed, 360));
    ASSERT_GT(RunUntil([&] { return !mover->IsMovingOrPathing(); }, 10), 0);
    EXPECT_LE(Level(self.transform().position(), above), StopDistance(MoverKind::Pro));
}

TEST_F(ProMover, ATriggerVolumeOverThePointDoesNotHideTheGround) {
    SetFrameTime(1.0f / 30);
    Build(Floor::Open);
    Bake();
    // Created after the bake, so it cannot shape the mesh; it can only get in the way of the
    // search for ground. Its underside lies at y = 3, level with the point asked for.
    platform::SceneObject* zone = engine->CreateObject("Zone");
    zone->transform().SetPosition({4, 4, 4});
    auto* volume = zone->AddComponent<platform::BoxCollider>();
    volume->size = {4, 2, 4};
    volume->isTrigger = true;
    NPCMovePro* mover = Pro({-5, 0, -5});
    Frames(1);
    EXPECT_TRUE(mover->MoveTo({4, 3, 4}, kSpeed, 360));
}

TEST_F(ProMover, ControlledTurnsRunAtAHundredthOfTheRateAndTheAgentTurnsAgainOnAWalk) {
    constexpr float dt = 1.0f / 20;
    SetFrameTime(dt);
    Build(Floor::Open);
    Bake();
    NPCMovePro* mover = Pro({0, 0, 0});
    platform::NavMeshAgent* agent = mover->GetComponent<platform::NavMeshAgent>();
    platform::Transform& t = mover->gameObject().transform();
    Frames(1);
    mover->FaceDirection({1, 0, 0}, 100);  // one radian a second
    EXPECT_TRUE(mover->InControlledTurn());
    // The agent must let go of the rotation, or it and the mover would both turn the character.
    EXPECT_FALSE(agent->updateRotation);
    Frames(10);
    const float angle = std::acos(std::clamp(Vector3::Dot(t.forward(), Vector3::Forward()), -1.0f, 1.0f));
    // 10 frames of 0.05 seconds at 1 radian a second make 0.5 radians. The same rate given to the
    // straight-line mover would mean 100 radians a second.
    EXPECT_NEAR(angle, 10 * dt, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(mover->forward, t.forward()), 1, 1e-5f);

    ASSERT_TRUE(mover->MoveTo({0, 0, -6}, kSpeed, 360));
    // A walk ends the controlled turn here, unlike with the straight-line mover, and hands
    // rotation, speed and turn rate to the agent.
    EXPECT_FALSE(mover->InControlledTurn());
    EXPECT_TRUE(agent->updateRotation);
    EXPECT_EQ(agent->speed, kSpeed);
    EXPECT_EQ(agent->angularSpeed, 360);
    ASSERT_GT(RunUntil([&] { return !mover->IsMovingOrPathing(); }, 10), 0);
    EXPECT_LT(t.forward().z, -0.9f) << "the agent turned it along its way";
}

TEST_F(ProMover, SwitchingTheMoverSwitchesItsAgent) {
    Build(Floor::Open);
    Bake();
    NPCMovePro* mover = Pro({0, 0, 0});
    platform::NavMeshAgent* agent = mover->GetComponent<platform::NavMeshAgent>();
    Frames(1);
    mover->SetEnabled(false);
    EXPECT_FALSE(agent->enabled());
    // Refused while off, and accepted again below without another frame in between.
    EXPECT_FALSE(mover->MoveTo({4, 0, 0}, kSpeed, 360));
    mover->SetEnabled(true);
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(mover->MoveTo({4, 0, 0}, kSpeed, 360));
}

// ---- missing parts ----

TEST_F(MoverFixture, AMoverWithoutItsMeansOfMovingSaysSoAndSwitchesOff) {
    // None of the three objects gets a capsule or an agent, yet only two of the movers need one.
    platform::SceneObject* a = engine->CreateObject("Legless");
    auto* simple = a->AddComponent<NPCMoveSimple>();
    platform::SceneObject* b = engine->CreateObject("Lost");
    auto* pro = b->AddComponent<NPCMovePro>();
    auto* none = engine->CreateObject("Statue")->AddComponent<NPCMoveNone>();
    Frames(1);
    // Compares the whole list, so a repeated message, another order or a complaint from the mover
    // that never moves would fail.
    EXPECT_EQ(log->Messages(platform::LogLevel::Error),
              (std::vector<std::string>{"[NPCMoveSimple] No character controller assigned.",
                                        "[NPCMovePro] No NavMeshAgent assigned."}));
    EXPECT_FALSE(simple->enabled());
    EXPECT_FALSE(pro->enabled());
    EXPECT_FALSE(simple->MoveTo({1, 0, 0}, kSpeed, 10));
    EXPECT_FALSE(pro->MoveTo({1, 0, 0}, kSpeed, 10));
    // The mover that never moves refuses every walk and is always grounded.
    EXPECT_FALSE(none->MoveTo({1, 0, 0}, kSpeed, 10));
    EXPECT_TRUE(none->Grounded());
    EXPECT_FALSE(none->IsMovingOrPathing());
}

// ---- a small scene ----

// Characters of both kinds on the pillared floor, sent across it at once;
// the actor of one of them dies on the way and its mover, with its agent,
// stops while the others arrive.
TEST_F(MoverFixture, CharactersOfBothKindsCrossThePillarsAndADeadOneStops) {
    SetFrameTime(1.0f / 30);
    Build(Floor::Pillars);
    Bake();
    struct Sent {
        NPCMoveBase* mover;
        Vector3 to;
        float stop;
    };
    // Both walkers start 14 units from where the lanes cross and have the same speed, so they are
    // due there together. The other three have to find a way between the pillars.
    std::vector<Sent> sent = {
        {Simple({-14, 0, 0}, "Walker A"), {14, 0, 0}, 0.5f},
        {Simple({0, 0, 14}, "Walker B"), {0, 0, -14}, 0.5f},
        {Pro({-13, 0, -13}, "Pathfinder A"), {13, 0, 12}, StopDistance(MoverKind::Pro)},
        {Pro({13, 0, -13}, "Pathfinder B"), {-13, 0, 12}, StopDistance(MoverKind::Pro)},
        {Pro({-13, 0, 13}, "Pathfinder C"), {12, 0, -13}, StopDistance(MoverKind::Pro)},
    };
    // Kept out of the list because it is not meant to arrive, and the final loop waits for
    // everyone in the list.
    NPCMovePro* doomed = Pro({13, 0, 13}, "Doomed");
    auto* actor = doomed->gameObject().AddComponent<actorstest::BareActor>();
    platform::NavMeshAgent* doomedAgent = doomed->GetComponent<platform::NavMeshAgent>();
    Frames(1);
    for (const Sent& s : sent) ASSERT_TRUE(s.mover->MoveTo(s.to, kSpeed, 720)) << s.mover->objectName();
    ASSERT_TRUE(doomed->MoveTo({-13, 0, -13}, kSpeed, 720));

    // A second into the walk the doomed character is still far from its goal, about 37 units from
    // its start.
    RunUntil([] { return false; }, 1);
    actor->Kill();
    // No frame runs after Kill, so the switch-off of mover and agent has to happen within the
    // call.
    EXPECT_FALSE(doomed->enabled());
    EXPECT_FALSE(doomedAgent->enabled());
    EXPECT_FALSE(doomed->IsMovingOrPathing());
    const Vector3 fellAt = doomed->gameObject().transform().position();

    ASSERT_GT(RunUntil(
                  [&] {
                      for (const Sent& s : sent) {
                          const Vector3 at = s.mover->gameObject().transform().position();
                          for (const Box& b : obstacles) EXPECT_FALSE(b.Holds(at, 0.05f)) << s.mover->objectName();
                          // One character still walking is enough to go on waiting; the condition
                          // holds only when all five have stopped.
                          if (s.mover->IsMovingOrPathing()) return false;
                      }
                      return true;
                  },
                  30),
              0);
    for (const Sent& s : sent) {
        EXPECT_LE(Level(s.mover->gameObject().transform().position(), s.to), s.stop) << s.mover->objectName();
    }
    // Compared exactly: with its agent off, the dead character must not slide or be pushed while
    // the others cross.
    EXPECT_EQ(doomed->gameObject().transform().position(), fellAt);

    // Restoring the actor switches mover and agent back on at once, and a new request is accepted;
    // the walk cut off by the death is not expected to resume by itself.
    actor->Restore();
    EXPECT_TRUE(doomed->enabled());
    EXPECT_TRUE(doomedAgent->enabled());
    EXPECT_TRUE(doomed->MoveTo({-13, 0, -13}, kSpeed, 720));
}

}  // namespace
