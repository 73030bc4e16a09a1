/*
 * Checks how nyxReflectionUtil::FindType turns a text into a registered type. It tries a fixed
 * series of forms, from the full name in particular modules to added namespaces and a walk over
 * the loaded modules, and the first match wins. Hits and the module list are kept between calls,
 * so the tests register types, look them up and clear that state in a deliberate order.
 */
#include <gtest/gtest.h>

#include "foundation/FoundationTypes.h"
#include "foundation/Modules.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Registry.h"

using nyxCommon::nyxReflectionUtil;
using platform::Registry;
using platform::TypeInfo;
using platform::TypeOf;

namespace {

// The classes need no content: each is a distinct type whose TypeInfo address shows which
// registration a lookup reached.
#define TEST_CLASS(Name)                    \
    class Name : public platform::Reflected { \
        NYX_CLASS(Name, platform::Reflected)  \
    };

TEST_CLASS(CommonTestNode)
TEST_CLASS(CirqTestBlock)
TEST_CLASS(CirqBareBlock)
TEST_CLASS(GameThing)
TEST_CLASS(RpgThing)
TEST_CLASS(TolqBare)
TEST_CLASS(TolqNamespaced)
TEST_CLASS(ScriptThing)
TEST_CLASS(DupInCirq)
TEST_CLASS(DupInCommon)
TEST_CLASS(TwinInScript)
TEST_CLASS(TwinInEngine)
TEST_CLASS(ShadowInCommon)
TEST_CLASS(ShadowInScript)
TEST_CLASS(LateCommon)
TEST_CLASS(LateScript)
TEST_CLASS(LateModuleWidget)

class FindTypeTest : public ::testing::Test {
protected:
    // Each type is registered so that a particular form of lookup reaches it. Dup, Twin and Shadow
    // exist under two registrations each, to show which form is tried first.
    void SetUp() override {
        Registry& r = Registry::Instance();
        nyxCommon::registerFoundationTypes(r);
        r.Class<CommonTestNode>("nyxCommon.TestNode", "nyxCommon");
        r.Class<CirqTestBlock>("nyxCirqKit.TestBlock", "nyxCirq");
        r.Class<CirqBareBlock>("BareBlock", "nyxCirq");
        r.Class<GameThing>("nyxGame.GameThing", "nyxGame");
        r.Class<RpgThing>("nyxGame.RpgThing", "nyxRPG");
        r.Class<TolqBare>("TolqBare", "Tolq");
        r.Class<TolqNamespaced>("Tolq.TolqNs", "Tolq");
        r.Class<ScriptThing>("ScriptThing", "Murkhall");
        r.Class<DupInCirq>("nyxCirqKit.Dup", "nyxCirq");
        r.Class<DupInCommon>("nyxCommon.Dup", "nyxCommon");
        r.Class<TwinInScript>("Twin", "Murkhall");
        r.Class<TwinInEngine>("Engine.Twin", "Engine");
        r.Class<ShadowInCommon>("Shadow", "nyxCommon");
        r.Class<ShadowInScript>("Shadow", "Murkhall");
        // Comes last, so that lookups in the test start without earlier hits and build the module
        // list from the current registry.
        nyxReflectionUtil::ClearCacheForTests();
    }
};

struct LookupCase {
    const char* name;
    const TypeInfo* expected;
};

// The names are chosen so that each is found by the form noted beside it. "TestNode", for example,
// matches only once the module's short name is put in front, as "nyxCommon.TestNode".
TEST_F(FindTypeTest, EachProbeFindsItsForm) {
    const LookupCase cases[] = {
        {"nyxCommon.TestNode", &TypeOf<CommonTestNode>()},   // full name in the foundation's module
        {"System.Int32", &TypeOf<int32_t>()},                // full name in the base library
        {"ScriptThing", &TypeOf<ScriptThing>()},             // game-script module
        {"Engine.Vector3", &TypeOf<platform::Vector3>()},    // engine module, as given
        {"Vector3", &TypeOf<platform::Vector3>()},           // engine namespace added
        {"BareBlock", &TypeOf<CirqBareBlock>()},             // ",nyxCirq"
        {"TestBlock", &TypeOf<CirqTestBlock>()},             // "nyxCirqKit." + ",nyxCirq"
        {"GameThing", &TypeOf<GameThing>()},                 // "nyxGame." + ",nyxGame"
        {"RpgThing", &TypeOf<RpgThing>()},                   // "nyxGame." + ",nyxRPG"
        {"TolqBare", &TypeOf<TolqBare>()},                   // name in every loaded module
        {"TestNode", &TypeOf<CommonTestNode>()},             // module short name as namespace
        {"TolqNs", &TypeOf<TolqNamespaced>()},               // same, in a later module
    };
    for (const auto& c : cases) EXPECT_EQ(nyxReflectionUtil::FindType(c.name), c.expected) << c.name;
}

// Each short name fits two types. "Shadow" goes to the foundation's module before the script
// module, "Twin" to the script module before the engine namespace is added, and "Dup" to the
// nyxCirqKit form before the walk over modules. The full name still reaches the other Dup.
TEST_F(FindTypeTest, EarlierProbesWin) {
    EXPECT_EQ(nyxReflectionUtil::FindType("Shadow"), &TypeOf<ShadowInCommon>());
    EXPECT_EQ(nyxReflectionUtil::FindType("Twin"), &TypeOf<TwinInScript>());
    EXPECT_EQ(nyxReflectionUtil::FindType("Dup"), &TypeOf<DupInCirq>());
    EXPECT_EQ(nyxReflectionUtil::FindType("nyxCommon.Dup"), &TypeOf<DupInCommon>());
}

// The text after the first comma names the module, and further parts such as version and culture
// don't prevent a match. A full name paired with the wrong module gives null; it is not searched
// for elsewhere.
TEST_F(FindTypeTest, ModuleQualifiedNames) {
    const LookupCase cases[] = {
        {"nyxCirqKit.TestBlock,nyxCirq", &TypeOf<CirqTestBlock>()},
        {"nyxCirqKit.TestBlock, nyxCirq, Version=1.0.0.0, Culture=neutral", &TypeOf<CirqTestBlock>()},
        {"Shadow,Murkhall", &TypeOf<ShadowInScript>()},
        // Not in the named module; the cirq probe then adds its namespace.
        {"TestBlock,nyxCirq", &TypeOf<CirqTestBlock>()},
        {"nyxCirqKit.TestBlock,nyxCommon", nullptr},
        {"nyxCirqKit.TestBlock,NoSuchModule", nullptr},
        {"nyxCommon.TestNode,", nullptr},
        {",nyxCommon", nullptr},
        {",", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(nyxReflectionUtil::FindType(c.name), c.expected) << c.name;
}

// Case, spaces and stray dots all count; the text is neither trimmed nor folded.
TEST_F(FindTypeTest, NamesCompareExactly) {
    const char* misses[] = {"", "nyxcommon.TestNode", "testnode", "TestNode ", " TestNode", "nyxCommon.", ".TestNode",
                            "DoesNotExistAnywhere"};
    for (const char* name : misses) EXPECT_EQ(nyxReflectionUtil::FindType(name), nullptr) << '"' << name << '"';
}

// Only hits may be cached. If a miss were kept, a type registered after the first request could
// not be found.
TEST_F(FindTypeTest, MissesAreProbedAgainAndHitsAreCachedUnderTheAskedText) {
    Registry& r = Registry::Instance();
    EXPECT_EQ(nyxReflectionUtil::FindType("Later"), nullptr);
    EXPECT_EQ(nyxReflectionUtil::FindType("Later"), nullptr);

    r.Class<LateCommon>("nyxCommon.Later", "nyxCommon");
    // Found through the walk over modules, as "nyxCommon.Later", which is one of the last forms
    // tried.
    EXPECT_EQ(nyxReflectionUtil::FindType("Later"), &TypeOf<LateCommon>());

    // A type that an earlier probe would now find does not displace the cached hit...
    r.Class<LateScript>("Later", "Murkhall");
    EXPECT_EQ(nyxReflectionUtil::FindType("Later"), &TypeOf<LateCommon>());
    // ...but a different text is its own lookup.
    EXPECT_EQ(nyxReflectionUtil::FindType("Later,Murkhall"), &TypeOf<LateScript>());

    // With the cached hit gone, the same text runs through the forms again, and the script module
    // now matches before the walk is reached.
    nyxReflectionUtil::ClearCacheForTests();
    EXPECT_EQ(nyxReflectionUtil::FindType("Later"), &TypeOf<LateScript>());
}

TEST_F(FindTypeTest, ModuleListIsBuiltOnceAndNotRefreshed) {
    Registry& r = Registry::Instance();
    // Even a failed lookup gets as far as the walk over modules, and so fixes the list before
    // LateMod is added.
    ASSERT_EQ(nyxReflectionUtil::FindType("NothingByThisName"), nullptr);  // builds the module list

    r.AddModule("LateMod", "LateMod, Version=2.0.0.0, Culture=neutral", "LateMod");
    r.Class<LateModuleWidget>("LateMod.Widget", "LateMod");
    // "Widget" can match only as "LateMod.Widget" during the walk, and the kept list doesn't
    // contain LateMod yet.
    EXPECT_EQ(nyxReflectionUtil::FindType("Widget"), nullptr);
    // The probe that names its module does not depend on the list.
    EXPECT_EQ(nyxReflectionUtil::FindType("LateMod.Widget,LateMod"), &TypeOf<LateModuleWidget>());

    // Clearing drops the module list along with the hits, so the next lookup builds it with
    // LateMod included.
    nyxReflectionUtil::ClearCacheForTests();
    EXPECT_EQ(nyxReflectionUtil::FindType("Widget"), &TypeOf<LateModuleWidget>());
}

TEST(FoundationTypes, RegistrationAddsTheModulesInLoadOrderOnce) {
    Registry& r = Registry::Instance();
    nyxCommon::registerFoundationTypes(r);
    nyxCommon::registerFoundationTypes(r);
    std::vector<std::string> names;
    for (const auto& m : r.Modules()) names.push_back(m->name);
    const std::vector<std::string> expected = {"CoreLib", "Engine", "nyxCommon", "nyxCirq",
                                               "nyxGame", "nyxRPG", "Tolq",      "Murkhall"};
    // Other tests may have added modules such as LateMod, so only the first eight are compared.
    // The size is checked first, because resize would pad a shorter list with empty names.
    ASSERT_GE(names.size(), expected.size());
    names.resize(expected.size());
    EXPECT_EQ(names, expected);
}

}  // namespace
