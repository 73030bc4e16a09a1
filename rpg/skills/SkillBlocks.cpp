/*
 * Supplies a skill definition as a value to other blocks. Created settles whether the skill comes
 * from the list or from text, and Run relies on that choice to look it up in SkillsAsset, publish
 * it in value and keep or drop the reference. A failed lookup clears value and logs an error.
 */
#include "rpg/skills/SkillBlocks.h"

#include <string>

#include "platform/core/Registry.h"
#include "services/GameBlockSetup.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

namespace {

// Used for the error text only; a number outside the enum gives "?" instead of failing.
const char* IdentTypeName(nyxGameObjectIdentifyingType t) {
    switch (t) {
        case nyxGameObjectIdentifyingType::ident: return "ident";
        case nyxGameObjectIdentifyingType::screenName: return "screenName";
        case nyxGameObjectIdentifyingType::shortName: return "shortName";
        case nyxGameObjectIdentifyingType::meta: return "meta";
    }
    return "?";
}

}  // namespace

// The ident type matters only for text, since a picked skill is looked up by its id.
void Skill_nyxBlock::Describe(nyxCirqKit::BlockDescription<Self>& d) {
    d.Menu(SkillMenu("Skill", BlockType::Variable, 0, "Returns a reference to defined Skill.",
                     &platform::TypeOf<Skill>(), "Return - SystemObject"))
        .Field("ident", &Self::ident,
               FieldLabel("Skill:", "",
                          "You can either select the Skill from a list or choose to identify it by its screen name, "
                          "ident, meta, or short name. Choose 'none' from the list to use the ident method and then "
                          "add a String block in the provided space so that you can enter the ident."))
        .Field("skillNfo", &Self::skillNfo, FieldLabel("Skill"))
        .Field("identType", &Self::identType,
               FieldLabel("ident type", "", "What kind of value did you enter to identify the Skill by?"))
        .Field("cacheTarget", &Self::cacheTarget,
               FieldLabel("Cache target", "",
                          "Tell nyxCirq if it can cache a reference to the Skill, if you know it will not change, "
                          "improving performance a little. This is done either way when the skill was selected "
                          "from a list."));
}

// Clearing ident is what makes Run take the list branch, so a picked skill wins even when a text
// block is attached.
void Skill_nyxBlock::Created() {
    const bool picked = skillNfo && skillNfo->IsValid();
    if (picked) {
        ident = nullptr;
        cacheTarget = true;
    }
    // Uses picked as well as ident, because ident has just been cleared for a picked skill.
    SetupGameBlock(*this, picked || ident, "No Skill is named: pick one or give its ident.");
}

BlockReturn Skill_nyxBlock::Run(BlockReturn) {
    // A kept reference skips the lookup. If the skill object has since been destroyed the
    // reference reads as none, and it is looked up again.
    if (!skill) {
        SkillsAsset* skills = SkillsAsset::Instance();
        if (ident) {
            const std::string text = ident->RunAndGetString();
            skill = skills ? skills->GetDefinition(text, identType) : nullptr;
            if (!skill) {
                // Clears the result of an earlier run, so that a failed lookup does not leave the
                // old skill in value.
                value = {};
                Log(platform::LogType::Error, "The specified Skill is not defined: " + text + " (" +
                                                  IdentTypeName(identType) + ")");
                return BlockReturn::Error;
            }
        } else {
            skill = skills ? skills->GetDefinition(std::make_shared<nyxCommon::UniqueID>(skillNfo->id)) : nullptr;
            if (!skill) {
                value = {};
                Log(platform::LogType::Error, "The Skill does not seem to be defined any longer.");
                return BlockReturn::Error;
            }
        }
    }
    value = platform::Variant(static_cast<platform::Object*>(skill.Get()));
    // Dropped only after value has been filled; the next run then evaluates the text again and can
    // find a different skill.
    if (!cacheTarget) skill = nullptr;
    return BlockReturn::OK;
}

void registerSkillBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(SkillFamily, r); }

}  // namespace nyxGame
