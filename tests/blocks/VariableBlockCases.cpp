// Rows of the block case table for the variable getters of every type and
// scope, the untyped getters, the references, the defined tests and the
// not-null test.
#include <functional>

#include "blocks/VariableBlocks.h"
#include "cirq/nyxCirqGlobal.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Color;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using ValueOf = std::function<Variant(BlockFixture&)>;

// Stands for a field explicitly set to nothing, and for the failure value of the getters that hand
// out objects.
const Variant kNone;

// Wraps a fixed value in the same function type as OwnObject and OwnCirq. Those two can answer
// only once a fixture exists, so the table keeps functions throughout and calls them when the row
// runs.
ValueOf Is(Variant v) {
    return [v](BlockFixture&) { return v; };
}
// The fixture's own object, its scripted component, and another scene object.
Variant OwnObject(BlockFixture& f) { return Variant(f.cirq->owner()); }
// The pointer is converted to the engine's base class first, so the variant is built from a
// platform::Object pointer and not from the derived one.
Variant OwnCirq(BlockFixture& f) { return Variant(static_cast<platform::Object*>(f.cirq)); }

// The holder's value after the run.
Variant ValueOfBlock(nyxBlock& b) { return b.GetType().FindField("value")->get(b); }

// Global variables live in a store shared through nyxCirqGlobal, local ones in the component and
// temp ones in the event.
enum class Scope { Global, Local, Temp };
// The word becomes part of the block's class name as well as the row's name, so its spelling must
// match the registered classes.
const char* ScopeWord(Scope s) { return s == Scope::Global ? "Global" : s == Scope::Local ? "Local" : "Temp"; }

// Defines "v" in the scope once the component exists.
void Define(BlockFixture& f, Scope s, const Variant& value) {
    // Global and local values are written through the component, temp values through the event, so
    // both f.cirq and f.evt must be set. The global case also needs a store, which the row's
    // earlier hook provides.
    switch (s) {
        case Scope::Global: f.cirq->SetGlobalVarValue("v", value); break;
        case Scope::Local: f.cirq->SetLocalVarValue("v", value); break;
        case Scope::Temp: f.evt->SetTempVarValue("v", value); break;
    }
}

// One value type of the typed getters: a value they convert, what it gives,
// a value they cannot convert (none: every value converts) with its type's
// name, and the failure value.
struct TypedRead {
    // The tail of the block's class name: "Int" in the local scope gives
    // nyxCirqKit.GetLocalVar_asInt_nyxBlock.
    const char* cls;
    // Mostly of another type than the getter's, so that the row tests a conversion and not a plain
    // copy.
    ValueOf stored;
    ValueOf expected;
    // A null function here means that the type has no failing row; TypedGetterRows tests for it.
    ValueOf unconvertible;
    // Names the type of the stored value, not the one asked for. A Vector3 read as Bool ends its
    // message with "[v] [Vector3]".
    const char* typeName;
    // What the block holds after it returned Error. It is not zero throughout: a colour falls back
    // to (0, 0, 0, 1).
    Variant failure;
};

std::vector<TypedRead> TypedReads() {
    // Missing parts are filled in and surplus ones dropped: Vector3(1, 0.5, 0) read as a colour
    // gets 1 as its fourth part, Vector2(1, 2) read as Vector3 gets 0 as its third, and Vector3(1,
    // 2, 3) read as Vector2 loses the 3. The text expected for String comes from a variable's own
    // ToString, so the row does not fix the format. Cirq is given the scene object and must find
    // the component on it.
    return {
        {"Bool", Is("True"), Is(true), Is(Vector3(1, 2, 3)), "Vector3", Variant(false)},
        {"Int", Is("12"), Is(int32_t{12}), Is("abc"), "String", Variant(int32_t{0})},
        {"Float", Is(true), Is(1.0f), Is(Vector2(1, 2)), "Vector2", Variant(0.0f)},
        {"String", Is(Vector3(1, 2, 3)),
         [](BlockFixture&) { return Variant(BlockFixture::Var("x", Vector3(1, 2, 3))->ToString()); }, nullptr, "",
         Variant(std::string())},
        {"Rect", Is(Rect(1, 2, 3, 4)), Is(Rect(1, 2, 3, 4)), Is(int32_t{5}), "Int", Variant(Rect())},
        {"Color", Is(Vector3(1, 0.5f, 0)), Is(Color(1, 0.5f, 0, 1)), Is(int32_t{1}), "Int", Variant(Color(0, 0, 0, 1))},
        {"Vector2", Is(Vector3(1, 2, 3)), Is(Vector2(1, 2)), Is(int32_t{1}), "Int", Variant(Vector2())},
        {"Vector3", Is(Vector2(1, 2)), Is(Vector3(1, 2, 0)), Is(1.5f), "Float", Variant(Vector3())},
        {"WorldObject", OwnObject, OwnObject, Is(int32_t{1}), "Int", kNone},
        {"AssetObject", OwnObject, OwnObject, Is(true), "Bool", kNone},
        {"SystemObject", Is(int32_t{7}), Is(int32_t{7}), nullptr, "", kNone},
        {"Component", OwnCirq, OwnCirq, OwnObject, "WorldObject", kNone},
        {"Cirq", OwnObject, OwnCirq, Is(int32_t{1}), "Int", kNone},
    };
}

