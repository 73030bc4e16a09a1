/*
 * Checks how save providers turn typed values into texts and back, and how the global object comes
 * by its provider. A typed write ends as one string under its key, and a typed read parses that
 * string or gives the caller's default. The first tests run this over a provider that keeps its
 * strings in a map, and over one that overrides only the string operations. The later ones let the
 * global object create its provider and work on the real preference store in a temporary
 * directory. That directory has to be set before the store is used and reset before it goes away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "services/GameGlobal.h"
#include "services/LoadSave_PrefStore.h"
#include "tests/services/ServicesTestUtil.h"

using namespace nyxGame;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
using servicestest::MemoryProvider;

namespace {

// Runs one provider over a map, without a global object, so the tests can see and plant the exact
// stored texts. The component belongs to its scene object, so the pointer is good only while the
// engine of the fixture lives.
class ProviderTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        servicestest::RegisterServicesTestTypes();
        p = engine->CreateObject("Provider")->AddComponent<MemoryProvider>();
    }
    MemoryProvider* p = nullptr;
};

TEST_F(ProviderTest, TypedWritesGiveTheStoredTexts) {
    // The smallest int is written as a subtraction because 2147483648 doesn't fit an int, and the
    // minus sign would be applied only after the literal is read.
    p->SetInt("i", -2147483647 - 1);
    // Single floats keep up to seven digits and change to an exponent for large values, unlike the
    // parts of a vector below.
    p->SetFloat("f", 1e7f);
    p->SetFloat("g", 1.0f / 3.0f);
    p->SetBool("t", true);
    p->SetBool("n", false);
    // Vector and rect parts have three decimals and commas between thousands, joined by a bar.
    // 2.0625 lies exactly halfway and becomes 2.063, so halves go away from zero. 999999.9f is
    // really 999999.875 as a float, which is why that number appears.
    p->SetVector2("v2", Vector2(1234.5f, -0.25f));
    p->SetVector3("v3", Vector3(0.0004f, 1234.5f, -2));
    p->SetVector4("v4", Vector4(-0.0005f, 2.0625f, 999999.9f, 0));
    p->SetRect("r", Rect(0.5f, -1, 1920, 1080));
    const std::map<std::string, std::string, std::less<>> expected = {
        {"i", "-2147483648"},
        {"f", "1E+07"},
        {"g", "0.3333333"},
        {"t", "1"},
        {"n", "0"},
        {"v2", "1,234.500|-0.250"},
        {"v3", "0.000|1,234.500|-2.000"},
        {"v4", "-0.001|2.063|999,999.875|0.000"},
        {"r", "0.500|-1.000|1,920.000|1,080.000"},
    };
    // The whole map is compared, so an extra key written on the side would fail as well.
    EXPECT_EQ(p->texts, expected);
}

TEST_F(ProviderTest, TypedReadsGiveTheDefaultForTextsThatDoNotReadAsTheType) {
    // One stored text with the result of reading it as several types. An empty text that is
    // present and a key that is absent are different cases, told apart by the second field.
    struct Case {
        std::string text;
        bool present;
        int32_t i;          // GetInt with default -1
        float f;            // GetFloat with default -1
        bool bTrue;         // GetBool with default true
        Vector2 v2;         // default (-1, -1)
        Vector3 v3;         // default (-1, -1, -1)
    };
    const Vector2 d2(-1, -1);
    const Vector3 d3(-1, -1, -1);
    // A stored text reads as true only if it is "1", and the default counts only for an absent
    // key. "2147483648" is one above the int range, so GetInt gives -1 while GetFloat still reads
    // it. A vector needs its own number of good parts and ignores what follows:
    // "1,234.500|-0.250|x" is a good Vector2 but no Vector3. One bad part gives the whole default,
    // not a mix.
    const std::vector<Case> cases = {
        {"", false, -1, -1, true, d2, d3},
        {"", true, -1, -1, false, d2, d3},
        {"1", true, 1, 1, true, d2, d3},
        {"true", true, -1, -1, false, d2, d3},
        {"1.5", true, -1, 1.5f, false, d2, d3},
        {"2", true, 2, 2, false, d2, d3},
        {" 12 ", true, 12, 12, false, d2, d3},
        {"2147483648", true, -1, 2147483648.0f, false, d2, d3},
        {"1,234.5", true, -1, 1234.5f, false, d2, d3},
        {"0x10", true, -1, -1, false, d2, d3},
        {"1.000|2.000", true, -1, -1, false, Vector2(1, 2), d3},
        {"1.000|2.000|3.000", true, -1, -1, false, Vector2(1, 2), Vector3(1, 2, 3)},
        {"1,234.500|-0.250|x", true, -1, -1, false, Vector2(1234.5f, -0.25f), d3},
        {"1.000|x|3.000", true, -1, -1, false, d2, d3},
        {"1.000|", true, -1, -1, false, d2, d3},
        {"|1.000", true, -1, -1, false, d2, d3},
        {"1.000;2.000", true, -1, -1, false, d2, d3},
        {"1.000|2.000|", true, -1, -1, false, Vector2(1, 2), d3},
    };
    for (const Case& c : cases) {
        p->texts.clear();
        if (c.present) p->texts["k"] = c.text;
        SCOPED_TRACE("text [" + c.text + "]" + (c.present ? "" : " missing"));
        EXPECT_EQ(p->GetInt("k", -1), c.i);
        EXPECT_EQ(p->GetFloat("k", -1), c.f);
        // The default is true so that an absent key (true) can be told from a stored text that
        // isn't "1" (false).
        EXPECT_EQ(p->GetBool("k", true), c.bTrue);
        EXPECT_EQ(p->GetVector2("k", d2), c.v2);
        EXPECT_EQ(p->GetVector3("k", d3), c.v3);
    }
    p->texts.clear();
    EXPECT_FALSE(p->GetBool("missing", false));
    // Three parts are too few for a type of four, so the default comes back whole. With five parts
    // the first four count and the last is ignored.
    p->texts["k"] = "1|2|3";
    EXPECT_EQ(p->GetVector4("k", Vector4(9, 9, 9, 9)), Vector4(9, 9, 9, 9));
    EXPECT_EQ(p->GetRect("k", Rect(9, 9, 9, 9)), Rect(9, 9, 9, 9));
    p->texts["k"] = "1|2|3|4|5";
    EXPECT_EQ(p->GetRect("k", {}), Rect(1, 2, 3, 4));
}

TEST_F(ProviderTest, TypedValuesRoundTrip) {
    for (int32_t v : {0, -1, 7, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        p->SetInt("k", v);
        // The default 99 is not among the values tried, so a read that fell back to it would fail.
        EXPECT_EQ(p->GetInt("k", 99), v);
    }
    for (float v : {0.0f, -0.5f, 1e-5f, 1e7f, 3.4e38f, std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        p->SetFloat("k", v);
        // Compared exactly: the text must hold enough digits to give the same float back. Infinity
        // equals itself, so it can go through the same check.
        EXPECT_EQ(p->GetFloat("k", 99), v) << p->texts["k"];
    }
    p->SetFloat("k", std::numeric_limits<float>::quiet_NaN());
    // NaN is not equal to itself and needs its own test.
    EXPECT_TRUE(std::isnan(p->GetFloat("k", 0)));
    for (bool v : {true, false}) {
        p->SetBool("k", v);
        // The default is the opposite of the stored value, so falling back can't pass.
        EXPECT_EQ(p->GetBool("k", !v), v);
    }
    // Vectors keep three decimals.
    p->SetVector3("k", Vector3(0.0004f, 1234.5f, -2));
    EXPECT_EQ(p->GetVector3("k", {}), Vector3(0, 1234.5f, -2));
    // The large value goes through the text with its thousands commas and comes back exactly,
    // while 0.1234 is cut to 0.123 by the three decimals. The values of the two writes after this
    // one fit into three decimals and lose nothing.
    p->SetVector2("k", Vector2(-1e9f, 0.1234f));
    EXPECT_EQ(p->GetVector2("k", {}), Vector2(-1e9f, 0.123f));
    p->SetVector4("k", Vector4(1, -2, 3.25f, -4.125f));
    EXPECT_EQ(p->GetVector4("k", {}), Vector4(1, -2, 3.25f, -4.125f));
    p->SetRect("k", Rect(10, 20, 640.5f, 480));
    EXPECT_EQ(p->GetRect("k", {}), Rect(10, 20, 640.5f, 480));
}

TEST_F(ProviderTest, BaseProviderStoresNothingAndReadsTheDefaults) {
    // The base class itself can be added as a component. Its writes are accepted and dropped, and
    // the false written to "b" doesn't show: the read gives the default true.
    auto* base = engine->CreateObject("Base")->AddComponent<LoadSaveProviderBase>();
    base->SetString("k", "v");
    base->SetBool("b", false);
    EXPECT_FALSE(base->HasKey("k"));
    EXPECT_EQ(base->GetString("k", "d"), "d");
    EXPECT_TRUE(base->GetBool("b", true));
    EXPECT_EQ(base->GetVector2("k", Vector2(3, 4)), Vector2(3, 4));
}

// A replacement that overrides the string operations and nothing else, so
// absence is told through GetString alone.
class StringsOnlyProvider : public LoadSaveProviderBase {
public:
    std::map<std::string, std::string, std::less<>> texts;
    void SetString(std::string_view key, std::string_view value) override { texts[std::string(key)] = value; }
    // Returning the default is the only way this class shows that a key is absent.
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        auto it = texts.find(key);
        return it == texts.end() ? std::string(defaultValue) : it->second;
    }
};

TEST_F(ProviderTest, LookupTellsAMissingKeyFromAnyStoredText) {
    // Lives on the stack without a scene object, which is enough for the string operations and the
    // typed calls built on them.
    StringsOnlyProvider strings;
    LoadSaveProviderBase* const providers[] = {p, &strings};
    for (LoadSaveProviderBase* provider : providers) {
        SCOPED_TRACE(provider == p ? "own lookup" : "through GetString");
        // The empty and one-character texts are ones that a lookup through GetString might itself
        // pass as a default. Each of them must still come back as stored and not as absent.
        for (const std::string& text : {std::string(), std::string("\x01"), std::string("0"), std::string("1")}) {
            provider->SetString("k", text);
            EXPECT_EQ(provider->FindString("k"), std::optional<std::string>(text));
        }
        EXPECT_EQ(provider->FindString("missing"), std::nullopt);
        provider->SetString("e", "");
        // A key with an empty text exists, so it reads as false and the default true is not used.
        // The absent key on the next line does give the default.
        EXPECT_FALSE(provider->GetBool("e", true));
        EXPECT_TRUE(provider->GetBool("missing", true));
    }
}

TEST_F(ProviderTest, ProviderSwitchesItsObjectOff) {
    // No frame has run since the component was added, so the object was switched off while being
    // set up. Reads and writes don't depend on the object being active.
    EXPECT_FALSE(p->gameObject().activeSelf());
    p->SetInt("k", 3);
    EXPECT_EQ(p->GetInt("k", 0), 3);
}

// Adds the real preference store, placed in a temporary directory, to the fixture with the global
// object.
class ProviderSelectionTest : public servicestest::KeyStoreFixture {
protected:
    void SetUp() override {
        KeyStoreFixture::SetUp();
        platform::PreferenceStore::SetDataDirectory(dir.path());
        // Profile and slot start at values other than those a new provider leaves behind, so the
        // reset to 0 and -1 and the new main key "0.-1" can be seen.
        global->loadSaveProfileIdx = 2;
        global->loadSaveSlot = 5;
        global->UpdateMainKey();
    }
    void TearDown() override {
        // Done while the directory member still exists, since that is destroyed only after
        // TearDown.
        platform::PreferenceStore::SetDataDirectory("");
        KeyStoreFixture::TearDown();
    }
    servicestest::TempDir dir;
};

TEST_F(ProviderSelectionTest, WithoutBlueprintTheBuiltInProviderIsASwitchedOffChild) {
    global->CreateLoadSaveProvider(nullptr);
    LoadSaveProviderBase* made = global->loadSaveProvider.Get();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<LoadSave_PrefStore*>(made), nullptr);
    EXPECT_EQ(made->gameObject().name(), "LoadSave Provider");
    EXPECT_EQ(made->gameObject().parent(), &global->gameObject());
    EXPECT_FALSE(made->gameObject().activeSelf());
    // Creating the provider also puts profile and slot back to their start values and rebuilds the
    // main key from them.
    EXPECT_EQ(global->loadSaveProfileIdx, 0);
    EXPECT_EQ(global->loadSaveSlot, -1);
    EXPECT_EQ(global->loadSaveMainKey, "0.-1");
}

TEST_F(ProviderSelectionTest, BlueprintProviderIsUsedAndLoadedOnce) {
    platform::SceneObject* fab = engine->CreateBlueprint("Custom Provider");
    fab->AddComponent<MemoryProvider>();
    global->CreateLoadSaveProvider(fab);
    auto* made = dynamic_cast<MemoryProvider*>(global->loadSaveProvider.Get());
    ASSERT_NE(made, nullptr);
    // The count starts at 0 in the new component, so 1 means that the creation called Load exactly
    // once.
    EXPECT_EQ(made->loads, 1);
    EXPECT_EQ(made->gameObject().name(), "LoadSave Provider");
    EXPECT_EQ(made->gameObject().parent(), &global->gameObject());
    EXPECT_FALSE(made->gameObject().activeSelf());
}

TEST_F(ProviderSelectionTest, BlueprintWithoutProviderGivesTheBuiltInOneAndItsCopyStays) {
    platform::SceneObject* fab = engine->CreateBlueprint("Not A Provider");
    global->CreateLoadSaveProvider(fab);
    EXPECT_NE(dynamic_cast<LoadSave_PrefStore*>(global->loadSaveProvider.Get()), nullptr);
    // The blueprint is copied before it is known to hold no provider, and the copy remains in the
    // engine under its own name.
    EXPECT_NE(engine->Find("Not A Provider (copy)"), nullptr);
}

// The built-in provider over the preference store, across a restart.
TEST_F(ProviderSelectionTest, PrefStoreProviderKeepsTextsAcrossARestart) {
    global->CreateLoadSaveProvider(nullptr);
    // The same provider object is used across the reopening below, so it has to reach the new
    // store on its next call.
    LoadSaveProviderBase& prov = *global->loadSaveProvider;
    prov.SetVector3("0.1.pos", Vector3(1.5f, -2, 3));
    // A key with quotes and SQL in it must be handled as plain text and harm neither itself nor
    // the other keys.
    prov.SetString("'; DROP TABLE prefs; --", "kept");
    // Written past the provider, straight into the store, to show further down that both work on
    // the same set of keys.
    platform::PreferenceStore::Shared().SetInt("foreign", 1);
    // Saved before the store is dropped, as the texts must be on disk to be found after the
    // reopening.
    prov.Save();
    platform::PreferenceStore::SetDataDirectory(dir.path());  // drops the open store, as a restart does
    EXPECT_EQ(prov.GetVector3("0.1.pos", {}), Vector3(1.5f, -2, 3));
    EXPECT_EQ(prov.GetString("'; DROP TABLE prefs; --", ""), "kept");
    EXPECT_TRUE(prov.HasKey("foreign"));

    prov.DeleteKey("0.1.pos");
    EXPECT_FALSE(prov.HasKey("0.1.pos"));
    // This empties the entire store, including the key that the provider didn't write. The
    // deletion is saved and the store reopened to show that it lasts.
    prov.DeleteAll();
    prov.Save();
    platform::PreferenceStore::SetDataDirectory(dir.path());
    EXPECT_FALSE(prov.HasKey("foreign"));
    EXPECT_EQ(platform::PreferenceStore::Shared().Count(), 0u);
}

// The built-in provider's lookup: a key the store holds as another kind
// reads as missing, as GetString gives its default for it.
TEST_F(ProviderSelectionTest, PrefStoreLookupReadsAKeyOfAnotherKindAsMissing) {
    global->CreateLoadSaveProvider(nullptr);
    LoadSaveProviderBase& prov = *global->loadSaveProvider;
    platform::PreferenceStore::Shared().SetInt("n", 1);
    // An empty text is still a present key: the lookup gives an empty string for it, not nothing.
    prov.SetString("s", "");
    EXPECT_EQ(prov.FindString("n"), std::nullopt);
    EXPECT_EQ(prov.FindString("s"), std::optional<std::string>(""));
    EXPECT_EQ(prov.FindString("missing"), std::nullopt);
    EXPECT_TRUE(prov.GetBool("n", true));
    EXPECT_FALSE(prov.GetBool("s", true));
}

}  // namespace

// The built-in provider lends its texts to the typed reads; a provider that
// does not goes through GetString. Both read every text alike.
TEST_F(ProviderSelectionTest, TypedReadsAgreeWhetherTheTextIsLentOrCopied) {
    auto* lending = engine->CreateObject("Lending")->AddComponent<LoadSave_PrefStore>();
    StringsOnlyProvider copying;
    // A mix of texts that read as some of the types, as none, or only in part, such as "1|2|3",
    // which has enough parts for a Vector3 but not for a Vector4 or a rect.
    const char* const texts[] = {"", "0", "1", "12", "-7x", "2.5", "1,234.500|-0.250", "1|2|3", "1|2|3|4", "x"};
    int n = 0;
    for (const char* text : texts) {
        const std::string key = "k" + std::to_string(n++);
        lending->SetString(key, text);
        copying.SetString(key, text);
    }
    lending->SetInt("typed", 5);  // stored as its text, like every typed write
    copying.SetInt("typed", 5);
    // Runs one step past the last text on purpose. With ten texts, i = 10 takes the key "missing",
    // so the defaults are compared too.
    for (int i = 0; i <= n; ++i) {
        const std::string key = i < n ? "k" + std::to_string(i) : "missing";
        SCOPED_TRACE(key);
        EXPECT_EQ(lending->GetInt(key, -1), copying.GetInt(key, -1));
        EXPECT_EQ(lending->GetBool(key, true), copying.GetBool(key, true));
        const float lf = lending->GetFloat(key, -1.5f), cf = copying.GetFloat(key, -1.5f);
        // Two NaN results count as agreeing, although they don't compare as equal.
        EXPECT_TRUE(lf == cf || (std::isnan(lf) && std::isnan(cf)));
        EXPECT_EQ(lending->GetVector2(key, Vector2(9, 9)), copying.GetVector2(key, Vector2(9, 9)));
        EXPECT_EQ(lending->GetVector3(key, Vector3(9, 9, 9)), copying.GetVector3(key, Vector3(9, 9, 9)));
        EXPECT_EQ(lending->GetVector4(key, Vector4(9, 9, 9, 9)), copying.GetVector4(key, Vector4(9, 9, 9, 9)));
        EXPECT_EQ(lending->GetRect(key, Rect(9, 9, 9, 9)), copying.GetRect(key, Rect(9, 9, 9, 9)));
    }
    // Agreement alone would also hold if both gave the default, so this value is checked by
    // itself.
    EXPECT_EQ(lending->GetInt("typed", 0), 5);
}
