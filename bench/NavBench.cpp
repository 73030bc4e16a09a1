// Navigation over a 100 x 100 dungeon: a 10 x 10 grid of rooms whose walls
// each have a doorway, with a pillar in every room (about 460 boxes). Each
// figure is taken twice: through the engine's navigation service, and with
// the navigation library driven directly on the same triangles and the same
// settings (the "Library" runs), so the difference is our overhead.
//
// - Bake: ours gathers the boxes from the scene's colliders, bakes, removes
//   islands and hands the mesh to the crowd; the library's run bakes the
//   same triangles, already in its own layout.
// - PathAcross: corner to corner, nearest polygons, the path and its corners.
// - Crowd: 100 agents walking to the far side of the dungeon; one frame, and
//   "per_agent" is that frame's time per agent.

#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Collider.h"

namespace {

using platform::Vector3;

// One axis-aligned block with its centre and its full extents, not half extents. Both routes start
// from the same list of these: the engine run makes colliders of them, the library run makes
// triangles.
struct Box {
    Vector3 center;
    Vector3 size;
};

constexpr float kRoom = 10.0f;
constexpr int kRooms = 10;
// 50, so the floor runs from -50 to 50 on x and z, centred on the origin.
constexpr float kHalf = kRoom * kRooms / 2;
constexpr float kDoor = 2.0f;
constexpr float kWall = 0.4f;
constexpr float kWallHeight = 3.0f;
constexpr int kAgents = 100;
constexpr float kFrame = 1.0f / 60.0f;
// The centre points of two opposite corner rooms, (-45, -45) and (45, 45). A room's pillar is
// shifted from that centre by a random offset, so the queries look for the nearest polygon instead
// of relying on the point itself.
const Vector3 kFrom{-kHalf + 5, 0, -kHalf + 5};
const Vector3 kTo{kHalf - 5, 0, kHalf - 5};

// Builds the floor, the wall pieces and the pillars. It depends on nothing but the constants and a
// fixed seed, so each call returns the same list, which is what makes the engine and library
// figures comparable.
std::vector<Box> Dungeon() {
    std::vector<Box> boxes;
    // The slab is 1 thick and centred at -0.5, which puts its top at y 0, where walls and pillars
    // stand.
    boxes.push_back({{0, -0.5f, 0}, {kRoom * kRooms, 1, kRoom * kRooms}});
    const float piece = (kRoom - kDoor) / 2;
    // Ten rooms need eleven lines, hence the <=. Each line number serves twice: for a wall along x
    // at z = at, and for one along z at x = at.
    for (int line = 0; line <= kRooms; ++line) {
        const float at = -kHalf + line * kRoom;
        for (int seg = 0; seg < kRooms; ++seg) {
            const float start = -kHalf + seg * kRoom;
            const bool outer = line == 0 || line == kRooms;
            if (outer) {
                boxes.push_back({{start + kRoom / 2, kWallHeight / 2, at}, {kRoom, kWallHeight, kWall}});
                boxes.push_back({{at, kWallHeight / 2, start + kRoom / 2}, {kWall, kWallHeight, kRoom}});
                continue;
            }
            // Two pieces with the doorway between them. With start 0, piece is 4 and the centres
            // are 2 and 8, so the wall covers 0 to 4 and 6 to 10 and leaves 4 to 6 open.
            for (float c : {start + piece / 2, start + kRoom - piece / 2}) {
                boxes.push_back({{c, kWallHeight / 2, at}, {piece, kWallHeight, kWall}});
                boxes.push_back({{at, kWallHeight / 2, c}, {kWall, kWallHeight, piece}});
            }
        }
    }
    // The seed and the order of the draws fix the pillars: swapping the loops or drawing z before
    // x would move them and change the measured paths.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> off(-2.5f, 2.5f);
    for (int x = 0; x < kRooms; ++x) {
        for (int z = 0; z < kRooms; ++z) {
            // An offset of at most 2.5 and a half width of 0.5 keep the pillar within 3 of the
            // room's centre, so it stays 1.8 clear of the wall faces and blocks no doorway.
            const float cx = -kHalf + (x + 0.5f) * kRoom + off(rng);
            const float cz = -kHalf + (z + 0.5f) * kRoom + off(rng);
            boxes.push_back({{cx, 1, cz}, {1, 2, 1}});
        }
    }
    return boxes;
}

// Agents start in the rooms of the south-west half and head for the
// mirrored point in the north-east.
std::vector<std::pair<Vector3, Vector3>> AgentTrips() {
    std::vector<std::pair<Vector3, Vector3>> trips;
    for (int i = 0; i < kAgents; ++i) {
        // Ten columns, one per room, by ten rows 1.5 apart. Agent 0 goes from (-47, -47) to (47,
        // 47), agent 99 from (43, -33.5) to (-43, 33.5). Row 5 lies at z -39.5, only 0.3 from a
        // wall face, so such starts rely on being moved to the nearest polygon.
        const float x = -kHalf + 3.0f + static_cast<float>(i % 10) * kRoom;
        const float z = -kHalf + 3.0f + static_cast<float>(i / 10) * 1.5f;
        trips.push_back({{x, 0, z}, {-x, 0, -z}});
    }
    return trips;
}

// ---- through the engine ----

struct OurDungeon {
    OurDungeon() {
        platform::Log::SetConsole(false);
        engine = std::make_unique<platform::Engine>();
        scene = &engine->CreateScene("Dungeon", 0);
        nav = &engine->AddService<platform::NavigationWorld>(*engine);
        for (const Box& b : Dungeon()) {
            platform::SceneObject* o = engine->CreateObject("Box", scene);
            // The object's position carries the box's centre, so only the size is set on the
            // collider.
            o->transform().SetPosition(b.center);
            o->AddComponent<platform::BoxCollider>()->size = b.size;
        }
    }
    std::unique_ptr<platform::Engine> engine;
    platform::Scene* scene = nullptr;
    platform::NavigationWorld* nav = nullptr;
    // Left at its defaults on purpose: LibraryBake makes its own default settings, so a value
    // changed here must be changed there too or the two runs bake different meshes.
    platform::NavMeshBuildSettings settings;
};

void BM_Bake(benchmark::State& state) {
    OurDungeon d;
    for (auto _ : state) {
        if (!d.nav->Bake(d.settings)) state.SkipWithError("bake failed");
    }
    state.counters["polygons"] = static_cast<double>(d.nav->navMesh()->polygonCount());
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond);

void BM_PathAcross(benchmark::State& state) {
    OurDungeon d;
    d.nav->Bake(d.settings);
    platform::NavMeshPath path;
    // A trial query outside the timing. An incomplete path would stand for a different search, so
    // the run is reported as failed.
    d.nav->CalculatePath(kFrom, kTo, path);
    if (path.status != platform::NavMeshPathStatus::PathComplete) state.SkipWithError("no path");
    for (auto _ : state) {
        d.nav->CalculatePath(kFrom, kTo, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathAcross)->Unit(benchmark::kMicrosecond);

void BM_Crowd(benchmark::State& state) {
    OurDungeon d;
    d.nav->Bake(d.settings);
    std::vector<platform::NavMeshAgent*> agents;
    for (const auto& [from, to] : AgentTrips()) {
        platform::SceneObject* o = d.engine->CreateObject("Agent", d.scene);
        o->transform().SetPosition(from);
        auto* a = o->AddComponent<platform::NavMeshAgent>();
        if (!a->SetDestination(to)) state.SkipWithError("agent off the mesh");
        agents.push_back(a);
    }
    // Past the start, so that every agent walks a planned path.
    for (int i = 0; i < 30; ++i) d.nav->Navigation(kFrame);
    // Steps the navigation service directly instead of a whole engine frame, the counterpart of
    // crowd->update in the library run.
    for (auto _ : state) d.nav->Navigation(kFrame);
    // The counter multiplies the agents by the iterations, divides by the time and inverts: a
    // frame of 200 microseconds with 100 agents shows as 2 microseconds.
    state.counters["per_agent"] =
        benchmark::Counter(kAgents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The load changes as the agents walk, so both crowd runs use the same fixed count, about 33
// simulated seconds, and cover the same stretch of the trips.
BENCHMARK(BM_Crowd)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// ---- the library alone, with the settings the engine bakes with ----

struct Triangles {
    std::vector<float> verts;
    std::vector<int> tris;
};

// Gives each box 8 corners and 12 triangles of its own, with nothing shared between boxes. The
// winding matters: the library takes a triangle for walkable by its upward normal, so a top face
// wound the other way would yield no floor.
Triangles Triangulate(const std::vector<Box>& boxes) {
    Triangles t;
    // Corners by their bits (x 1, y 2, z 4), each face wound to face out.
    static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const Box& b : boxes) {
        // Must be read before this box's corners are added, as it is the index of the first of
        // them.
        const int base = static_cast<int>(t.verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            // Corner 5 has bits 1 and 4 set, so it lies at +x, -y, +z.
            t.verts.push_back(b.center.x + ((i & 1) ? 0.5f : -0.5f) * b.size.x);
            t.verts.push_back(b.center.y + ((i & 2) ? 0.5f : -0.5f) * b.size.y);
            t.verts.push_back(b.center.z + ((i & 4) ? 0.5f : -0.5f) * b.size.z);
        }
        for (const auto& f : kFaces) {
            // Splits the quad along its first diagonal and keeps the winding: the top face 2, 6,
            // 7, 3 becomes 2, 6, 7 and 2, 7, 3.
            for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) t.tris.push_back(base + k);
        }
    }
    return t;
}

// Owns the baked tile's bytes along with the mesh that reads them in place. The destructor's body
// runs before the members go, so the bytes outlive the mesh. Keep it behind its unique_ptr: a copy
// would free the same mesh and query twice.
struct LibraryMesh {
    std::vector<unsigned char> data;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    ~LibraryMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// Turns triangles into voxels, voxels into regions, contours and polygons, and those into a single
// navigation tile. Returns null if the tile cannot be made.
std::unique_ptr<LibraryMesh> LibraryBake(const Triangles& t) {
    const platform::NavMeshBuildSettings s;
    rcConfig cfg{};
    // Recast counts in cells, so the sizes below are converted. For example, a radius of 0.5 gives
    // cells 0.25 wide and 0.125 high; a height of 2 is then 16 cells and the radius 2. Height and
    // radius round up and climb rounds down, so rounding never lets an agent through where it
    // would not fit.
    cfg.cs = s.agentRadius / 2.0f;
    cfg.ch = cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are divided by the cell's area: at a cell size of 0.25, the 10 below becomes 160
    // cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(10.0f / (cfg.cs * cfg.cs));
    // The most corners Detour accepts in a polygon; a higher value makes dtCreateNavMeshData fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nv = static_cast<int>(t.verts.size() / 3);
    const int nt = static_cast<int>(t.tris.size() / 3);
    rcCalcBounds(t.verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off the context's logging and timers, which would otherwise add to the measured
    // bake.
    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Zero means not walkable; the marking step raises only the triangles that are flat enough.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, t.verts.data(), nv, t.tris.data(), nt, areas.data());
    rcRasterizeTriangles(&ctx, t.verts.data(), nv, t.tris.data(), areas.data(), nt, *solid, cfg.walkableClimb);
    // The three filters change which spans are walkable, so they must run before the compact
    // field, which takes over only walkable spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    // Pulls the floor in from walls by the agent's radius, so that paths can treat the agent as a
    // point. It has to precede the distance field and the regions built from it.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Kept until here because the detail mesh samples its heights.
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        // Query filters accept a polygon only if its flags share a bit with their include mask, so
        // with flags of 0 no path could be found.
        pmesh->flags[i] = 1;
    }
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units again, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    const bool made = dtCreateNavMeshData(&p, &data, &size);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!made) return nullptr;
    auto out = std::make_unique<LibraryMesh>();
    // Copies the tile into the vector so that the library's buffer can be freed at once.
    out->data.assign(data, data + size);
    dtFree(data);
    out->mesh = dtAllocNavMesh();
    // With flags of 0 the mesh does not take over the buffer but keeps pointing into it, so the
    // vector must not be resized or replaced afterwards.
    out->mesh->init(out->data.data(), size, 0);
    out->query = dtAllocNavMeshQuery();
    out->query->init(out->mesh, 8192);
    return out;
}

void BM_Bake_Library(benchmark::State& state) {
    const Triangles t = Triangulate(Dungeon());
    for (auto _ : state) {
        // The mesh is released at the end of each round, so its freeing is part of the measured
        // time.
        auto m = LibraryBake(t);
        if (!m) state.SkipWithError("bake failed");
        benchmark::DoNotOptimize(m.get());
    }
}
BENCHMARK(BM_Bake_Library)->Unit(benchmark::kMillisecond);

void BM_PathAcross_Library(benchmark::State& state) {
    auto m = LibraryBake(Triangulate(Dungeon()));
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    const float ext[3] = {1, 2, 1};
    const float a[3] = {kFrom.x, kFrom.y, kFrom.z};
    const float b[3] = {kTo.x, kTo.y, kTo.z};
    static dtPolyRef polys[2048];
    // A straight path has at most two corners more than its polygons, so 2048 polygons need 2050
    // corners of three floats.
    static float corners[2050 * 3];
    int ncorners = 0;
    for (auto _ : state) {
        dtPolyRef sr = 0, er = 0;
        float sp[3], ep[3];
        // Both lookups belong inside the loop, since CalculatePath also starts from bare points.
        m->query->findNearestPoly(a, ext, &filter, &sr, sp);
        m->query->findNearestPoly(b, ext, &filter, &er, ep);
        int n = 0;
        m->query->findPath(sr, er, sp, ep, &filter, polys, &n, 2048);
        m->query->findStraightPath(sp, ep, polys, n, corners, nullptr, nullptr, &ncorners, n + 2);
        benchmark::DoNotOptimize(corners);
    }
    state.counters["corners"] = ncorners;
}
BENCHMARK(BM_PathAcross_Library)->Unit(benchmark::kMicrosecond);


void BM_Crowd_Library(benchmark::State& state) {
    auto m = LibraryBake(Triangulate(Dungeon()));
    dtCrowd* crowd = dtAllocCrowd();
    // The 0.5 is the largest radius the crowd is prepared for and must not be less than the
    // agents' radius below.
    crowd->init(kAgents, 0.5f, m->mesh);
    // The engine's high-quality avoidance, which agents get by default.
    dtObstacleAvoidanceParams ap{};
    ap.velBias = 0.5f;
    ap.weightDesVel = 2.0f;
    ap.weightCurVel = 0.75f;
    ap.weightSide = 0.75f;
    ap.weightToi = 2.5f;
    ap.horizTime = 2.5f;
    ap.gridSize = 33;
    ap.adaptiveDivs = 7;
    ap.adaptiveRings = 2;
    ap.adaptiveDepth = 3;
    // Slot 3 is the one the agents select through obstacleAvoidanceType; the two numbers must
    // agree.
    crowd->setObstacleAvoidanceParams(3, &ap);
    const float ext[3] = {1, 2, 1};
    for (const auto& [from, to] : AgentTrips()) {
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = 6.0f;
        p.pathOptimizationRange = 15.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 3;
        float start[3], end[3];
        dtPolyRef sr = 0, er = 0;
        const float a[3] = {from.x, from.y, from.z};
        const float b[3] = {to.x, to.y, to.z};
        m->query->findNearestPoly(a, ext, crowd->getFilter(0), &sr, start);
        m->query->findNearestPoly(b, ext, crowd->getFilter(0), &er, end);
        // The index is -1 when the crowd is full, and the move request fails if no polygon was
        // found near the end point, leaving er at 0.
        const int idx = crowd->addAgent(start, &p);
        if (idx < 0 || !crowd->requestMoveTarget(idx, er, end)) state.SkipWithError("agent off the mesh");
    }
    // Requests are only queued above and planned during updates, so half a simulated second passes
    // before timing starts.
    for (int i = 0; i < 30; ++i) crowd->update(kFrame, nullptr);
    for (auto _ : state) crowd->update(kFrame, nullptr);
    state.counters["per_agent"] =
        benchmark::Counter(kAgents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Freed by hand while m, whose mesh the crowd uses, is still alive.
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_Crowd_Library)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
