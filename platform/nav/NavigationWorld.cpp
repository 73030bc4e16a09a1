/*
 * Moves navigation agents over a baked mesh with a Detour crowd, and answers path and point
 * queries from that mesh. A mesh arrives by baking, from a file or from the caller, and setting it
 * builds a new crowd in which the registered agents are placed again. Each frame Navigation places
 * waiting agents, passes changed settings and speed limits to the crowd, steps it, then writes
 * positions and headings back to the objects. An agent stays registered while it has no place in
 * the crowd, which a crowd index of -1 marks.
 */
#include "platform/nav/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/content/Content.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavMeshAgent.h"

namespace platform {

namespace navlib {
// Defined beside the mesh.
dtNavMesh* MeshOf(const NavMesh& m);
const dtNavMeshQuery* QueryOf(const NavMesh& m);
bool InQueryRange(const float* p);
}  // namespace navlib

namespace {

constexpr int kInitialCrowd = 64;
// Added to the stopping distance: with a stopping distance of 1, an agent counts as arrived at
// 1.05 units of path or less.
constexpr float kArrivalTolerance = 0.05f;
// An agent that has arrived walks again once pushed this much further away.
constexpr float kRestartDistance = 0.25f;
// Moving the object less than this (squared) is the agent's own placing.
constexpr float kMovedByCode = 1e-6f;
// Bounds the corner buffer of ExactRemaining: at most 2048 + 2 corners of three floats, or 6150
// floats.
constexpr int kMaxExactPolygons = 2048;
constexpr float kCrowdCellRadii = 2.0f;

// Detour takes points as three floats in a row, so x, y and z must stay adjacent and in this order
// in Vector3. The pointer refers to the vector itself and lives no longer than it does.
float* F(Vector3& v) { return &v.x; }
const float* F(const Vector3& v) { return &v.x; }
Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Where an agent may stand or head for, around a point.
void AgentReach(const NavMeshAgent& a, float* ext) {
    // These are half sizes, measured each way from the point. An agent of radius 0.5 and height 2
    // reaches 1 unit sideways and 2 up or down; the lower bounds keep a tiny agent from having
    // almost no reach.
    ext[0] = std::max(2.0f * a.radius, 0.25f);
    ext[1] = std::max(a.height, 0.5f);
    ext[2] = ext[0];
}

// Turns the agent's settings into crowd parameters, with negative values raised to zero and sizes
// to at least 0.01. The maximum speed set here is the full one; Navigation lowers it in the
// crowd's own copy before a step.
dtCrowdAgentParams ParamsFor(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Others are seen 8 radii off (4 units for the usual agent): over a
    // second ahead at walking speed; each radius more is more neighbours,
    // wall segments and grid cells for every agent in every frame.
    p.collisionQueryRange = p.radius * 8.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.obstacleAvoidanceType == ObstacleAvoidanceType::NoObstacleAvoidance) {
        // Sees no one, so it is pushed by no one either.
        p.collisionQueryRange = 0;
    } else {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        // Maps quality 1 to 4 onto the preset slots 0 to 3 filled by SetAvoidanceQualities; the
        // clamp keeps an out-of-range enum value inside those slots.
        p.obstacleAvoidanceType =
            static_cast<unsigned char>(std::clamp(static_cast<int>(a.obstacleAvoidanceType), 1, 4) - 1);
    }
    return p;
}

// Presets belong to a crowd, so each new crowd needs this call before its agents are stepped. Slot
// order must match the index worked out in ParamsFor.
void SetAvoidanceQualities(dtCrowd& crowd) {
    // Low, medium, good and high: more velocity samples for each.
    static constexpr unsigned char kShape[4][3] = {{5, 1, 1}, {5, 2, 1}, {7, 2, 2}, {7, 2, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p{};
        p.velBias = 0.5f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = kShape[i][0];
        p.adaptiveRings = kShape[i][1];
        p.adaptiveDepth = kShape[i][2];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

// True while a requested target has no finished path yet. The corners and remaining distance do
// not describe the new path until this ends.
bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Returns the signed turn to make, not the new angle, taking the shorter way round. From 170 to
// -170 the raw difference is -340, which becomes 20, so the turn is 20 degrees or maxDelta if that
// is less. maxDelta must not be negative, since clamp needs ordered bounds.
float TurnTowards(float current, float target, float maxDelta) {
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return std::clamp(delta, -maxDelta, maxDelta);
}

}  // namespace

// Holds the mesh, the crowd walking on it and the list of registered agents. An agent's
// crowdIndex_ is valid only for the present crowd, so whatever frees the crowd must first set the
// indices to -1, and `placed` must follow the number of agents in it.
struct NavigationWorld::Impl {
    std::unique_ptr<NavMesh> mesh;
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    float maxRadius = 0;
    int placed = 0;
    // Switched-on agents, placed or not; each leaves through RemoveAgent.
    std::vector<NavMeshAgent*> agents;
    std::vector<float> scratch;

    // The destructor body runs before the members are destroyed, so the crowd goes before the mesh
    // it refers to.
    ~Impl() { dtFreeCrowd(crowd); }

    // Finds the polygon nearest to p within ext on each axis, and returns 0 when there is none. It
    // uses the crowd's filter 0, so a crowd must exist before the call. `nearest` is meaningful
    // only when the result is not 0.
    dtPolyRef Nearest(const float* p, const float* ext, float* nearest) const {
        const dtQueryFilter* filter = crowd->getFilter(0);
        dtPolyRef ref = 0;
        if (!navlib::InQueryRange(p) || !navlib::InQueryRange(ext)) return 0;
        if (dtStatusFailed(navlib::QueryOf(*mesh)->findNearestPoly(p, ext, filter, &ref, nearest))) return 0;
        // The library looks at polygons whose box meets the reach, and the
        // nearest point of a large one may lie outside it.
        for (int i = 0; i < 3; ++i) {
            // Written as a negated <= so that a NaN coordinate is refused as well. With a reach of
            // 1, a nearest point 3 units off in x gives 0.
            if (!(std::fabs(nearest[i] - p[i]) <= ext[i])) return 0;
        }
        return ref;
    }

    const dtCrowdAgent* Agent(const NavMeshAgent& a) const {
        return crowd && a.crowdIndex_ >= 0 ? crowd->getAgent(a.crowdIndex_) : nullptr;
    }

    // Heads the placed agent for its destination again (after a new mesh, a
    // rebuilt crowd or a warp).
    void RequestTarget(NavMeshAgent& a) {
        if (!a.hasDestination_ || a.crowdIndex_ < 0) return;
        float ext[3];
        AgentReach(a, ext);
        float nearest[3];
        const dtPolyRef ref = Nearest(F(a.target_), ext, nearest);
        // A destination the present mesh cannot offer within reach is forgotten here, so the agent
        // does not ask for it again in later frames.
        if (!ref || !crowd->requestMoveTarget(a.crowdIndex_, ref, nearest)) {
            a.hasDestination_ = false;
            return;
        }
        // The target becomes the snapped point, so distances are measured to where the path really
        // ends.
        a.target_ = V(nearest);
        a.arrived_ = false;
        a.remainingExact_ = false;
    }

    bool AddToCrowd(NavMeshAgent& a, const float* pos) {
        const dtCrowdAgentParams params = ParamsFor(a);
        const int idx = crowd->addAgent(pos, &params);
        if (idx < 0) return false;
        a.crowdIndex_ = idx;
        ++placed;
        // Remembers which settings the crowd has been given. Navigation compares against these to
        // notice a change, so a setting added to ParamsFor needs a copy here and in that
        // comparison too.
        a.appliedSpeed_ = a.speed;
        a.appliedAcceleration_ = a.acceleration;
        a.appliedRadius_ = a.radius;
        a.appliedHeight_ = a.height;
        a.appliedAvoidance_ = a.obstacleAvoidanceType;
        // Needs the index set above. A destination kept from before a warp or a rebuild is picked
        // up again here.
        RequestTarget(a);
        return true;
    }

    void RemoveFromCrowd(NavMeshAgent& a) {
        if (a.crowdIndex_ < 0) return;
        if (crowd) crowd->removeAgent(a.crowdIndex_);
        a.crowdIndex_ = -1;
        --placed;
    }

    // A crowd holds a fixed number of agents up to a fixed radius: a bigger
    // one is made and the placed agents moved over.
    void Rebuild(int newCapacity, float newMaxRadius) {
        std::vector<std::pair<NavMeshAgent*, Vector3>> keep;
        for (NavMeshAgent* a : agents) {
            // Positions must be copied out before the index is reset and the old crowd freed, as
            // the agent record lives inside that crowd.
            if (const dtCrowdAgent* ag = Agent(*a)) keep.emplace_back(a, V(ag->npos));
            a->crowdIndex_ = -1;
        }
        // AddToCrowd counts each agent again as it is moved over.
        placed = 0;
        dtFreeCrowd(crowd);
        crowd = dtAllocCrowd();
        capacity = newCapacity;
        maxRadius = newMaxRadius;
        // The crowd files its agents in cells three times this wide and looks
        // up each one's neighbours cell by cell over its query range: with
        // cells of six radii that is a quarter of the cells, and the same
        // neighbours.
        if (!crowd || !crowd->init(capacity, maxRadius * kCrowdCellRadii, navlib::MeshOf(*mesh))) {
            // On failure the agents remain registered but unplaced, and Place refuses them while
            // there is no crowd; setting a mesh makes the next attempt.
            Log::Error("Navigation: the crowd cannot be made");
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return;
        }
        SetAvoidanceQualities(*crowd);
        for (auto& [a, pos] : keep) AddToCrowd(*a, F(pos));
    }

    // Puts an unplaced agent on the mesh near its object and returns false if no mesh is in reach.
    // The base offset is taken off to get the foot point and added again when the object is moved,
    // so an object at height 1 with offset 1 is searched for at height 0.
    bool Place(NavMeshAgent& a) {
        if (!mesh || !crowd) return false;
        const Vector3 origin = a.transform().position() - Vector3::Up() * a.baseOffset;
        float ext[3];
        AgentReach(a, ext);
        float nearest[3];
        if (!Nearest(F(origin), ext, nearest)) return false;
        if (placed + 1 > capacity || a.radius > maxRadius) {
            // Too few slots or too wide an agent both lead here, and both double the slots: the
            // 65th agent in a crowd of 64 brings it to 128. Doubling keeps rebuilds rare as agents
            // are added one by one.
            Rebuild(std::max(capacity * 2, placed + 1), std::max(maxRadius, a.radius));
            if (!crowd) return false;
        }
        if (!AddToCrowd(a, nearest)) return false;
        if (a.updatePosition) {
            a.lastPlaced_ = V(nearest) + Vector3::Up() * a.baseOffset;
            a.transform().SetPosition(a.lastPlaced_);
        }
        return true;
    }

    // Starts afresh on the present mesh, or leaves no crowd if there is none. Agents are placed
    // again from their objects' positions, not from the old crowd's, because the old positions may
    // not lie on the new mesh.
    void NewCrowd() {
        for (NavMeshAgent* a : agents) a->crowdIndex_ = -1;
        placed = 0;
        dtFreeCrowd(crowd);
        crowd = nullptr;
        capacity = 0;
        if (!mesh) return;
        float radius = 0.5f;
        for (const NavMeshAgent* a : agents) radius = std::max(radius, a->radius);
        Rebuild(std::max(kInitialCrowd, static_cast<int>(agents.size())), radius);
        for (NavMeshAgent* a : agents) Place(*a);
    }

    // The path length from the agent through the crowd's corners; exact when
    // the last corner is the path's end.
    static float CornerDistance(const dtCrowdAgent& ag, const Vector3& target, bool& exact) {
        // With no corner ahead, the straight distance to the target is used and counts as exact.
        if (ag.ncorners == 0) {
            exact = true;
            return Vector3::Distance(V(ag.npos), target);
        }
        float d = 0;
        const float* prev = ag.npos;
        for (int i = 0; i < ag.ncorners; ++i) {
            // Corners are packed as x, y, z. An agent at (0,0,0) with corners (3,0,0) and (3,0,4)
            // has 3 + 4 = 7 units to go.
            const float* c = &ag.cornerVerts[i * 3];
            d += dtVdist(prev, c);
            prev = c;
        }
        // The crowd keeps only the next few corners. Unless the last one is flagged as the end,
        // the sum covers just the first part of the path.
        exact = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        return d;
    }
};

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    // Takes in agents that were already active before this world existed. No mesh is set yet, so
    // they are only registered and wait for one.
    for (NavMeshAgent* a : engine.FindObjectsOfType<NavMeshAgent>()) {
        if (a->isActiveAndEnabled()) AddAgent(*a);
    }
}

// Agents may outlive the world, so their back pointers are cleared here.
NavigationWorld::~NavigationWorld() {
    for (NavMeshAgent* a : impl_->agents) {
        a->world_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

const NavMesh* NavigationWorld::navMesh() const { return impl_->mesh.get(); }

// Takes ownership, and null removes the mesh. Registered agents keep their destinations, which are
// requested again as each is placed on the new mesh.
void NavigationWorld::SetNavMesh(std::unique_ptr<NavMesh> mesh) {
    impl_->mesh = std::move(mesh);
    impl_->NewCrowd();
}

void NavigationWorld::ClearNavMesh() { SetNavMesh(nullptr); }

bool NavigationWorld::Bake(const NavMeshBuildSettings& settings, const Scene* scene) {
    NavMeshSourceGeometry geometry;
    CollectNavMeshGeometry(engine_, scene, settings, geometry);
    std::string error;
    auto mesh = BakeNavMesh(geometry, settings, error);
    // The current mesh and crowd are left as they were when a bake fails.
    if (!mesh) {
        Log::Error("Navigation bake failed: " + error);
        return false;
    }
    SetNavMesh(std::move(mesh));
    return true;
}

bool NavigationWorld::LoadOrBake(const std::string& path, const NavMeshBuildSettings& settings, bool writeFile) {
    NavMeshSourceGeometry geometry;
    CollectNavMeshGeometry(engine_, nullptr, settings, geometry);
    return UseFileOrBake(geometry, path, settings, writeFile);
}

// Uses the file at `path` if its stored key equals the key of the present geometry and settings;
// otherwise bakes. An unreadable or stale file is therefore no failure, and false means that the
// bake itself failed.
bool NavigationWorld::UseFileOrBake(const NavMeshSourceGeometry& geometry, const std::string& path,
                                    const NavMeshBuildSettings& settings, bool writeFile) {
    const uint64_t key = NavMeshSourceKey(geometry, settings);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        uint64_t stored = 0;
        std::string error;
        if (auto mesh = NavMesh::ReadFile(path, stored, error)) {
            if (stored == key) {
                SetNavMesh(std::move(mesh));
                return true;
            }
            Log::Info("Navigation mesh file " + path + " was baked from other objects; baking again");
        } else {
            Log::Warning("Navigation mesh file not used: " + error);
        }
    }
    std::string error;
    auto mesh = BakeNavMesh(geometry, settings, error);
    if (!mesh) {
        Log::Error("Navigation bake failed: " + error);
        return false;
    }
    // Must come before the mesh is moved away below. A failed write is logged only, since the
    // baked mesh is still good for this run.
    if (writeFile && !mesh->WriteFile(path, key, error)) Log::Error("Navigation mesh file not written: " + error);
    SetNavMesh(std::move(mesh));
    return true;
}

void NavigationWorld::BakeOnSceneLoads(SceneLoader& loader, const Content& content, NavMeshBuildSettings settings,
                                       bool writeFiles) {
    // Both live as long as the engine, as this service does.
    loader.AddSceneLoadedListener([this, &content, settings = std::move(settings), writeFiles](Scene& scene,
                                                                                            LoadSceneMode) {
        NavMeshSourceGeometry geometry;
        // Gathers every open scene, not just the loaded one, so the mesh also covers scenes that
        // were opened earlier.
        CollectNavMeshGeometry(engine_, nullptr, settings, geometry);
        // A scene with nothing to stand on (a title screen) has no mesh.
        if (geometry.indices.empty()) {
            ClearNavMesh();
            return;
        }
        // Without a path there is no name for a mesh file, so the bake stays in memory.
        if (scene.path.empty()) {
            std::string error;
            auto mesh = BakeNavMesh(geometry, settings, error);
            if (!mesh) {
                Log::Error("Navigation bake failed: " + error);
                return;
            }
            SetNavMesh(std::move(mesh));
            return;
        }
        UseFileOrBake(geometry, NavMeshFileFor((std::filesystem::path(content.dir()) / scene.path).string()), settings,
                      writeFiles);
    });
}

// Swaps the last extension only: "levels/a.scene" gives "levels/a.navmesh", next to the scene
// file.
std::string NavigationWorld::NavMeshFileFor(const std::string& sceneFile) {
    std::filesystem::path p(sceneFile);
    p.replace_extension(".navmesh");
    return p.string();
}

NavMeshPathStatus NavigationWorld::FindPath(Vector3 from, Vector3 to, NavPolygonPath& path, int32_t areaMask) const {
    if (!impl_->mesh) {
        // Clears the caller's polygons so that an earlier result cannot be taken for this one.
        path.polygons.clear();
        path.status = NavMeshPathStatus::PathInvalid;
        return path.status;
    }
    return impl_->mesh->FindPath(from, to, path, areaMask);
}

bool NavigationWorld::StraightPath(const NavPolygonPath& path, std::vector<Vector3>& corners) const {
    corners.clear();
    return impl_->mesh && impl_->mesh->StraightPath(path, corners);
}

bool NavigationWorld::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int32_t areaMask) const {
    if (!impl_->mesh) {
        path.ClearCorners();
        return false;
    }
    return impl_->mesh->CalculatePath(from, to, path, areaMask);
}

bool NavigationWorld::FindNearestPoint(Vector3 position, NavMeshHit& hit, int32_t areaMask) const {
    hit = {};
    return impl_->mesh && impl_->mesh->FindNearestPoint(position, hit, areaMask);
}

bool NavigationWorld::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int32_t areaMask) const {
    hit = {};
    return impl_->mesh && impl_->mesh->SamplePosition(position, hit, maxDistance, areaMask);
}

bool NavigationWorld::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int32_t areaMask) const {
    hit = {};
    if (!impl_->mesh) {
        // With no mesh there is nothing to walk along, so the ray counts as blocked where it
        // starts.
        hit.position = from;
        hit.hit = true;
        return true;
    }
    return impl_->mesh->Raycast(from, to, hit, areaMask);
}

