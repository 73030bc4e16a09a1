/*
 * Checks how a metadata entry turns into text and back, and how its value is read as other types.
 * Entry builds an entry through SetValue, Encode joins its name, kind number and value with a
 * separator, and Decode splits such a text again; Text writes the same layout by hand so that
 * Decode can also be given malformed input. Further tests cover the TryGet reads, copying, a
 * map-backed carrier and registration. Tests that expect errors need their LogCapture alive before
 * the call that logs. Tests with scene objects run on the engine fixture, because references must
 * follow the life of real objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxMetaData.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

using nyxCommon::nyxMetaData;
using nyxCommon::nyxMetaDataPtr;
using platform::Color;
using platform::LogCapture;
using platform::LogLevel;
using platform::Rect;
using platform::Variant;
using platform::Vector2;
using platform::Vector3;
using DataType = nyxMetaData::DataType;

namespace {

// The control character 0x1F separates the parts, so names and values may hold spaces and bars
// without escaping. Encode does not escape the separator itself, so a name must not contain it.
const std::string US = "\x1F";
// Tests compare this with the whole logged message, so a change of wording in the code under test
// has to be made here too.
const char* const kUnsupported = "Could not set meta data. Unsupported value type.";
// The complete rejected text follows this prefix in the log, which lets a bad entry be identified
// from the message alone.
const std::string kCannotDecode = "MetaData can't decode this string: ";

// Nothing is checked here on purpose: a kind such as 42 or a value such as "abc" for an int passes
// straight through. Text("i", 1, "-3") gives i, 0x1F, 1, 0x1F, -3.
std::string Text(std::string name, int type, std::string value) {
    return name + US + std::to_string(type) + US + value;
}

// The kind follows from the type held by the Variant, which is why callers write int32_t{...} and
// std::string(...) explicitly: a 64-bit integer, for example, is refused by SetValue.
nyxMetaDataPtr Entry(std::string name, Variant value) {
    auto e = std::make_shared<nyxMetaData>();
    e->name = std::move(name);
    e->SetValue(value);
    return e;
}

// A component without data is enough here, since the tests need only its identity and its link to
// the scene object that carries it.
class Marker : public platform::Component {
    NYX_CLASS(Marker, platform::Component)
};

// The value fields of two entries, compared as the text form sees them.
void ExpectSameValue(const nyxMetaData& a, const nyxMetaData& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.dataType, b.dataType);
    // GetValue picks the field that belongs to dataType, so leftovers in inactive fields do not
    // count as a difference.
    EXPECT_TRUE(a.GetValue() == b.GetValue()) << a.ToString() << " vs " << b.ToString();
}

TEST(MetaDataTest, NewEntryAndReset) {
    nyxMetaData e;
    EXPECT_EQ(e.dataType, DataType::Bool);
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.colorValue, Color(0, 0, 0, 0));
    EXPECT_EQ(e.rectValue, Rect());
    EXPECT_FALSE(e.goValue);

    // The string is set through SetValue and the int directly, so one active and one inactive
    // field are dirty. The reset must clear both, not just the field of the old kind.
    e.SetValue(std::string("left"));
    e.intValue = 9;
    e.ResetToType(DataType::Vector2);
    EXPECT_EQ(e.dataType, DataType::Vector2);
    EXPECT_EQ(e.stringValue, "");
    EXPECT_EQ(e.intValue, 0);
    EXPECT_EQ(e.colorValue, Color(1, 1, 1, 1)) << "a reset colour is white, a new one clear";
}

TEST(MetaDataTest, EncodeGivesTheTextForm) {
    // Floats keep seven significant digits and switch to an exponent outside a middle range:
    // 12345678 becomes 1.234568E+07, 0.0001 stays plain, 0.00001 becomes 1E-05 and 1e7 already
    // becomes 1E+07.
    const std::pair<Variant, std::string> cases[] = {
        {true, "1"},
        {false, "0"},
        {int32_t{-3}, "-3"},
        {int32_t{2147483647}, "2147483647"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {12345678.0f, "1.234568E+07"},
        {0.00001f, "1E-05"},
        {0.0001f, "0.0001"},
        {1e7f, "1E+07"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::string(""), ""},
        {std::string("a|b c"), "a|b c"},
        {Rect(1, 2, 3.5f, -4), "1|2|3.5|-4"},
        {Color(1, 0.5f, 0, 0.25f), "1|0.5|0|0.25"},
        {Vector2(-0.5f, 8), "-0.5|8"},
        {Vector3(1, 2.5f, -3), "1|2.5|-3"},
    };
    for (const auto& [value, text] : cases) {
        auto e = Entry("v", value);
        SCOPED_TRACE(value.ToText());
        // The kind number is taken from the entry itself, so this loop checks only the value part
        // and the layout. The numbers are pinned by the next test.
        EXPECT_EQ(nyxMetaData::Encode(*e), Text("v", static_cast<int>(e->dataType), text));
    }
    // Spelled out without the helper, so that a mistake in Text cannot hide a wrong layout.
    EXPECT_EQ(nyxMetaData::Encode(*Entry("hp", int32_t{-3})), "hp" + US + "1" + US + "-3");
    // Both separators remain even when name and value are empty. The text is therefore never
    // empty, and Decode can tell this entry from no entry at all.
    EXPECT_EQ(nyxMetaData::Encode(*Entry("", std::string(""))), US + "3" + US) << "ends with the second separator";
}

// The numbers are part of saved text. Renumbering the enumeration would make stored entries load
// as another kind.
TEST(MetaDataTest, KindNumbersAreTheirOwn) {
    // The variable persistence text numbers these kinds differently; the two must not be mixed.
    const std::pair<Variant, int> cases[] = {
        {true, 0},           {int32_t{1}, 1},       {1.0f, 2},         {std::string("s"), 3},
        {Rect(), 4},         {Color(), 5},          {Vector2(), 6},    {Vector3(), 7},
    };
    for (const auto& [value, number] : cases) {
        auto text = nyxMetaData::Encode(*Entry("n", value));
        ASSERT_TRUE(text);
        // Three characters cover name, separator and number only because the name has one letter
        // and the kinds here are the single digits 0 to 7.
        EXPECT_EQ(text->substr(0, 3), "n" + US + std::to_string(number)) << value.ToText();
    }
}

TEST(MetaDataTest, EveryValueKindSurvivesItsTextForm) {
    // The finite floats need at most seven significant digits, because the text form rounds to
    // seven: 1/3 would be written as 0.3333333 and come back as a neighbouring float. The lowest
    // int is written as a subtraction since 2147483648 does not fit an int literal.
    const Variant values[] = {
        true,
        false,
        int32_t{-2147483647 - 1},
        int32_t{42},
        0.1f,
        -1.234568e+07f,
        1.5e-30f,
        std::numeric_limits<float>::infinity(),
        std::string("with | bars and ünïcode"),
        std::string(""),
        Rect(-1, 0.25f, 1e10f, 3),
        Color(0.5f, 0.25f, 1, 0),
        Vector2(1e-5f, -7),
        Vector3(1, 2.5f, -3),
    };
    for (const auto& value : values) {
        SCOPED_TRACE(value.ToText());
        auto e = Entry("name with spaces", value);
        auto text = nyxMetaData::Encode(*e);
        ASSERT_TRUE(text);
        auto back = nyxMetaData::Decode(*text);
        ASSERT_TRUE(back);
        ExpectSameValue(*e, *back);
        // Encoding the decoded entry must reproduce the text, so repeated saving and loading does
        // not let values drift.
        EXPECT_EQ(nyxMetaData::Encode(*back), text);
    }
}

// NaN does not compare equal to itself, so it is left out of the table above and checked with
// isnan.
TEST(MetaDataTest, NotANumberSurvivesItsTextForm) {
    auto back = nyxMetaData::Decode(*nyxMetaData::Encode(*Entry("f", std::numeric_limits<float>::quiet_NaN())));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dataType, DataType::Float);
    EXPECT_TRUE(std::isnan(back->floatValue));
}

// Supplies the engine that creates and destroys scene objects, and a log that the tests can
// inspect. Tests on plain values do without it.
class MetaDataObjectTest : public testsupport::EngineFixture {};

TEST_F(MetaDataObjectTest, ReferencesAreNotSaved) {
    platform::SceneObject* go = engine->CreateObject("Chest");
    Marker* marker = go->AddComponent<Marker>();
    auto world = Entry("w", go);
    // A component is stored as AssetObject although it lives in the scene; only the scene object
    // itself gives WorldObject.
    auto asset = Entry("a", marker);
    ASSERT_EQ(world->dataType, DataType::WorldObject);
    ASSERT_EQ(asset->dataType, DataType::AssetObject);
    // The result is nullopt and not an empty text, so a caller that saves entries must check it
    // before use.
    EXPECT_EQ(nyxMetaData::Encode(*world), std::nullopt);
    EXPECT_EQ(nyxMetaData::Encode(*asset), std::nullopt);

    // A text that names the two kinds still decodes, to an entry without a reference.
    for (int type : {8, 9}) {
        // The value part is not interpreted for kinds 8 and 9, so any text there is accepted.
        auto back = nyxMetaData::Decode(Text("r", type, "ignored"));
        ASSERT_TRUE(back);
        EXPECT_EQ(static_cast<int>(back->dataType), type);
        EXPECT_TRUE(back->GetValue().IsNone());
    }
}

TEST(MetaDataTest, DecodeReadsValuesStrictly) {
    // The result is dereferenced unchecked below, which works because a bool text other than "1"
    // decodes to false and is not an error.
    auto boolText = [](std::string v) { return nyxMetaData::Decode(Text("b", 0, v)); };
    EXPECT_TRUE(boolText("1")->boolValue);
    EXPECT_FALSE(boolText("true")->boolValue) << "only 1 is true";
    EXPECT_FALSE(boolText("True")->boolValue);
    EXPECT_FALSE(boolText(" 1")->boolValue);
    EXPECT_EQ(boolText("1")->dataType, DataType::Bool);

    // Spaces around an int are tolerated, whereas the bool above compares the exact text and reads
    // " 1" as false.
    EXPECT_EQ(nyxMetaData::Decode(Text("i", 1, " -12 "))->intValue, -12);
    EXPECT_FLOAT_EQ(nyxMetaData::Decode(Text("f", 2, "1e3"))->floatValue, 1000.0f);
    // A string is taken as it stands, with its spaces and bars. Trimming it would change user text
    // on each load.
    EXPECT_EQ(nyxMetaData::Decode(Text("s", 3, "  kept as is |"))->stringValue, "  kept as is |");
    EXPECT_EQ(nyxMetaData::Decode(Text("v", 6, "1|2|3|4"))->vect2Value, Vector2(1, 2)) << "extra parts are ignored";
    // Surplus parts are dropped, but too few are an error, as "1|2|3" for a rect shows in the
    // table of bad texts.
    EXPECT_EQ(nyxMetaData::Decode(Text("r", 4, "1|2|3|4|5"))->rectValue, Rect(1, 2, 3, 4));

    auto empty = nyxMetaData::Decode(Text("", 3, ""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->dataType, DataType::String);
    EXPECT_EQ(empty->name, "");
    EXPECT_EQ(empty->stringValue, "");
}

TEST(MetaDataTest, DecodeOfAnUnknownKindSetsNoValue) {
    // The number 42 is kept in dataType although no value field belongs to it. Encoding again
    // therefore preserves name and number, while the value "whatever" is lost.
    auto e = nyxMetaData::Decode(Text("odd", 42, "whatever"));
    ASSERT_TRUE(e);
    EXPECT_EQ(static_cast<int>(e->dataType), 42);
    EXPECT_TRUE(e->GetValue().IsNone());
    EXPECT_EQ(e->ToString(), "");
    bool b = true;
    EXPECT_FALSE(e->TryGetBool(b));
    EXPECT_EQ(nyxMetaData::Encode(*e), Text("odd", 42, ""));
}

TEST(MetaDataTest, BadTextsAreLoggedAndGiveNone) {
    // The first four have the wrong number of separators, the next four a kind that is no 32-bit
    // integer, and the rest a value that does not fit its kind. 2147483648 is one above the
    // largest int, "inf" is refused although infinity is written as "Infinity", and "1||1|1" has
    // an empty component.
    const std::string cases[] = {
        "hp" + US + "1",
        "hp",
        "hp" + US + "1" + US + "3" + US,
        US + US + US,
        "hp" + US + "one" + US + "3",
        "hp" + US + "" + US + "3",
        "hp" + US + "1.0" + US + "3",
        "hp" + US + "99999999999" + US + "3",
        Text("i", 1, "abc"),
        Text("i", 1, "4.2"),
        Text("i", 1, "2147483648"),
        Text("i", 1, ""),
        Text("f", 2, "1.2.3"),
        Text("f", 2, "inf"),
        Text("f", 2, ""),
        Text("v", 6, "1"),
        Text("v", 7, "1|2"),
        Text("r", 4, "1|2|3"),
        Text("c", 5, "a|b|c|d"),
        Text("c", 5, "1||1|1"),
        Text("c", 5, ""),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        // A new capture for each text keeps earlier errors out, so the comparison below proves
        // that exactly one error was logged.
        LogCapture log;
        EXPECT_EQ(nyxMetaData::Decode(text), nullptr);
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{kCannotDecode + text});
    }
}

TEST(MetaDataTest, NoneAndTheEmptyTextDecodeSilently) {
    LogCapture log;
    EXPECT_EQ(nyxMetaData::Decode(""), nullptr);
    // A default string_view has a null data pointer as well as zero length. Both forms mean that
    // nothing was stored, which is not damage and must not fill the log.
    EXPECT_EQ(nyxMetaData::Decode(std::string_view()), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(MetaDataTest, SeparatorInANameEncodesButDoesNotDecode) {
    // The separator in the name makes four parts, "a", "b", "1" and "1", where Decode accepts
    // three.
    auto e = Entry("a" + US + "b", int32_t{1});
    auto text = nyxMetaData::Encode(*e);
    ASSERT_TRUE(text);
    LogCapture log;
    EXPECT_EQ(nyxMetaData::Decode(*text), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, kCannotDecode + *text));
}

// One bad entry among good ones: the reader keeps the good ones.
TEST(MetaDataTest, ABadEntryDoesNotStopARestore) {
    const std::string entries[] = {Text("a", 1, "1"), Text("b", 1, "x"), "junk", Text("c", 3, "ok")};
    std::vector<std::string> names;
    LogCapture log;
    for (const auto& text : entries) {
        // The null result is the only signal a restoring loop needs: "b" fails on its value and
        // "junk" on its missing separators, and the loop goes on to "c".
        if (auto e = nyxMetaData::Decode(text)) names.push_back(e->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(MetaDataTest, SetValueChoosesTheKind) {
    auto e = Entry("x", 2.5f);
    ASSERT_EQ(e->dataType, DataType::Float);
    e->SetValue(int32_t{7});
    EXPECT_EQ(e->dataType, DataType::Int);
    EXPECT_EQ(e->intValue, 7);
    // SetValue leaves other fields alone, unlike ResetToType, so a stale 2.5 stays behind the new
    // int.
    EXPECT_FLOAT_EQ(e->floatValue, 2.5f) << "only the chosen field changes";

    const std::pair<Variant, DataType> cases[] = {
        {true, DataType::Bool},          {int32_t{1}, DataType::Int},      {1.0f, DataType::Float},
        {std::string("s"), DataType::String}, {Rect(), DataType::Rect},    {Color(), DataType::Color},
        {Vector2(), DataType::Vector2},  {Vector3(), DataType::Vector3},
    };
    // The same entry is reused, so values of earlier kinds pile up in it and GetValue must choose
    // by dataType alone.
    for (const auto& [value, type] : cases) {
        e->SetValue(value);
        EXPECT_EQ(e->dataType, type) << value.ToText();
        EXPECT_TRUE(e->GetValue() == value) << value.ToText();
    }
}

TEST(MetaDataTest, SetValueRefusesOtherValues) {
    // Several of these are near misses: a double, a 64-bit int or a byte is not converted to the
    // float or int32_t that would be accepted. An empty Variant and a null object are refused as
    // well.
    const Variant cases[] = {
        Variant(),
        Variant(1.5),
        Variant(int64_t{7}),
        Variant(uint8_t{1}),
        Variant(u'c'),
        Variant(platform::Vector4(1, 2, 3, 4)),
        Variant(platform::Quaternion()),
        Variant(std::make_shared<platform::VariantList>()),
        Variant(static_cast<platform::Object*>(nullptr)),
    };
    for (const auto& value : cases) {
        SCOPED_TRACE(static_cast<int>(value.kind()));
        auto e = Entry("keep", int32_t{5});
        LogCapture log;
        e->SetValue(value);
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{kUnsupported});
        // A refused value must leave kind and value untouched, so the entry still holds the 5 it
        // was built with.
        EXPECT_EQ(e->dataType, DataType::Int);
        EXPECT_EQ(e->intValue, 5);
    }
}

// One expected result per read. Where a read fails, the value column holds what the output must
// contain afterwards, which is false or zero and not the caller's old content.
struct NumericCase {
    const char* label;
    Variant value;
    bool boolOk;
    bool boolValue;
    bool intOk;
    int32_t intValue;
    bool floatOk;
    float floatValue;
};

TEST(MetaDataTest, NumericReads) {
    // Numbers read as bool by being nonzero, and a float loses its fraction toward zero, so -2.7
    // gives -2. Text is trimmed and parsed per target: " TRUE " is a bool but no number, and "1"
    // is a number but no bool.
    const NumericCase cases[] = {
        {"bool true", true, true, true, true, 1, true, 1.0f},
        {"bool false", false, true, false, true, 0, true, 0.0f},
        {"int -3", int32_t{-3}, true, true, true, -3, true, -3.0f},
        {"int 0", int32_t{0}, true, false, true, 0, true, 0.0f},
        {"float -2.7", -2.7f, true, true, true, -2, true, -2.7f},
        {"float 0", 0.0f, true, false, true, 0, true, 0.0f},
        {"text TRUE", std::string(" TRUE "), true, true, false, 0, false, 0.0f},
        {"text 42", std::string(" 42 "), false, false, true, 42, true, 42.0f},
        {"text 4.2", std::string("4.2"), false, false, false, 0, true, 4.2f},
        {"text 1", std::string("1"), false, false, true, 1, true, 1.0f},
        {"text empty", std::string(""), false, false, false, 0, false, 0.0f},
        {"vector", Vector3(1, 2, 3), false, false, false, 0, false, 0.0f},
        {"rect", Rect(1, 2, 3, 4), false, false, false, 0, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto e = Entry("n", c.value);
        // The outputs start with values the table does not expect, so a read that forgets to write
        // its output fails the comparison.
        bool b = !c.boolValue;
        int32_t i = -99;
        float f = -99;
        EXPECT_EQ(e->TryGetBool(b), c.boolOk);
        EXPECT_EQ(b, c.boolValue);
        EXPECT_EQ(e->TryGetInt(i), c.intOk);
        EXPECT_EQ(i, c.intValue);
        EXPECT_EQ(e->TryGetFloat(f), c.floatOk);
        EXPECT_FLOAT_EQ(f, c.floatValue);
    }
}

TEST(MetaDataTest, CompositeReads) {
    Color color;
    Vector2 v2;
    Vector3 v3;
    Rect rect;

    auto grey = Entry("g", Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(grey->TryGetColor(color));
    // A Vector3 supplies red, green and blue, and alpha becomes 1. The read as Vector2 below drops
    // the third component.
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(grey->TryGetVector2(v2));
    EXPECT_EQ(v2, Vector2(0.5f, 0.5f));
    EXPECT_FALSE(grey->TryGetRect(rect));
    EXPECT_EQ(rect, Rect());

    auto red = Entry("c", Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(red->TryGetColor(color));
    EXPECT_EQ(color, Color(1, 0, 0, 0.5f));
    // Filled first, so that the check after the failed read proves the output was reset.
    v2 = Vector2(3, 3);
    EXPECT_FALSE(red->TryGetVector2(v2));
    EXPECT_EQ(v2, Vector2());
    v3 = Vector3(3, 3, 3);
    EXPECT_FALSE(red->TryGetVector3(v3));
    EXPECT_EQ(v3, Vector3());

    auto flat = Entry("v", Vector2(1, 2));
    EXPECT_TRUE(flat->TryGetVector3(v3));
    // The missing third component becomes 0. Two components are too few for a colour, though, so
    // the next read fails.
    EXPECT_EQ(v3, Vector3(1, 2, 0));
    EXPECT_FALSE(flat->TryGetColor(color));
    // A failed colour read leaves opaque black, not the clear colour of a new entry.
    EXPECT_EQ(color, Color(0, 0, 0, 1));

    auto box = Entry("r", Rect(1, 2, 3, 4));
    EXPECT_TRUE(box->TryGetRect(rect));
    EXPECT_EQ(rect, Rect(1, 2, 3, 4));
    EXPECT_FALSE(box->TryGetColor(color));
    // A string in the stored vector form is not parsed into a vector, although numeric strings are
    // parsed by TryGetInt and TryGetFloat.
    EXPECT_FALSE(Entry("s", std::string("1|2"))->TryGetVector2(v2));
}

TEST_F(MetaDataObjectTest, ObjectReads) {
    platform::SceneObject* go = engine->CreateObject("Chest");
    Marker* marker = go->AddComponent<Marker>();
    platform::Asset* asset = engine->AddAsset<platform::Asset>("Settings");

    platform::SceneObject* outGo = nullptr;
    platform::Component* outComp = nullptr;
    platform::Object* outObj = nullptr;

    nyxMetaData noReference;
    noReference.ResetToType(DataType::WorldObject);
    // The answer depends on the kind, so callers must also check the pointer: true with a null
    // object is a valid result here. The other two reads need a live object.
    EXPECT_TRUE(noReference.TryGetWorldObject(outGo)) << "a WorldObject entry answers even without a reference";
    EXPECT_EQ(outGo, nullptr);
    EXPECT_FALSE(noReference.TryGetAssetObject(outObj));
    EXPECT_FALSE(noReference.TryGetComponent(outComp));

    auto world = Entry("w", go);
    EXPECT_TRUE(world->TryGetWorldObject(outGo));
    EXPECT_EQ(outGo, go);
    // The asset read accepts a scene object too, since it hands out a plain Object.
    EXPECT_TRUE(world->TryGetAssetObject(outObj));
    EXPECT_EQ(outObj, go);
    EXPECT_FALSE(world->TryGetComponent(outComp));

    auto component = Entry("c", marker);
    EXPECT_TRUE(component->TryGetWorldObject(outGo));
    EXPECT_EQ(outGo, go) << "a component's scene object";
    EXPECT_TRUE(component->TryGetComponent(outComp));
    EXPECT_EQ(outComp, marker);
    EXPECT_TRUE(component->TryGetAssetObject(outObj));
    EXPECT_EQ(outObj, marker);

    auto settings = Entry("a", asset);
    EXPECT_EQ(settings->dataType, DataType::AssetObject);
    // An asset that is no component has no scene object to lead to, so only the asset read
    // succeeds.
    EXPECT_FALSE(settings->TryGetWorldObject(outGo));
    EXPECT_FALSE(settings->TryGetComponent(outComp));
    EXPECT_TRUE(settings->TryGetAssetObject(outObj));
    EXPECT_EQ(outObj, asset);

    bool b = true;
    EXPECT_FALSE(world->TryGetBool(b));
    EXPECT_EQ(world->ToString(), go->ToString());
    EXPECT_EQ(component->ToString(), marker->ToString());

    // Removed objects count as none everywhere.
    engine->DestroyNow(go);
    // The old address is put back so that the next read must overwrite it. It serves only as a
    // value here and is not dereferenced.
    outGo = go;
    EXPECT_TRUE(world->TryGetWorldObject(outGo));
    EXPECT_EQ(outGo, nullptr);
    EXPECT_FALSE(world->TryGetAssetObject(outObj));
    // The component went away together with its scene object, and the read through it fails
    // instead of returning true with null as the WorldObject entry does.
    EXPECT_FALSE(component->TryGetWorldObject(outGo));
    EXPECT_FALSE(component->TryGetComponent(outComp));
    EXPECT_FALSE(component->TryGetAssetObject(outObj));
    EXPECT_TRUE(world->GetValue().IsNone());
    EXPECT_EQ(world->ToString(), "");
    EXPECT_EQ(component->ToString(), "");
}

TEST_F(MetaDataObjectTest, SetValueWithObjects) {
    platform::SceneObject* go = engine->CreateObject("Door");
    Marker* marker = go->AddComponent<Marker>();
    auto e = Entry("o", go);
    EXPECT_EQ(e->dataType, DataType::WorldObject);
    EXPECT_EQ(e->GetValue().AsObject(), go);
    e->SetValue(marker);
    EXPECT_EQ(e->dataType, DataType::AssetObject);
    EXPECT_EQ(e->GetValue().AsObject(), marker);
    EXPECT_EQ(e->goValue.Get(), go) << "the other reference is left as it was";

    // The Variant is made while the object still exists; once the object is destroyed it must be
    // treated like a null reference.
    platform::Variant removed(go);
    engine->DestroyNow(go);
    // The fixture's log collects over the whole test, so it is emptied to tie the error to the
    // next call.
    log->Clear();
    e->SetValue(removed);
    EXPECT_TRUE(log->Contains(LogLevel::Error, kUnsupported));
    EXPECT_EQ(e->dataType, DataType::AssetObject);
}

TEST(MetaDataTest, ToStringOfEachKind) {
    // This is the display form, not the stored one: a bool shows as True where Encode writes 1,
    // and vectors gain brackets and commas.
    const std::pair<Variant, const char*> cases[] = {
        {true, "True"},
        {false, "False"},
        {int32_t{-3}, "-3"},
        {12345678.0f, "1.234568E+07"},
        {std::string("text"), "text"},
        {Vector2(1, 2.5f), "(1, 2.5)"},
        {Vector3(1, 2.5f, -3), "(1, 2.5, -3)"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Entry("t", value)->ToString(), text);
    // For rects and colours the expected text comes from the platform's own formatter, so this
    // pins the delegation and not the layout.
    EXPECT_EQ(Entry("t", Rect(1, 2, 3, 4))->ToString(), platform::ToText(Rect(1, 2, 3, 4)));
    EXPECT_EQ(Entry("t", Color(1, 0, 0, 1))->ToString(), platform::ToText(Color(1, 0, 0, 1)));
}

TEST(MetaDataTest, CopyTakesOnlyTheActiveValue) {
    auto original = Entry("label", std::string("north"));
    // Sets a field that does not belong to the String kind, to show that Copy does not carry it
    // over.
    original->intValue = 12;
    auto copy = original->Copy();
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->name, "label");
    EXPECT_EQ(copy->dataType, DataType::String);
    EXPECT_EQ(copy->stringValue, "north");
    EXPECT_EQ(copy->intValue, 0) << "inactive fields are those of a new entry";
    // Clear and not white: the copy starts from a new entry, not from one that went through
    // ResetToType.
    EXPECT_EQ(copy->colorValue, Color(0, 0, 0, 0));

    copy->SetValue(std::string("south"));
    EXPECT_EQ(original->stringValue, "north");
    copy->name = "other";
    EXPECT_EQ(original->name, "label");
}

// A carrier of metadata as graphs, nodes and quests are: it gives its map, the
// interface does the rest.
class Carrier : public nyxCommon::nyxMetaDataInterface {
public:
    // Returned by reference because the interface writes through it; with a copy, entries added by
    // SetMetaDataValue would be lost.
    nyxCommon::nyxMetaDataMap& AllMetaData() override { return map; }
    nyxCommon::nyxMetaDataMap map;
};

TEST(MetaDataTest, InterfaceOverTheMap) {
    Carrier c;
    // "b" goes in before "a" so that insertion order can be told from alphabetical order further
    // down.
    c.map.Set("b", Entry("b", int32_t{1}));
    c.map.Set("a", Entry("a", std::string("x")));
    EXPECT_EQ(c.GetMetaData("missing"), nullptr);
    EXPECT_TRUE(c.GetMetaDataValue("missing").IsNone());
    EXPECT_TRUE(c.GetMetaDataValue("b") == Variant(int32_t{1}));

    // The existing entry takes the new value and changes from String to Float. A missing key, as
    // with "new" below, gets a fresh entry named after the key.
    c.SetMetaDataValue("a", 2.0f);
    EXPECT_EQ(c.GetMetaData("a")->dataType, DataType::Float);
    c.SetMetaDataValue("new", Vector2(1, 2));
    ASSERT_NE(c.GetMetaData("new"), nullptr);
    EXPECT_EQ(c.GetMetaData("new")->name, "new");
    EXPECT_TRUE(c.GetMetaDataValue("new") == Variant(Vector2(1, 2)));

    std::vector<std::string> order;
    for (const auto& e : c.AllMetaDataList()) order.push_back(e->name);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "new"}));

    // Replacing an entry keeps its place.
    c.map.Set("b", Entry("b", false));
    EXPECT_EQ(c.AllMetaDataList().front()->dataType, DataType::Bool);
    EXPECT_EQ(c.map.size(), 3u);
}

TEST(MetaDataTest, SetMetaDataValueWithARefusedValueStillCreatesTheEntry) {
    Carrier c;
    LogCapture log;
    c.SetMetaDataValue("flag", Variant());
    EXPECT_TRUE(log.Contains(LogLevel::Error, kUnsupported));
    ASSERT_NE(c.GetMetaData("flag"), nullptr);
    EXPECT_EQ(c.GetMetaData("flag")->dataType, DataType::Bool);
    // The entry is created before the value is judged, so a refused value leaves a default Bool
    // entry behind and a later read gives false, not none.
    EXPECT_TRUE(c.GetMetaDataValue("flag") == Variant(false));
}

TEST(MetaDataTest, Registration) {
    // Must run before the lookups by name, which search what has been registered.
    nyxCommon::registerFoundationTypes(platform::Registry::Instance());
    const platform::TypeInfo* type = nyxCommon::nyxReflectionUtil::FindType("nyxCommon.nyxMetaData");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> fields;
    for (const auto* f : type->PublicFields()) fields.push_back(f->name);
    // Names and order are both compared, so adding, renaming or moving a registered field shows up
    // here.
    EXPECT_EQ(fields, (std::vector<std::string>{"dataType", "name", "boolValue", "intValue", "floatValue",
                                                "stringValue", "rectValue", "colorValue", "vect2Value",
                                                "vect3Value", "goValue", "uObjValue"}));
    const platform::TypeInfo& kinds = platform::TypeOf<DataType>();
    ASSERT_NE(kinds.EnumMemberOf(9), nullptr);
    EXPECT_EQ(kinds.EnumMemberOf(9)->name, "AssetObject");
    EXPECT_EQ(kinds.EnumMemberOf(4)->name, "Rect");
    const platform::TypeInfo* iface = nyxCommon::nyxReflectionUtil::FindType("nyxCommon.nyxMetaDataInterface");
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->isInterface);
}

}  // namespace
