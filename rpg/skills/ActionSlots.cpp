/*
 * Runs the quick slot bar: it fills slots, fires them on input and stores them as text keys. Init
 * comes first, since it replaces the slots; InitDefaultBinds then assigns bindings, and Load has
 * to follow it so that saved bindings win. Calls that take a slot index go through At, and content
 * changes go through Put, which keeps type and id in step.
 */
#include "rpg/skills/ActionSlots.h"

#include <algorithm>

#include "foundation/Modules.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ItemCatalogue.h"
#include "rpg/skills/Skill.h"
#include "rpg/skills/SkillsAsset.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"
#include "services/nyxInput.h"

namespace nyxGame {

namespace {

// The bar's key family: one entry per slot, numbered after the prefix, and
// the chosen binding of that slot after its entry.
constexpr FamilyKey kSlotEntry{".actslots."};
constexpr std::string_view kBindSuffix = ".bind";
constexpr std::string_view kSkillMark = "@1";
constexpr std::string_view kItemMark = "@2";
constexpr int32_t kDefaultBinds = 10;

std::string EntryKey(std::string_view key, int32_t n) { return FamilyKeyOf(key, kSlotEntry) + platform::FormatInt(n); }
std::string BindKey(std::string_view key, int32_t n) { return EntryKey(key, n) + std::string(kBindSuffix); }

void BadIndex(int32_t idx) { platform::Log::Error("The slot index is invalid: " + platform::FormatInt(idx)); }

}  // namespace

// Starts over with empty slots: contents and bindings of an earlier bar are lost. A negative count
// gives an empty bar, and a null owner is accepted.
void ActionSlots::Init(int32_t slotCount, Actor* ownerActor) {
    owner = ownerActor;
    ownerBag = ownerActor ? ownerActor->gameObject().GetComponent<ActorBag>() : nullptr;
    const int32_t count = std::max(slotCount, 0);
    slots.clear();
    slots.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto s = std::make_shared<Slot>();
        s->idx = i;
        slots.push_back(std::move(s));
    }
}

// Input names count from 1 and slots from 0: slot 0 gets Action/Action1 and slot 9
// Action/Action10, while later slots get no default. Clearing bindChosen drops a chosen binding,
// so the next Save writes no binding key for these slots.
void ActionSlots::InitDefaultBinds() {
    const int32_t n = std::min(static_cast<int32_t>(slots.size()), kDefaultBinds);
    for (int32_t i = 0; i < n; ++i) {
        Slot* s = slots[static_cast<std::size_t>(i)].get();
        if (!s) continue;
        s->keyBind = nyxInput::GetInputIdx("Action/Action" + platform::FormatInt(i + 1));
        s->bindChosen = false;
        s->bindName.clear();
    }
}

void ActionSlots::Update() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot* s = slots[i].get();
        if (s && nyxInput::GetButtonDown(s->keyBind)) TriggerSlot(static_cast<int32_t>(i));
    }
}

ActionSlots::Slot* ActionSlots::At(int32_t idx) {
    Slot* s = idx >= 0 && static_cast<std::size_t>(idx) < slots.size() ? slots[static_cast<std::size_t>(idx)].get()
                                                                        : nullptr;
    if (!s) BadIndex(idx);
    return s;
}

// Takes its own copy of the id, so the slot does not share the caller's object. A null id becomes
// the empty one, so readers need not expect a null pointer.
void ActionSlots::Put(Slot& s, SlotType type, const nyxCommon::UniqueIDPtr& id) {
    s.type = type;
    s.id = id ? id->Copy() : nyxCommon::UniqueID::Empty();
}

ActorBag* ActionSlots::Bag() {
    if (!ownerBag && owner) ownerBag = owner->gameObject().GetComponent<ActorBag>();
    return ownerBag.Get();
}

// True means the slot exists, not that something happened: an empty slot, a missing owner or a
// missing bag still gives true.
bool ActionSlots::TriggerSlot(int32_t idx) {
    Slot* s = At(idx);
    if (!s) return false;
    if (s->type == SlotType::Skill) UseSkill(*s);
    else if (s->type == SlotType::Item) UseItem(*s);
    return true;
}

