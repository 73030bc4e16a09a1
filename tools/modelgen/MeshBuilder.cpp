/*
 * Turns simple shapes into indexed triangles, grouped by material. Material, Joint, Swatch, Planar
 * and Place set state that stays in force for the shapes added after them, so they have to be
 * called first. The shapes break down into quads and triangles that all end in Face, which places
 * them, fixes their winding, drops empty ones and appends the rest to the primitive that Part
 * finds. Build then hands out the collected mesh.
 */
#include "tools/modelgen/MeshBuilder.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

namespace modelgen {
namespace {

constexpr float kTau = 6.28318530717958647692f;

// Compares the squared length, so the limit is a length of about 1e-7. For a cross product, that
// length is twice the triangle's area.
bool Tiny(glm::vec3 v) { return glm::dot(v, v) < 1e-14f; }

}  // namespace

// Slot 5 is column 1, row 1, which gives (0.375, 0.375).
glm::vec2 SwatchUv(int slot) { return {(static_cast<float>(slot % 4) + 0.5f) / 4, (static_cast<float>(slot / 4) + 0.5f) / 4}; }

MeshBuilder::MeshBuilder(std::string name, bool skinned) {
    mesh_.name = std::move(name);
    mesh_.skinned = skinned;
}

void MeshBuilder::Material(int material) { material_ = material; }
void MeshBuilder::Joint(int joint) { joint_ = joint; }
// Swatch and Planar switch each other off; the later call decides how the next faces are coloured.
void MeshBuilder::Swatch(int slot) {
    swatch_ = true;
    slot_ = slot;
}
void MeshBuilder::Planar(float metres) {
    swatch_ = false;
    metres_ = metres;
}
void MeshBuilder::Place(const glm::mat4& transform) {
    place_ = transform;
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling. It
    // needs a transform that can be inverted, so no axis may be scaled to zero.
    normalPlace_ = glm::inverseTranspose(glm::mat3(transform));
}

// Keeps one primitive per material, in order of first use; going back to an earlier material adds
// to its old part. The reference holds only until the next new part, as the list may move when it
// grows.
Primitive& MeshBuilder::Part() {
    for (Primitive& p : mesh_.primitives) {
        if (p.material == material_) return p;
    }
    mesh_.primitives.push_back({});
    mesh_.primitives.back().material = material_;
    return mesh_.primitives.back();
}

// Projects along the normal's largest axis, with ties going to Y, then X. Only the relative sizes
// count, so `n` needs neither unit length nor the right sign. With n = (0, 0, 1) and metres_ =
// 0.5, the point (1, 0.25, 0) gets (2, -0.5). Height is negated because v runs downward in glTF.
glm::vec2 MeshBuilder::FlatUv(glm::vec3 p, glm::vec3 n) const {
    const glm::vec3 a = glm::abs(n);
    glm::vec2 plane;
    if (a.y >= a.x && a.y >= a.z) plane = {p.x, p.z};
    else if (a.x >= a.z) plane = {p.z, -p.y};
    else plane = {p.x, -p.y};
    return plane / metres_;
}

void MeshBuilder::Face(std::array<glm::vec3, 4> p, std::array<glm::vec3, 4> n, std::array<glm::vec2, 4> uv,
                       int corners, glm::vec3 facing, bool flat) {
    for (int i = 0; i < corners; ++i) {
        p[i] = glm::vec3(place_ * glm::vec4(p[i], 1));
        n[i] = Tiny(n[i]) ? n[i] : glm::normalize(normalPlace_ * n[i]);
    }
    facing = normalPlace_ * facing;
    glm::vec3 g = glm::cross(p[1] - p[0], p[2] - p[0]);
    // When the first three corners span no area, as where a quad has shrunk to a triangle, the
    // other half still gives the normal.
    if (Tiny(g) && corners == 4) g = glm::cross(p[2] - p[0], p[3] - p[0]);
    if (Tiny(g)) return;
    // Winding follows `facing`, not the order the corners came in, so a mirrored placement comes
    // out right too.
    if (glm::dot(g, facing) < 0) {
        // Reverse the corners after the first.
        for (int i = 1, j = corners - 1; i < j; ++i, --j) {
            std::swap(p[i], p[j]);
            std::swap(n[i], n[j]);
            std::swap(uv[i], uv[j]);
        }
        g = -g;
    }
    const glm::vec3 faceNormal = glm::normalize(g);
    Primitive& part = Part();
    const std::size_t base = part.vertices.size();
    // Indexes are 16-bit, so 65535 is the highest corner a part can address. The test leaves room
    // for four corners even when a triangle is added.
    if (base + 4 > 65536) throw std::length_error("mesh part over 65536 corners: " + mesh_.name);
    for (int i = 0; i < corners; ++i) {
        Vertex v;
        v.position = p[i];
        v.normal = flat || Tiny(n[i]) ? faceNormal : n[i];
        v.uv = swatch_ ? SwatchUv(slot_) : uv[i];
        // The joint is stored in one byte, so it must lie between 0 and 255, and it carries the
        // full weight.
        v.joints = {static_cast<uint8_t>(joint_), 0, 0, 0};
        v.weights = {1, 0, 0, 0};
        part.vertices.push_back(v);
    }
    auto tri = [&](int a, int b, int c) {
        // A quad with two equal corners leaves one real triangle; the empty one gets no indexes.
        if (Tiny(glm::cross(p[b] - p[a], p[c] - p[a]))) return;
        part.indices.push_back(static_cast<uint16_t>(base + a));
        part.indices.push_back(static_cast<uint16_t>(base + b));
        part.indices.push_back(static_cast<uint16_t>(base + c));
    };
    tri(0, 1, 2);
    if (corners == 4) tri(0, 2, 3);
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 facing) {
    // Flat texture coordinates come from the placed corners and the face's
    // normal, which only Face knows; work them out there.
    std::array<glm::vec3, 4> p{a, b, c, d};
    std::array<glm::vec2, 4> uv{};
    const glm::vec3 g = glm::cross(b - a, c - a);
    const glm::vec3 n = normalPlace_ * (Tiny(g) ? glm::cross(c - a, d - a) : g);
    for (int i = 0; i < 4; ++i) uv[i] = FlatUv(glm::vec3(place_ * glm::vec4(p[i], 1)), n);
    Face(p, {}, uv, 4, facing, true);
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 facing) {
    // The fourth corner only fills the array; Face is told to use three.
    std::array<glm::vec3, 4> p{a, b, c, c};
    std::array<glm::vec2, 4> uv{};
    const glm::vec3 n = normalPlace_ * glm::cross(b - a, c - a);
    for (int i = 0; i < 3; ++i) uv[i] = FlatUv(glm::vec3(place_ * glm::vec4(p[i], 1)), n);
    Face(p, {}, uv, 3, facing, true);
}

// Each face is turned away from the average of the corners, so the table only has to walk around a
// face, in either direction. This relies on the block being convex, or nearly so.
void MeshBuilder::Block(const std::array<glm::vec3, 8>& c) {
    glm::vec3 centre(0);
    for (const glm::vec3& p : c) centre += p / 8.0f;
    static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        const glm::vec3 mid = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) / 4.0f;
        Quad(c[f[0]], c[f[1]], c[f[2]], c[f[3]], mid - centre);
    }
}

