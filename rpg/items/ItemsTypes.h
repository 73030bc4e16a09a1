#pragma once
// The items module's one registration function; it registers the modules
// below it first.

namespace platform {
class Registry;
}

namespace nyxGame {

void registerItemsTypes(platform::Registry& registry);

}  // namespace nyxGame
