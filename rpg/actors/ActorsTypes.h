#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the actors' classes (module nyxRPG, namespace nyxGame) after the
// game services'. Call once at start (again is harmless).
void registerActorsTypes(platform::Registry& registry);
}  // namespace nyxGame