void ActionSlots::UseSkill(const Slot& s) {
    if (Actor* a = owner.Get()) a->QueueSkillForExecution(s.id, false);
}

void ActionSlots::UseItem(const Slot& s) {
    if (ActorBag* bag = Bag()) bag->UseItem(s.id);
}

// Checks only that an id is given, not that the owner knows the skill.
bool ActionSlots::EquipSkill(int32_t idx, const nyxCommon::UniqueIDPtr& skillId) {
    if (IsNoId(skillId)) {
        platform::Log::Error("No valid skill specified.");
        return false;
    }
    Slot* s = At(idx);
    if (!s) return false;
    Put(*s, SlotType::Skill, skillId);
    return true;
}

// Unlike Load, this demands a bag up front. All checks precede Put, so a refusal leaves the slot
// as it was.
bool ActionSlots::EquipItem(int32_t idx, const nyxCommon::UniqueIDPtr& itemFabId) {
    if (!Bag()) {
        platform::Log::Error("The player does not have a ItemBag component on it.");
        return false;
    }
    if (IsNoId(itemFabId)) {
        platform::Log::Error("No valid item specified.");
        return false;
    }
    Slot* s = At(idx);
    if (!s) return false;
    Put(*s, SlotType::Item, itemFabId);
    return true;
}

// Empties the content only; the binding stays, so the same key works again once something is
// equipped.
bool ActionSlots::ClearSlot(int32_t idx) {
    Slot* s = At(idx);
    if (!s) return false;
    Put(*s, SlotType::None, nullptr);
    return true;
}

// An empty name is a deliberate unbinding: keyBind becomes -1, the result is true, and the choice
// is saved. An unknown name returns false but is still recorded, so Save writes it and a later
// Load tries it again.
bool ActionSlots::BindToInput(int32_t slotIdx, std::string_view inputBindName) {
    Slot* s = At(slotIdx);
    if (!s) return false;
    s->bindChosen = true;
    s->bindName = inputBindName;
    s->keyBind = inputBindName.empty() ? -1 : nyxInput::GetInputIdx(inputBindName);
    if (!inputBindName.empty() && s->keyBind < 0) {
        platform::Log::Error("Input bind name is invalid: " + std::string(inputBindName));
        return false;
    }
    return true;
}

int32_t ActionSlots::EquippedType(int32_t idx) {
    Slot* s = At(idx);
    return s ? static_cast<int32_t>(s->type) : 0;
}

// Looks the stored id up on each call, so the answer follows what the owner has now, not what it
// had when the slot was filled.
platform::Variant ActionSlots::GetEquipped(int32_t idx) {
    Slot* s = At(idx);
    if (!s) return {};
    if (s->type == SlotType::Skill) {
        Actor* a = owner.Get();
        return a ? platform::Variant(static_cast<platform::Object*>(a->GetKnownSkill(s->id))) : platform::Variant();
    }
    if (s->type == SlotType::Item) {
        ActorBag* bag = Bag();
        return bag ? bag->FindItemEntry(s->id) : platform::Variant();
    }
    return {};
}

// Works without an owner or a bag, because it asks the databases.
platform::Variant ActionSlots::GetEquippedNfo(int32_t idx) {
    Slot* s = At(idx);
    if (!s) return {};
    if (s->type == SlotType::Skill) {
        return platform::Variant(static_cast<platform::Object*>(SkillsAsset::Instance()->GetDefinition(s->id)));
    }
    if (s->type == SlotType::Item) {
        ItemCatalogue* items = ItemCatalogue::Listed();
        return items ? platform::Variant(static_cast<platform::Object*>(items->FindItem(s->id))) : platform::Variant();
    }
    return {};
}

