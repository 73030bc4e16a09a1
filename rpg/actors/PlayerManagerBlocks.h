#pragma once
// The player roster's blocks (menu "Character" / "PlayerMan (nyxRPG)"): the
// choice of character and art, the blueprints, and spawning and removing the
// player, all through the active roster.

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"

namespace platform {
class Registry;
}

namespace nyxGame {

#define NYX_PLRMAN_ACTION(Class, Fields)                                       \
    class Class : public nyxCirqKit::nyxBlock {                                \
        NYX_CLASS(Class, nyxCirqKit::nyxBlock)                                 \
    public:                                                                    \
        Fields void Created() override;                                        \
        nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override; \
    };

#define NYX_PLRMAN_VALUE(Class, Fields)                                        \
    class Class : public nyxCirqKit::WorldObject_Value {                       \
        NYX_CLASS(Class, nyxCirqKit::WorldObject_Value)                        \
    public:                                                                    \
        Fields void Created() override;                                        \
        nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override; \
    };

#define NYX_NO_FIELDS
#define NYX_IDX_FIELD nyxCirqKit::Int_Value* idx = nullptr;

NYX_PLRMAN_ACTION(PlrMan_DestroyPlr_nyxBlock, NYX_NO_FIELDS)
NYX_PLRMAN_VALUE(PlrMan_GetPlrArtBlueprint_nyxBlock, NYX_IDX_FIELD nyxCirqKit::Int_Value* idxplr = nullptr;)
NYX_PLRMAN_VALUE(PlrMan_GetPlrBlueprint_nyxBlock, NYX_IDX_FIELD)
NYX_PLRMAN_ACTION(PlrMan_SetActiveArt_nyxBlock, NYX_IDX_FIELD)
NYX_PLRMAN_ACTION(PlrMan_SetActiveChara_nyxBlock, NYX_IDX_FIELD)
// obj: where to spawn (optional); ident: the player's save key ("player" when not set).
NYX_PLRMAN_ACTION(PlrMan_SpawnPlr_nyxBlock,
                  nyxCirqKit::WorldObject_Value* obj = nullptr; nyxCirqKit::String_Value* ident = nullptr;)

#undef NYX_PLRMAN_ACTION
#undef NYX_PLRMAN_VALUE
#undef NYX_NO_FIELDS
#undef NYX_IDX_FIELD

void registerPlayerManagerBlocks(platform::Registry& registry);

}  // namespace nyxGame
