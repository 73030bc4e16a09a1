/*
 * Holds script variables as one type tag plus a slot per type, and keeps them in a table that is
 * both ordered and searchable by name. Writing a value picks the tag from the value's kind and
 * fills the matching slot; reading, copying and printing follow the tag. The typed getters convert
 * between kinds where that makes sense and report failure otherwise. The table pairs a list with
 * an index of positions into it, and the two must change together.
 */
#include "cirq/nyxVar.h"

#include "cirq/nyxCirq.h"
#include "platform/core/NumberText.h"

namespace nyxCirqKit {

using platform::Variant;
using platform::VariantKind;

const char* VariableTypeName(VariableType type) {
    switch (type) {
        case VariableType::Bool: return "Bool";
        case VariableType::Int: return "Int";
        case VariableType::Float: return "Float";
        case VariableType::String: return "String";
        case VariableType::Rect: return "Rect";
        case VariableType::Color: return "Color";
        case VariableType::Vector2: return "Vector2";
        case VariableType::Vector3: return "Vector3";
        case VariableType::WorldObject: return "WorldObject";
        case VariableType::AssetObject: return "AssetObject";
        case VariableType::SystemObject: return "SystemObject";
    }
    // Reached only by a number outside the enumeration, so a caller must test for null before
    // building text from the result.
    return nullptr;
}

Variant nyxVar::GetValue() const {
    switch (type) {
        case VariableType::Bool: return Variant(boolValue);
        case VariableType::Int: return Variant(intValue);
        case VariableType::Float: return Variant(floatValue);
        case VariableType::String: return Variant(stringValue);
        case VariableType::Rect: return Variant(rectValue);
        case VariableType::Color: return Variant(colorValue);
        case VariableType::Vector2: return Variant(vect2Value);
        case VariableType::Vector3: return Variant(vect3Value);
        // Passed as the base object type; SetValue finds out again by dynamic_cast that it is a
        // scene object.
        case VariableType::WorldObject: return Variant(static_cast<platform::Object*>(goValue.Get()));
        case VariableType::AssetObject: return Variant(uObjValue.Get());
        case VariableType::SystemObject: return sObjValue;
    }
    return Variant();
}

// Slots of other types keep their old contents, so a slot means nothing unless the tag names it.
// After 5 and then the text "7", intValue is still 5, but TryGetInt follows the tag, parses the
// text and gives 7.
void nyxVar::SetValue(const Variant& v) {
    switch (v.kind()) {
        // The kind has just been matched, which is why the pointer from Get can be dereferenced
        // without a test, here and in the value cases below.
        case VariantKind::Bool: type = VariableType::Bool; boolValue = *v.Get<bool>(); return;
        case VariantKind::Int: type = VariableType::Int; intValue = *v.Get<int32_t>(); return;
        case VariantKind::Float: type = VariableType::Float; floatValue = *v.Get<float>(); return;
        case VariantKind::String: type = VariableType::String; stringValue = *v.Get<std::string>(); return;
        case VariantKind::Rect: type = VariableType::Rect; rectValue = *v.Get<platform::Rect>(); return;
        case VariantKind::Color: type = VariableType::Color; colorValue = *v.Get<platform::Color>(); return;
        case VariantKind::Vector2: type = VariableType::Vector2; vect2Value = *v.Get<platform::Vector2>(); return;
        case VariantKind::Vector3: type = VariableType::Vector3; vect3Value = *v.Get<platform::Vector3>(); return;
        case VariantKind::Object: {
            platform::Object* o = v.AsObject();
            // The scene object test must come first: a scene object is also a plain object and
            // would otherwise be filed as AssetObject.
            if (auto* so = dynamic_cast<platform::SceneObject*>(o)) {
                type = VariableType::WorldObject;
                goValue = so;
                return;
            }
            if (o) {
                type = VariableType::AssetObject;
                uObjValue = o;
                return;
            }
            // A null object has no run-time type to go by, so it leaves the switch and becomes a
            // SystemObject.
            break;
        }
        default: break;
    }
    // The catch-all for none, null objects and kinds without a slot of their own. The Variant is
    // kept whole, so GetValue can hand it back unchanged.
    type = VariableType::SystemObject;
    sObjValue = v.IsNone() ? Variant() : v;
}

// Copies the name, the persist flag and the current slot only; the other slots of the copy hold
// their defaults. Object slots copy the reference, so both variables then refer to the same
// object. A new VariableType needs a case here, or its copies lose their value.
std::shared_ptr<nyxVar> nyxVar::Copy() const {
    auto c = std::make_shared<nyxVar>(name);
    c->type = type;
    c->persist = persist;
    switch (type) {
        case VariableType::Bool: c->boolValue = boolValue; break;
        case VariableType::Int: c->intValue = intValue; break;
        case VariableType::Float: c->floatValue = floatValue; break;
        case VariableType::String: c->stringValue = stringValue; break;
        case VariableType::Rect: c->rectValue = rectValue; break;
        case VariableType::Color: c->colorValue = colorValue; break;
        case VariableType::Vector2: c->vect2Value = vect2Value; break;
        case VariableType::Vector3: c->vect3Value = vect3Value; break;
        case VariableType::WorldObject: c->goValue = goValue; break;
        case VariableType::AssetObject: c->uObjValue = uObjValue; break;
        case VariableType::SystemObject: c->sObjValue = sObjValue; break;
    }
    return c;
}

std::string nyxVar::ToString() const {
    switch (type) {
        case VariableType::Bool: return boolValue ? "True" : "False";
        case VariableType::Int: return platform::FormatInt(intValue);
        case VariableType::Float: return platform::FormatFloat(floatValue);
        case VariableType::String: return stringValue;
        case VariableType::Rect: return platform::ToText(rectValue);
        case VariableType::Color: return platform::ToText(colorValue);
        case VariableType::Vector2: return platform::ToText(vect2Value);
        case VariableType::Vector3: return platform::ToText(vect3Value);
        // An empty reference prints as empty text, the same as an empty string variable, so the
        // text alone does not tell them apart.
        case VariableType::WorldObject: return goValue ? goValue->ToString() : std::string();
        case VariableType::AssetObject: return uObjValue ? uObjValue->ToString() : std::string();
        case VariableType::SystemObject: return sObjValue.IsNone() ? std::string() : sObjValue.ToText();
    }
    return {};
}

// Like the other getters, this resets the output before looking at the type, so a failed call
// leaves a known value, here false, and not what the caller had there. Numbers count as true when
// they differ from zero, so 0.5 is true although TryGetInt may make something else of it.
bool nyxVar::TryGetBool(bool& out) const {
    out = false;
    switch (type) {
        case VariableType::Bool: out = boolValue; return true;
        case VariableType::Int: out = intValue != 0; return true;
        case VariableType::Float: out = floatValue != 0.0f; return true;
        case VariableType::String: {
            auto b = platform::ParseBool(stringValue);
            if (!b) return false;
            out = *b;
            return true;
        }
        case VariableType::SystemObject:
            // Matches an exact bool only, with no conversion from a number held in the Variant.
            // SetValue files a bool under Bool, so this case serves variables whose tag and
            // sObjValue were written directly.
            if (const bool* b = sObjValue.Get<bool>()) {
                out = *b;
                return true;
            }
            return false;
        default: return false;
    }
}

// Bools become 1 or 0, and text must parse as an integer or the call fails with 0 in the output. A
// caller that ignores the result cannot tell that 0 from a real one.
bool nyxVar::TryGetInt(int32_t& out) const {
    out = 0;
    switch (type) {
        case VariableType::Int: out = intValue; return true;
        case VariableType::Bool: out = boolValue ? 1 : 0; return true;
        case VariableType::Float: out = platform::FloatToInt(floatValue); return true;
        case VariableType::String: {
            auto i = platform::ParseInt(stringValue);
            if (!i) return false;
            out = *i;
            return true;
        }
        case VariableType::SystemObject:
            if (const int32_t* i = sObjValue.Get<int32_t>()) {
                out = *i;
                return true;
            }
            return false;
        default: return false;
    }
}

bool nyxVar::TryGetFloat(float& out) const {
    out = 0;
    switch (type) {
        case VariableType::Float: out = floatValue; return true;
        // A float holds integers exactly only up to 16777216; beyond that the nearest float is
        // taken, so 16777217 comes out as 16777216.
        case VariableType::Int: out = static_cast<float>(intValue); return true;
        case VariableType::Bool: out = boolValue ? 1.0f : 0.0f; return true;
        case VariableType::String: {
            auto f = platform::ParseFloat(stringValue);
            if (!f) return false;
            out = *f;
            return true;
        }
        case VariableType::SystemObject:
            if (const float* f = sObjValue.Get<float>()) {
                out = *f;
                return true;
            }
            return false;
        default: return false;
    }
}

// No other type converts to a rectangle, not even text; failure leaves a default one.
bool nyxVar::TryGetRect(platform::Rect& out) const {
    out = {};
    if (type == VariableType::Rect) {
        out = rectValue;
        return true;
    }
    if (type == VariableType::SystemObject) {
        if (const auto* r = sObjValue.Get<platform::Rect>()) {
            out = *r;
            return true;
        }
    }
    return false;
}

bool nyxVar::TryGetColor(platform::Color& out) const {
    out = platform::Color::Black();
    switch (type) {
        case VariableType::Color: out = colorValue; return true;
        // A vector supplies red, green and blue as they are, without clamping, and alpha is set to
        // 1: (1, 0.5, 0) becomes an opaque (1, 0.5, 0, 1). A Vector2 is refused.
        case VariableType::Vector3: out = {vect3Value.x, vect3Value.y, vect3Value.z, 1.0f}; return true;
        case VariableType::SystemObject:
            if (const auto* c = sObjValue.Get<platform::Color>()) {
                out = *c;
                return true;
            }
            return false;
        default: return false;
    }
}

bool nyxVar::TryGetVector2(platform::Vector2& out) const {
    out = {};
    switch (type) {
        case VariableType::Vector2: out = vect2Value; return true;
        // Drops z, so (1, 2, 3) reads as (1, 2). Going back through TryGetVector3 gives (1, 2, 0).
        case VariableType::Vector3: out = {vect3Value.x, vect3Value.y}; return true;
        case VariableType::SystemObject:
            if (const auto* v = sObjValue.Get<platform::Vector2>()) {
                out = *v;
                return true;
            }
            return false;
        default: return false;
    }
}

bool nyxVar::TryGetVector3(platform::Vector3& out) const {
    out = {};
    switch (type) {
        case VariableType::Vector3: out = vect3Value; return true;
        case VariableType::Vector2: out = {vect2Value.x, vect2Value.y, 0}; return true;
        case VariableType::SystemObject:
            if (const auto* v = sObjValue.Get<platform::Vector3>()) {
                out = *v;
                return true;
            }
            return false;
        default: return false;
    }
}

// For WorldObject and SystemObject, true means that the type fits, not that an object is there:
// the output can still be null and has to be tested. For AssetObject, true does promise an object,
// the owner of the component held.
bool nyxVar::TryGetWorldObject(platform::SceneObject*& out) const {
    out = nullptr;
    switch (type) {
        case VariableType::WorldObject: out = goValue.Get(); return true;
        case VariableType::SystemObject: out = sObjValue.AsObject<platform::SceneObject>(); return true;
        case VariableType::AssetObject:
            if (auto* c = dynamic_cast<platform::Component*>(uObjValue.Get())) out = c->owner();
            return out != nullptr;
        default: return false;
    }
}

// A WorldObject variable fails here, since a scene object may carry many components and none is
// singled out.
bool nyxVar::TryGetComponent(platform::Component*& out) const {
    out = nullptr;
    if (type == VariableType::AssetObject) out = dynamic_cast<platform::Component*>(uObjValue.Get());
    else if (type == VariableType::SystemObject) out = sObjValue.AsObject<platform::Component>();
    return out != nullptr;
}

bool nyxVar::TryGetCirq(nyxCirq*& out) const {
    out = nullptr;
    switch (type) {
        // Unlike TryGetComponent, this searches the scene object, because the wanted component
        // type is known.
        case VariableType::WorldObject: out = goValue ? goValue->GetComponent<nyxCirq>() : nullptr; break;
        case VariableType::AssetObject: out = dynamic_cast<nyxCirq*>(uObjValue.Get()); break;
        case VariableType::SystemObject: out = sObjValue.AsObject<nyxCirq>(); break;
        default: break;
    }
    return out != nullptr;
}

// The widest object getter: scene objects, assets and components all pass as their base type. True
// guarantees a pointer that is not null.
bool nyxVar::TryGetAssetObject(platform::Object*& out) const {
    out = nullptr;
    switch (type) {
        case VariableType::WorldObject: out = goValue.Get(); break;
        case VariableType::AssetObject: out = uObjValue.Get(); break;
        case VariableType::SystemObject: out = sObjValue.AsObject(); break;
        default: break;
    }
    return out != nullptr;
}

// ---- VarTable ----

nyxVar* VarTable::Find(std::string_view name) const {
    // The index stores positions, not pointers, so growth of the list does not disturb it.
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : order_[it->second].get();
}

// Returns the address of the list's own entry, which a later Add may move when the list grows.
// Copy the shared pointer to keep the variable.
const nyxVarPtr* VarTable::FindShared(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &order_[it->second];
}

void VarTable::Add(nyxVarPtr var) {
    if (!var) return;
    // Filed under the name it has now; renaming the variable afterwards does not move it in the
    // index.
    auto it = index_.find(std::string_view(var->name));
    if (it != index_.end()) {
        // The position stays: adding a, b and then another a leaves the new a before b.
        order_[it->second] = std::move(var);
        return;
    }
    // The size before the push is the position the variable is about to take, and its name must be
    // read before the pointer is moved away.
    index_.emplace(var->name, order_.size());
    order_.push_back(std::move(var));
}

nyxVar* VarTable::SetValue(std::string_view name, const Variant& value, bool persist) {
    if (nyxVar* v = Find(name)) {
        // Written in place, so whoever shares this variable sees the new value. The persist
        // argument is ignored here, and the existing flag stands.
        v->SetValue(value);
        return v;
    }
    auto v = std::make_shared<nyxVar>(std::string(name));
    v->persist = persist;
    v->SetValue(value);
    // Taken before the move, which leaves v empty.
    nyxVar* raw = v.get();
    Add(std::move(v));
    return raw;
}

void VarTable::Reserve(std::size_t n) {
    order_.reserve(n);
    index_.reserve(n);
}

void VarTable::Clear() {
    // Both go together, as a leftover index entry would point past the end of the list. Variables
    // shared elsewhere live on.
    order_.clear();
    index_.clear();
}

}  // namespace nyxCirqKit
