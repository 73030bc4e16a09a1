// Generic equality and ordering of loosely typed values, the logic blocks'
// short cuts, the typed tests and the field checks after loading.
#include <cmath>
#include <functional>

#include "blocks/CompareBlocks.h"
#include "blocks/NumberBlocks.h"
#include "tests/blocks/BlockTestUtil.h"

namespace blocktest {
namespace {

using platform::Color;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

// These paths are part of the log line that LoggedError searches for, so they must match the
// blocks' menu paths letter for letter.
const std::string kEqualPath = "Flow/Comparison/a = b";
const std::string kNotEqualPath = "Flow/Comparison/a not = b";

// Expected result of one block: a value, or an error message.
struct Outcome {
    // For a failure this is not a result but sets the starting value: Fails stores false, so
    // Expect starts the block at true and wants true afterwards.
    bool value;
    // Empty means success, so a failure needs a text that is not empty or Expect would check for a
    // value.
    std::string error;
};
Outcome Is(bool v) { return {v, {}}; }
Outcome Fails(std::string message) { return {false, std::move(message)}; }

// The two outcomes are stored apart because the second is not simply the first one negated: a
// failing pair gives the same error from both blocks.
struct EqualityCase {
    std::string name;
    Variant a;
    Variant b;
    Outcome equal;
    Outcome notEqual;
};

void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.name; }

class Equality : public BlockFixture, public ::testing::WithParamInterface<EqualityCase> {};

// Starting from the opposite value serves both branches. If true is expected the block starts at
// false, so a block that returns OK without writing its value fails the check. If an error is
// expected, the same start shows whether the failing run touched the value. The block must already
// have been through Build.
template <class B> void Expect(BlockFixture& f, B* block, const Outcome& o, const std::string& path) {
    block->value = !o.value;  // an error must leave the value as it was
    const bool before = block->value;
    const BlockReturn r = block->Run(BlockReturn::OK);
    if (o.error.empty()) {
        EXPECT_EQ(r, BlockReturn::OK) << path;
        EXPECT_EQ(block->value, o.value) << path;
    } else {
        EXPECT_EQ(r, BlockReturn::Error) << path;
        EXPECT_EQ(block->value, before) << path;
        // The path is in the searched line, so an error logged by the = block cannot satisfy the
        // check for the not = block.
        EXPECT_TRUE(f.LoggedError(path, o.error)) << path << ": " << o.error;
        EXPECT_FALSE(block->blockIsValid);
    }
}

TEST_P(Equality, GenericEqualityAndItsNegation) {
    const EqualityCase& c = GetParam();
    auto* eq = Add<IsEqualComparison_nyxBlock>();
    eq->var1 = Any(c.a);
    eq->var2 = Any(c.b);
    auto* ne = Add<IsNotEqualComparison_nyxBlock>();
    ne->var1 = Any(c.a);
    ne->var2 = Any(c.b);
    // The chain holds just the blocks under test. The operand holders belong to the event too, but
    // are reached through var1 and var2.
    Build({eq, ne});
    Expect(*this, eq, c.equal, kEqualPath);
    Expect(*this, ne, c.notEqual, kNotEqualPath);
}

const char* kNoBool = "Could not convert value 2 to Boolean value.";
const char* kNoCompare = "Could not compare the values.";

// A's type picks the rule, apart from text and none. Float 5 against "5" compares as text and is
// equal, while integer 5 against "5.0" is not, since its text is "5". True against 2 is equal
// because 2 converts to true, but a vector has no Boolean form and fails. The names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    All, Equality,
    ::testing::Values(EqualityCase{"BothNone", Variant(), Variant(), Is(true), Is(false)},
                      EqualityCase{"OneNone", Variant(), Variant(int32_t{1}), Is(false), Is(true)},
                      EqualityCase{"IntAndFloat", Variant(int32_t{5}), Variant(5.0f), Is(true), Is(false)},
                      EqualityCase{"FloatAndText", Variant(5.0f), Variant("5"), Is(true), Is(false)},
                      EqualityCase{"IntAndOtherText", Variant(int32_t{5}), Variant("5.0"), Is(false), Is(true)},
                      EqualityCase{"TextCase", Variant("abc"), Variant("ABC"), Is(false), Is(true)},
                      EqualityCase{"BoolAndNonZero", Variant(true), Variant(int32_t{2}), Is(true), Is(false)},
                      EqualityCase{"BoolAndVector", Variant(true), Variant(Vector2(1, 1)), Fails(kNoBool),
                                   Fails(kNoBool)},
                      EqualityCase{"CloseVectors", Variant(Vector3(1, 2, 3)), Variant(Vector3(1, 2, 3.000001f)),
                                   Is(true), Is(false)},
                      EqualityCase{"FarVectors", Variant(Vector2(1, 2)), Variant(Vector2(1, 2.1f)), Is(false),
                                   Is(true)},
                      EqualityCase{"Rects", Variant(Rect(1, 2, 3, 4)), Variant(Rect(1, 2, 3, 4)), Is(true),
                                   Is(false)},
                      EqualityCase{"VectorAndColour", Variant(Vector3(1, 1, 1)), Variant(Color(1, 1, 1)),
                                   Fails(kNoCompare), Fails(kNoCompare)}),
    [](const auto& info) { return info.param.name; });

