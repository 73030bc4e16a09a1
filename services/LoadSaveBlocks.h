#pragma once
// The load-save blocks (menu "IO" / "LoadSave (nyxGame)"): thin calls of the
// global object's profile, slot and session operations, so that block
// programs decide when a game is saved or loaded and show the saved slots.

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"

namespace platform {
class Registry;
}

namespace nyxGame {

#define NYX_LOADSAVE_ACTION(Class, Fields)                                     \
    class Class : public nyxCirqKit::nyxBlock {                                \
        NYX_CLASS(Class, nyxCirqKit::nyxBlock)                                 \
    public:                                                                    \
        Fields void Created() override;                                        \
        nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override; \
    };

#define NYX_LOADSAVE_VALUE(Class, Holder, Fields)                              \
    class Class : public nyxCirqKit::Holder {                                  \
        NYX_CLASS(Class, nyxCirqKit::Holder)                                   \
    public:                                                                    \
        Fields void Created() override;                                        \
        nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override; \
    };

#define NYX_NO_FIELDS
#define NYX_SLOT_FIELD nyxCirqKit::Int_Value* slot = nullptr;
#define NYX_INDEX_FIELD nyxCirqKit::Int_Value* index = nullptr;

NYX_LOADSAVE_ACTION(LoadSave_DeleteAll_nyxBlock, NYX_NO_FIELDS)
// slot holds the profile index.
NYX_LOADSAVE_ACTION(LoadSave_DeleteProfile_nyxBlock, NYX_SLOT_FIELD)
NYX_LOADSAVE_ACTION(LoadSave_DeleteSlot_nyxBlock, NYX_SLOT_FIELD)
NYX_LOADSAVE_VALUE(LoadSave_GetProfileCount_nyxBlock, Int_Value, NYX_NO_FIELDS)
NYX_LOADSAVE_VALUE(LoadSave_GetProfileName_nyxBlock, String_Value, NYX_INDEX_FIELD)
NYX_LOADSAVE_VALUE(LoadSave_GetSlotCount_nyxBlock, Int_Value, NYX_NO_FIELDS)
NYX_LOADSAVE_VALUE(LoadSave_GetSlotDT_nyxBlock, String_Value, NYX_SLOT_FIELD)
NYX_LOADSAVE_VALUE(LoadSave_GetSlotNumber_nyxBlock, Int_Value, nyxCirqKit::Int_Value* slotIndex = nullptr;)
NYX_LOADSAVE_ACTION(LoadSave_LoadGame_nyxBlock, NYX_SLOT_FIELD)
NYX_LOADSAVE_ACTION(LoadSave_ResetLastLoad_nyxBlock, NYX_NO_FIELDS)
NYX_LOADSAVE_ACTION(LoadSave_SaveGame_nyxBlock, NYX_SLOT_FIELD)
NYX_LOADSAVE_ACTION(LoadSave_SetProfileIndex_nyxBlock, NYX_INDEX_FIELD)
NYX_LOADSAVE_ACTION(LoadSave_SetProfileName_nyxBlock, nyxCirqKit::String_Value* name = nullptr;)
NYX_LOADSAVE_ACTION(LoadSave_SetSlot_nyxBlock, NYX_SLOT_FIELD)

#undef NYX_LOADSAVE_ACTION
#undef NYX_LOADSAVE_VALUE
#undef NYX_NO_FIELDS
#undef NYX_SLOT_FIELD
#undef NYX_INDEX_FIELD

void registerLoadSaveBlocks(platform::Registry& registry);

}  // namespace nyxGame
