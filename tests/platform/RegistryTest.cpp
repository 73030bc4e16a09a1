/*
 * Checks how the type registry describes, finds and fills component classes, using a small family
 * of test types: a base, a derived class that also implements an interface, and two unrelated
 * classes under one full name. RegisterTestTypes gives the registry their names, modules and
 * fields, and the fixture calls it before each test because the lookups by name depend on it. The
 * tests compare TypeInfo addresses, so two types with equal names still count as different.
 */
#include <gtest/gtest.h>

#include "tests/platform/Probe.h"

using namespace platform;

namespace {

class Talker {
    NYX_INTERFACE(Talker)
};

class BaseThing : public Component {
    NYX_CLASS(BaseThing, Component)
public:
    int32_t a = 0;
    std::string b;
};

// The initial values are part of the field test: after a refused write, c must still read as
// "World" and the inherited a as "0".
class DerivedThing : public BaseThing {
    NYX_CLASS(DerivedThing, BaseThing)
public:
    float z = 0;
    Space c = Space::World;
    int32_t cache = 0;
};

// Two classes under one full name in two modules.
class TwinA : public Component {
    NYX_CLASS(TwinA, Component)
};
class TwinB : public Component {
    NYX_CLASS(TwinB, Component)
};

// Runs once per test against the one Registry instance, so registering the same types again must
// not add fields or classes twice.
void RegisterTestTypes(Registry& r) {
    r.Builtin(TypeOf<Talker>(), "Test.Talker", "TestModule");
    r.Class<BaseThing>("Test.BaseThing", "TestModule").Field("a", &BaseThing::a).Field("b", &BaseThing::b);
    // NotSerialized applies to the field named just before it, here cache; z and c stay
    // serialized.
    r.Class<DerivedThing>("Test.DerivedThing", "TestModule")
        .Field("z", &DerivedThing::z)
        .Field("c", &DerivedThing::c)
        .Field("cache", &DerivedThing::cache)
        .NotSerialized()
        .Implements<Talker>();
    r.Class<TwinA>("Test.Twin", "TestModuleA");
    r.Class<TwinB>("Test.Twin", "TestModuleB");
}

class RegistryTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        RegisterTestTypes(Registry::Instance());
    }
};

TEST_F(RegistryTest, FieldsComeOwnFirstEachInDeclarationOrder) {
    RegisterTestTypes(Registry::Instance());  // a second registration changes nothing
    std::vector<std::string> names;
    std::vector<std::string> notSerialized;
    for (const FieldInfo* f : TypeOf<DerivedThing>().PublicFields()) {
        names.push_back(f->name);
        if (f->notSerialized) notSerialized.push_back(f->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"z", "c", "cache", "a", "b"}));
    EXPECT_EQ(notSerialized, std::vector<std::string>{"cache"});
    // Asking the derived type for an inherited field gives the base's entry, so declaringType
    // names the class that declared it, not the class that was asked.
    EXPECT_EQ(TypeOf<DerivedThing>().FindField("a")->declaringType, &TypeOf<BaseThing>());
}

TEST_F(RegistryTest, FieldsAreWrittenByNameWhenTheValueFits) {
    struct Case {
        const char* field;
        Variant value;
        bool ok;
        std::string error;
        std::string after;  // the field read back as text
    };
    // An enum field takes an int32 or an enum value, but not the enum's name as text. An empty
    // Variant clears a string, taking b from "before" to "". A float is refused for an integer
    // field even when it is whole, as 5.0f is.
    const Case cases[] = {
        {"a", Variant(int32_t{5}), true, "", "5"},
        {"c", Variant(int32_t{1}), true, "", "Self"},
        {"c", Variant::FromEnum(Space::Self), true, "", "Self"},
        {"b", Variant(), true, "", ""},
        {"a", Variant(5.0f), false, "Object of type 'System.Single' cannot be converted to type 'System.Int32'.", "0"},
        {"c", Variant("Self"), false, "Object of type 'System.String' cannot be converted to type 'Engine.Space'.",
         "World"},
        {"nope", Variant(int32_t{1}), false, "No public field or property named nope in Test.DerivedThing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.ToText());
        DerivedThing thing;
        thing.b = "before";
        std::string error;
        EXPECT_EQ(Registry::SetField(thing, c.field, c.value, &error), c.ok);
        EXPECT_EQ(error, c.error);
        // Reading the unknown field "nope" gives a value whose text is empty, so this check holds
        // for that case too.
        EXPECT_EQ(Registry::GetField(thing, c.field).ToText(), c.after);
    }
}

TEST_F(RegistryTest, BaseClassTests) {
    struct Case {
        const TypeInfo& type;
        const TypeInfo& other;
        bool expected;
    };
    // A type counts as a subclass of itself, and an interface counts as a base once Implements has
    // named it. That does not reach upwards: BaseThing is no Talker although DerivedThing is.
    const Case cases[] = {
        {TypeOf<DerivedThing>(), TypeOf<DerivedThing>(), true},
        {TypeOf<DerivedThing>(), TypeOf<BaseThing>(), true},
        {TypeOf<DerivedThing>(), TypeOf<Component>(), true},
        {TypeOf<DerivedThing>(), TypeOf<Object>(), true},
        {TypeOf<DerivedThing>(), TypeOf<Talker>(), true},
        {TypeOf<BaseThing>(), TypeOf<DerivedThing>(), false},
        {TypeOf<BaseThing>(), TypeOf<Talker>(), false},
        {TypeOf<TwinA>(), TypeOf<TwinB>(), false},
        {TypeOf<SceneObject>(), TypeOf<Component>(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type.IsSubclassOf(c.other), c.expected) << c.type.fullName << " of " << c.other.fullName;
    }
}

TEST_F(RegistryTest, ClassesAreFoundByTheirExactFullName) {
    Registry& r = Registry::Instance();
    EXPECT_EQ(r.Find("Test.DerivedThing", "TestModule"), &TypeOf<DerivedThing>());
    EXPECT_EQ(r.Find("Test.DerivedThing", "Engine"), nullptr);
    EXPECT_EQ(r.Find("Test.Twin", "TestModuleB"), &TypeOf<TwinB>());
    EXPECT_EQ(r.FindAnywhere("Test.Twin"), &TypeOf<TwinA>()) << "modules are searched in load order";
    EXPECT_EQ(r.FindAnywhere("Engine.SceneObject"), &TypeOf<SceneObject>());
    // Near misses: no namespace, other letter case, a trailing space, an unknown name. Each must
    // give null instead of the closest match.
    for (const char* guess : {"DerivedThing", "test.derivedthing", "Test.DerivedThing ", "Test.Missing"}) {
        EXPECT_EQ(r.FindAnywhere(guess), nullptr) << guess;
    }

    const TypeInfo* found = r.FindAnywhere("Test.DerivedThing");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->shortName, "DerivedThing");
    EXPECT_EQ(found->nameSpace, "Test");
    // AddComponent gets nothing but the TypeInfo, so the cast shows that the registered class
    // itself was made. A null result would fail the check as well.
    Component* made = engine->CreateObject("O")->AddComponent(*found);
    EXPECT_NE(dynamic_cast<DerivedThing*>(made), nullptr);
}

}  // namespace
