/*
 * Turns what one field, `val`, yields into the `value` of the holder a block derives from. Most
 * blocks are only a menu description over the Conversion template, which runs the field, passes
 * the result to a converter with static Apply and Failure functions, and brings a refusal and an
 * exception to the same end. Through fits the reflection routines to that converter shape, while
 * ToText, ToWorldObject and ToCirq are written out. The two layer blocks build on LayerConversion
 * instead and have their own Run in the .cpp file, where the engine is asked for its layer table.
 */
#pragma once
// Blocks that bring a loosely typed value to one type: Boolean, integer,
// float, text, rectangle, colour, vectors, scene object and scripted
// component, and the two that translate layer names and numbers.

#include <exception>
#include <stdexcept>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Engine.h"

namespace nyxCirqKit {

// The family that every NYX_BLOCK in this header names, and that registerConversionBlocks hands to
// the registry.
NYX_BLOCK_FAMILY(ConversionFamily, "nyxCirqKit", nyxCommon::kCirqModule)

namespace conversion {

inline constexpr char kFieldsUnset[] = "All fields must be set.";
// Logged when a converter answers false. An exception is logged with the same opening words
// followed by its own text, so the two cases can be told apart in the log.
inline constexpr char kFailed[] = "Conversion failed.";

// Fixes the menu path and the block type that all conversions share, so a block passes only its
// entry name and help text.
inline nyxBlockAttribute Menu(const char* name, const char* help) {
    return BlockMenu("Common", "Conversion", name, BlockType::Variable, 0, help);
}
// "Value" or "Target", then the value, then the menu name after it.
inline nyxBlockFieldAttribute Label(const char* label, const char* after) {
    nyxBlockFieldAttribute a(label);
    a.ShowAfterField = after;
    return a;
}

// Turns `val`'s value into the holder's type. `Convert(value, out)` answers
// false when the value is not of a kind it accepts; the holder then keeps the
// type's failure value, logs and the block is invalid until it is loaded again.
template <class Holder, class Convert> class Conversion : public Holder {
public:
    using Super = Holder;
    nyxValue_Block* val = nullptr;

    void Created() override {
        this->blockIsValid = true;
        if (!val) this->Log(platform::LogType::Error, kFieldsUnset);
    }
    // A value the converter accepts is stored with OK; a refusal or an exception stores the
    // converter's failure value with Error. The result of an earlier run therefore does not
    // survive a failed one: an integer block that gave 7 and then receives none logs "Conversion
    // failed: the value is none." and ends with 0.
    BlockReturn Run(BlockReturn) override {
        try {
            // The converter writes to a local that starts at the type's empty value, so whatever
            // it wrote before refusing never reaches the holder.
            decltype(this->value) out{};
            if (Convert::Apply(val->RunAndGetValue(), out)) {
                this->value = out;
                return BlockReturn::OK;
            }
            this->value = Convert::Failure();
            this->Log(platform::LogType::Error, kFailed);
        } catch (const std::exception& e) {
            // Only exceptions derived from std::exception arrive here; one of another type leaves
            // Run, and the holder keeps its old value.
            this->value = Convert::Failure();
            this->Log(platform::LogType::Error, std::string("Conversion failed: ") + e.what());
        }
        return BlockReturn::Error;
    }
};

// The reflection routines refuse none; a guard turns that into the caught path.
template <class T, bool (*TryGet)(const platform::Variant&, T&), auto kFailure> struct Through {
    // None is stopped before TryGet is called, and the exception gives the log a reason that a
    // plain false could not carry.
    static bool Apply(const platform::Variant& v, T& out) {
        if (v.IsNone()) throw std::runtime_error("the value is none.");
        return TryGet(v, out);
    }
    // The failure value comes from a function whose address is the template argument, because
    // before C++20 a float or a class object cannot be a template argument itself.
    static T Failure() { return kFailure(); }
};

// This and the functions after it are the failure values given to Through. The return type must
// convert to the T of the Through that names the function.
inline bool FalseValue() { return false; }
inline int32_t ZeroInt() { return 0; }
inline float ZeroFloat() { return 0.0f; }
inline platform::Rect ZeroRect() { return {}; }
// The components are written out because the fourth has to be 1; an empty initialiser would leave
// that to the default of the type.
inline platform::Color Black() { return platform::Color(0, 0, 0, 1); }
inline platform::Vector2 ZeroVector2() { return {}; }
inline platform::Vector3 ZeroVector3() { return {}; }

struct ToText {
    // None is accepted here and gives the empty text with OK. Apply never answers false, so
    // Failure is used only after an exception.
    static bool Apply(const platform::Variant& v, std::string& out) {
        out = v.IsNone() ? std::string() : v.ToText();
        return true;
    }
    static std::string Failure() { return {}; }
};

struct ToWorldObject {
    // Success is judged by the reference alone: when the lookup comes back empty, Apply answers
    // false and the block ends with Error. There is no guard for none as in Through, so none goes
    // to the lookup like any other value.
    static bool Apply(const platform::Variant& v, platform::Ref<platform::SceneObject>& out) {
        out = nyxCirq::GetWorldObjectFrom(v);
        return out.Get() != nullptr;
    }
    static platform::Ref<platform::SceneObject> Failure() { return {}; }
};

struct ToCirq {
    // Follows the rule of ToWorldObject: an empty reference is the refusal, and no separate flag
    // is consulted.
    static bool Apply(const platform::Variant& v, platform::Ref<nyxCirq>& out) {
        out = nyxCirq::GetCirqFrom(v);
        return out.Get() != nullptr;
    }
    static platform::Ref<nyxCirq> Failure() { return {}; }
};

}  // namespace conversion

// The pattern for the value blocks: the last macro argument is the base class, which brings `val`,
// Created and Run, so the class itself adds only Describe. To add a type, supply a holder, a
// converting routine and a failure function.
NYX_BLOCK(ConversionFamily, AsBool_nyxBlock,
          conversion::Conversion<Bool_Value, conversion::Through<bool, &nyxCommon::nyxReflectionUtil::TryGetBool,
                                                                  &conversion::FalseValue>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as Boolean", "Converts the value to a Boolean. On failure it returns false and prints an error."))
            .Field("val", &Self::val, conversion::Label("Value", "as Boolean"));
    }
};

