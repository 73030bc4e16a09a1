/*
 * Fills the platform registry with the types of the actor events and the player roster. The
 * handlers and event kinds go in first, then the roster's two data classes with their fields, and
 * finally the roster's blocks.
 */
#include "rpg/actors/ActorEventsTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "rpg/actors/ActorEventHandlers.h"
#include "rpg/actors/PlayerManager.h"
#include "rpg/actors/PlayerManagerBlocks.h"

namespace nyxGame {

void registerActorEventsTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;

    registerActorEventHandlers(r);

    r.Class<PlayerManagerCharacterData>("nyxGame.PlayerManagerCharacterData", M)
        .Field("characterBlueprint", &PlayerManagerCharacterData::characterBlueprint)
        .Field("artBlueprints", &PlayerManagerCharacterData::artBlueprints);
    // Each NotSerialized applies to the field named just before it, so charaToSpawn, artToUse and
    // eventHandler are registered but not stored. A field inserted between such a pair would take
    // over the mark.
    r.Class<PlayerManager>("nyxGame.PlayerManager", M)
        .Field("defaultPlayerFab", &PlayerManager::defaultPlayerFab)
        .Field("playerCharacters", &PlayerManager::playerCharacters)
        .Field("defaultCharaIdx", &PlayerManager::defaultCharaIdx)
        .Field("defaultCharaArtIdx", &PlayerManager::defaultCharaArtIdx)
        .Field("cirq", &PlayerManager::cirq)
        .Field("charaToSpawn", &PlayerManager::charaToSpawn)
        .NotSerialized()
        .Field("artToUse", &PlayerManager::artToUse)
        .NotSerialized()
        .Field("eventHandler", &PlayerManager::eventHandler)
        .NotSerialized();

    registerPlayerManagerBlocks(r);
}

}  // namespace nyxGame
