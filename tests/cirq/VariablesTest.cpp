// Variable scopes: the persistence text (writing, reading, damaged input),
// the local table, the global store made from a blueprint, and its answers
// as a data provider.
#include <cmath>

#include "cirq/nyxCirqGlobal.h"
#include "tests/cirq/CirqTestUtil.h"

namespace cirqtest {
namespace {

using platform::LogLevel;
using platform::Variant;

// Test texts spell U+001E as '^' and U+001F as '~'.
std::string T(std::string_view s) {
    // Works on a copy and swaps every '^' and '~', so a test text that needs either character
    // literally cannot pass through here. As an example, "v^1^5~" is one record: name v, type code
    // 1, value 5, and the closing mark that ends it.
    std::string out(s);
    for (char& c : out) {
        if (c == '^') c = '\x1E';
        else if (c == '~') c = '\x1F';
    }
    return out;
}

// No type is passed: SetValue takes it from the Variant, which is why Var("x", 1.0f, false) and
// Var("x", true) end up with different type codes. Persistence defaults to true here, the reverse
// of what SetLocalVarValue gives a new variable, so a test must pass false to see a variable left
// out of the text.
nyxVarPtr Var(const std::string& name, const Variant& value, bool persist = true) {
    auto v = std::make_shared<nyxVar>(name);
    v->SetValue(value);
    v->persist = persist;
    return v;
}

// Both helpers hand back raw pointers to things the engine's objects hold. A test must not delete
// them, nor use them once the object they sit on has been destroyed.
class VariablesTest : public CirqFixture {
protected:
    // A store blueprint with the given defined variables.
    platform::SceneObject* StoreBlueprint(std::vector<nyxVarPtr> defined) {
        // Each call makes a new blueprint, even though the name repeats; the single-store test
        // relies on that. The variables go on the blueprint's own component, and a test reaches
        // the running store by passing this object to GetInstance.
        platform::SceneObject* bp = engine->CreateBlueprint("GlobalsBP");
        bp->AddComponent<nyxCirqGlobal>()->vars = std::move(defined);
        return bp;
    }
    nyxCirq* CirqWithVars(const std::string& name, std::vector<nyxVarPtr> defined) {
        // The defined variables are moved in before Attach, so the component has its full list by
        // the time the object takes it over. Ownership passes to the object with the moved
        // pointer, and the cast is sound because the component was built as a nyxCirq just above.
        platform::SceneObject* o = engine->CreateObject(name);
        auto c = std::make_unique<nyxCirq>();
        c->vars = std::move(defined);
        return static_cast<nyxCirq*>(o->Attach(std::move(c), true));
    }
};

// ---- writing ----

struct EncodeCase {
    const char* what;
    Variant value;
    // This is the variable's own flag, while the next field is the choice the caller passes to
    // EncodeVariables. False with false gives an empty text; false with true still gives a record.
    bool persist;
    bool includeNotPersist;
    // Spelled with '^' and '~'; the test runs it through T before comparing.
    const char* text;
};

// A record is name, one-digit type code and value text, closed by '~'. Floats keep seven
// significant digits, so 1.2345678 is written as 1.234568, and 1e7 and 1e-5 come out in exponent
// form. Vector, color and rect parts are joined with '|', which a string may also contain because
// its value is not split. Scene objects and none have no value text: their record has an empty
// code and no third part.
TEST_F(VariablesTest, EncodesEachTypeWithItsCodeAndValueText) {
    // A live object, so the "v^~" expected for it comes from the type and not from a null pointer.
    platform::SceneObject* obj = engine->CreateObject("Thing");
    // The smallest int is spelled as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
    // before the minus sign is applied.
    const EncodeCase cases[] = {
        {"bool true", Variant(true), true, false, "v^0^1~"},
        {"bool false", Variant(false), true, false, "v^0^0~"},
        {"int", Variant(int32_t{5}), true, false, "v^1^5~"},
        {"negative int", Variant(int32_t{-2147483647 - 1}), true, false, "v^1^-2147483648~"},
        {"whole float", Variant(3.0f), true, false, "v^2^3~"},
        {"fraction", Variant(0.5f), true, false, "v^2^0.5~"},
        {"seven digits", Variant(1.2345678f), true, false, "v^2^1.234568~"},
        {"ten million", Variant(1e7f), true, false, "v^2^1E+07~"},
        {"hundred-thousandth", Variant(1e-5f), true, false, "v^2^1E-05~"},
        {"string with bar", Variant("a|b"), true, false, "v^3^a|b~"},
        {"empty string", Variant(""), true, false, "v^3^~"},
        {"vector2", Variant(platform::Vector2{1, 2}), true, false, "v^4^1|2~"},
        {"vector3", Variant(platform::Vector3{1, 2.5f, -3}), true, false, "v^5^1|2.5|-3~"},
        {"color", Variant(platform::Color{1, 0.5f, 0, 0.25f}), true, false, "v^6^1|0.5|0|0.25~"},
        {"rect", Variant(platform::Rect{0, 0, 100, 40}), true, false, "v^7^0|0|100|40~"},
        {"scene object", Variant(static_cast<platform::Object*>(obj)), true, false, "v^~"},
        {"none", Variant(), true, false, "v^~"},
        {"not persistent", Variant(int32_t{1}), false, false, ""},
        {"not persistent, included", Variant(int32_t{1}), false, true, "v^1^1~"},
    };
    for (const auto& c : cases) {
        // One variable per list, so the expected text is exactly one record or nothing at all.
        std::vector<nyxVarPtr> list{Var("v", c.value, c.persist)};
        EXPECT_EQ(nyxCirq::EncodeVariables(list, c.includeNotPersist), T(c.text)) << c.what;
    }
}

TEST_F(VariablesTest, LocalTableEncodesInDefinitionOrderAndEmptyTableIsEmptyText) {
    // tmp is defined but not persistent, so it is missing from the text while gold and open keep
    // their order.
    nyxCirq* c = CirqWithVars("Chest", {Var("gold", int32_t{5}), Var("open", true), Var("tmp", 1.0f, false)});
    EXPECT_EQ(c->EncodeLocalVariables(false), T("gold^1^5~open^0^1~"));
    nyxCirq* empty = CirqWithVars("Empty", {Var("tmp", 1.0f, false)});
    EXPECT_EQ(empty->EncodeLocalVariables(false), "");
    // An empty text counts as well formed and changes nothing: tmp is still in the table
    // afterwards, so decoding merges into the table and does not replace it.
    EXPECT_TRUE(empty->DecodeLocalVariables(""));
    EXPECT_EQ(empty->LocalVars().size(), 1u);
}

TEST_F(VariablesTest, SeparatorsInAStringAreDroppedWithAWarningAndTheRestSurvives) {
    // The literals are split because a hex escape takes every hex digit that follows: "\x1Eb"
    // would be read as one escape with the value 1EB.
    std::vector<nyxVarPtr> list{Var("note", std::string("a\x1E" "b\x1F" "c")), Var("n", int32_t{7})};
    std::string text = nyxCirq::EncodeVariables(list, false);
    // Left in place, the U+001E would give the record a fourth part and the U+001F would end it
    // early, with the tail read as a new record. Dropping both turns the value into "abc" and
    // leaves the record for n intact.
    EXPECT_EQ(text, T("note^3^abc~n^1^7~"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "The String variable [note] holds U+001E or U+001F, which the variable text cannot "
                              "keep; they were left out of the written value."));
    auto back = nyxCirq::DecodeVariables(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->stringValue, "abc");
    EXPECT_EQ(back[1]->intValue, 7);
}

TEST_F(VariablesTest, NameWithASeparatorIsNotWritten) {
    // Unlike a value, a name is not cleaned: the result would be "ab", which names a different
    // variable. The whole record is left out with one warning, and c is still written.
    std::vector<nyxVarPtr> list{Var(std::string("a\x1F" "b"), int32_t{1}), Var("c", int32_t{2})};
    EXPECT_EQ(nyxCirq::EncodeVariables(list, false), T("c^1^2~"));
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
}

// ---- reading ----

TEST_F(VariablesTest, RoundTripKeepsEveryPlainTypeAndTheSpecialFloats) {
    // Values picked for where text could lose them: 0.1 and 123456.7 need the seven digits, NaN
    // and infinity have no digits at all, and the string mixes two-byte UTF-8 characters with the
    // '|' that separates vector parts.
    std::vector<nyxVarPtr> list{
        Var("b", true),
        Var("i", int32_t{-42}),
        Var("f", 0.1f),
        Var("big", 123456.7f),
        Var("nan", std::nanf("")),
        Var("inf", -INFINITY),
        Var("s", std::string("Grüße | ok")),
        Var("v2", platform::Vector2{-1.5f, 2}),
        Var("v3", platform::Vector3{1, 2.5f, -3}),
        Var("col", platform::Color{0.1f, 0.2f, 0.3f, 1}),
        Var("r", platform::Rect{1, 2, 300, 40.5f}),
    };
    // Starts as false, so the check below passes only if the decoder really sets it.
    bool ok = false;
    auto back = nyxCirq::DecodeVariables(nyxCirq::EncodeVariables(list, false), &ok);
    EXPECT_TRUE(ok);
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(back.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i]->name);
        EXPECT_EQ(back[i]->name, list[i]->name);
        EXPECT_EQ(back[i]->type, list[i]->type);
        // The text has no place for the flag, so the decoder has to choose a value for it.
        EXPECT_TRUE(back[i]->persist) << "the list decoder makes persistent variables";
        // NaN is unequal to itself under ordinary comparison, so this entry is tested with isnan.
        if (list[i]->name == "nan") {
            EXPECT_TRUE(std::isnan(back[i]->floatValue));
        } else {
            EXPECT_TRUE(back[i]->GetValue().Equals(list[i]->GetValue())) << back[i]->ToString();
        }
    }
}

