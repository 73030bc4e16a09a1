/*
 * Checks how a Variant turns into text, how it compares with another, and what it becomes once the
 * scene object or component it refers to is removed. The first two tests run tables whose rows
 * pair values with the expected outcome, so a new kind of value needs a row and no new code. The
 * last test follows two variants through one removal on the fixture's engine.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/platform/Probe.h"

using namespace platform;

namespace {

class VariantTest : public platformtest::PlatformTest {};

TEST_F(VariantTest, TextOfEachKind) {
    struct Case {
        Variant value;
        std::string text;
    };
    // A third comes out with seven digits as a float and fifteen as a double. The long is -(2^53 +
    // 1), which a double can't hold, so a detour through double would change its last digit. The
    // enum value 7 has no member name to show and falls back to its number.
    const Case cases[] = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(int32_t{-42}), "-42"},
        {Variant(0.5f), "0.5"},
        {Variant(1.0f / 3.0f), "0.3333333"},
        {Variant(1e7f), "1E+07"},
        {Variant(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {Variant(uint8_t{200}), "200"},
        {Variant(u'\u00e9'), "\u00e9"},
        {Variant(int64_t{-9007199254740993}), "-9007199254740993"},
        {Variant(0.1), "0.1"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant("text"), "text"},
        {Variant(std::string()), ""},
        {Variant(Vector2(1, 2.5f)), "(1, 2.5)"},
        {Variant(Vector3(1, 2, 3)), "(1, 2, 3)"},
        {Variant(Color(1, 0, 0, 1)), "RGBA(1, 0, 0, 1)"},
        {Variant(Rect(0, 1, 2, 3)), "(x:0, y:1, width:2, height:3)"},
        {Variant::FromEnum(Space::Self), "Self"},
        {Variant(EnumValue{&TypeOf<Space>(), 7}), "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToText(), c.text);
    }
}

TEST_F(VariantTest, EqualityOfEachKind) {
    // Both objects get the same name, so a comparison by name instead of by identity would show up
    // in the table.
    SceneObject* a = engine->CreateObject("Same");
    SceneObject* b = engine->CreateObject("Same");
    auto list = std::make_shared<VariantList>();
    struct Case {
        const char* label;
        Variant left;
        Variant right;
        bool equal;
    };
    // Kinds must match before values count: 3 as an int and 3 as a long differ. A shared list
    // equals itself, but not another list that is just as empty.
    const Case cases[] = {
        {"none", Variant(), Variant(), true},
        {"none and zero", Variant(), Variant(int32_t{0}), false},
        {"none and empty text", Variant(), Variant(""), false},
        {"ints", Variant(int32_t{3}), Variant(int32_t{3}), true},
        {"different ints", Variant(int32_t{3}), Variant(int32_t{4}), false},
        {"int and long", Variant(int32_t{3}), Variant(int64_t{3}), false},
        {"float and double", Variant(0.5f), Variant(0.5), false},
        {"texts", Variant("a"), Variant(std::string("a")), true},
        {"texts differ in case", Variant("a"), Variant("A"), false},
        {"vectors", Variant(Vector3(1, 2, 3)), Variant(Vector3(1, 2, 3)), true},
        {"vectors differ", Variant(Vector3(1, 2, 3)), Variant(Vector3(1, 2, 4)), false},
        {"enums", Variant::FromEnum(Space::Self), Variant::FromEnum(Space::Self), true},
        {"enum and int", Variant::FromEnum(Space::Self), Variant(int32_t{1}), false},
        {"one object", Variant(a), Variant(Ref<SceneObject>(a)), true},
        {"two objects of one name", Variant(a), Variant(b), false},
        {"one plain object", Variant(list), Variant(list), true},
        {"two plain objects", Variant(list), Variant(std::make_shared<VariantList>()), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.left.Equals(c.right), c.equal) << c.label;
        // Asked the other way round as well, because mixed pairs such as float and double must
        // give the same answer from either side.
        EXPECT_EQ(c.right.Equals(c.left), c.equal) << c.label;
    }
}

TEST_F(VariantTest, ARemovedObjectIsNone) {
    SceneObject* o = engine->CreateObject("Gone");
    Component* c = o->AddComponent<platformtest::Probe>();
    Variant object(o);
    Variant component(c);
    EXPECT_TRUE(object.HasValue());
    EXPECT_EQ(object.Type(), &TypeOf<SceneObject>());
    EXPECT_EQ(object.ToText(), o->ToString());
    EXPECT_EQ(component.AsObject<platformtest::Probe>(), c);

    // Removing the object takes its component along, so both variants must turn into none. From
    // here on only the variants are used, not o or c.
    engine->DestroyNow(o);
    for (const Variant* v : {&object, &component}) {
        EXPECT_TRUE(v->IsNone());
        EXPECT_EQ(v->AsObject(), nullptr);
        EXPECT_EQ(v->Type(), nullptr);
        EXPECT_EQ(v->ToText(), "");
        EXPECT_TRUE(v->Equals(Variant()));
    }
}

}  // namespace
