/*
 * Gives the holders their untyped and text forms. RunAndGetValue goes through the typed getter, or
 * the same run-then-read steps, and boxes the result in a Variant, so code that does not know the
 * holder's type can still read it. ToString formats the stored value without running the block, so
 * for a computing block it shows the last result.
 */
#include "cirq/ValueHolders.h"

#include "cirq/nyxCirq.h"
#include "platform/core/NumberText.h"

namespace nyxCirqKit {

using platform::Variant;

namespace {
// A null reference becomes empty text, which lets the object holders print while nothing is
// assigned.
std::string ObjectText(const platform::Object* o) { return o ? o->ToString() : std::string(); }
}  // namespace

Variant Bool_Value::RunAndGetValue() { return Variant(RunAndGetBool()); }
std::string Bool_Value::ToString() const { return value ? "True" : "False"; }

Variant Int_Value::RunAndGetValue() { return Variant(RunAndGetInt()); }
std::string Int_Value::ToString() const { return platform::FormatInt(value); }

Variant Float_Value::RunAndGetValue() { return Variant(RunAndGetFloat()); }
std::string Float_Value::ToString() const { return platform::FormatFloat(value); }

Variant String_Value::RunAndGetValue() { return Variant(RunAndGetString()); }
std::string String_Value::ToString() const { return value; }

Variant Vector2_Value::RunAndGetValue() { return Variant(RunAndGetVector2()); }
std::string Vector2_Value::ToString() const { return platform::ToText(value); }

Variant Vector3_Value::RunAndGetValue() { return Variant(RunAndGetVector3()); }
std::string Vector3_Value::ToString() const { return platform::ToText(value); }

Variant Rect_Value::RunAndGetValue() { return Variant(RunAndGetRect()); }
std::string Rect_Value::ToString() const { return platform::ToText(value); }

Variant Color_Value::RunAndGetValue() { return Variant(RunAndGetColor()); }
std::string Color_Value::ToString() const { return platform::ToText(value); }

// Boxed through the Object base, so readers of the Variant handle scene objects, components and
// cirqs alike.
Variant WorldObject_Value::RunAndGetValue() { return Variant(static_cast<platform::Object*>(RunAndGetWorldObject())); }
std::string WorldObject_Value::ToString() const { return ObjectText(value.Get()); }

Variant Component_Value::RunAndGetValue() { return Variant(static_cast<platform::Object*>(RunAndGetComponent())); }
std::string Component_Value::ToString() const { return ObjectText(value.Get()); }

Variant AssetObject_Value::RunAndGetValue() { return Variant(RunAndGetAssetObject()); }
std::string AssetObject_Value::ToString() const { return ObjectText(value.Get()); }

// The holder already stores a Variant, so it is handed on without another layer of boxing.
Variant SystemObject_Value::RunAndGetValue() { return RunAndGetSystemObject(); }
std::string SystemObject_Value::ToString() const { return value.IsNone() ? std::string() : value.ToText(); }

// Defined here because the header only forward declares nyxCirq, while the conversion to Object
// below needs the full class.
nyxCirq* nyxCirq_Value::RunAndGetnyxCirq() {
    if (blockIsValid) Run(BlockReturn::OK);
    return value.Get();
}
Variant nyxCirq_Value::RunAndGetValue() { return Variant(static_cast<platform::Object*>(RunAndGetnyxCirq())); }
std::string nyxCirq_Value::ToString() const { return ObjectText(value.Get()); }

// Runs the block to find the variable, then reads what the variable holds. If there is no variable
// the result is an empty Variant.
Variant nyxVar_Value::RunAndGetValue() {
    if (blockIsValid) Run(BlockReturn::OK);
    return value ? value->GetValue() : Variant();
}
std::string nyxVar_Value::ToString() const { return value ? value->ToString() : std::string(); }

Variant SpaceEnum_Value::RunAndGetValue() { return Variant::FromEnum(RunAndGetSpace()); }
// World is the single value tested for; anything else prints as Self.
std::string SpaceEnum_Value::ToString() const { return value == platform::Space::World ? "World" : "Self"; }

}  // namespace nyxCirqKit
