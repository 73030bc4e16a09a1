#pragma once
// The blocks that name a skill definition and have an actor use a skill.

#include <memory>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "foundation/UniqueID.h"
#include "rpg/actors/ActorBlockShapes.h"
#include "rpg/skills/SkillsAsset.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

NYX_BLOCK_FAMILY(SkillFamily, "nyxGame", nyxCommon::kRpgModule)

inline constexpr nyxCirqKit::BlockMenuGroup SkillMenu{"Character", "Skills (nyxRPG)"};

namespace detail {
inline constexpr const char* kNoSkillActor = "The Target is invalid. Could not find any nyxGame related Actor on it.";
inline constexpr const char* kBadSkillValue = "The Skill value is invalid.";
}  // namespace detail

// A skill definition, picked from the list or named by a text.
NYX_BLOCK(SkillFamily, Skill_nyxBlock, nyxCirqKit::SystemObject_Value) {
public:
    nyxCirqKit::String_Value* ident = nullptr;
    std::shared_ptr<SkillFieldData> skillNfo = std::make_shared<SkillFieldData>();
    nyxGameObjectIdentifyingType identType = nyxGameObjectIdentifyingType::screenName;
    bool cacheTarget = false;
    platform::Ref<Skill> skill;

    static void Describe(BlockDescription<Self>& d);
    void Created() override;
    BlockReturn Run(BlockReturn) override;

private:
    // The picked skill's identifier, made once.
    nyxCommon::UniqueIDPtr pickedId_;
};

NYX_BLOCK(SkillFamily, Skill_Use_nyxBlock, ActorBlock<nyxCirqKit::nyxBlock>) {
public:
    nyxCirqKit::SystemObject_Value* val = nullptr;
    bool learn = false;

    static void Describe(BlockDescription<Self>& d);
    void Created() override;
    BlockReturn Run(BlockReturn) override;
};

void registerSkillBlocks(platform::Registry& registry);

}  // namespace nyxGame
