// Weapons and small items. Weapons are built at their grip, pointing up
// (+Y), so a hand holds them at the origin; the potion and the coin stand
// on their base.

#include <glm/gtc/matrix_transform.hpp>

#include "tools/modelgen/MeshBuilder.h"
#include "tools/modelgen/ModelCatalog.h"

namespace modelgen {
namespace {

// Wraps one mesh in a model with a single root node. The callback adds its materials and mesh to
// the model and returns the mesh's index, which the root then refers to. It is a plain function
// pointer, so a lambda passed here cannot capture anything.
Model Single(const std::string& file, const std::string& root, int (*mesh)(Model&)) {
    Model m;
    m.name = file;
    const int node = m.AddNode(root, -1);
    m.nodes[static_cast<std::size_t>(node)].mesh = mesh(m);
    return m;
}

}  // namespace

int SwordMesh(Model& model) {
    MeshBuilder b("Sword");
    b.Material(UseLook(model, Look::Leather));
    b.Box({-0.018f, -0.07f, -0.018f}, {0.018f, 0.07f, 0.018f});
    b.Material(UseLook(model, Look::Gold));
    // Reaches from y = -0.115 to -0.07, so its upper point just touches the bottom of the grip.
    b.Bipyramid({0, -0.09f, 0}, 0.032f, 0.025f, 0.02f, 6);
    b.Material(UseLook(model, Look::Iron));
    b.Tapered({-0.1f, 0.07f, -0.025f}, {0.1f, 0.1f, 0.025f}, {1.0f, 0.8f});
    b.Material(UseLook(model, Look::Steel));
    b.Tapered({-0.03f, 0.1f, -0.008f}, {0.03f, 0.78f, 0.008f}, {0.8f, 0.6f});
    // Starts exactly where the blade ends: 0.03 * 0.8 = 0.024 and 0.008 * 0.6 = 0.0048. Change the
    // blade's size or taper and these must follow. A top scale of zero gathers the upper corners
    // in one point, and Face drops the empty top.
    b.Tapered({-0.024f, 0.78f, -0.0048f}, {0.024f, 0.9f, 0.0048f}, {0, 0});
    return model.AddMesh(b.Build());
}

int BowMesh(Model& model) {
    MeshBuilder b("Bow");
    b.Material(UseLook(model, Look::Leather));
    b.Box({-0.02f, -0.07f, -0.022f}, {0.02f, 0.07f, 0.026f});
    b.Material(UseLook(model, Look::Wood));
    b.Planar(0.5f);
    // Each limb bends back toward the string: the tip 0.15 m behind the grip.
    constexpr int kSegments = 4;
    constexpr float kReach = 0.65f, kDraw = 0.15f;
    // A parabola in the YZ plane: s = 0 gives (0, 0.06, 0) inside the grip, s = 0.5 gives (0,
    // 0.355, -0.0375) and s = 1 the tip at (0, 0.65, -0.15).
    auto curve = [&](float s) { return glm::vec3(0, 0.06f + (kReach - 0.06f) * s, -kDraw * s * s); };
    for (float side : {1.0f, -1.0f}) {
        for (int i = 0; i < kSegments; ++i) {
            const float s0 = static_cast<float>(i) / kSegments, s1 = static_cast<float>(i + 1) / kSegments;
            glm::vec3 a = curve(s0), c = curve(s1);
            a.y *= side;
            c.y *= side;
            const glm::vec3 d = c - a;
            const float len = glm::length(d);
            const float tilt = std::atan2(d.z, d.y);  // about +X: +Y turns toward +Z
            // Turns the segment first, then moves its foot to `a`. On the lower limb d.y is
            // negative, so the tilt passes a quarter turn and the segment points down.
            b.Place(glm::translate(glm::mat4(1), a) * glm::rotate(glm::mat4(1), tilt, glm::vec3(1, 0, 0)));
            const float w0 = 0.018f - 0.007f * s0, w1 = 0.018f - 0.007f * s1;
            // The top scale brings the segment to the width at which the next one starts. The
            // extra 4 mm overlaps the joint, which would otherwise open on the outside of the
            // bend.
            b.Tapered({-w0, 0, -w0 * 1.2f}, {w0, len + 0.004f, w0 * 1.2f}, {w1 / w0, w1 / w0});
        }
    }
    // The string is given in the bow's own coordinates, so the last segment's placement has to go
    // first.
    b.Unplace();
    b.Material(UseLook(model, Look::String));
    b.Box({-0.003f, -kReach, -kDraw - 0.003f}, {0.003f, kReach, -kDraw + 0.003f});
    return model.AddMesh(b.Build());
}

int StaffMesh(Model& model) {
    MeshBuilder b("Staff");
    b.Material(UseLook(model, Look::Wood));
    b.Planar(0.6f);
    b.Lathe({{0.02f, -0.75f}, {0.022f, 0.3f}, {0.026f, 0.95f}}, 6);
    b.Material(UseLook(model, Look::Iron));
    b.Lathe({{0.024f, -0.79f}, {0.024f, -0.74f}}, 6);
    b.Material(UseLook(model, Look::Gold));
    b.Lathe({{0.034f, 0.93f}, {0.034f, 0.99f}}, 6);
    // Three claws hold the gem.
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(120.0f * static_cast<float>(i));
        // Read from the right: lean the claw 20 degrees away from the axis, move its foot out to
        // the ring, then turn it to its third of the circle.
        b.Place(glm::rotate(glm::mat4(1), a, glm::vec3(0, 1, 0)) * glm::translate(glm::mat4(1), {0.03f, 0.98f, 0}) *
                glm::rotate(glm::mat4(1), glm::radians(-20.0f), glm::vec3(0, 0, 1)));
        b.Tapered({-0.008f, 0, -0.008f}, {0.008f, 0.14f, 0.008f}, {0.5f, 0.5f});
    }
    b.Unplace();
    b.Material(UseLook(model, Look::Gem));
    b.Bipyramid({0, 1.08f, 0}, 0.05f, 0.06f, 0.08f, 6);
    return model.AddMesh(b.Build());
}

