/*
 * Turns a stored program back into live events and blocks. Deserialize runs one Rebuild, whose
 * passes make the events, then the blocks, then connect them, cut links that loop, and last read
 * the field values and wake the blocks. Stored positions are the key between passes: a class that
 * cannot be made leaves an empty place, so later indices still name the right object. Bad data is
 * logged and dropped as locally as possible, often a single link, field or array element, and the
 * rest still loads. Events own their blocks; links and block fields only point.
 */
#include <cstdint>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "cirq/nyxBlock.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqData.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxState.h"
#include "foundation/RecordIO.h"
#include "foundation/nyxConversionUtil.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

using nyxCommon::CreatablePlain;
using nyxCommon::FitsElement;
using nyxCommon::kMaxRecordNesting;
using nyxCommon::nyxConversionUtil;
using nyxCommon::OutsideMessage;
using nyxCommon::RecordReadBudget;
using nyxCommon::RecordTypeName;
using nyxCommon::RunInside;
using nyxCommon::TakeDecoded;
using nyxCommon::TakeTableEntry;
using platform::FieldInfo;
using platform::TypeInfo;
using platform::TypeKind;
using platform::Variant;

namespace {

// Events and blocks need separate caches because a hit in LookUpDerived returns before the base
// class is tested: in a shared map, a name first found as a block would later pass as an event
// type.
std::unordered_map<std::string, const TypeInfo*>& eventTypeCache() {
    static std::unordered_map<std::string, const TypeInfo*> cache;
    return cache;
}

std::unordered_map<std::string, const TypeInfo*>& blockTypeCache() {
    static std::unordered_map<std::string, const TypeInfo*> cache;
    return cache;
}

// Stored data names classes as text: only a class of the kind the record
// expects may be made from it, so a record cannot instantiate arbitrary types.
const TypeInfo* LookUpDerived(std::unordered_map<std::string, const TypeInfo*>& cache, const std::string& name,
                              const TypeInfo& base) {
    if (name.empty()) return nullptr;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const TypeInfo* t = nyxCommon::nyxReflectionUtil::FindType(name);
    if (!CreatablePlain(t) || !t->IsSubclassOf(base)) return nullptr;
    // Only successes are remembered, so a name that failed is looked up afresh next time and can
    // be found once its class is registered.
    cache.emplace(name, t);
    return t;
}

// A custom value is a plain record: never a block or an event, which only
// the program's own lists may create and own.
const TypeInfo* LookUpCustomType(const std::string& name) {
    const TypeInfo* t = nyxCommon::nyxReflectionUtil::FindType(name);
    if (!CreatablePlain(t)) return nullptr;
    if (t->IsSubclassOf(nyxBlock::StaticType()) || t->IsSubclassOf(nyxEvent::StaticType())) return nullptr;
    return t;
}

// Gives none for a number that is no enumerator, which StoredKindFits uses as its test for an
// unknown code; a new kind therefore needs a case here before it can be read. StoredKindText
// prints such a number as it is, for example "code 42".
const char* StoredKindName(FieldDataType t) {
    switch (t) {
        case FieldDataType::Unknown: return "Unknown";
        case FieldDataType::Custom: return "Custom";
        case FieldDataType::Array: return "Array";
        case FieldDataType::nyxBlock: return "nyxBlock";
        case FieldDataType::Enum: return "Enum";
        case FieldDataType::Bool: return "Bool";
        case FieldDataType::Char: return "Char";
        case FieldDataType::Int: return "Int";
        case FieldDataType::Float: return "Float";
        case FieldDataType::String: return "String";
        case FieldDataType::WorldObject: return "WorldObject";
        case FieldDataType::AssetObject: return "AssetObject";
        case FieldDataType::Rect: return "Rect";
        case FieldDataType::Vector2: return "Vector2";
        case FieldDataType::Vector3: return "Vector3";
        case FieldDataType::Color: return "Color";
    }
    return nullptr;
}

std::string StoredKindText(FieldDataType t) {
    const char* n = StoredKindName(t);
    return n ? std::string(n) : "code " + platform::FormatInt(static_cast<int32_t>(t));
}

// The record kinds a declared field type takes, mirroring how the writer
// picks a kind from the declared type.
bool StoredKindFits(FieldDataType stored, const TypeInfo* target) {
    if (!target || !StoredKindName(stored)) return false;
    switch (target->kind) {
        case TypeKind::Array: return stored == FieldDataType::Array;
        // Both kinds are stored as the same four-byte integer, so a field that changed between int
        // and enum still takes its old value.
        case TypeKind::Enum:
        case TypeKind::Int: return stored == FieldDataType::Int || stored == FieldDataType::Enum;
        case TypeKind::Bool: return stored == FieldDataType::Bool;
        case TypeKind::Char: return stored == FieldDataType::Char;
        case TypeKind::Float: return stored == FieldDataType::Float;
        case TypeKind::String: return stored == FieldDataType::String;
        case TypeKind::Rect: return stored == FieldDataType::Rect;
        case TypeKind::Vector2: return stored == FieldDataType::Vector2;
        case TypeKind::Vector3: return stored == FieldDataType::Vector3;
        case TypeKind::Color: return stored == FieldDataType::Color;
        case TypeKind::EngineObject:
            return stored == FieldDataType::WorldObject || stored == FieldDataType::AssetObject;
        case TypeKind::PlainObject:
            return IsBlockClass(target) ? stored == FieldDataType::nyxBlock : stored == FieldDataType::Custom;
        case TypeKind::Any:
            // A block held in a loosely typed value would escape the event that owns it.
            return stored != FieldDataType::Array && stored != FieldDataType::Unknown &&
                   stored != FieldDataType::nyxBlock;
        default: return false;
    }
}

// One run over one record. It keeps a reference to the record, which must outlive it, and Run
// hands result_ away, so an instance serves a single call.
class Rebuild {
public:
    // The budget starts from the number of stored records, and reading draws on it. Limits on
    // depth and self-reference are not enough, because indices may be shared: if custom value 0
    // names 1 twice, 1 names 2 twice and 2 names 3 twice, value 3 is read 2 * 2 * 2 = 8 times.
    Rebuild(const nyxCirqData& d, nyxState* state, nyxCirq* cirq, bool forRunning)
        : d_(d),
          state_(state),
          cirq_(cirq),
          forRunning_(forRunning),
          budget_(d.blockData.size() + d.arrayData.size() + d.customData.size()) {
        if (cirq_ && cirq_->owner()) {
            context_ = cirq_->owner();
            objectName_ = cirq_->gameObject().name();
            objectText_ = cirq_->gameObject().ToString();
        }
        if (state_) stateName_ = state_->name;
    }