// A skipped record does not by itself make a text badly formed. Unknown codes and records with the
// wrong number of parts are passed over with the flag still true; a value that does not parse, or
// a last record without its closing mark, turns it false.
struct DecodeCase {
    const char* what;
    const char* text;
    std::vector<std::pair<std::string, Variant>> expect;
    bool wellFormed;
};

// Each record is judged alone, so damage costs only the record it is in. In "a^1^5a~b^1^2~" the
// value 5a is not an integer, so a is dropped, b is still read as 2, and the flag reports the
// damage.
TEST_F(VariablesTest, DecodesDamagedTextsRecordByRecord) {
    // The code is matched as text, not as a number, so "01" is unknown although it would parse as
    // 1. A repeated name gives one entry holding the later value, even of another type. In
    // "a^1^5~b^1^7" the last record has no end mark and is dropped although 7 parses, because a
    // longer number such as 75 cut short would look the same.
    const DecodeCase cases[] = {
        {"empty", "", {}, true},
        {"only separators", "~~^^~", {}, true},
        {"bool is true only for 1", "a^0^1~b^0^true~", {{"a", Variant(true)}, {"b", Variant(false)}}, true},
        {"unknown code skipped", "a^9^1~b^1^2~", {{"b", Variant(int32_t{2})}}, true},
        {"two-letter code skipped", "a^01^1~b^1^2~", {{"b", Variant(int32_t{2})}}, true},
        {"two parts skipped", "a^1~b^1^2~", {{"b", Variant(int32_t{2})}}, true},
        {"four parts skipped", "a^1^2^3~b^1^2~", {{"b", Variant(int32_t{2})}}, true},
        {"object record skipped", "obj^~b^1^2~", {{"b", Variant(int32_t{2})}}, true},
        {"extra vector parts ignored", "v^4^1|2|3~", {{"v", Variant(platform::Vector2{1, 2})}}, true},
        {"later record wins", "a^1^1~a^3^x~", {{"a", Variant("x")}}, true},
        {"bad int skipped, rest applies", "a^1^5a~b^1^2~", {{"b", Variant(int32_t{2})}}, false},
        {"int out of range", "a^1^2147483648~", {}, false},
        {"bad float", "a^2^1.5.5~b^2^0.5~", {{"b", Variant(0.5f)}}, false},
        {"too few vector parts", "c^6^1|1|1~r^7^1|2|3|4~", {{"r", Variant(platform::Rect{1, 2, 3, 4})}}, false},
        {"empty vector part", "v^5^1||3~", {}, false},
        {"cut text", "a^1^5~b^1^7", {{"a", Variant(int32_t{5})}}, false},
        {"cut inside a record", "a^1^5~b^", {{"a", Variant(int32_t{5})}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected answer, so a decoder that never writes the flag
        // fails every row.
        bool ok = !c.wellFormed;
        auto got = nyxCirq::DecodeVariables(T(c.text), &ok);
        EXPECT_EQ(ok, c.wellFormed);
        // Stops here on a wrong count, because the loop reads the expected list by the index of
        // the decoded one.
        ASSERT_EQ(got.size(), c.expect.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]->name, c.expect[i].first);
            EXPECT_TRUE(got[i]->GetValue().Equals(c.expect[i].second)) << got[i]->ToString();
        }
    }
}

