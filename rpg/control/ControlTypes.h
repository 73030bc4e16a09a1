#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the character-control classes (module nyxRPG, namespace nyxGame)
// after those of the modules below. Call once at start (again is harmless).
void registerControlTypes(platform::Registry& registry);
}  // namespace nyxGame
