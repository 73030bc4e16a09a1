/*
 * Keeps the entries, weight and currency of one bag and saves them. An entry is one bag copy of an
 * item with a stack count and a slot, so further units of a stack raise the count instead of
 * making objects. The storage method sets the limit: a grid of cells, a total weight, or none.
 * Adding looks for room first and announces the item two frames later; removing takes one unit and
 * announces it at once. Slot numbers also name the keys of program variables, so the highest slot
 * used is tracked to clear old keys.
 */
#include "rpg/items/ItemBag.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextSplit.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/items/Item.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"
#include "services/PersistableObject.h"

namespace nyxGame {

namespace {

// The bag's keys under its object's key: the entries and the currency, and
// one variables key per slot for the programs of non-stacking items.
enum BagKey : std::size_t { kEntries, kCurrency };
// Indexed by BagKey, so the order here must match that enum.
constexpr FamilyKey kBagKeys[] = {{".bag"}, {".bag.c"}};
// The slot number is appended, so slot 3 ends in ".bag.3". Digits cannot clash with the ".bag.c"
// of the currency.
constexpr FamilyKey kBagSlotVars{".bag."};

// A stored entry is definition id, slot and stack with kFieldSep between them and kRecordSep after
// them. Save and Load must agree on this, and neither character may occur inside an id.
constexpr char kFieldSep = '\x1e';
constexpr char kRecordSep = '\x1f';

std::string SlotVarsKey(std::string_view key, int32_t slot) {
    return FamilyKeyOf(key, kBagSlotVars) + platform::FormatInt(slot);
}

// False for a missing copy or an id that counts as no id, so items without a definition are not
// taken for one another.
bool SameDefinition(const Item* a, const nyxCommon::UniqueIDPtr& id) {
    return a && !IsNoId(id) && a->blueprintId == id;
}

// Drops the sign, so -50 becomes 50. The lowest int32_t has no positive counterpart and negating
// it would overflow, so it gives the highest value instead.
int32_t Magnitude(int32_t amount) {
    if (amount == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return amount < 0 ? -amount : amount;
}

}  // namespace

// ---- set-up ----

void ItemBag::OnCreated() {
    currency_ = 0;
    currWeight_ = 0;
    items_.clear();
    // The bag copies hang under this child object, which keeps them with the bag's owner instead
    // of under the scene's item holder.
    platform::SceneObject* holder = engine().CreateObject("Item Bag", gameObject().scene());
    holder->SetParent(&gameObject(), false);
    holder->transform().SetLocalPosition({});
    bagTR = holder;
}

void ItemBag::OnStarted() {
    cfg = GameGlobal::Asset<ItemsAsset>();
    eventHandler = GetComponent<EventHandler_Item>();
}

// Looks the asset up on first use, so the bag also works when it is called before OnStarted has
// filled cfg.
ItemsAsset& ItemBag::Settings() {
    if (!cfg) cfg = ItemsAsset::Instance();
    return *cfg;
}

// ---- slots ----

bool ItemBag::BagSlotIsOpen(int32_t slot) const {
    // A slot outside the grid counts as closed, so callers get a refusal rather than an error.
    if (slot < 0 || slot >= slotsWidth * slotsHeight) return false;
    for (const ItemInBagPtr& e : items_) {
        const Item* it = e->item.Get();
        const int32_t h = it ? std::max(it->hSlots, 1) : 1;
        const int32_t v = it ? std::max(it->vSlots, 1) : 1;
        for (int32_t r = 0; r < v; ++r) {
            for (int32_t c = 0; c < h; ++c) {
                // Each entry covers a block that starts at its slot. In a grid 4 wide, a 2 by 2
                // item in slot 1 covers 1, 2, 5 and 6. Sizes below 1 and missing copies count as
                // one cell.
                if (slot == e->slot + r * slotsWidth + c) return false;
            }
        }
    }
    return true;
}

// Every cell is tested, not only the corner: a large item must not be laid
// over another one's cells.
bool ItemBag::FootprintIsOpen(int32_t slot, const Item& it) const {
    // A width of zero has to be refused before the division below.
    if (slotsWidth <= 0 || slot < 0) return false;
    const int32_t row = slot / slotsWidth;
    const int32_t column = slot % slotsWidth;
    const int32_t h = std::max(it.hSlots, 1);
    const int32_t v = std::max(it.vSlots, 1);
    // Keeps the block from running over an edge. In a grid 4 wide, a 2 wide item in slot 3 would
    // need column 4 and would otherwise wrap onto the next row.
    if (row + v > slotsHeight || column + h > slotsWidth) return false;
    for (int32_t r = 0; r < v; ++r) {
        for (int32_t c = 0; c < h; ++c) {
            if (!BagSlotIsOpen(slot + r * slotsWidth + c)) return false;
        }
    }
    return true;
}

// Gives the lowest slot that fits, or -1 when the grid has no room. The cast lets this const
// method call Method().
int32_t ItemBag::FindBagSlotFor(const Item& it) const {
    if (const_cast<ItemBag*>(this)->Method() == ItemsAsset::StorageMethod::Slots) {
        if (slotsHeight <= 0 || slotsWidth <= 0) return -1;
        const int32_t v = std::max(it.vSlots, 1);
        for (int32_t row = 0; row < slotsHeight; ++row) {
            // The rows below leave even less height, so the search can stop here.
            if (row + v > slotsHeight) return -1;
            for (int32_t column = 0; column < slotsWidth; ++column) {
                const int32_t slot = row * slotsWidth + column;
                if (FootprintIsOpen(slot, it)) return slot;
            }
        }
        return -1;
    }
    // Outside the grid, slots are plain numbers and size plays no part: used slots 0, 1 and 3 give
    // 2. The loop ends because a finite list of entries leaves some number unused.
    for (int32_t n = 0;; ++n) {
        const bool used = std::any_of(items_.begin(), items_.end(), [n](const ItemInBagPtr& e) { return e->slot == n; });
        if (!used) return n;
    }
}

// A forced slot must be free like a chosen one: taking it over would lay
// two entries on one cell, and one of them could never be reached by slot.
bool ItemBag::SlotIsTaken(int32_t slot, const Item& it) {
    if (Method() == ItemsAsset::StorageMethod::Slots) return !FootprintIsOpen(slot, it);
    return std::any_of(items_.begin(), items_.end(), [slot](const ItemInBagPtr& e) { return e->slot == slot; });
}

// Lists the covered cells for items larger than one cell, the entry's own slot included; for a
// single cell the list stays empty. The entry's slot must be set before the call.
void ItemBag::FillSpan(ItemInBag& entry, const Item& it) const {
    entry.spanSlots.clear();
    if (it.vSlots > 1 || (it.hSlots > 1 && it.vSlots == 1)) {
        for (int32_t r = 0; r < it.vSlots; ++r) {
            for (int32_t c = 0; c < it.hSlots; ++c) entry.spanSlots.push_back(entry.slot + r * slotsWidth + c);
        }
    }
}

// ---- items ----

Item* ItemBag::CreateBagItemInstance(const Item& it) {
    // The copy is made from the definition, not from the given item, so it starts with the
    // blueprint's variables and the caller copies over what should be kept. It gets no save key;
    // the bag saves it as part of its entries.
    Item* copy = Item::CreateItem(it.blueprintId, Item::ItemLocation::Bag, {}, {}, nullptr);
    if (!copy) return nullptr;
    copy->gameObject().SetParent(bagTR.Get(), false);
    copy->transform().SetLocalPosition({});
    copy->transform().SetPosition({});
    return copy;
}

// Takes a snapshot, so the slot in the message stays as it was even if the entry moves afterwards.
EventHandler_Item::Message ItemBag::MessageFor(const ItemInBag& entry) {
    EventHandler_Item::Message msg;
    msg.item = entry.item.Get();
    msg.slot = entry.slot;
    msg.owner = &gameObject();
    return msg;
}

// Tells the bag's own handler first and then, with onCopy set, the handler on the item's copy.
// Either may be missing.
void ItemBag::Raise(void (EventHandler_Item::*call)(const EventHandler_Item::Message&),
                    const EventHandler_Item::Message& msg, bool onCopy) {
    if (EventHandler_Item* h = eventHandler.Get()) (h->*call)(msg);
    if (!onCopy) return;
    if (auto* copy = dynamic_cast<Item*>(msg.item.Get())) {
        if (EventHandler_Item* h = copy->eventHandler.Get()) (h->*call)(msg);
    }
}

// Item::OnStarted fills in the copy's eventHandler and has not run yet when AddItemToBag makes the
// copy, so an event sent at once would miss it. The message is held by value because the caller is
// long gone when the routine resumes.
platform::Routine ItemBag::TriggePickupEvent(EventHandler_Item::Message msg) {
    co_await platform::NextFrame();
    co_await platform::NextFrame();
    // A copy removed in the meantime has nothing left to announce.
    if (!msg.item) co_return;
    Raise(&EventHandler_Item::OnItemAddedToBag, msg, true);
}

// Adds one unit, either to an entry of the same definition or as a new entry. The given item is
// only read; what happens to it afterwards is the caller's business, as in Item::PerformPickup.
bool ItemBag::AddItemToBag(Item* it, int32_t forceSlot) {
    if (!it) return false;
    if (autoSortOnAddRemove) Sort();
    // A slot outside the grid size is not refused but treated as -1, which lets the bag choose.
    if (forceSlot < -1 || forceSlot >= slotsWidth * slotsHeight) forceSlot = -1;
    const bool byWeight = Method() == ItemsAsset::StorageMethod::Weight;

    ItemInBagPtr joined;
    // The search is needed when units can be stacked, and also when a second entry of the same
    // definition is forbidden.
    if (forcedStacking || it->maxStack > 1 || !allowMultiStackSame) {
        bool fullMatch = false;
        for (const ItemInBagPtr& e : items_) {
            if (!SameDefinition(e->item.Get(), it->blueprintId)) continue;
            if (forcedStacking || (it->maxStack > 1 && e->stack < it->maxStack)) {
                joined = e;
                break;
            }
            // This entry matches but cannot take the unit. With a maxStack of 5 and stacks of 5
            // and 3, the search goes on to the second entry and makes it 4; without
            // allowMultiStackSame it stops at the first and the add is refused.
            fullMatch = true;
            if (!allowMultiStackSame) break;
        }
        if (joined) {
            if (byWeight) {
                // Checked before the weight or the stack changes, so a refusal leaves the bag's
                // totals alone.
                if (currWeight_ + it->weight > maxWeight) return false;
                currWeight_ += it->weight;
            }
            // The unit joins where the entry already lies, so forceSlot has no effect here.
            ++joined->stack;
        } else if (fullMatch && !allowMultiStackSame) {
            return false;
        }
    }

    if (!joined) {
        int32_t slot = forceSlot;
        if (slot >= 0) {
            if (SlotIsTaken(slot, *it)) return false;
        } else {
            slot = FindBagSlotFor(*it);
            if (slot < 0) return false;
        }
        if (byWeight && currWeight_ + it->weight > maxWeight) return false;
        // The copy is made after the slot and weight checks, so a refusal leaves no stray object
        // behind.
        Item* copy = CreateBagItemInstance(*it);
        if (!copy) return false;
        if (byWeight) currWeight_ += it->weight;
        // Only the unit that opens an entry brings its variables; units that join a stack share
        // those of the copy already there.
        Item::CopyVariables(*it, *copy);
        joined = std::make_shared<ItemInBag>();
        joined->item = copy;
        joined->stack = 1;
        joined->slot = slot;
        if (Method() == ItemsAsset::StorageMethod::Slots) FillSpan(*joined, *it);
        items_.push_back(joined);
    }

    // Save and DeleteSaveData clear variables keys up to this slot, so it must not fall below a
    // slot in use.
    maxSlotSaveHelper = std::max(maxSlotSaveHelper, joined->slot);
    StartRoutine(TriggePickupEvent(MessageFor(*joined)));
    return true;
}

// Adds units one by one and stops at the first refusal, keeping those already in: a count of 5
// with room for 3 leaves 3. The caller is not told how many fitted.
void ItemBag::AddItemToBag(Item* it, int32_t count, int32_t forceSlot) {
    if (!it) return;
    for (int32_t i = 0; i < count; ++i) {
        if (!AddItemToBag(it, forceSlot)) return;
    }
}

// Takes a single unit out, whatever the stack holds, and returns false when the entry is not in
// this bag.
bool ItemBag::RemoveItemFromBag(const ItemInBagPtr& entry, ItemDropOption opt, bool triggerEvents) {
    // Held here: the caller's may be an element of items_, which the erase
    // below shifts onto the next entry.
    const ItemInBagPtr iib = entry;
    if (!iib || std::find(items_.begin(), items_.end(), iib) == items_.end()) return false;
    Item* copy = iib->item.Get();

    // The scene copy is made first: when it cannot be made the unit stays
    // in the bag rather than vanishing.
    Item* dropped = nullptr;
    if (opt == ItemDropOption::toScene || opt == ItemDropOption::alwaysToScene) {
        if (!copy) return false;
        platform::Transform& tr = transform();
        // The scene copy starts 1.5 above the bag's owner and is thrown along its forward
        // direction, without a delay.
        dropped = Item::CreateItem(copy->blueprintId, Item::ItemLocation::Scene, tr.position() + platform::Vector3{0, 1.5f, 0},
                                   {}, nullptr, true, tr.forward(), 0, true);
        if (!dropped) return false;
    }

    // A stack of 3 becomes 2 and the entry stays; a stack of 1 becomes 0, and the entry leaves the
    // list.
    const bool removed = --iib->stack <= 0;
    if (removed) items_.erase(std::find(items_.begin(), items_.end(), iib));
    // Clamped at zero for two cases: rounding in the float sum, and storage methods that do not
    // count weight, where the total is 0 to begin with.
    if (copy) currWeight_ = std::max(0.0f, currWeight_ - copy->weight);

    // Variables travel only with items that do not stack, as a stack's single copy cannot speak
    // for each of its units.
    if (dropped && copy && !forcedStacking && copy->maxStack <= 1 && copy->cirq && dropped->cirq &&
        dropped->GetComponent<PersistableObject>()) {
        Item::CopyVariables(*copy, *dropped);
    }
    // Raised after the count has changed but before the copy is destroyed and the slots are
    // sorted, so handlers can still read the item and see the slot it came from.
    if (triggerEvents) Raise(&EventHandler_Item::OnItemRemovedFromBag, MessageFor(*iib), true);
    if (removed && copy) engine().Destroy(&copy->gameObject());
    if (autoSortOnAddRemove) Sort();
    return true;
}

// Looks the item up by definition, so the first matching entry loses the unit even if another copy
// was passed. With no match the lookup gives null and the call returns false.
bool ItemBag::RemoveItemFromBag(const Item* it, ItemDropOption opt, bool triggerEvents) {
    return RemoveItemFromBag(FindItem(it), opt, triggerEvents);
}

bool ItemBag::RemoveItemFromBag(int32_t bagSlot, ItemDropOption opt, bool triggerEvents) {
    return RemoveItemFromBag(GetItemInSlot(bagSlot), opt, triggerEvents);
}

// Using an item is left to the event handlers; the bag itself only takes away one unit when the
// item is consumed on use.
bool ItemBag::UseItem(const ItemInBagPtr& entry) {
    const ItemInBagPtr iib = entry;  // as in RemoveItemFromBag
    if (!iib || std::find(items_.begin(), items_.end(), iib) == items_.end()) return false;
    Raise(&EventHandler_Item::OnItemUse, MessageFor(*iib), true);
    // Read after the handlers have run, as they may have changed the bag. RemoveItemFromBag checks
    // again that the entry is still held.
    const Item* copy = iib->item.Get();
    if (copy && copy->consumeOnUse) RemoveItemFromBag(iib, ItemDropOption::andDestroy, true);
    return true;
}

bool ItemBag::UseItem(const Item* it) { return UseItem(FindItem(it)); }
bool ItemBag::UseItem(const nyxCommon::UniqueIDPtr& itemFabId) { return UseItem(FindItem(itemFabId)); }
bool ItemBag::UseItem(int32_t bagSlot) { return UseItem(GetItemInSlot(bagSlot)); }

ItemInBagPtr ItemBag::FindItem(const Item* it) const { return it ? FindItem(it->blueprintId) : nullptr; }

// Returns the first entry in list order, which need not be the one in the lowest slot.
ItemInBagPtr ItemBag::FindItem(const nyxCommon::UniqueIDPtr& itemFabId) const {
    for (const ItemInBagPtr& e : items_) {
        if (SameDefinition(e->item.Get(), itemFabId)) return e;
    }
    return nullptr;
}

// Wraps the entry for callers that work with variants; an empty variant means nothing was found.
platform::Variant ItemBag::FindItemEntry(const nyxCommon::UniqueIDPtr& itemFabId) const {
    ItemInBagPtr e = FindItem(itemFabId);
    return e ? platform::Variant(std::static_pointer_cast<platform::Reflected>(e)) : platform::Variant();
}

// Matches the slot an entry starts in, not the other cells it covers: with a 2 by 2 item in slot 1
// of a grid 4 wide, asking for slot 2 gives null.
ItemInBagPtr ItemBag::GetItemInSlot(int32_t bagSlot) const {
    for (const ItemInBagPtr& e : items_) {
        if (e->slot == bagSlot) return e;
    }
    return nullptr;
}

int32_t ItemBag::ItemCount(const Item* it) const {
    if (!it) return 0;
    // Summed in 64 bits and capped on return, so several huge stacks cannot wrap to a negative
    // count.
    int64_t n = 0;
    for (const ItemInBagPtr& e : items_) {
        if (SameDefinition(e->item.Get(), it->blueprintId)) n += e->stack;
    }
    return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

bool ItemBag::HasItem(const Item* it) const { return FindItem(it) != nullptr; }

// Gives the first entry above the lowest free slot that slot, again and
// again. Both the free slot and the place in the list only move forward,
// so one pass does it; the lowest free slot is never above the entry count.
void ItemBag::Sort() {
    const std::size_t count = items_.size();
    // Counters for slots 0 to count are enough, since count entries cannot fill count + 1 slots.
    // Entries in higher slots are not counted.
    sortUse_.assign(count + 1, 0);
    for (const ItemInBagPtr& e : items_) {
        if (e->slot >= 0 && static_cast<std::size_t>(e->slot) <= count) ++sortUse_[static_cast<std::size_t>(e->slot)];
    }
    std::size_t n = 0;
    std::size_t at = 0;
    // Slots 2, 5 and 1 become 0, 2 and 1: slot 0 is free, so the first entry moves there and frees
    // 2, which the second entry then takes. Only slot numbers change, not the order of the list.
    for (;;) {
        while (n <= count && sortUse_[n] > 0) ++n;
        while (at < count && items_[at]->slot <= static_cast<int32_t>(n)) ++at;
        // No entry lies above the free slot any more, so there are no gaps left.
        if (at == count) break;
        ItemInBag& moved = *items_[at];
        // A slot above count had no counter raised for it, so there is none to lower.
        if (static_cast<std::size_t>(moved.slot) <= count) --sortUse_[static_cast<std::size_t>(moved.slot)];
        moved.slot = static_cast<int32_t>(n);
        ++sortUse_[n];
    }
    // May drop below slots whose variables are already stored; storedSlotsHigh_ still remembers
    // those for the next save.
    maxSlotSaveHelper = 0;
    for (const ItemInBagPtr& e : items_) maxSlotSaveHelper = std::max(maxSlotSaveHelper, e->slot);
}

// The grid is full when no single cell is open, so a large item may be refused by a bag that is
// not full. The same holds for weight, where one heavy item can exceed the limit early.
bool ItemBag::IsFull() const {
    switch (const_cast<ItemBag*>(this)->Method()) {
        case ItemsAsset::StorageMethod::Slots:
            for (int32_t s = 0; s < slotsWidth * slotsHeight; ++s) {
                if (BagSlotIsOpen(s)) return false;
            }
            return true;
        case ItemsAsset::StorageMethod::Weight: return currWeight_ >= maxWeight;
        case ItemsAsset::StorageMethod::Unlimited: return false;
    }
    return false;
}

int32_t ItemBag::GetSlotCount() const {
    if (const_cast<ItemBag*>(this)->Method() == ItemsAsset::StorageMethod::Slots) return slotsWidth * slotsHeight;
    int32_t highest = 0;
    for (const ItemInBagPtr& e : items_) highest = std::max(highest, e->slot);
    return highest;
}

void ItemBag::ChangeMaxWeightBy(int32_t val) {
    if (Method() != ItemsAsset::StorageMethod::Weight) {
        platform::Log::Warning("The bag is not using a weight based system. Check items storage method setting.", this);
        return;
    }
    // A negative val lowers the limit. Items already held stay, even when they now weigh more than
    // it allows; further units are then refused.
    maxWeight += static_cast<float>(val);
}

// ---- currency ----

void ItemBag::AddCurrency(int32_t amount) {
    // The sign is ignored, so -50 also adds 50; taking money out is left to RemoveCurrency.
    const int32_t add = Magnitude(amount);
    // Saturates: a wrapped sum would turn a rich bag into a debt.
    currency_ = currency_ > std::numeric_limits<int32_t>::max() - add ? std::numeric_limits<int32_t>::max()
                                                                      : currency_ + add;
    EventHandler_Item::Message msg;
    // Currency messages have no item, so the slot field carries the amount. When the balance is
    // capped, this is still the amount asked for.
    msg.slot = add;
    msg.owner = &gameObject();
    Raise(&EventHandler_Item::OnCurrencyAddedToBag, msg, false);
}

bool ItemBag::RemoveCurrency(int32_t amount) {
    const int32_t take = Magnitude(amount);
    // All or nothing: with 30 held, a request for 50 changes nothing and raises no event.
    if (currency_ < take) return false;
    currency_ -= take;
    EventHandler_Item::Message msg;
    msg.slot = take;
    msg.owner = &gameObject();
    Raise(&EventHandler_Item::OnCurrencyRemovedFromBag, msg, false);
    return true;
}

// ---- saving ----

void ItemBag::DeleteVarKeys(std::string_view key, int32_t highest) {
    // The highest slot is included, so even with 0 the key of slot 0 is deleted.
    for (int32_t n = 0; n <= highest; ++n) GameGlobal::DeleteKey(SlotVarsKey(key, n));
}

void ItemBag::Save(std::string_view key) {
    if (!persistenceOn) return;
    std::string text;
    for (const ItemInBagPtr& e : items_) {
        const Item* it = e->item.Get();
        // An entry whose copy is gone has no definition to name and is left out.
        if (!it) continue;
        text += it->blueprintId ? it->blueprintId->KeyText() : std::string();
        text += kFieldSep;
        text += platform::FormatInt(e->slot);
        text += kFieldSep;
        text += platform::FormatInt(e->stack);
        text += kRecordSep;
    }
    // Written even when the bag is empty, so that Load can tell an emptied bag from one that was
    // never saved.
    GameGlobal::SetStringKey(FamilyKeyOf(key, kBagKeys[kEntries]), text);
    GameGlobal::SetIntKey(FamilyKeyOf(key, kBagKeys[kCurrency]), currency_);

    // Every slot the last save may have written goes, even one whose entry
    // has moved down since (a sort lowers maxSlotSaveHelper).
    DeleteVarKeys(key, std::max(maxSlotSaveHelper, storedSlotsHigh_));
    // Recomputed only after the old keys are gone. If an entry saved in slot 7 has since been
    // sorted down to 2, keys 0 to 7 are deleted, then slot 2 is written and becomes the new high
    // mark.
    maxSlotSaveHelper = 0;
    for (const ItemInBagPtr& e : items_) maxSlotSaveHelper = std::max(maxSlotSaveHelper, e->slot);
    storedSlotsHigh_ = maxSlotSaveHelper;
    // Under forced stacking one entry may stand for many units, so no variables are kept per slot.
    if (forcedStacking) return;
    for (const ItemInBagPtr& e : items_) {
        Item* it = e->item.Get();
        if (!it || it->maxStack > 1 || !it->cirq) continue;
        const std::string vars = it->cirq->EncodeLocalVariables(false);
        if (!vars.empty()) GameGlobal::SetStringKey(SlotVarsKey(key, e->slot), vars);
    }
}

// Places one stored record without raising events, and returns the entry, or null when the record
// is refused. The caller has already checked that the slot and stack are usable.
ItemInBagPtr ItemBag::LoadItemToBagSlot(Item* itemBlueprint, int32_t addToSlot, int32_t addStack) {
    if (!itemBlueprint) {
        platform::Log::Warning("[ItemBag] Load error: Item definition could not be found.", this);
        return nullptr;
    }
    if (ItemInBagPtr held = GetItemInSlot(addToSlot)) {
        if (!SameDefinition(held->item.Get(), itemBlueprint->blueprintId)) {
            platform::Log::Warning("[ItemBag] Load error: There is another type of Item in the specified slot.", this);
            return nullptr;
        }
        // Added in 64 bits so the sum cannot wrap. With 3 held, 4 more and a maxStack of 5, the
        // whole record is refused rather than filled up to 5.
        if (!forcedStacking && static_cast<int64_t>(held->stack) + addStack > itemBlueprint->maxStack) {
            platform::Log::Warning("[ItemBag] Load error: The stack in the specified slot exceeded.", this);
            return nullptr;
        }
        held->stack += addStack;
        if (Method() == ItemsAsset::StorageMethod::Weight) currWeight_ += itemBlueprint->weight * addStack;
        return held;
    }
    // The whole stack weighs: one unit per record would let a reload fill
    // the bag past its limit.
    const float weight = itemBlueprint->weight * static_cast<float>(addStack);
    const bool byWeight = Method() == ItemsAsset::StorageMethod::Weight;
    if (byWeight && currWeight_ + weight > maxWeight) {
        platform::Log::Warning("[ItemBag] Load error: Bag weight exceeded.", this);
        return nullptr;
    }
    Item* copy = CreateBagItemInstance(*itemBlueprint);
    if (!copy) return nullptr;
    if (byWeight) currWeight_ += weight;
    auto entry = std::make_shared<ItemInBag>();
    entry->item = copy;
    entry->stack = addStack;
    entry->slot = addToSlot;
    if (Method() == ItemsAsset::StorageMethod::Slots) FillSpan(*entry, *itemBlueprint);
    items_.push_back(entry);
    return entry;
}

// Restores the currency first, then the entries. A faulty record is skipped by itself, with the
// remaining ones still loaded.
void ItemBag::Load(std::string_view key) {
    if (!persistenceOn) return;
    currency_ = GameGlobal::GetIntKey(FamilyKeyOf(key, kBagKeys[kCurrency]), currency_);
    const std::string entriesKey = FamilyKeyOf(key, kBagKeys[kEntries]);
    // This default cannot be mistaken for an empty text, which is what an empty bag stores. When
    // no entries were stored, the held ones are kept.
    const std::string none(1, '\0');
    const std::string text = GameGlobal::GetStringKey(entriesKey, none);
    if (text == none) return;

    // The loaded entries replace the held ones, copies and weight included.
    for (const ItemInBagPtr& e : items_) {
        if (Item* it = e->item.Get()) engine().Destroy(&it->gameObject());
    }
    items_.clear();
    currWeight_ = 0;

    ItemsAsset& db = Settings();
    for (std::string_view record : platform::SplitText(text, kRecordSep)) {
        // Save ends each record with the separator, so the split leaves an empty piece at the end.
        if (record.empty()) continue;
        const std::vector<std::string_view> f = platform::SplitText(record, kFieldSep);
        if (f.size() != 3) continue;
        const std::optional<int32_t> storedSlot = platform::ParseInt(f[1]);
        const std::optional<int32_t> storedStack = platform::ParseInt(f[2]);
        if (!storedSlot || !storedStack || *storedStack <= 0) {
            platform::Log::Warning("[ItemBag] Load error: The stored stack or slot is invalid.", this);
            continue;
        }
        const int32_t slot = *storedSlot;
        const int32_t stack = *storedStack;
        // Only the grid has a last cell; the other methods number on past it.
        if (slot < 0 || (Method() == ItemsAsset::StorageMethod::Slots && slot >= slotsWidth * slotsHeight)) {
            platform::Log::Warning("[ItemBag] Load error: The stored slot is outside the bag.", this);
            continue;
        }
        // An unknown id may give null here. LoadItemToBagSlot reports that and returns null, so
        // def is used below only after placed has been checked.
        Item* def = db.GetDefinition(std::make_shared<nyxCommon::UniqueID>(f[0]));
        ItemInBagPtr placed = LoadItemToBagSlot(def, slot, stack);
        if (!placed) continue;
        maxSlotSaveHelper = std::max(maxSlotSaveHelper, slot);
        // The same condition as in Save: entries that can stack have no variables stored for them.
        if (forcedStacking || def->maxStack > 1) continue;
        Item* copy = placed->item.Get();
        const std::string vars = GameGlobal::GetStringKey(SlotVarsKey(key, slot), "");
        if (copy && copy->cirq && !vars.empty()) copy->cirq->DecodeLocalVariables(vars);
    }
    // The loaded slots may have stored variables, so the mark must cover them for the next Save or
    // DeleteSaveData to clear their keys.
    storedSlotsHigh_ = std::max(storedSlotsHigh_, maxSlotSaveHelper);
}

// Clears the fixed keys and the variables of each slot up to the higher of the two marks, as
// either may be ahead of the other. Does nothing once persistence is off.
void ItemBag::DeleteSaveData(std::string_view key) {
    if (!persistenceOn) return;
    for (const FamilyKey& k : kBagKeys) GameGlobal::DeleteKey(FamilyKeyOf(key, k));
    DeleteVarKeys(key, std::max(maxSlotSaveHelper, storedSlotsHigh_));
}

// Currency, weight and items are published as read-only properties, so a change has to go through
// the methods that keep totals and events in step. The references found at start are registered
// but not serialized.
void registerItemBagTypes(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;
    r.Class<ItemInBag>("nyxGame.ItemBag.ItemInBag", M)
        .Field("item", &ItemInBag::item)
        .Field("stack", &ItemInBag::stack)
        .Field("slot", &ItemInBag::slot)
        .Field("spanSlots", &ItemInBag::spanSlots);
    r.Enum<ItemBag::ItemDropOption>("nyxGame.ItemBag.ItemDropOption", M,
                                    {{"andDestroy", 0}, {"toScene", 1}, {"alwaysDestroy", 2}, {"alwaysToScene", 3}});
    r.Class<ItemBag>("nyxGame.ItemBag", M)
        .Implements<IPersistable>()
        .Field("maxWeight", &ItemBag::maxWeight)
        .Field("slotsWidth", &ItemBag::slotsWidth)
        .Field("slotsHeight", &ItemBag::slotsHeight)
        .Field("allowMultiStackSame", &ItemBag::allowMultiStackSame)
        .Field("autoSortOnAddRemove", &ItemBag::autoSortOnAddRemove)
        .Field("persistenceOn", &ItemBag::persistenceOn)
        .Field("forcedStacking", &ItemBag::forcedStacking)
        .ReadOnlyProperty("currency", [](const ItemBag& b) { return b.currency(); })
        .ReadOnlyProperty("currWeight", [](const ItemBag& b) { return b.currWeight(); })
        .ReadOnlyProperty("items", [](const ItemBag& b) { return b.items(); })
        .Field("cfg", &ItemBag::cfg)
        .NotSerialized()
        .Field("eventHandler", &ItemBag::eventHandler)
        .NotSerialized()
        .Field("bagTR", &ItemBag::bagTR)
        .NotSerialized()
        .Field("maxSlotSaveHelper", &ItemBag::maxSlotSaveHelper)
        .NotSerialized();
}

}  // namespace nyxGame