    std::vector<std::shared_ptr<nyxEvent>> Run();

private:
    void Damaged(const char* code) {
        platform::Log::Warning("Detected corrupt data while loading Cirq on: " + objectName_ +
                                   ". Open the Cirq for editing to check it. [" + code + "]",
                               context_);
    }

    void LoadEvents();
    void LoadBlocks();
    void AssignFirstBlocks();
    void LinkBlock(std::size_t pos);
    void CheckLinks();
    void FinishBlock(std::size_t pos);
    nyxBlock* Link(int32_t idx, const char* code);
    void FillFields(nyxBlock& block, std::size_t pos);
    bool ReadValue(const FieldData& rec, const TypeInfo* target, int depth, Variant& out, std::string& err);
    bool ReadCustom(const FieldData& rec, int depth, Variant& out, std::string& err);
    bool ReadArray(const FieldData& rec, const TypeInfo* element, int depth, Variant& out, std::string& err);
    bool ReadIndex(const FieldData& rec, int32_t& idx, std::string& err);

    std::string Where() const {
        return "] and State: [" + stateName_ + "] of Cirq on [" + objectName_ + "]";
    }

    const nyxCirqData& d_;
    nyxState* state_;
    nyxCirq* cirq_;
    bool forRunning_;
    const platform::Object* context_ = nullptr;
    std::string objectName_;
    std::string objectText_;
    std::string stateName_;
    std::string blockClass_;  // class of the block being filled, for messages
    RecordReadBudget budget_;