TEST_F(VariablesTest, OversizedAndBinaryInputDecodesWithoutLoss) {
    // 1 << 20 is 1,048,576 characters, used once for the name and once for the value of the same
    // record.
    const std::string bigName(1 << 20, 'n');
    std::string text = bigName + T("^3^") + std::string(1 << 20, 'v') + T("~");
    // The length 4 has to be given: without it the string would stop at the leading zero byte. The
    // junk has two parts, so it is skipped like any two-part record and the result stays well
    // formed.
    text += std::string("\0\xFF\x1E\0", 4) + T("~");  // binary junk: one field separator, skipped
    // The length 7 counts b, separator, 3, separator, a, zero byte, b. The literal is split before
    // 3 and before a because both are hex digits and would be drawn into the escape.
    text += std::string("b\x1E" "3\x1E" "a\0b", 7) + T("~");
    bool ok = false;
    auto got = nyxCirq::DecodeVariables(text, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->name.size(), bigName.size());
    EXPECT_EQ(got[0]->stringValue.size(), std::size_t{1} << 20);
    EXPECT_EQ(got[1]->stringValue, std::string("a\0b", 3));
}

TEST_F(VariablesTest, MalformedRecordIsReportedByName) {
    // The flag argument is left out, so the warning is the only sign of the bad value.
    nyxCirq::DecodeVariables(T("hp^1^x~"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "The variable text holds a malformed value for [hp]; the record was skipped."));
}

