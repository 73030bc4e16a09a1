/*
 * Turns roster calls into blocks: Describe declares the menu entry and input fields, Created
 * checks the required inputs, and Run fetches the roster, evaluates the inputs and forwards them.
 * No block keeps a roster pointer, and a run without a roster returns Error before any input is
 * evaluated. The choice blocks change state held by the roster, which the spawn block then uses,
 * so the working order is character, art, spawn.
 */
#pragma once
// The player roster's blocks (menu "Character" / "PlayerMan (nyxRPG)"): the
// choice of character and art, the blueprints, and spawning and removing the
// player, all through the active roster.

#include <cstdint>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/PlayerManager.h"
#include "services/GameBlockSetup.h"

namespace platform {
class Registry;
}

namespace nyxGame {

using nyxCirqKit::BlockDescription;
using nyxCirqKit::BlockReturn;
using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

NYX_BLOCK_FAMILY(PlayerManagerFamily, "nyxGame", nyxCommon::kRpgModule)

inline constexpr nyxCirqKit::BlockMenuGroup PlayerManagerMenu{"Character", "PlayerMan (nyxRPG)"};

namespace detail {
// The active roster, or none with the block's error.
PlayerManager* Roster(nyxCirqKit::nyxBlock& b);
}  // namespace detail

// A roster block run with one index.
template <class Base> class RosterIndexBlock : public Base {
public:
    using Super = Base;
    // Derived blocks bind this through &Self::idx in their own Describe, so one field carries a
    // different label in each. Their Run uses it without a null test, which is why Created lists
    // it as required.
    nyxCirqKit::Int_Value* idx = nullptr;
    void Created() override { SetupGameBlock(*this, idx != nullptr, "The index field must be set."); }
};

NYX_BLOCK(PlayerManagerFamily, PlrMan_DestroyPlr_nyxBlock, nyxCirqKit::nyxBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(PlayerManagerMenu("Destroy Player", BlockType::Action, 0, "Remove the player character."));
    }
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        PlayerManager* m = detail::Roster(*this);
        if (!m) return BlockReturn::Error;
        m->DestroyPlayer();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(PlayerManagerFamily, PlrMan_GetPlrArtBlueprint_nyxBlock, nyxCirqKit::WorldObject_Value) {
public:
    nyxCirqKit::Int_Value* idx = nullptr;
    // The entry that idx is counted in: idxplr 1 with idx 0 asks for the first art variant of the
    // second entry.
    nyxCirqKit::Int_Value* idxplr = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(PlayerManagerMenu("Get Player Art Blueprint", BlockType::Variable, 1,
                                 "The blueprint of an art variant of a roster entry.",
                                 &platform::TypeOf<platform::SceneObject>(), "Return - WorldObject"))
            .Field("idx", &Self::idx,
                   FieldLabel("Art", "Art Index - Integer", "Index of the art variant in the entry."))
            .Field("idxplr", &Self::idxplr,
                   FieldLabel("of Player", "Player Index - Integer", "Index of the entry in the roster."));
    }
    void Created() override { SetupGameBlock(*this, idx && idxplr, "The index fields must be set."); }
    BlockReturn Run(BlockReturn) override {
        PlayerManager* m = detail::Roster(*this);
        if (!m) {
            // Cleared so that whoever reads the value after the error does not get the object left
            // by an earlier run.
            value = nullptr;
            return BlockReturn::Error;
        }
        // Read into a local first, because C++ leaves the evaluation order of call arguments open
        // and an input block may have effects of its own. This way the player index is evaluated
        // before the art index.
        const int32_t plr = idxplr->RunAndGetInt();
        value = m->GetPlayerArtBlueprint(plr, idx->RunAndGetInt());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(PlayerManagerFamily, PlrMan_GetPlrBlueprint_nyxBlock, RosterIndexBlock<nyxCirqKit::WorldObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(PlayerManagerMenu("Get Player Blueprint", BlockType::Variable, 2,
                                 "The character blueprint of a roster entry.",
                                 &platform::TypeOf<platform::SceneObject>(), "Return - WorldObject"))
            .Field("idx", &Self::idx,
                   FieldLabel("Player", "Player Index - Integer", "Index of the entry in the roster."));
    }
    BlockReturn Run(BlockReturn) override {
        PlayerManager* m = detail::Roster(*this);
        if (!m) {
            // As with the art blueprint, an earlier result must not outlive a failed run.
            value = nullptr;
            return BlockReturn::Error;
        }
        // Whatever the roster returns becomes the value, a null pointer included, and the run
        // still reports OK. A program that needs the blueprint has to test the value, not the
        // result of the run.
        value = m->GetPlayerBlueprint(idx->RunAndGetInt());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(PlayerManagerFamily, PlrMan_SetActiveArt_nyxBlock, RosterIndexBlock<nyxCirqKit::nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(PlayerManagerMenu("Set Player Art", BlockType::Action, 3,
                                 "Choose the art variant of the chosen character. Choose the character first."))
            .Field("idx", &Self::idx, FieldLabel("Set Player Art", "Art Index - Integer", "Index of the art variant."));
    }
    BlockReturn Run(BlockReturn) override {
        PlayerManager* m = detail::Roster(*this);
        if (!m) return BlockReturn::Error;
        // The art index travels without a character: it refers to the entry the roster holds as
        // chosen, so a Set Player block belongs before this one.
        m->SetActivePlayerArt(idx->RunAndGetInt());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(PlayerManagerFamily, PlrMan_SetActiveChara_nyxBlock, RosterIndexBlock<nyxCirqKit::nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(PlayerManagerMenu("Set Player", BlockType::Action, 4,
                                 "Choose the character the next spawn creates. It is saved with the slot."))
            .Field("idx", &Self::idx,
                   FieldLabel("Set Player", "Player Index - Integer", "Index of the entry in the roster."));
    }
    BlockReturn Run(BlockReturn) override {
        PlayerManager* m = detail::Roster(*this);
        if (!m) return BlockReturn::Error;
        // Only the choice changes here; a player that already exists is left to the spawn and
        // destroy blocks. The setter returns nothing, so OK means the call was made, not that the
        // index named an entry.
        m->SetActivePlayer(idx->RunAndGetInt());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(PlayerManagerFamily, PlrMan_SpawnPlr_nyxBlock, nyxCirqKit::nyxBlock) {
public:
    nyxCirqKit::WorldObject_Value* obj = nullptr;  // where to spawn (optional)
    nyxCirqKit::String_Value* ident = nullptr;     // the player's save key ("player" when not set)

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(PlayerManagerMenu("Spawn Player", BlockType::Action, 5,
                                 "Create the chosen player character (or the default) at a location; an existing "
                                 "player is taken over."))
            .Field("obj", &Self::obj,
                   FieldLabel("Spawn Player at", "Location - WorldObject",
                              "Where the player appears, upright at the location's heading.", "-origin-"))
            .Field("ident", &Self::ident,
                   FieldLabel("with Ident", "Ident - String", "The save key of the player.", "player"));
    }
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        PlayerManager* m = detail::Roster(*this);
        if (!m) return BlockReturn::Error;
        // The default applies only when no ident block is connected. A connected block that yields
        // an empty text passes that empty key on to SpawnPlayer, which has its own rule for it.
        const std::string key = ident ? ident->RunAndGetString() : std::string("player");
        // An unconnected field and a connected one that yields no object end alike: SpawnPlayer
        // receives a null transform and places nothing by it.
        platform::SceneObject* at = obj ? obj->RunAndGetWorldObject() : nullptr;
        // The address is that of the location object's own transform, not of a copy, so it is good
        // only while that object exists.
        m->SpawnPlayer(key, at ? &at->transform() : nullptr);
        return BlockReturn::OK;
    }
};

void registerPlayerManagerBlocks(platform::Registry& registry);

}  // namespace nyxGame
