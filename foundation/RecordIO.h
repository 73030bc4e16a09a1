#pragma once
// What the two stored record formats (the object records of this folder and
// the stored block programs) share apart from their type codes: class names
// in messages, bounds-checked runs and table positions, the read budget, and
// the writers' object tables and appended runs. Each format keeps its own
// type-code table; the helpers only name the Custom and Array kinds of
// whichever table the record uses.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/nyxConversionUtil.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

// Real data nests a few levels; anything deeper is damage. Writers never
// produce it.
inline constexpr int kMaxRecordNesting = 32;

// The class name for messages: "null" for none, "T[]" for an unnamed array.
std::string RecordTypeName(const platform::TypeInfo* t);

// A plain class a record may make: concrete and with a factory.
bool CreatablePlain(const platform::TypeInfo* t);

// A run [idx, idx + size) inside a list of `total`, computed without overflow.
bool RunInside(int64_t idx, int64_t size, std::size_t total);

// Whether a value read for an array element can take its place there, so a
// bad element fails alone instead of the whole array.
bool FitsElement(const platform::Variant& v, const platform::TypeInfo& element);

// "The stored <subject> needs <need> bytes but has <have>."
std::string TooShortMessage(std::string_view subject, std::size_t need, std::size_t have);

// "The <what> <pos> is outside the <size> stored entries."
std::string OutsideMessage(std::string_view what, int64_t pos, std::size_t size);

// Takes a decoded value (a Variant or the value itself); a record too short
// for it (none) fails with the message naming subject().
template <class T, class Out, class Subject>
bool TakeDecoded(const std::optional<T>& v, std::size_t need, std::size_t have, Subject&& subject, Out& out,
                 std::string& err) {
    if (!v) {
        err = TooShortMessage(subject(), need, have);
        return false;
    }
    out = Out(*v);
    return true;
}

// The entry at a stored position of an object table: a negative position is
// none, one past the table fails with `what` (e.g. "scene object index").
template <class Table>
bool TakeTableEntry(const Table& table, int32_t pos, std::string_view what, platform::Variant& out, std::string& err) {
    if (pos < 0) return true;
    if (static_cast<uint64_t>(pos) >= table.size()) {
        err = OutsideMessage(what, pos, table.size());
        return false;
    }
    out = platform::Variant(table[static_cast<std::size_t>(pos)]);
    return true;
}

// Shared runs let a damaged record read the same values over and over; real
// data reads each record about once, so a read may spend a few times the
// records it holds.
class RecordReadBudget {
public:
    explicit RecordReadBudget(uint64_t records) : left_(records * 4 + 65536) {}
    bool Spend(uint64_t n, std::string& err);

private:
    uint64_t left_;
};

// The bytes of a value of a kind the formats store directly (numbers, text,
// the value structs, enumerations), by the declared kind: a value of another
// type writes the kind's zero. None for the other kinds; each format picks
// the ones it has codes for.
std::optional<nyxConversionUtil::Bytes> DirectValueBytes(platform::TypeKind kind, const platform::Variant& value);

// The writers' log line for a field type no record kind stores.
void LogUnsupportedField(const platform::TypeInfo* t);

// The position of an object in a writer's table, appended when new; -1 for none.
template <class List, class T> int32_t TablePosition(List& list, T* obj) {
    if (!obj) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Get() == obj) return static_cast<int32_t>(i);
    }
    list.emplace_back(obj);
    return static_cast<int32_t>(list.size() - 1);
}

// A reference to an engine object: its position in the record's scene-object
// or engine-object table, by the declared type.
template <class Data, class Field>
void WriteObjectReference(Data& d, const platform::TypeInfo& type, const platform::Variant& value, Field& out) {
    if (type.IsSceneObject()) {
        out.type = decltype(out.type)::WorldObject;
        out.data = nyxConversionUtil::GetBytes(
            TablePosition(d.worldObjects, dynamic_cast<platform::SceneObject*>(value.AsObject())));
        return;
    }
    out.type = decltype(out.type)::AssetObject;
    out.data = nyxConversionUtil::GetBytes(TablePosition(d.assetObjects, value.AsObject()));
}