TEST_F(BlockFixture, EqualityOfEngineObjectsIsIdentity) {
    platform::SceneObject* a = engine->CreateObject("A");
    // Both objects get the same name on purpose: a comparison by name or text would call them
    // equal, and the expected false would not come out.
    platform::SceneObject* b = engine->CreateObject("A");
    auto* same = Add<IsEqualComparison_nyxBlock>();
    same->var1 = Any(Variant(static_cast<platform::Object*>(a)));
    same->var2 = Any(Variant(static_cast<platform::Object*>(a)));
    auto* other = Add<IsEqualComparison_nyxBlock>();
    other->var1 = Any(Variant(static_cast<platform::Object*>(a)));
    other->var2 = Any(Variant(static_cast<platform::Object*>(b)));
    auto* text = Add<IsNotEqualComparison_nyxBlock>();
    text->var1 = Any(Variant(static_cast<platform::Object*>(a)));
    text->var2 = Any(Variant(a->ToString()));
    Build({same, other, text});
    EXPECT_TRUE(same->RunAndGetBool());
    EXPECT_FALSE(other->RunAndGetBool());
    // An object against its own text is still not the same object.
    EXPECT_TRUE(text->RunAndGetBool());
}

// The operands here are typed holders and not boxed ones, so this covers the path by which a block
// obtains a general value from an integer or text holder. The results must match the rows that use
// Any.
TEST_F(BlockFixture, IntegerHoldersCompareLikeTheirBoxedValues) {
    auto* eq = Add<IsEqualComparison_nyxBlock>();
    eq->var1 = Int(7);
    eq->var2 = Int(7);
    auto* mixed = Add<IsEqualComparison_nyxBlock>();
    mixed->var1 = Int(7);
    mixed->var2 = Str("7");
    auto* less = Add<IsSmallerComparison_nyxBlock>();
    less->var1 = Int(2);
    less->var2 = Str("10");
    auto* lessInts = Add<IsSmallerComparison_nyxBlock>();
    lessInts->var1 = Int(2);
    lessInts->var2 = Int(10);
    Build({eq, mixed, less, lessInts});
    EXPECT_TRUE(eq->RunAndGetBool());
    EXPECT_TRUE(mixed->RunAndGetBool());
    // The text rule comes first: "2" sorts after "10".
    EXPECT_FALSE(less->RunAndGetBool());
    EXPECT_TRUE(lessInts->RunAndGetBool());
}