    std::vector<std::shared_ptr<nyxEvent>> result_;
    std::vector<nyxEvent*> eventAt_;                    // stored event position -> rebuilt event or none
    std::vector<std::shared_ptr<nyxBlock>> loaded_;     // stored block position -> block or none
    std::vector<nyxEvent*> ownerOf_;                    // the rebuilt event that owns each loaded block
    std::vector<int32_t> customInProgress_;
};

// The order of the passes matters. Blocks find their events through eventAt_, first blocks are
// checked against the owners, and CheckLinks needs the links set but no owningEvent, which
// FinishBlock writes. Created runs inside the last pass, in stored order: when block 0 is woken
// the links are in place, but block 1 does not have its field values yet.
std::vector<std::shared_ptr<nyxEvent>> Rebuild::Run() {
    LoadEvents();
    LoadBlocks();
    AssignFirstBlocks();
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i] && ownerOf_[i]) LinkBlock(i);
    }
    CheckLinks();
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i] && ownerOf_[i]) FinishBlock(i);
    }
    for (auto& e : result_) e->blocks.shrink_to_fit();
    result_.shrink_to_fit();
    // Blocks no rebuilt event owns are released here; nothing refers to them.
    return std::move(result_);
}

void Rebuild::LoadEvents() {
    const std::size_t n = d_.eventTypes.size();
    eventAt_.assign(n, nullptr);
    // Short lists are reported but not fatal, as each is tested by index below. eventActive is not
    // part of the test: without an entry there, the event keeps the value its constructor gave it.
    if (d_.eventNames.size() < n || d_.eventIdents.size() < n || d_.eventFirstBlock.size() < n) Damaged("c05");
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& typeName = d_.eventTypes[i];
        const TypeInfo* type = nyxCirqData::GetEventType(typeName);
        std::shared_ptr<nyxEvent> evt = type ? std::dynamic_pointer_cast<nyxEvent>(type->createPlain()) : nullptr;
        if (!evt) {
            platform::Log::Error("The Event Type could not be found: " + typeName, context_);
            // With types A, missing, C, result_ gets two events while eventAt_ holds A, none, C,
            // so a block stored with event 2 still reaches C.
            continue;
        }
        if (i < d_.eventNames.size()) evt->name = d_.eventNames[i];
        if (i < d_.eventIdents.size()) evt->uniqueIdent = d_.eventIdents[i];
        if (i < d_.eventActive.size()) evt->active = d_.eventActive[i];
        eventAt_[i] = evt.get();
        result_.push_back(std::move(evt));
    }
}

void Rebuild::LoadBlocks() {
    const std::size_t n = d_.blockTypes.size();
    loaded_.assign(n, nullptr);
    ownerOf_.assign(n, nullptr);
    if (d_.blockLinks.size() < n || d_.blockDataIdx.size() < n || d_.blockDataCnt.size() < n) Damaged("c06");
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& typeName = d_.blockTypes[i];
        const TypeInfo* type = nyxCirqData::GetBlockType(typeName);
        std::shared_ptr<nyxBlock> block = type ? std::dynamic_pointer_cast<nyxBlock>(type->createPlain()) : nullptr;
        if (!block) {
            // The empty place keeps the positions of later blocks.
            platform::Log::Error("The Block Type could not be found: " + typeName + ". It was used in Cirq on: " + objectText_,
                                 context_);
            continue;
        }
        if (i < d_.blockActive.size()) block->active = d_.blockActive[i];
        loaded_[i] = std::move(block);
    }
    // Each block belongs to the rebuilt event its stored event position names.
    // The blocks of an event whose class is missing belong to nothing and are dropped.
    bool badEvent = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!loaded_[i]) continue;
        // A block without a link record gets -1 and is treated like one with a bad event position:
        // it stays without an owner, and the later passes skip it.
        const int32_t ev = i < d_.blockLinks.size() ? d_.blockLinks[i].eventIdx : -1;
        if (ev < 0 || static_cast<uint64_t>(ev) >= eventAt_.size()) {
            badEvent = true;
            continue;
        }
        // This stores none when the event's class is missing. That is not counted as damage, since
        // LoadEvents has already logged it.
        ownerOf_[i] = eventAt_[static_cast<std::size_t>(ev)];
    }
    if (badEvent) Damaged("c08");
}

void Rebuild::AssignFirstBlocks() {
    bool bad = false;
    for (std::size_t e = 0; e < eventAt_.size(); ++e) {
        nyxEvent* evt = eventAt_[e];
        if (!evt || e >= d_.eventFirstBlock.size()) continue;
        const int32_t fb = d_.eventFirstBlock[e];
        if (fb < 0) continue;
        if (static_cast<uint64_t>(fb) >= loaded_.size()) {
            bad = true;
            continue;
        }
        const std::size_t pos = static_cast<std::size_t>(fb);
        if (!loaded_[pos]) continue;  // missing class: the event starts empty
        // Never hand an event a first block that another event (or none) owns.
        if (ownerOf_[pos] != evt) {
            bad = true;
            continue;
        }
        evt->firstBlock = loaded_[pos].get();
    }
    if (bad) Damaged("c09");
}