// Appends a nested value's field records to the record's custom lists and
// gives the Custom record that refers to them ("Class, Module" names the class).
template <class Data, class Field>
Field AppendCustomRun(Data& d, const platform::TypeInfo& type, const std::string& name, std::vector<Field>& records) {
    typename decltype(d.customDataNfo)::value_type nfo;
    nfo.typeName = type.module ? type.fullName + ", " + type.module->fullName : type.fullName;
    nfo.idx = static_cast<int32_t>(d.customData.size());
    nfo.size = static_cast<int32_t>(records.size());
    for (auto& r : records) d.customData.push_back(std::move(r));
    d.customDataNfo.push_back(std::move(nfo));

    Field out;
    out.type = decltype(out.type)::Custom;
    out.name = name;
    out.data = nyxConversionUtil::GetBytes(static_cast<int32_t>(d.customDataNfo.size() - 1));
    return out;
}

// Writes the public fields of a nested value with `field(FieldInfo)` (a
// record or none) and appends them as a custom run. None when the value is
// already being written (it holds itself) or no field was written. `open`
// lists the values being written.
template <class Data, class WriteField>
auto WriteCustomRun(Data& d, std::vector<const platform::Reflected*>& open, const platform::TypeInfo& type,
                    const platform::Reflected& obj, const std::string& name, WriteField&& field)
    -> std::optional<typename decltype(d.customData)::value_type> {
    if (std::find(open.begin(), open.end(), &obj) != open.end()) return std::nullopt;
    open.push_back(&obj);
    std::vector<typename decltype(d.customData)::value_type> records;
    try {
        for (const platform::FieldInfo* f : type.PublicFields()) {
            if (auto rec = field(*f)) records.push_back(std::move(*rec));
        }
    } catch (...) {
        open.pop_back();
        throw;
    }
    open.pop_back();
    if (records.empty()) return std::nullopt;
    return AppendCustomRun(d, type, name, records);
}

// Appends an array's element records to the record's array lists and gives
// the Array record that refers to them.
template <class Data, class Field> Field AppendArrayRun(Data& d, const std::string& name, std::vector<Field>& records) {
    typename decltype(d.arrayDataNfo)::value_type nfo;
    nfo.idx = static_cast<int32_t>(d.arrayData.size());
    nfo.size = static_cast<int32_t>(records.size());
    for (auto& r : records) d.arrayData.push_back(std::move(r));
    d.arrayDataNfo.push_back(nfo);

    Field out;
    out.type = decltype(out.type)::Array;
    out.name = name;
    out.data = nyxConversionUtil::GetBytes(static_cast<int32_t>(d.arrayDataNfo.size() - 1));
    return out;
}

// Writes an array value's elements, each named by its position, and appends
// them as an array run. `basic(type, name, value, record)` writes the kinds
// stored directly, `custom(name, value)` a nested value; an element neither
// writes keeps its place as an empty record, which reads back as none. A
// failure while writing is logged and gives none.
template <class Data, class Basic, class Custom>
auto WriteArrayRun(Data& d, const platform::TypeInfo* element, const std::string& name,
                   const platform::Variant& value, Basic&& basic, Custom&& custom)
    -> std::optional<typename decltype(d.arrayData)::value_type> {
    using Field = typename decltype(d.arrayData)::value_type;
    try {
        std::vector<Field> records;
        if (auto arr = value.AsPlain<platform::VariantArray>()) {
            records.reserve(arr->items.size());
            for (std::size_t i = 0; i < arr->items.size(); ++i) {
                const platform::Variant& item = arr->items[i];
                const std::string itemName = platform::FormatInt(static_cast<int64_t>(i));
                Field rec;
                if (element && basic(*element, itemName, item, rec)) {
                    records.push_back(std::move(rec));
                    continue;
                }
                std::optional<Field> nested;
                if (!item.IsNone()) {
                    nested = custom(itemName, item);
                    if (!nested) LogUnsupportedField(element);
                }
                if (nested) {
                    records.push_back(std::move(*nested));
                } else {
                    Field placeholder;
                    placeholder.name = itemName;
                    records.push_back(std::move(placeholder));
                }
            }
        }
        // The run starts after whatever the elements' nested arrays appended.
        return AppendArrayRun(d, name, records);
    } catch (const std::exception& ex) {
        platform::Log::Error(ex.what());
        return std::nullopt;
    }
}

}  // namespace nyxCommon
