#pragma once
// A named value of one of ten kinds: authored metadata of graphs, nodes and
// quests, literal operands of conditions, and run-time variables of graphs.
// One-line text form: name, U+001F, kind number, U+001F, value.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TextMap.h"
#include "platform/core/Variant.h"

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

namespace nyxCommon {

class nyxMetaData : public platform::Reflected {
    NYX_CLASS(nyxMetaData, platform::Reflected)
public:
    // The numbers are the kind numbers of the text form.
    enum class DataType : int32_t {
        Bool = 0,
        Int = 1,
        Float = 2,
        String = 3,
        Rect = 4,
        Color = 5,
        Vector2 = 6,
        Vector3 = 7,
        WorldObject = 8,  // a scene object
        AssetObject = 9,  // any other engine object: a component or an asset
    };

    nyxMetaData() = default;

    DataType dataType = DataType::Bool;
    std::string name;
    bool boolValue = false;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    platform::Rect rectValue;
    platform::Color colorValue{0, 0, 0, 0};
    platform::Vector2 vect2Value;
    platform::Vector3 vect3Value;
    // Not owned: the entry only points at scene objects and assets.
    platform::Ref<platform::SceneObject> goValue;
    platform::Ref<platform::Object> uObjValue;

    // Name, type and the active value only; references are shared.
    std::shared_ptr<nyxMetaData> Copy() const;
    // Sets the type and resets every value (colour to white).
    void ResetToType(DataType type);

    // The active value; none for an empty reference or a type outside the table.
    platform::Variant GetValue() const;
    // The value's run-time type picks the entry's type; anything that is not
    // one of the ten kinds is logged and leaves the entry unchanged.
    void SetValue(const platform::Variant& value);
    std::string ToString() const override;

    // Each gives true and the value, or false and its default.
    bool TryGetBool(bool& out) const;
    bool TryGetInt(int32_t& out) const;
    bool TryGetFloat(float& out) const;
    bool TryGetRect(platform::Rect& out) const;
    bool TryGetColor(platform::Color& out) const;
    bool TryGetVector2(platform::Vector2& out) const;
    bool TryGetVector3(platform::Vector3& out) const;
    bool TryGetWorldObject(platform::SceneObject*& out) const;
    bool TryGetComponent(platform::Component*& out) const;
    bool TryGetAssetObject(platform::Object*& out) const;

    // The text form; none for WorldObject and AssetObject entries, whose
    // references are not saved.
    static std::optional<std::string> Encode(const nyxMetaData& entry);
    // A new entry from a text form. None for none or the empty text; a text
    // that does not decode is logged and gives none. Never throws.
    static std::shared_ptr<nyxMetaData> Decode(std::string_view text);
};

using nyxMetaDataPtr = std::shared_ptr<nyxMetaData>;

// Entries by name in the order they were added. Names compare exactly.
class nyxMetaDataMap {
public:
    nyxMetaDataPtr Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Adds the entry under name; an existing name is replaced in its place.
    void Set(std::string name, nyxMetaDataPtr entry);
    // Creates a missing entry first; the entry itself may still refuse the value.
    void SetValue(std::string_view name, const platform::Variant& value);
    void Clear();
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    // The entries in the map's order.
    std::vector<nyxMetaDataPtr> Values() const;

    struct Item {
        std::string name;
        nyxMetaDataPtr entry;
    };
    const std::vector<Item>& items() const { return order_; }

private:
    std::vector<Item> order_;
    platform::TextMap<std::size_t> index_;
};

// Objects that carry metadata: node graphs, their nodes, and the quests,
// quest conditions and quest rewards. An implementer gives its run-time map;
// the other operations work over it unless a class says more.
class nyxMetaDataInterface {
    NYX_INTERFACE(nyxMetaDataInterface)
public:
    virtual ~nyxMetaDataInterface() = default;

    virtual nyxMetaDataMap& AllMetaData() = 0;
    // A new list of the entries, in the map's order.
    virtual std::vector<nyxMetaDataPtr> AllMetaDataList();
    // The entry, or none.
    virtual nyxMetaDataPtr GetMetaData(std::string_view name);
    // The entry's value, or none when there is no entry.
    virtual platform::Variant GetMetaDataValue(std::string_view name);
    // Creates a missing entry first; the entry itself may still refuse the value.
    virtual void SetMetaDataValue(std::string_view name, const platform::Variant& value);
};

}  // namespace nyxCommon
