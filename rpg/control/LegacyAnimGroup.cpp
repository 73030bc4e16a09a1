/*
 * Builds the stock animation group, ready to use except for its clip names.
 */
#include "rpg/control/LegacyAnimGroup.h"

namespace nyxGame {

std::shared_ptr<LegacyAnimGroup> LegacyAnimGroup::MakeDefault() {
    auto g = std::make_shared<LegacyAnimGroup>();
    g->name = "Default";
    // idleAnim is left out and keeps its definition's own wrap mode.
    for (auto* clip : {&g->deathAnim, &g->jumpAnim, &g->fallAnim, &g->landAnim}) (*clip)->wrapMode = platform::WrapMode::Once;
    g->moveDefs.push_back(LegacyAnimMoveDef::Make("Walk", 4));
    g->moveDefs.push_back(LegacyAnimMoveDef::Make("Run", 999));
    return g;
}

}  // namespace nyxGame
