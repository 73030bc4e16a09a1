/*
 * Turns a program of events and blocks into the flat, index-linked tables of nyxCirqData.
 * Serialize first prunes the live events in place with CleanOrphans, then a one-shot Writer
 * numbers what is left and stores it. Numbering is a loop of its own, because a link or field may
 * name a block that comes later in the lists; after it, block pointers are written as positions,
 * with -1 for none. WriteField sends a value to the array, basic or custom writer, and the custom
 * one calls WriteField again for its members.
 */
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cirq/nyxBlock.h"
#include "cirq/nyxCirqData.h"
#include "cirq/nyxEvent.h"
#include "foundation/RecordIO.h"
#include "foundation/nyxConversionUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

using nyxCommon::DirectValueBytes;
using nyxCommon::LogUnsupportedField;
using nyxCommon::nyxConversionUtil;
using nyxCommon::WriteArrayRun;
using nyxCommon::WriteCustomRun;
using nyxCommon::WriteObjectReference;
using platform::FieldInfo;
using platform::TypeInfo;
using platform::TypeKind;
using platform::Variant;

namespace {

// ---- orphan clean-up ----

// The block-type table is the registry: a class with a menu entry. The typed
// value holders carry none; they are the value blocks every field is made of.
std::optional<BlockType> TableType(const TypeInfo& t) {
    // The attribute is asked first, so a nyxValue_Block subclass that carries one gets the
    // attribute's type, not Variable. An empty result makes IsOrphan drop the block whatever its
    // links are.
    if (const auto* attr = t.Attribute<nyxBlockAttribute>()) return attr->Type;
    if (t.registered() && t.IsSubclassOf(nyxValue_Block::StaticType())) return BlockType::Variable;
    return std::nullopt;
}

using BlockSet = std::unordered_set<const nyxBlock*>;

// Expects `members` to hold the blocks of `evt` and `alive` those of all events. Linked pointers
// are looked up by address in one of these sets before they are dereferenced.
bool IsOrphan(const nyxBlock& b, const nyxEvent& evt, const BlockSet& members, const BlockSet& alive) {
    const std::optional<BlockType> kind = TableType(b.GetType());
    if (!kind) return true;
    // Links are only followed to blocks known to be alive in the program.
    auto known = [&](const nyxBlock* p) { return p && alive.count(p) != 0; };
    if (*kind == BlockType::Container || *kind == BlockType::Action) {
        // One neighbour in the same event is enough to count as placed: two loose actions chained
        // to each other stay, while a lone one that is neither its owner's child nor the event's
        // first block goes.
        const bool placed = (known(b.owner) && b.owner->child == &b) || (!b.owner && evt.firstBlock == &b) ||
                            (b.next && members.count(b.next)) || (b.prev && members.count(b.prev));
        // The back link must be mirrored. If B.prev is A but A.next is C, B is an orphan even
        // though A is in the same event.
        const bool linked = !b.prev || (known(b.prev) && b.prev->next == &b);
        return !(placed && linked);
    }
    // Other kinds sit in a field of their owner, not in a chain, and an owner in another event
    // does not count.
    return !(b.owner && members.count(b.owner) && b.owner->HasField(&b));
}

bool Removed(const platform::Reflected* r, const std::unordered_set<const platform::Reflected*>& removed) {
    return r && removed.count(r) != 0;
}

// The event lists own the blocks: a removed block dies with its removal, so
// nothing left in the program may still point at it.
void DropReferences(const std::vector<std::shared_ptr<nyxEvent>>& events,
                    const std::unordered_set<const platform::Reflected*>& removed) {
    auto gone = [&](const nyxBlock* p) { return Removed(p, removed); };
    for (const auto& e : events) {
        if (!e) continue;
        if (gone(e->firstBlock)) e->firstBlock = nullptr;
        for (const auto& bp : e->blocks) {
            if (!bp) continue;
            nyxBlock& b = *bp;
            if (gone(b.next)) b.next = nullptr;
            if (gone(b.prev)) b.prev = nullptr;
            if (gone(b.owner)) b.owner = nullptr;
            if (gone(b.child)) b.child = nullptr;
            for (const FieldInfo* f : b.GetType().PublicFields()) {
                try {
                    if (f->byReference && IsBlockClass(f->type)) {
                        if (Removed(f->get(b).AsReflected(), removed)) {
                            std::string err;
                            f->set(b, Variant(), err);
                        }
                    } else if (f->type && f->type->kind == TypeKind::Array && IsBlockClass(f->type->element)) {
                        auto arr = f->get(b).AsPlain<platform::VariantArray>();
                        if (!arr) continue;
                        bool changed = false;
                        for (auto& item : arr->items) {
                            if (Removed(item.AsReflected(), removed)) {
                                // The slot is emptied, not erased, so the other items keep their
                                // positions: losing the second of three leaves item, none, item.
                                item = Variant();
                                changed = true;
                            }
                        }
                        std::string err;
                        if (changed) f->set(b, Variant(arr), err);
                    }
                } catch (const std::exception&) {
                    // A field that cannot be read holds nothing we could clear.
                }
            }
        }
    }
}

// ---- writing ----

class Writer {
public:
    // Good for one Write into an empty nyxCirqData: block numbers start at 0, so they match
    // positions in blockTypes only if that column was empty.
    explicit Writer(nyxCirqData& d) : d_(d) {}
    void Write(const std::vector<std::shared_ptr<nyxEvent>>& events);

private:
    std::optional<FieldData> WriteField(const TypeInfo* type, const std::string& name, const Variant& value);
    bool WriteBasic(const TypeInfo& type, const std::string& name, const Variant& value, FieldData& out);
    std::optional<FieldData> WriteCustom(const TypeInfo* type, const std::string& name, const Variant& value);
    std::optional<FieldData> WriteArray(const TypeInfo* element, const std::string& name, const Variant& value);

