/*
 * Asks the global settings for the catalogue on every call, remembering nothing.
 */
#include "rpg/actors/SkillCatalogue.h"

#include "services/GameGlobal.h"

namespace nyxGame {

SkillCatalogue* SkillCatalogue::Listed() { return GameGlobal::Asset<SkillCatalogue>(); }

}  // namespace nyxGame
