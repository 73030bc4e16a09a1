/*
 * Implements a named value whose dataType says which one of its fields counts, and a map that
 * keeps such entries in insertion order. Values enter through SetValue or Decode and leave through
 * GetValue, ToString, Encode or the TryGet methods, which convert between some types. Each of
 * these switches on dataType, so a new type needs a case in all of them that should support it.
 * The interface methods at the end forward to the one map that AllMetaData returns.
 */
#include "foundation/nyxMetaData.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextSplit.h"

namespace nyxCommon {

using platform::Color;
using platform::Rect;
using platform::Variant;
using platform::VariantKind;
using platform::Vector2;
using platform::Vector3;
using DataType = nyxMetaData::DataType;

namespace {

// Stands between name, type number and value in an encoded entry. DecodeOrFail demands exactly
// three pieces, so an entry reads back only if neither its name nor its string value holds this
// character.
constexpr char kUnitSeparator = '\x1F';
constexpr char kPartSeparator = '|';

std::string JoinFloats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        if (!out.empty()) out += kPartSeparator;
        out += platform::FormatFloat(v);
    }
    return out;
}

// The first count parts of a "|" list as floats; further parts are ignored.
template <std::size_t N> bool ReadFloats(std::string_view piece, float (&out)[N]) {
    std::vector<std::string_view> parts = platform::SplitText(piece, kPartSeparator);
    if (parts.size() < N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        auto v = platform::ParseFloat(parts[i]);
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}

// Fills the value of a decoded entry; false when the value does not read.
bool ReadValue(nyxMetaData& entry, std::string_view piece) {
    switch (entry.dataType) {
        // Only "1" reads as true; other text reads as false and does not fail the entry.
        case DataType::Bool: entry.boolValue = piece == "1"; return true;
        case DataType::Int: {
            auto v = platform::ParseInt(piece);
            if (!v) return false;
            entry.intValue = *v;
            return true;
        }
        case DataType::Float: {
            auto v = platform::ParseFloat(piece);
            if (!v) return false;
            entry.floatValue = *v;
            return true;
        }
        case DataType::String: entry.stringValue = std::string(piece); return true;
        case DataType::Rect: {
            float f[4];
            if (!ReadFloats(piece, f)) return false;
            entry.rectValue = Rect(f[0], f[1], f[2], f[3]);
            return true;
        }
        case DataType::Color: {
            float f[4];
            if (!ReadFloats(piece, f)) return false;
            entry.colorValue = Color(f[0], f[1], f[2], f[3]);
            return true;
        }
        case DataType::Vector2: {
            float f[2];
            if (!ReadFloats(piece, f)) return false;
            entry.vect2Value = Vector2(f[0], f[1]);
            return true;
        }
        case DataType::Vector3: {
            float f[3];
            if (!ReadFloats(piece, f)) return false;
            entry.vect3Value = Vector3(f[0], f[1], f[2]);
            return true;
        }
        default: return true;  // references are not saved; other numbers carry no value
    }
}

// Gives null for a wrong number of pieces, an unreadable type number or an unreadable value;
// Decode does the logging. The entry is built locally, so a failure leaves nothing half filled
// behind.
std::shared_ptr<nyxMetaData> DecodeOrFail(std::string_view text) {
    std::vector<std::string_view> pieces = platform::SplitText(text, kUnitSeparator);
    if (pieces.size() != 3) return nullptr;
    auto type = platform::ParseInt(pieces[1]);
    if (!type) return nullptr;
    auto entry = std::make_shared<nyxMetaData>();
    entry->name = std::string(pieces[0]);
    // The number is not checked against the known types. An entry with an unknown one is still
    // returned, and its GetValue then gives an empty Variant and its ToString an empty text.
    entry->dataType = static_cast<DataType>(*type);
    if (!ReadValue(*entry, pieces[2])) return nullptr;
    return entry;
}

std::string ObjectText(const platform::Object* o) { return o ? o->ToString() : std::string(); }

}  // namespace

// Copies only the field that dataType selects; the others keep their defaults in the copy, even if
// this entry still holds leftovers from an earlier type. Object references are copied as
// references, so both entries point to the same object.
std::shared_ptr<nyxMetaData> nyxMetaData::Copy() const {
    auto copy = std::make_shared<nyxMetaData>();
    copy->name = name;
    copy->dataType = dataType;
    switch (dataType) {
        case DataType::Bool: copy->boolValue = boolValue; break;
        case DataType::Int: copy->intValue = intValue; break;
        case DataType::Float: copy->floatValue = floatValue; break;
        case DataType::String: copy->stringValue = stringValue; break;
        case DataType::Rect: copy->rectValue = rectValue; break;
        case DataType::Color: copy->colorValue = colorValue; break;
        case DataType::Vector2: copy->vect2Value = vect2Value; break;
        case DataType::Vector3: copy->vect3Value = vect3Value; break;
        case DataType::WorldObject: copy->goValue = goValue; break;
        case DataType::AssetObject: copy->uObjValue = uObjValue; break;
    }
    return copy;
}