std::size_t NavigationWorld::agentCount() const { return impl_->agents.size(); }

void NavigationWorld::AddAgent(NavMeshAgent& a) {
    // A second call for the same agent does nothing, which keeps it from being listed twice.
    if (a.world_ == this) return;
    a.world_ = this;
    a.crowdIndex_ = -1;
    a.hasDestination_ = false;
    a.arrived_ = false;
    a.remaining_ = 0;
    a.remainingExact_ = true;
    impl_->agents.push_back(&a);
    // The result may be ignored: an agent that finds no mesh is tried again by Navigation in each
    // frame.
    impl_->Place(a);
}

void NavigationWorld::RemoveAgent(NavMeshAgent& a) {
    if (a.world_ != this) return;
    impl_->RemoveFromCrowd(a);
    auto& list = impl_->agents;
    list.erase(std::remove(list.begin(), list.end(), &a), list.end());
    a.world_ = nullptr;
    a.hasDestination_ = false;
}

void NavigationWorld::ComponentRemoved(Component& c) {
    // The cast needs a whole object, so this has to be called before the component's destructor
    // runs.
    if (auto* a = dynamic_cast<NavMeshAgent*>(&c)) RemoveAgent(*a);
}

// Snaps the target to the mesh and asks the crowd for a path. On false the earlier destination
// still holds. The agent must be placed already.
bool NavigationWorld::SetDestination(NavMeshAgent& a, Vector3 target) {
    Impl& m = *impl_;
    if (!m.crowd || a.crowdIndex_ < 0) return false;
    float ext[3];
    AgentReach(a, ext);
    float nearest[3];
    const dtPolyRef ref = m.Nearest(F(target), ext, nearest);
    if (!ref || !m.crowd->requestMoveTarget(a.crowdIndex_, ref, nearest)) return false;
    a.target_ = V(nearest);
    a.hasDestination_ = true;
    a.arrived_ = false;
    a.remainingExact_ = false;
    a.remaining_ = Vector3::Distance(V(m.crowd->getAgent(a.crowdIndex_)->npos), a.target_);
    return true;
}

