#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the player's base controller, its selector settings, the player
// camera and the billboard; called by registerControlTypes.
void registerPlayerControlTypes(platform::Registry& registry);
// The navigation-mesh player controller; called by registerPlayerControlTypes.
void registerPlayerNavControlTypes(platform::Registry& registry);
}  // namespace nyxGame
