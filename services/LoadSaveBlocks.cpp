#include "services/LoadSaveBlocks.h"

#include <string>

#include "cirq/BlockRegistration.h"
#include "foundation/Modules.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "services/GameBlockSetup.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using platform::LogType;

void LoadSave_DeleteAll_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn LoadSave_DeleteAll_nyxBlock::Run(BlockReturn) {
    GameGlobal::DeleteAllSaveData();
    return BlockReturn::OK;
}

void LoadSave_DeleteProfile_nyxBlock::Created() { SetupGameBlock(*this, slot != nullptr, "Slot field should be set."); }
BlockReturn LoadSave_DeleteProfile_nyxBlock::Run(BlockReturn) {
    GameGlobal::DeleteProfile(slot->RunAndGetInt());
    return BlockReturn::OK;
}

void LoadSave_DeleteSlot_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn LoadSave_DeleteSlot_nyxBlock::Run(BlockReturn) {
    if (slot) GameGlobal::SetActiveSaveSlot(slot->RunAndGetInt());
    GameGlobal::DeleteAllDataInActiveSlot();
    return BlockReturn::OK;
}

void LoadSave_GetProfileCount_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn LoadSave_GetProfileCount_nyxBlock::Run(BlockReturn) {
    value = GameGlobal::GetSavedProfileCount();
    return BlockReturn::OK;
}

void LoadSave_GetProfileName_nyxBlock::Created() {
    SetupGameBlock(*this, index != nullptr, "The Profile index field should be set.");
}
BlockReturn LoadSave_GetProfileName_nyxBlock::Run(BlockReturn) {
    value = GameGlobal::GetProfileName(index->RunAndGetInt());
    return BlockReturn::OK;
}

void LoadSave_GetSlotCount_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn LoadSave_GetSlotCount_nyxBlock::Run(BlockReturn) {
    value = GameGlobal::GetSavedSlotCount();
    return BlockReturn::OK;
}

void LoadSave_GetSlotDT_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn LoadSave_GetSlotDT_nyxBlock::Run(BlockReturn) {
    value = slot ? GameGlobal::GetSlotDateTime(slot->RunAndGetInt()) : GameGlobal::GetActiveSlotDateTime();
    return BlockReturn::OK;
}

void LoadSave_GetSlotNumber_nyxBlock::Created() {
    SetupGameBlock(*this, slotIndex != nullptr, "The Slot index must be set.");
}
BlockReturn LoadSave_GetSlotNumber_nyxBlock::Run(BlockReturn) {
    const int32_t i = slotIndex->RunAndGetInt();
    value = GameGlobal::GetSavedSlotNumber(i);
    if (value != -1) return BlockReturn::OK;
    // Invalid from now on: never run again, it keeps giving -1.
    Log(LogType::Error, "The Slot number could not be found at index: " + platform::FormatInt(i));
    return BlockReturn::Error;
}

void LoadSave_LoadGame_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn LoadSave_LoadGame_nyxBlock::Run(BlockReturn) {
    if (slot) GameGlobal::SetActiveSaveSlot(slot->RunAndGetInt());
    if (!GameGlobal::LoadGameSession()) {
        // A load that did not start is not a success.
        Log(LogType::Warning, "The game could not be loaded from the active slot.");
        return BlockReturn::Error;
    }
    return BlockReturn::OK;
}

void LoadSave_ResetLastLoad_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn LoadSave_ResetLastLoad_nyxBlock::Run(BlockReturn) {
    GameGlobal::ResetLastLoadSlot();
    return BlockReturn::OK;
}

void LoadSave_SaveGame_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn LoadSave_SaveGame_nyxBlock::Run(BlockReturn) {
    if (slot) GameGlobal::SetActiveSaveSlot(slot->RunAndGetInt());
    if (!GameGlobal::SaveGameSession()) {
        // Slot -1 (or no provider) saves nothing; say so instead of OK.
        Log(LogType::Warning, "The game was not saved: no save slot is active (-1).");
        return BlockReturn::Error;
    }
    return BlockReturn::OK;
}

