// Rows of the block case table for the list blocks.
#include "blocks/ListBlocks.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

// Puts a list "L" of the values in the fixture's component.
auto ListL(std::vector<Variant> values) {
    // The values are captured by copy because the closure runs later, inside a test, when the
    // parameter of ListL is long gone. The closure has the shape of a row's hook, so it takes the
    // block too but leaves it unnamed and unused.
    return [values](BlockFixture& f, nyxBlock&) {
        // Creating the list first means that an empty set of values still leaves an existing,
        // empty list instead of none.
        f.cirq->CreateList("L");
        for (const Variant& v : values) f.cirq->AddToList("L", v);
    };
}
// Checks the texts of the list's entries.
auto ListIs(std::string name, std::vector<std::string> texts) {
    // Name and texts are copied into the closure for the same reason as in ListL: the check runs
    // after the row's block has run, not while the table is built.
    return [name, texts](BlockFixture& f, nyxBlock&) {
        auto list = f.cirq->GetList(name);
        // ASSERT_TRUE returns from this lambda on failure, so a missing list ends the check here
        // and is not dereferenced in the loop below.
        ASSERT_TRUE(list);
        std::vector<std::string> got;
        // Entries are compared by their text, so a row can write its expectation as plain strings
        // whatever the entries hold. An int32_t 1 is matched by "1".
        for (const Variant& v : list->items) got.push_back(v.ToText());
        // Comparing whole vectors checks length and order as well as content. After removing 2
        // from 2, 1, 2 the list must read "1", "2"; the other order would mean that the last equal
        // entry was taken. An empty `texts` asks for a list that exists and has no entries, as in
        // the row for clearing.
        EXPECT_EQ(got, texts);
    };
}
// Looks for one more error line from inside a hook, for a run that logs two errors: the row's own
// log entry names one of them and this check names the other.
auto Logged2(std::string line) {
    // The streamed line makes a failure print the text that was looked for, since the bare
    // expectation would only report false.
    return [line](BlockFixture& f, nyxBlock&) { EXPECT_TRUE(f.Logs().Contains(LogLevel::Error, line)) << line; };
}
// Points `target` (or `source`) of a copy at a second component with its own list.
auto OtherCirq(bool asSource) {
    return [asSource](BlockFixture& f, nyxBlock& b) {
        // The second component starts without contents of its own from the row, so whatever the
        // check finds there was put there by the copy.
        nyxCirq* other = f.Other("Other", {});
        auto* holder = f.Add<nyxCirq_Value>();
        holder->value = other;
        // The cast is unchecked, so this hook fits only rows that run List_Copy_nyxBlock. Both
        // branches of the conditional name fields of the same type, which makes the result
        // assignable: the holder goes straight into the chosen field and the other one is left
        // alone.
        auto& copy = static_cast<List_Copy_nyxBlock&>(b);
        (asSource ? copy.source : copy.target) = holder;
    };
}

// A none value given to a field on purpose. That differs from leaving the field out: rows without
// "target" work on the fixture's component, while rows that set it to kNone expect the error about
// an invalid Cirq.
const Variant kNone;

