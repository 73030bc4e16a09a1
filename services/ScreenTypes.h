#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the screens: the layout enumerations, every element kind of the
// kinds' table, the screen and its assets, the screen manager with its event
// and the screen blocks (called by registerServicesTypes).
void registerScreenTypes(platform::Registry& registry);
}  // namespace nyxGame
