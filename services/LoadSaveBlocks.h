/*
 * Turns a run of a block into calls of GameGlobal's static operations, through which profiles and
 * slots are reached. A field points to another block, which is run when its value is needed;
 * blocks that cannot do without their field test it in Created, because Run uses it unchecked.
 * Save, load and delete take no slot of their own, so ActiveSlotBlock switches the active slot
 * before them when its field is set, and does not switch back. Saving and loading report failure,
 * which is logged and answered with BlockReturn::Error.
 */
#pragma once
// The load-save blocks (menu "IO" / "LoadSave (nyxGame)"): thin calls of the
// global object's profile, slot and session operations, so that block
// programs decide when a game is saved or loaded and show the saved slots.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Modules.h"
#include "platform/core/NumberText.h"
#include "services/ServiceBlockShapes.h"

namespace nyxGame {

namespace detail {
inline constexpr BlockMenuGroup kLoadSaveMenu{"IO", "LoadSave (nyxGame)"};
inline constexpr const char* kSlotOptional = "The save slot. When it is not set the active slot is used.";
}  // namespace detail

// A load-save block on a save slot: its optional field `slot` names the slot,
// which it makes active first; left empty, the active slot is used.
class ActiveSlotBlock : public GlobalBlock<> {
    NYX_CLASS(ActiveSlotBlock, GlobalBlock<>)
public:
    // Null when nothing is linked, which is allowed here, so the blocks built on this class have
    // no Created check.
    nyxCirqKit::Int_Value* slot = nullptr;

protected:
    // Has to be called before the session operation, which takes no slot and works on the active
    // one. With slot 2 active and a field giving 5, slot 5 becomes active, and nothing here goes
    // back to 2 afterwards.
    void SelectSlot() {
        if (slot) GameGlobal::SetActiveSaveSlot(slot->RunAndGetInt());
    }
};

// Every block below names this family, and registerLoadSaveBlocks registers by it, so a block
// given another family would be left out of that registration.
NYX_BLOCK_FAMILY(LoadSaveFamily, "nyxGame", nyxCommon::kGameModule)

NYX_BLOCK(LoadSaveFamily, LoadSave_DeleteAll_nyxBlock, GlobalAction<&GameGlobal::DeleteAllSaveData>) {
public:
    // No Run is written here: the operation is the template argument of GlobalAction, so the block
    // needs only its menu entry.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Delete All", BlockType::Action, 0,
                                     "Delete all save data: every profile, slot and setting is gone."));
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_DeleteProfile_nyxBlock, GlobalBlock<>) {
public:
    nyxCirqKit::Int_Value* slot = nullptr;  // the profile index

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Delete Profile", BlockType::Action, 1,
                                     "Delete a profile with all its slots and settings. Profile 0 is active "
                                     "afterwards."))
            .Field("slot", &Self::slot,
                   FieldLabel("Delete Profile", "Profile Index - Integer", "Index of the profile to delete."));
    }
    // An empty field is refused, as there is no default profile to delete and Run reads through
    // the pointer without a test.
    void Created() override { SetupGameBlock(*this, slot != nullptr, "Slot field should be set."); }
    BlockReturn Run(BlockReturn) override {
        GameGlobal::DeleteProfile(slot->RunAndGetInt());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_DeleteSlot_nyxBlock, ActiveSlotBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Delete Slot", BlockType::Action, 2,
                                     "Delete the saved data of a slot. The slot stays listed but is no longer counted "
                                     "as saved."))
            .Field("slot", &Self::slot, FieldLabel("Delete Slot", "Slot - Integer", detail::kSlotOptional, "-active-"));
    }
    BlockReturn Run(BlockReturn) override {
        // The order decides which slot loses its data: deleting before the switch would empty the
        // slot that was active until then.
        SelectSlot();
        GameGlobal::DeleteAllDataInActiveSlot();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_GetProfileCount_nyxBlock, GlobalReading<&GameGlobal::GetSavedProfileCount>) {
public:
    // GlobalReading gets its function as the template argument, so there is neither a field to
    // check nor a Run to write.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Get Profile Count", BlockType::Variable, 3, "The number of profiles.",
                                     &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_GetProfileName_nyxBlock, GlobalBlock<nyxCirqKit::String_Value>) {
public:
    nyxCirqKit::Int_Value* index = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Get Profile Name", BlockType::Variable, 4,
                                     "The name of a profile; empty when no profile has that index.",
                                     &platform::TypeOf<std::string>(), "Return - String"))
            .Field("index", &Self::index,
                   FieldLabel("Profile Name of", "Profile Index - Integer", "Index of the profile."));
    }
    void Created() override { SetupGameBlock(*this, index != nullptr, "The Profile index field should be set."); }
    BlockReturn Run(BlockReturn) override {
        value = GameGlobal::GetProfileName(index->RunAndGetInt());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_GetSlotCount_nyxBlock, GlobalReading<&GameGlobal::GetSavedSlotCount>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Get Slot Count", BlockType::Variable, 5,
                                     "The number of saved slots of the active profile.", &platform::TypeOf<int32_t>(),
                                     "Return - Integer"));
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_GetSlotDT_nyxBlock, GlobalBlock<nyxCirqKit::String_Value>) {
public:
    // Declared here instead of taken from ActiveSlotBlock, whose SelectSlot would change the
    // active slot merely to read a date.
    nyxCirqKit::Int_Value* slot = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Get Slot DateTime", BlockType::Variable, 6,
                                     "The date and time a slot was saved; empty when it holds no save. The active "
                                     "slot is not changed.",
                                     &platform::TypeOf<std::string>(), "Return - String"))
            .Field("slot", &Self::slot,
                   FieldLabel("DateTime of Slot", "Slot - Integer", detail::kSlotOptional, "-active-"));
    }
    BlockReturn Run(BlockReturn) override {
        // Two operations cover the two cases, so neither needs SetActiveSaveSlot: a field giving 4
        // asks for slot 4 directly, an empty field asks for the active slot.
        value = slot ? GameGlobal::GetSlotDateTime(slot->RunAndGetInt()) : GameGlobal::GetActiveSlotDateTime();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_GetSlotNumber_nyxBlock, GlobalBlock<nyxCirqKit::Int_Value>) {
public:
    // A place in the list, not a slot number: with saved slots 2, 5 and 9 in that order, place 1
    // gives 5.
    nyxCirqKit::Int_Value* slotIndex = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Get Slot Number", BlockType::Variable, 7,
                                     "The slot number at a place in the active profile's slot list, counting from 0.",
                                     &platform::TypeOf<int32_t>(), "Return - Integer"))
            .Field("slotIndex", &Self::slotIndex,
                   FieldLabel("Slot Number at", "Slot Index - Integer", "Place in the slot list, from 0."));
    }
    void Created() override { SetupGameBlock(*this, slotIndex != nullptr, "The Slot index must be set."); }
    BlockReturn Run(BlockReturn) override {
        // Kept in a local because the message needs it too, and asking the field again would run
        // its block a second time.
        const int32_t i = slotIndex->RunAndGetInt();
        value = GameGlobal::GetSavedSlotNumber(i);
        // ReadSlotList accepts only slot numbers from 0 up, which leaves -1 free to mean that
        // there is no such place.
        if (value != -1) return BlockReturn::OK;
        // Invalid from now on: never run again, it keeps giving -1.
        Log(platform::LogType::Error, "The Slot number could not be found at index: " + platform::FormatInt(i));
        return BlockReturn::Error;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_LoadGame_nyxBlock, ActiveSlotBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Load Game", BlockType::Action, 8,
                                     "Restore the game saved in a slot and load its scene."))
            .Field("slot", &Self::slot,
                   FieldLabel("Load Game from Slot", "Slot - Integer", detail::kSlotOptional, "-active-"));
    }
    BlockReturn Run(BlockReturn) override {
        // The switch comes first because LoadGameSession takes no argument. When the load then
        // fails, this method does not restore the earlier slot.
        SelectSlot();
        if (!GameGlobal::LoadGameSession()) {
            // A load that did not start is not a success.
            Log(platform::LogType::Warning, "The game could not be loaded from the active slot.");
            return BlockReturn::Error;
        }
        return BlockReturn::OK;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_ResetLastLoad_nyxBlock, GlobalAction<&GameGlobal::ResetLastLoadSlot>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Reset Last Load", BlockType::Action, 9,
                                     "Start a new game: unsaved values are dropped and no slot counts as loaded."));
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_SaveGame_nyxBlock, ActiveSlotBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Save Game", BlockType::Action, 10, "Save the game into a slot."))
            .Field("slot", &Self::slot,
                   FieldLabel("Save Game to Slot", "Slot - Integer", detail::kSlotOptional, "-active-"));
    }
    BlockReturn Run(BlockReturn) override {
        // Saving also moves the active slot: after a save to slot 3, a later save with an empty
        // field goes to slot 3 again, unless something else switches it.
        SelectSlot();
        // The active slot is read only after a failure, to pick the message: -1 gives the first
        // text, 0 and up the second. Slot 0 is a usable slot, so the test is < 0 and not <= 0.
        if (!GameGlobal::SaveGameSession()) {
            // Slot -1 (or no provider) saves nothing, and a disk that refuses
            // the write loses it; say which instead of OK.
            Log(platform::LogType::Warning, GameGlobal::GetActiveSaveSlot() < 0
                                                ? "The game was not saved: no save slot is active (-1)."
                                                : "The game was not saved: it could not be written to storage.");
            return BlockReturn::Error;
        }
        return BlockReturn::OK;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_SetProfileIndex_nyxBlock, GlobalBlock<>) {
public:
    nyxCirqKit::Int_Value* index = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Set Profile (idx)", BlockType::Action, 11, "Make a profile active by its index."))
            .Field("index", &Self::index,
                   FieldLabel("Set Profile", "Profile Index - Integer", "Index of the profile."));
    }
    void Created() override { SetupGameBlock(*this, index != nullptr, "The Profile index must be set."); }
    BlockReturn Run(BlockReturn) override {
        GameGlobal::SetActiveProfile(index->RunAndGetInt());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_SetProfileName_nyxBlock, GlobalBlock<>) {
public:
    nyxCirqKit::String_Value* name = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Set Profile (name)", BlockType::Action, 12,
                                     "Make a profile active by its name; a new name creates the profile."))
            .Field("name", &Self::name, FieldLabel("Set Profile", "Profile Name - String", "Name of the profile."));
    }
    void Created() override { SetupGameBlock(*this, name != nullptr, "The Profile name must be set."); }
    BlockReturn Run(BlockReturn) override {
        // Read once into a local string, which is tested and then passed on as a view; the view
        // needs text that lives until the call returns.
        const std::string n = name->RunAndGetString();
        // Stops only empty text, before it can reach an operation that creates a profile for a new
        // name. A name of one space passes.
        if (n.empty()) {
            Log(platform::LogType::Warning, "The Profile name can not be empty.");
            return BlockReturn::Error;
        }
        // The explicit view picks the operation that goes by name; Set Profile (idx) passes a
        // number to the function of the same name.
        GameGlobal::SetActiveProfile(std::string_view(n));
        return BlockReturn::OK;
    }
};

NYX_BLOCK(LoadSaveFamily, LoadSave_SetSlot_nyxBlock, GlobalBlock<>) {
public:
    // Unlike in ActiveSlotBlock, this must be set: choosing the slot is the whole effect, and an
    // empty field would leave nothing to do.
    nyxCirqKit::Int_Value* slot = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kLoadSaveMenu("Set Slot", BlockType::Action, 13,
                                     "Make a slot of the active profile the active slot."))
            .Field("slot", &Self::slot, FieldLabel("Set Slot", "Slot - Integer", "The save slot."));
    }
    void Created() override { SetupGameBlock(*this, slot != nullptr, "The Slot field must be set."); }
    BlockReturn Run(BlockReturn) override {
        // The choice holds for later save, load and delete blocks whose own slot field is empty.
        GameGlobal::SetActiveSaveSlot(slot->RunAndGetInt());
        return BlockReturn::OK;
    }
};

void registerLoadSaveBlocks(platform::Registry& registry);

}  // namespace nyxGame