void NavigationWorld::ResetPath(NavMeshAgent& a) {
    if (impl_->crowd && a.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(a.crowdIndex_);
}

void NavigationWorld::SetStopped(NavMeshAgent&, bool) {
    // The speed of a stopped agent is held at 0 by each frame's update.
}

bool NavigationWorld::Warp(NavMeshAgent& a, Vector3 position) {
    Impl& m = *impl_;
    if (!m.mesh || !m.crowd) return false;
    float ext[3];
    AgentReach(a, ext);
    const Vector3 origin = position - Vector3::Up() * a.baseOffset;
    float nearest[3];
    // Checked before the agent leaves the crowd, so a warp to a point off the mesh changes
    // nothing.
    if (!m.Nearest(F(origin), ext, nearest)) return false;
    m.RemoveFromCrowd(a);
    // Placed where asked: the object itself goes there too.
    a.transform().SetPosition(V(nearest) + Vector3::Up() * a.baseOffset);
    return m.Place(a);
}

Vector3 NavigationWorld::Velocity(const NavMeshAgent& a, bool desired) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    if (!ag) return {};
    return V(desired ? ag->dvel : ag->vel);
}

void NavigationWorld::SetVelocity(NavMeshAgent& a, Vector3 v) {
    if (!impl_->crowd || a.crowdIndex_ < 0) return;
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
    // The crowd accelerates from `vel` in its next step, and Navigation may shorten it first if it
    // would overshoot the stopping point.
    dtVcopy(ag->vel, F(v));
    dtVcopy(ag->nvel, F(v));
}

