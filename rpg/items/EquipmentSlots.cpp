/*
 * Keeps a list of slot entries, each pointing at an item copy made for this character, and moves
 * items in and out of it. The overloads that take a name or the item's own slot resolve an index
 * and hand over to the index version, which empties the slot before PlaceCopy builds the new copy
 * and its entry. Loading goes through PlaceCopy too, so restored items are announced like freshly
 * equipped ones. Slots are saved as positions in the settings' slot list, so reordering that list
 * changes where saved items land.
 */
#include "rpg/items/EquipmentSlots.h"

#include <algorithm>
#include <charconv>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "foundation/nyxExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextSplit.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemsAsset.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"
#include "services/PersistableObject.h"

namespace nyxGame {

namespace {

// The equipment's keys under its object's key: the entries, and one
// variables key per slot for the programs of non-stacking items.
constexpr FamilyKey kEquipKeys[] = {{".equip"}};
constexpr FamilyKey kEquipSlotVars{".equip."};

// Save and Load share these two: the first stands between an item's id and its slot number, the
// second ends each record. Changing either makes texts already stored unreadable.
constexpr char kFieldSep = '\x1e';
constexpr char kRecordSep = '\x1f';
// The trailing space is part of the tag: a slot named "Head" looks for "EquipSlot Head".
constexpr const char* kHolderTag = "EquipSlot ";

std::string SlotVarsKey(std::string_view key, int32_t slot) {
    return FamilyKeyOf(key, kEquipSlotVars) + platform::FormatInt(slot);
}

void Warn(const char* text, const platform::Object* context) { platform::Log::Warning(text, context); }

// The index of a slot given by name, or -1 after saying, behind what failed,
// that the name is empty or names no slot.
int32_t NamedSlot(std::string_view name, std::string_view failed, const platform::Object* context) {
    if (name.empty()) {
        platform::Log::Warning(std::string(failed) + " Equip Slot name invalid.", context);
        return -1;
    }
    const int32_t idx = ItemsAsset::Instance()->EquipSlotIndex(name);
    if (idx < 0) platform::Log::Warning(std::string(failed) + " Equip Slot not defined: " + std::string(name), context);
    return idx;
}

}  // namespace

void EquipmentSlots::OnCreated() { items_.clear(); }

void EquipmentSlots::OnStarted() { eventHandler = GetComponent<EventHandler_Item>(); }

const std::vector<std::string>& EquipmentSlots::Slots() const { return ItemsAsset::Instance()->equipSlots; }

// Gives null for an empty slot. An entry whose item has since been destroyed is still returned, so
// callers test its item separately.
EquippedItemPtr EquipmentSlots::EntryFor(int32_t slot) const {
    for (const EquippedItemPtr& e : items_) {
        if (e->slot == slot) return e;
    }
    return nullptr;
}

// Tells two listeners, the character's own handler first and then the one on the item copy; a
// missing handler is skipped.
void EquipmentSlots::Raise(void (EventHandler_Item::*call)(const EventHandler_Item::Message&),
                           const EventHandler_Item::Message& msg) {
    if (EventHandler_Item* h = eventHandler.Get()) (h->*call)(msg);
    if (auto* copy = dynamic_cast<Item*>(msg.item.Get())) {
        if (EventHandler_Item* h = copy->eventHandler.Get()) (h->*call)(msg);
    }
}

// The message is taken by value because the routine outlives the call that started it; a reference
// to PlaceCopy's local would dangle after the first wait.
platform::Routine EquipmentSlots::TriggeEquipEvent(EventHandler_Item::Message msg) {
    co_await platform::NextFrame();
    co_await platform::NextFrame();
    // A copy taken off in the meantime has nothing left to announce.
    if (!msg.item) co_return;
    Raise(&EventHandler_Item::OnItemEquipped, msg);
}

// The slot must already be within the list, since it is used as an index unchecked; EquipItem and
// Load both test it first.
EquippedItemPtr EquipmentSlots::PlaceCopy(Item& it, int32_t slot, bool visualEquipFailSilent) {
    const std::string& slotName = Slots()[static_cast<std::size_t>(slot)];
    platform::Transform* holder =
        nyxCommon::nyxExtensions::GetFirstChildWithTag(transform(), std::string(kHolderTag) + slotName);
    Item* copy = nullptr;
    if (holder) {
        copy = Item::CreateItem(it.blueprintId, Item::ItemLocation::Equipped, holder->position(), holder->rotation(),
                                nullptr);
        // Leaves before the entry list is touched, so a failed copy adds no entry and starts no
        // announcement.
        if (!copy) return nullptr;
        copy->gameObject().SetParent(&holder->gameObject());
    } else {
        if (!visualEquipFailSilent) {
            platform::Log::Error("[EquipmentSlots] An object with tag [EquipSlot " + slotName +
                                     "] could not be found on the character. Item object could not be equipped.",
                                 this);
        }
        copy = Item::CreateItem(it.blueprintId, Item::ItemLocation::Equipped, {}, {}, nullptr);
        if (!copy) return nullptr;
        // The shared container is made on first need and reused for later copies without a tagged
        // child.
        if (!equipTR) {
            platform::SceneObject* made = engine().CreateObject("Equipped Items", gameObject().scene());
            made->SetParent(&gameObject(), false);
            equipTR = made;
        }
        copy->gameObject().SetParent(equipTR.Get());
        copy->transform().SetPosition({});
    }
    // Refilling an existing entry keeps one entry per slot, which EntryFor relies on because it
    // stops at the first match.
    EquippedItemPtr entry = EntryFor(slot);
    if (!entry) {
        entry = std::make_shared<EquippedItem>();
        entry->slot = slot;
        items_.push_back(entry);
    }
    entry->item = copy;
    EventHandler_Item::Message msg;
    msg.item = copy;
    msg.slot = slot;
    msg.owner = &gameObject();
    StartRoutine(TriggeEquipEvent(msg));
    return entry;
}

// Equips a copy made from the item's blueprint id; the item passed in is not removed from wherever
// it came from, so that is up to the caller.
bool EquipmentSlots::EquipItem(Item* it, int32_t toEquipSlotIdx, bool visualEquipFailSilent, ItemDropOption dropOpt) {
    const auto& slots = Slots();
    if (slots.empty()) {
        Warn("Equipping Item failed. No equip slots defined.", this);
        return false;
    }
    // The item is checked before the slot is emptied: an item that cannot be
    // copied must not cost the character what it wore.
    if (!it || !ItemsAsset::Instance()->GetDefinition(it->blueprintId)) {
        Warn("Equipping Item failed. Item invalid.", this);
        return false;
    }
    if (toEquipSlotIdx < 0 || static_cast<std::size_t>(toEquipSlotIdx) >= slots.size()) {
        Warn("Equipping Item failed. Slot index invalid.", this);
        return false;
    }
    // dropOpt decides what happens to the item being replaced, not to the new one.
    UnEquipItem(toEquipSlotIdx, dropOpt);
    EquippedItemPtr entry = PlaceCopy(*it, toEquipSlotIdx, visualEquipFailSilent);
    if (!entry) return false;
    // The copy is built from the blueprint id, so the variables of a non-stacking item are carried
    // over separately. This happens before the equip event, which waits two frames, so its
    // handlers see the carried values.
    if (it->maxStack <= 1) Item::CopyVariables(*it, *entry->item);
    return true;
}

bool EquipmentSlots::EquipItem(Item* it, std::string_view toEquipSlot, bool visualEquipFailSilent,
                               ItemDropOption dropOpt) {
    if (Slots().empty()) {
        Warn("Equipping Item failed. No equip slots defined.", this);
        return false;
    }
    if (!it) {
        Warn("Equipping Item failed. Item invalid.", this);
        return false;
    }
    const int32_t idx = NamedSlot(toEquipSlot, "Equipping Item failed.", this);
    if (idx < 0) return false;
    return EquipItem(it, idx, visualEquipFailSilent, dropOpt);
}

bool EquipmentSlots::EquipItem(Item* it, bool visualEquipFailSilent, ItemDropOption dropOpt) {
    if (Slots().empty()) {
        Warn("Equipping Item failed. No equip slots defined.", this);
        return false;
    }
    if (!it) {
        Warn("Equipping Item failed. Item invalid.", this);
        return false;
    }
    // A negative slot means the item has none. The upper bound is left to the index overload.
    if (it->equipSlot < 0) {
        Warn("Equipping Item failed. Item do not have any Equip Slot set in its definition.", this);
        return false;
    }
    return EquipItem(it, it->equipSlot, visualEquipFailSilent, dropOpt);
}

bool EquipmentSlots::UnEquipItem(int32_t slot, ItemDropOption dropOpt) {
    const auto& slots = Slots();
    if (slots.empty()) {
        Warn("UnEquipping Item failed. No equip slots defined.", this);
        return false;
    }
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) {
        Warn("UnEquipping Item failed. Slot index invalid.", this);
        return false;
    }
    EquippedItemPtr entry = EntryFor(slot);
    // An empty slot counts as success, since nothing is left to take off.
    if (!entry) return true;
    Item* copy = entry->item.Get();
    const bool mayDrop = dropOpt == ItemDropOption::toScene || dropOpt == ItemDropOption::alwaysToScene;
    // A drop that could not make its scene copy would lose the item: refuse
    // before anything changes.
    if (copy && mayDrop && !ItemsAsset::Instance()->GetDefinition(copy->blueprintId)) {
        Warn("UnEquipping Item failed. Item definition could not be found.", this);
        return false;
    }
    // The entry leaves the list before the event is raised, so a handler asking for this slot
    // finds it empty. The local shared pointer keeps the entry alive for reading its slot below.
    items_.erase(std::find(items_.begin(), items_.end(), entry));
    // When the copy was already destroyed elsewhere, only the stale entry is cleared and no event
    // is raised.
    if (!copy) return true;

