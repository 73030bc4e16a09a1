#pragma once
// The faction blocks (menu "Character" / "Factions (nyxRPG)"): the status of
// one faction towards another, the variables a faction keeps towards each
// other faction (as a variable, as any value, or as one value type), and an
// actor's membership. Each names its faction (or pair of factions) by a
// faction picked while authoring or by a text matched against the
// factions' descriptions; a picked faction wins. Factions are looked up on
// every run, so a text can name another faction each time.

#include <cstdint>
#include <memory>
#include <string>

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"
#include "foundation/UniqueID.h"
#include "rpg/actors/ActorFaction.h"
#include "rpg/actors/FactionFieldData.h"
#include "services/CommonDefinitionData.h"

namespace platform {
class Registry;
}

namespace nyxGame {

// One faction of a block: a text, a picked faction, which description text
// the text is compared with, and the picked faction's identifier made at
// creation.
#define NYX_FACTION_FIELDS(n)                                                                    \
    nyxCirqKit::String_Value* factionIdent##n = nullptr;                                         \
    FactionFieldDataPtr faction##n = std::make_shared<FactionFieldData>();                       \
    nyxGameObjectIdentifyingType identType##n = nyxGameObjectIdentifyingType::screenName;        \
    nyxCommon::UniqueIDPtr id##n = nyxCommon::UniqueID::Empty();

#define NYX_FACTION_BLOCK(Class, Base, Fields)                                 \
    class Class : public Base {                                                \
        NYX_CLASS(Class, Base)                                                 \
    public:                                                                    \
        Fields void Created() override;                                        \
        nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override; \
    };

#define NYX_FACTION_PAIR NYX_FACTION_FIELDS(1) NYX_FACTION_FIELDS(2)
#define NYX_FACTION_VAR_PAIR std::string varName = "var"; NYX_FACTION_PAIR

// Reports Friendly 1, Neutral 2, Hostile 3.
NYX_FACTION_BLOCK(Faction_GetStatus_nyxBlock, nyxCirqKit::Int_Value, NYX_FACTION_PAIR)
// Takes Friendly 0, Neutral 1, Hostile 2.
NYX_FACTION_BLOCK(Faction_SetStatus_nyxBlock, nyxCirqKit::nyxBlock,
                  NYX_FACTION_PAIR StatusTowardsOther status = StatusTowardsOther::Friendly;)
NYX_FACTION_BLOCK(Faction_JOIN_nyxBlock, nyxCirqKit::nyxBlock,
                  nyxCirqKit::WorldObject_Value* target = nullptr; NYX_FACTION_FIELDS(1))
// No underscore before the suffix: stored programs name the class so.
NYX_FACTION_BLOCK(Faction_LEAVEnyxBlock, nyxCirqKit::nyxBlock,
                  nyxCirqKit::WorldObject_Value* target = nullptr; NYX_FACTION_FIELDS(1))
// Hands out the faction's own variable: changing it changes the faction's.
NYX_FACTION_BLOCK(FactionVar_nyxBlock, nyxCirqKit::nyxVar_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_nyxBlock, nyxCirqKit::SystemObject_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(SetFactionVar_nyxBlock, nyxCirqKit::nyxBlock,
                  std::string varName = "var"; nyxCirqKit::nyxValue_Block* toValue = nullptr; NYX_FACTION_PAIR)

// The typed readers: the faction variable converted to one value type.
NYX_FACTION_BLOCK(GetFactionVar_asBool_nyxBlock, nyxCirqKit::Bool_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asInt_nyxBlock, nyxCirqKit::Int_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asFloat_nyxBlock, nyxCirqKit::Float_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asString_nyxBlock, nyxCirqKit::String_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asColor_nyxBlock, nyxCirqKit::Color_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asRect_nyxBlock, nyxCirqKit::Rect_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asVector2_nyxBlock, nyxCirqKit::Vector2_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asVector3_nyxBlock, nyxCirqKit::Vector3_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asWorldObject_nyxBlock, nyxCirqKit::WorldObject_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asAssetObject_nyxBlock, nyxCirqKit::AssetObject_Value, NYX_FACTION_VAR_PAIR)
NYX_FACTION_BLOCK(GetFactionVar_asComponent_nyxBlock, nyxCirqKit::Component_Value, NYX_FACTION_VAR_PAIR)

#undef NYX_FACTION_VAR_PAIR
#undef NYX_FACTION_PAIR
#undef NYX_FACTION_BLOCK
#undef NYX_FACTION_FIELDS

// Registers the faction blocks and the faction picker (module nyxRPG).
void registerFactionBlocks(platform::Registry& registry);

}  // namespace nyxGame
