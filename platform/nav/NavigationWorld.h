#pragma once
// The navigation service: the scene's navigation mesh, the path queries on
// it, and the crowd that moves the navigation agents after the frame step.
//
// Add it once per engine: engine.AddService<NavigationWorld>(engine). Agents
// already switched on are picked up then; components find the service with
// engine().GetService<NavigationWorld>().
//
// The mesh comes from Bake (baked from the open scenes now), SetNavMesh, or
// scene loads once BakeOnSceneLoads is called: each loaded scene gets the
// mesh file beside it ("<scene file without .json>.navmesh") when that file
// was baked from the same objects and settings, and is baked afresh
// otherwise. A new mesh puts every agent back on it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace platform {

class Content;
class NavMeshAgent;
class Registry;
class SceneLoader;

class NavigationWorld final : public EngineService {
public:
    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // The mesh in use; none before one is baked or set.
    const NavMesh* navMesh() const;
    void SetNavMesh(std::unique_ptr<NavMesh> mesh);
    void ClearNavMesh();

    // Bakes the open scenes (or one of them); on failure logs
    // "Navigation bake failed: <reason>", keeps the old mesh and returns false.
    bool Bake(const NavMeshBuildSettings& settings, const Scene* scene = nullptr);
    // The mesh file at `path` when it was baked from what the scenes hold
    // now, else a fresh bake (written to `path` when `writeFile` is set).
    bool LoadOrBake(const std::string& path, const NavMeshBuildSettings& settings, bool writeFile = false);
    // From now on, every scene load is followed by LoadOrBake with the file
    // beside the scene; `writeFiles` writes the files that were missing or
    // stale. Open scenes with nothing to bake leave no mesh, and no message.
    void BakeOnSceneLoads(SceneLoader& loader, const Content& content, NavMeshBuildSettings settings,
                          bool writeFiles = false);
    // Where the mesh file of a scene file lives.
    static std::string NavMeshFileFor(const std::string& sceneFile);

    // The mesh's queries; all fail when there is no mesh.
    NavMeshPathStatus FindPath(Vector3 from, Vector3 to, NavPolygonPath& path, int32_t areaMask = kAllNavAreas) const;
    bool StraightPath(const NavPolygonPath& path, std::vector<Vector3>& corners) const;
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int32_t areaMask = kAllNavAreas) const;
    bool FindNearestPoint(Vector3 position, NavMeshHit& hit, int32_t areaMask = kAllNavAreas) const;
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int32_t areaMask = kAllNavAreas) const;
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int32_t areaMask = kAllNavAreas) const;

    std::size_t agentCount() const;

    // Frame hooks.
    void Navigation(double dt) override;
    void ComponentRemoved(Component& component) override;

private:
    friend class NavMeshAgent;
    struct Impl;

    // Agents enter and leave the crowd through these.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool UseFileOrBake(const NavMeshSourceGeometry& geometry, const std::string& path,
                       const NavMeshBuildSettings& settings, bool writeFile);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    void ResetPath(NavMeshAgent& agent);
    void SetStopped(NavMeshAgent& agent, bool stopped);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    Vector3 Velocity(const NavMeshAgent& agent, bool desired) const;
    void SetVelocity(NavMeshAgent& agent, Vector3 velocity);
    Vector3 Position(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    NavMeshPathStatus PathStatus(const NavMeshAgent& agent) const;
    float ExactRemaining(const NavMeshAgent& agent) const;

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

// Registers the navigation agent and its enumerations in the engine module.
void registerNavigationTypes(Registry& registry);

}  // namespace platform