// Resolves one stored link. Negative means no link, and an index past the end is reported under
// the caller's code, while a block that was not made or has no owner yields none silently, because
// the loading passes have already logged the cause.
nyxBlock* Rebuild::Link(int32_t idx, const char* code) {
    if (idx < 0) return nullptr;
    if (static_cast<uint64_t>(idx) >= loaded_.size()) {
        Damaged(code);
        return nullptr;
    }
    const std::size_t pos = static_cast<std::size_t>(idx);
    return ownerOf_[pos] ? loaded_[pos].get() : nullptr;
}

// Expects a block that was made and has an owner. A block with a missing class breaks its chain:
// if 0 leads to 1, 1 leads to 2 and 1 was not made, 0 gets no next. Block 2 stays in its event's
// list, but that chain no longer reaches it.
void Rebuild::LinkBlock(std::size_t pos) {
    nyxBlock& block = *loaded_[pos];
    const BlockLinks links = pos < d_.blockLinks.size() ? d_.blockLinks[pos] : BlockLinks{};
    block.prev = Link(links.prevIdx, "c01");
    block.next = Link(links.nextIdx, "c02");
    block.owner = Link(links.ownerIdx, "c03");
    block.child = Link(links.childIdx, "c04");
}

// Every chain of an event, its children's chains included, must reach each
// block at most once: a next or child link back to a block already reached
// (itself, its parent, another event's block) would run forever or without
// end of stack. Such a link is corrupt data: it is reported and cut there, so
// the rest of the program still runs.
//
// A reached block is marked by its owning event, which no block has before
// FinishBlock gives it (so the check needs no set of its own).
void Rebuild::CheckLinks() {
    // Holds the address of the starting link rather than the block, so that a bad first block or
    // child can be cut the same way as a bad next.
    struct Chain {
        nyxBlock** head;  // the link that starts the chain: an event's first block or a block's child
        nyxEvent* event;
    };
    // An explicit stack of chains still to walk, so deeply nested children use no call stack.
    std::vector<Chain> chains;
    for (nyxEvent* evt : eventAt_) {
        if (!evt || !evt->firstBlock) continue;
        chains.push_back({&evt->firstBlock, evt});
        while (!chains.empty()) {
            const Chain c = chains.back();
            chains.pop_back();
            // Walks the links themselves, so a cut writes into the link that led here. If 0 leads
            // to 1 and 1 back to 0, both blocks get marked, then the next of 1 is found to point
            // at the marked 0 and becomes none. The break must follow, because the loop step would
            // go through that emptied link.
            for (nyxBlock** link = c.head; *link; link = &(*link)->next) {
                if ((*link)->owningEvent) {
                    *link = nullptr;
                    Damaged("c10");
                    platform::Log::Error("A block link of Event: [" + c.event->name + Where() +
                                             " leads back to a block already reached; the link is dropped.",
                                         context_);
                    break;
                }
                (*link)->owningEvent = c.event;
                // Children wait until the current chain is done. The stored address stays valid
                // because loaded_ keeps the blocks in place until the rebuild ends.
                if ((*link)->child) chains.push_back({&(*link)->child, c.event});
            }
        }
    }
}

// Values come first, then owners, then activation, so that Created finds the block's own fields
// and owners filled.
void Rebuild::FinishBlock(std::size_t pos) {
    nyxBlock& block = *loaded_[pos];
    if (pos < d_.blockDataCnt.size() && d_.blockDataCnt[pos] > 0) FillFields(block, pos);

    // owningState is set only together with a component; a rebuild without one leaves both unset,
    // whatever state was given.
    if (cirq_) {
        block.owningCirq = cirq_;
        block.owningState = state_;
    }
    nyxEvent* evt = ownerOf_[pos];
    // Replaces the mark from CheckLinks with the owner named by the record, and gives one to
    // blocks that no chain reached.
    block.owningEvent = evt;
    evt->blocks.push_back(loaded_[pos]);

    if (cirq_ && forRunning_ && block.active) {
        // Caught for each block, since an exception passing this point would end in Deserialize
        // and cost the state its whole program.
        try {
            block.Created();
        } catch (const std::exception& ex) {
            block.Log(platform::LogType::Error, ex.what());
        }
    }
}

