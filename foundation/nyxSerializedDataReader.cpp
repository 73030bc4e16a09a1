// Reading the object records. The record is outside input (authored files
// that may be damaged or hand-edited): every index and size is checked in 64
// bits before it is used, nesting is capped and cycles are refused, and a
// class name only ever yields a registered class of the kind the record or
// field expects.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "foundation/RecordIO.h"
#include "foundation/nyxConversionUtil.h"
#include "foundation/nyxReflectionUtil.h"
#include "foundation/nyxSerializedData.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace nyxCommon {

using platform::FieldInfo;
using platform::TypeInfo;
using platform::TypeKind;
using platform::Variant;
using FieldDataType = nyxSerializedData::FieldDataType;
using FieldData = nyxSerializedData::FieldData;

namespace {

const char* KindName(FieldDataType t) {
    switch (t) {
        case FieldDataType::Unknown: return "Unknown";
        case FieldDataType::Custom: return "Custom";
        case FieldDataType::Array: return "Array";
        case FieldDataType::Enum: return "Enum";
        case FieldDataType::Bool: return "Bool";
        case FieldDataType::Char: return "Char";
        case FieldDataType::Byte: return "Byte";
        case FieldDataType::Int: return "Int";
        case FieldDataType::Float: return "Float";
        case FieldDataType::String: return "String";
        case FieldDataType::WorldObject: return "WorldObject";
        case FieldDataType::AssetObject: return "AssetObject";
        case FieldDataType::Vector2: return "Vector2";
        case FieldDataType::Vector3: return "Vector3";
        case FieldDataType::Vector4: return "Vector4";
        case FieldDataType::Color: return "Color";
        case FieldDataType::Rect: return "Rect";
    }
    return nullptr;
}

// Codes come from content, so a number outside the table can occur; KindName gives null for it and
// the text falls back to the number, as in "code 42".
std::string KindText(FieldDataType t) {
    const char* n = KindName(t);
    return n ? std::string(n) : "code " + platform::FormatInt(static_cast<int32_t>(t));
}

std::string Count(std::size_t n) { return platform::FormatInt(static_cast<int64_t>(n)); }

// "Namespace.Class, Module[, Version=...]": the class in the module named
// after the first comma. Only the registry answers; nothing is guessed.
const TypeInfo* FindQualified(std::string_view text) {
    // For "A.B, Core, Version=1" the class is "A.B" and the module "Core", trimmed of the blank
    // after the comma. Text without a comma goes to FindAnywhere; "A.B," has an empty module and
    // gives null.
    platform::Registry& r = platform::Registry::Instance();
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return r.FindAnywhere(text);
    std::string_view typeName = text.substr(0, comma);
    std::string_view rest = text.substr(comma + 1);
    std::string_view moduleName = platform::TrimWhite(rest.substr(0, rest.find(',')));
    if (typeName.empty() || moduleName.empty()) return nullptr;
    return r.Find(typeName, moduleName);
}

std::string ChangedMessage(const TypeInfo& owner) {
    return "The Type of Fields in " + owner.fullName + " has changed and differs from serialized data.";
}

// Reads one record once. Problems travel on two paths: a false return with err costs a field,
// element or nested value, while damage_ or Fail ends the whole read. It holds references to the
// record and the expected class, so both must outlive it.
class Reader {
public:
    // The budget is sized by the stored field records, because several records may point at the
    // same nested run or array, and reading it anew for each could multiply the work far beyond
    // what is stored.
    Reader(const nyxSerializedData& d, const TypeInfo& expected)
        : d_(d), expected_(expected), budget_(d.objData.size() + d.arrayData.size() + d.customData.size()) {}

    std::optional<nyxSerializedData::ObjectList> Run();

private:
    // Damage to the record's structure ends the whole read.
    std::nullopt_t Fail(const std::string& what) {
        platform::Log::Error("The serialized data is damaged: " + what);
        return std::nullopt;
    }
    // Keeps the first reason. It cannot end the read by itself; Fill and Run look at damage_ and
    // return.
    void Damage(std::string what) {
        if (!damage_) damage_ = std::move(what);
    }

    void Fill(platform::Reflected& obj, int64_t start, int64_t count);
    bool ReadValue(const FieldData& rec, const TypeInfo* target, int depth, Variant& out, std::string& err);
    bool ReadCustom(const FieldData& rec, const TypeInfo* target, int depth, Variant& out, std::string& err);
    // top: an array field of a listed object, whose damage ends the read.
    bool ReadArray(const FieldData& rec, const TypeInfo* element, const TypeInfo& owner, int depth, bool top,
                   Variant& out, std::string& err);
    bool ReadPosition(const FieldData& rec, int32_t& pos, std::string& err);

