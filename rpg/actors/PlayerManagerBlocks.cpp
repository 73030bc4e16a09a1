#include "rpg/actors/PlayerManagerBlocks.h"

#include <string>

#include "cirq/BlockRegistration.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/PlayerManager.h"
#include "services/GameBlockSetup.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using nyxCirqKit::nyxBlock;
using platform::LogType;

namespace {

constexpr const char* kNoRoster = "The Player Manager is not active. Make sure you've set it up correctly.";

// The active roster, or none with the block's error.
PlayerManager* Roster(nyxBlock& b) {
    PlayerManager* m = PlayerManager::Instance.Get();
    if (!m) b.Log(LogType::Error, kNoRoster);
    return m;
}

}  // namespace

void PlrMan_DestroyPlr_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn PlrMan_DestroyPlr_nyxBlock::Run(BlockReturn) {
    PlayerManager* m = Roster(*this);
    if (!m) return BlockReturn::Error;
    m->DestroyPlayer();
    return BlockReturn::OK;
}

void PlrMan_GetPlrArtBlueprint_nyxBlock::Created() {
    SetupGameBlock(*this, idx && idxplr, "The index fields must be set.");
}
BlockReturn PlrMan_GetPlrArtBlueprint_nyxBlock::Run(BlockReturn) {
    PlayerManager* m = Roster(*this);
    if (!m) {
        value = nullptr;
        return BlockReturn::Error;
    }
    const int32_t plr = idxplr->RunAndGetInt();
    value = m->GetPlayerArtBlueprint(plr, idx->RunAndGetInt());
    return BlockReturn::OK;
}

void PlrMan_GetPlrBlueprint_nyxBlock::Created() {
    SetupGameBlock(*this, idx != nullptr, "The index field must be set.");
}
BlockReturn PlrMan_GetPlrBlueprint_nyxBlock::Run(BlockReturn) {
    PlayerManager* m = Roster(*this);
    if (!m) {
        value = nullptr;
        return BlockReturn::Error;
    }
    value = m->GetPlayerBlueprint(idx->RunAndGetInt());
    return BlockReturn::OK;
}

void PlrMan_SetActiveArt_nyxBlock::Created() { SetupGameBlock(*this, idx != nullptr, "The index field must be set."); }
BlockReturn PlrMan_SetActiveArt_nyxBlock::Run(BlockReturn) {
    PlayerManager* m = Roster(*this);
    if (!m) return BlockReturn::Error;
    m->SetActivePlayerArt(idx->RunAndGetInt());
    return BlockReturn::OK;
}

void PlrMan_SetActiveChara_nyxBlock::Created() {
    SetupGameBlock(*this, idx != nullptr, "The index field must be set.");
}
BlockReturn PlrMan_SetActiveChara_nyxBlock::Run(BlockReturn) {
    PlayerManager* m = Roster(*this);
    if (!m) return BlockReturn::Error;
    m->SetActivePlayer(idx->RunAndGetInt());
    return BlockReturn::OK;
}

void PlrMan_SpawnPlr_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn PlrMan_SpawnPlr_nyxBlock::Run(BlockReturn) {
    PlayerManager* m = Roster(*this);
    if (!m) return BlockReturn::Error;
    const std::string key = ident ? ident->RunAndGetString() : std::string("player");
    platform::SceneObject* at = obj ? obj->RunAndGetWorldObject() : nullptr;
    m->SpawnPlayer(key, at ? &at->transform() : nullptr);
    return BlockReturn::OK;
}

namespace {

using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

constexpr nyxCirqKit::BlockMenuGroup Menu{"Character", "PlayerMan (nyxRPG)"};

}  // namespace

void registerPlayerManagerBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;
    const platform::TypeInfo* kObject = &platform::TypeOf<platform::SceneObject>();

    r.Class<PlrMan_DestroyPlr_nyxBlock>("nyxGame.PlrMan_DestroyPlr_nyxBlock", M)
        .Attribute(Menu("Destroy Player", BlockType::Action, 0, "Remove the player character."));
    r.Class<PlrMan_GetPlrArtBlueprint_nyxBlock>("nyxGame.PlrMan_GetPlrArtBlueprint_nyxBlock", M)
        .Attribute(Menu("Get Player Art Blueprint", BlockType::Variable, 1,
                        "The blueprint of an art variant of a roster entry.", kObject, "Return - WorldObject"))
        .Field("idx", &PlrMan_GetPlrArtBlueprint_nyxBlock::idx)
        .FieldAttribute(FieldLabel("Art", "Art Index - Integer", "Index of the art variant in the entry."))
        .Field("idxplr", &PlrMan_GetPlrArtBlueprint_nyxBlock::idxplr)
        .FieldAttribute(FieldLabel("of Player", "Player Index - Integer", "Index of the entry in the roster."));
    r.Class<PlrMan_GetPlrBlueprint_nyxBlock>("nyxGame.PlrMan_GetPlrBlueprint_nyxBlock", M)
        .Attribute(Menu("Get Player Blueprint", BlockType::Variable, 2, "The character blueprint of a roster entry.",
                        kObject, "Return - WorldObject"))
        .Field("idx", &PlrMan_GetPlrBlueprint_nyxBlock::idx)
        .FieldAttribute(FieldLabel("Player", "Player Index - Integer", "Index of the entry in the roster."));
    r.Class<PlrMan_SetActiveArt_nyxBlock>("nyxGame.PlrMan_SetActiveArt_nyxBlock", M)
        .Attribute(Menu("Set Player Art", BlockType::Action, 3,
                        "Choose the art variant of the chosen character. Choose the character first."))
        .Field("idx", &PlrMan_SetActiveArt_nyxBlock::idx)
        .FieldAttribute(FieldLabel("Set Player Art", "Art Index - Integer", "Index of the art variant."));
    r.Class<PlrMan_SetActiveChara_nyxBlock>("nyxGame.PlrMan_SetActiveChara_nyxBlock", M)
        .Attribute(Menu("Set Player", BlockType::Action, 4,
                        "Choose the character the next spawn creates. It is saved with the slot."))
        .Field("idx", &PlrMan_SetActiveChara_nyxBlock::idx)
        .FieldAttribute(FieldLabel("Set Player", "Player Index - Integer", "Index of the entry in the roster."));
    r.Class<PlrMan_SpawnPlr_nyxBlock>("nyxGame.PlrMan_SpawnPlr_nyxBlock", M)
        .Attribute(Menu("Spawn Player", BlockType::Action, 5,
                        "Create the chosen player character (or the default) at a location; an existing player is "
                        "taken over."))
        .Field("obj", &PlrMan_SpawnPlr_nyxBlock::obj)
        .FieldAttribute(FieldLabel("Spawn Player at", "Location - WorldObject",
                              "Where the player appears, upright at the location's heading.", "-origin-"))
        .Field("ident", &PlrMan_SpawnPlr_nyxBlock::ident)
        .FieldAttribute(FieldLabel("with Ident", "Ident - String", "The save key of the player.", "player"));
}

}  // namespace nyxGame