// Decoding into a host differs from the list decoder: known variables keep their own persist flag,
// and names the table lacks are created as not persistent.
TEST_F(VariablesTest, DecodingIntoTheLocalTableFollowsTheSettingRule) {
    platform::SceneObject* obj = engine->CreateObject("Thing");
    nyxCirq* c = CirqWithVars("Chest", {Var("gold", int32_t{5}), Var("held", Variant(static_cast<platform::Object*>(obj)))});
    c->SetLocalVarValue("quiet", int32_t{1});  // not persistent

    // The four records take four paths: gold changes from int to float, held has only two parts
    // and is passed over, fresh is created, and quiet is found and updated.
    EXPECT_TRUE(c->DecodeLocalVariables(T("gold^2^2.5~held^~fresh^3^hi~quiet^1^9~")));
    nyxVar* gold = c->GetLocalVariable("gold");
    EXPECT_EQ(gold->type, VariableType::Float) << "the decoded type replaces the defined one";
    EXPECT_FLOAT_EQ(gold->floatValue, 2.5f);
    EXPECT_TRUE(gold->persist);
    EXPECT_EQ(c->GetLocalVariable("held")->goValue.Get(), obj) << "an object record leaves the variable untouched";
    nyxVar* fresh = c->GetLocalVariable("fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->persist);
    EXPECT_FALSE(c->GetLocalVariable("quiet")->persist);
    // Only what was persistent before is written again. fresh and quiet were both read from a
    // text, yet they drop out of the next one, so a name the host neither defines nor marks
    // persistent lasts for one reading only.
    EXPECT_EQ(c->EncodeLocalVariables(false), T("gold^2^2.5~held^~"));
}

TEST_F(VariablesTest, LocalRoundTripBetweenTwoHosts) {
    nyxCirq* a = CirqWithVars("A", {Var("x", int32_t{0}), Var("pos", platform::Vector3{})});
    a->SetLocalVarValue("x", int32_t{12});
    a->SetLocalVarValue("pos", platform::Vector3{4, 5.25f, -6});
    // Passing true puts extra into the text. B does not define it, so there it is created by the
    // decoding.
    a->SetLocalVarValue("extra", std::string("kept"), true);
    nyxCirq* b = CirqWithVars("B", {Var("x", int32_t{0}), Var("pos", platform::Vector3{})});
    EXPECT_TRUE(b->DecodeLocalVariables(a->EncodeLocalVariables(false)));
    EXPECT_EQ(b->GetLocalVarValue("x"), Variant(int32_t{12}));
    EXPECT_EQ(b->GetLocalVarValue("pos"), Variant(platform::Vector3{4, 5.25f, -6}));
    EXPECT_EQ(b->GetLocalVarValue("extra"), Variant("kept"));
}

TEST_F(VariablesTest, TextHeldInAVariableOfTheSameHostDecodesWhole) {
    nyxCirq* c = CirqWithVars("C", {});
    // The whole text is 218 characters: 7 before the x's, 200 of them, and 11 after. Reading the
    // first record overwrites save with the x's alone while the record for after is still unread.
    // A decoder that kept reading from the variable's own string would lose that record, so the
    // value 5 below shows that the input stayed whole.
    const std::string longer(200, 'x');
    c->SetLocalVarValue("save", T("save^3^" + longer + "~after^1^5~"));
    // Decoding replaces the very text being read.
    EXPECT_TRUE(c->DecodeLocalVariables(c->GetLocalVariable("save")->stringValue));
    EXPECT_EQ(c->GetLocalVarValue("save"), Variant(longer));
    EXPECT_EQ(c->GetLocalVarValue("after"), Variant(int32_t{5}));
}

TEST_F(VariablesTest, PersistFlagIsSetOnlyWhenAVariableIsCreated) {
    nyxCirq* c = CirqWithVars("C", {});
    c->SetLocalVarValue("a", int32_t{1}, true);
    // The flag argument is left at its default of false here, yet a stays persistent: on an
    // existing variable it is ignored.
    c->SetLocalVarValue("a", int32_t{2});
    EXPECT_TRUE(c->GetLocalVariable("a")->persist);
    // An empty name is refused with null, and no variable is created for it.
    EXPECT_EQ(c->SetLocalVarValue("", int32_t{1}, true), nullptr);
    EXPECT_FALSE(c->LocalVariableDefined(""));
}

TEST_F(VariablesTest, SetVarUpdatesTheFirstOfTheNameOrAppends) {
    // A plain list may hold the same name twice. SetVar changes the first one, here from int to
    // string, and leaves the second at 2.
    std::vector<nyxVarPtr> list{Var("a", int32_t{1}, false), Var("a", int32_t{2})};
    nyxCirq::SetVar(list, "a", std::string("x"));
    nyxCirq::SetVar(list, "b", true);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->stringValue, "x");
    EXPECT_EQ(list[1]->intValue, 2);
    // SetVar marks an appended variable persistent, unlike SetLocalVarValue, which does so only
    // when asked.
    EXPECT_TRUE(list[2]->persist);
    EXPECT_TRUE(list[2]->boolValue);
}

