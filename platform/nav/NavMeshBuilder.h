#pragma once
// Baking a navigation mesh from triangles, and gathering those triangles
// from a scene.
//
// What a scene gives: every active object on a layer of `layerMask` that
// does not move (no rigid body or navigation agent on it or above it)
// gives its enabled solid colliders (box, sphere, capsule, static mesh;
// triggers and character capsules do not count); an object without any such
// collider gives its mesh renderer's mesh instead, so a floor that has both
// is not counted twice. Every triangle is an obstacle; those that face up no
// steeper than the agent's slope are also walkable.
//
// Islands: surfaces an agent can never walk onto from the rest (the top of a
// tall crate, the floor inside a closed box) are left out. With seed points
// given, what is kept is every surface an agent can walk to from a seed; with
// none, the largest connected surface. A seed that stands on no walkable
// surface is an error, as is a scene with nothing walkable.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"

namespace platform {

class Engine;
class Scene;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;    // the highest step an agent walks up
    float agentSlope = 45.0f;   // the steepest walkable slope, in degrees
    // Size of the cells the scene is sampled in, across and up; 0 takes
    // half the radius across and half of that up.
    float cellSize = 0;
    float cellHeight = 0;
    // Flat pieces smaller than this (square units) are dropped as noise.
    float minRegionArea = 2.0f;
    int32_t layerMask = -1;     // layers whose objects are baked
    std::vector<Vector3> seeds; // see the top of this file
};

// Triangles in world space, three indices per triangle.
struct NavMeshSourceGeometry {
    std::vector<Vector3> vertices;
    std::vector<int32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Appends a box with its centre, half sizes and rotation.
    void AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion::Identity());
};

// Appends the triangles of every open scene (or of `scene` alone) as told
// at the top of this file.
void CollectNavMeshGeometry(const Engine& engine, const Scene* scene, const NavMeshBuildSettings& settings,
                            NavMeshSourceGeometry& out);

// A number that changes with the triangles, the settings and the baking
// code: a mesh file baked under another key is stale.
uint64_t NavMeshSourceKey(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings);

// Bakes; null, with the reason in `error`, when the settings are unsound or
// nothing walkable remains.
std::unique_ptr<NavMesh> BakeNavMesh(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings,
                                     std::string& error);

}  // namespace platform