    // The pointer is only a lookup key and is not dereferenced. Null and a block that no event
    // lists both give -1.
    int32_t BlockNumber(const nyxBlock* b) const {
        if (!b) return -1;
        auto it = blockNo_.find(b);
        return it == blockNo_.end() ? -1 : it->second;
    }
    int32_t EventNumber(const nyxEvent* e) const {
        if (!e) return -1;
        auto it = eventNo_.find(e);
        return it == eventNo_.end() ? -1 : it->second;
    }
    nyxCirqData& d_;
    std::unordered_map<const nyxBlock*, int32_t> blockNo_;
    std::unordered_map<const nyxEvent*, int32_t> eventNo_;
    std::vector<nyxBlock*> order_;
    std::vector<const platform::Reflected*> customOpen_;  // values being written, against self-reference
};

void Writer::Write(const std::vector<std::shared_ptr<nyxEvent>>& events) {
    for (const auto& ep : events) {
        if (!ep) continue;
        nyxEvent& e = *ep;
        const int32_t eventPos = static_cast<int32_t>(d_.eventTypes.size());
        eventNo_.emplace(&e, eventPos);
        d_.eventTypes.push_back(e.GetType().fullName);
        d_.eventNames.push_back(e.name);
        d_.eventIdents.push_back(e.uniqueIdent);
        d_.eventActive.push_back(e.active);
        d_.eventFirstBlock.push_back(-1);
        for (const auto& bp : e.blocks) {
            if (!bp) continue;
            nyxBlock* b = bp.get();
            const int32_t number = static_cast<int32_t>(order_.size());
            // Skipping before any column grows keeps order_, blockTypes and blockActive the same
            // length. A block listed by two events keeps the number and owningEvent it got from
            // the first.
            if (!blockNo_.emplace(b, number).second) continue;  // listed twice: stored once
            order_.push_back(b);
            d_.blockTypes.push_back(b->GetType().fullName);
            d_.blockActive.push_back(b->active);
            b->owningEvent = &e;
            if (e.firstBlock == b) d_.eventFirstBlock[static_cast<std::size_t>(eventPos)] = number;
        }
    }

    for (nyxBlock* b : order_) {
        // Start of this block's records, paired with the count pushed after the loop. With 5
        // records already in blockData and 2 fields stored, the block gets index 5 and count 2. A
        // block that stores nothing still pushes both, so the columns stay aligned with the block
        // numbers.
        d_.blockDataIdx.push_back(static_cast<int32_t>(d_.blockData.size()));
        int32_t count = 0;
        for (const FieldInfo* f : b->GetType().PublicFields()) {
            if (!std::any_cast<nyxBlockFieldAttribute>(&f->attribute)) continue;
            std::optional<FieldData> rec;
            // Guarded per field, so a getter that throws costs this one field and not the rest of
            // the program.
            try {
                rec = WriteField(f->type, f->name, f->get(*b));
            } catch (const std::exception& ex) {
                platform::Log::Error(ex.what());
            }
            if (!rec) continue;
            d_.blockData.push_back(std::move(*rec));
            ++count;
        }
        d_.blockDataCnt.push_back(count);
        BlockLinks links;
        links.prevIdx = BlockNumber(b->prev);
        links.nextIdx = BlockNumber(b->next);
        links.ownerIdx = BlockNumber(b->owner);
        links.childIdx = BlockNumber(b->child);
        links.eventIdx = EventNumber(b->owningEvent);
        d_.blockLinks.push_back(links);
    }
}

std::optional<FieldData> Writer::WriteField(const TypeInfo* type, const std::string& name, const Variant& value) {
    if (!type) return std::nullopt;
    if (type->kind == TypeKind::Array) return WriteArray(type->element, name, value);
    FieldData rec;
    // Tried before the IsNone test because a basic field is recorded even when empty: a reference
    // that leads to no block is stored as -1. An empty custom value is left out instead, without
    // being logged as unsupported.
    if (WriteBasic(*type, name, value, rec)) return rec;
    if (value.IsNone()) return std::nullopt;
    if (auto custom = WriteCustom(type, name, value)) return custom;
    LogUnsupportedField(type);
    return std::nullopt;
}

// This format's codes of the value kinds stored directly.
std::optional<FieldDataType> DirectCode(TypeKind kind) {
    switch (kind) {
        case TypeKind::Enum: return FieldDataType::Enum;
        case TypeKind::Bool: return FieldDataType::Bool;
        case TypeKind::Char: return FieldDataType::Char;
        case TypeKind::Int: return FieldDataType::Int;
        case TypeKind::Float: return FieldDataType::Float;
        case TypeKind::String: return FieldDataType::String;
        case TypeKind::Rect: return FieldDataType::Rect;
        case TypeKind::Vector2: return FieldDataType::Vector2;
        case TypeKind::Vector3: return FieldDataType::Vector3;
        case TypeKind::Color: return FieldDataType::Color;
        default: return std::nullopt;
    }
}

// The kinds this format stores directly, picked by the declared type.
bool Writer::WriteBasic(const TypeInfo& type, const std::string& name, const Variant& value, FieldData& out) {
    out.name = name;
    out.data.clear();
    if (type.kind == TypeKind::PlainObject) {
        if (!IsBlockClass(&type)) return false;
        out.type = FieldDataType::nyxBlock;
        // Stored as a reference, not by content: block number 7 becomes the bytes of 7. A failed
        // cast gives null and so -1.
        out.data = nyxConversionUtil::GetBytes(BlockNumber(dynamic_cast<const nyxBlock*>(value.AsPlainRaw())));
        return true;
    }
    if (type.kind == TypeKind::EngineObject) {
        WriteObjectReference(d_, type, value, out);
        return true;
    }
    const std::optional<FieldDataType> code = DirectCode(type.kind);
    if (!code) return false;
    out.type = *code;
    // Dereferenced without a test, so a kind added to DirectCode must also be one that
    // DirectValueBytes encodes.
    out.data = *DirectValueBytes(type.kind, value);
    return true;
}

std::optional<FieldData> Writer::WriteCustom(const TypeInfo* type, const std::string& name, const Variant& value) {
    const platform::Reflected* obj = value.AsPlainRaw();
    if (!type || !obj || !obj->GetType().IsSubclassOf(*type)) return std::nullopt;
    // Members go back through WriteField, so a custom value inside another arrives here again,
    // with the same customOpen_ shared by all levels.
    return WriteCustomRun(d_, customOpen_, *type, *obj, name,
                          [&](const FieldInfo& f) { return WriteField(f.type, f.name, f.get(*obj)); });
}

std::optional<FieldData> Writer::WriteArray(const TypeInfo* element, const std::string& name, const Variant& value) {
    return WriteArrayRun(
        d_, element, name, value,
        [&](const TypeInfo& t, const std::string& n, const Variant& v, FieldData& out) {
            return WriteBasic(t, n, v, out);
        },
        [&](const std::string& n, const Variant& v) { return WriteCustom(element, n, v); });
}

}  // namespace

