#pragma once
// The current player, as the actors see it: the player's controller (none
// while no player exists), whether the player is ready, and the camera
// whose rays the actor casts for pointer and crosshair targeting. The
// character-control module sets these.

#include "platform/render/Camera.h"
#include "platform/core/Object.h"
#include "rpg/actors/ActorCharacter.h"

namespace nyxGame {

struct Player {
    static inline platform::Ref<ActorCharacter> Instance;
    static inline bool ready = false;
    static inline platform::Ref<platform::Camera> Camera;
};

}  // namespace nyxGame
