#pragma once
// A list of plain objects of varied classes kept as flat typed field records
// (the nodes of a node graph). The editing tool writes the records; the game
// only reads them, once, and then empties the record. Same design as the
// stored block programs, with a type-code table of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace nyxCommon {

class nyxSerializedData : public platform::Reflected {
    NYX_CLASS(nyxSerializedData, platform::Reflected)
public:
    // Type codes of this format's records. The block-program format has its
    // own table; the two are never mixed.
    enum class FieldDataType : int32_t {
        Unknown = 0,
        Custom = 1,
        Array = 2,
        Enum = 3,
        Bool = 4,
        Char = 5,
        Byte = 6,
        Int = 7,
        Float = 8,
        String = 9,
        WorldObject = 10,
        AssetObject = 11,
        Vector2 = 12,
        Vector3 = 13,
        Vector4 = 14,
        Color = 15,
        Rect = 16,
    };

    struct FieldData {
        FieldDataType type = FieldDataType::Unknown;
        std::string name;
        std::vector<uint8_t> data;
        FieldData Copy() const { return *this; }
        friend bool operator==(const FieldData&, const FieldData&) = default;
    };

    struct ArrayNfo {
        int32_t idx = 0;
        int32_t size = 0;
        ArrayNfo Copy() const { return *this; }
        friend bool operator==(const ArrayNfo&, const ArrayNfo&) = default;
    };

    struct CustomDataNfo {
        std::string typeName;  // "Namespace.Class, Module, Version=..."
        int32_t idx = 0;
        int32_t size = 0;
        CustomDataNfo Copy() const { return *this; }
        friend bool operator==(const CustomDataNfo&, const CustomDataNfo&) = default;
    };

    using ObjectList = std::vector<std::shared_ptr<platform::Reflected>>;

    std::vector<std::string> objTypes;
    std::vector<int32_t> objDataIdx;
    std::vector<int32_t> objDataCnt;
    std::vector<FieldData> objData;
    std::vector<platform::Ref<platform::SceneObject>> worldObjects;
    std::vector<platform::Ref<platform::Object>> assetObjects;
    std::vector<FieldData> arrayData;
    std::vector<ArrayNfo> arrayDataNfo;
    std::vector<FieldData> customData;
    std::vector<CustomDataNfo> customDataNfo;
    int32_t fieldsAdded = 0;  // the writer's running count; readers ignore it

    bool empty() const { return objTypes.empty(); }

    // Rebuilds the objects; every one is of class `expected` or derived from
    // it. Per-field problems are logged and skipped; damage to the record's
    // structure is logged and gives nullopt. Never changes the record.
    std::optional<ObjectList> Deserialize(const platform::TypeInfo& expected) const;
    template <class T> std::optional<std::vector<std::shared_ptr<T>>> Deserialize() const {
        auto list = Deserialize(T::StaticType());
        if (!list) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        out.reserve(list->size());
        for (auto& o : *list) out.push_back(std::static_pointer_cast<T>(std::move(o)));
        return out;
    }

    // Replaces every list by the records of `objects` (editing tool and tests).
    void Serialize(const ObjectList& objects);
    template <class T> void Serialize(const std::vector<std::shared_ptr<T>>& objects) {
        ObjectList list(objects.begin(), objects.end());
        Serialize(list);
    }

    // Distinct non-empty class names of objTypes, in the order first seen.
    std::vector<std::string> GetUsedTypes() const;
    // Replaces every list by an empty one.
    void Cleanup();
};

using nyxSerializedDataPtr = std::shared_ptr<nyxSerializedData>;

}  // namespace nyxCommon