// Resets every value field, not just the one for the new type, so nothing from an earlier type
// survives. SetValue, by contrast, leaves the other fields alone.
void nyxMetaData::ResetToType(DataType type) {
    dataType = type;
    boolValue = false;
    intValue = 0;
    floatValue = 0;
    stringValue.clear();
    rectValue = Rect();
    // A fresh colour is white, whereas a failed TryGetColor hands out black.
    colorValue = Color::White();
    vect2Value = Vector2();
    vect3Value = Vector3();
    goValue = nullptr;
    uObjValue = nullptr;
}

// The Variant's kind follows dataType, so SetValue on another entry restores the same type. Object
// references are resolved at the time of the call.
Variant nyxMetaData::GetValue() const {
    switch (dataType) {
        case DataType::Bool: return boolValue;
        case DataType::Int: return intValue;
        case DataType::Float: return floatValue;
        case DataType::String: return stringValue;
        case DataType::Rect: return rectValue;
        case DataType::Color: return colorValue;
        case DataType::Vector2: return vect2Value;
        case DataType::Vector3: return vect3Value;
        case DataType::WorldObject: return Variant(goValue.Get());
        case DataType::AssetObject: return Variant(uObjValue.Get());
    }
    return Variant();
}

// The entry takes on the type of the value: an Int entry holding 5 that is given a string becomes
// a String entry, and the 5 stays in intValue unread. An empty or unsupported value is logged and
// leaves the entry as it was.
void nyxMetaData::SetValue(const Variant& value) {
    switch (value.kind()) {
        case VariantKind::Bool: dataType = DataType::Bool; boolValue = *value.Get<bool>(); return;
        case VariantKind::Int: dataType = DataType::Int; intValue = *value.Get<int32_t>(); return;
        case VariantKind::Float: dataType = DataType::Float; floatValue = *value.Get<float>(); return;
        case VariantKind::String: dataType = DataType::String; stringValue = *value.Get<std::string>(); return;
        case VariantKind::Rect: dataType = DataType::Rect; rectValue = *value.Get<Rect>(); return;
        case VariantKind::Color: dataType = DataType::Color; colorValue = *value.Get<Color>(); return;
        case VariantKind::Vector2: dataType = DataType::Vector2; vect2Value = *value.Get<Vector2>(); return;
        case VariantKind::Vector3: dataType = DataType::Vector3; vect3Value = *value.Get<Vector3>(); return;
        case VariantKind::Object:
            // A removed object counts as none and is refused below.
            if (platform::Object* o = value.AsObject()) {
                // Scene objects are told apart from all other objects here. A component therefore
                // lands in uObjValue as an AssetObject, which is why TryGetWorldObject and
                // TryGetComponent look there.
                if (auto* go = dynamic_cast<platform::SceneObject*>(o)) {
                    dataType = DataType::WorldObject;
                    goValue = go;
                } else {
                    dataType = DataType::AssetObject;
                    uObjValue = o;
                }
                return;
            }
            break;
        default: break;
    }
    platform::Log::Error("Could not set meta data. Unsupported value type.");
}

// Text for display, not for storage: a Bool gives "True" here but "1" in Encode, and only the
// latter is what ReadValue takes for true. An object reference that resolves to null gives an
// empty text.
std::string nyxMetaData::ToString() const {
    switch (dataType) {
        case DataType::Bool: return boolValue ? "True" : "False";
        case DataType::Int: return platform::FormatInt(intValue);
        case DataType::Float: return platform::FormatFloat(floatValue);
        case DataType::String: return stringValue;
        case DataType::Rect: return platform::ToText(rectValue);
        case DataType::Color: return platform::ToText(colorValue);
        case DataType::Vector2: return platform::ToText(vect2Value);
        case DataType::Vector3: return platform::ToText(vect3Value);
        case DataType::WorldObject: return ObjectText(goValue.Get());
        case DataType::AssetObject: return ObjectText(uObjValue.Get());
    }
    return {};
}