// ---- the global store ----

TEST_F(VariablesTest, StoreIsMadeOnceFromABlueprintAndSurvivesSceneLoads) {
    // Asking without a blueprint while no store exists gives null and creates nothing.
    EXPECT_EQ(nyxCirqGlobal::GetInstance(nullptr), nullptr);
    EXPECT_FALSE(nyxCirqGlobal::InstanceExist());

    platform::SceneObject* bp = StoreBlueprint({Var("coins", int32_t{3})});
    nyxCirqGlobal* g = nyxCirqGlobal::GetInstance(bp);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(nyxCirqGlobal::InstanceExist());
    EXPECT_EQ(nyxCirqGlobal::Instance(), g);
    EXPECT_EQ(g->gameObject().name(), "nyxCirqGlobal");
    EXPECT_NE(&g->gameObject(), bp);
    EXPECT_EQ(g->GetVarValue("coins"), Variant(int32_t{3}));
    // Lookup by name and the ordered list lead to the same variable object, so a change made
    // through one is seen through the other.
    EXPECT_EQ(g->GetVariable("coins"), g->RuntimeVars().ordered()[0].get());

    g->SetVarValue("coins", int32_t{9});
    // Variables are held by shared pointers, so copying the pointers alone would let a running
    // game write into its blueprint. The store has its own variable objects: 9 there, still 3
    // here.
    EXPECT_EQ(bp->GetComponent<nyxCirqGlobal>()->vars[0]->intValue, 3) << "the blueprint keeps its own values";
    EXPECT_EQ(nyxCirqGlobal::GetInstance(StoreBlueprint({})), g) << "a second blueprint makes no second store";

    // The new scene exists and is active before the old one is unloaded, and a frame runs before
    // the result is checked.
    platform::Scene& next = engine->CreateScene("Next", 1);
    engine->SetActiveScene(next);
    engine->UnloadScene(*scene);
    Frames(1);
    ASSERT_TRUE(nyxCirqGlobal::InstanceExist());
    // The value 9, not the blueprint's 3, shows that this is the surviving store and not one made
    // afresh.
    EXPECT_EQ(nyxCirqGlobal::Instance()->GetVarValue("coins"), Variant(int32_t{9}));
}