    EventHandler_Item::Message msg;
    msg.item = copy;
    msg.slot = entry->slot;
    msg.owner = &gameObject();
    // Raised while the copy still exists, before it is bagged, dropped or destroyed.
    Raise(&EventHandler_Item::OnItemUnEquipped, msg);

    // The two "always" options skip the bag. With toScene the bag is tried first, and the item is
    // dropped only if there is no bag or it refuses; with alwaysToScene it is dropped at once. An
    // option that does not allow dropping ends in destruction when the bag fails.
    if (dropOpt != ItemDropOption::alwaysDestroy && dropOpt != ItemDropOption::alwaysToScene) {
        if (!bag) bag = GetComponent<ItemBag>();
        if (bag && bag->AddItemToBag(copy, -1)) {
            engine().Destroy(&copy->gameObject());
            return true;
        }
    }
    if (mayDrop) {
        const platform::Transform& tr = transform();
        // The scene copy appears 1.5 units above the character's position and is given its forward
        // direction.
        Item* dropped = Item::CreateItem(copy->blueprintId, Item::ItemLocation::Scene,
                                         tr.position() + platform::Vector3{0, 1.5f, 0}, {}, nullptr, true,
                                         tr.forward(), 0, true);
        // Variables must be read from the worn copy before it is destroyed below.
        if (dropped && copy->maxStack <= 1) Item::CopyVariables(*copy, *dropped);
    }
    engine().Destroy(&copy->gameObject());
    return true;
}

