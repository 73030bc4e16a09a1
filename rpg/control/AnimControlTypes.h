#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the animation drivers and their clip definitions; called by registerControlTypes.
void registerAnimControlTypes(platform::Registry& registry);
}  // namespace nyxGame
