// Rows of the block case table for the conversion blocks.
#include "blocks/ConversionBlocks.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Color;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

// Points the block's `val` at an object made in the scene, or its component.
template <class B> auto ValIsObject(bool component, bool withCirq) {
    // The closure runs later, against the fixture of the row being tested, so both flags are
    // captured by value; references to the parameters would dangle once ValIsObject returns.
    return [=](BlockFixture& f, nyxBlock& b) {
        platform::SceneObject* o = f.TheEngine().CreateObject("Target");
        // Asking for the component as `val` forces one to be attached, whatever withCirq says. The
        // rows use three combinations: (true, true) passes the component, (false, true) passes an
        // object that carries one, and (false, false) passes a bare object. In the last case c
        // stays null, which does no harm because the choice below then takes o.
        platform::Component* c = withCirq || component ? o->Attach(std::make_unique<nyxCirq>(), true) : nullptr;
        // Both arms are cast to platform::Object*, so the block receives the same static type
        // either way and has to find out for itself whether it holds an object or a component. The
        // cast to B is unchecked: the template argument must be the block type that the row names.
        static_cast<B&>(b).val = f.Any(component ? Variant(static_cast<platform::Object*>(c))
                                                 : Variant(static_cast<platform::Object*>(o)));
    };
}

// A row gives its name, the block, the fields, the expected return, the expected value, the
// expected log line, then a set-up and a check. Positions at the end may be left off, but a set-up
// after a quiet run needs {} in the log position. Failed conversions to plain values still state a
// value: "4.2" as an integer gives Error and 0, and "red" as a colour gives opaque black. Float to
// integer drops the fraction towards zero, so -2.9 gives -2, where rounding down would give -3.
NYX_BLOCK_CASES(Conversion, {
    {"IntOfFloatTruncates", "nyxCirqKit.AsInt_nyxBlock", {{"val", 2.9f}}, BlockReturn::OK, int32_t{2}},
    {"IntOfNegativeFloatTruncates", "nyxCirqKit.AsInt_nyxBlock", {{"val", -2.9f}}, BlockReturn::OK, int32_t{-2}},
    {"IntOfText", "nyxCirqKit.AsInt_nyxBlock", {{"val", "42"}}, BlockReturn::OK, int32_t{42}},
    {"IntOfDecimalTextFails", "nyxCirqKit.AsInt_nyxBlock", {{"val", "4.2"}}, BlockReturn::Error, int32_t{0},
     Logged::Error("Conversion failed.")},
    {"IntUnset", "nyxCirqKit.AsInt_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error("All fields must be set.")},
    {"BoolOfZero", "nyxCirqKit.AsBool_nyxBlock", {{"val", int32_t{0}}}, BlockReturn::OK, false},
    {"BoolOfTrueText", "nyxCirqKit.AsBool_nyxBlock", {{"val", "True"}}, BlockReturn::OK, true},
    {"BoolOfYesFails", "nyxCirqKit.AsBool_nyxBlock", {{"val", "yes"}}, BlockReturn::Error, false,
     Logged::Error("Conversion failed.")},
    {"BoolOfNoneIsCaught", "nyxCirqKit.AsBool_nyxBlock", {{"val", Variant()}}, BlockReturn::Error, false,
     Logged::Error("Conversion failed: the value is none.")},
    {"FloatOfTrue", "nyxCirqKit.AsFloat_nyxBlock", {{"val", true}}, BlockReturn::OK, 1.0f},
    {"FloatOfLettersFails", "nyxCirqKit.AsFloat_nyxBlock", {{"val", "abc"}}, BlockReturn::Error, 0.0f,
     Logged::Error("Conversion failed.")},
    {"StringOfNoneIsEmpty", "nyxCirqKit.AsString_nyxBlock", {{"val", Variant()}}, BlockReturn::OK, std::string()},
    {"StringOfNumber", "nyxCirqKit.AsString_nyxBlock", {{"val", 1.5f}}, BlockReturn::OK, std::string("1.5")},
    {"ColorOfVector3IsTransparent", "nyxCirqKit.AsColor_nyxBlock", {{"val", Vector3(1, 0.5f, 0)}}, BlockReturn::OK,
     Color(1, 0.5f, 0, 0)},
    {"ColorOfTextFailsBlack", "nyxCirqKit.AsColor_nyxBlock", {{"val", "red"}}, BlockReturn::Error, Color(0, 0, 0, 1),
     Logged::Error("Conversion failed.")},
    {"RectOfVector2", "nyxCirqKit.AsRect_nyxBlock", {{"val", Vector2(1, 2)}}, BlockReturn::OK, Rect(1, 2, 0, 0)},
    {"RectOfTextFails", "nyxCirqKit.AsRect_nyxBlock", {{"val", "1,2,3,4"}}, BlockReturn::Error, Rect(0, 0, 0, 0),
     Logged::Error("Conversion failed.")},
    {"Vector2OfRect", "nyxCirqKit.AsVector2_nyxBlock", {{"val", Rect(1, 2, 3, 4)}}, BlockReturn::OK, Vector2(1, 2)},
    {"Vector2OfNumberFails", "nyxCirqKit.AsVector2_nyxBlock", {{"val", int32_t{3}}}, BlockReturn::Error,
     Vector2(0, 0), Logged::Error("Conversion failed.")},
    {"Vector3OfRect", "nyxCirqKit.AsVector3_nyxBlock", {{"val", Rect(1, 2, 3, 4)}}, BlockReturn::OK,
     Vector3(1, 2, 3)},
    {"Vector3OfTextFails", "nyxCirqKit.AsVector3_nyxBlock", {{"val", "up"}}, BlockReturn::Error, Vector3(0, 0, 0),
     Logged::Error("Conversion failed.")},
    {"WorldObjectOfComponent", "nyxCirqKit.AsWorldObject_nyxBlock", {}, BlockReturn::OK, {}, {},
     ValIsObject<AsWorldObject_nyxBlock>(true, true),
     [](BlockFixture&, nyxBlock& b) {
         auto& block = static_cast<AsWorldObject_nyxBlock&>(b);
         // The assertion has to be fatal, since the next line dereferences the value. ASSERT_TRUE
         // returns from the enclosing function, which works here because the lambda returns void.
         ASSERT_TRUE(block.value.Get());
         // "Target" is the name ValIsObject gave the object, so a match shows that the component
         // was traced back to the object it is attached to.
         EXPECT_EQ(block.value->name(), "Target");
     }},
    {"WorldObjectOfIntFails", "nyxCirqKit.AsWorldObject_nyxBlock", {{"val", int32_t{1}}}, BlockReturn::Error, {},
     Logged::Error("Conversion failed.")},
    {"CirqOfObjectWithOne", "nyxCirqKit.AsnyxCirq_nyxBlock", {}, BlockReturn::OK, {}, {},
     ValIsObject<AsnyxCirq_nyxBlock>(false, true),
     [](BlockFixture&, nyxBlock& b) { EXPECT_TRUE(static_cast<AsnyxCirq_nyxBlock&>(b).value.Get()); }},
    {"CirqOfObjectWithoutOneFails", "nyxCirqKit.AsnyxCirq_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("Conversion failed."), ValIsObject<AsnyxCirq_nyxBlock>(false, false)},
    {"LayerOfNamedLayer", "nyxCirqKit.AsLayer_nyxBlock", {{"val", "Player"}}, BlockReturn::OK, int32_t{8}, {},
     [](BlockFixture& f, nyxBlock&) { f.TheEngine().layerNames().Set(8, "Player"); }},
    {"LayerOfUnknownNameIsMinusOne", "nyxCirqKit.AsLayer_nyxBlock", {{"val", "Nowhere"}}, BlockReturn::OK,
     int32_t{-1}},
    {"LayerNameOfDefault", "nyxCirqKit.AsLayerName_nyxBlock", {{"val", int32_t{0}}}, BlockReturn::OK,
     std::string("Default")},
    {"LayerNameOfUnnamedIsEmpty", "nyxCirqKit.AsLayerName_nyxBlock", {{"val", int32_t{40}}}, BlockReturn::OK,
     std::string()},
});

}  // namespace
}  // namespace blocktest
