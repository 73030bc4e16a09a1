#pragma once
// The skill blocks (menu "Character" / "Skills (nyxRPG)"). For now the skill
// value block, which names a skill definition for the blocks that take one.

#include <memory>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "platform/core/Object.h"
#include "rpg/skills/Skill.h"
#include "rpg/skills/SkillsAsset.h"
#include "services/CommonDefinitionData.h"

namespace platform {
class Registry;
}

namespace nyxGame {

NYX_BLOCK_FAMILY(SkillFamily, "nyxGame", nyxCommon::kRpgModule)

inline constexpr nyxCirqKit::BlockMenuGroup SkillMenu{"Character", "Skills (nyxRPG)"};

// A skill picked from the list wins over the text; a picked skill is kept
// for good, a text is looked up again on each run unless cacheTarget.
NYX_BLOCK(SkillFamily, Skill_nyxBlock, nyxCirqKit::SystemObject_Value) {
public:
    nyxCirqKit::String_Value* ident = nullptr;
    std::shared_ptr<SkillFieldData> skillNfo = std::make_shared<SkillFieldData>();
    nyxGameObjectIdentifyingType identType = nyxGameObjectIdentifyingType::screenName;
    bool cacheTarget = false;
    platform::Ref<Skill> skill;

    static void Describe(nyxCirqKit::BlockDescription<Self>& d);
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn) override;
};

void registerSkillBlocks(platform::Registry& registry);

}  // namespace nyxGame
