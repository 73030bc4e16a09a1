// Writing the object records (editing tool, content tooling and tests).
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "foundation/nyxConversionUtil.h"
#include "foundation/nyxSerializedData.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"

namespace nyxCommon {

using platform::FieldInfo;
using platform::TypeInfo;
using platform::TypeKind;
using platform::Variant;
using FieldDataType = nyxSerializedData::FieldDataType;
using FieldData = nyxSerializedData::FieldData;

namespace {

// The reader refuses deeper nesting, so the writer never produces it.
constexpr int kMaxNesting = 32;

std::string TypeName(const TypeInfo* t) {
    if (!t) return "null";
    if (!t->fullName.empty()) return t->fullName;
    if (t->kind == TypeKind::Array) return TypeName(t->element) + "[]";
    return "unnamed type";
}

void Unsupported(const TypeInfo* t) { platform::Log::Error("Unsupported field type (" + TypeName(t) + ")"); }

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

    template <class T, class List> static int32_t TablePosition(List& list, T* obj) {
        if (!obj) return -1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].Get() == obj) return static_cast<int32_t>(i);
        }
        list.emplace_back(obj);
        return static_cast<int32_t>(list.size() - 1);
    }

    nyxSerializedData& d_;
    std::vector<const platform::Reflected*> open_;  // nested objects being written, against self-reference
};

void Writer::Write(const nyxSerializedData::ObjectList& objects) {
    for (const auto& obj : objects) {
        if (!obj) continue;
        const TypeInfo& type = obj->GetType();
        d_.objTypes.push_back(type.fullName);
        d_.objDataIdx.push_back(static_cast<int32_t>(d_.objData.size()));
        d_.fieldsAdded = 0;
        for (const FieldInfo* f : type.PublicFields()) {
            if (f->notSerialized) continue;
            std::optional<FieldData> rec;
            try {
                rec = WriteField(f->type, f->name, f->get(*obj), 0);
            } catch (const std::exception& ex) {
                platform::Log::Error(ex.what());
            }
            if (!rec) continue;
            d_.objData.push_back(std::move(*rec));
            ++d_.fieldsAdded;
        }
        d_.objDataCnt.push_back(d_.fieldsAdded);
    }
}

std::optional<FieldData> Writer::WriteField(const TypeInfo* type, const std::string& name, const Variant& value,
                                            int depth) {
    if (!type) return std::nullopt;
    if (type->kind == TypeKind::Array) return WriteArray(type->element, name, value, depth);
    FieldData rec;
    if (WriteBasic(*type, name, value, rec)) return rec;
    if (value.IsNone()) return std::nullopt;
    if (auto custom = WriteCustom(type, name, value, depth)) return custom;
    Unsupported(type);
    return std::nullopt;
}

// The kinds stored directly, picked by the declared type.
bool Writer::WriteBasic(const TypeInfo& type, const std::string& name, const Variant& value, FieldData& out) {
    out.name = name;
    out.data.clear();
    auto set = [&](FieldDataType t, nyxConversionUtil::Bytes bytes) {
        out.type = t;
        out.data = std::move(bytes);
        return true;
    };
    auto get = [&](auto fallback) {
        using T = decltype(fallback);
        const T* p = value.Get<T>();
        return p ? *p : fallback;
    };
    switch (type.kind) {
        case TypeKind::Enum: {
            int32_t v = get(int32_t{0});
            if (const auto* e = value.Get<platform::EnumValue>()) v = e->value;
            return set(FieldDataType::Enum, nyxConversionUtil::GetBytes(v));
        }
        case TypeKind::Bool: return set(FieldDataType::Bool, nyxConversionUtil::GetBytes(get(false)));
        case TypeKind::Char: return set(FieldDataType::Char, nyxConversionUtil::GetBytes(get(char16_t{0})));
        case TypeKind::Byte: return set(FieldDataType::Byte, nyxConversionUtil::GetBytes(get(uint8_t{0})));
        case TypeKind::Int: return set(FieldDataType::Int, nyxConversionUtil::GetBytes(get(int32_t{0})));
        case TypeKind::Float: return set(FieldDataType::Float, nyxConversionUtil::GetBytes(get(0.0f)));
        case TypeKind::String: return set(FieldDataType::String, nyxConversionUtil::GetBytes(get(std::string())));
        case TypeKind::Vector2: return set(FieldDataType::Vector2, nyxConversionUtil::GetBytes(get(platform::Vector2())));
        case TypeKind::Vector3: return set(FieldDataType::Vector3, nyxConversionUtil::GetBytes(get(platform::Vector3())));
        case TypeKind::Vector4: return set(FieldDataType::Vector4, nyxConversionUtil::GetBytes(get(platform::Vector4())));
        case TypeKind::Color: return set(FieldDataType::Color, nyxConversionUtil::GetBytes(get(platform::Color())));
        case TypeKind::Rect: return set(FieldDataType::Rect, nyxConversionUtil::GetBytes(get(platform::Rect())));
        case TypeKind::EngineObject:
            if (type.IsSceneObject()) {
                auto* o = dynamic_cast<platform::SceneObject*>(value.AsObject());
                return set(FieldDataType::WorldObject, nyxConversionUtil::GetBytes(TablePosition(d_.worldObjects, o)));
            }
            return set(FieldDataType::AssetObject,
                       nyxConversionUtil::GetBytes(TablePosition(d_.assetObjects, value.AsObject())));
        default: return false;
    }
}