void Rebuild::FillFields(nyxBlock& block, std::size_t pos) {
    const TypeInfo& type = block.GetType();
    const std::vector<const FieldInfo*> fields = type.PublicFields();
    if (fields.empty()) return;
    blockClass_ = type.fullName;

    // Widened to 64 bits so that start + count cannot overflow even when both are near the int32_t
    // limit.
    const int64_t start = pos < d_.blockDataIdx.size() ? d_.blockDataIdx[pos] : -1;
    const int64_t count = d_.blockDataCnt[pos];
    if (!RunInside(start, count, d_.blockData.size())) {
        Damaged("c07");
        return;
    }
    for (int64_t r = start; r < start + count; ++r) {
        const FieldData& rec = d_.blockData[static_cast<std::size_t>(r)];
        if (rec.type == FieldDataType::Unknown) {
            platform::Log::Error("Block field type was Unknown. This should not happen.", context_);
            continue;
        }
        // Records match fields by name, so reordered fields still load and a record whose field is
        // gone is ignored. The loop does not stop at a match: each public field of that name gets
        // the value.
        for (const FieldInfo* f : fields) {
            if (f->name != rec.name) continue;
            if (!StoredKindFits(rec.type, f->type)) {
                platform::Log::Error("The type of Field: [" + rec.name + "] in Block: [" + blockClass_ + Where() +
                                         " has changed. Please check and update the block. Message: The stored " +
                                         StoredKindText(rec.type) + " value does not fit the field's type " +
                                         RecordTypeName(f->type) + ".",
                                     context_);
                continue;
            }
            Variant value;
            std::string err;
            if (!ReadValue(rec, f->type, 0, value, err)) {
                // Nothing half-read is set: the field keeps its constructor value.
                platform::Log::Error("Error while DeserializeField in Block: [" + blockClass_ + Where() + ". Message: " + err,
                                     context_);
                continue;
            }
            std::string setErr;
            if (!f->set(block, value, setErr)) {
                platform::Log::Error("The type of Field: [" + rec.name + "] in Block: [" + blockClass_ + Where() +
                                         " has changed. Please check and update the block. Message: " + setErr,
                                     context_);
            }
        }
    }
}

// What the too-short messages name: "Int value".
std::string Subject(const FieldData& rec) { return StoredKindText(rec.type) + " value"; }

// Fits the optional from a byte decoder to the pattern of bool, out and err used here. need is the
// byte count the kind takes, such as 12 for the three floats of a Vector3. The subject is passed
// as a function, so its text need not be built for a good value.
template <class T, class Out>
bool Decoded(const std::optional<T>& v, const FieldData& rec, std::size_t need, Out& out, std::string& err) {
    return TakeDecoded(v, need, rec.data.size(), [&] { return Subject(rec); }, out, err);
}

// Reads the four-byte integer shared by table indices and by Int and Enum values. A negative
// number passes, because it is a normal Int; callers that use it as a block, custom value or array
// index take it as none.
bool Rebuild::ReadIndex(const FieldData& rec, int32_t& idx, std::string& err) {
    return Decoded(nyxConversionUtil::ToInt(rec.data), rec, 4, idx, err);
}