Vector3 NavigationWorld::Position(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    return ag ? V(ag->npos) : a.transform().position();
}

bool NavigationWorld::PathPending(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    return ag && a.hasDestination_ && Pending(*ag);
}

NavMeshPathStatus NavigationWorld::PathStatus(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    if (!ag || !a.hasDestination_) return NavMeshPathStatus::PathInvalid;
    // While a new path is being sought, the answer reflects the crowd's present partial flag and
    // may change once the path is found.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID || Pending(*ag)) {
        return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    }
    return NavMeshPathStatus::PathInvalid;
}

// Measures the whole corridor instead of the few corners the crowd keeps, at the cost of a
// straight-path query per call. It writes to the shared scratch buffer although it is const, so
// calls must not overlap.
float NavigationWorld::ExactRemaining(const NavMeshAgent& a) const {
    Impl& m = *impl_;
    const dtCrowdAgent* ag = m.Agent(a);
    if (!ag) return 0;
    const int n = std::min(ag->corridor.getPathCount(), kMaxExactPolygons);
    if (n == 0) return Vector3::Distance(V(ag->npos), a.target_);
    const int maxCorners = n + 2;
    m.scratch.resize(static_cast<std::size_t>(maxCorners) * 3);
    int count = 0;
    if (dtStatusFailed(navlib::QueryOf(*m.mesh)->findStraightPath(ag->npos, ag->corridor.getTarget(),
                                                                   ag->corridor.getPath(), n, m.scratch.data(),
                                                                   nullptr, nullptr, &count, maxCorners)) ||
        count == 0) {
        // Falls back to the distance stored by the last update.
        return a.remaining_;
    }
    float d = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < count; ++i) {
        const float* c = &m.scratch[static_cast<std::size_t>(i) * 3];
        d += dtVdist(prev, c);
        prev = c;
    }
    return d;
}