// A row gives its name, the block class, the fields, the expected return, the expected value and
// the expected log. Up to three hooks follow: the seventh entry adjusts the block's fields, the
// eighth checks the outcome and the ninth fills the lists the block works on. A nullptr keeps the
// place of a hook that is not needed, so that later ones stay in position.
NYX_BLOCK_CASES(Lists, {
    {"CreateTwiceKeepsTheFirstList", "nyxCirqKit.List_Create_nyxBlock", {{"name", "L"}}, BlockReturn::OK, {}, {},
     nullptr, ListIs("L", {"1"}), ListL({int32_t{1}})},
    {"CreateHandsTheListToItsVariable", "nyxCirqKit.List_Create_nyxBlock", {{"name", "L"}}, BlockReturn::OK, {}, {},
     [](BlockFixture& f, nyxBlock& b) {
         auto* holder = f.Add<nyxVar_Value>();
         // The variable starts without a value, so a list found in it afterwards can only have
         // come from the block.
         holder->value = BlockFixture::Var("keep", {});
         static_cast<List_Create_nyxBlock&>(b).saveIn = holder;
     },
     [](BlockFixture& f, nyxBlock& b) {
         // Reads back along the path that was set up before the run: block field, holder,
         // variable, value.
         const Variant kept = static_cast<List_Create_nyxBlock&>(b).saveIn->value->GetValue();
         // Both sides are addresses, so this asks for the very list the component owns; a copy
         // with equal entries would fail.
         EXPECT_EQ(kept.AsReflected(), f.cirq->GetList("L").get());
     },
     ListL({int32_t{1}})},
    {"CreateWithEmptyName", "nyxCirqKit.List_Create_nyxBlock", {{"name", ""}}, BlockReturn::Error, {},
     Logged::Error("The List could not be created.")},
    {"CreateUnset", "nyxCirqKit.List_Create_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error("Name must be set.")},
    {"CreateInNoCirq", "nyxCirqKit.List_Create_nyxBlock", {{"name", "L"}, {"target", kNone}}, BlockReturn::Error, {},
     Logged::Error("The Target Cirq is invalid.")},
    {"AddCreatesAMissingList", "nyxCirqKit.List_AddVal_nyxBlock", {{"name", "N"}, {"val", "x"}}, BlockReturn::OK, {},
     {}, nullptr, ListIs("N", {"x"})},
    {"AddAppends", "nyxCirqKit.List_AddVal_nyxBlock", {{"name", "L"}, {"val", int32_t{3}}}, BlockReturn::OK, {}, {},
     nullptr, ListIs("L", {"1", "3"}), ListL({int32_t{1}})},
    {"AddWithEmptyName", "nyxCirqKit.List_AddVal_nyxBlock", {{"name", ""}, {"val", int32_t{3}}}, BlockReturn::Error,
     {}, Logged::Error("Could not add value to List.")},
    {"RemoveTakesTheFirstEqual", "nyxCirqKit.List_RemoveVal_nyxBlock", {{"name", "L"}, {"val", int32_t{2}}},
     BlockReturn::OK, {}, {}, nullptr, ListIs("L", {"1", "2"}), ListL({int32_t{2}, int32_t{1}, int32_t{2}})},
    {"RemoveFromMissingListIsOK", "nyxCirqKit.List_RemoveVal_nyxBlock", {{"name", "Q"}, {"val", int32_t{2}}},
     BlockReturn::OK},
    {"RemoveAtOutOfRangeIsLoggedAndOK", "nyxCirqKit.List_RemoveAt_nyxBlock", {{"name", "L"}, {"idx", int32_t{5}}},
     BlockReturn::OK, {},
     Logged::PlainError("[RemoveFromListAt] Index out of range [5] in list [L]. The indices starts at 0 and the list "
                        "currently has 1 elements."),
     nullptr, ListIs("L", {"1"}), ListL({int32_t{1}})},
    {"RemoveAtRemoves", "nyxCirqKit.List_RemoveAt_nyxBlock", {{"name", "L"}, {"idx", int32_t{0}}}, BlockReturn::OK,
     {}, {}, nullptr, ListIs("L", {"2"}), ListL({int32_t{1}, int32_t{2}})},
    {"RemoveAtUnset", "nyxCirqKit.List_RemoveAt_nyxBlock", {{"name", "L"}}, BlockReturn::Error, {},
     Logged::Error("Name and IDX must be set.")},
    {"ClearKeepsTheList", "nyxCirqKit.List_Clear_nyxBlock", {{"name", "L"}}, BlockReturn::OK, {}, {}, nullptr,
     ListIs("L", {}), ListL({int32_t{1}})},
    {"CopyAppendsToTheDestination", "nyxCirqKit.List_Copy_nyxBlock", {{"name1", "L"}, {"name2", "D"}},
     BlockReturn::OK, {}, {}, nullptr, ListIs("D", {"0", "1", "2"}),
     [](BlockFixture& f, nyxBlock& b) {
         // ListL returns a closure, which is called at once here with the hook's own arguments to
         // fill "L" before "D" gets its entry.
         ListL({int32_t{1}, int32_t{2}})(f, b);
         // "D" already holds 0 when the copy runs, which tells appending from replacing: appending
         // 1 and 2 gives 0, 1, 2, while replacing would leave 1, 2.
         f.cirq->AddToList("D", int32_t{0});
     }},
    {"CopyOfMissingSourceDoesNothing", "nyxCirqKit.List_Copy_nyxBlock", {{"name1", "Q"}, {"name2", "D"}},
     BlockReturn::OK, {}, {}, nullptr, [](BlockFixture& f, nyxBlock&) { EXPECT_FALSE(f.cirq->GetList("D")); }},
    {"CopyIntoAnotherCirq", "nyxCirqKit.List_Copy_nyxBlock", {{"name1", "L"}, {"name2", "L"}}, BlockReturn::OK, {},
     {}, OtherCirq(false),
     [](BlockFixture&, nyxBlock& b) {
         // Source and destination lists are both called "L", so the lookup has to go through the
         // block's target to reach the second component and not the fixture's own list.
         auto list = static_cast<List_Copy_nyxBlock&>(b).target->value->GetList("L");
         ASSERT_TRUE(list);
         // The source holds the single entry 7, so one entry must have arrived.
         EXPECT_EQ(list->items.size(), 1u);
     },
     ListL({int32_t{7}})},
    {"CopyIntoNoCirq", "nyxCirqKit.List_Copy_nyxBlock", {{"name1", "L"}, {"name2", "D"}, {"target", kNone}},
     BlockReturn::Error, {}, Logged::Error("The Destination List Cirq is invalid.")},
    {"CopyFromNoCirq", "nyxCirqKit.List_Copy_nyxBlock", {{"name1", "L"}, {"name2", "D"}, {"source", kNone}},
     BlockReturn::Error, {}, Logged::Error("The Source List Cirq is invalid.")},
    {"CopyUnset", "nyxCirqKit.List_Copy_nyxBlock", {{"name1", "L"}}, BlockReturn::Error, {},
     Logged::Error("Names must be set.")},
    {"GetListGivesTheListItself", "nyxCirqKit.List_Get_nyxBlock", {{"name", "L"}}, BlockReturn::OK, {}, {}, nullptr,
     [](BlockFixture& f, nyxBlock& b) {
         // Compares addresses, as in the row that saves a created list: a change made through the
         // block's value must reach the component's list.
         EXPECT_EQ(static_cast<List_Get_nyxBlock&>(b).value.AsReflected(), f.cirq->GetList("L").get());
     },
     ListL({int32_t{1}})},
    {"GetMissingList", "nyxCirqKit.List_Get_nyxBlock", {{"name", "Q"}}, BlockReturn::Error, {},
     Logged::Error("The List could not be found.")},
    {"GetValueAtIndex", "nyxCirqKit.List_GetVal_nyxBlock", {{"name", "L"}, {"idx", int32_t{1}}}, BlockReturn::OK,
     std::string("b"), {}, nullptr, nullptr, ListL({"a", "b"})},
    {"GetValueAtLengthIsInvalid", "nyxCirqKit.List_GetVal_nyxBlock", {{"name", "L"}, {"idx", int32_t{2}}},
     BlockReturn::Error, {}, Logged::Error("Failed to get value from List."), nullptr,
     [](BlockFixture& f, nyxBlock& b) {
         // The row's log entry covers the block's own message, and this covers the more exact one
         // about the index. With two entries the valid indices are 0 and 1, so 2, equal to the
         // length, is the first one refused.
         Logged2("[GetFromList] Index is invalid, it must be 0..1 but is: 2")(f, b);
         // A failed lookup must leave none in the block, so that no entry is mistaken for a
         // result.
         EXPECT_TRUE(static_cast<List_GetVal_nyxBlock&>(b).value.IsNone());
     },
     ListL({"a", "b"})},
    {"GetValueUnset", "nyxCirqKit.List_GetVal_nyxBlock", {{"name", "L"}}, BlockReturn::Error, {},
     Logged::Error("Index and Name must be set.")},
    {"LengthOfList", "nyxCirqKit.List_Len_nyxBlock", {{"name", "L"}}, BlockReturn::OK, int32_t{2}, {}, nullptr,
     nullptr, ListL({"a", "b"})},
    {"LengthOfMissingList", "nyxCirqKit.List_Len_nyxBlock", {{"name", "Q"}}, BlockReturn::Error, int32_t{-1},
     Logged::Error("The List could not be found.")},
});

}  // namespace
}  // namespace blocktest
