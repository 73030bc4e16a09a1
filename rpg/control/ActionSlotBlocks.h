#pragma once
// The action slot blocks (menu "Character" / "Action Slot (nyxRPG)"): they
// reach the player's bar through the player controller on their target's
// object, or on their own object when the target is not set. For now the
// one that equips a skill.

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "platform/core/Object.h"
#include "rpg/control/PlayerBaseController.h"

namespace platform {
class Registry;
}

namespace nyxGame {

NYX_BLOCK_FAMILY(ActionSlotFamily, "nyxGame", nyxCommon::kRpgModule)

inline constexpr nyxCirqKit::BlockMenuGroup ActionSlotMenu{"Character", "Action Slot (nyxRPG)"};

NYX_BLOCK(ActionSlotFamily, Ac_EquipSkill_nyxBlock, nyxCirqKit::nyxBlock) {
public:
    nyxCirqKit::SystemObject_Value* val = nullptr;
    nyxCirqKit::Int_Value* slotVal = nullptr;
    nyxCirqKit::WorldObject_Value* target = nullptr;
    bool cacheTarget = false;
    platform::Ref<PlayerBaseController> player;

    static void Describe(nyxCirqKit::BlockDescription<Self>& d);
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn) override;
};

void registerActionSlotBlocks(platform::Registry& registry);

}  // namespace nyxGame