// True with an empty out means a stored none; false means that err is set and out must not be
// used. FillFields starts at depth 0, and each nested read raises it by one.
bool Rebuild::ReadValue(const FieldData& rec, const TypeInfo* target, int depth, Variant& out, std::string& err) {
    out = Variant();
    // Needed although FillFields has tested its own records: the inner fields of custom values and
    // the elements of arrays arrive here untested.
    if (!StoredKindFits(rec.type, target)) {
        err = "The stored " + StoredKindText(rec.type) + " value does not fit the field's type " +
              RecordTypeName(target) + ".";
        return false;
    }
    if (!budget_.Spend(1, err)) return false;
    switch (rec.type) {
        case FieldDataType::Custom: return ReadCustom(rec, depth, out, err);
        case FieldDataType::Array: return ReadArray(rec, target->element, depth, out, err);
        case FieldDataType::nyxBlock: {
            int32_t idx = 0;
            if (!ReadIndex(rec, idx, err)) return false;
            if (idx < 0) return true;
            if (static_cast<uint64_t>(idx) >= loaded_.size()) {
                err = OutsideMessage("block index", idx, loaded_.size());
                return false;
            }
            const std::size_t pos = static_cast<std::size_t>(idx);
            // A missing or dropped block reads as none. The handle does not own
            // the block: its event does, so fields never keep a block alive.
            if (loaded_[pos] && ownerOf_[pos])
                out = Variant(std::shared_ptr<platform::Reflected>(std::shared_ptr<platform::Reflected>(), loaded_[pos].get()));
            return true;
        }
        case FieldDataType::Enum:
        case FieldDataType::Int: {
            int32_t v = 0;
            if (!ReadIndex(rec, v, err)) return false;
            // The target decides, not the record: a stored Enum 2 read for an int or a loosely
            // typed field becomes the plain int 2, and a stored Int 2 read for an enum field takes
            // that enum's type.
            out = target->kind == TypeKind::Enum ? Variant(platform::EnumValue{target, v}) : Variant(v);
            return true;
        }
        case FieldDataType::Bool: return Decoded(nyxConversionUtil::ToBool(rec.data), rec, 1, out, err);
        case FieldDataType::Char: return Decoded(nyxConversionUtil::ToChar(rec.data), rec, 2, out, err);
        case FieldDataType::Float: return Decoded(nyxConversionUtil::ToFloat(rec.data), rec, 4, out, err);
        case FieldDataType::String: out = Variant(nyxConversionUtil::ToString(rec.data)); return true;
        case FieldDataType::Rect: return Decoded(nyxConversionUtil::ToRect(rec.data), rec, 16, out, err);
        case FieldDataType::Vector2: return Decoded(nyxConversionUtil::ToVector2(rec.data), rec, 8, out, err);
        case FieldDataType::Vector3: return Decoded(nyxConversionUtil::ToVector3(rec.data), rec, 12, out, err);
        case FieldDataType::Color: return Decoded(nyxConversionUtil::ToColor(rec.data), rec, 16, out, err);
        case FieldDataType::WorldObject: {
            int32_t idx = 0;
            return ReadIndex(rec, idx, err) && TakeTableEntry(d_.worldObjects, idx, "scene object index", out, err);
        }
        case FieldDataType::AssetObject: {
            int32_t idx = 0;
            return ReadIndex(rec, idx, err) && TakeTableEntry(d_.assetObjects, idx, "engine object index", out, err);
        }
        case FieldDataType::Unknown: break;
    }
    err = "The stored " + StoredKindText(rec.type) + " value cannot be read.";
    return false;
}

// The class made here is checked against the field by the field's setter.
bool Rebuild::ReadCustom(const FieldData& rec, int depth, Variant& out, std::string& err) {
    int32_t idx = 0;
    if (!ReadIndex(rec, idx, err)) return false;
    if (idx < 0) return true;
    if (static_cast<uint64_t>(idx) >= d_.customDataNfo.size()) {
        err = OutsideMessage("custom value index", idx, d_.customDataNfo.size());
        return false;
    }
    if (depth >= kMaxRecordNesting) {
        err = "The custom values are nested too deeply.";
        return false;
    }
    // Value 2 holding 5 holding 2 finds 2 still open and fails. The same value used twice side by
    // side is allowed, as the first use has been popped by then.
    for (int32_t open : customInProgress_) {
        if (open == idx) {
            err = "The custom value " + platform::FormatInt(idx) + " contains itself.";
            return false;
        }
    }
    const CustomDataNfo& nfo = d_.customDataNfo[static_cast<std::size_t>(idx)];
    const TypeInfo* type = LookUpCustomType(nfo.typeName);
    // A class that is missing or not allowed reads as none and is no error here, so it does not by
    // itself fail the value around it.
    if (!type) return true;
    if (!RunInside(nfo.idx, nfo.size, d_.customData.size())) {
        err = "The custom value " + platform::FormatInt(idx) + " refers to records outside the stored " +
              platform::FormatInt(static_cast<int64_t>(d_.customData.size())) + ".";
        return false;
    }
    const std::vector<const FieldInfo*> fields = type->PublicFields();
    if (fields.empty()) return true;
    std::shared_ptr<platform::Reflected> obj = type->createPlain();
    if (!obj) return true;

    // Nothing between push and pop may return, or the index would stay open and later uses of this
    // value would fail as containing themselves. Hence the loop leaves through ok.
    customInProgress_.push_back(idx);
    bool ok = true;
    for (int32_t r = nfo.idx; ok && r < nfo.idx + nfo.size; ++r) {
        const FieldData& inner = d_.customData[static_cast<std::size_t>(r)];
        for (const FieldInfo* f : fields) {
            if (f->name != inner.name) continue;
            Variant v;
            // A failure inside fails the enclosing field as a whole.
            if (!ReadValue(inner, f->type, depth + 1, v, err) || !f->set(*obj, v, err)) {
                ok = false;
                break;
            }
        }
    }
    customInProgress_.pop_back();
    if (!ok) return false;
    out = Variant(std::move(obj));
    return true;
}

