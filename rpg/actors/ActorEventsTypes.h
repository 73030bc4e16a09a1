#pragma once

namespace platform {
class Registry;
}

namespace nyxGame {
// Registers the actor, attribute, faction and roster event handlers with
// their event kinds, the player roster and its blocks (module nyxRPG).
void registerActorEventsTypes(platform::Registry& registry);
}  // namespace nyxGame
