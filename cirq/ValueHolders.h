/*
 * Lets a consuming block read its inputs by type without knowing whether they are constants or
 * computed. A getter runs the block while blockIsValid is set and then returns the value field;
 * otherwise it returns that field as it stands. Because the getter ignores the BlockReturn, a run
 * that fails before storing leaves the former value to be read. RunAndGetValue offers the same
 * result as a Variant for callers that accept several types.
 */
#pragma once
// Typed value holders: a block field that is either a constant or a block
// that computes its value. A computing block derives from the holder of its
// result type, stores the result in `value` in Run, and is read the same way.

#include <memory>
#include <string>

#include "cirq/nyxBlock.h"
#include "cirq/nyxVar.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

// Declared ahead so that this header does not have to include the cirq's own.
class nyxCirq;

// Run when valid (ignoring the result), then read `value`.
#define NYX_HOLDER_GETTER(Getter, T)         \
    T Getter() {                             \
        if (blockIsValid) Run(BlockReturn::OK); \
        return value;                        \
    }

class Bool_Value : public nyxValue_Block {
    NYX_CLASS(Bool_Value, nyxValue_Block)
public:
    // Holds either the constant or the last computed result. A deriving block must set
    // blockIsValid, as the temp variable test does in its Created, or the getter returns this
    // default without running it.
    bool value = false;
    NYX_HOLDER_GETTER(RunAndGetBool, bool)
    platform::Variant RunAndGetValue() override;
    // Reads the stored value and does not run the block, so printing has no side effects on the
    // event.
    std::string ToString() const override;
};

// SetLocalVar_nyxBlock looks for this type by cast to write an int without boxing it, so integer
// blocks should keep deriving from it.
class Int_Value : public nyxValue_Block {
    NYX_CLASS(Int_Value, nyxValue_Block)
public:
    int32_t value = 0;
    NYX_HOLDER_GETTER(RunAndGetInt, int32_t)
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

// Also recognised by SetLocalVar_nyxBlock for a direct float write.
class Float_Value : public nyxValue_Block {
    NYX_CLASS(Float_Value, nyxValue_Block)
public:
    float value = 0;
    NYX_HOLDER_GETTER(RunAndGetFloat, float)
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class String_Value : public nyxValue_Block {
    NYX_CLASS(String_Value, nyxValue_Block)
public:
    std::string value = "ABC";
    // Returns a copy, which stays unchanged when the block runs again. Use it when the text must
    // outlive another run; otherwise the reference version below saves the copy.
    std::string RunAndGetString() { return RunAndReadString(); }
    // The text after the run, in place: valid until this block runs again.
    const std::string& RunAndReadString() {
        if (blockIsValid) Run(BlockReturn::OK);
        return value;
    }
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class Vector2_Value : public nyxValue_Block {
    NYX_CLASS(Vector2_Value, nyxValue_Block)
public:
    platform::Vector2 value;
    NYX_HOLDER_GETTER(RunAndGetVector2, platform::Vector2)
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class Vector3_Value : public nyxValue_Block {
    NYX_CLASS(Vector3_Value, nyxValue_Block)
public:
    platform::Vector3 value;
    NYX_HOLDER_GETTER(RunAndGetVector3, platform::Vector3)
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class Rect_Value : public nyxValue_Block {
    NYX_CLASS(Rect_Value, nyxValue_Block)
public:
    platform::Rect value;
    NYX_HOLDER_GETTER(RunAndGetRect, platform::Rect)
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class Color_Value : public nyxValue_Block {
    NYX_CLASS(Color_Value, nyxValue_Block)
public:
    // Starts as white, so an unset colour input is visible instead of taking the type's own
    // default.
    platform::Color value = platform::Color::White();
    NYX_HOLDER_GETTER(RunAndGetColor, platform::Color)
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class WorldObject_Value : public nyxValue_Block {
    NYX_CLASS(WorldObject_Value, nyxValue_Block)
public:
    platform::Ref<platform::SceneObject> value;
    // Written out instead of using the macro because the field is a Ref while callers want the
    // plain pointer. The result can be null and has to be checked.
    platform::SceneObject* RunAndGetWorldObject() {
        if (blockIsValid) Run(BlockReturn::OK);
        return value.Get();
    }
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class Component_Value : public nyxValue_Block {
    NYX_CLASS(Component_Value, nyxValue_Block)
public:
    platform::Ref<platform::Component> value;
    platform::Component* RunAndGetComponent() {
        if (blockIsValid) Run(BlockReturn::OK);
        return value.Get();
    }
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class AssetObject_Value : public nyxValue_Block {
    NYX_CLASS(AssetObject_Value, nyxValue_Block)
public:
    // Typed as the common Object base, so the holder is not tied to one kind of asset; callers
    // cast to what they need.
    platform::Ref<platform::Object> value;
    platform::Object* RunAndGetAssetObject() {
        if (blockIsValid) Run(BlockReturn::OK);
        return value.Get();
    }
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class SystemObject_Value : public nyxValue_Block {
    NYX_CLASS(SystemObject_Value, nyxValue_Block)
public:
    // A Variant, so the holder can carry objects that share no common base class. SetMeta_nyxBlock
    // takes the reflected object out of it and tests for the interface it needs.
    platform::Variant value;
    platform::Variant RunAndGetSystemObject() {
        if (blockIsValid) Run(BlockReturn::OK);
        return value;
    }
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class nyxCirq_Value : public nyxValue_Block {
    NYX_CLASS(nyxCirq_Value, nyxValue_Block)
public:
    platform::Ref<nyxCirq> value;
    // Null when no cirq is held after the run. Blocks with an optional target treat that as an
    // error, unlike a target field that was left unset.
    nyxCirq* RunAndGetnyxCirq();
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class nyxVar_Value : public nyxValue_Block {
    NYX_CLASS(nyxVar_Value, nyxValue_Block)
public:
    // Shared with whoever else holds the variable, so a write through it changes the original.
    // TempVar_nyxBlock places the event's own variable here.
    nyxVarPtr value;
    // The plain pointer does not keep the variable alive; it depends on this holder or another
    // owner. It is null when the run found no variable.
    nyxVar* RunAndGetVariable() {
        if (blockIsValid) Run(BlockReturn::OK);
        return value.get();
    }
    // The held variable's current value, not the variable itself.
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

class SpaceEnum_Value : public nyxValue_Block {
    NYX_CLASS(SpaceEnum_Value, nyxValue_Block)
public:
    // Self unless a block or the stored field says otherwise.
    platform::Space value = platform::Space::Self;
    NYX_HOLDER_GETTER(RunAndGetSpace, platform::Space)
    platform::Variant RunAndGetValue() override;
    std::string ToString() const override;
};

#undef NYX_HOLDER_GETTER

}  // namespace nyxCirqKit
