// Named value lists of a scripted component: each operation's result, its
// effect on the list and its exact message.
#include <functional>

#include "tests/cirq/CirqTestUtil.h"

namespace cirqtest {
namespace {

using platform::LogLevel;
using platform::Variant;

// Two components are set up because a copy names a destination component as well as a list. Tests
// read the public list map directly, since looking a missing name up with GetList logs an error of
// its own.
class ListsTest : public CirqFixture {
protected:
    void SetUp() override {
        CirqFixture::SetUp();
        host = MakeCirq("Host", {});
        other = MakeCirq("Other", {});
    }
    // The list's elements as texts, or "missing".
    std::string Contents(nyxCirq* c, const std::string& name) {
        // A find leaves the map as it is. Indexing with operator[] would insert an entry for a
        // missing name, and "missing" could then not be told from an empty list.
        auto it = c->list.find(name);
        if (it == c->list.end()) return "missing";
        std::string out;
        // A none value shows as empty text, so 1,2,1 with a none added reads "1,2,1," with a
        // trailing comma. An emptied list reads "".
        for (const auto& v : it->second->items) out += (out.empty() ? "" : ",") + v.ToText();
        return out;
    }
    // Filling goes through the component's own operations. CreateList keeps a list that already
    // exists, so filling the same name twice appends, and an empty item vector still leaves a list
    // behind.
    void Fill(nyxCirq* c, const std::string& name, std::vector<Variant> items) {
        c->CreateList(name);
        for (auto& v : items) c->AddToList(name, v);
    }
    nyxCirq* host = nullptr;
    nyxCirq* other = nullptr;
};

// One row of the table. The operation gets the host and the other component and checks its own
// return value; the loop checks what is left in "a" and in the log.
struct ListCase {
    const char* what;
    std::function<void(nyxCirq*, nyxCirq*)> op;
    const char* after;  // contents of list "a" on the host
    const char* error;  // the one error logged, or null
};

// Each row starts from 1,2,1. The repeated 1 shows which match a removal takes: dropping the first
// leaves 2,1, dropping the last would leave 1,2. Removing 1.0f finds nothing, because a float does
// not equal the int 1.
TEST_F(ListsTest, OperationsAndTheirMessages) {
    // Removing from, clearing or copying a missing list is silent, while GetList, GetFromList and
    // ListLength report it. Copying "a" onto itself must add just the three elements it began
    // with, giving six.
    const ListCase cases[] = {
        {"create empty name", [](nyxCirq* h, nyxCirq*) { EXPECT_EQ(h->CreateList(""), nullptr); }, "1,2,1",
         "[CreateList] Name should not be empty value."},
        {"create existing keeps it", [](nyxCirq* h, nyxCirq*) { EXPECT_EQ(h->CreateList("a")->items.size(), 3u); },
         "1,2,1", nullptr},
        {"get missing", [](nyxCirq* h, nyxCirq*) { EXPECT_EQ(h->GetList("zz"), nullptr); }, "1,2,1",
         "[GetList] List does not exist: zz"},
        {"get empty name", [](nyxCirq* h, nyxCirq*) { EXPECT_EQ(h->GetList(""), nullptr); }, "1,2,1",
         "[GetList] Name should not be empty value."},
        {"add", [](nyxCirq* h, nyxCirq*) { EXPECT_TRUE(h->AddToList("a", Variant())); }, "1,2,1,", nullptr},
        {"add empty name", [](nyxCirq* h, nyxCirq*) { EXPECT_FALSE(h->AddToList("", 1)); }, "1,2,1",
         "[AddToList] Name should not be empty value."},
        {"remove first equal", [](nyxCirq* h, nyxCirq*) { h->RemoveFromList("a", int32_t{1}); }, "2,1", nullptr},
        {"remove by value kind", [](nyxCirq* h, nyxCirq*) { h->RemoveFromList("a", 1.0f); }, "1,2,1",
         "[RemoveFromList] The value was not present in the list: a"},
        {"remove from missing list", [](nyxCirq* h, nyxCirq*) { h->RemoveFromList("zz", 1); }, "1,2,1", nullptr},
        {"remove empty name", [](nyxCirq* h, nyxCirq*) { h->RemoveFromList("", 1); }, "1,2,1",
         "[RemoveFromList] Name should not be empty value."},
        {"remove at", [](nyxCirq* h, nyxCirq*) { h->RemoveFromListAt("a", 1); }, "1,1", nullptr},
        {"remove at count", [](nyxCirq* h, nyxCirq*) { h->RemoveFromListAt("a", 3); }, "1,2,1",
         "[RemoveFromListAt] Index out of range [3] in list [a]. The indices starts at 0 and the list currently has "
         "3 elements."},
        {"remove at negative", [](nyxCirq* h, nyxCirq*) { h->RemoveFromListAt("a", -1); }, "1,2,1",
         "[RemoveFromListAt] Index out of range [-1] in list [a]. The indices starts at 0 and the list currently has "
         "3 elements."},
        {"remove at empty name", [](nyxCirq* h, nyxCirq*) { h->RemoveFromListAt("", 0); }, "1,2,1",
         "[RemoveFromListAt] Name should not be empty value."},
        {"clear", [](nyxCirq* h, nyxCirq*) { h->ClearList("a"); }, "", nullptr},
        {"clear missing", [](nyxCirq* h, nyxCirq*) { h->ClearList("zz"); }, "1,2,1", nullptr},
        {"clear empty name", [](nyxCirq* h, nyxCirq*) { h->ClearList(""); }, "1,2,1",
         "[ClearList] Name should not be empty value."},
        {"get from", [](nyxCirq* h, nyxCirq*) {
             // The variable starts as none, so the 2 at index 1 can only have come from the call.
             Variant v;
             EXPECT_TRUE(h->GetFromList("a", 1, v));
             EXPECT_EQ(v, Variant(int32_t{2}));
         }, "1,2,1", nullptr},
        {"get from past end", [](nyxCirq* h, nyxCirq*) {
             // Starting at 7 shows that a failed read resets the output to none and does not leave
             // the old value. With three elements the last valid index is 2, hence 0..2 in the
             // message.
             Variant v = 7;
             EXPECT_FALSE(h->GetFromList("a", 3, v));
             EXPECT_TRUE(v.IsNone());
         }, "1,2,1", "[GetFromList] Index is invalid, it must be 0..2 but is: 3"},
        {"get from missing", [](nyxCirq* h, nyxCirq*) {
             // The list is looked for before the index is judged, so the message names the list
             // and not index 0.
             Variant v;
             EXPECT_FALSE(h->GetFromList("zz", 0, v));
         }, "1,2,1", "[GetFromList] List does not exist: zz"},
        {"get from empty name", [](nyxCirq* h, nyxCirq*) {
             Variant v;
             EXPECT_FALSE(h->GetFromList("", 0, v));
         }, "1,2,1", "[GetFromList] Name should not be empty value."},
        {"length", [](nyxCirq* h, nyxCirq*) { EXPECT_EQ(h->ListLength("a"), 3); }, "1,2,1", nullptr},
        {"length missing", [](nyxCirq* h, nyxCirq*) { EXPECT_EQ(h->ListLength("zz"), -1); }, "1,2,1",
         "[ListLength] List does not exist: zz"},
        {"length empty name", [](nyxCirq* h, nyxCirq*) { EXPECT_EQ(h->ListLength(""), -1); }, "1,2,1",
         "[ListLength] Name should not be empty value."},
        {"copy onto itself doubles", [](nyxCirq* h, nyxCirq*) { h->CopyList("a", "a", h); }, "1,2,1,1,2,1",
         nullptr},
        {"copy empty names", [](nyxCirq* h, nyxCirq* o) { h->CopyList("", "b", o); }, "1,2,1",
         "[CopyList] Names should not be empty value."},
        {"copy missing source", [](nyxCirq* h, nyxCirq* o) {
             // A missing source creates nothing on either side, unlike an empty source, which
             // still makes the destination list.
             h->CopyList("zz", "b", o);
             EXPECT_EQ(o->list.count("b"), 0u);
             EXPECT_EQ(h->list.count("zz"), 0u);
         }, "1,2,1", nullptr},
        {"copy to no host", [](nyxCirq* h, nyxCirq*) { h->CopyList("a", "b", nullptr); }, "1,2,1",
         "[CopyList] The destination nyxCirq is not set: b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The components are shared by all rows, so both are emptied and "a" is rebuilt; otherwise
        // one row's removals would change what the next one expects.
        host->list.clear();
        other->list.clear();
        Fill(host, "a", {int32_t{1}, int32_t{2}, int32_t{1}});
        // Cleared after the filling, so that only messages from the operation itself are counted.
        log->Clear();
        c.op(host, other);
        EXPECT_EQ(Contents(host, "a"), c.after);
        if (c.error) {
            // Comparing the whole list of errors also fails on a second message, not only on a
            // wrong text.
            EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{c.error});
        } else {
            EXPECT_EQ(log->Count(LogLevel::Error), 0u);
        }
    }
}

TEST_F(ListsTest, EmptyListEdges) {
    host->CreateList("e");
    EXPECT_EQ(host->ListLength("e"), 0);
    Variant v;
    EXPECT_FALSE(host->GetFromList("e", 0, v));
    // The upper bound in the message is the element count minus one, so an empty list gives 0..-1.
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[GetFromList] Index is invalid, it must be 0..-1 but is: 0"));
    // AddToList creates the list it needs, where reading from a missing list fails.
    EXPECT_TRUE(host->AddToList("b", 1)) << "adding makes a missing list";
    EXPECT_EQ(host->ListLength("b"), 1);
    // Creating an existing list hands back the same list, so both calls give one pointer.
    EXPECT_EQ(host->CreateList("e"), host->CreateList("e"));
}

TEST_F(ListsTest, CopyAppendsToTheOtherHostsList) {
    Fill(host, "a", {int32_t{1}, std::string("x")});
    Fill(other, "b", {true});
    // The copied elements go behind those already there: True stays first, then 1 and x follow. A
    // destination list that does not exist, such as "fresh", is made first.
    host->CopyList("a", "b", other);
    EXPECT_EQ(Contents(other, "b"), "True,1,x");
    host->CopyList("a", "fresh", other);
    EXPECT_EQ(Contents(other, "fresh"), "1,x");
    host->CopyFromList({}, "made");
    EXPECT_EQ(Contents(host, "made"), "") << "an empty source still makes the list";
    EXPECT_EQ(Contents(host, "a"), "1,x") << "the source is unchanged";
}

TEST_F(ListsTest, ObjectsCompareByIdentityAndNamesExactly) {
    // Both objects are named "A", so a comparison by name would match the first one and remove the
    // wrong object. Only a comparison by identity leaves a in the list.
    platform::SceneObject* a = engine->CreateObject("A");
    platform::SceneObject* b = engine->CreateObject("A");
    Fill(host, "objs", {Variant(static_cast<platform::Object*>(a)), Variant(static_cast<platform::Object*>(b))});
    host->RemoveFromList("objs", Variant(static_cast<platform::Object*>(b)));
    Variant first;
    ASSERT_TRUE(host->GetFromList("objs", 0, first));
    EXPECT_EQ(first.AsObject(), a);
    EXPECT_EQ(host->ListLength("objs"), 1);
    // Names are case-sensitive: "Objs" is another, missing list, which gives -1 and not the length
    // 1.
    EXPECT_EQ(host->ListLength("Objs"), -1);
}

}  // namespace
}  // namespace cirqtest