TEST_F(VariablesTest, DestroyedStoreCountsAsNoneAndIsMadeAgain) {
    platform::SceneObject* bp = StoreBlueprint({Var("coins", int32_t{3})});
    nyxCirqGlobal* g = nyxCirqGlobal::GetInstance(bp);
    ASSERT_NE(g, nullptr);
    // From here on g points at a destroyed component and must not be used; the checks below go
    // through the static functions.
    engine->DestroyNow(&g->gameObject());
    EXPECT_FALSE(nyxCirqGlobal::InstanceExist());
    EXPECT_EQ(nyxCirqGlobal::Instance(), nullptr);
    nyxCirqGlobal* again = nyxCirqGlobal::GetInstance(bp);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetVarValue("coins"), Variant(int32_t{3}));
}

TEST_F(VariablesTest, BlueprintWithoutStoreIsRefusedWithoutLeavingACopy) {
    platform::SceneObject* bp = engine->CreateBlueprint("Empty");
    // Counted after the blueprint is made, so any difference comes from GetInstance alone.
    std::size_t before = engine->AllObjects().size();
    EXPECT_EQ(nyxCirqGlobal::GetInstance(bp), nullptr);
    EXPECT_EQ(engine->AllObjects().size(), before);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The nyxCirqGlobal blueprint [Empty] has no nyxCirqGlobal component."));
}

TEST_F(VariablesTest, GlobalForwardsOfAHost) {
    nyxCirq* c = CirqWithVars("Host", {});
    // No store and no blueprint: everything answers none and nothing changes.
    EXPECT_EQ(c->CirqGlobal(), nullptr);
    EXPECT_EQ(c->SetGlobalVarValue("a", int32_t{1}), nullptr);
    EXPECT_FALSE(c->GlobalVariableDefined("a"));
    EXPECT_TRUE(c->GetGlobalVarValue("a").IsNone());
    // The same empty text comes back from a store with nothing to write, so it does not tell a
    // caller that the store is missing. Decoding does, by returning false.
    EXPECT_EQ(c->EncodeGlobalVariables(false), "");
    EXPECT_FALSE(c->DecodeGlobalVariables(T("a^1^1~"))) << "a text with nowhere to go is not restored";

    // Giving the blueprint later is enough: the failed lookups above are not remembered, and the
    // next CirqGlobal call makes the store.
    c->nyxCirqGlobalBlueprint = StoreBlueprint({Var("lvl", int32_t{1})});
    nyxCirqGlobal* g = c->CirqGlobal();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(c->GlobalVariableDefined("lvl"));
    c->SetGlobalVarValue("seen", true);
    EXPECT_FALSE(c->GetGlobalVariable("seen")->persist);
    // seen was created by a set, so it is not persistent and shows up only when such variables are
    // asked for. It follows lvl because it was added later.
    EXPECT_EQ(c->EncodeGlobalVariables(false), T("lvl^1^1~"));
    EXPECT_EQ(c->EncodeGlobalVariables(true), T("lvl^1^1~seen^0^1~"));
    EXPECT_TRUE(c->DecodeGlobalVariables(T("lvl^1^4~")));
    EXPECT_EQ(g->GetVarValue("lvl"), Variant(int32_t{4}));

    engine->DestroyNow(&g->gameObject());
    // A destroyed store is looked up again: a fresh copy with the blueprint's values.
    nyxCirqGlobal* again = c->CirqGlobal();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, nyxCirqGlobal::Instance());
    EXPECT_EQ(again->GetVarValue("lvl"), Variant(int32_t{1}));
}