void LoadSave_SetProfileIndex_nyxBlock::Created() {
    SetupGameBlock(*this, index != nullptr, "The Profile index must be set.");
}
BlockReturn LoadSave_SetProfileIndex_nyxBlock::Run(BlockReturn) {
    GameGlobal::SetActiveProfile(index->RunAndGetInt());
    return BlockReturn::OK;
}

void LoadSave_SetProfileName_nyxBlock::Created() {
    SetupGameBlock(*this, name != nullptr, "The Profile name must be set.");
}
BlockReturn LoadSave_SetProfileName_nyxBlock::Run(BlockReturn) {
    const std::string n = name->RunAndGetString();
    if (n.empty()) {
        Log(LogType::Warning, "The Profile name can not be empty.");
        return BlockReturn::Error;
    }
    GameGlobal::SetActiveProfile(std::string_view(n));
    return BlockReturn::OK;
}

void LoadSave_SetSlot_nyxBlock::Created() { SetupGameBlock(*this, slot != nullptr, "The Slot field must be set."); }
BlockReturn LoadSave_SetSlot_nyxBlock::Run(BlockReturn) {
    GameGlobal::SetActiveSaveSlot(slot->RunAndGetInt());
    return BlockReturn::OK;
}

namespace {

using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

constexpr nyxCirqKit::BlockMenuGroup Menu{"IO", "LoadSave (nyxGame)"};
constexpr const char* kSlotOptional = "The save slot. When it is not set the active slot is used.";

}  // namespace

void registerLoadSaveBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    using platform::TypeOf;
    const platform::TypeInfo* kInt = &TypeOf<int32_t>();
    const platform::TypeInfo* kString = &TypeOf<std::string>();

    r.Class<LoadSave_DeleteAll_nyxBlock>("nyxGame.LoadSave_DeleteAll_nyxBlock", M)
        .Attribute(Menu("Delete All", BlockType::Action, 0,
                        "Delete all save data: every profile, slot and setting is gone."));
    r.Class<LoadSave_DeleteProfile_nyxBlock>("nyxGame.LoadSave_DeleteProfile_nyxBlock", M)
        .Attribute(Menu("Delete Profile", BlockType::Action, 1,
                        "Delete a profile with all its slots and settings. Profile 0 is active afterwards."))
        .Field("slot", &LoadSave_DeleteProfile_nyxBlock::slot)
        .FieldAttribute(FieldLabel("Delete Profile", "Profile Index - Integer", "Index of the profile to delete."));
    r.Class<LoadSave_DeleteSlot_nyxBlock>("nyxGame.LoadSave_DeleteSlot_nyxBlock", M)
        .Attribute(Menu("Delete Slot", BlockType::Action, 2,
                        "Delete the saved data of a slot. The slot stays listed but is no longer counted as saved."))
        .Field("slot", &LoadSave_DeleteSlot_nyxBlock::slot)
        .FieldAttribute(FieldLabel("Delete Slot", "Slot - Integer", kSlotOptional, "-active-"));
    r.Class<LoadSave_GetProfileCount_nyxBlock>("nyxGame.LoadSave_GetProfileCount_nyxBlock", M)
        .Attribute(Menu("Get Profile Count", BlockType::Variable, 3, "The number of profiles.", kInt,
                        "Return - Integer"));
    r.Class<LoadSave_GetProfileName_nyxBlock>("nyxGame.LoadSave_GetProfileName_nyxBlock", M)
        .Attribute(Menu("Get Profile Name", BlockType::Variable, 4,
                        "The name of a profile; empty when no profile has that index.", kString, "Return - String"))
        .Field("index", &LoadSave_GetProfileName_nyxBlock::index)
        .FieldAttribute(FieldLabel("Profile Name of", "Profile Index - Integer", "Index of the profile."));
    r.Class<LoadSave_GetSlotCount_nyxBlock>("nyxGame.LoadSave_GetSlotCount_nyxBlock", M)
        .Attribute(Menu("Get Slot Count", BlockType::Variable, 5,
                        "The number of saved slots of the active profile.", kInt, "Return - Integer"));
    r.Class<LoadSave_GetSlotDT_nyxBlock>("nyxGame.LoadSave_GetSlotDT_nyxBlock", M)
        .Attribute(Menu("Get Slot DateTime", BlockType::Variable, 6,
                        "The date and time a slot was saved; empty when it holds no save. The active slot is not "
                        "changed.",
                        kString, "Return - String"))
        .Field("slot", &LoadSave_GetSlotDT_nyxBlock::slot)
        .FieldAttribute(FieldLabel("DateTime of Slot", "Slot - Integer", kSlotOptional, "-active-"));
    r.Class<LoadSave_GetSlotNumber_nyxBlock>("nyxGame.LoadSave_GetSlotNumber_nyxBlock", M)
        .Attribute(Menu("Get Slot Number", BlockType::Variable, 7,
                        "The slot number at a place in the active profile's slot list, counting from 0.", kInt,
                        "Return - Integer"))
        .Field("slotIndex", &LoadSave_GetSlotNumber_nyxBlock::slotIndex)
        .FieldAttribute(FieldLabel("Slot Number at", "Slot Index - Integer", "Place in the slot list, from 0."));
    r.Class<LoadSave_LoadGame_nyxBlock>("nyxGame.LoadSave_LoadGame_nyxBlock", M)
        .Attribute(Menu("Load Game", BlockType::Action, 8, "Restore the game saved in a slot and load its scene."))
        .Field("slot", &LoadSave_LoadGame_nyxBlock::slot)
        .FieldAttribute(FieldLabel("Load Game from Slot", "Slot - Integer", kSlotOptional, "-active-"));
    r.Class<LoadSave_ResetLastLoad_nyxBlock>("nyxGame.LoadSave_ResetLastLoad_nyxBlock", M)
        .Attribute(Menu("Reset Last Load", BlockType::Action, 9,
                        "Start a new game: unsaved values are dropped and no slot counts as loaded."));
    r.Class<LoadSave_SaveGame_nyxBlock>("nyxGame.LoadSave_SaveGame_nyxBlock", M)
        .Attribute(Menu("Save Game", BlockType::Action, 10, "Save the game into a slot."))
        .Field("slot", &LoadSave_SaveGame_nyxBlock::slot)
        .FieldAttribute(FieldLabel("Save Game to Slot", "Slot - Integer", kSlotOptional, "-active-"));
    r.Class<LoadSave_SetProfileIndex_nyxBlock>("nyxGame.LoadSave_SetProfileIndex_nyxBlock", M)
        .Attribute(Menu("Set Profile (idx)", BlockType::Action, 11, "Make a profile active by its index."))
        .Field("index", &LoadSave_SetProfileIndex_nyxBlock::index)
        .FieldAttribute(FieldLabel("Set Profile", "Profile Index - Integer", "Index of the profile."));
    r.Class<LoadSave_SetProfileName_nyxBlock>("nyxGame.LoadSave_SetProfileName_nyxBlock", M)
        .Attribute(Menu("Set Profile (name)", BlockType::Action, 12,
                        "Make a profile active by its name; a new name creates the profile."))
        .Field("name", &LoadSave_SetProfileName_nyxBlock::name)
        .FieldAttribute(FieldLabel("Set Profile", "Profile Name - String", "Name of the profile."));
    r.Class<LoadSave_SetSlot_nyxBlock>("nyxGame.LoadSave_SetSlot_nyxBlock", M)
        .Attribute(Menu("Set Slot", BlockType::Action, 13, "Make a slot of the active profile the active slot."))
        .Field("slot", &LoadSave_SetSlot_nyxBlock::slot)
        .FieldAttribute(FieldLabel("Set Slot", "Slot - Integer", "The save slot."));
}

}  // namespace nyxGame