    const nyxSerializedData& d_;
    const TypeInfo& expected_;
    RecordReadBudget budget_;
    std::optional<std::string> damage_;
    std::vector<int32_t> open_;  // nested objects being read, against cycles
};

// Makes the objects in objTypes order and gives each its run of objData. An unknown class is
// skipped, so the result can be shorter than objTypes and positions in the two need not match.
std::optional<nyxSerializedData::ObjectList> Reader::Run() {
    const std::size_t n = d_.objTypes.size();
    // Longer lists are accepted and their extra entries ignored; shorter ones would make the
    // lookups by i below run past the end.
    if (d_.objDataIdx.size() < n || d_.objDataCnt.size() < n) {
        return Fail("objDataIdx or objDataCnt is shorter than objTypes.");
    }
    nyxSerializedData::ObjectList out;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = d_.objTypes[i];
        const TypeInfo* type = nyxReflectionUtil::FindType(name);
        // A known class of the wrong kind ends the read, whereas an unknown one only loses that
        // object. The typed Deserialize template relies on this test when it casts the pointers
        // statically.
        if (type && !type->IsSubclassOf(expected_)) {
            return Fail("the object type " + name + " is not a " + expected_.fullName + ".");
        }
        if (!CreatablePlain(type)) {
            platform::Log::Error("The Object Type could not be found: " + name);
            continue;
        }
        std::shared_ptr<platform::Reflected> obj = type->createPlain();
        if (!obj) {
            platform::Log::Error("The Object Type could not be found: " + name);
            continue;
        }
        // With a count of zero or less the object keeps its constructor values and its start index
        // is not looked at.
        const int64_t count = d_.objDataCnt[i];
        if (count > 0) {
            const int64_t start = d_.objDataIdx[i];
            // With 10 stored records, start 8 and count 3 would reach index 10, one past the last,
            // so the read ends here instead of indexing outside objData.
            if (!RunInside(start, count, d_.objData.size())) {
                return Fail("the records of object " + Count(i) + " lie outside the " + Count(d_.objData.size()) +
                            " stored records.");
            }
            Fill(*obj, start, count);
            if (damage_) return Fail(*damage_);
        }
        out.push_back(std::move(obj));
    }
    return out;
}

// Matches records to public fields by name, not position, so fields may be reordered in the class.
// A record without a matching field is ignored, a field without a record keeps its constructor
// value, and of two records with one name the later is applied last.
void Reader::Fill(platform::Reflected& obj, int64_t start, int64_t count) {
    const TypeInfo& type = obj.GetType();
    const std::vector<const FieldInfo*> fields = type.PublicFields();
    if (fields.empty()) return;
    for (int64_t r = start; r < start + count; ++r) {
        const FieldData& rec = d_.objData[static_cast<std::size_t>(r)];
        if (rec.type == FieldDataType::Unknown) {
            platform::Log::Error("Object field type was Unknown. This should not happen.");
            continue;
        }
        for (const FieldInfo* f : fields) {
            if (f->notSerialized || f->name != rec.name) continue;
            Variant value;
            std::string err;
            bool ok;
            if (rec.type == FieldDataType::Array) {
                // An Array record on a field that is not an array counts as structural damage, not
                // as a field to skip.
                if (!f->type || f->type->kind != TypeKind::Array) {
                    Damage("the field " + rec.name + " of " + type.fullName + " holds an Array record but is not an array.");
                    return;
                }
                ok = ReadArray(rec, f->type->element, type, 0, true, value, err);
                if (damage_) return;
            } else {
                ok = ReadValue(rec, f->type, 0, value, err);
            }
            if (!ok) {
                // Nothing half-read is stored: the field keeps its constructor value.
                platform::Log::Error(err);
                continue;
            }
            std::string setErr;
            if (!f->set(obj, value, setErr)) platform::Log::Error(ChangedMessage(type));
        }
    }
}

// What the too-short messages name: "Int value of speed".
std::string Subject(const FieldData& rec) { return KindText(rec.type) + " value of " + rec.name; }

template <class T, class Out>
bool Decoded(const std::optional<T>& v, const FieldData& rec, std::size_t need, Out& out, std::string& err) {
    return TakeDecoded(v, need, rec.data.size(), [&] { return Subject(rec); }, out, err);
}

// Plain integers, enum values and positions in the object, nested and array tables share this
// four-byte form.
bool Reader::ReadPosition(const FieldData& rec, int32_t& pos, std::string& err) {
    return Decoded(nyxConversionUtil::ToInt(rec.data), rec, 4, pos, err);
}