void ActionSlots::Save(std::string_view key) {
    // Old keys go first, while storedCount_ still holds the earlier length. If the bar had 12
    // slots at the last save and has 8 now, the keys of slots 0 to 11 are deleted and only 0 to 7
    // can be written again.
    DeleteSaveData(key);
    storedCount_ = static_cast<int32_t>(slots.size());
    for (int32_t n = 0; n < storedCount_; ++n) {
        const Slot* s = slots[static_cast<std::size_t>(n)].get();
        if (!s) continue;
        // Empty slots get no entry key, yet a chosen binding on one is still saved below.
        if (!IsNoId(s->id)) {
            const std::string text = s->id->KeyText();
            if (!text.empty()) {
                GameGlobal::SetStringKey(EntryKey(key, n),
                                         text + std::string(s->type == SlotType::Skill ? kSkillMark : kItemMark));
            }
        }
        if (s->bindChosen) GameGlobal::SetStringKey(BindKey(key, n), s->bindName);
    }
}

void ActionSlots::DeleteSaveData(std::string_view key) {
    const int32_t count = std::max(static_cast<int32_t>(slots.size()), storedCount_);
    for (int32_t n = 0; n < count; ++n) {
        GameGlobal::DeleteKey(EntryKey(key, n));
        GameGlobal::DeleteKey(BindKey(key, n));
    }
}

void ActionSlots::Load(std::string_view key) {
    // No stored text is ever a lone NUL, so it tells a missing entry apart.
    const std::string none(1, '\0');
    // Raised here but never lowered: the slots of a longer earlier save must stay within reach of
    // the next deletion.
    storedCount_ = std::max(storedCount_, static_cast<int32_t>(slots.size()));
    for (int32_t n = 0; n < static_cast<int32_t>(slots.size()); ++n) {
        Slot* s = slots[static_cast<std::size_t>(n)].get();
        if (!s) continue;
        const std::string text = GameGlobal::GetStringKey(EntryKey(key, n), none);
        // A missing entry leaves the slot's content as it is; loading does not clear the bar.
        if (text != none) {
            std::string_view idText = text;
            SlotType type = SlotType::Skill;
            // The mark is cut from the end, so "abc@2" becomes the item id "abc". Text with no @
            // at all is read as a skill.
            if (idText.ends_with(kSkillMark)) {
                idText.remove_suffix(kSkillMark.size());
            } else if (idText.ends_with(kItemMark)) {
                idText.remove_suffix(kItemMark.size());
                type = SlotType::Item;
            } else if (idText.find('@') != std::string_view::npos) {
                // A kind this bar does not know: guessing a skill would put a
                // foreign id in the slot.
                platform::Log::Warning("[ActionSlots] Load error: The stored entry of slot " + platform::FormatInt(n) +
                                       " is of an unknown kind: " + text);
                type = SlotType::None;
            }
            const auto id = std::make_shared<nyxCommon::UniqueID>(idText);
            // An item entry is kept even while the owner has no bag yet: the
            // bag may be added after the bar is loaded.
            if (type != SlotType::None && !IsNoId(id)) Put(*s, type, id);
        }
        const std::string bind = GameGlobal::GetStringKey(BindKey(key, n), none);
        // A stored empty name is not a missing one: it unbinds the slot, overriding a default,
        // whereas a missing key leaves the current binding.
        if (bind != none) BindToInput(n, bind);
    }
}

void registerActionSlotsTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;
    // These numbers repeat the values of SlotType, so a change there has to be made here too.
    r.Enum<ActionSlots::SlotType>("nyxGame.ActionSlots.SlotType", M, {{"None", 0}, {"Skill", 1}, {"Item", 2}});
    r.Class<ActionSlots::Slot>("nyxGame.ActionSlots.Slot", M)
        .Field("type", &ActionSlots::Slot::type)
        .Field("idx", &ActionSlots::Slot::idx)
        .Field("keyBind", &ActionSlots::Slot::keyBind)
        .Field("id", &ActionSlots::Slot::id);
    r.Class<ActionSlots>("nyxGame.ActionSlots", M)
        .Field("slots", &ActionSlots::slots)
        .Field("owner", &ActionSlots::owner)
        .Field("ownerBag", &ActionSlots::ownerBag);
}

}  // namespace nyxGame