Model SwordItem() { return Single("item_sword", "Sword", SwordMesh); }
Model BowItem() { return Single("item_bow", "Bow", BowMesh); }
Model StaffItem() { return Single("item_staff", "Staff", StaffMesh); }

Model PotionItem() {
    return Single("item_potion", "Potion", [](Model& m) {
        MeshBuilder b("Potion");
        b.Material(UseLook(m, Look::Potion));
        // Each radius stays below the glass at the same height (0.08 against 0.09 at y = 0.1), so
        // the liquid never pokes through.
        b.Lathe({{0.05f, 0.01f}, {0.075f, 0.035f}, {0.08f, 0.1f}, {0.064f, 0.135f}}, 10);
        b.Material(UseLook(m, Look::Cork));
        b.Lathe({{0.02f, 0.22f}, {0.024f, 0.29f}}, 8);
        // The glass last, so a renderer that keeps file order draws it over the liquid.
        b.Material(UseLook(m, Look::Glass));
        b.Lathe({{0.06f, 0}, {0.085f, 0.03f}, {0.09f, 0.1f}, {0.07f, 0.15f}, {0.028f, 0.18f}, {0.026f, 0.24f},
                 {0.032f, 0.25f}},
                10);
        return m.AddMesh(b.Build());
    });
}

Model CoinItem() {
    return Single("item_coin", "Coin", [](Model& m) {
        MeshBuilder b("Coin");
        b.Material(UseLook(m, Look::Gold));
        b.Lathe({{0.03f, -0.003f}, {0.03f, 0.003f}}, 16);
        // A raised square stamp on each face.
        b.Box({-0.011f, 0.003f, -0.011f}, {0.011f, 0.0042f, 0.011f});
        b.Box({-0.011f, -0.0042f, -0.011f}, {0.011f, -0.003f, 0.011f});
        return m.AddMesh(b.Build());
    });
}

}  // namespace modelgen
