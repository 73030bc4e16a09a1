/*
 * Builds the built-in shapes and derives, measures and checks the data of a mesh. MakePrimitive
 * runs one shape builder on an empty mesh, then turns the triangles outward, then measures the
 * box, so the builders need not care about winding. PrimitiveMesh makes those shapes once and
 * hands out shared pointers. The vertex streams are public and nothing here watches them: after
 * editing them, the caller recalculates bounds or normals and marks the change itself.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/NumberText.h"

namespace platform {

namespace {

// Atomic so that meshes constructed on different threads still get different numbers; counting
// from 1 leaves 0 unused.
std::atomic<uint64_t> gNextMeshUid{1};

constexpr float kPi = 3.14159265358979f;

// Turns every triangle so that its front faces along its vertices' normals.
void OrientOutward(Mesh& m) {
    // Written as t + 2 < size because size - 2 would wrap round for an empty list.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
        const Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        // In the left-handed space this cross product points to the side from which the corners
        // run clockwise, the front. A negative dot product with the summed normals means the front
        // looks inward, and swapping two corners reverses it. Just the sign matters, so the sum
        // needs no averaging.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// Takes the corners in order around the edge and splits the quad along a-c. Either direction will
// do, since OrientOutward settles the winding afterwards.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Each face gets four vertices of its own, 24 in all, because neighbouring faces need different
// normals and texture coordinates at the same corner.
void MakeBox(Mesh& m) {
    struct Face {
        Vector3 normal, right, down;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (int i = 0; i < 4; ++i) {
            // The corners run (0, 0), (1, 0), (1, 1), (0, 1), the order around the edge that
            // AddQuad expects. On the first face corner 0 is (-0.5, 0.5, -0.5), its top left.
            const float u = (i == 1 || i == 2) ? 1.0f : 0.0f;
            const float v = (i >= 2) ? 1.0f : 0.0f;
            m.vertices.push_back(f.normal * 0.5f + f.right * (u - 0.5f) + f.down * (v - 0.5f));
            m.normals.push_back(f.normal);
            m.uv.emplace_back(u, v);
        }
        AddQuad(m, base, base + 1, base + 2, base + 3);
    }
}

void MakePlane(Mesh& m) {
    constexpr int n = 10;
    // Eleven points a side make ten cells, 121 vertices in all.
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float fx = static_cast<float>(x) / n, fz = static_cast<float>(z) / n;
            m.vertices.emplace_back(fx * 10 - 5, 0, fz * 10 - 5);
            m.normals.emplace_back(0, 1, 0);
            // Row 0 of the texture is the top of the picture, so v is flipped to put that edge at
            // the far side, z = 5.
            m.uv.emplace_back(fx, 1 - fz);
        }
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // Rows are n + 1 = 11 vertices apart: the cell x = 2, z = 1 starts at 13 and uses 13,
            // 14, 25 and 24.
            const auto i = static_cast<uint32_t>(z * (n + 1) + x);
            AddQuad(m, i, i + 1, i + n + 2, i + n + 1);
        }
    }
}

// A sphere of radius 0.5, or a capsule: two half spheres `stretch` apart.
void MakeRound(Mesh& m, float stretch) {
    constexpr int segments = 24, rings = 16;
    auto addRow = [&](float theta, float offset) {
        const float y = std::cos(theta), ring = std::sin(theta);
        // The last vertex of a row repeats the position of the first with u = 1 instead of 0;
        // without it the last segment would run the texture backwards across its whole width.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / segments;
            const Vector3 n(std::sin(phi) * ring, y, std::cos(phi) * ring);
            m.vertices.push_back(n * 0.5f + Vector3(0, offset, 0));
            m.normals.push_back(n.Normalized());
            m.uv.emplace_back(static_cast<float>(s) / segments, theta / kPi);
        }
    };
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / rings;  // 0 at the top
        if (stretch > 0 && r == rings / 2) {
            // The equator twice, once for each half, with the straight side between.
            addRow(theta, stretch * 0.5f);
            // Both equator rows have v = 0.5, so the straight side shows one line of the texture
            // stretched along its height.
            addRow(theta, -stretch * 0.5f);
            continue;
        }
        addRow(theta, stretch * 0.5f * (r < rings / 2 ? 1.0f : -1.0f));
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    // Counted from the vertices because a capsule has 18 rows and a sphere 17.
    const auto rowCount = static_cast<uint32_t>(m.vertices.size() / row);
    for (uint32_t r = 0; r + 1 < rowCount; ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * row + s;
            AddQuad(m, a, a + 1, a + row + 1, a + row);
        }
    }
    // Drop the triangles that collapse at the poles.
    std::vector<uint32_t> kept;
    kept.reserve(m.indices.size());
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
        // A threshold rather than zero, since the sine of a rounded pi leaves the bottom row a
        // hair away from a single point. The smallest real triangles here are around 6e-6, far
        // above it.
        if (Vector3::Cross(b - a, c - a).SqrMagnitude() < 1e-12f) continue;
        kept.insert(kept.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    }
    m.indices = std::move(kept);
}

}  // namespace

Mesh::Mesh() : uid_(gNextMeshUid.fetch_add(1)) {}

Mesh::SubMesh Mesh::subMesh(std::size_t i) const {
    // With no parts listed, any index gives the whole list; otherwise an index past the end gives
    // an empty range, which draws nothing.
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
}

void Mesh::MarkChanged() { ++version_; }

// Also measures the skin reach, so vertices, joint sets, weights and bind poses must all be filled
// in before the call.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        skinReach_ = 0;
        return;
    }
    // Starts from a real vertex so that the origin does not creep into the box: x from 2 to 6
    // gives centre 4 and extent 2.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    skinReach_ = 0;
    if (boneIndices.size() == vertices.size() && boneWeights.size() == vertices.size()) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Vector4& w = boneWeights[i];
            const float ws[4] = {w.x, w.y, w.z, w.w};
            // On equal weights the first slot wins.
            const std::size_t most = static_cast<std::size_t>(std::max_element(ws, ws + 4) - ws);
            const uint16_t joint = boneIndices[i][most];
            // Joints without a bind pose are skipped, so this can run on data that Validate would
            // reject.
            if (joint >= bindposes.size()) continue;
            // The joint sits at the origin of its own space: its bind position is the
            // inverse bind matrix's inverse applied to zero.
            const Vector3 jointAt = bindposes[joint].Inverse().GetPosition();
            skinReach_ = std::max(skinReach_, Vector3::Distance(vertices[i], jointAt));
        }
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::Zero());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalized: its length is twice the triangle's area, so larger triangles weigh
        // more in the shared normal.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex with no usable triangle has a zero sum, which has no direction, and gets up
    // instead.
    for (Vector3& n : normals) n = n.SqrMagnitude() > 0 ? n.Normalized() : Vector3::Up();
}

// Reports the first problem found, in the order of the checks below.
std::string Mesh::Validate() const {
    const std::size_t n = vertices.size();
    auto count = [&](std::size_t got, const char* what) -> std::string {
        if (got == 0 || got == n) return {};
        return std::string("it has ") + FormatInt(static_cast<int64_t>(got)) + " " + what + " for " +
               FormatInt(static_cast<int64_t>(n)) + " vertices";
    };
    for (std::string e : {count(normals.size(), "normals"), count(uv.size(), "texture coordinates"),
                          count(boneIndices.size(), "joint sets"), count(boneWeights.size(), "weight sets")}) {
        if (!e.empty()) return e;
    }
    if (boneIndices.empty() != boneWeights.empty()) return "it has joints without weights or weights without joints";
    if (indices.size() % 3 != 0) return "its index count is not a multiple of three";
    for (uint32_t i : indices) {
        if (i >= n) return "the index " + FormatInt(i) + " is past its " + FormatInt(static_cast<int64_t>(n)) + " vertices";
    }
    for (const SubMesh& s : subMeshes) {
        // Added in 64 bits because the 32-bit sum could wrap: a start of 4294967295 plus 3 would
        // become 2 and pass.
        if (static_cast<uint64_t>(s.indexStart) + s.indexCount > indices.size() || s.indexCount % 3 != 0) {
            return "a part lies outside its index list";
        }
    }
    if (bindposes.size() > kMaxJoints) {
        return "it has " + FormatInt(static_cast<int64_t>(bindposes.size())) + " joints, more than " +
               FormatInt(static_cast<int64_t>(kMaxJoints));
    }
    for (const auto& joints : boneIndices) {
        for (uint16_t j : joints) {
            // Without bind poses the mesh does not count as skinned, so its joint numbers are not
            // checked.
            if (j >= bindposes.size() && !bindposes.empty()) {
                return "a vertex names the joint " + FormatInt(j) + " of its " +
                       FormatInt(static_cast<int64_t>(bindposes.size()));
            }
        }
    }
    return {};
}

std::unique_ptr<Mesh> Mesh::MakePrimitive(PrimitiveType type) {
    auto m = std::make_unique<Mesh>();
    switch (type) {
    case PrimitiveType::None: return nullptr;
    case PrimitiveType::Box: m->SetName("Box"); MakeBox(*m); break;
    case PrimitiveType::Sphere: m->SetName("Sphere"); MakeRound(*m, 0); break;
    case PrimitiveType::Capsule: m->SetName("Capsule"); MakeRound(*m, 1); break;
    case PrimitiveType::Plane: m->SetName("Plane"); MakePlane(*m); break;
    }
    // Needs the normals and indices of the finished shape.
    OrientOutward(*m);
    m->RecalculateBounds();
    return m;
}

const Mesh* PrimitiveMesh(PrimitiveType type) {
    static std::once_flag once;
    static std::unique_ptr<Mesh> shapes[5];
    // Concurrent first callers wait until all four shapes exist. Slot 0, for None, stays null.
    std::call_once(once, [] {
        for (int i = 1; i < 5; ++i) shapes[i] = Mesh::MakePrimitive(static_cast<PrimitiveType>(i));
    });
    const auto i = static_cast<int>(type);
    return i > 0 && i < 5 ? shapes[i].get() : nullptr;
}

}  // namespace platform