struct OrderCase {
    std::string name;
    Variant a;
    Variant b;
    // The sign places a relative to b. When error is set this number has no effect on the outcome.
    int order;  // -1, 0, 1
    std::string error;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class Ordering : public BlockFixture, public ::testing::WithParamInterface<OrderCase> {};

// One number yields four expectations, so the blocks cannot disagree about a pair. With order -1,
// > and >= must be false and < and <= true; with 0, just >= and <= are true.
TEST_P(Ordering, FourOrderingsAgreeOnOneOrder) {
    const OrderCase& c = GetParam();
    auto* gt = Add<IsBiggerComparison_nyxBlock>();
    auto* ge = Add<IsBiggerEqualComparison_nyxBlock>();
    auto* lt = Add<IsSmallerComparison_nyxBlock>();
    auto* le = Add<IsSmallerEqualComparison_nyxBlock>();
    // Each assignment makes one holder and shares it among four blocks. That works because running
    // a constant holder does not change it; a counting or growing operand would need one per
    // block.
    gt->var1 = ge->var1 = lt->var1 = le->var1 = Any(c.a);
    gt->var2 = ge->var2 = lt->var2 = le->var2 = Any(c.b);
    Build({gt, ge, lt, le});
    auto outcome = [&](bool v) { return c.error.empty() ? Is(v) : Fails(c.error); };
    Expect(*this, gt, outcome(c.order > 0), "Flow/Comparison/a > b");
    Expect(*this, ge, outcome(c.order >= 0), "Flow/Comparison/a >= b");
    Expect(*this, lt, outcome(c.order < 0), "Flow/Comparison/a < b");
    Expect(*this, le, outcome(c.order <= 0), "Flow/Comparison/a <= b");
}

const char* kNoOrder = "Could not compare the values in this way.";

// Without text, B is converted to A's type: integer 2 against 2.9 compares 2 with 2 and gives 0,
// while 1.5 against integer 1 stays a float comparison and gives 1. Text on either side makes it a
// text order, where "2" comes after "10". That order is not by character code: "a" comes before
// "B" although its code is higher, and case decides when the letters are the same, lower case
// first.
INSTANTIATE_TEST_SUITE_P(
    All, Ordering,
    ::testing::Values(OrderCase{"Ints", Variant(int32_t{2}), Variant(int32_t{10}), -1, {}},
                      OrderCase{"IntAndFloat", Variant(int32_t{2}), Variant(2.9f), 0, {}},
                      OrderCase{"FloatAndInt", Variant(1.5f), Variant(int32_t{1}), 1, {}},
                      OrderCase{"IntAndDigitsText", Variant(int32_t{2}), Variant("10"), 1, {}},
                      OrderCase{"TextAndInt", Variant("abc"), Variant(int32_t{1}), 1, {}},
                      OrderCase{"TextCaseBreaksTiesOnly", Variant("a"), Variant("B"), -1, {}},
                      OrderCase{"LowerCaseFirst", Variant("b"), Variant("B"), -1, {}},
                      OrderCase{"EqualTexts", Variant("same"), Variant("same"), 0, {}},
                      OrderCase{"Bools", Variant(true), Variant(false), 0, kNoOrder},
                      OrderCase{"None", Variant(), Variant(int32_t{1}), 0, kNoOrder},
                      OrderCase{"IntAndVector", Variant(int32_t{1}), Variant(Vector3(1, 1, 1)), 0,
                                "Could not convert value 2 to Integer value."}),
    [](const auto& info) { return info.param.name; });

struct LogicCase {
    bool a;
    bool b;
    bool andValue;
    bool andRunsB;
    bool orValue;
    bool orRunsB;
};

void PrintTo(const LogicCase& c, std::ostream* os) { *os << c.a << "," << c.b; }

class Logic : public BlockFixture, public ::testing::WithParamInterface<LogicCase> {};

TEST_P(Logic, SecondOperandRunsOnlyWhenItDecides) {
    const LogicCase& c = GetParam();
    auto* andB = Add<ANDComparison_nyxBlock>();
    auto* orB = Add<ORComparison_nyxBlock>();
    auto* notB = Add<NOTComparison_nyxBlock>();
    auto* andSecond = Add<CountingBool>();
    auto* orSecond = Add<CountingBool>();
    // AND and OR get separate counters, since a shared one would add up the runs of both blocks.
    andSecond->value = orSecond->value = c.b;
    andB->var1 = Bool(c.a);
    andB->var2 = andSecond;
    orB->var1 = Bool(c.a);
    orB->var2 = orSecond;
    notB->var1 = Bool(c.a);
    Build({andB, orB, notB});
    EXPECT_EQ(andB->RunAndGetBool(), c.andValue);
    EXPECT_EQ(orB->RunAndGetBool(), c.orValue);
    EXPECT_EQ(notB->RunAndGetBool(), !c.a);
    // The exact count also shows that Build does not run the operand: one evaluation after Build
    // gives 1, not 2.
    EXPECT_EQ(andSecond->runs, c.andRunsB ? 1 : 0);
    EXPECT_EQ(orSecond->runs, c.orRunsB ? 1 : 0);
}

// A false A settles AND and a true A settles OR, so for each row exactly one of the two blocks
// runs B. With a false and b true, AND gives false with 0 runs and OR gives true with 1.
INSTANTIATE_TEST_SUITE_P(All, Logic,
                         ::testing::Values(LogicCase{false, true, false, false, true, true},
                                           LogicCase{true, true, true, true, true, false},
                                           LogicCase{true, false, false, true, true, false},
                                           LogicCase{false, false, false, false, false, true}));

struct TypedCase {
    std::string name;
    // A function and not a finished block, because the parameter list is built without a fixture,
    // and blocks can be added only to the event of a live one.
    std::function<Bool_Value*(BlockFixture&)> make;
    bool expected;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class Typed : public BlockFixture, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(Typed, TypedTestsReadTheirFieldsDirectly) {
    Bool_Value* b = GetParam().make(*this);
    Build({b});
    // Run is called directly, so that the return code is checked along with the value.
    EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(b->value, GetParam().expected);
}

// Both operands share the one type H, so helpers that make special operands return the plain
// holder type: Quotient gives a Float_Value pointer and can stand beside Flt.
template <class B, class H> B* Pair(BlockFixture& f, H* a, H* b) {
    auto* block = f.Add<B>();
    block->var1 = a;
    block->var2 = b;
    return block;
}
Vector2_Value* V2(BlockFixture& f, Vector2 v) {
    auto* h = f.Add<Vector2_Value>();
    h->value = v;
    return h;
}
Vector3_Value* V3(BlockFixture& f, Vector3 v) {
    auto* h = f.Add<Vector3_Value>();
    h->value = v;
    return h;
}
Color_Value* Col(BlockFixture& f, Color v) {
    auto* h = f.Add<Color_Value>();
    h->value = v;
    return h;
}
Rect_Value* R(BlockFixture& f, Rect v) {
    auto* h = f.Add<Rect_Value>();
    h->value = v;
    return h;
}
// A text that grows by one letter on every run.
class GrowingText : public String_Value {
    NYX_CLASS(GrowingText, String_Value)
public:
    BlockReturn Run(BlockReturn) override {
        value += "x";
        return BlockReturn::OK;
    }
};
String_Value* Growing(BlockFixture& f) {
    // This type is registered here because SetUp registers only the test blocks shared by the
    // suites; it must be done before Add asks for the type.
    platform::Registry::Instance().Class<GrowingText>("nyxCirqKit.Test_GrowingText", "nyxCirq");
    auto* h = f.Add<GrowingText>();
    h->value.clear();
    return h;
}
// This operand has its result only after it has run, so a comparison that read the field without
// running it would not see the quotient.
Float_Value* Quotient(BlockFixture& f, float a, float b) {
    auto* d = f.Add<A_div_B_nyxBlock>();
    d->a = f.Flt(a);
    d->b = f.Flt(b);
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    All, Typed,
    ::testing::Values(
        TypedCase{"ApproximatelyAfterRounding",
                  [](BlockFixture& f) { return Pair<Approximately_nyxBlock>(f, f.Flt(1.0f), Quotient(f, 10, 10)); },
                  true},
        TypedCase{"ApproximatelyFar",
                  [](BlockFixture& f) { return Pair<Approximately_nyxBlock>(f, f.Flt(1.0f), f.Flt(1.001f)); }, false},
        TypedCase{"FloatsExact",
                  [](BlockFixture& f) {
                      // The division rounds to the nearest float, which is also what the literal
                      // 0.1f is, so exact equality holds here.
                      return Pair<Float_IsEqualComparison_nyxBlock>(f, f.Flt(0.1f), Quotient(f, 1, 10));
                  },
                  true},
        TypedCase{"Ints", [](BlockFixture& f) { return Pair<Int_IsEqualComparison_nyxBlock>(f, f.Int(3), f.Int(4)); },
                  false},
        TypedCase{"StringsCaseSensitive",
                  [](BlockFixture& f) { return Pair<String_IsEqualComparison_nyxBlock>(f, f.Str("a"), f.Str("A")); },
                  false},
        // A is read before B runs, even when both fields hold the same block.
        TypedCase{"StringsOneBlockInBothFields",
                  [](BlockFixture& f) {
                      // The first run makes the text "x", which is kept as A; the second makes it
                      // "xx" for B, so the two differ. Running both before reading either would
                      // compare "xx" with itself and give true.
                      String_Value* text = Growing(f);
                      return Pair<String_IsEqualComparison_nyxBlock>(f, text, text);
                  },
                  false},
        TypedCase{"Vector2Close",
                  [](BlockFixture& f) {
                      return Pair<Vector2_IsEqualComparison_nyxBlock>(f, V2(f, {1, 2}), V2(f, {1, 2.000001f}));
                  },
                  true},
        TypedCase{"Vector3Far",
                  [](BlockFixture& f) {
                      return Pair<Vector3_IsEqualComparison_nyxBlock>(f, V3(f, {1, 2, 3}), V3(f, {1, 2, 3.001f}));
                  },
                  false},
        TypedCase{"ColourAlphaCounts",
                  [](BlockFixture& f) {
                      return Pair<Color_IsEqualComparison_nyxBlock>(f, Col(f, {1, 1, 1, 1}), Col(f, {1, 1, 1, 0}));
                  },
                  false},
        TypedCase{"Rects",
                  [](BlockFixture& f) {
                      return Pair<Rect_IsEqualComparison_nyxBlock>(f, R(f, {1, 2, 3, 4}), R(f, {1, 2, 3, 4}));
                  },
                  true},
        TypedCase{"RectRightEdgeIsOutside",
                  [](BlockFixture& f) {
                      // The operands are a rectangle and a point, two holder types, so Pair does
                      // not fit.
                      auto* b = f.Add<Rect_Contains_nyxBlock>();
                      b->var1 = R(f, {0, 0, 10, 10});
                      // The rectangle spans x from 0 up to 0 + 10, with the upper bound left out,
                      // so x = 10 is outside although y = 5 is well within.
                      b->var2 = V2(f, {10, 5});
                      return b;
                  },
                  false},
        TypedCase{"RectCornerIsInside",
                  [](BlockFixture& f) {
                      auto* b = f.Add<Rect_Contains_nyxBlock>();
                      b->var1 = R(f, {0, 0, 10, 10});
                      // The lower bounds count as inside, the counterpart of the right edge case.
                      b->var2 = V2(f, {0, 0});
                      return b;
                  },
                  true},
        TypedCase{"SpaceIsNotEmpty",
                  [](BlockFixture& f) {
                      auto* b = f.Add<StringIsEmpty_nyxBlock>();
                      b->str = f.Str(" ");
                      return b;
                  },
                  false},
        TypedCase{"EmptyText",
                  [](BlockFixture& f) {
                      auto* b = f.Add<StringIsEmpty_nyxBlock>();
                      b->str = f.Str("");
                      return b;
                  },
                  true}),
    [](const auto& info) { return info.param.name; });

// No block is run here: the errors and the invalid marks must come from the field checks during
// Build. The equality block has var1 but not var2, so one missing operand is enough.
TEST_F(BlockFixture, ComparisonsWithoutTheirFieldsAreInvalidAfterLoading) {
    auto* eq = Add<IsEqualComparison_nyxBlock>();
    eq->var1 = Int(1);
    auto* notB = Add<NOTComparison_nyxBlock>();
    auto* approx = Add<Approximately_nyxBlock>();
    auto* empty = Add<StringIsEmpty_nyxBlock>();
    auto* contains = Add<Rect_Contains_nyxBlock>();
    Build({eq, notB, approx, empty, contains});
    // The blocks have different types, so the list is spelled out as base pointers to loop over
    // them.
    for (nyxBlock* b : std::vector<nyxBlock*>{eq, notB, approx, empty, contains}) EXPECT_FALSE(b->blockIsValid);
    EXPECT_TRUE(LoggedError(kEqualPath, "All values must be set."));
    EXPECT_TRUE(LoggedError("Flow/Comparison/NOT a", "The value must be set."));
    EXPECT_TRUE(LoggedError("Flow/Comparison/Approximately", "All fields must be set."));
    EXPECT_TRUE(LoggedError("Flow/Comparison/String Is Empty", "All fields should be set."));
    EXPECT_TRUE(LoggedError("Flow/Comparison/Rect Contains", "All values must be set."));
}

}  // namespace
}  // namespace blocktest
