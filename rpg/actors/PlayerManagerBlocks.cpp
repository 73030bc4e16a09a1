/*
 * Looks the active roster up anew on each call, so blocks follow a replaced one, and registers the
 * whole block family in one step.
 */
#include "rpg/actors/PlayerManagerBlocks.h"

#include "platform/core/Registry.h"

namespace nyxGame {

PlayerManager* detail::Roster(nyxCirqKit::nyxBlock& b) {
    PlayerManager* m = PlayerManager::Instance.Get();
    if (!m) b.Log(platform::LogType::Error, "The Player Manager is not active. Make sure you've set it up correctly.");
    return m;
}

void registerPlayerManagerBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(PlayerManagerFamily, r); }

}  // namespace nyxGame
