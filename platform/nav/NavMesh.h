#pragma once
// A baked navigation mesh and the questions asked of it: paths (the polygons
// crossed, and the corners to walk through), the nearest point on the mesh,
// a point within a distance, and a ray that slides along the mesh until an
// edge stops it.
//
// Every polygon belongs to an area; a query takes a mask with one bit per
// area it may use. Baking gives every polygon the area "Walkable" (0).
// The mesh is one block of bytes that can be written to a file and read back
// (see NavMeshBuilder.h for baking, Navigation.h for the scene's mesh).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

inline constexpr int32_t kAllNavAreas = -1;
inline constexpr int32_t kWalkableNavArea = 0;

enum class NavMeshPathStatus : int32_t {
    PathComplete = 0,  // reaches the end point
    PathPartial = 1,   // ends at the reachable point nearest to the end
    PathInvalid = 2,   // no path: a point is off the mesh, or nothing was asked yet
};

// The corners of a walkable path, start and end included.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// The polygons a path crosses, in order, with the points it joins (both on
// the mesh). Polygon ids mean something to the mesh that made them only.
struct NavPolygonPath {
    std::vector<uint64_t> polygons;
    Vector3 start;
    Vector3 end;  // for a partial path, the reachable point nearest to the asked end
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

struct NavMeshHit {
    Vector3 position;  // on the mesh
    Vector3 normal;    // up for a point found; for a ray, the edge's normal across the mesh
    float distance = 0;
    int32_t mask = 0;  // area bit of the polygon at `position`
    bool hit = false;
};

class NavMesh {
public:
    struct Impl;

    // Takes the library's mesh bytes as baked or as read from a file; null,
    // with the reason in `error`, when they do not hold a sound mesh.
    static std::unique_ptr<NavMesh> FromBytes(std::span<const uint8_t> bytes, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The bytes FromBytes takes.
    std::span<const uint8_t> bytes() const;

    // A navigation mesh file holds the mesh with the key of what it was baked
    // from (see NavMeshBuilder.h), so a reader can tell a stale file. Reading
    // checks the file's own checksum and every count in the mesh; a bad file
    // is refused with the reason in `error`.
    std::vector<uint8_t> FileBytes(uint64_t sourceKey) const;
    static std::unique_ptr<NavMesh> FromFileBytes(std::span<const uint8_t> file, uint64_t& sourceKey,
                                                  std::string& error);
    // Through a temporary file renamed over the old one.
    bool WriteFile(const std::string& path, uint64_t sourceKey, std::string& error) const;
    static std::unique_ptr<NavMesh> ReadFile(const std::string& path, uint64_t& sourceKey, std::string& error);
    int32_t polygonCount() const;
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    // What the mesh was baked for.
    float agentRadius() const;
    float agentHeight() const;
    float agentClimb() const;

    // The area of that name ("Walkable" is the only one baked); -1 when none.
    static int32_t GetAreaFromName(std::string_view name);

    // The polygons from the mesh point nearest `from` to the one nearest `to`,
    // each looked for within the reach of the agent the mesh was baked for
    // (twice its radius across, its height up or down). PathInvalid when
    // either point is off the mesh.
    NavMeshPathStatus FindPath(Vector3 from, Vector3 to, NavPolygonPath& path, int32_t areaMask = kAllNavAreas) const;
    // The corners to walk through along a polygon path, its start and end
    // included; false (and no corners) for an invalid path.
    bool StraightPath(const NavPolygonPath& path, std::vector<Vector3>& corners) const;
    // Both at once: the corners and the status of the path from `from` to
    // `to`; true for a complete or partial path.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int32_t areaMask = kAllNavAreas) const;

    // The mesh point nearest to `position`, however far.
    bool FindNearestPoint(Vector3 position, NavMeshHit& hit, int32_t areaMask = kAllNavAreas) const;
    // The mesh point nearest to `position` within `maxDistance` of it.
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int32_t areaMask = kAllNavAreas) const;
    // From the mesh point under `from` towards `to` along the mesh: true when
    // an edge of the mesh stops the ray first (`hit` tells where); false when
    // it gets through (`hit.position` is then the mesh point under `to`).
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int32_t areaMask = kAllNavAreas) const;

    Impl& impl() const { return *impl_; }

private:
    NavMesh();
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
