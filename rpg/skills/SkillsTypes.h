#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the skills' classes (module nyxRPG, namespace nyxGame) after the
// actors'. Call once at start (again is harmless).
void registerSkillsTypes(platform::Registry& registry);
}  // namespace nyxGame
