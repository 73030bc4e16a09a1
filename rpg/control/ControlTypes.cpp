#include "rpg/control/ControlTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "rpg/actors/Actor.h"
#include "rpg/control/AnimControlTypes.h"
#include "rpg/items/ItemsTypes.h"
#include "rpg/control/CharacterControllerBase.h"
#include "rpg/skills/SkillsTypes.h"
#include "services/IPersistable.h"

namespace nyxGame {

void registerControlTypes(platform::Registry& r) {
    // The items (and the skills and actors below them) first.
    registerItemsTypes(r);

    constexpr const char* M = nyxCommon::kRpgModule;
    using C = CharacterControllerBase;
    r.Enum<C::ValidInteractTargets>("nyxGame.CharacterControllerBase.ValidInteractTargets", M,
                                    {{"FriendlyActor", 1}, {"NeutralActor", 2}, {"HostileActor", 4}, {"RPGObject", 8}});
    r.Class<C>("nyxGame.CharacterControllerBase", M)
        .Implements<IPersistable>()
        .Field("persistenceOn", &C::persistenceOn)
        .Field("persistSpeed", &C::persistSpeed)
        .Field("moveSpeed", &C::moveSpeed)
        .Field("turnSpeed", &C::turnSpeed)
        .Field("maxInteractDistance", &C::maxInteractDistance)
        .Field("validInteractTarget", &C::validInteractTarget)
        .Field("queuedInteract", &C::queuedInteract)
        .NotSerialized()
        .Field("interactActive", &C::interactActive)
        .NotSerialized()
        .ReadOnlyProperty("Interacting", [](const C& c) { return c.Interacting(); })
        .ReadOnlyProperty("actor", [](const C& c) { return platform::Ref<Actor>(c.actor()); });

    registerAnimControlTypes(r);
}

}  // namespace nyxGame
