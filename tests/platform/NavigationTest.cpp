/*
 * Bakes navigation meshes from small scenes of boxes and checks the results: which surfaces remain
 * walkable, paths, rays and nearest points, mesh files, and agents that walk the mesh frame by
 * frame. The fixture runs the engine at 30 frames a second with a navigation service, and its
 * helpers place boxes and agents. A test usually builds its scene, bakes, and then queries the
 * service or steps the engine. Agents depend on the mesh the service currently holds, so baking or
 * clearing it decides whether they stand on one. The file tests work in temporary directories of
 * their own, which they empty first and remove at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The scene of most tests, on a 20 x 20 floor whose top is at y = 0:
// - a wall along z = 0 from x = -10 to x = 4, leaving a gap at its east end;
// - a closed room (walls around x 3..9, z 3..9): its inside is an island;
// - a solid crate 2 units tall at (-7, 7): its top is an island.
constexpr Vector3 kWestSouth{-5, 0, -5};
constexpr Vector3 kWestNorth{-5, 0, 5};
constexpr Vector3 kRoomInside{6, 0, 6};
constexpr Vector3 kCrateTop{-7, 2, 7};

class NavigationTest : public testsupport::EngineFixture {
public:
    void SetUp() override {
        registerPlatformTypes(Registry::Instance());
        EngineFixture::SetUp();
        // RunUntil and the frame counts in the tests build on this rate: Run(30) is one second. A
        // test that sets another frame time has to count its frames itself.
        engine->SetFrameTime(1.0 / 30.0);
        nav = &engine->AddService<NavigationWorld>(*engine);
    }

    // The position is the box's centre and the size its full extent, unlike
    // NavMeshSourceGeometry::AddBox, which takes half extents.
    SceneObject* Box(const std::string& name, Vector3 center, Vector3 size) {
        SceneObject* o = engine->CreateObject(name, scene);
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    // A height of 1 around y = -0.5 puts the top at 0, and 20 across reaches from -10 to 10 both
    // ways.
    void Floor() { Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }

    void FullScene() {
        Floor();
        // 14 long around x = -3 runs from -10 to 4. With a thickness of 0.4 the faces are at z =
        // -0.2 and 0.2, which the ray test counts on.
        Box("Wall", {-3, 1, 0}, {14, 2, 0.4f});
        // At 6.4 long, each wall runs from 2.8 to 9.2 or the like and overlaps its neighbours at
        // the corners. A length of 6 would leave notches there.
        Box("RoomSouth", {6, 1, 3}, {6.4f, 2, 0.4f});
        Box("RoomNorth", {6, 1, 9}, {6.4f, 2, 0.4f});
        Box("RoomWest", {3, 1, 6}, {0.4f, 2, 6.4f});
        Box("RoomEast", {9, 1, 6}, {0.4f, 2, 6.4f});
        Box("Crate", {-7, 1, 7}, {2, 2, 2});
    }

    NavMeshAgent* Agent(const std::string& name, Vector3 at) {
        SceneObject* o = engine->CreateObject(name, scene);
        o->transform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }

    // Steps frames until `done` holds or the time runs out; the frames taken.
    int RunUntil(const std::function<bool()>& done, double seconds = 20) {
        const int most = static_cast<int>(seconds * 30);
        for (int i = 0; i < most; ++i) {
            if (done()) return i;
            engine->Step();
        }
        return most;
    }

    // Height is left out, because the mesh may lie a fraction of a cell above the floor the goals
    // are given on.
    static float Level(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    NavigationWorld* nav = nullptr;
    // Made once per test object, so a SetUp called by hand does not reset it. The test of bake
    // errors uses settings local to each case for that reason.
    NavMeshBuildSettings settings;
};

TEST_F(NavigationTest, BakeLeavesOutTheIslandsThatClosedObstaclesMake) {
    FullScene();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshHit hit;
    EXPECT_TRUE(nav->SamplePosition({0, 0, -5}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 0, 0.1f);
    // The mask has one bit set, at the place of the area's index; it is not the index itself.
    EXPECT_EQ(hit.mask, 1 << NavMesh::GetAreaFromName("Walkable"));
    // The reach has to stay below the 2.8 from the room's centre to its walls. With a larger one
    // the floor outside would be found, as the case with a reach of 100 shows in a later test.
    EXPECT_FALSE(nav->SamplePosition(kRoomInside, hit, 1.5f)) << "inside the closed room";
    EXPECT_FALSE(nav->SamplePosition(kCrateTop, hit, 0.5f)) << "on top of the crate";
    // Within the agent's radius of the wall nothing is walkable either.
    EXPECT_FALSE(nav->SamplePosition({-5, 0, 0.3f}, hit, 0.4f));
}

TEST_F(NavigationTest, SeedPointsChooseWhichSurfacesAreKept) {
    FullScene();
    NavMeshHit hit;
    settings.seeds = {kRoomInside};
    ASSERT_TRUE(nav->Bake(settings));
    EXPECT_TRUE(nav->SamplePosition(kRoomInside, hit, 0.5f));
    // Seeds replace the usual choice: the large outer floor, kept when no seeds are given, is
    // dropped if none of them stands on it.
    EXPECT_FALSE(nav->SamplePosition(kWestSouth, hit, 0.5f));

    settings.seeds = {kRoomInside, kWestSouth};
    ASSERT_TRUE(nav->Bake(settings));
    EXPECT_TRUE(nav->SamplePosition(kRoomInside, hit, 0.5f));
    EXPECT_TRUE(nav->SamplePosition(kWestSouth, hit, 0.5f));
    // Both kept but not joined: the path ends outside the room's wall.
    NavMeshPath path;
    // Both ends lie on the mesh here, so the call succeeds with a partial path. When the goal
    // itself is on no mesh, it returns false with an invalid status instead.
    ASSERT_TRUE(nav->CalculatePath(kWestSouth, kRoomInside, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    const Vector3 end = path.corners.back();
    EXPECT_TRUE(end.x < 3 || end.z < 3) << end.x << ", " << end.z;
}

TEST_F(NavigationTest, PathsGoAroundTheWall) {
    FullScene();
    ASSERT_TRUE(nav->Bake(settings));

    NavPolygonPath polygons;
    // The path comes in two stages: a row of polygons from start to goal, then the corners of the
    // shortest line through them. CalculatePath, checked further down, does both in one call and
    // must agree.
    ASSERT_EQ(nav->FindPath(kWestSouth, kWestNorth, polygons), NavMeshPathStatus::PathComplete);
    EXPECT_GT(polygons.polygons.size(), 1u);
    std::vector<Vector3> corners;
    ASSERT_TRUE(nav->StraightPath(polygons, corners));
    // Start, goal and at least one turn at the wall's end; two corners would be a line straight
    // through the wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(Level(corners.front(), kWestSouth), 0.01f);
    EXPECT_LT(Level(corners.back(), kWestNorth), 0.01f);
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += Vector3::Distance(corners[i - 1], corners[i]);
        // Each leg stays on one side of the wall, or passes its open end.
        const Vector3 a = corners[i - 1], b = corners[i];
        if ((a.z < 0) != (b.z < 0)) {
            // The share of the leg at which it meets z = 0: from z = -1 to z = 3 it is -1 / (-1 -
            // 3) = 0.25. The two z differ in the branch, so the divisor is never 0.
            const float t = a.z / (a.z - b.z);
            EXPECT_GT(a.x + (b.x - a.x) * t, 4.0f) << "leg " << i << " crosses the wall";
        }
    }
    // Around the wall's end at x = 4 and back: far longer than the 10 across.
    EXPECT_GT(length, 2 * std::hypot(9.0f, 5.0f) - 0.5f);
    // The bounds come to about 20.1 and 22.8. The lower one is the way by the wall's very end,
    // less some slack; the upper one allows for a turn that keeps the agent's radius away from it.
    EXPECT_LT(length, 2 * std::hypot(10.0f, 5.5f));

    NavMeshPath path;
    ASSERT_TRUE(nav->CalculatePath(kWestSouth, kWestNorth, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners.size(), corners.size());

    // Into the island there is no path at all.
    EXPECT_FALSE(nav->CalculatePath(kWestSouth, kRoomInside, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavigationTest, RaysSlideAlongTheMeshUntilAnEdge) {
    FullScene();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshHit hit;
    // Into the wall: stopped the agent's radius short of its south face.
    EXPECT_TRUE(nav->Raycast(kWestSouth, kWestNorth, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, -0.2f - settings.agentRadius, 0.15f);
    EXPECT_NEAR(hit.position.x, -5, 0.01f);
    EXPECT_NEAR(hit.distance, 5 - 0.7f, 0.15f);
    EXPECT_LT(hit.normal.z, -0.9f);
    // Through the gap at the wall's end: clear to the end point.
    EXPECT_FALSE(nav->Raycast({6, 0, -5}, {6, 0, 2}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.z, 2, 0.01f);
    EXPECT_NEAR(hit.position.y, 0, 0.1f);
    // From off the mesh the ray goes nowhere.
    EXPECT_TRUE(nav->Raycast(kRoomInside, kWestSouth, hit));
    // The exact 0 tells a start off the mesh from a ray that ran into an edge on its way.
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(NavigationTest, NearestPointAndSamplePositionFindTheMeshWithinTheirReach) {
    FullScene();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshHit hit;
    ASSERT_TRUE(nav->FindNearestPoint({40, 5, -40}, hit));
    // The radius is kept from the edge, rounded out to whole cells.
    EXPECT_NEAR(hit.position.x, 10 - settings.agentRadius, 0.3f);
    EXPECT_NEAR(hit.position.z, -10 + settings.agentRadius, 0.3f);
    EXPECT_NEAR(hit.distance, Vector3::Distance({40, 5, -40}, hit.position), 1e-3f);
    // From far out the same corner, at once (the search looks only where the mesh is).
    ASSERT_TRUE(nav->FindNearestPoint({4.0e5f, 5, -4.0e5f}, hit));
    EXPECT_NEAR(hit.position.x, 10 - settings.agentRadius, 0.3f);
    EXPECT_NEAR(hit.position.z, -10 + settings.agentRadius, 0.3f);

    struct Case {
        Vector3 at;
        float within;
        bool found;
    };
    // The floor ends at z = 10 and its mesh near 9.5, so from z = 12 the mesh is about 2.5 away: a
    // reach of 1 misses it and one of 3 finds it.
    const Case cases[] = {
        {{-2, 1, -5}, 0.5f, false},  // a unit above the floor
        {{-2, 1, -5}, 1.5f, true},
        {{-2, -0.3f, -5}, 0.5f, true},
        {{-2, 0, 12}, 1.0f, false},   // beyond the floor's edge
        {{-2, 0, 12}, 3.0f, true},
        {kRoomInside, 100.0f, true},  // far enough to reach past the room's walls
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nav->SamplePosition(c.at, hit, c.within), c.found) << c.at.x << ", " << c.at.y << ", " << c.at.z;
        // The hit is looked at only after a find; after a miss it may still describe an earlier
        // case.
        if (c.found) {
            EXPECT_LE(hit.distance, c.within);
        }
    }
    ASSERT_TRUE(nav->SamplePosition({-2, 1, -5}, hit, 1.5f));
    EXPECT_NEAR(hit.distance, 1, 0.1f);
}

TEST_F(NavigationTest, MeshRenderersAndMovingThingsCountAsTheyShould) {
    // A plane mesh walks; a crate on a rigid body and one on another layer do not block.
    SceneObject* plane = engine->CreateObject("Plane", scene);
    plane->AddComponent<MeshRenderer>()->primitive = PrimitiveType::Plane;
    // The crates stand on the plane over the very points sampled below, 3 units apart. If one
    // counted as an obstacle, the floor under it would be gone and a reach of 0.2 would find
    // nothing.
    SceneObject* moving = Box("Moving", {0, 1, 0}, {2, 2, 2});
    moving->AddComponent<Rigidbody>();
    SceneObject* other = Box("Other", {-3, 1, 0}, {2, 2, 2});
    other->SetLayer(5);
    // Every layer but the fifth, so Other is left out through the mask, while Moving is left out
    // through its rigid body.
    settings.layerMask = ~LayerBit(5);
    // Nor does the body of a walker: it goes where the agent goes.
    SceneObject* walker = engine->CreateObject("Walker", scene);
    walker->transform().SetPosition({3, 0, 0});
    walker->AddComponent<NavMeshAgent>();
    Box("Body", {3, 1, 0}, {2, 2, 2})->SetParent(walker);
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshHit hit;
    EXPECT_TRUE(nav->SamplePosition({0, 0, 0}, hit, 0.2f));
    EXPECT_TRUE(nav->SamplePosition({3, 0, 0}, hit, 0.2f));
    EXPECT_TRUE(nav->SamplePosition({-3, 0, 0}, hit, 0.2f));
    // Heights are sampled in cells of half the across size, rounding up.
    EXPECT_NEAR(hit.position.y, 0, settings.agentRadius / 4 + 0.01f);
}

TEST_F(NavigationTest, BakeErrorsAreReportedAndKeepTheOldMesh) {
    struct Case {
        const char* name;
        // Gets the fixture to build a scene with and the settings to spoil, so a case can fail
        // through either. It runs after the old mesh is in place.
        std::function<void(NavigationTest&, NavMeshBuildSettings&)> arrange;
        std::string message;
    };
    const Case cases[] = {
        {"empty scene", [](NavigationTest&, NavMeshBuildSettings&) {},
         "Navigation bake failed: the scene has no static colliders or meshes to bake"},
        {"no radius", [](NavigationTest& t, NavMeshBuildSettings& s) { t.Floor();
             s.agentRadius = 0; },
         "Navigation bake failed: the agent's radius and height must be above 0, its step 0 or more and its slope "
         "below 90 degrees"},
        {"upright slope", [](NavigationTest& t, NavMeshBuildSettings& s) { t.Floor();
             s.agentSlope = 90; },
         "Navigation bake failed: the agent's radius and height must be above 0, its step 0 or more and its slope "
         "below 90 degrees"},
        {"seed in the air",
         [](NavigationTest& t, NavMeshBuildSettings& s) { t.Floor();
             // The floor is there, so the bake has a surface to offer, but none of it lies near a
             // point 50 units up.
             s.seeds = {{0, 50, 0}}; },
         "Navigation bake failed: the seed point (0, 50, 0) stands on no walkable surface"},
        {"only steep ground",
         [](NavigationTest& t, NavMeshBuildSettings&) {
             // Tilted by 60 degrees the ramp is too steep under the default slope, so there is
             // geometry to bake but nothing left to walk on. That is a different message from the
             // one for an empty scene.
             SceneObject* o = t.Box("Ramp", {0, 0, 0}, {10, 0.2f, 10});
             o->transform().SetRotation(Quaternion::Euler({60, 0, 0}));
         },
         "Navigation bake failed: nothing in the scene is walkable"},
        {"too narrow for the agent",
         [](NavigationTest& t, NavMeshBuildSettings&) { t.Box("Beam", {0, -0.5f, 0}, {0.6f, 1, 10}); },
         "Navigation bake failed: nothing in the scene is walkable"},
        {"cells too small",
         [](NavigationTest& t, NavMeshBuildSettings& s) { t.Floor();
             // 20 units at 0.001 a cell make 20000 cells each way, which is refused with the
             // numbers in the message.
             s.cellSize = 0.001f; },
         "Navigation bake failed: the scene is too large for a cell size of 0.001 (20000 x 20000 cells)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes and the logged errors of one case must not reach the next: the log is compared
        // as a whole, and the empty scene has to be empty.
        TearDown();
        SetUp();
        // A mesh that a failed bake must leave in place.
        NavMeshSourceGeometry g;
        // Baked straight from geometry, without a scene object, so the case of the empty scene
        // still finds nothing to bake.
        g.AddBox({0, -0.5f, 0}, {3, 0.5f, 3});
        std::string error;
        nav->SetNavMesh(BakeNavMesh(g, {}, error));
        ASSERT_NE(nav->navMesh(), nullptr) << error;
        const NavMesh* before = nav->navMesh();
        NavMeshBuildSettings s;
        c.arrange(*this, s);
        EXPECT_FALSE(nav->Bake(s));
        EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{c.message});
        // The same pointer, not merely an equal mesh: the failed bake must not have replaced it at
        // all.
        EXPECT_EQ(nav->navMesh(), before);
    }
}

TEST_F(NavigationTest, MeshFilesAreUsedOnlyWhenTheyMatchTheScene) {
    const fs::path dir = fs::temp_directory_path() / "nyx-navmesh-files";
    // Clears what a run that stopped early may have left behind; an old mesh file would upset the
    // checks.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "Room.navmesh").string();
    FullScene();

    // A file baked without the wall, under the key of the scene with it: the
    // file is taken as it is, so the path ignores the wall.
    NavMeshSourceGeometry g;
    CollectNavMeshGeometry(*engine, nullptr, settings, g);
    // The key is made from the collected geometry and the settings together. Collecting it here
    // the way the service does lets the test label a foreign mesh as belonging to this scene.
    const uint64_t key = NavMeshSourceKey(g, settings);
    NavMeshSourceGeometry open;
    open.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
    std::string error;
    auto noWall = BakeNavMesh(open, settings, error);
    ASSERT_TRUE(noWall) << error;
    ASSERT_TRUE(noWall->WriteFile(file, key, error)) << error;
    ASSERT_TRUE(nav->LoadOrBake(file, settings));
    NavMeshPath path;
    ASSERT_TRUE(nav->CalculatePath(kWestSouth, kWestNorth, path));
    // Two corners are a straight line through the place of the wall. Only the mesh from the file
    // allows that, so no bake took place, and the empty log shows that a matching file is used
    // without a word.
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_TRUE(log->Entries().empty());

    // The scene changed: the file is stale, a fresh bake is written over it.
    SceneObject* extra = Box("Pillar", {-7, 1, -7}, {1, 2, 1});
    // With the last argument true the fresh mesh is also written to the file, which the key read
    // back below confirms.
    ASSERT_TRUE(nav->LoadOrBake(file, settings, true));
    EXPECT_EQ(log->Messages(LogLevel::Info),
              std::vector<std::string>{"Navigation mesh file " + file + " was baked from other objects; baking again"});
    ASSERT_TRUE(nav->CalculatePath(kWestSouth, kWestNorth, path));
    EXPECT_GE(path.corners.size(), 3u);
    uint64_t stored = 0;
    ASSERT_TRUE(NavMesh::ReadFile(file, stored, error)) << error;
    // Emptied first, so that the new key covers only what the scene holds now and not the earlier
    // collection as well.
    g.Clear();
    CollectNavMeshGeometry(*engine, nullptr, settings, g);
    EXPECT_EQ(stored, NavMeshSourceKey(g, settings));
    EXPECT_NE(stored, key);

    // A damaged file is reported and baked around.
    log->Clear();
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 100 lies behind the 32 bytes of the file's header, in the mesh data that the
        // checksum covers.
        f.seekp(100);
        f.put('\x5a');
    }
    ASSERT_TRUE(nav->LoadOrBake(file, settings));
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              std::vector<std::string>{"Navigation mesh file not used: " + file + ": the mesh's checksum does not match"});
    (void)extra;
    fs::remove_all(dir);
}

TEST_F(NavigationTest, MeshFileReaderRefusesWhatItCannotTrust) {
    NavMeshSourceGeometry g;
    g.AddBox({0, -0.5f, 0}, {5, 0.5f, 5});
    std::string error;
    auto mesh = BakeNavMesh(g, settings, error);
    ASSERT_TRUE(mesh) << error;
    // The key is just a number to the file: 77 goes in and has to come back out when the untouched
    // bytes are read.
    const std::vector<uint8_t> good = mesh->FileBytes(77);
    uint64_t key = 0;
    ASSERT_TRUE(NavMesh::FromFileBytes(good, key, error)) << error;
    EXPECT_EQ(key, 77u);

    // Rewrites the checksum after a change, so the mesh's own checks are reached.
    auto resealed = [](std::vector<uint8_t> bytes) {
        uint64_t h = 1469598103934665603ull;
        for (std::size_t i = 32; i < bytes.size(); ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
        for (int i = 0; i < 8; ++i) bytes[24 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(h >> (8 * i));
        return bytes;
    };
    // Starts from the good bytes each time, so a case has one fault. Resealing is for damage that
    // should get past the checksum to the checks behind it.
    auto with = [&](std::size_t at, uint8_t value, bool reseal) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return reseal ? resealed(b) : b;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 4);
    std::vector<uint8_t> shortMesh = resealed(truncated);
    // Bytes 20 to 23 hold the length of the mesh data, lowest byte first. Set to the size that
    // remains after the cut, it lets the shortened mesh pass the length and checksum tests, so
    // that only its counts give it away.
    for (int i = 0; i < 4; ++i) shortMesh[20 + static_cast<std::size_t>(i)] = static_cast<uint8_t>((shortMesh.size() - 32) >> (8 * i));
    shortMesh = resealed(shortMesh);
    // The mesh header's vertex count is its eighth int.
    const std::size_t vertCount = 32 + 7 * 4;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, "not a navigation mesh file"},
        {"other magic", with(0, 'X', false), "not a navigation mesh file"},
        {"other version", with(8, 9, false), "a navigation mesh file of another version"},
        {"cut short", truncated, "the mesh's length does not match the file"},
        {"changed byte", with(good.size() - 1, good.back() ^ 1, false), "the mesh's checksum does not match"},
        {"not the library's mesh", with(32, 0, true), "not a navigation mesh of this version"},
        {"counts past the end", with(vertCount, 0xff, true), "its size does not match its counts"},
        {"sized short", shortMesh, "its size does not match its counts"},
    };
    for (const Case& c : cases) {
        // Emptied so that the message of the case before cannot stand in for one that was never
        // set.
        error.clear();
        EXPECT_FALSE(NavMesh::FromFileBytes(c.bytes, key, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST_F(NavigationTest, AgentWalksAroundTheWallToItsDestination) {
    FullScene();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshAgent* a = Agent("Walker", kWestSouth);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(a->remainingDistance(), 0);
    // The goal is half a unit above the floor. It is moved onto the mesh, as the destination's
    // height near 0 shows.
    ASSERT_TRUE(a->SetDestination(kWestNorth + Vector3{0, 0.5f, 0}));
    EXPECT_TRUE(a->pathPending());
    // The path is worked out during a step. Until then its length is unknown and reported as
    // infinite, so a test for arrival cannot mistake a new order for a finished one.
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    EXPECT_NEAR(a->destination().y, 0, 0.1f);
    engine->Step();
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    // The straight line is only 10 long, so a value above 20 means that the distance is measured
    // along the path.
    EXPECT_GT(a->remainingDistance(), 20);

    float farthestEast = -10;
    float lastRemaining = a->remainingDistance();
    bool remainingFell = true;
    // Besides telling when the agent has arrived, the condition records each frame how far east it
    // got and whether the remaining distance ever grew by more than 0.01.
    const int frames = RunUntil([&] {
        const Vector3 p = a->transform().position();
        farthestEast = std::max(farthestEast, p.x);
        if (a->remainingDistance() > lastRemaining + 0.01f) remainingFell = false;
        lastRemaining = a->remainingDistance();
        return Level(p, kWestNorth) < 0.1f && a->velocity().Magnitude() < 0.05f;
    });
    // RunUntil gives exactly 600 when time runs out, so anything less is an arrival.
    EXPECT_LT(frames, 20 * 30) << "did not arrive";
    EXPECT_GT(farthestEast, 4) << "went round the wall's end";
    EXPECT_TRUE(remainingFell);
    EXPECT_LT(a->remainingDistance(), 0.1f);
    EXPECT_NEAR(a->transform().position().y, 0, 0.1f);
    // About 25 units at 3.5 a second, with the turns.
    EXPECT_GT(frames, 6 * 30);
    // The bounds are 6 and 11 seconds, 180 and 330 frames: too few would mean a shortcut or too
    // high a speed, too many an agent that dawdles at the turns.
    EXPECT_LT(frames, 11 * 30);
}

TEST_F(NavigationTest, AgentStandsAtItsStoppingDistance) {
    Floor();
    ASSERT_TRUE(nav->Bake(settings));
    for (float stopping : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(stopping);
        NavMeshAgent* a = Agent("Walker", {-8, 0, -8});
        a->stoppingDistance = stopping;
        a->speed = 5;
        const Vector3 goal{6, 0, 4};
        ASSERT_TRUE(a->SetDestination(goal));
        // The pending check comes first because the order is new, and the low speed keeps the wait
        // from ending while the agent only passes through the distance.
        RunUntil([&] { return !a->pathPending() && a->remainingDistance() <= stopping + 0.06f &&
                              a->velocity().Magnitude() < 0.01f; });
        // Let it settle: an agent at its stopping distance stays there.
        engine->Run(30);
        EXPECT_NEAR(Level(a->transform().position(), goal), stopping, 0.12f);
        EXPECT_NEAR(a->remainingDistance(), stopping, 0.12f);
        EXPECT_LT(a->velocity().Magnitude(), 0.01f);
        EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
        // Removed so that the next agent does not have to avoid one standing near the same goal.
        engine->DestroyNow(&a->gameObject());
    }
}

TEST_F(NavigationTest, AFastAgentAtALowFrameRateNeverStepsPastItsStoppingPoint) {
    Floor();
    ASSERT_TRUE(nav->Bake(settings));
    const Vector3 from{-8, 0, -8};
    const Vector3 goal{7, 0, 6};
    const Vector3 way = Vector3(goal.x - from.x, 0, goal.z - from.z);
    const float length = way.Magnitude();
    // At 8 units a second a frame of a quarter second covers 2 units, more than the whole stopping
    // distance of 1, so full steps up to the end would carry the agent past its point.
    for (const double dt : {1.0 / 4, 1.0 / 10}) {
        for (const float stopping : {0.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << dt << " s a frame, stopping at " << stopping);
            engine->SetFrameTime(dt);
            NavMeshAgent* a = Agent("Runner", from);
            a->speed = 8;
            a->acceleration = 60;
            a->stoppingDistance = stopping;
            engine->Step();
            ASSERT_TRUE(a->SetDestination(goal));
            float farthest = -1e9f;
            std::vector<float> last;
            for (int i = 0; i < static_cast<int>(8 / dt); ++i) {
                engine->Step();
                const Vector3 p = a->transform().position();
                // The way covered along the straight line, from the dot product with its unit
                // vector. The line is about 20.5 long, so with a stopping distance of 1 the
                // largest value may be about 19.5, plus the slack.
                farthest = std::max(farthest, Vector3::Dot(Vector3(p.x - from.x, 0, p.z - from.z), way / length));
                last.push_back(Level(p, goal));
            }
            EXPECT_LE(farthest, length - stopping + 0.06f) << "stepped past";
            EXPECT_NEAR(last.back(), stopping, 0.12f);
            // Standing, not swaying about the point: the last seconds alike.
            const int settled = static_cast<int>(2 / dt);
            // The last 2 seconds are 8 frames at a quarter second and 20 at a tenth. Each must
            // agree with the final distance, which an agent swinging to and fro would not manage.
            for (std::size_t i = last.size() - static_cast<std::size_t>(settled); i < last.size(); ++i) {
                EXPECT_NEAR(last[i], last.back(), 0.01f) << "frame " << i;
            }
            engine->DestroyNow(&a->gameObject());
        }
    }
}

TEST_F(NavigationTest, AgentTurnsTowardsWhereItGoesAtItsAngularSpeed) {
    Floor();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshAgent* a = Agent("Walker", {0, 0, 0});
    a->angularSpeed = 90;
    a->acceleration = 100;
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));  // due east: a quarter turn from facing north
    engine->Run(15);                             // half a second: 45 degrees at most
    const float yaw = a->transform().eulerAngles().y;
    EXPECT_GT(yaw, 30);
    EXPECT_LE(yaw, 46);
    // One more second brings the total to 1.5, enough for the full 90 degrees at 90 a second, and
    // the turn must end there.
    engine->Run(30);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1);

    // The new goal lies in another direction, so the agent would turn if it still steered its
    // rotation; the heading has to stay at 90.
    a->updateRotation = false;
    ASSERT_TRUE(a->SetDestination({8, 0, 8}));
    engine->Run(30);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1);
}

TEST_F(NavigationTest, DestinationsOffTheMeshAreRefused) {
    FullScene();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshAgent* a = Agent("Walker", kWestSouth);
    ASSERT_TRUE(a->SetDestination({0, 0, -8}));
    // Kept to compare with: the three refused goals, in the closed room, on the crate and beyond
    // the floor, must not overwrite the one that was accepted.
    const Vector3 kept = a->destination();
    EXPECT_FALSE(a->SetDestination(kRoomInside));
    EXPECT_FALSE(a->SetDestination(kCrateTop));
    EXPECT_FALSE(a->SetDestination({0, 0, 30}));
    EXPECT_EQ(a->destination().x, kept.x);
    EXPECT_EQ(a->destination().z, kept.z);

    // Created where the bake left no mesh, so it never joins one and cannot set out, even for a
    // goal that is reachable for others.
    NavMeshAgent* shut = Agent("Shut in", kRoomInside);
    EXPECT_FALSE(shut->isOnNavMesh());
    EXPECT_FALSE(shut->SetDestination(kWestSouth));
    EXPECT_EQ(shut->pathStatus(), NavMeshPathStatus::PathInvalid);

    // With no mesh there is nowhere to go.
    nav->ClearNavMesh();
    // The agent was on the mesh a moment ago; clearing takes effect without a step in between.
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, -8}));
}

TEST_F(NavigationTest, AgentsAvoidEachOther) {
    struct Case {
        ObstacleAvoidanceType avoidance;
        bool keepApart;
    };
    const Case cases[] = {{ObstacleAvoidanceType::HighQualityObstacleAvoidance, true},
                          {ObstacleAvoidanceType::LowQualityObstacleAvoidance, true},
                          {ObstacleAvoidanceType::NoObstacleAvoidance, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.avoidance));
        SetUp();
        Floor();
        ASSERT_TRUE(nav->Bake(settings));
        // Head on along one line, swapping places.
        NavMeshAgent* a = Agent("A", {-6, 0, 0});
        NavMeshAgent* b = Agent("B", {6, 0, 0});
        for (NavMeshAgent* x : {a, b}) x->obstacleAvoidanceType = c.avoidance;
        ASSERT_TRUE(a->SetDestination({6, 0, 0}));
        ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
        float closest = 100;
        // The gap is sampled on each frame, since the end positions alone do not show whether the
        // two passed through each other.
        RunUntil([&] {
            closest = std::min(closest, Level(a->transform().position(), b->transform().position()));
            return Level(a->transform().position(), {6, 0, 0}) < 0.1f &&
                   Level(b->transform().position(), {-6, 0, 0}) < 0.1f;
        });
        // Checked again after the loop, because RunUntil also returns when time runs out.
        EXPECT_LT(Level(a->transform().position(), {6, 0, 0}), 0.1f);
        EXPECT_LT(Level(b->transform().position(), {-6, 0, 0}), 0.1f);
        if (c.keepApart) {
            // The radii add up to 1.0; the bound of 0.85 lets them squeeze a little as they pass.
            EXPECT_GT(closest, 0.85f) << "two radii of 0.5";
        } else {
            // Without avoidance both stay on the line. At 3.5 units a second each, the gap changes
            // by about 0.23 a frame, so some frame must find them within about 0.12 of each other.
            EXPECT_LT(closest, 0.2f);
        }
    }
}

TEST_F(NavigationTest, StoppedAgentKeepsItsPathAndResumes) {
    Floor();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshAgent* a = Agent("Walker", {-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    engine->Run(30);
    a->Stop();
    EXPECT_TRUE(a->isStopped());
    engine->Run(30);
    // Taken a second after Stop, when the agent has braked. The next second is the real test: it
    // must not creep on.
    const Vector3 held = a->transform().position();
    EXPECT_LT(a->velocity().Magnitude(), 0.01f);
    engine->Run(30);
    EXPECT_LT(Level(a->transform().position(), held), 0.01f);
    EXPECT_TRUE(a->hasPath());
    // On the straight line from -8 to 8 the rest of the way is 8 less the x where it stands, so
    // the kept path is measured from the actual position.
    EXPECT_NEAR(a->remainingDistance(), 8 - held.x, 0.05f);
    a->Resume();
    RunUntil([&] { return Level(a->transform().position(), {8, 0, 0}) < 0.1f; });
    EXPECT_LT(Level(a->transform().position(), {8, 0, 0}), 0.1f);

    // Unlike Stop, this forgets the path: the remaining distance is 0 and the status invalid, as
    // for an agent that was never sent anywhere.
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
}

TEST_F(NavigationTest, WarpAndMovesByCodePutTheAgentThereAndKeepItsDestination) {
    FullScene();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshAgent* a = Agent("Walker", kWestSouth);
    ASSERT_TRUE(a->SetDestination(kWestNorth));
    engine->Run(10);
    ASSERT_TRUE(a->Warp({-5, 1.5f, 3}));  // north of the wall, above the floor
    EXPECT_NEAR(a->transform().position().y, 0, 0.1f);
    EXPECT_NEAR(a->transform().position().z, 3, 0.01f);
    // The step lets the path be worked out anew from where the agent now stands. From z = 3 to 5
    // it is 2 units, while the old way around the wall would still be far longer than 2.5.
    engine->Step();
    EXPECT_LT(a->remainingDistance(), 2.5f);
    // A warp to a place without a mesh is refused and leaves the agent where it was.
    EXPECT_FALSE(a->Warp(kRoomInside));
    EXPECT_NEAR(a->transform().position().z, 3, 0.1f);

    // Code moving the object back south: the agent follows and walks round again.
    a->transform().SetPosition({-5, 0, -3});
    engine->Step();
    EXPECT_LT(a->transform().position().z, 0);
    // Straight across it would be 8 units to the goal, so more than 15 shows a new path around the
    // wall's end instead of the old one continued.
    EXPECT_GT(a->remainingDistance(), 15);
}

// Records the agent's position in its frame step and late frame step.
class Watcher final : public Component {
    NYX_CLASS(Watcher, Component)
public:
    Ref<NavMeshAgent> agent;
    std::vector<Vector3> inFrame, inLate;
    void FrameStep() override { inFrame.push_back(agent->transform().position()); }
    void LateFrameStep() override { inLate.push_back(agent->transform().position()); }
};

TEST_F(NavigationTest, AgentsMoveAfterTheFrameStepAndBeforeTheLateStep) {
    Floor();
    ASSERT_TRUE(nav->Bake(settings));
    NavMeshAgent* a = Agent("Walker", {-8, 0, 0});
    Watcher* w = engine->CreateObject("Watcher", scene)->AddComponent<Watcher>();
    // Set before the first frame is run, since both steps of the watcher read through the
    // reference without asking whether it is set.
    w->agent = a;
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    engine->Run(20);
    ASSERT_EQ(w->inFrame.size(), w->inLate.size());
    // The first frames are left out because the agent has yet to get its path and pick up speed,
    // and may not have moved.
    for (std::size_t i = 5; i < w->inFrame.size(); ++i) {
        EXPECT_GT(w->inLate[i].x, w->inFrame[i].x) << "frame " << i;
        // What the frame step sees is exactly what the late step before it saw, so the agent moves
        // once a frame and only between the two.
        EXPECT_EQ(w->inFrame[i].x, w->inLate[i - 1].x);
    }
    // A paused game holds the crowd.
    engine->SetTimeScale(0);
    const Vector3 held = a->transform().position();
    engine->Run(5);
    EXPECT_EQ(a->transform().position().x, held.x);
}

TEST_F(NavigationTest, AgentsWaitForAMeshAndComeBackOnANewOne) {
    NavMeshAgent* a = Agent("Walker", {0, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({5, 0, 0}));
    Floor();
    ASSERT_TRUE(nav->Bake(settings));
    // The agent was created before any mesh existed; the bake itself takes it in, with no step
    // needed.
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    engine->Run(10);
    // A new mesh keeps the agent where it is, heading where it was going.
    ASSERT_TRUE(nav->Bake(settings));
    // The second bake replaces the mesh under a walking agent. It has to be put onto the new one
    // at once, and the run below shows that it still reaches its old goal.
    EXPECT_TRUE(a->isOnNavMesh());
    RunUntil([&] { return Level(a->transform().position(), {5, 0, 0}) < 0.1f; });
    EXPECT_LT(Level(a->transform().position(), {5, 0, 0}), 0.1f);
    // Switched off, the agent leaves the crowd and forgets its path.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(nav->agentCount(), 0u);
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    // Enabling puts the agent back on the mesh, but the journey it had before is not taken up
    // again.
    EXPECT_FALSE(a->hasPath());
}

TEST_F(NavigationTest, ManyAgentsAndWiderOnesGrowTheCrowd) {
    Floor();
    ASSERT_TRUE(nav->Bake(settings));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 80; ++i) {
        // Ten to a row, 2 apart from x = -9 to 9, in eight rows 1.2 apart from z = -9 to -0.6.
        // That leaves the strip at z = 8.5 free for the wide agent.
        agents.push_back(Agent("A" + std::to_string(i), {-9.0f + static_cast<float>(i % 10) * 2, 0,
                                                          -9.0f + static_cast<float>(i / 10) * 1.2f}));
    }
    NavMeshAgent* wide = Agent("Wide", {0, 0, 8.5f});
    // Changed after the agent has already joined the crowd with its default radius, so the crowd
    // has to adapt to the wider one while all 81 keep their place on the mesh.
    wide->radius = 1.2f;
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(wide->isOnNavMesh());
    ASSERT_TRUE(wide->SetDestination({-8, 0, 8.5f}));
    engine->Run(60);
    // Two seconds at 3.5 a second allow 7 units at most, so passing -3 from 0 shows that it walks
    // properly without asking for full speed.
    EXPECT_LT(wide->transform().position().x, -3);
}

TEST_F(NavigationTest, SceneLoadsTakeTheMeshFileBesideTheScene) {
    const fs::path dir = fs::temp_directory_path() / "nyx-navmesh-scenes";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "content.json") << R"({"scenes": ["scenes/Yard.json", "scenes/Title.json"]})";
    // Title has an object but no collider or mesh, so there is nothing to bake when it loads.
    std::ofstream(dir / "scenes/Title.json") << R"({"objects": [{"name": "Logo"}]})";
    std::ofstream(dir / "scenes/Yard.json") << R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "Engine.BoxCollider", "fields": {"size": [12, 1, 12]}}]}]})";
    auto& content = engine->AddService<Content>(*engine);
    std::string error;
    ASSERT_TRUE(content.Open(dir.string(), error)) << error;
    auto& loader = engine->AddService<SceneLoader>(*engine, content);
    // Bakes now follow from loading a scene. The last argument has new meshes written to files, as
    // the one found beside Yard.json after the first load shows.
    nav->BakeOnSceneLoads(loader, content, settings, true);
    ASSERT_NE(loader.LoadScene("Yard"), nullptr);
    ASSERT_NE(nav->navMesh(), nullptr);
    const fs::path file = dir / "scenes/Yard.navmesh";
    EXPECT_EQ(NavigationWorld::NavMeshFileFor((dir / "scenes/Yard.json").string()), file.string());
    ASSERT_TRUE(fs::exists(file));
    const auto written = fs::last_write_time(file);
    // With the mesh cleared, the one found after the second load must come from that load, and the
    // unchanged file time tells that it was read.
    nav->ClearNavMesh();
    ASSERT_NE(loader.LoadScene("Yard"), nullptr);
    ASSERT_NE(nav->navMesh(), nullptr);
    EXPECT_EQ(fs::last_write_time(file), written) << "the file was current, so it was read, not rewritten";
    // A scene with nothing to walk on leaves no mesh, quietly.
    ASSERT_NE(loader.LoadScene("Title"), nullptr);
    // Yard's mesh was in place before this load, so it must not linger under a scene it does not
    // belong to.
    EXPECT_EQ(nav->navMesh(), nullptr);
    EXPECT_FALSE(fs::exists(dir / "scenes/Title.navmesh"));
    // A direct Bake of an empty scene logs an error; on a scene load the same condition must leave
    // the log empty.
    EXPECT_TRUE(log->Entries().empty());
    fs::remove_all(dir);
}

}  // namespace
