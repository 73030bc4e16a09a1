#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the player's capsule controllers, top down and third person;
// called by registerControlTypes after the player's base controller.
void registerPlayerMovementTypes(platform::Registry& registry);
}  // namespace nyxGame
