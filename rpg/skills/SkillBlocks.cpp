#include "rpg/skills/SkillBlocks.h"

#include "platform/core/Registry.h"
#include "rpg/actors/Actor.h"
#include "rpg/skills/Skill.h"
#include "services/GameBlockSetup.h"

namespace nyxGame {

namespace {

const char* IdentTypeName(nyxGameObjectIdentifyingType t) {
    switch (t) {
        case nyxGameObjectIdentifyingType::ident: return "ident";
        case nyxGameObjectIdentifyingType::screenName: return "screenName";
        case nyxGameObjectIdentifyingType::shortName: return "shortName";
        case nyxGameObjectIdentifyingType::meta: return "meta";
    }
    return "";
}

}  // namespace

// ---- Skill ----

void Skill_nyxBlock::Describe(BlockDescription<Self>& d) {
    d.Menu(SkillMenu("Skill", BlockType::Variable, 0, "Returns a reference to defined Skill.",
                     &platform::TypeOf<decltype(Self::value)>(), "Skill - SystemObject"))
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
                          "improving performance a little. This is done either way when the skill was selected from "
                          "a list."));
}

void Skill_nyxBlock::Created() {
    SetupGameBlock(*this);
    if (skillNfo && skillNfo->IsValid()) {
        // A picked skill wins: the text is never run.
        ident = nullptr;
        cacheTarget = true;
        pickedId_ = std::make_shared<nyxCommon::UniqueID>(skillNfo->id);
        return;
    }
    if (!ident) Log(platform::LogType::Error, "The Skill block has no Skill to name: pick one or give its ident.");
}

BlockReturn Skill_nyxBlock::Run(BlockReturn) {
    Skill* def = skill.Get();
    if (!def) {
        SkillsAsset* asset = SkillsAsset::Instance();
        if (ident) {
            const std::string& text = ident->RunAndReadString();
            def = asset ? asset->GetDefinition(text, identType) : nullptr;
            if (!def) {
                Log(platform::LogType::Error, "The specified Skill is not defined: " + text + " (" +
                                                  IdentTypeName(identType) + ")");
                blockIsValid = true;
                return BlockReturn::Error;
            }
        } else {
            def = asset && pickedId_ ? asset->GetDefinition(pickedId_) : nullptr;
            if (!def) {
                Log(platform::LogType::Error, "The Skill does not seem to be defined any longer.");
                blockIsValid = true;
                return BlockReturn::Error;
            }
        }
    }
    value = platform::Variant(static_cast<platform::Object*>(def));
    skill = cacheTarget ? def : nullptr;
    return BlockReturn::OK;
}

// ---- Use Skill ----

void Skill_Use_nyxBlock::Describe(BlockDescription<Self>& d) {
    d.Menu(SkillMenu("Use Skill", BlockType::Action, 1,
                     "Make an Actor use the specified Skill. It will fail if the Actor does not know that Skill. The "
                     "Skill will be queued by the Actor for use as soon as possible since the Skill might still be "
                     "on cool-down or another Skill might be executing."));
    TargetField(d, "Let");
    d.Field("val", &Self::val, FieldLabel("use Skill", "Skill - SystemObject", "The Skill to perform."))
        .Field("learn", &Self::learn,
               FieldLabel("Auto-learn", "",
                          "Set this to True if you want the Skill user to auto-learn the Skill if it does not yet "
                          "know the Skill. Only known Skills can be used."));
    CacheField(d);
}

void Skill_Use_nyxBlock::Created() {
    Super::Created();
    if (!val) Log(platform::LogType::Error, "The Skill field should be set.");
}

BlockReturn Skill_Use_nyxBlock::Run(BlockReturn) {
    return OnActor(
        [this](Actor& a) {
            auto* s = val ? val->RunAndGetSystemObject().AsObject<Skill>() : nullptr;
            if (!s) {
                // A bad value is this run's fault, not the block's.
                Log(platform::LogType::Error, detail::kBadSkillValue);
                blockIsValid = true;
                return BlockReturn::Error;
            }
            // Whether it starts is the actor's matter: cool-down, another skill, an unknown one.
            a.QueueSkillForExecution(s, learn);
            return BlockReturn::OK;
        },
        detail::kNoSkillActor);
}

void registerSkillBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(SkillFamily, r); }

}  // namespace nyxGame
