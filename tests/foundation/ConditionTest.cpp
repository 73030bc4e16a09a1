/*
 * Exercises nyxCondition from a single comparison up to a folded list. Conditions get their
 * operands either as literal values or through references that the ProbeProvider on the scene
 * object "Vars" answers. Run compares the two operands and joins the outcome with the result
 * passed in, and RunList does this along a whole list. Besides the results, the tests check the
 * provider's record of requests and the captured log, so a needless message or a skipped read
 * fails too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/nyxCondition.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "tests/foundation/DataProviderProbe.h"
#include "tests/support/EngineFixture.h"

namespace foundationtest {
namespace {

using nyxCommon::nyxCondition;
using nyxCommon::nyxConditionPtr;
using platform::Color;
using platform::LogLevel;
using platform::Rect;
using platform::Variant;
using platform::Vector2;
using platform::Vector3;

// Unscoped, so the names convert to the plain ints that op and combine are set from.
enum Op { EQ = 0, NE = 1, LT = 2, LE = 3, GT = 4, GE = 5 };
// KEEP is one value outside AND and OR; the chain test also uses -1 and 7, which behave the same
// way.
enum Combine { AND = 0, OR = 1, KEEP = 2 };

// A condition of two literal operands.
nyxConditionPtr Literal(Variant a, int op, Variant b, int combine = AND) {
    // A fresh condition reads both operands through aVar and bVar. Type 0 selects the literal in
    // aVal or bVal instead, so both types must be set here or the values would be ignored.
    auto c = std::make_shared<nyxCondition>();
    c->aType = 0;
    c->bType = 0;
    c->aVal->SetValue(a);
    c->bVal->SetValue(b);
    c->op = op;
    c->combine = combine;
    return c;
}

// A condition that holds exactly when `truth` is true.
nyxConditionPtr Truth(bool truth, int combine) { return Literal(truth, EQ, true, combine); }

// Gives each test a scene object named "Vars" with a ProbeProvider on it, the target that
// ProbeRef("Vars", ...) looks up by name.
class ConditionTest : public testsupport::EngineFixture {
protected:
    // The base set-up comes first because engine and scene, used below, belong to it.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbes();
        provider = engine->CreateObject("Vars", scene)->AddComponent<ProbeProvider>();
    }
    ProbeProvider* provider = nullptr;
};

// The combine value of an entry joins that entry with everything before it, not with the one
// after. {false AND, false OR, true AND} therefore runs true AND false = false, false OR false =
// false, false AND true = false.
TEST_F(ConditionTest, MixedChainsFoldLeftToRightFromTrue) {
    struct Case {
        // Each pair holds the truth of one condition and its combine value.
        std::vector<std::pair<bool, int>> chain;
        bool expected;
    };
    const Case cases[] = {
        {{}, true},
        {{{true, AND}, {false, OR}}, true},
        {{{true, OR}, {false, AND}}, false},
        {{{false, AND}, {true, OR}}, true},
        {{{false, OR}}, true},  // starts from true
        {{{false, AND}, {true, AND}}, false},
        {{{false, AND}, {false, OR}, {true, AND}}, false},
        {{{false, AND}, {true, OR}, {false, AND}}, false},
        {{{false, AND}, {false, AND}, {true, OR}}, true},  // no precedence of AND over OR
        {{{true, AND}, {false, AND}, {true, OR}, {true, AND}}, true},
        {{{false, AND}, {true, KEEP}}, false},  // other combine values keep the result
        {{{true, AND}, {false, KEEP}}, true},
        {{{false, AND}, {true, -1}, {true, 7}}, false},
    };
    for (const Case& c : cases) {
        std::vector<nyxConditionPtr> list;
        // Spells the chain for failure output: {true, AND}, {false, OR} becomes "T0 F1 ".
        std::string trace;
        for (auto [truth, combine] : c.chain) {
            list.push_back(Truth(truth, combine));
            trace += (truth ? "T" : "F") + std::to_string(combine) + " ";
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(nyxCondition::RunList(list), c.expected);
        // The same fold by hand, as the condition node does it.
        bool running = true;
        // Run returns the joined result, not the bare comparison, so its value has to be fed into
        // the next call.
        for (const auto& cond : list) running = cond->Run(running);
        EXPECT_EQ(running, c.expected);
    }
    // Covers all the chains at once: unknown combine values are accepted without a message.
    EXPECT_EQ(log->Entries().size(), 0u);
}

// Reading an operand can have effects in a provider, so the number of requests is part of the
// contract. Cutting the fold short once the result is false would break this test.
TEST_F(ConditionTest, EveryOperandIsReadEvenWhenTheResultIsDecided) {
    provider->Answer({"a"}, int32_t{1});
    // Leaves aType and op at their defaults, so operand A comes from the provider and is tested
    // for equality with 1.
    auto fromProvider = [](std::string name, int combine) {
        auto c = std::make_shared<nyxCondition>();
        c->aVar = ProbeRef("Vars", {name});
        c->bType = 0;
        c->bVal->SetValue(int32_t{1});
        c->combine = combine;
        return c;
    };
    // false AND ... : later ANDs cannot change the result, but still ask.
    std::vector<nyxConditionPtr> list{Truth(false, AND), fromProvider("a", AND), fromProvider("a", OR), nullptr};
    // The fold goes false, then false AND true = false, then false OR true = true. The null entry
    // at the end is passed over and leaves the result as it was.
    EXPECT_TRUE(nyxCondition::RunList(list));
    EXPECT_EQ(provider->gets.size(), 2u);
}

// None equals none and differs from a real value, so EQ and NE give an answer without an error.
// The four order comparisons have no answer for none: they count as false and log an error.
TEST_F(ConditionTest, NoneOperands) {
    // A provider operand with a path the provider does not know gives none.
    auto missing = [] { return ProbeRef("Vars", {"unknown"}); };
    // Both operands start as references that yield none; a false flag replaces that side with the
    // literal 3.
    auto cond = [&](int op, bool aNone, bool bNone) {
        auto c = std::make_shared<nyxCondition>();
        c->op = op;
        c->aVar = missing();
        c->bVar = missing();
        if (!aNone) {
            c->aType = 0;
            c->aVal->SetValue(int32_t{3});
        }
        if (!bNone) {
            c->bType = 0;
            c->bVal->SetValue(int32_t{3});
        }
        return c;
    };
    EXPECT_TRUE(cond(EQ, true, true)->Run(true));
    EXPECT_FALSE(cond(EQ, true, false)->Run(true));
    EXPECT_FALSE(cond(NE, true, true)->Run(true));
    EXPECT_TRUE(cond(NE, false, true)->Run(true));
    EXPECT_TRUE(cond(NE, true, false)->Run(true));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    for (int op : {LT, LE, GT, GE}) {
        log->Clear();
        EXPECT_FALSE(cond(op, true, true)->Run(true));
        // Comparing the whole list also proves that one Run logs the error once, although both
        // operands are none.
        EXPECT_EQ(log->Messages(LogLevel::Error),
                  std::vector<std::string>{"Could not compare A to B, using the selected comparison operator as one "
                                           "of the values where NULL."});
    }
    // The failed comparison still combines: false OR with a true previous is true.
    auto orCond = cond(LT, true, false);
    orCond->combine = OR;
    EXPECT_TRUE(orCond->Run(true));

    // A reference that is not set up reads none without a message.
    log->Clear();
    // Both operands are none here, and the default operator is EQ with a default combine of AND,
    // so the result is true.
    auto unset = std::make_shared<nyxCondition>();
    EXPECT_TRUE(unset->Run(true));
    EXPECT_TRUE(log->Entries().empty());
}

// One call of Compare with its expected result and message.
struct CompareCase {
    const char* what;
    Variant a;
    int op;
    Variant b;
    bool expected;
    const char* info;  // the information message, or null for none
};

// Calls Compare directly, so no operand is fetched and no earlier result is joined in. Text on
// either side makes the comparison textual; otherwise the type of the first value picks the rule
// and the wording of the message. A pair that can't be compared gives false, even for NE, as the
// rect and int case shows.
TEST_F(ConditionTest, CompareRules) {
    platform::SceneObject* one = engine->CreateObject("One", scene);
    platform::SceneObject* two = engine->CreateObject("Two", scene);
    // Some results depend on conversion. 10 is less than "9" because as text "10" sorts before
    // "9". An int compared with a float cuts the float toward zero, so 5.7 becomes 5 and -5.7
    // becomes -5, not -6. Colours and vectors allow a tiny difference, while rects must match
    // exactly.
    const CompareCase cases[] = {
        {"same object", Variant(one), EQ, Variant(one), true, nullptr},
        {"different objects", Variant(one), NE, Variant(two), true, nullptr},
        {"object and int", Variant(one), EQ, Variant(int32_t{1}), false, nullptr},
        {"object order", Variant(one), LT, Variant(two), false, "Can't use this comparison operator on a AssetObject type."},
        {"int 10 < text 9", Variant(int32_t{10}), LT, Variant("9"), true, nullptr},
        {"culture order a < B", Variant("a"), LT, Variant("B"), true, nullptr},
        {"culture order B < b", Variant("B"), GT, Variant("b"), true, nullptr},
        {"text equal", Variant("Ann"), EQ, Variant("Ann"), true, nullptr},
        {"text and float", Variant("1.5"), EQ, Variant(1.5f), true, nullptr},
        {"bool equal", Variant(true), EQ, Variant(true), true, nullptr},
        {"bool not equal", Variant(true), NE, Variant(false), true, nullptr},
        {"bool order", Variant(true), GT, Variant(false), false, "Can't use this comparison operator on a Boolean type."},
        {"bool and vector", Variant(true), EQ, Variant(Vector2{1, 1}), false,
         "Could not compare value 2 to a Boolean type (value 1)."},
        {"int and truncated float", Variant(int32_t{5}), EQ, Variant(5.7f), true, nullptr},
        {"int and negative float", Variant(int32_t{-5}), EQ, Variant(-5.7f), true, nullptr},
        {"int ge", Variant(int32_t{5}), GE, Variant(int32_t{5}), true, nullptr},
        {"int lt", Variant(int32_t{4}), LT, Variant(int32_t{5}), true, nullptr},
        {"int and vector", Variant(int32_t{4}), LT, Variant(Vector3{}), false,
         "Could not compare value 2 to an Integer type (value 1)."},
        {"float le int", Variant(2.5f), LE, Variant(int32_t{3}), true, nullptr},
        {"float gt", Variant(2.5f), GT, Variant(2.4f), true, nullptr},
        {"float and rect", Variant(2.5f), GT, Variant(Rect{}), false,
         "Could not compare value 2 to an Float type (value 1)."},
        {"colours 1e-6 apart", Variant(Color{0.5f, 0.5f, 0.5f, 1}), EQ, Variant(Color{0.500001f, 0.5f, 0.5f, 1}), true,
         nullptr},
        {"colours apart", Variant(Color{0.5f, 0.5f, 0.5f, 1}), NE, Variant(Color{0.6f, 0.5f, 0.5f, 1}), true, nullptr},
        {"rects 1e-6 apart", Variant(Rect{0.5f, 0, 1, 1}), EQ, Variant(Rect{0.500001f, 0, 1, 1}), false, nullptr},
        {"rects equal", Variant(Rect{0.5f, 0, 1, 1}), EQ, Variant(Rect{0.5f, 0, 1, 1}), true, nullptr},
        {"vector3 near", Variant(Vector3{1, 2, 3}), EQ, Variant(Vector3{1, 2, 3.000001f}), true, nullptr},
        {"vector2 apart", Variant(Vector2{1, 2}), NE, Variant(Vector2{1, 2.1f}), true, nullptr},
        {"vector2 order", Variant(Vector2{1, 2}), LT, Variant(Vector2{1, 2}), false,
         "Can't use this comparison operator on a Vector2 type."},
        {"colour order", Variant(Color{}), GE, Variant(Color{}), false,
         "Can't use this comparison operator on a Color type."},
        {"vector3 and bool", Variant(Vector3{}), EQ, Variant(true), false,
         "Could not compare value 2 to an Vector3 type (value 1)."},
        {"rect and int", Variant(Rect{}), NE, Variant(int32_t{1}), false,
         "Could not compare value 2 to an Rect type (value 1)."},
        {"double and int", Variant(1.0), EQ, Variant(int32_t{1}), false,
         "Could not compare [System.Double] to [System.Int32]"},
    };
    // One object serves all the cases, since Compare takes both values as arguments and only op
    // changes between them.
    nyxCondition c;
    for (const CompareCase& k : cases) {
        SCOPED_TRACE(k.what);
        log->Clear();
        c.op = k.op;
        EXPECT_EQ(c.Compare(k.a, k.b), k.expected);
        if (k.info) {
            EXPECT_EQ(log->Messages(LogLevel::Info), std::vector<std::string>{k.info});
        } else {
            EXPECT_TRUE(log->Entries().empty());
        }
        // Unsuitable types are reported as information; the error level is kept for none operands
        // in an order comparison.
        EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    }
}

// 12 > 10 holds, but joined by the default AND with a false earlier result it gives false.
TEST_F(ConditionTest, ProviderOperandsAreCompared) {
    provider->Answer({"0", "gold"}, int32_t{12});
    auto c = std::make_shared<nyxCondition>();
    c->aVar = ProbeRef("Vars", {"0", "gold"});
    c->bType = 0;
    c->bVal->SetValue(int32_t{10});
    c->op = GT;
    EXPECT_TRUE(c->Run(true));
    EXPECT_FALSE(c->Run(false)) << "AND with a false previous result";
    // The same condition sees the new answer, 9, so the provider's value must not be kept between
    // runs.
    provider->Answer({"0", "gold"}, int32_t{9});
    EXPECT_FALSE(c->Run(true));
}

// The operands are held by pointer, so copying the pointers alone would let an edit of the copy
// change the original.
TEST_F(ConditionTest, CopyIsDeep) {
    auto c = Literal(int32_t{1}, LE, int32_t{2}, OR);
    // Makes aType differ from bType, so that a copy which mixed up the two sides would be noticed.
    c->aType = 1;
    c->aVar = ProbeRef("Vars", {"x"});
    auto copy = c->Copy();
    EXPECT_EQ(copy->aType, 1);
    EXPECT_EQ(copy->bType, 0);
    EXPECT_EQ(copy->op, LE);
    EXPECT_EQ(copy->combine, OR);
    ASSERT_NE(copy->aVal, c->aVal);
    ASSERT_NE(copy->aVar, c->aVar);
    EXPECT_EQ(copy->aVar->nfo, (Path{"x"}));
    // Changes the copy after the comparison of pointers, to show that the contents are separate as
    // well.
    copy->bVal->SetValue(int32_t{7});
    copy->aVar->nfo.push_back("y");
    EXPECT_EQ(c->bVal->GetValue(), Variant(int32_t{2}));
    EXPECT_EQ(c->aVar->nfo, (Path{"x"}));
}

}  // namespace
}  // namespace foundationtest