bool Rebuild::ReadArray(const FieldData& rec, const TypeInfo* element, int depth, Variant& out, std::string& err) {
    if (!element) {
        err = "The field is not an array.";
        return false;
    }
    int32_t idx = 0;
    if (!ReadIndex(rec, idx, err)) return false;
    if (idx < 0) return true;
    if (static_cast<uint64_t>(idx) >= d_.arrayDataNfo.size()) {
        err = OutsideMessage("array index", idx, d_.arrayDataNfo.size());
        return false;
    }
    const ArrayNfo& nfo = d_.arrayDataNfo[static_cast<std::size_t>(idx)];
    if (!RunInside(nfo.idx, nfo.size, d_.arrayData.size())) {
        err = "The array " + platform::FormatInt(idx) + " refers to records outside the stored " +
              platform::FormatInt(static_cast<int64_t>(d_.arrayData.size())) + ".";
        return false;
    }
    // The whole length is charged before the memory is taken, and each element is charged again in
    // ReadValue: an array of 100 ints costs 1 + 100 + 100 = 201.
    if (!budget_.Spend(static_cast<uint64_t>(nfo.size), err)) return false;

    auto arr = std::make_shared<platform::VariantArray>(element);
    // Sized in advance so that each element keeps its stored position: if the second of three
    // fails, the third still lands at index 2.
    arr->items.resize(static_cast<std::size_t>(nfo.size));
    for (int32_t p = 0; p < nfo.size; ++p) {
        const FieldData& item = d_.arrayData[static_cast<std::size_t>(nfo.idx) + static_cast<std::size_t>(p)];
        // Such elements stay none without a message; an array directly inside an array is not
        // read.
        if (item.type == FieldDataType::Unknown || item.type == FieldDataType::Array) continue;
        Variant v;
        // A separate text, because a bad element is logged and skipped here, while a bad inner
        // field in ReadCustom fails the whole value.
        std::string itemErr;
        bool ok = ReadValue(item, element, depth + 1, v, itemErr);
        // ReadValue compares kinds only, so a custom value of the wrong class gets this far;
        // fields outside arrays have their setter for that test.
        if (ok && !FitsElement(v, *element)) {
            ok = false;
            itemErr = "Object of type '" + RecordTypeName(v.Type()) + "' cannot be stored in an array of '" +
                      RecordTypeName(element) + "'.";
        }
        if (!ok) {
            // That element stays none (zero for numbers); the others are still read.
            platform::Log::Error("Error while DeserializeField for an Array in Block: [" + blockClass_ + Where() +
                                     ". Message: " + itemErr,
                                 context_);
            continue;
        }
        arr->items[static_cast<std::size_t>(p)] = std::move(v);
    }
    out = Variant(std::move(arr));
    return true;
}

}  // namespace

const TypeInfo* nyxCirqData::GetEventType(const std::string& name) {
    return LookUpDerived(eventTypeCache(), name, nyxEvent::StaticType());
}

const TypeInfo* nyxCirqData::GetBlockType(const std::string& name) {
    return LookUpDerived(blockTypeCache(), name, nyxBlock::StaticType());
}

// Each call makes new events and blocks and leaves the record unchanged. Without a component, or
// with forRunning false, the program is loaded and linked but Created is not called on its blocks.
std::vector<std::shared_ptr<nyxEvent>> nyxCirqData::Deserialize(nyxState* owningState, nyxCirq* owningCirq,
                                                                bool forRunning) {
    try {
        return Rebuild(*this, owningState, owningCirq, forRunning).Run();
    } catch (const std::exception& ex) {
        // Only allocation failure gets here; the state then has no program.
        platform::Log::Exception(ex.what());
        return {};
    }
}

}  // namespace nyxCirqKit