bool EquipmentSlots::UnEquipItem(std::string_view equipSlot, ItemDropOption dropOpt) {
    if (Slots().empty()) {
        Warn("UnEquipping Item failed. No equip slots defined.", this);
        return false;
    }
    const int32_t idx = NamedSlot(equipSlot, "UnEquipping Item failed.", this);
    if (idx < 0) return false;
    return UnEquipItem(idx, dropOpt);
}

// Null can mean no slots, a bad index or nothing worn; only the first two log a warning.
Item* EquipmentSlots::ItemInSlot(int32_t slot) const {
    const auto& slots = Slots();
    if (slots.empty()) {
        Warn("Can't find Item in Equip Slots. No equip slots defined.", this);
        return nullptr;
    }
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) {
        Warn("Can't find Item in Equip Slots. Slot index invalid.", this);
        return nullptr;
    }
    EquippedItemPtr e = EntryFor(slot);
    return e ? e->item.Get() : nullptr;
}

Item* EquipmentSlots::ItemInSlot(std::string_view slotName) const {
    if (Slots().empty()) {
        Warn("Can't find Item in Equip Slots. No equip slots defined.", this);
        return nullptr;
    }
    const int32_t idx = NamedSlot(slotName, "Can't find Item in Equip Slots.", this);
    if (idx < 0) return nullptr;
    return ItemInSlot(idx);
}

// Matches by blueprint id, not by object, so the item asked about need not be the worn copy
// itself. Items without an id match nothing.
bool EquipmentSlots::ItemIsEquipped(const Item* it) const {
    if (!it) return false;
    return std::any_of(items_.begin(), items_.end(), [it](const EquippedItemPtr& e) {
        return e->item && !IsNoId(it->blueprintId) && e->item->blueprintId == it->blueprintId;
    });
}

// ---- saving ----

void EquipmentSlots::DeleteVarKeys(std::string_view key) {
    // Walks every slot in the settings rather than the worn entries, so variables left by a slot
    // that is now empty go too.
    const int32_t count = static_cast<int32_t>(Slots().size());
    for (int32_t n = 0; n < count; ++n) GameGlobal::DeleteKey(SlotVarsKey(key, n));
}

void EquipmentSlots::Save(std::string_view key) {
    if (!persistenceOn) return;
    std::string text;
    for (const EquippedItemPtr& e : items_) {
        const Item* it = e->item.Get();
        if (!it) continue;
        // An item with id A in slot 2 becomes A, the field separator, 2 and the record separator.
        text += it->blueprintId ? it->blueprintId->KeyText() : std::string();
        text += kFieldSep;
        text += platform::FormatInt(e->slot);
        text += kRecordSep;
    }
    // Written even when nothing is worn, so that loading can tell an emptied character from one
    // that was never saved.
    GameGlobal::SetStringKey(FamilyKeyOf(key, kEquipKeys[0]), text);
    // Old variables go before new ones are written; otherwise a later item in the same slot could
    // load those of an earlier one.
    DeleteVarKeys(key);
    for (const EquippedItemPtr& e : items_) {
        Item* it = e->item.Get();
        if (!it || it->maxStack > 1 || !it->cirq) continue;
        const std::string vars = it->cirq->EncodeLocalVariables(false);
        if (!vars.empty()) GameGlobal::SetStringKey(SlotVarsKey(key, e->slot), vars);
    }
}

