#pragma once
// The registry of the one player character: its controller (none while no
// player exists), whether it is ready, and the camera through which the
// player looks and clicks. The player's controller fills it, the player
// camera sets the camera, and everything that reaches for the player
// (pickup, loot, spawn points, skills, the actor's pointer aim) tests
// IsReady first and goes through Instance. Only the latest controller is
// held: a second one replaces the first.

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "rpg/actors/ActorCharacter.h"

namespace nyxGame {

struct Player {
    static inline platform::Ref<ActorCharacter> Instance;
    static inline bool _ready = false;

    // Reads as "a player exists and is ready"; assigning writes the flag.
    struct ReadyFlag {
        operator bool() const { return Instance.Get() != nullptr && _ready; }
        ReadyFlag& operator=(bool ready) {
            _ready = ready;
            return *this;
        }
    };
    static inline ReadyFlag IsReady;

    static inline platform::Ref<platform::Camera> Camera;
};

}  // namespace nyxGame
