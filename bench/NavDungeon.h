#pragma once
// The benchmarks' dungeon for characters on the navigation mesh: a 100 x 100
// floor of 10 x 10 rooms joined by doorways, with a pillar at a seeded place
// in each room, and a seeded way to find walkable points on its mesh.

#include <random>

#include "platform/core/Engine.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Collider.h"

namespace navdungeon {

using platform::Vector3;

inline constexpr float kRoom = 10.0f;
inline constexpr int kRooms = 10;
inline constexpr float kHalf = kRoom * kRooms / 2;
inline constexpr float kDoor = 2.0f;
inline constexpr float kWall = 0.4f;
inline constexpr float kWallHeight = 3.0f;

// The floor, walls and pillars, each on `layer`.
inline void Build(platform::Engine& engine, platform::Scene* scene, int layer = 0) {
    auto box = [&](Vector3 c, Vector3 s) {
        platform::SceneObject* o = engine.CreateObject("Box", scene);
        o->SetLayer(layer);
        o->transform().SetPosition(c);
        o->AddComponent<platform::BoxCollider>()->size = s;
    };
    box({0, -0.5f, 0}, {kRoom * kRooms, 1, kRoom * kRooms});
    const float piece = (kRoom - kDoor) / 2;
    for (int line = 0; line <= kRooms; ++line) {
        const float at = -kHalf + line * kRoom;
        for (int seg = 0; seg < kRooms; ++seg) {
            const float start = -kHalf + seg * kRoom;
            if (line == 0 || line == kRooms) {
                box({start + kRoom / 2, kWallHeight / 2, at}, {kRoom, kWallHeight, kWall});
                box({at, kWallHeight / 2, start + kRoom / 2}, {kWall, kWallHeight, kRoom});
                continue;
            }
            for (float c : {start + piece / 2, start + kRoom - piece / 2}) {
                box({c, kWallHeight / 2, at}, {piece, kWallHeight, kWall});
                box({at, kWallHeight / 2, c}, {kWall, kWallHeight, piece});
            }
        }
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> off(-2.5f, 2.5f);
    for (int x = 0; x < kRooms; ++x) {
        for (int z = 0; z < kRooms; ++z) {
            box({-kHalf + (x + 0.5f) * kRoom + off(rng), 1, -kHalf + (z + 0.5f) * kRoom + off(rng)}, {1, 2, 1});
        }
    }
}

// Seeded points on the baked mesh.
class WalkablePoints {
public:
    WalkablePoints(platform::NavigationWorld& nav, unsigned seed) : nav_(nav), rng_(seed) {}
    Vector3 Next() {
        platform::NavMeshHit hit;
        for (;;) {
            if (nav_.SamplePosition({across_(rng_), 0, across_(rng_)}, hit, 0.5f)) return hit.position;
        }
    }

private:
    platform::NavigationWorld& nav_;
    std::mt19937 rng_;
    std::uniform_real_distribution<float> across_{-kHalf + 1, kHalf - 1};
};

}  // namespace navdungeon