// A `value` of 0 is ambiguous by itself: with OK it was converted from the input, with Error it is
// the failure value.
NYX_BLOCK(ConversionFamily, AsInt_nyxBlock,
          conversion::Conversion<Int_Value, conversion::Through<int32_t, &nyxCommon::nyxReflectionUtil::TryGetInt,
                                                                 &conversion::ZeroInt>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as Integer", "Converts the value to an Integer. On failure it returns 0 and prints an error."))
            .Field("val", &Self::val, conversion::Label("Value", "as Integer"));
    }
};

NYX_BLOCK(ConversionFamily, AsFloat_nyxBlock,
          conversion::Conversion<Float_Value, conversion::Through<float, &nyxCommon::nyxReflectionUtil::TryGetFloat,
                                                                   &conversion::ZeroFloat>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as Float", "Converts the value to a Float. On failure it returns 0 and prints an error."))
            .Field("val", &Self::val, conversion::Label("Value", "as Float"));
    }
};

// Because ToText accepts none, this block gives the empty String for it without an error, where
// the blocks built on Through log one.
NYX_BLOCK(ConversionFamily, AsString_nyxBlock, conversion::Conversion<String_Value, conversion::ToText>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as String", "Converts the value to a String. A value of none gives the empty String."))
            .Field("val", &Self::val, conversion::Label("Value", "as String"));
    }
};

// The rect, colour and vector blocks differ from the number blocks only in the types and functions
// plugged into the templates and in their labels.
NYX_BLOCK(ConversionFamily, AsRect_nyxBlock,
          conversion::Conversion<Rect_Value, conversion::Through<platform::Rect, &nyxCommon::nyxReflectionUtil::TryGetRect,
                                                                  &conversion::ZeroRect>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as Rect", "Converts the value to a Rect. On failure it returns (0, 0, 0, 0) and prints an error."))
            .Field("val", &Self::val, conversion::Label("Target", "as Rect"));
    }
};