std::optional<FieldData> Writer::WriteCustom(const TypeInfo* type, const std::string& name, const Variant& value,
                                             int depth) {
    const platform::Reflected* obj = value.AsPlainRaw();
    if (!type || type->kind != TypeKind::PlainObject || !obj || !obj->GetType().IsSubclassOf(*type)) return std::nullopt;
    if (depth >= kMaxNesting || std::find(open_.begin(), open_.end(), obj) != open_.end()) return std::nullopt;

    open_.push_back(obj);
    std::vector<FieldData> records;
    try {
        for (const FieldInfo* f : type->PublicFields()) {
            if (auto rec = WriteField(f->type, f->name, f->get(*obj), depth + 1)) records.push_back(std::move(*rec));
        }
    } catch (...) {
        open_.pop_back();
        throw;
    }
    open_.pop_back();
    if (records.empty()) return std::nullopt;

    nyxSerializedData::CustomDataNfo nfo;
    nfo.typeName = type->module ? type->fullName + ", " + type->module->fullName : type->fullName;
    nfo.idx = static_cast<int32_t>(d_.customData.size());
    nfo.size = static_cast<int32_t>(records.size());
    for (auto& r : records) d_.customData.push_back(std::move(r));
    d_.customDataNfo.push_back(std::move(nfo));

    FieldData out;
    out.type = FieldDataType::Custom;
    out.name = name;
    out.data = nyxConversionUtil::GetBytes(static_cast<int32_t>(d_.customDataNfo.size() - 1));
    return out;
}

std::optional<FieldData> Writer::WriteArray(const TypeInfo* element, const std::string& name, const Variant& value,
                                            int depth) {
    try {
        std::vector<FieldData> records;
        if (auto arr = value.AsPlain<platform::VariantArray>()) {
            records.reserve(arr->items.size());
            for (std::size_t i = 0; i < arr->items.size(); ++i) {
                const Variant& item = arr->items[i];
                const std::string itemName = platform::FormatInt(static_cast<int64_t>(i));
                FieldData rec;
                if (element && WriteBasic(*element, itemName, item, rec)) {
                    records.push_back(std::move(rec));
                    continue;
                }
                std::optional<FieldData> custom;
                if (!item.IsNone()) {
                    custom = WriteCustom(element, itemName, item, depth + 1);
                    if (!custom) Unsupported(element);
                }
                if (custom) {
                    records.push_back(std::move(*custom));
                } else {
                    // Keeps the positions of later elements; reads back as none.
                    FieldData placeholder;
                    placeholder.name = itemName;
                    records.push_back(std::move(placeholder));
                }
            }
        }
        // The run starts after whatever the elements' nested arrays appended.
        nyxSerializedData::ArrayNfo nfo;
        nfo.idx = static_cast<int32_t>(d_.arrayData.size());
        nfo.size = static_cast<int32_t>(records.size());
        for (auto& r : records) d_.arrayData.push_back(std::move(r));
        d_.arrayDataNfo.push_back(nfo);

        FieldData out;
        out.type = FieldDataType::Array;
        out.name = name;
        out.data = nyxConversionUtil::GetBytes(static_cast<int32_t>(d_.arrayDataNfo.size() - 1));
        return out;
    } catch (const std::exception& ex) {
        platform::Log::Error(ex.what());
        return std::nullopt;
    }
}

}  // namespace

void nyxSerializedData::Serialize(const ObjectList& objects) {
    Cleanup();
    fieldsAdded = 0;
    try {
        Writer(*this).Write(objects);
    } catch (const std::exception& ex) {
        platform::Log::Exception(ex.what());
        Cleanup();
    }
}

}  // namespace nyxCommon