// Decodes by the record's own type code; target, the declared type, matters for enums and nested
// objects. out begins as none, which is what Unknown and Array records leave in it while still
// returning true.
bool Reader::ReadValue(const FieldData& rec, const TypeInfo* target, int depth, Variant& out, std::string& err) {
    out = Variant();
    if (!budget_.Spend(1, err)) return false;
    switch (rec.type) {
        case FieldDataType::Custom: return ReadCustom(rec, target, depth, out, err);
        case FieldDataType::Enum:
        case FieldDataType::Int: {
            int32_t v = 0;
            if (!ReadPosition(rec, v, err)) return false;
            // The declared type decides: an Int record becomes an enum value on an enum field, and
            // an Enum record elsewhere becomes a plain integer.
            out = target && target->kind == TypeKind::Enum ? Variant(platform::EnumValue{target, v}) : Variant(v);
            return true;
        }
        case FieldDataType::Bool: return Decoded(nyxConversionUtil::ToBool(rec.data), rec, 1, out, err);
        case FieldDataType::Char: return Decoded(nyxConversionUtil::ToChar(rec.data), rec, 2, out, err);
        case FieldDataType::Byte: return Decoded(nyxConversionUtil::ToByte(rec.data), rec, 2, out, err);
        case FieldDataType::Float: return Decoded(nyxConversionUtil::ToFloat(rec.data), rec, 4, out, err);
        case FieldDataType::String: out = Variant(nyxConversionUtil::ToString(rec.data)); return true;
        case FieldDataType::Vector2: return Decoded(nyxConversionUtil::ToVector2(rec.data), rec, 8, out, err);
        case FieldDataType::Vector3: return Decoded(nyxConversionUtil::ToVector3(rec.data), rec, 12, out, err);
        case FieldDataType::Vector4: return Decoded(nyxConversionUtil::ToVector4(rec.data), rec, 16, out, err);
        case FieldDataType::Color: return Decoded(nyxConversionUtil::ToColor(rec.data), rec, 16, out, err);
        case FieldDataType::Rect: return Decoded(nyxConversionUtil::ToRect(rec.data), rec, 16, out, err);
        case FieldDataType::WorldObject: {
            int32_t pos = 0;
            return ReadPosition(rec, pos, err) &&
                   TakeTableEntry(d_.worldObjects, pos, "scene object position", out, err);
        }
        case FieldDataType::AssetObject: {
            int32_t pos = 0;
            return ReadPosition(rec, pos, err) &&
                   TakeTableEntry(d_.assetObjects, pos, "engine object position", out, err);
        }
        // Read as a plain value (inside an array or a nested run) an array is none.
        case FieldDataType::Array:
        case FieldDataType::Unknown: return true;
    }
    err = "The stored record " + rec.name + " has the unknown type " + KindText(rec.type) + ".";
    return false;
}

// Follows the position in rec to a customDataNfo entry, makes that entry's class and fills it from
// its run in customData. out is set only once the whole object has been read.
bool Reader::ReadCustom(const FieldData& rec, const TypeInfo* target, int depth, Variant& out, std::string& err) {
    int32_t pos = 0;
    if (!ReadPosition(rec, pos, err)) return false;
    // A negative position means no object: the value is none and the read succeeds.
    if (pos < 0) return true;
    if (static_cast<uint64_t>(pos) >= d_.customDataNfo.size()) {
        err = OutsideMessage("nested object position", pos, d_.customDataNfo.size());
        return false;
    }
    // The cycle test below does not stop a long chain of different objects; this cap bounds the
    // recursion and so the stack it uses.
    if (depth >= kMaxRecordNesting) {
        err = "The nested objects of " + rec.name + " are nested too deeply.";
        return false;
    }
    // open_ holds the positions on the current path, not all seen so far. With 2 and 5 open,
    // another 2 is refused, yet two sibling fields may both name 2 and each gets an object of its
    // own.
    for (int32_t open : open_) {
        if (open == pos) {
            err = "The nested object " + platform::FormatInt(pos) + " contains itself.";
            return false;
        }
    }
    const nyxSerializedData::CustomDataNfo& nfo = d_.customDataNfo[static_cast<std::size_t>(pos)];
    const TypeInfo* type = FindQualified(nfo.typeName);
    if (!CreatablePlain(type)) {
        err = "The Object Type could not be found: " + nfo.typeName;
        return false;
    }
    // Only the class the field declares, or one derived from it, may be made.
    if (!target || target->kind != TypeKind::PlainObject || !type->IsSubclassOf(*target)) {
        err = "The stored class " + type->fullName + " of " + rec.name + " is not a " + RecordTypeName(target) + ".";
        return false;
    }
    if (!RunInside(nfo.idx, nfo.size, d_.customData.size())) {
        err = "The nested object " + platform::FormatInt(pos) + " refers to records outside the " +
              Count(d_.customData.size()) + " stored.";
        return false;
    }
    const std::vector<const FieldInfo*> fields = type->PublicFields();
    // A class without public fields gives none, not an empty object.
    if (fields.empty()) return true;
    std::shared_ptr<platform::Reflected> obj = type->createPlain();
    if (!obj) return true;

    // Failures in the loop below leave by ok and break, not by return, so the pop after it runs
    // and siblings see the path as it was.
    open_.push_back(pos);
    bool ok = true;
    for (int64_t r = nfo.idx; ok && r < int64_t{nfo.idx} + nfo.size; ++r) {
        const FieldData& inner = d_.customData[static_cast<std::size_t>(r)];
        for (const FieldInfo* f : fields) {
            if (f->name != inner.name) continue;
            Variant v;
            // Unlike in Fill, an Array record on a field that is not an array is no damage:
            // ReadValue turns it into none.
            if (inner.type == FieldDataType::Array && f->type && f->type->kind == TypeKind::Array) {
                ok = ReadArray(inner, f->type->element, *type, depth + 1, false, v, err);
            } else {
                ok = ReadValue(inner, f->type, depth + 1, v, err);
            }
            // A failure inside fails the enclosing value as a whole.
            if (!ok) break;
            std::string setErr;
            // A refused value fails the nested object as a whole here, while Fill logs it and goes
            // on.
            if (!f->set(*obj, v, setErr)) {
                err = ChangedMessage(*type);
                ok = false;
                break;
            }
        }
    }
    open_.pop_back();
    if (!ok) return false;
    out = Variant(std::move(obj));
    return true;
}