// ---- data provider ----

TEST_F(VariablesTest, DataProviderReadsAndWritesBothScopesWithItsMessages) {
    nyxCirqGlobal* g = nyxCirqGlobal::GetInstance(StoreBlueprint({Var("gold", int32_t{10})}));
    ASSERT_NE(g, nullptr);
    nyxCirq* door = CirqWithVars("Door", {Var("open", true)});
    engine->CreateObject("Rock");

    struct ReadCase {
        // The first entry picks the scope, "0" for global and "1" for local; the second is the
        // variable name and the third, for local reads, the object's name.
        std::vector<std::string> nfo;
        Variant value;
        const char* error;  // null: no message
    };
    // The failures follow the steps of a local read: object name given, object found, component
    // present, variable defined. An empty list gets the same message as a local read without an
    // object name.
    const ReadCase reads[] = {
        {{"0", "gold"}, Variant(int32_t{10}), nullptr},
        {{"0", "none"}, Variant(), "The nyxCirq Global Variable is not defined [none]"},
        {{"1", "open", "Door"}, Variant(true), nullptr},
        {{"1", "open", ""}, Variant(), "The object name was not specified."},
        {{"1", "open"}, Variant(), "The object name was not specified."},
        {{"1", "open", "Nowhere"}, Variant(), "The object could not be found [Nowhere]"},
        {{"1", "open", "Rock"}, Variant(), "The object does not have a nyxCirq component [Rock]"},
        {{"1", "shut", "Door"}, Variant(), "The nyxCirq Local Variable is not defined [shut] on [Door]"},
        {{}, Variant(), "The object name was not specified."},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(testing::PrintToString(r.nfo));
        // Cleared for each row because the whole list of errors is compared, which also catches a
        // message said twice.
        log->Clear();
        EXPECT_TRUE(g->DataProvider_GetValue(r.nfo).Equals(r.value));
        if (r.error) {
            EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{r.error});
        } else {
            EXPECT_EQ(log->Count(LogLevel::Error), 0u);
        }
    }

    log->Clear();
    // Writing to an undefined name is no error, although reading one is: the variable is created,
    // not persistent, in either scope.
    g->DataProvider_SetValue({"0", "newGlobal"}, int32_t{5});
    g->DataProvider_SetValue({"1", "newLocal", "Door"}, std::string("x"));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    ASSERT_NE(g->GetVariable("newGlobal"), nullptr);
    EXPECT_FALSE(g->GetVariable("newGlobal")->persist);
    ASSERT_NE(door->GetLocalVariable("newLocal"), nullptr);
    EXPECT_FALSE(door->GetLocalVariable("newLocal")->persist);

    g->DataProvider_SetValue({"1", "x", "Rock"}, int32_t{1});
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The object does not have a nyxCirq component [Rock]"));
    // Has no result to check; the call only has to return normally.
    g->DataProvider_Callback({"0", "gold"});

    // Inactive objects are not found.
    door->gameObject().SetActive(false);
    log->Clear();
    // The same read gave true while Door was active.
    EXPECT_TRUE(g->DataProvider_GetValue({"1", "open", "Door"}).IsNone());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The object could not be found [Door]"));
}

TEST_F(VariablesTest, StoreIsADataProvider) {
    nyxCirqGlobal* g = nyxCirqGlobal::GetInstance(StoreBlueprint({}));
    ASSERT_NE(g, nullptr);
    // The pointer is first narrowed to a plain Component so that the cast must find the interface
    // at run time, as for a caller that knows only the component. From a nyxCirqGlobal pointer it
    // would be settled when compiling.
    auto* provider = dynamic_cast<nyxCommon::nyxDataProviderInterface*>(static_cast<platform::Component*>(g));
    ASSERT_NE(provider, nullptr);
    provider->DataProvider_SetValue({"0", "a"}, 2.5f);
    EXPECT_EQ(provider->DataProvider_GetValue({"0", "a"}), Variant(2.5f));
}

}  // namespace
}  // namespace cirqtest