EquippedItemPtr EquipmentSlots::LoadItemToEquipSlot(Item* itemBlueprint, int32_t slot) {
    if (!itemBlueprint) {
        Warn("[EquipmentSlots] Load error: Item definition could not be found.", this);
        return nullptr;
    }
    // Passes true so that a missing tagged child logs no error during loading.
    return PlaceCopy(*itemBlueprint, slot, true);
}

void EquipmentSlots::Load(std::string_view key) {
    if (!persistenceOn) return;
    // A single zero character serves as the default for an absent key. Save cannot produce it, as
    // its text is either empty or ends in the record separator; when it comes back, the current
    // equipment stays as it is.
    const std::string none(1, '\0');
    const std::string text = GameGlobal::GetStringKey(FamilyKeyOf(key, kEquipKeys[0]), none);
    if (text == none) return;

    // The worn copies are replaced by the saved state, so they are destroyed without an unequip
    // event and without going to the bag. The flag is cleared before Destroy so that it is already
    // off when the object goes.
    for (const EquippedItemPtr& e : items_) {
        Item* it = e->item.Get();
        if (!it) continue;
        if (auto* p = it->GetComponent<PersistableObject>()) p->persistDestroyedState = false;
        engine().Destroy(&it->gameObject());
    }
    items_.clear();

    const int32_t slotCount = static_cast<int32_t>(Slots().size());
    ItemsAsset* db = ItemsAsset::Instance();
    for (std::string_view record : platform::SplitText(text, kRecordSep)) {
        // Each record ends in a separator, so splitting can leave an empty last piece.
        if (record.empty()) continue;
        const std::vector<std::string_view> f = platform::SplitText(record, kFieldSep);
        if (f.size() != 2) continue;
        int32_t slot = -1;
        const char* end = f[1].data() + f[1].size();
        // The whole field must be a number: "3" passes, while "3x" stops early with p short of end
        // and is refused. With 5 slots, "5" and "-1" parse but fail the range test.
        auto [p, ec] = std::from_chars(f[1].data(), end, slot);
        // A slot outside the list has no holder and no name; a second
        // record for a slot would leave two items in it.
        if (ec != std::errc() || p != end || slot < 0 || slot >= slotCount) {
            Warn("[EquipmentSlots] Load error: Slot index invalid.", this);
            continue;
        }
        if (EntryFor(slot)) {
            Warn("[EquipmentSlots] Load error: The slot is already taken.", this);
            continue;
        }
        Item* def = db->GetDefinition(std::make_shared<nyxCommon::UniqueID>(f[0]));
        EquippedItemPtr entry = LoadItemToEquipSlot(def, slot);
        // A missing definition yields no entry, so the test on entry must come first; it keeps def
        // from being read when null.
        if (!entry || def->maxStack > 1) continue;
        const std::string vars = GameGlobal::GetStringKey(SlotVarsKey(key, slot), "");
        // Done in the same call that places the copy, ahead of its equip event two frames later.
        if (entry->item && entry->item->cirq && !vars.empty()) entry->item->cirq->DecodeLocalVariables(vars);
    }
}

void EquipmentSlots::DeleteSaveData(std::string_view key) {
    // With persistence off, stored data is left untouched rather than deleted.
    if (!persistenceOn) return;
    for (const FamilyKey& k : kEquipKeys) GameGlobal::DeleteKey(FamilyKeyOf(key, k));
    DeleteVarKeys(key);
}

void registerEquipmentTypes(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;
    r.Class<EquippedItem>("nyxGame.EquipmentSlots.EquippedItem", M)
        .Field("item", &EquippedItem::item)
        .Field("slot", &EquippedItem::slot);
    // Of the component's plain fields, only persistenceOn goes without the NotSerialized mark; the
    // handler, container and bag are looked up or built at run time, and the entries are exposed
    // read-only.
    r.Class<EquipmentSlots>("nyxGame.EquipmentSlots", M)
        .Implements<IPersistable>()
        .Field("persistenceOn", &EquipmentSlots::persistenceOn)
        .ReadOnlyProperty("items", [](const EquipmentSlots& e) { return e.items(); })
        .Field("eventHandler", &EquipmentSlots::eventHandler)
        .NotSerialized()
        .Field("equipTR", &EquipmentSlots::equipTR)
        .NotSerialized()
        .Field("bag", &EquipmentSlots::bag)
        .NotSerialized();
}

}  // namespace nyxGame