// Every typed getter of every scope, reading a convertible value and, where
// a type can fail, one it cannot convert.
std::vector<BlockCase> TypedGetterRows() {
    // Of the 13 types, 11 have a value that cannot be converted, so each scope gives 24 rows and
    // the three scopes 72.
    std::vector<BlockCase> rows;
    for (Scope s : {Scope::Global, Scope::Local, Scope::Temp}) {
        const std::string scope = ScopeWord(s);
        for (const TypedRead& t : TypedReads()) {
            const std::string block = "nyxCirqKit.Get" + scope + "Var_as" + t.cls + "_nyxBlock";
            // Creates an empty store ahead of the define hook, which could not set a global
            // variable without one. The other scopes need nothing. The scope is captured by value
            // because the rows run after these loops have ended.
            auto before = [s](BlockFixture& f, nyxBlock&) {
                if (s == Scope::Global) f.GlobalStore({});
            };
            // Two steps: the outer call picks the value's function now, the inner closure calls it
            // with the fixture when the row runs.
            auto define = [s](ValueOf value) { return [s, value](BlockFixture& f, nyxBlock&) { Define(f, s, value(f)); }; };
            // A copy for the closure to own; t refers into a temporary list that is gone when the
            // row runs.
            ValueOf expected = t.expected;
            // The value column stays {} because the expected value may depend on the fixture; the
            // check after the run compares it instead.
            rows.push_back({scope + "As" + t.cls, block, {{"varName", "v"}}, BlockReturn::OK, {}, {}, before,
                            [expected](BlockFixture& f, nyxBlock& b) { EXPECT_EQ(ValueOfBlock(b), expected(f)); },
                            define(t.stored)});
            if (!t.unconvertible) continue;
            const Variant failure = t.failure;
            // An error does not leave the holder untouched: the check demands the type's failure
            // value next to the Error result and the message.
            rows.push_back({scope + "As" + t.cls + "Unconvertible", block, {{"varName", "v"}}, BlockReturn::Error, {},
                            Logged::Error(std::string("The variable value can't be converted [v] [") + t.typeName + "]"),
                            before, [failure](BlockFixture&, nyxBlock& b) { EXPECT_EQ(ValueOfBlock(b), failure); },
                            define(t.unconvertible)});
        }
    }
    return rows;
}

// The class names are put together at run time, so a wrong suffix in TypedReads shows when the
// rows run, not when they compile.
NYX_BLOCK_CASES(VariableGetters, (TypedGetterRows()));

// For a row's first hook. An empty list still makes a store, and that matters: reading a missing
// global value answers OK with an empty store but Error with none.
auto WithStore(std::vector<nyxVarPtr> vars) {
    return [vars](BlockFixture& f, nyxBlock&) { f.GlobalStore(vars); };
}
// For a row's last hook, since the component must exist before a local variable can be set on it.
auto Local(std::string name, Variant value) {
    return [name, value](BlockFixture& f, nyxBlock&) { f.cirq->SetLocalVarValue(name, value); };
}
// Also for the last hook; the value goes to the fixture's event, the one whose temp variables the
// block reads.
auto Temp(std::string name, Variant value) {
    return [name, value](BlockFixture& f, nyxBlock&) { f.evt->SetTempVarValue(name, value); };
}
// The variable a reference block handed out.
nyxVar* Held(nyxBlock& b) { return static_cast<nyxVar_Value&>(b).value.get(); }

