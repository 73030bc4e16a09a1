// Writing the object records (editing tool, content tooling and tests).
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RecordIO.h"
#include "foundation/nyxConversionUtil.h"
#include "foundation/nyxSerializedData.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace nyxCommon {

using platform::FieldInfo;
using platform::TypeInfo;
using platform::TypeKind;
using platform::Variant;
using FieldDataType = nyxSerializedData::FieldDataType;
using FieldData = nyxSerializedData::FieldData;

namespace {

// Only appends, and takes start positions from the current list sizes, so the record must be empty
// beforehand; Serialize calls Cleanup first.
class Writer {
public:
    explicit Writer(nyxSerializedData& d) : d_(d) {}
    void Write(const nyxSerializedData::ObjectList& objects);

private:
    std::optional<FieldData> WriteField(const TypeInfo* type, const std::string& name, const Variant& value, int depth);
    bool WriteBasic(const TypeInfo& type, const std::string& name, const Variant& value, FieldData& out);
    std::optional<FieldData> WriteCustom(const TypeInfo* type, const std::string& name, const Variant& value, int depth);
    std::optional<FieldData> WriteArray(const TypeInfo* element, const std::string& name, const Variant& value,
                                        int depth);

    nyxSerializedData& d_;
    std::vector<const platform::Reflected*> open_;  // nested objects being written, against self-reference
};

// Gives each object one run in objData: a first object with 3 stored fields and a second with 2
// get objDataIdx 0 and 3, objDataCnt 3 and 2. Null objects are skipped without a placeholder, so
// later positions shift.
void Writer::Write(const nyxSerializedData::ObjectList& objects) {
    for (const auto& obj : objects) {
        if (!obj) continue;
        const TypeInfo& type = obj->GetType();
        d_.objTypes.push_back(type.fullName);
        d_.objDataIdx.push_back(static_cast<int32_t>(d_.objData.size()));
        // Counts per object, so after the last one it holds that object's count, not a total.
        d_.fieldsAdded = 0;
        for (const FieldInfo* f : type.PublicFields()) {
            if (f->notSerialized) continue;
            std::optional<FieldData> rec;
            // Caught per field, so a throwing getter loses that field alone and objDataCnt is
            // still pushed, keeping the three object lists equal in length.
            try {
                rec = WriteField(f->type, f->name, f->get(*obj), 0);
            } catch (const std::exception& ex) {
                platform::Log::Error(ex.what());
            }
            if (!rec) continue;
            // WriteField hands its record back and the append is done here, after any nested
            // records are written, which keeps the object's fields side by side in objData.
            d_.objData.push_back(std::move(*rec));
            ++d_.fieldsAdded;
        }
        d_.objDataCnt.push_back(d_.fieldsAdded);
    }
}

// Picks the form by the declared type. The none test follows WriteBasic, so directly stored kinds
// and engine references are tried even for a none value; an empty nested object is left out
// without the unsupported-field message.
std::optional<FieldData> Writer::WriteField(const TypeInfo* type, const std::string& name, const Variant& value,
                                            int depth) {
    if (!type) return std::nullopt;
    if (type->kind == TypeKind::Array) return WriteArray(type->element, name, value, depth);
    FieldData rec;
    if (WriteBasic(*type, name, value, rec)) return rec;
    if (value.IsNone()) return std::nullopt;
    if (auto custom = WriteCustom(type, name, value, depth)) return custom;
    LogUnsupportedField(type);
    return std::nullopt;
}

// This format's codes of the kinds stored directly.
std::optional<FieldDataType> DirectCode(TypeKind kind) {
    switch (kind) {
        case TypeKind::Enum: return FieldDataType::Enum;
        case TypeKind::Bool: return FieldDataType::Bool;
        case TypeKind::Char: return FieldDataType::Char;
        case TypeKind::Byte: return FieldDataType::Byte;
        case TypeKind::Int: return FieldDataType::Int;
        case TypeKind::Float: return FieldDataType::Float;
        case TypeKind::String: return FieldDataType::String;
        case TypeKind::Vector2: return FieldDataType::Vector2;
        case TypeKind::Vector3: return FieldDataType::Vector3;
        case TypeKind::Vector4: return FieldDataType::Vector4;
        case TypeKind::Color: return FieldDataType::Color;
        case TypeKind::Rect: return FieldDataType::Rect;
        default: return std::nullopt;
    }
}

// The kinds stored directly, picked by the declared type.
bool Writer::WriteBasic(const TypeInfo& type, const std::string& name, const Variant& value, FieldData& out) {
    out.name = name;
    out.data.clear();
    if (type.kind == TypeKind::EngineObject) {
        WriteObjectReference(d_, type, value, out);
        return true;
    }
    const std::optional<FieldDataType> code = DirectCode(type.kind);
    if (!code) return false;
    out.type = *code;
    // DirectValueBytes must give bytes for each kind that DirectCode lists, as its result is used
    // without a test; extend the two together.
    out.data = *DirectValueBytes(type.kind, value);
    return true;
}

std::optional<FieldData> Writer::WriteCustom(const TypeInfo* type, const std::string& name, const Variant& value,
                                             int depth) {
    const platform::Reflected* obj = value.AsPlainRaw();
    // Refuses an object whose class does not derive from the declared one; ReadCustom would turn
    // it down as well.
    if (!type || type->kind != TypeKind::PlainObject || !obj || !obj->GetType().IsSubclassOf(*type)) return std::nullopt;
    // The cap and the way depth grows match the reader's, so nesting accepted here is not refused
    // there.
    if (depth >= kMaxRecordNesting) return std::nullopt;
    return WriteCustomRun(d_, open_, *type, *obj, name,
                          [&](const FieldInfo& f) { return WriteField(f.type, f.name, f.get(*obj), depth + 1); });
}

// An element is offered as a direct value or as a nested object. Neither callback takes an element
// of Array kind, so arrays of arrays get no record from them.
std::optional<FieldData> Writer::WriteArray(const TypeInfo* element, const std::string& name, const Variant& value,
                                            int depth) {
    return WriteArrayRun(
        d_, element, name, value,
        [&](const TypeInfo& t, const std::string& n, const Variant& v, FieldData& out) {
            return WriteBasic(t, n, v, out);
        },
        [&](const std::string& n, const Variant& v) { return WriteCustom(element, n, v, depth + 1); });
}

}  // namespace

void nyxSerializedData::Serialize(const ObjectList& objects) {
    Cleanup();
    fieldsAdded = 0;
    try {
        Writer(*this).Write(objects);
    } catch (const std::exception& ex) {
        platform::Log::Exception(ex.what());
        // A partly written record could have lists that disagree, so all of them are emptied
        // instead.
        Cleanup();
    }
}

}  // namespace nyxCommon