// Names Black as its failure function, so a failed run leaves a definite colour in the holder and
// not the one from the run before.
NYX_BLOCK(ConversionFamily, AsColor_nyxBlock,
          conversion::Conversion<Color_Value, conversion::Through<platform::Color,
                                                                   &nyxCommon::nyxReflectionUtil::TryGetColor,
                                                                   &conversion::Black>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as Color", "Converts the value to a Color. On failure it returns black and prints an error."))
            .Field("val", &Self::val, conversion::Label("Target", "as Color"));
    }
};

NYX_BLOCK(ConversionFamily, AsVector2_nyxBlock,
          conversion::Conversion<Vector2_Value, conversion::Through<platform::Vector2,
                                                                     &nyxCommon::nyxReflectionUtil::TryGetVector2,
                                                                     &conversion::ZeroVector2>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as Vector2", "Converts the value to a Vector2. On failure it returns (0, 0) and prints an error."))
            .Field("val", &Self::val, conversion::Label("Target", "as Vector2"));
    }
};

NYX_BLOCK(ConversionFamily, AsVector3_nyxBlock,
          conversion::Conversion<Vector3_Value, conversion::Through<platform::Vector3,
                                                                     &nyxCommon::nyxReflectionUtil::TryGetVector3,
                                                                     &conversion::ZeroVector3>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as Vector3",
                                "Converts the value to a Vector3. On failure it returns (0, 0, 0) and prints an error."))
            .Field("val", &Self::val, conversion::Label("Target", "as Vector3"));
    }
};

// The converter does not throw for an empty lookup, so that case logs the short "Conversion
// failed." and resets the holder to an empty reference.
NYX_BLOCK(ConversionFamily, AsWorldObject_nyxBlock, conversion::Conversion<WorldObject_Value, conversion::ToWorldObject>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as WorldObject",
                                "Converts the value to a WorldObject; a component gives the object it is attached to. "
                                "On failure it returns none and prints an error."))
            .Field("val", &Self::val, conversion::Label("Value", "as WorldObject"));
    }
};

// After a failed run the holder is empty again, so a nyxCirq found by an earlier run is not handed
// out a second time.
NYX_BLOCK(ConversionFamily, AsnyxCirq_nyxBlock, conversion::Conversion<nyxCirq_Value, conversion::ToCirq>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as nyxCirq",
                                "Converts the value to a nyxCirq; a WorldObject or a component gives the nyxCirq on "
                                "its object. On failure it returns none and prints an error."))
            .Field("val", &Self::val, conversion::Label("Value", "as nyxCirq"));
    }
};

// The layer blocks read a typed field and never fail by kind; only a throw
// reaches their error path, which leaves the value as it was.
template <class Holder, class Field> class LayerConversion : public Holder {
public:
    using Super = Holder;
    // A typed block, unlike the general one in Conversion: text for AsLayer, an integer for
    // AsLayerName. No Variant and no converter is involved.
    Field* val = nullptr;

    void Created() override {
        this->blockIsValid = true;
        if (!val) this->Log(platform::LogType::Error, conversion::kFieldsUnset);
    }
};

// The template takes the result first and the input second, so this block reads a String and holds
// an Integer.
NYX_BLOCK(ConversionFamily, AsLayer_nyxBlock, LayerConversion<Int_Value, String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as Layer",
                                "Gives the number of the named layer from the engine's table of named layers; -1 when "
                                "no layer has that name."))
            .Field("val", &Self::val, conversion::Label("Value", "as Layer"));
    }
    // Whatever the table answers is reported as OK, -1 included, so a program has to test the
    // value and not the outcome of the run.
    BlockReturn Run(BlockReturn) override;
};

// The mirror of AsLayer with the two template arguments swapped: it reads an Integer and holds a
// String.
NYX_BLOCK(ConversionFamily, AsLayerName_nyxBlock, LayerConversion<String_Value, Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(conversion::Menu("as LayerName",
                                "Gives the name of the numbered layer from the engine's table of named layers; the "
                                "empty String for a layer without a name."))
            .Field("val", &Self::val, conversion::Label("Value", "as LayerName"));
    }
    // Without an engine the result is the empty String with OK, the same answer the help text
    // gives for a layer without a name.
    BlockReturn Run(BlockReturn) override;
};

void registerConversionBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
