#pragma once
// The player's bar of numbered quick slots. A slot holds nothing, a skill or
// an item, and may be bound to a named input binding; a press of the binding
// queues the skill on the owner's actor or uses the item from the owner's
// bag. The player's controller owns one, steps it each frame while control
// is enabled and saves it with its own data.
//
// Saved under key + ".actslots." + slot: the id's text and "@1" (skill) or
// "@2" (item); a binding set through BindToInput is saved beside it under
// key + ".actslots." + slot + ".bind" as the binding's name, so a bar that
// blocks rebound comes back bound the same way. Default bindings are not
// saved: they are given anew at start.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/Object.h"
#include "platform/core/Variant.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorBag.h"

namespace platform {
class Registry;
}

namespace nyxGame {

class ActionSlots : public platform::Reflected {
    NYX_CLASS(ActionSlots, platform::Reflected)
public:
    enum class SlotType : int32_t { None = 0, Skill = 1, Item = 2 };

    class Slot : public platform::Reflected {
        NYX_CLASS(Slot, platform::Reflected)
    public:
        SlotType type = SlotType::None;
        int32_t idx = -1;
        // The input binding's index; -1 = none.
        int32_t keyBind = -1;
        // The skill definition's id or the item definition's id.
        nyxCommon::UniqueIDPtr id = nyxCommon::UniqueID::Empty();
        // Set by BindToInput (not by the default bindings): the name that is saved.
        bool bindChosen = false;
        std::string bindName;
    };
    using SlotPtr = std::shared_ptr<Slot>;

    std::vector<SlotPtr> slots;
    platform::Ref<Actor> owner;
    platform::Ref<ActorBag> ownerBag;

    void Init(int32_t slotCount, Actor* ownerActor);
    void InitDefaultBinds();
    // The per-frame step: triggers, in slot order, every slot whose binding went down.
    void Update();

    bool TriggerSlot(int32_t idx);
    void UseSkill(const Slot& s);
    void UseItem(const Slot& s);
    bool EquipSkill(int32_t idx, const nyxCommon::UniqueIDPtr& skillId);
    bool EquipItem(int32_t idx, const nyxCommon::UniqueIDPtr& itemFabId);
    bool ClearSlot(int32_t idx);
    bool BindToInput(int32_t slotIdx, std::string_view inputBindName);
    // SlotType as a number; 0 for a bad index.
    int32_t EquippedType(int32_t idx);
    // The owner's own skill instance or the bag's entry; none when there is none.
    platform::Variant GetEquipped(int32_t idx);
    // The definition: the skill or item from its database; none when there is none.
    platform::Variant GetEquippedNfo(int32_t idx);

    void Save(std::string_view key);
    void Load(std::string_view key);
    void DeleteSaveData(std::string_view key);

    // The bag on the owner's object; looked for again while there is none,
    // so a bag added after Init (or after an item entry was loaded) is used.
    ActorBag* Bag();

private:
    // The slot at that index, or none after logging the bad index.
    Slot* At(int32_t idx);
    static void Put(Slot& s, SlotType type, const nyxCommon::UniqueIDPtr& id);

    // The slot count of the last save or load in this run: a deletion walks
    // at least that far, so a bar made shorter since leaves no entry behind.
    int32_t storedCount_ = 0;
};

using ActionSlotsPtr = std::shared_ptr<ActionSlots>;

void registerActionSlotsTypes(platform::Registry& registry);

}  // namespace nyxGame