// As in all TryGet methods, out is set to a default first, so it is defined even when the answer
// is false. Numbers count as true when they are not zero, so 0.5 gives true; a string must parse
// as a bool.
bool nyxMetaData::TryGetBool(bool& out) const {
    out = false;
    switch (dataType) {
        case DataType::Bool: out = boolValue; return true;
        case DataType::Int: out = intValue != 0; return true;
        case DataType::Float: out = floatValue != 0.0f; return true;
        case DataType::String:
            if (auto v = platform::ParseBool(stringValue)) {
                out = *v;
                return true;
            }
            return false;
        default: return false;
    }
}

// A string that does not parse answers false with out at 0, so only the return value tells it from
// a real zero.
bool nyxMetaData::TryGetInt(int32_t& out) const {
    out = 0;
    switch (dataType) {
        case DataType::Bool: out = boolValue ? 1 : 0; return true;
        case DataType::Int: out = intValue; return true;
        case DataType::Float: out = platform::FloatToInt(floatValue); return true;
        case DataType::String:
            if (auto v = platform::ParseInt(stringValue)) {
                out = *v;
                return true;
            }
            return false;
        default: return false;
    }
}

bool nyxMetaData::TryGetFloat(float& out) const {
    out = 0;
    switch (dataType) {
        case DataType::Bool: out = boolValue ? 1.0f : 0.0f; return true;
        // Large integers lose precision, since a float holds whole numbers exactly only up to
        // 16777216: 16777217 comes out as 16777216.
        case DataType::Int: out = static_cast<float>(intValue); return true;
        case DataType::Float: out = floatValue; return true;
        case DataType::String:
            if (auto v = platform::ParseFloat(stringValue)) {
                out = *v;
                return true;
            }
            return false;
        default: return false;
    }
}

bool nyxMetaData::TryGetRect(Rect& out) const {
    out = Rect();
    if (dataType != DataType::Rect) return false;
    out = rectValue;
    return true;
}

// A Vector3 is read as red, green and blue with full alpha, so (1, 0.5, 0) becomes an opaque
// orange. The components are not clamped.
bool nyxMetaData::TryGetColor(Color& out) const {
    out = Color::Black();
    switch (dataType) {
        case DataType::Color: out = colorValue; return true;
        case DataType::Vector3: out = Color(vect3Value.x, vect3Value.y, vect3Value.z, 1.0f); return true;
        default: return false;
    }
}

// A Vector3 loses its z here, while TryGetVector3 fills a missing z with 0. Going from three parts
// to two and back therefore flattens the vector.
bool nyxMetaData::TryGetVector2(Vector2& out) const {
    out = Vector2();
    switch (dataType) {
        case DataType::Vector2: out = vect2Value; return true;
        case DataType::Vector3: out = Vector2(vect3Value.x, vect3Value.y); return true;
        default: return false;
    }
}

bool nyxMetaData::TryGetVector3(Vector3& out) const {
    out = Vector3();
    switch (dataType) {
        case DataType::Vector3: out = vect3Value; return true;
        case DataType::Vector2: out = Vector3(vect2Value.x, vect2Value.y, 0); return true;
        default: return false;
    }
}

// For a WorldObject entry the answer is true even if the reference resolves to null, so callers
// must check out as well. For an AssetObject entry true means that a component was found, and out
// is the object it sits on.
bool nyxMetaData::TryGetWorldObject(platform::SceneObject*& out) const {
    out = nullptr;
    switch (dataType) {
        case DataType::WorldObject: out = goValue.Get(); return true;
        case DataType::AssetObject:
            if (auto* c = dynamic_cast<platform::Component*>(uObjValue.Get())) {
                out = &c->gameObject();
                return true;
            }
            return false;
        default: return false;
    }
}

// Unlike TryGetWorldObject, this answers true only with a pointer that is not null; an asset that
// is no component gives false.
bool nyxMetaData::TryGetComponent(platform::Component*& out) const {
    out = nullptr;
    if (dataType != DataType::AssetObject) return false;
    out = dynamic_cast<platform::Component*>(uObjValue.Get());
    return out != nullptr;
}

// Accepts both kinds of reference, since a scene object is an Object too. The answer depends on
// the resolved pointer, so an entry whose object is gone gives false.
bool nyxMetaData::TryGetAssetObject(platform::Object*& out) const {
    out = nullptr;
    switch (dataType) {
        case DataType::WorldObject: out = goValue.Get(); break;
        case DataType::AssetObject: out = uObjValue.Get(); break;
        default: break;
    }
    return out != nullptr;
}

