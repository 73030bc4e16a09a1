// Rows of the block case table for the metadata blocks.
#include "blocks/MetaDataBlocks.h"
#include "foundation/nyxGraph.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Color;
using platform::Vector3;

// A graph carrying one entry of several kinds.
Variant Carrier() {
    // The static makes the graph once, on the first call, and later calls hand out the same one.
    // Rows therefore share it, and a row that changed an entry would affect the others; the blocks
    // here only read it.
    static const auto graph = [] {
        auto g = std::make_shared<nyxCommon::nyxGraph>();
        // A fraction above one half tells truncation from rounding: the integer block must give 3,
        // where rounding would give 4. The float block must return 3.7 unchanged.
        g->SetMetaDataValue("f", 3.7f);
        // Text that is no number and no colour, so the same entry serves the conversion failures
        // of the integer and colour blocks and the successes of the string and object blocks.
        g->SetMetaDataValue("s", "abc");
        // The three components differ, so a swapped channel would show. Read as a colour they
        // become red 1, green 0.5, blue 0, and the alpha that a Vector3 lacks must come out as 1.
        g->SetMetaDataValue("v", Vector3(1, 0.5f, 0));
        g->SetMetaDataValue("b", true);
        return g;
    }();
    // The cast to the Reflected base picks the form in which the value block fields take an
    // object; the pointer still shares ownership of the one graph.
    return Variant(std::static_pointer_cast<platform::Reflected>(graph));
}
// A graph with no entries at all is still a valid carrier. Asking it whether "meta" is defined
// succeeds with false, whereas a plain number as target is an error.
Variant Bare() { return Variant(std::static_pointer_cast<platform::Reflected>(std::make_shared<nyxCommon::nyxGraph>())); }

// The class name shared by the integer rows; the other blocks have few rows and spell theirs out.
const char* kInt = "nyxCirqKit.GetMeta_asInt_nyxBlock";

// On failure the typed blocks still carry a default that the rows check: 0 for the integer, false
// for the bool, opaque black for the colour. The message texts differ between blocks and are
// matched as they stand: the integer block speaks of "the variable", the bool and colour blocks of
// "the data", and the component block adds the entry's name even when the target is invalid.
NYX_BLOCK_CASES(MetaData, {
    {"IntOfFloatTruncates", kInt, {{"varName", "f"}, {"target", Carrier()}}, BlockReturn::OK, int32_t{3}},
    {"IntOfTextCannotConvert", kInt, {{"varName", "s"}, {"target", Carrier()}}, BlockReturn::Error, int32_t{0},
     Logged::Error("The variable value can't be converted [s] [String]")},
    {"IntOfMissingEntry", kInt, {{"varName", "zz"}, {"target", Carrier()}}, BlockReturn::Error, int32_t{0},
     Logged::Error("The variable could not be found [zz]")},
    {"IntOfSceneObjectIsNoCarrier", kInt, {{"varName", "f"}}, BlockReturn::Error, int32_t{0},
     Logged::Error("The Target is invalid"),
     [](BlockFixture& f, nyxBlock& b) {
         // The scene object has to come from the fixture's engine, which does not exist while the
         // table is written down, so this target is set in a hook and not among the fields. It is
         // a real object and not none, which shows that the block refuses it for its kind.
         static_cast<GetMeta_asInt_nyxBlock&>(b).target =
             f.Any(Variant(static_cast<platform::Object*>(f.TheEngine().CreateObject("Plain"))));
     }},
    {"IntUnsetTarget", kInt, {{"varName", "f"}}, BlockReturn::Error, {},
     Logged::Error("The name and target must be set.")},
    {"IntEmptyName", kInt, {{"varName", ""}, {"target", Carrier()}}, BlockReturn::Error, {},
     Logged::Error("The name and target must be set.")},
    {"BoolUsesDataWords", "nyxCirqKit.GetMeta_asBool_nyxBlock", {{"varName", "zz"}, {"target", Carrier()}},
     BlockReturn::Error, false, Logged::Error("The data could not be found [zz]")},
    {"BoolOfBool", "nyxCirqKit.GetMeta_asBool_nyxBlock", {{"varName", "b"}, {"target", Carrier()}}, BlockReturn::OK,
     true},
    {"FloatOfFloat", "nyxCirqKit.GetMeta_asFloat_nyxBlock", {{"varName", "f"}, {"target", Carrier()}},
     BlockReturn::OK, 3.7f},
    {"StringOfAnyEntry", "nyxCirqKit.GetMeta_asString_nyxBlock", {{"varName", "s"}, {"target", Carrier()}},
     BlockReturn::OK, std::string("abc")},
    {"ColorOfVector3IsOpaque", "nyxCirqKit.GetMeta_asColor_nyxBlock", {{"varName", "v"}, {"target", Carrier()}},
     BlockReturn::OK, Color(1, 0.5f, 0, 1)},
    {"ColorOfTextUsesDataWords", "nyxCirqKit.GetMeta_asColor_nyxBlock", {{"varName", "s"}, {"target", Carrier()}},
     BlockReturn::Error, Color(0, 0, 0, 1), Logged::Error("The data value can't be converted [s] [String]")},
    {"Vector3OfVector3", "nyxCirqKit.GetMeta_asVector3_nyxBlock", {{"varName", "v"}, {"target", Carrier()}},
     BlockReturn::OK, Vector3(1, 0.5f, 0)},
    {"ComponentNamesItsEntryWhenTargetInvalid", "nyxCirqKit.GetMeta_asComponent_nyxBlock",
     {{"varName", "c"}, {"target", int32_t{4}}}, BlockReturn::Error, {}, Logged::Error("The Target is invalid [c]")},
    {"SystemObjectGivesTheValue", "nyxCirqKit.GetMeta_asSystemObject_nyxBlock",
     {{"varName", "s"}, {"target", Carrier()}}, BlockReturn::OK, std::string("abc")},
    {"ValueOfMissingEntryIsNone", "nyxCirqKit.GetMeta_nyxBlock", {{"varName", "zz"}, {"target", Carrier()}},
     BlockReturn::OK, {}, {},
     nullptr, [](BlockFixture&, nyxBlock& b) { EXPECT_TRUE(static_cast<GetMeta_nyxBlock&>(b).value.IsNone()); }},
    {"ValueOfEntry", "nyxCirqKit.GetMeta_nyxBlock", {{"varName", "f"}, {"target", Carrier()}}, BlockReturn::OK, 3.7f},
    {"DefinedOfEntry", "nyxCirqKit.MetaDefined_nyxBlock", {{"varName", "b"}, {"target", Carrier()}},
     BlockReturn::OK, true},
    {"DefinedOfMissingEntry", "nyxCirqKit.MetaDefined_nyxBlock", {{"varName", "zz"}, {"target", Carrier()}},
     BlockReturn::OK, false},
    {"DefinedWithNoMetadataIsFalse", "nyxCirqKit.MetaDefined_nyxBlock", {{"varName", "meta"}, {"target", Bare()}},
     BlockReturn::OK, false},
    {"DefinedOfNumberIsNoCarrier", "nyxCirqKit.MetaDefined_nyxBlock", {{"varName", "meta"}, {"target", 1.0f}},
     BlockReturn::Error, false, Logged::Error("The Target is invalid")},
});

}  // namespace
}  // namespace blocktest