void MeshBuilder::Box(glm::vec3 lo, glm::vec3 hi) { Tapered(lo, hi, glm::vec2(1)); }

// The second component of the vec2 values is Z. A box from x = -1 to 1 with a top scale of 0.5 and
// a shift of 0.25 has its top from x = -0.25 to 0.75.
void MeshBuilder::Tapered(glm::vec3 lo, glm::vec3 hi, glm::vec2 topScale, glm::vec2 topShift) {
    const glm::vec2 mid((lo.x + hi.x) / 2, (lo.z + hi.z) / 2);
    const glm::vec2 half((hi.x - lo.x) / 2, (hi.z - lo.z) / 2);
    std::array<glm::vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        const bool top = i & 2;
        const glm::vec2 h = top ? half * topScale : half;
        const glm::vec2 m = top ? mid + topShift : mid;
        c[i] = {i & 1 ? m.x + h.x : m.x - h.x, top ? hi.y : lo.y, i & 4 ? m.y + h.y : m.y - h.y};
    }
    Block(c);
}

void MeshBuilder::Lathe(std::initializer_list<glm::vec2> profileList, int sides, glm::vec3 centre) {
    const std::vector<glm::vec2> profile(profileList);
    float widest = 0;
    for (glm::vec2 p : profile) widest = std::max(widest, p.x);
    // A whole number of repeats makes the texture meet itself at the seam. Radius 0.5 with 0.5 m
    // per repeat gives 6.28, rounded to 6; thin shapes get at least one.
    const float around = std::max(1.0f, std::round(kTau * widest / metres_));
    auto at = [&](glm::vec2 rp, int i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
        return centre + glm::vec3(rp.x * std::cos(a), rp.y, rp.x * std::sin(a));
    };
    auto radial = [&](int i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
        return glm::vec3(std::cos(a), 0, std::sin(a));
    };
    for (std::size_t s = 0; s + 1 < profile.size(); ++s) {
        const glm::vec2 p0 = profile[s], p1 = profile[s + 1];
        // The band's slope tilts its normals up or down; smooth around the axis.
        const glm::vec2 t = p1 - p0;
        // Points away from the axis only when the profile runs upward: a step of (1, 1) gives
        // (0.71, -0.71), out and down. Neighbouring points must differ, since a step of zero
        // length has no direction.
        const glm::vec2 out = glm::normalize(glm::vec2(t.y, -t.x));
        for (int i = 0; i < sides; ++i) {
            const glm::vec3 r0 = radial(i), r1 = radial(i + 1);
            const glm::vec3 n0 = r0 * out.x + glm::vec3(0, out.y, 0), n1 = r1 * out.x + glm::vec3(0, out.y, 0);
            const float u0 = around * static_cast<float>(i) / static_cast<float>(sides);
            const float u1 = around * static_cast<float>(i + 1) / static_cast<float>(sides);
            // Neighbouring sides share their normals and look round, while each band has its own,
            // which leaves a crease at every profile point.
            Face({at(p0, i), at(p0, i + 1), at(p1, i + 1), at(p1, i)}, {n0, n1, n1, n0},
                 {glm::vec2(u0, -p0.y / metres_), glm::vec2(u1, -p0.y / metres_), glm::vec2(u1, -p1.y / metres_),
                  glm::vec2(u0, -p1.y / metres_)},
                 4, n0 + n1, false);
        }
    }
    auto cap = [&](glm::vec2 rp, float up) {
        if (rp.x <= 0) return;
        const glm::vec3 mid = centre + glm::vec3(0, rp.y, 0);
        for (int i = 0; i < sides; ++i) Triangle(mid, at(rp, i), at(rp, i + 1), glm::vec3(0, up, 0));
    };
    cap(profile.front(), -1);
    cap(profile.back(), 1);
}

void MeshBuilder::Bipyramid(glm::vec3 centre, float radius, float down, float up, int sides) {
    const glm::vec3 top = centre + glm::vec3(0, up, 0), bottom = centre - glm::vec3(0, down, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 p0 = centre + radius * glm::vec3(std::cos(a0), 0, std::sin(a0));
        const glm::vec3 p1 = centre + radius * glm::vec3(std::cos(a1), 0, std::sin(a1));
        // The way from the centre to the middle of the face serves as the outward direction.
        Triangle(top, p0, p1, (top + p0 + p1) / 3.0f - centre);
        Triangle(bottom, p0, p1, (bottom + p0 + p1) / 3.0f - centre);
    }
}

// Returns a copy; the builder keeps its shapes and can go on adding.
MeshData MeshBuilder::Build() { return mesh_; }

}  // namespace modelgen
