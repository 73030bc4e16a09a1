#pragma once
// A named variable whose type follows its value, and the ordered table that
// the three variable scopes keep them in.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextMap.h"
#include "platform/core/Variant.h"

namespace nyxCirqKit {

class nyxCirq;

enum class VariableType : int32_t {
    Bool = 0,
    Int = 1,
    Float = 2,
    String = 3,
    Rect = 4,
    Color = 5,
    Vector2 = 6,
    Vector3 = 7,
    WorldObject = 8,
    AssetObject = 9,
    SystemObject = 10,
};

// The type's name as messages show it; none for a value outside the enumeration.
const char* VariableTypeName(VariableType type);

class nyxVar : public platform::Reflected {
    NYX_CLASS(nyxVar, platform::Reflected)
public:
    nyxVar() = default;
    explicit nyxVar(std::string n) : name(std::move(n)) {}

    std::string name;
    VariableType type = VariableType::String;
    bool boolValue = false;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    platform::Rect rectValue;
    platform::Color colorValue;
    platform::Vector2 vect2Value;
    platform::Vector3 vect3Value;
    platform::Ref<platform::SceneObject> goValue;
    platform::Ref<platform::Object> uObjValue;
    platform::Variant sObjValue;
    bool persist = true;

    // The slot of the current type; none for object types that hold none.
    platform::Variant GetValue() const;
    // The type follows the value's exact run-time type; only its slot is written.
    void SetValue(const platform::Variant& value);
    // Typed setters for hot paths: same effect as SetValue with that value.
    void SetInt(int32_t v) { type = VariableType::Int; intValue = v; }
    void SetFloat(float v) { type = VariableType::Float; floatValue = v; }
    void SetBool(bool v) { type = VariableType::Bool; boolValue = v; }
    void SetString(std::string v) { type = VariableType::String; stringValue = std::move(v); }

    std::shared_ptr<nyxVar> Copy() const;
    std::string ToString() const override;

    bool TryGetBool(bool& out) const;
    bool TryGetInt(int32_t& out) const;
    bool TryGetFloat(float& out) const;
    bool TryGetRect(platform::Rect& out) const;
    bool TryGetColor(platform::Color& out) const;
    bool TryGetVector2(platform::Vector2& out) const;
    bool TryGetVector3(platform::Vector3& out) const;
    bool TryGetWorldObject(platform::SceneObject*& out) const;
    bool TryGetComponent(platform::Component*& out) const;
    bool TryGetCirq(nyxCirq*& out) const;
    bool TryGetAssetObject(platform::Object*& out) const;
};

using nyxVarPtr = std::shared_ptr<nyxVar>;

// Variables by name, in the order they were added (never removed). Names
// compare exactly. Pointers to held variables stay valid for the table's life.
class VarTable {
public:
    nyxVar* Find(std::string_view name) const;
    const nyxVarPtr* FindShared(std::string_view name) const;
    // Adds a variable under its name; an existing name is replaced in the map
    // but keeps its place in the order.
    void Add(nyxVarPtr var);
    // The variable of that name takes the value; a missing one is added with
    // the persist flag given.
    nyxVar* SetValue(std::string_view name, const platform::Variant& value, bool persist);
    void Reserve(std::size_t n);
    void Clear();
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const std::vector<nyxVarPtr>& ordered() const { return order_; }

private:
    std::vector<nyxVarPtr> order_;
    platform::TextMap<std::size_t> index_;
};

}  // namespace nyxCirqKit