// Removal spreads inward, one pass at a time. Take an orphaned container X whose child is a lone
// action Y, with a value block Z in a field of Y. Pass one removes X and clears Y.owner, pass two
// removes Y and clears Z.owner, pass three removes Z, and pass four finds nothing and returns
// false.
void nyxCirqData::CleanOrphans(const std::vector<std::shared_ptr<nyxEvent>>& events) {
    BlockSet alive;
    for (const auto& e : events) {
        if (!e) continue;
        for (const auto& b : e->blocks) {
            if (b) alive.insert(b.get());
        }
    }
    // Removes one pass of orphans from an event; false when it had none.
    auto pass = [&](nyxEvent& e) {
        BlockSet members;
        for (const auto& b : e.blocks) {
            if (b) members.insert(b.get());
        }
        std::vector<std::shared_ptr<nyxBlock>> orphans;  // held until every reference to them is cleared
        for (const auto& b : e.blocks) {
            if (b && IsOrphan(*b, e, members, alive)) orphans.push_back(b);
        }
        if (orphans.empty()) return false;
        std::unordered_set<const platform::Reflected*> removed;
        for (const auto& o : orphans) {
            o->child = nullptr;
            o->next = nullptr;
            o->prev = nullptr;
            o->owner = nullptr;
            o->owningEvent = nullptr;
            removed.insert(o.get());
            // `alive` has to shrink with the lists, since later IsOrphan calls dereference links
            // to whatever it contains.
            alive.erase(o.get());
        }
        std::erase_if(e.blocks, [&](const std::shared_ptr<nyxBlock>& b) { return b && removed.count(b.get()); });
        // Gets all events, not just this one, because a link may cross from one event to another.
        DropReferences(events, removed);
        return true;
    };
    // A removal can unsettle another event only through a link across events;
    // going round until no event loses a block leaves none unsettled.
    for (bool removedAny = true; removedAny;) {
        // The loop ends because each successful pass takes at least one block out of a list.
        removedAny = false;
        for (const auto& e : events) {
            if (!e) continue;
            while (pass(*e)) removedAny = true;
        }
    }
}

std::shared_ptr<nyxCirqData> nyxCirqData::Serialize(const std::vector<std::shared_ptr<nyxEvent>>& events) {
    auto data = std::make_shared<nyxCirqData>();
    try {
        CleanOrphans(events);
        Writer(*data).Write(events);
    } catch (const std::exception& ex) {
        platform::Log::Exception(ex.what());
        // Tables left half filled by an exception are not kept. The caller gets a non-null object
        // either way, and orphans already removed from the events stay removed.
        data->Cleanup();
    }
    return data;
}

}  // namespace nyxCirqKit