// Follows the position in rec to an arrayDataNfo entry and reads that run of arrayData into a new
// VariantArray. Bad elements are logged and left empty, so the others keep their positions.
bool Reader::ReadArray(const FieldData& rec, const TypeInfo* element, const TypeInfo& owner, int depth, bool top,
                       Variant& out, std::string& err) {
    // Reports through err; for an array of a listed object it also sets damage_, which ends the
    // read. Inside a nested object it merely fails that object.
    auto damaged = [&](std::string what) {
        if (top) Damage(what);
        err = std::move(what);
        return false;
    };
    out = Variant();
    if (!element) return damaged("the field " + rec.name + " of " + owner.fullName + " is not an array.");
    // Tested ahead of ReadPosition so that a short record takes the damaged path, not that of an
    // ordinary field error.
    if (rec.data.size() < 4) {
        return damaged("the Array record of " + rec.name + " needs 4 bytes but has " + Count(rec.data.size()) + ".");
    }
    int32_t pos = 0;
    if (!ReadPosition(rec, pos, err)) return false;
    if (pos < 0) return true;
    if (static_cast<uint64_t>(pos) >= d_.arrayDataNfo.size()) {
        return damaged(OutsideMessage("array position", pos, d_.arrayDataNfo.size()));
    }
    const nyxSerializedData::ArrayNfo& nfo = d_.arrayDataNfo[static_cast<std::size_t>(pos)];
    if (!RunInside(nfo.idx, nfo.size, d_.arrayData.size())) {
        return damaged("the array " + platform::FormatInt(pos) + " refers to elements outside the " +
                       Count(d_.arrayData.size()) + " stored.");
    }
    // Paid before the slots are allocated, so a record that reuses a large run too often is
    // stopped before it takes more memory. Five Int elements cost 10 in all: 5 here and 1 each in
    // ReadValue.
    if (!budget_.Spend(static_cast<uint64_t>(nfo.size), err)) return false;

    auto arr = std::make_shared<platform::VariantArray>(element);
    arr->items.resize(static_cast<std::size_t>(nfo.size));
    for (int32_t k = 0; k < nfo.size; ++k) {
        const FieldData& item = d_.arrayData[static_cast<std::size_t>(nfo.idx) + static_cast<std::size_t>(k)];
        // Arrays of arrays are not stored: an inner array reads as none.
        if (item.type == FieldDataType::Unknown || item.type == FieldDataType::Array) continue;
        Variant v;
        std::string itemErr;
        if (!ReadValue(item, element, depth + 1, v, itemErr)) {
            // That element stays none (zero for values); the others are still read.
            platform::Log::Error(itemErr);
            continue;
        }
        // Elements go straight into items without a setter to refuse them, so their type is
        // checked here.
        if (!FitsElement(v, *element)) {
            platform::Log::Error(ChangedMessage(owner));
            continue;
        }
        arr->items[static_cast<std::size_t>(k)] = std::move(v);
    }
    out = Variant(std::move(arr));
    return true;
}

}  // namespace

// Each call makes a new Reader, so budget, open positions and damage start fresh. An exception
// drops the objects built so far.
std::optional<nyxSerializedData::ObjectList> nyxSerializedData::Deserialize(const TypeInfo& expected) const {
    try {
        return Reader(*this, expected).Run();
    } catch (const std::exception& ex) {
        // Only allocation failure and throwing constructors get here.
        platform::Log::Exception(ex.what());
        return std::nullopt;
    }
}

}  // namespace nyxCommon