// The scopes treat a missing variable differently. The untyped getters answer OK with none, and of
// these only the local one defines the variable as it reads. The reference blocks create it in the
// global and the local scope, while the typed getters report it as an error.
NYX_BLOCK_CASES(Variables, {
    // The failures every scope shares.
    {"TypedGetterWithoutName", "nyxCirqKit.GetTempVar_asRect_nyxBlock", {{"varName", ""}}, BlockReturn::Error, {},
     Logged::Error("The Variable Name must be set.")},
    {"TypedTempGetterOfMissingVariable", "nyxCirqKit.GetTempVar_asString_nyxBlock", {{"varName", "v"}},
     BlockReturn::Error, std::string(), Logged::Error("The variable could not be found [v]")},
    {"TypedGlobalGetterWithoutStore", "nyxCirqKit.GetGlobalVar_asVector3_nyxBlock", {{"varName", "v"}},
     BlockReturn::Error, Vector3(), Logged::Error("The nyxCirqGlobal object was not found [v]")},
    {"TypedLocalGetterOfNoTarget", "nyxCirqKit.GetLocalVar_asColor_nyxBlock", {{"varName", "v"}, {"target", kNone}},
     BlockReturn::Error, Color(0, 0, 0, 1), Logged::Error("The Target is invalid [v]")},

    // Untyped getters.
    {"GetGlobalValue", "nyxCirqKit.GetGlobalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, int32_t{5}, {},
     WithStore({BlockFixture::Var("v", int32_t{5})})},
    {"GetGlobalValueOfMissingCreatesNothing", "nyxCirqKit.GetGlobalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK,
     {}, {}, WithStore({}),
     [](BlockFixture& f, nyxBlock& b) {
         EXPECT_TRUE(ValueOfBlock(b).IsNone());
         // A none result alone would not show whether the read had added an entry to the store.
         EXPECT_FALSE(f.cirq->GlobalVariableDefined("v"));
     }},
    {"GetGlobalValueWithoutStore", "nyxCirqKit.GetGlobalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::Error, {},
     Logged::Error("The nyxCirqGlobal object was not found [v]")},
    {"GetLocalValue", "nyxCirqKit.GetLocalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, std::string("x"), {},
     nullptr, nullptr, Local("v", "x")},
    {"GetLocalValueOfMissingDefinesIt", "nyxCirqKit.GetLocalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, {},
     {}, nullptr,
     [](BlockFixture& f, nyxBlock& b) {
         EXPECT_TRUE(ValueOfBlock(b).IsNone());
         // Reading has a side effect in this scope: the variable exists afterwards, but is not
         // marked to persist.
         EXPECT_TRUE(f.cirq->LocalVariableDefined("v"));
         EXPECT_FALSE(f.cirq->GetLocalVariable("v")->persist);
     }},
    {"GetLocalValueOfNoTarget", "nyxCirqKit.GetLocalVar_nyxBlock", {{"varName", "v"}, {"target", kNone}},
     BlockReturn::Error, {}, Logged::Error("The Target is invalid [v]")},
    {"GetTempValue", "nyxCirqKit.GetTempVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, 2.5f, {}, nullptr, nullptr,
     Temp("v", 2.5f)},
    {"GetTempValueOfMissingCreatesNothing", "nyxCirqKit.GetTempVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, {},
     {}, nullptr, [](BlockFixture& f, nyxBlock&) { EXPECT_FALSE(f.evt->TempVariableDefined("v")); }},

    // References.
    {"GlobalVariableIsTheStoresOwn", "nyxCirqKit.GlobalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, {}, {},
     WithStore({BlockFixture::Var("v", int32_t{5})}),
     [](BlockFixture& f, nyxBlock& b) { EXPECT_EQ(Held(b), f.cirq->GetGlobalVariable("v")); }},
    {"GlobalVariableOfMissingIsMadeNotPersisted", "nyxCirqKit.GlobalVar_nyxBlock", {{"varName", "v"}},
     BlockReturn::OK, {}, {}, WithStore({}),
     [](BlockFixture& f, nyxBlock& b) {
         // Stops the check here if nothing was handed out, as the lines below read through the
         // pointer.
         ASSERT_NE(Held(b), nullptr);
         // Compares addresses, not values: the block must hand out the store's own variable, so
         // that a write through it reaches the store.
         EXPECT_EQ(Held(b), f.cirq->GetGlobalVariable("v"));
         EXPECT_TRUE(Held(b)->GetValue().IsNone());
         // The store began empty, so a "v" in the encoded text could only come from the variable
         // just made.
         EXPECT_EQ(f.cirq->EncodeGlobalVariables(false).find("v"), std::string::npos);
     }},
    {"GlobalVariableWithoutStore", "nyxCirqKit.GlobalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::Error, {},
     Logged::Error("The nyxCirqGlobal object was not found [v]"), nullptr,
     [](BlockFixture&, nyxBlock& b) { EXPECT_EQ(Held(b), nullptr); }},
    {"LocalVariableIsTheHostsOwn", "nyxCirqKit.LocalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, {}, {},
     nullptr, [](BlockFixture& f, nyxBlock& b) { EXPECT_EQ(Held(b), f.cirq->GetLocalVariable("v")); },
     Local("v", int32_t{1})},
    {"LocalVariableOfMissingIsMade", "nyxCirqKit.LocalVar_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, {}, {},
     nullptr,
     [](BlockFixture& f, nyxBlock& b) {
         ASSERT_NE(Held(b), nullptr);
         EXPECT_EQ(Held(b), f.cirq->GetLocalVariable("v"));
         EXPECT_FALSE(Held(b)->persist);
     }},
    // Its name is checked when the event starts, not on loading.
    {"LocalVariableWithoutName", "nyxCirqKit.LocalVar_nyxBlock", {{"varName", ""}}, BlockReturn::Error, {},
     Logged::Error("The Variable Name must be set.")},
    {"LocalVariableOfNoTarget", "nyxCirqKit.LocalVar_nyxBlock", {{"varName", "v"}, {"target", kNone}},
     BlockReturn::Error, {}, Logged::Error("The Target is invalid [v]")},

    // Defined tests.
    {"GlobalDefined", "nyxCirqKit.GlobalVarDefined_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, true, {},
     WithStore({BlockFixture::Var("v", int32_t{5})})},
    {"GlobalNotDefined", "nyxCirqKit.GlobalVarDefined_nyxBlock", {{"varName", "w"}}, BlockReturn::OK, false, {},
     WithStore({BlockFixture::Var("v", int32_t{5})})},
    {"GlobalDefinedWithoutStore", "nyxCirqKit.GlobalVarDefined_nyxBlock", {{"varName", "v"}}, BlockReturn::Error,
     false, Logged::Error("The nyxCirqGlobal object was not found [v]")},
    {"LocalDefined", "nyxCirqKit.LocalVarDefined_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, true, {}, nullptr,
     nullptr, Local("v", int32_t{1})},
    {"LocalDefinedAfterGetLocalValue", "nyxCirqKit.LocalVarDefined_nyxBlock", {{"varName", "v"}}, BlockReturn::OK,
     true, {}, nullptr, nullptr,
     [](BlockFixture& f, nyxBlock&) {
         // Runs a real getter first, so the row shows its side effect to the defined test. This
         // block is added after the program was built, so its owningCirq is set by hand.
         auto* get = f.Add<GetLocalVar_nyxBlock>();
         get->varName = "v";
         get->owningCirq = f.cirq;
         EXPECT_EQ(get->Run(BlockReturn::OK), BlockReturn::OK);
     }},
    {"LocalNotDefined", "nyxCirqKit.LocalVarDefined_nyxBlock", {{"varName", "v"}}, BlockReturn::OK, false},
    {"LocalDefinedOfNoTarget", "nyxCirqKit.LocalVarDefined_nyxBlock", {{"varName", "v"}, {"target", kNone}},
     BlockReturn::Error, false, Logged::Error("The Target is invalid [v]")},

    // Not null.
    {"IntIsNotNull", "nyxCirqKit.IsVariableValueNotNull_nyxBlock", {{"v", BlockFixture::Var("x", int32_t{0})}},
     BlockReturn::OK, true},
    {"NoVariableIsNull", "nyxCirqKit.IsVariableValueNotNull_nyxBlock", {{"v", kNone}}, BlockReturn::OK, false},
    {"NoneObjectIsNull", "nyxCirqKit.IsVariableValueNotNull_nyxBlock", {{"v", BlockFixture::Var("x", kNone)}},
     BlockReturn::OK, false},
    {"RemovedObjectIsNull", "nyxCirqKit.IsVariableValueNotNull_nyxBlock", {}, BlockReturn::OK, false, {},
     [](BlockFixture& f, nyxBlock& b) {
         platform::SceneObject* gone = f.TheEngine().CreateObject("Gone");
         auto* holder = f.Add<nyxVar_Value>();
         // The variable takes the object while it still exists; DestroyNow then removes it before
         // the block runs, so the block meets a reference whose object is gone. The pointer must
         // not be used after that.
         holder->value = BlockFixture::Var("x", Variant(gone));
         static_cast<IsVariableValueNotNull_nyxBlock&>(b).v = holder;
         f.TheEngine().DestroyNow(gone);
     }},
    {"NotNullUnset", "nyxCirqKit.IsVariableValueNotNull_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The variable must be specified.")},
});

}  // namespace
}  // namespace blocktest