void NavigationWorld::Navigation(double dt) {
    Impl& m = *impl_;
    if (!m.mesh) return;
    // Runs before the dt check, so waiting agents are placed even in a frame of zero length.
    // Placing may rebuild the crowd but does not alter the agent list being walked.
    for (NavMeshAgent* a : m.agents) {
        if (a->crowdIndex_ < 0 && !m.Place(*a)) continue;
    }
    if (!m.crowd || dt <= 0) return;
    const auto step = static_cast<float>(dt);

    for (NavMeshAgent* a : m.agents) {
        if (a->crowdIndex_ < 0) continue;
        if (a->updatePosition) {
            const Vector3 p = a->transform().position();
            if ((p - a->lastPlaced_).SqrMagnitude() > kMovedByCode) {
                // Code has moved the object by more than 0.001 units, so the agent follows it. If
                // no mesh is in reach, Warp leaves the agent where it was in the crowd, and the
                // write-back below returns the object there.
                if (!Warp(*a, p)) continue;
            }
        }
        // Fetched after Warp, since placing the agent can replace the crowd and change its index.
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex_);
        if (a->speed != a->appliedSpeed_ || a->acceleration != a->appliedAcceleration_ ||
            a->radius != a->appliedRadius_ || a->height != a->appliedHeight_ ||
            a->obstacleAvoidanceType != a->appliedAvoidance_) {
            if (a->radius > m.maxRadius) {
                m.Rebuild(m.capacity, a->radius);
                if (!m.crowd) return;
                // `ag` points into the freed crowd and must not be used; the rebuild has already
                // given every moved agent its new settings.
                continue;
            }
            const dtCrowdAgentParams params = ParamsFor(*a);
            m.crowd->updateAgentParameters(a->crowdIndex_, &params);
            a->appliedSpeed_ = a->speed;
            a->appliedAcceleration_ = a->acceleration;
            a->appliedRadius_ = a->radius;
            a->appliedHeight_ = a->height;
            a->appliedAvoidance_ = a->obstacleAvoidanceType;
        }
        // Brakes to stand at the stopping distance: no faster than what the
        // acceleration can still bring to a stand over what is left.
        float maxSpeed = std::max(a->speed, 0.0f);
        if (a->stopped_ || a->arrived_) {
            maxSpeed = 0;
        } else if (a->hasDestination_ && a->stoppingDistance > 0 && a->remainingExact_) {
            const float left = a->remaining_ - a->stoppingDistance;
            // From v² = 2as: with acceleration 8 and 1 unit left, the limit is 4 units per second.
            maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(a->acceleration, 0.0f) * std::max(left, 0.0f)));
        }
        // Nor so fast that one step would carry it past the stopping point,
        // however long the frame: at low frame rates it would step over and
        // come back. The crowd slows an agent near the end of its path by
        // its distance over twice its radius, so where the distance is exact
        // the limit is raised by that factor; the velocity carried into the
        // step is held to the same bound.
        if (a->hasDestination_ && maxSpeed > 0) {
            // With 0.5 units left and a step of 0.1 s, the limit is 5 units per second. For radius
            // 0.5 the crowd would scale speed by 0.5 / 1, so it is given 10 and ends up at 5.
            const float stepLimit = std::max(a->remaining_ - std::max(a->stoppingDistance, 0.0f), 0.0f) / step;
            const float slowDown = 2 * ag->params.radius;
            const float scale =
                a->remainingExact_ && slowDown > 0 ? std::clamp(a->remaining_ / slowDown, 1e-3f, 1.0f) : 1.0f;
            maxSpeed = std::min(maxSpeed, stepLimit / scale);
            const float carried = std::sqrt(dtVdot(ag->vel, ag->vel));
            if (carried > stepLimit) dtVscale(ag->vel, ag->vel, stepLimit / carried);
        }
        // Written to the crowd's copy only. appliedSpeed_ still holds the agent's own speed, so
        // this limit is not mistaken for a changed setting.
        ag->params.maxSpeed = maxSpeed;
        // An agent held at a stand, or with nowhere to go, plans no velocity
        // round the others (the plan could only make it drift); it is still
        // pushed apart by them. Most of a crowd stands most of the time.
        if (a->obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance) {
            if (maxSpeed > 0 && a->hasDestination_) {
                ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            } else {
                ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            }
        }
    }

    // Reads the limits and flags set above, and leaves the new positions, velocities and corners
    // that the loop below copies out.
    m.crowd->update(step, nullptr);

    for (NavMeshAgent* a : m.agents) {
        const dtCrowdAgent* ag = m.Agent(*a);
        if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const Vector3 pos = V(ag->npos);
        Transform& t = a->transform();
        if (a->updatePosition) {
            a->lastPlaced_ = pos + Vector3::Up() * a->baseOffset;
            t.SetPosition(a->lastPlaced_);
        }
        if (a->updateRotation) {
            const Vector3 v = V(ag->vel);
            // Below 0.01 units per second the direction is mostly noise, so the heading is left
            // alone.
            if (v.x * v.x + v.z * v.z > 1e-4f) {
                const Vector3 f = t.forward();
                // Yaw in degrees, 0 along +z and 90 along +x. Multiplying the turn on the left
                // applies it about the world's up axis, so any tilt of the object is kept.
                const float yaw = std::atan2(f.x, f.z) * 57.29578f;
                const float want = std::atan2(v.x, v.z) * 57.29578f;
                const float turn = TurnTowards(yaw, want, std::max(a->angularSpeed, 0.0f) * step);
                if (turn != 0) t.SetRotation(Quaternion::AngleAxis(turn, Vector3::Up()) * t.rotation());
            }
        }
        if (!a->hasDestination_) continue;
        if (Pending(*ag) || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
            // Keeps the last distance but marks it inexact until the path is ready.
            a->remainingExact_ = false;
            continue;
        }
        bool exact = false;
        a->remaining_ = Impl::CornerDistance(*ag, a->target_, exact);
        a->remainingExact_ = exact;
        const float arriveAt = std::max(a->stoppingDistance, 0.0f) + kArrivalTolerance;
        // Arrival and restart use different limits so that small pushes do not make the agent
        // start and stop. With a stopping distance of 1 it arrives at 1.05 and walks again beyond
        // 1.30.
        if (!a->arrived_ && exact && a->remaining_ <= arriveAt) a->arrived_ = true;
        if (a->arrived_ && (!exact || a->remaining_ > arriveAt + kRestartDistance)) a->arrived_ = false;
    }
}

}  // namespace platform