// An Int entry named "hp" with value 7 becomes "hp", the type number and "7", joined by the unit
// separator. References give no text at all, so callers must expect nullopt and leave such entries
// out.
std::optional<std::string> nyxMetaData::Encode(const nyxMetaData& entry) {
    std::string value;
    switch (entry.dataType) {
        case DataType::Bool: value = entry.boolValue ? "1" : "0"; break;
        case DataType::Int: value = platform::FormatInt(entry.intValue); break;
        case DataType::Float: value = platform::FormatFloat(entry.floatValue); break;
        case DataType::String: value = entry.stringValue; break;
        case DataType::Rect: {
            const Rect& r = entry.rectValue;
            // The order of the parts must match the constructor call in ReadValue, which reads
            // them back by position.
            value = JoinFloats({r.x, r.y, r.width, r.height});
            break;
        }
        case DataType::Color: {
            const Color& c = entry.colorValue;
            value = JoinFloats({c.r, c.g, c.b, c.a});
            break;
        }
        case DataType::Vector2: value = JoinFloats({entry.vect2Value.x, entry.vect2Value.y}); break;
        case DataType::Vector3: value = JoinFloats({entry.vect3Value.x, entry.vect3Value.y, entry.vect3Value.z}); break;
        case DataType::WorldObject:
        case DataType::AssetObject: return std::nullopt;
    }
    std::string out = entry.name;
    out += kUnitSeparator;
    out += platform::FormatInt(static_cast<int32_t>(entry.dataType));
    out += kUnitSeparator;
    out += value;
    return out;
}

// An empty text gives null without a log line; a text that does not decode gives null with one.
// Exceptions are caught here, so callers only need to test for null.
std::shared_ptr<nyxMetaData> nyxMetaData::Decode(std::string_view text) {
    if (text.empty()) return nullptr;
    // A restore reads many entries in a row: a bad one must give none, never
    // end the restore.
    try {
        if (auto entry = DecodeOrFail(text)) return entry;
        platform::Log::Error("MetaData can't decode this string: " + std::string(text));
    } catch (...) {
        // Out of memory for a huge text: even the log line may fail.
        try {
            platform::Log::Exception("MetaData can't decode this string: " + std::string(text));
        } catch (...) {
        }
    }
    return nullptr;
}

// The index gives a position in order_, which holds the entries. The result is null for an unknown
// name and also for a name stored with a null entry.
nyxMetaDataPtr nyxMetaDataMap::Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : order_[it->second].entry;
}

// Replacing an entry keeps its place in the order; a new name goes to the end. The key is the name
// passed in, and the entry's own name is neither compared nor changed.
void nyxMetaDataMap::Set(std::string name, nyxMetaDataPtr entry) {
    auto it = index_.find(std::string_view(name));
    if (it != index_.end()) {
        order_[it->second].entry = std::move(entry);
        return;
    }
    // Must come before the push_back: the size is still the position the new item will get, and
    // the name is moved away on the next line.
    index_.emplace(name, order_.size());
    order_.push_back(Item{std::move(name), std::move(entry)});
}

// Changes an existing entry in place, so everyone holding its pointer sees the new value. A null
// entry is treated like a missing one and replaced.
void nyxMetaDataMap::SetValue(std::string_view name, const Variant& value) {
    nyxMetaDataPtr entry = Find(name);
    if (!entry) {
        entry = std::make_shared<nyxMetaData>();
        entry->name = std::string(name);
        // The map shares the pointer, so the value set below shows up in it. If that value is
        // refused, the new entry stays in the map with its default type.
        Set(entry->name, entry);
    }
    entry->SetValue(value);
}

// Both containers must be emptied together, because the index holds positions in order_.
void nyxMetaDataMap::Clear() {
    order_.clear();
    index_.clear();
}

// Gives the entries in insertion order. The list is a copy but the pointers are shared: removing
// from it leaves the map alone, while editing an entry changes the map's entry too.
std::vector<nyxMetaDataPtr> nyxMetaDataMap::Values() const {
    std::vector<nyxMetaDataPtr> out;
    out.reserve(order_.size());
    for (const auto& item : order_) out.push_back(item.entry);
    return out;
}

std::vector<nyxMetaDataPtr> nyxMetaDataInterface::AllMetaDataList() { return AllMetaData().Values(); }

nyxMetaDataPtr nyxMetaDataInterface::GetMetaData(std::string_view name) { return AllMetaData().Find(name); }

// An unknown name gives an empty Variant and no error.
Variant nyxMetaDataInterface::GetMetaDataValue(std::string_view name) {
    nyxMetaDataPtr entry = GetMetaData(name);
    return entry ? entry->GetValue() : Variant();
}

// A name that is not there yet is added by the map.
void nyxMetaDataInterface::SetMetaDataValue(std::string_view name, const Variant& value) {
    AllMetaData().SetValue(name, value);
}

}  // namespace nyxCommon
