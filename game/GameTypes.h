#pragma once

namespace platform {
class Registry;
}

namespace murkhall {
// Registers every module's types, lowest first. The game's main, the tools
// and the test fixtures call it once at start.
void registerAllTypes(platform::Registry& registry);
}  // namespace murkhall
