#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the game services' classes (module nyxGame, namespace nyxGame)
// after the visual-scripting runtime's. Call once at start (again is harmless).
void registerServicesTypes(platform::Registry& registry);
}  // namespace nyxGame
