// Dungeon tiles and props. A tile is one 2 x 2 m cell, origin at the centre
// of its floor, floor top at y = 0 over a 0.2 m slab; walls are 3 m high
// and 0.3 m thick along the cell's -Z edge (turn the tile to face other
// ways). Stone and brick repeat every 2 m, so tiles side by side line up.
// Props stand on their origin; moving parts (door leaf, chest lid, lever
// handle, torch flame) are child nodes pivoting where they hinge.

#include <glm/gtc/matrix_transform.hpp>

#include "tools/modelgen/MeshBuilder.h"
#include "tools/modelgen/ModelCatalog.h"

namespace modelgen {
namespace {

constexpr float kHalf = 1.0f;        // half a tile
constexpr float kSlab = 0.2f;        // floor thickness
constexpr float kWallHeight = 3.0f;
constexpr float kWallInner = -0.7f;  // the room side of a wall on the -Z edge

// A model of one mesh on its root node, and what builds that mesh.
struct Piece {
    Model model;
    MeshBuilder mesh;
    int root;
};

Piece Start(const std::string& file, const std::string& root) {
    Piece t{Model{}, MeshBuilder(root), 0};
    t.model.name = file;
    t.root = t.model.AddNode(root, -1);
    return t;
}
Model Finish(Piece& t) {
    t.model.nodes[static_cast<std::size_t>(t.root)].mesh = t.model.AddMesh(t.mesh.Build());
    return std::move(t.model);
}

void Floor(Piece& t) {
    t.mesh.Material(UseLook(t.model, Look::Stone));
    t.mesh.Planar(2 * kHalf);
    t.mesh.Box({-kHalf, -kSlab, -kHalf}, {kHalf, 0, kHalf});
}
void BackWall(Piece& t, float x0 = -kHalf, float x1 = kHalf, float y0 = 0, float y1 = kWallHeight) {
    t.mesh.Material(UseLook(t.model, Look::Brick));
    t.mesh.Planar(2 * kHalf);
    t.mesh.Box({x0, y0, -kHalf}, {x1, y1, kWallInner});
}

}  // namespace

Model FloorTile() {
    Piece t = Start("tile_floor", "Floor");
    Floor(t);
    return Finish(t);
}

Model WallTile() {
    Piece t = Start("tile_wall", "Wall");
    Floor(t);
    BackWall(t);
    return Finish(t);
}

Model CornerTile() {
    Piece t = Start("tile_corner", "Corner");
    Floor(t);
    BackWall(t);
    t.mesh.Box({-kHalf, 0, kWallInner}, {kWallInner, kWallHeight, kHalf});
    return Finish(t);
}

Model DoorTile() {
    Piece t = Start("tile_door", "Door");
    Floor(t);
    constexpr float kOpening = 0.6f, kTop = 2.2f;
    BackWall(t, -kHalf, -kOpening);
    BackWall(t, kOpening, kHalf);
    BackWall(t, -kOpening, kOpening, kTop);
    // The frame stands a little proud of the wall on the room side and into
    // the opening, so no face lies on a wall face; behind, it stops inside
    // the wall to stay within the cell.
    t.mesh.Material(UseLook(t.model, Look::DarkWood));
    t.mesh.Planar(1.0f);
    constexpr float kIn = 0.02f, kProud = 0.04f, kPost = 0.08f;
    constexpr float kBack = -kHalf + kIn, kFront = kWallInner + kProud;
    t.mesh.Box({-kOpening - kPost, 0, kBack}, {-kOpening + kIn, kTop, kFront});
    t.mesh.Box({kOpening - kIn, 0, kBack}, {kOpening + kPost, kTop, kFront});
    t.mesh.Box({-kOpening - kPost, kTop - kIn, kBack}, {kOpening + kPost, kTop + kPost, kFront});
    Model m = Finish(t);

    // The leaf swings about its hinge on the left post: turn the node about Y.
    const float width = 2 * (kOpening - kIn) - 0.02f;
    const int leaf = m.AddNode("DoorLeaf", t.root, {-(kOpening - kIn) + 0.01f, 0, (-kHalf + kWallInner) / 2});
    MeshBuilder b("DoorLeaf");
    b.Material(UseLook(m, Look::Wood));
    b.Planar(1.2f);
    b.Box({0, 0.005f, -0.04f}, {width, kTop - kIn - 0.005f, 0.04f});
    b.Material(UseLook(m, Look::Iron));
    for (float y : {0.35f, 1.75f}) b.Box({0.02f, y, -0.05f}, {width - 0.02f, y + 0.1f, 0.05f});
    b.Box({width - 0.2f, 1.0f, 0.05f}, {width - 0.13f, 1.07f, 0.08f});
    b.Box({width - 0.2f, 1.0f, -0.08f}, {width - 0.13f, 1.07f, -0.05f});
    m.nodes[static_cast<std::size_t>(leaf)].mesh = m.AddMesh(b.Build());
    return m;
}

Model StairTile() {
    // Five steps of 0.2 m rise and 0.4 m run climb 1 m toward -Z.
    Piece t = Start("tile_stair", "Stair");
    Floor(t);
    constexpr int kSteps = 5;
    constexpr float kRise = 0.2f, kRun = 2 * kHalf / kSteps;
    for (int i = 0; i < kSteps; ++i) {
        const float front = kHalf - kRun * static_cast<float>(i);
        t.mesh.Box({-kHalf, 0, front - kRun}, {kHalf, kRise * static_cast<float>(i + 1), front});
    }
    return Finish(t);
}

Model PitTile() {
    // A 1.4 m square shaft, 2 m deep, with spikes at the bottom.
    Piece t = Start("tile_pit", "Pit");
    constexpr float kHole = 0.7f, kDepth = 2.0f;
    t.mesh.Material(UseLook(t.model, Look::Stone));
    t.mesh.Planar(2 * kHalf);
    t.mesh.Box({-kHalf, -kSlab, -kHalf}, {kHalf, 0, -kHole});
    t.mesh.Box({-kHalf, -kSlab, kHole}, {kHalf, 0, kHalf});
    t.mesh.Box({-kHalf, -kSlab, -kHole}, {-kHole, 0, kHole});
    t.mesh.Box({kHole, -kSlab, -kHole}, {kHalf, 0, kHole});
    t.mesh.Material(UseLook(t.model, Look::DarkBrick));
    const float top = -kSlab, bottom = -kDepth;
    t.mesh.Quad({-kHole, bottom, -kHole}, {kHole, bottom, -kHole}, {kHole, top, -kHole}, {-kHole, top, -kHole}, {0, 0, 1});
    t.mesh.Quad({-kHole, bottom, kHole}, {kHole, bottom, kHole}, {kHole, top, kHole}, {-kHole, top, kHole}, {0, 0, -1});
    t.mesh.Quad({-kHole, bottom, -kHole}, {-kHole, bottom, kHole}, {-kHole, top, kHole}, {-kHole, top, -kHole}, {1, 0, 0});
    t.mesh.Quad({kHole, bottom, -kHole}, {kHole, bottom, kHole}, {kHole, top, kHole}, {kHole, top, -kHole}, {-1, 0, 0});
    t.mesh.Material(UseLook(t.model, Look::PitFloor));
    t.mesh.Quad({-kHole, bottom, -kHole}, {kHole, bottom, -kHole}, {kHole, bottom, kHole}, {-kHole, bottom, kHole},
                {0, 1, 0});
    t.mesh.Material(UseLook(t.model, Look::Iron));
    for (float x : {-0.4f, 0.0f, 0.4f}) {
        for (float z : {-0.4f, 0.0f, 0.4f}) {
            t.mesh.Tapered({x - 0.08f, bottom, z - 0.08f}, {x + 0.08f, bottom + 0.4f, z + 0.08f}, {0, 0});
        }
    }
    return Finish(t);
}

Model Chest() {
    Model m;
    m.name = "prop_chest";
    const int root = m.AddNode("Chest", -1);
    constexpr float kW = 0.4f, kD = 0.25f, kH = 0.4f;
    MeshBuilder b("Chest");
    b.Material(UseLook(m, Look::Wood));
    b.Planar(0.8f);
    b.Box({-kW, 0, -kD}, {kW, kH, kD});
    b.Material(UseLook(m, Look::Iron));
    for (float x : {-0.3f, 0.3f}) b.Box({x - 0.03f, 0, -kD - 0.005f}, {x + 0.03f, kH, kD + 0.005f});
    b.Material(UseLook(m, Look::Gold));
    b.Box({-0.05f, 0.27f, kD}, {0.05f, 0.37f, kD + 0.02f});
    m.nodes[static_cast<std::size_t>(root)].mesh = m.AddMesh(b.Build());

    // Hinged at the top of the back: a negative turn about X opens it.
    const int lid = m.AddNode("Lid", root, {0, kH, -kD});
    MeshBuilder l("Lid");
    l.Material(UseLook(m, Look::Wood));
    l.Planar(0.8f);
    l.Box({-kW, 0, 0}, {kW, 0.12f, 2 * kD});
    l.Tapered({-kW, 0.12f, 0}, {kW, 0.2f, 2 * kD}, {1, 0.6f});
    l.Material(UseLook(m, Look::Iron));
    for (float x : {-0.3f, 0.3f}) {
        l.Box({x - 0.03f, 0, -0.005f}, {x + 0.03f, 0.12f, 2 * kD + 0.005f});
        l.Tapered({x - 0.03f, 0.12f, -0.005f}, {x + 0.03f, 0.205f, 2 * kD + 0.005f}, {1, 0.6f});
    }
    m.nodes[static_cast<std::size_t>(lid)].mesh = m.AddMesh(l.Build());
    return m;
}

Model Barrel() {
    Model m;
    m.name = "prop_barrel";
    const int root = m.AddNode("Barrel", -1);
    MeshBuilder b("Barrel");
    b.Material(UseLook(m, Look::Wood));
    b.Planar(0.4f);
    b.Lathe({{0.24f, 0}, {0.28f, 0.15f}, {0.3f, 0.4f}, {0.28f, 0.65f}, {0.24f, 0.8f}}, 12);
    b.Material(UseLook(m, Look::Iron));
    b.Lathe({{0.265f, 0.05f}, {0.277f, 0.11f}}, 12);
    b.Lathe({{0.299f, 0.3f}, {0.304f, 0.36f}}, 12);
    b.Lathe({{0.304f, 0.44f}, {0.299f, 0.5f}}, 12);
    b.Lathe({{0.277f, 0.69f}, {0.265f, 0.75f}}, 12);
    m.nodes[static_cast<std::size_t>(root)].mesh = m.AddMesh(b.Build());
    return m;
}

Model Torch() {
    // Mounted on a wall: the origin is on the wall face, the torch leans
    // out along +Z. The flame's node is where a light belongs.
    Model m;
    m.name = "prop_torch";
    const int root = m.AddNode("Torch", -1);
    const glm::mat4 stick =
        glm::translate(glm::mat4(1), {0, 0, 0.16f}) * glm::rotate(glm::mat4(1), glm::radians(20.0f), glm::vec3(1, 0, 0));
    MeshBuilder b("Torch");
    b.Material(UseLook(m, Look::Iron));
    b.Box({-0.05f, -0.1f, 0}, {0.05f, 0.1f, 0.02f});
    b.Box({-0.015f, -0.02f, 0.02f}, {0.015f, 0.02f, 0.15f});
    b.Place(stick);
    b.Lathe({{0.033f, -0.02f}, {0.033f, 0.03f}}, 6);
    b.Material(UseLook(m, Look::DarkWood));
    b.Planar(0.3f);
    b.Lathe({{0.018f, -0.2f}, {0.026f, 0.2f}}, 6);
    b.Material(UseLook(m, Look::Leather));
    b.Lathe({{0.03f, 0.18f}, {0.04f, 0.27f}}, 6);
    m.nodes[static_cast<std::size_t>(root)].mesh = m.AddMesh(b.Build());

    const glm::vec3 tip(stick * glm::vec4(0, 0.33f, 0, 1));
    const int flame = m.AddNode("Flame", root, tip);
    MeshBuilder f("Flame");
    f.Material(UseLook(m, Look::Flame));
    f.Bipyramid({0, 0, 0}, 0.05f, 0.05f, 0.13f, 5);
    m.nodes[static_cast<std::size_t>(flame)].mesh = m.AddMesh(f.Build());
    return m;
}

Model Lever() {
    Model m;
    m.name = "prop_lever";
    const int root = m.AddNode("Lever", -1);
    MeshBuilder b("Lever");
    b.Material(UseLook(m, Look::Iron));
    b.Box({-0.15f, 0, -0.1f}, {0.15f, 0.05f, 0.1f});
    b.Box({-0.07f, 0.05f, -0.04f}, {-0.035f, 0.14f, 0.04f});
    b.Box({0.035f, 0.05f, -0.04f}, {0.07f, 0.14f, 0.04f});
    m.nodes[static_cast<std::size_t>(root)].mesh = m.AddMesh(b.Build());

    // Pivots between the cheeks; it rests leaning 35 degrees toward +Z.
    const int handle = m.AddNode("Handle", root, {0, 0.1f, 0}, Euler(35, 0, 0));
    MeshBuilder h("Handle");
    h.Material(UseLook(m, Look::Iron));
    h.Box({-0.034f, -0.02f, -0.02f}, {0.034f, 0.02f, 0.02f});
    h.Material(UseLook(m, Look::DarkWood));
    h.Planar(0.3f);
    h.Box({-0.015f, 0, -0.015f}, {0.015f, 0.45f, 0.015f});
    h.Material(UseLook(m, Look::RedPaint));
    h.Lathe({{0, 0.43f}, {0.04f, 0.46f}, {0.04f, 0.5f}, {0, 0.53f}}, 8);
    m.nodes[static_cast<std::size_t>(handle)].mesh = m.AddMesh(h.Build());
    return m;
}

Model Crate() {
    Piece t = Start("prop_crate", "Crate");
    constexpr float kS = 0.4f, kBeam = 0.07f, kInset = 0.02f;
    t.mesh.Material(UseLook(t.model, Look::Wood));
    t.mesh.Planar(0.8f);
    t.mesh.Box({-kS + kInset, kInset, -kS + kInset}, {kS - kInset, 2 * kS - kInset, kS - kInset});
    t.mesh.Material(UseLook(t.model, Look::DarkWood));
    const float in = kS - kBeam;
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            const glm::vec3 a(x * kS, 0, z * kS), c(x * in, 2 * kS, z * in);
            t.mesh.Box(glm::min(a, c), glm::max(a, c));
        }
    }
    for (float y : {0.0f, 2 * kS - kBeam}) {
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 a(-in, y, s * kS), c(in, y + kBeam, s * in);
            t.mesh.Box(glm::min(a, c), glm::max(a, c));
            const glm::vec3 d(s * kS, y, -in), e(s * in, y + kBeam, in);
            t.mesh.Box(glm::min(d, e), glm::max(d, e));
        }
    }
    return Finish(t);
}

}  // namespace modelgen
