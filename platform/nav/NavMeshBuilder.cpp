/*
 * Turns scene geometry into a baked navigation mesh. CollectNavMeshGeometry appends the triangles
 * of objects that stay put to a NavMeshSourceGeometry, NavMeshSourceKey hashes that geometry with
 * the settings, and BakeNavMesh runs it through Recast: height field, compact field, regions,
 * outlines, polygons, detail heights. Detour then packs the result into the bytes
 * NavMesh::FromBytes takes. The stages work on shared intermediate objects and depend on their
 * order; clearing unreachable islands has to fall between erosion and region building.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"

namespace platform {

namespace {

// Bumped whenever baking changes what it makes from the same input.
constexpr uint64_t kBakeVersion = 1;

// Sizes in world units, turned into cells below.
constexpr float kMaxEdgeLength = 12.0f;
constexpr float kMergeRegionArea = 10.0f;
// How far a simplified outline may stray from the sampled one, in cells.
constexpr float kMaxEdgeError = 1.3f;
constexpr float kDetailSampleCells = 6.0f;
// Detour's own limit per polygon; dtCreateNavMeshData refuses more.
constexpr int kVertsPerPolygon = 6;
// The grid must fit the library's 16-bit quantisation, and memory.
constexpr int kMaxGridSide = 16384;
// About 67 million columns, or 8192 x 8192. A grid can pass the side limit on both axes and still
// fail this one.
constexpr int64_t kMaxGridCells = int64_t(1) << 26;

// Must stay even, so that ring 4 of 8 falls on the equator, the ring AddCapsule doubles. The two
// poles are single points, which leaves 7 inner rings.
constexpr int kSphereRings = 8;     // latitudes, pole to pole
constexpr int kSphereSegments = 12; // around the axis

// Collects the library's error lines for the caller's message.
class BakeContext final : public rcContext {
public:
    std::string errors;

private:
    // Warnings and progress lines are dropped. A negative length is raised to 0, since cast to
    // size_t it would become huge.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<std::size_t>(std::max(len, 0)));
    }
};

// Recast objects come from the library's own allocator and must go back through its matching free
// function. These deleters let BakeNavMesh return early at any stage without leaking.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string PointText(Vector3 p) {
    return "(" + FormatFloat(p.x) + ", " + FormatFloat(p.y) + ", " + FormatFloat(p.z) + ")";
}

// Appends a triangle of a convex shape, wound so that it faces away from the
// shape's centre (the library takes a triangle's face from its winding).
void AddOutward(NavMeshSourceGeometry& g, int32_t a, int32_t b, int32_t c, Vector3 center) {
    const Vector3& va = g.vertices[static_cast<std::size_t>(a)];
    const Vector3& vb = g.vertices[static_cast<std::size_t>(b)];
    const Vector3& vc = g.vertices[static_cast<std::size_t>(c)];
    // For a unit box's top corners 2, 3, 7 the cross product is (0, -4, 0) while the triangle lies
    // above the centre, so the dot product is -4 and the order becomes 2, 7, 3, which faces up. A
    // triangle without area gives 0 and keeps its order.
    const Vector3 n = Vector3::Cross(vb - va, vc - va);
    const Vector3 out = (va + vb + vc) / 3.0f - center;
    if (Vector3::Dot(n, out) < 0) std::swap(b, c);
    g.indices.insert(g.indices.end(), {a, b, c});
}

// A capsule along `axis` (a sphere when halfSegment is 0): rings of points
// from one pole to the other, the middle ring doubled to make the cylinder.
void AddCapsule(NavMeshSourceGeometry& g, Vector3 center, Vector3 axis, float radius, float halfSegment) {
    // The helper must not be parallel to the axis, or the cross product would be zero and have no
    // direction; a nearly vertical axis therefore takes Right. The axis must have length 1, as v
    // is not normalized.
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    const Vector3 u = Vector3::Cross(axis, helper).Normalized();
    const Vector3 v = Vector3::Cross(axis, u);
    const auto base = static_cast<int32_t>(g.vertices.size());
    g.vertices.push_back(center + axis * (halfSegment + radius));
    // First vertex index of each ring, from the top down: 7 entries for a sphere, 8 for a capsule
    // with a cylinder part.
    std::vector<int32_t> ringStarts;
    for (int i = 1; i < kSphereRings; ++i) {
        const float theta = std::numbers::pi_v<float> * static_cast<float>(i) / kSphereRings;
        const float along = std::cos(theta) * radius;
        const float across = std::sin(theta) * radius;
        // The equator ring is made twice, first at +halfSegment and then at -halfSegment, and the
        // band between the copies is the cylinder. Rings above it shift up, rings below it down.
        // With radius 0.5 and halfSegment 0.5, ring 2 (45 degrees) has radius 0.354 and sits 0.854
        // above the centre.
        const int copies = (i * 2 == kSphereRings && halfSegment > 0) ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            const float offset = (i * 2 < kSphereRings || (copies == 2 && c == 0)) ? halfSegment : -halfSegment;
            ringStarts.push_back(static_cast<int32_t>(g.vertices.size()));
            for (int s = 0; s < kSphereSegments; ++s) {
                const float phi = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kSphereSegments;
                g.vertices.push_back(center + axis * (along + offset) + (u * std::cos(phi) + v * std::sin(phi)) * across);
            }
        }
    }
    const auto bottom = static_cast<int32_t>(g.vertices.size());
    g.vertices.push_back(center - axis * (halfSegment + radius));
    const int32_t segs = kSphereSegments;
    for (int32_t s = 0; s < segs; ++s) {
        // Wraps the last segment round to the first: 11 joins 0.
        const int32_t n = (s + 1) % segs;
        // A fan closes each pole; the loop after it fills the bands between neighbouring rings
        // with two triangles per segment. Winding is left to AddOutward, which works here because
        // a capsule is convex around its centre.
        AddOutward(g, base, ringStarts.front() + s, ringStarts.front() + n, center);
        AddOutward(g, bottom, ringStarts.back() + s, ringStarts.back() + n, center);
    }
    for (std::size_t r = 0; r + 1 < ringStarts.size(); ++r) {
        const int32_t a = ringStarts[r];
        const int32_t b = ringStarts[r + 1];
        for (int32_t s = 0; s < segs; ++s) {
            const int32_t n = (s + 1) % segs;
            AddOutward(g, a + s, b + s, b + n, center);
            AddOutward(g, a + s, b + n, a + n, center);
        }
    }
}

// A box given by its centre and the three half axes (rotation and scale in them).
void AddBoxAxes(NavMeshSourceGeometry& g, Vector3 c, Vector3 ax, Vector3 ay, Vector3 az) {
    // Taken before the corners are added, since several shapes share one vertex list and their
    // indices must be shifted past the earlier ones.
    const auto base = static_cast<int32_t>(g.vertices.size());
    for (int i = 0; i < 8; ++i) {
        const float sx = (i & 1) ? 1.0f : -1.0f;
        const float sy = (i & 2) ? 1.0f : -1.0f;
        const float sz = (i & 4) ? 1.0f : -1.0f;
        g.vertices.push_back(c + ax * sx + ay * sy + az * sz);
    }
    // Two triangles per face; corners by their bits (x 1, y 2, z 4).
    static constexpr int32_t kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // The corners of a face are listed going round it, so the triangles 0-1-2 and 0-2-3 cover it
    // without overlapping.
    for (const auto& f : kFaces) {
        AddOutward(g, base + f[0], base + f[1], base + f[2], c);
        AddOutward(g, base + f[0], base + f[2], base + f[3], c);
    }
}

void AddMeshTriangles(NavMeshSourceGeometry& g, const Matrix4x4& world, const std::vector<Vector3>& vertices,
                      const auto& indices, const SceneObject& owner) {
    const auto base = static_cast<int64_t>(g.vertices.size());
    // The full vertex list is copied even if some triangles are skipped below, so that base plus
    // the mesh's own index stays the right position.
    for (const Vector3& v : vertices) g.vertices.push_back(world.MultiplyPoint3x4(v));
    // A mirroring transform turns every triangle over; turn it back.
    const Vector3 x = world.MultiplyVector({1, 0, 0});
    const Vector3 y = world.MultiplyVector({0, 1, 0});
    const Vector3 z = world.MultiplyVector({0, 0, 1});
    // The sign of the determinant. Scale (-1, 1, 1) gives x = (-1, 0, 0) and y = (0, 1, 0), whose
    // cross product is (0, 0, -1); against z that is -1, so b and c are swapped. Without the swap
    // a mirrored floor would face down and not count as walkable.
    const bool mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0;
    const auto count = static_cast<int64_t>(vertices.size());
    bool skipped = false;
    // One or two indices left over at the end are ignored, which keeps the list a multiple of 3 as
    // BakeNavMesh demands.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const auto a = static_cast<int64_t>(indices[t]);
        const auto b = static_cast<int64_t>(indices[t + 1]);
        const auto c = static_cast<int64_t>(indices[t + 2]);
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            // Remembered rather than logged here, so a broken mesh gives one warning and not one
            // per triangle.
            skipped = true;
            continue;
        }
        g.indices.push_back(static_cast<int32_t>(base + a));
        g.indices.push_back(static_cast<int32_t>(base + (mirrored ? c : b)));
        g.indices.push_back(static_cast<int32_t>(base + (mirrored ? b : c)));
    }
    if (skipped) Log::Warning("Navigation bake: a mesh triangle of \"" + owner.name() + "\" refers past its vertices; skipped");
}

// Adds the collider's shape in world space. The result says whether its type is one handled here,
// not whether triangles were added: a mesh collider with empty lists still gives true, and the
// object's rendered mesh is then not used.
bool AddCollider(NavMeshSourceGeometry& g, const Collider& collider) {
    const SceneObject& o = collider.gameObject();
    const Matrix4x4 world = WorldMatrix(o);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vector3 h = box->size * 0.5f;
        // The half axes go through the whole matrix, so they carry rotation and scale. A negative
        // scale merely flips an axis, and AddOutward sets the winding afterwards.
        AddBoxAxes(g, world.MultiplyPoint3x4(box->center), world.MultiplyVector({h.x, 0, 0}),
                   world.MultiplyVector({0, h.y, 0}), world.MultiplyVector({0, 0, h.z}));
        return true;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // The bounds are taken as world values, with the x half extent as the radius, so the
        // matrix is not applied again.
        const Bounds b = sphere->bounds();
        AddCapsule(g, b.center, Vector3::Up(), b.extents.x, 0);
        return true;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const Transform& t = o.transform();
        // Lengths need the size of the scale without its sign; a mirrored capsule is not a shorter
        // one.
        const Vector3 s = Vector3(std::fabs(t.lossyScale().x), std::fabs(t.lossyScale().y), std::fabs(t.lossyScale().z));
        const int axis = std::clamp(capsule->direction, 0, 2);
        const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
        // The cross-section stays round under uneven scale by taking the larger of the two scales
        // across the axis.
        const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
        const float r = std::fabs(capsule->radius) * across;
        // The height includes both caps, so half of it may not drop below the radius. Radius 0.5
        // and height 2 give half = 1 and a half segment of 0.5; height 0.6 gives half = 0.5 and a
        // segment of 0, a plain sphere.
        const float half = std::max(std::fabs(capsule->height) * along * 0.5f, r);
        // The axis is turned by the rotation alone, because scale is already in r and half.
        Vector3 local{};
        (axis == 0 ? local.x : axis == 1 ? local.y : local.z) = 1;
        AddCapsule(g, world.MultiplyPoint3x4(capsule->center), (t.rotation() * local).Normalized(), r, half - r);
        return true;
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        AddMeshTriangles(g, world, mesh->vertices, mesh->indices, o);
        return true;
    }
    return false;
}

// The object or one above it carries an active rigid body or a navigation
// agent: it moves (a walker's body must not block its own way).
bool Moves(const SceneObject& o) {
    // Starts with the object itself and climbs to the root. An agent counts whether or not it is
    // enabled, while a disabled rigid body is passed over.
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p->GetComponent<NavMeshAgent>()) return true;
        for (const Rigidbody* b : p->GetComponents<Rigidbody>()) {
            if (b->enabled()) return true;
        }
    }
    return false;
}

// The walkable span a seed stands on: in its column or, when the edge was
// eroded under it, the nearest column within the agent's radius and a bit;
// the span whose floor is nearest the seed's height, within the agent's
// height. -1 when none.
int SpanUnder(const rcCompactHeightfield& chf, Vector3 seed, float radius) {
    const float fx = (seed.x - chf.bmin[0]) / chf.cs;
    const float fz = (seed.z - chf.bmin[2]) / chf.cs;
    // Converting a non-finite float to int is undefined, so this test has to precede the casts.
    if (!std::isfinite(fx) || !std::isfinite(fz)) return -1;
    const int cx = static_cast<int>(std::floor(fx));
    const int cz = static_cast<int>(std::floor(fz));
    // Radius 0.5 with 0.25 cells gives 2 + 2 = 4, a search over 9 x 9 columns.
    const int reach = static_cast<int>(std::ceil(radius / chf.cs)) + 2;
    const float maxRise = static_cast<float>(chf.walkableHeight) * chf.ch;
    int best = -1;
    float bestScore = 0;
    for (int dz = -reach; dz <= reach; ++dz) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = cx + dx;
            const int z = cz + dz;
            // A seed near or beyond the border makes the search window stick out of the grid.
            if (x < 0 || z < 0 || x >= chf.width || z >= chf.height) continue;
            const rcCompactCell& cell = chf.cells[x + z * chf.width];
            for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                if (chf.areas[i] == RC_NULL_AREA) continue;
                const float floor = chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch;
                const float rise = std::fabs(seed.y - floor);
                if (rise > maxRise) continue;
                // The score is the squared distance in all three axes, so the seed's own column
                // has no priority. With 0.25 cells, a floor 0.6 below the seed scores 0.36 and
                // loses to a level one two columns away, at 0.25. On a tie the first span found
                // stays.
                const float across = static_cast<float>(dx * dx + dz * dz) * chf.cs * chf.cs;
                const float score = across + rise * rise;
                if (best < 0 || score < bestScore) {
                    best = static_cast<int>(i);
                    bestScore = score;
                }
            }
        }
    }
    return best;
}

// Walkable spans an agent cannot reach from the kept ones are cleared before
// regions are made, so that no polygon is built on them.
bool RemoveIslands(rcCompactHeightfield& chf, const NavMeshBuildSettings& settings, std::string& error) {
    const int w = chf.width;
    const int h = chf.height;
    // Island number of each span, also its index into sizes; -1 means not reached yet or not
    // walkable.
    std::vector<int32_t> label(static_cast<std::size_t>(chf.spanCount), -1);
    std::vector<int32_t> sizes;
    struct Item {
        int32_t x, z, span;
    };
    // An explicit stack, as an island can hold millions of spans and recursion would run that
    // deep.
    std::vector<Item> stack;
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            const rcCompactCell& cell = chf.cells[x + z * w];
            for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                if (chf.areas[i] == RC_NULL_AREA || label[i] >= 0) continue;
                const auto id = static_cast<int32_t>(sizes.size());
                int32_t size = 0;
                // Labelled when pushed, here and for the neighbours below, not when popped. A span
                // thus enters the stack once and is counted once in size.
                label[i] = id;
                stack.push_back({x, z, static_cast<int32_t>(i)});
                while (!stack.empty()) {
                    const Item it = stack.back();
                    stack.pop_back();
                    ++size;
                    const rcCompactSpan& span = chf.spans[it.span];
                    for (int dir = 0; dir < 4; ++dir) {
                        // A connection is a position within the neighbour column, so adding that
                        // column's first index gives the span. The compact field links two spans
                        // only if the step and the headroom between them suit the agent, so an
                        // island is what it can walk without leaving the floor. Grid borders read
                        // as not connected, which keeps nx and nz inside.
                        const int con = rcGetCon(span, dir);
                        if (con == RC_NOT_CONNECTED) continue;
                        const int nx = it.x + rcGetDirOffsetX(dir);
                        const int nz = it.z + rcGetDirOffsetY(dir);
                        const auto n = static_cast<int32_t>(chf.cells[nx + nz * w].index) + con;
                        if (chf.areas[n] == RC_NULL_AREA || label[static_cast<std::size_t>(n)] >= 0) continue;
                        label[static_cast<std::size_t>(n)] = id;
                        stack.push_back({nx, nz, n});
                    }
                }
                sizes.push_back(size);
            }
        }
    }
    // Must come before the choice below: max_element on an empty list returns its end, which is no
    // valid index.
    if (sizes.empty()) {
        error = "nothing in the scene is walkable";
        return false;
    }
    std::vector<uint8_t> keep(sizes.size(), 0);
    if (settings.seeds.empty()) {
        // Without seeds the island with the most spans is kept; among equals, the first found.
        keep[static_cast<std::size_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin())] = 1;
    } else {
        for (const Vector3& seed : settings.seeds) {
            const int span = SpanUnder(chf, seed, settings.agentRadius);
            // One seed without a floor fails the bake instead of quietly leaving out the area it
            // was meant to keep.
            if (span < 0) {
                error = "the seed point " + PointText(seed) + " stands on no walkable surface";
                return false;
            }
            // SpanUnder returns walkable spans, and those were all labelled above, so the label is
            // a valid index. Several seeds may share an island.
            keep[static_cast<std::size_t>(label[static_cast<std::size_t>(span)])] = 1;
        }
    }
    for (int i = 0; i < chf.spanCount; ++i) {
        const int32_t l = label[static_cast<std::size_t>(i)];
        // The spans stay in place and merely lose their area, so indices and connections in the
        // field remain valid.
        if (l >= 0 && !keep[static_cast<std::size_t>(l)]) chf.areas[i] = RC_NULL_AREA;
    }
    return true;
}

void Fail(std::string& error, const char* stage, const BakeContext& ctx) {
    error = std::string(stage) + " failed";
    if (!ctx.errors.empty()) error += ": " + ctx.errors;
}

}  // namespace

// Rotates the three half extents into world axes and shares the corner and face code with box
// colliders.
void NavMeshSourceGeometry::AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    AddBoxAxes(*this, center, rotation * Vector3(halfExtents.x, 0, 0), rotation * Vector3(0, halfExtents.y, 0),
               rotation * Vector3(0, 0, halfExtents.z));
}

void CollectNavMeshGeometry(const Engine& engine, const Scene* scene, const NavMeshBuildSettings& settings,
                            NavMeshSourceGeometry& out) {
    for (const SceneObject* o : engine.liveObjects()) {
        // A null scene takes in the objects of all scenes. Geometry is appended, so whatever `out`
        // already holds is baked along with it.
        if (!o->activeInHierarchy() || (scene && o->scene() != scene)) continue;
        if ((LayerBit(o->layer()) & settings.layerMask) == 0) continue;
        if (Moves(*o)) continue;
        bool any = false;
        for (const Collider* c : o->GetComponents<Collider>()) {
            // Triggers stop nobody, and a character controller is the body of something that
            // walks.
            if (!c->enabled() || c->isTrigger || dynamic_cast<const CharacterController*>(c)) continue;
            // The call stands first because || stops at a true left side; the other way round, an
            // object's second collider would be left out.
            any = AddCollider(out, *c) || any;
        }
        // Colliders win over the rendered mesh, so an object with both is not baked twice. If its
        // colliders are all disabled or triggers, the rendered mesh is used.
        if (any) continue;
        if (const MeshRenderer* r = o->GetComponent<MeshRenderer>(); r && r->enabled()) {
            if (const Mesh* m = r->mesh()) AddMeshTriangles(out, WorldMatrix(*o), m->vertices, m->indices, *o);
        }
    }
}

uint64_t NavMeshSourceKey(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings) {
    uint64_t h = 1469598103934665603ull;
    // Folds bytes in one at a time, so their order matters as well as their values. An empty list
    // adds nothing, as the loop does not run.
    auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    // A change to the baking code or to Detour's data format changes the key, which makes meshes
    // saved earlier count as stale.
    const uint64_t versions[] = {kBakeVersion, static_cast<uint64_t>(DT_NAVMESH_VERSION)};
    mix(versions, sizeof versions);
    // The settings go in as given, before defaults are filled in: cell size 0 and an explicit half
    // radius bake the same mesh but have different keys.
    const float numbers[] = {settings.agentRadius, settings.agentHeight, settings.agentClimb, settings.agentSlope,
                             settings.cellSize,    settings.cellHeight,  settings.minRegionArea};
    mix(numbers, sizeof numbers);
    mix(&settings.layerMask, sizeof settings.layerMask);
    for (const Vector3& s : settings.seeds) mix(&s, sizeof s);
    // The lengths separate the lists; otherwise bytes moved from the end of one to the start of
    // the next could give the same key.
    const uint64_t sizes[] = {geometry.vertices.size(), geometry.indices.size(), settings.seeds.size()};
    mix(sizes, sizeof sizes);
    mix(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vector3));
    mix(geometry.indices.data(), geometry.indices.size() * sizeof(int32_t));
    return h;
}

// Checks the input, converts sizes to cells, runs the library's stages and packs the outcome. Null
// comes with a reason in `error`; the intermediate objects are freed by their owners on each way
// out.
std::unique_ptr<NavMesh> BakeNavMesh(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings,
                                     std::string& error) {
    const NavMeshBuildSettings& st = settings;
    // Zero or less means "choose": radius 0.5 gives cells 0.25 wide and 0.125 high.
    const float cs = st.cellSize > 0 ? st.cellSize : st.agentRadius / 2.0f;
    const float ch = st.cellHeight > 0 ? st.cellHeight : cs * 0.5f;
    // Written as !(x > 0) rather than x <= 0 because comparisons with NaN are false, so this form
    // refuses NaN too.
    if (!(st.agentRadius > 0) || !(st.agentHeight > 0) || !(st.agentClimb >= 0) || !(st.agentSlope >= 0) ||
        !(st.agentSlope < 90) || !(st.minRegionArea >= 0) || !std::isfinite(st.agentRadius) ||
        !std::isfinite(st.agentHeight) || !std::isfinite(st.agentClimb) || !std::isfinite(st.minRegionArea) ||
        !(cs > 0) || !(ch > 0) || !std::isfinite(cs) || !std::isfinite(ch)) {
        error = "the agent's radius and height must be above 0, its step 0 or more and its slope below 90 degrees";
        return nullptr;
    }
    for (const Vector3& seed : st.seeds) {
        if (!Finite(seed)) {
            error = "a seed point is not finite";
            return nullptr;
        }
    }
    const auto& verts = geometry.vertices;
    const auto& tris = geometry.indices;
    if (tris.empty() || verts.empty()) {
        error = "the scene has no static colliders or meshes to bake";
        return nullptr;
    }
    if (tris.size() % 3 != 0) {
        error = "the triangle list's length is not a multiple of 3";
        return nullptr;
    }
    const auto vertexCount = static_cast<int64_t>(verts.size());
    // The library reads vertices by index without checking, so a bad index here would read past
    // the array.
    for (int32_t i : tris) {
        if (i < 0 || i >= vertexCount) {
            error = "a triangle refers past the vertices";
            return nullptr;
        }
    }
    // The flat array holds three floats per vertex, and the library counts in int.
    if (vertexCount > INT32_MAX / 3) {
        error = "too many vertices";
        return nullptr;
    }
    std::vector<float> flat(verts.size() * 3);
    for (std::size_t i = 0; i < verts.size(); ++i) {
        if (!Finite(verts[i])) {
            error = "a vertex is not finite";
            return nullptr;
        }
        flat[i * 3] = verts[i].x;
        flat[i * 3 + 1] = verts[i].y;
        flat[i * 3 + 2] = verts[i].z;
    }
    const int nv = static_cast<int>(verts.size());
    const int nt = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = st.agentSlope;
    // Rounded against the agent: height and radius up, step down, so the mesh does not promise
    // room that is missing. Height 2, step 0.4 and radius 0.5 with cells of 0.25 by 0.125 become
    // 16, 3 and 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cs);
    cfg.maxSimplificationError = kMaxEdgeError;
    cfg.minRegionArea = static_cast<int>(st.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / (cs * cs));
    cfg.maxVertsPerPoly = kVertsPerPolygon;
    cfg.detailSampleDist = cs * kDetailSampleCells;
    cfg.detailSampleMaxError = ch;
    rcCalcBounds(flat.data(), nv, cfg.bmin, cfg.bmax);
    // Cells on a grid fixed in the world: a surface at a whole number of cell
    // heights is then found exactly, wherever the lowest triangle lies.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / ch) * ch;
    // Room above the highest floor for an agent standing on it.
    cfg.bmax[1] += st.agentHeight;
    // Worked out in double and tested before any conversion to int, where a huge extent would
    // overflow. At 0.25 cells a scene of 1000 x 1000 units makes 16 million columns and passes;
    // 3000 x 3000 makes 144 million and is refused, although each side is just 12000.
    const double gw = std::ceil((double(cfg.bmax[0]) - cfg.bmin[0]) / cs);
    const double gh = std::ceil((double(cfg.bmax[2]) - cfg.bmin[2]) / cs);
    const double gy = std::ceil((double(cfg.bmax[1]) - cfg.bmin[1]) / cs);
    if (gw > kMaxGridSide || gh > kMaxGridSide || gy > kMaxGridSide || gw * gh > double(kMaxGridCells) ||
        (double(cfg.bmax[1]) - cfg.bmin[1]) / ch > 65000.0) {
        error = "the scene is too large for a cell size of " + FormatFloat(cs) + " (" + FormatInt(int64_t(gw)) +
                " x " + FormatInt(int64_t(gh)) + " cells)";
        return nullptr;
    }
    // The compact field stores the free height above a floor in 8 bits, so an agent taller than
    // 255 cells would find no room anywhere.
    if (cfg.walkableHeight > 255 || cfg.walkableClimb > 255) {
        error = "the agent's height and step must be below 255 cell heights";
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
    // The library rounds to the nearest cell, so a scene 0.1 wide with 0.25 cells would get a
    // width of 0.
    cfg.width = std::max(cfg.width, 1);
    cfg.height = std::max(cfg.height, 1);

    BakeContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch)) {
        Fail(error, "making the height field", ctx);
        return nullptr;
    }
    // Marking changes just the triangles that face up and are flat enough; the rest keep the null
    // area. Those are still rasterized, as walls and obstacles. This is why the winding of the
    // source triangles matters.
    std::vector<uint8_t> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, flat.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, flat.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
        Fail(error, "sampling the triangles", ctx);
        return nullptr;
    }
    // This filter lets agents step onto low obstacles such as kerbs. It has to run before the
    // ledge filter, whose result it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        Fail(error, "compacting the height field", ctx);
        return nullptr;
    }
    // Later stages read the compact field alone, so the memory of the larger one is given back
    // early.
    solid.reset();
    // Pulls the walkable area back from walls and drops by the agent's radius, so queries can
    // treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        Fail(error, "keeping the agent's radius from walls", ctx);
        return nullptr;
    }
    // After erosion, because a gap too narrow for the agent separates two rooms only once its
    // floor is eroded away. It sets `error` itself, so Fail is not called.
    if (!RemoveIslands(*chf, st, error)) return nullptr;
    // Region building grows regions from this distance field and fails without it.
    if (!rcBuildDistanceField(&ctx, *chf)) {
        Fail(error, "the distance field", ctx);
        return nullptr;
    }
    // The border size is 0 since the whole scene is a single tile with no neighbours to match.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Fail(error, "splitting into regions", ctx);
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        Fail(error, "tracing the outlines", ctx);
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        Fail(error, "making polygons", ctx);
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    // Takes its heights from the compact field, which must therefore live until here.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        Fail(error, "the detail mesh", ctx);
        return nullptr;
    }
    // A flat surface is sampled as the top of the cell above it (see the
    // bounds above), and the library lifts the detail heights by one more
    // cell: both are taken back so that agents stand on the surface.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= 2 * ch;
    // The library drops regions below minRegionArea, so an island that RemoveIslands kept may
    // still end without polygons.
    if (poly->npolys == 0) {
        error = "nothing walkable is left once the agent's radius is kept from the walls";
        return nullptr;
    }
    // Polygons refer to vertices by 16-bit index, and 0xffff marks an unused corner.
    if (poly->nverts >= 0xffff) {
        error = "the mesh has too many vertices (" + FormatInt(poly->nverts) + "); bake with larger cells";
        return nullptr;
    }
    // Every polygon is "Walkable"; a polygon's flags are its area's bit.
    for (int i = 0; i < poly->npolys; ++i) {
        poly->areas[i] = static_cast<unsigned char>(kWalkableNavArea);
        // 1 << 0 is 1, the bit an area mask must contain to use the polygon. Left at 0, the flags
        // would match no query.
        poly->flags[i] = static_cast<unsigned short>(1u << kWalkableNavArea);
    }
    // The parameters point into poly and detail without owning them, so both must outlive
    // dtCreateNavMeshData.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    // Polygon heights are counted in cells from bmin, so lowering it by ch takes back their one
    // extra cell. Detail vertices hold world heights and were corrected directly above.
    params.bmin[1] -= ch;
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the navigation mesh's data could not be made";
        return nullptr;
    }
    // Detour allocated the block, so dtFree must release it; that happens on return, once
    // FromBytes has read it.
    std::unique_ptr<unsigned char, void (*)(void*)> owned(data, dtFree);
    return NavMesh::FromBytes(std::span<const uint8_t>(data, static_cast<std::size_t>(size)), error);
}

}  // namespace platform
