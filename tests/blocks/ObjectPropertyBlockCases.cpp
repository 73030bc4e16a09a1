// Rows of the block case table for "Get Property Value" and "Set Property
// Value", on a component of a scene object of their own.
#include "blocks/ObjectPropertyBlocks.h"
#include "platform/core/Engine.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Vector3;

// Reads and writes members of a registered component through dotted paths such as
// "Test_Mover.offset.y" and checks the result, the status and the log. A row names the block type,
// its inputs, the expected status, value and log entry, then a setup and an optional check that
// runs after the block. The setup made by Aim creates the object "Thing" with a Mover, points the
// block at it and leaves both in two file-wide pointers, which the checks read. Each setup
// overwrites those pointers, so rows without one must not use them.
const Variant kNone;

// A component with a field of each kind the paths walk, and a property.
class Mover : public platform::Component {
    NYX_CLASS(Mover, platform::Component)
public:
    // The rows count on these starting values: 1.5 is read back directly, and the rows where a
    // write must fail compare against them again.
    float speed = 1.5f;
    std::string label = "slow";
    Vector3 offset{1, 2, 3};
    // heading_ is private, so a path can reach it through this pair alone, which makes "heading" a
    // test of registered accessors instead of a plain field.
    Vector3 Heading() const { return heading_; }
    void SetHeading(Vector3 v) { heading_ = v; }

private:
    Vector3 heading_{0, 0, 1};
};

// Ties the names used in the paths to the members of Mover. Aim calls it for each row it sets up,
// so the same registration is repeated within one process.
void RegisterMover() {
    platform::Registry::Instance()
        .Class<Mover>("Test_Mover", "nyxCirq")
        .Field("speed", &Mover::speed)
        .Field("label", &Mover::label)
        .Field("offset", &Mover::offset)
        .Property(
            "heading", [](const Mover& m) { return m.Heading(); }, [](Mover& m, Vector3 v) { m.SetHeading(v); });
}

// The Mover of the object "Thing", which the rows aim their blocks at.
Mover* mover = nullptr;
// The value block wired to the target field. Changing its value later swaps the target without
// touching the block under test.
SystemObject_Value* aimedAt = nullptr;

// Aims the block (of class B) at "Thing" with the path.
template <class B> auto Aim(std::string path, bool cache = false) {
    // Captures by copy, since the table keeps the function and calls it long after Aim has
    // returned.
    return [path, cache](BlockFixture& f, nyxBlock& b) {
        RegisterMover();
        platform::SceneObject* thing = f.TheEngine().CreateObject("Thing");
        mover = thing->AddComponent<Mover>();
        // An unchecked cast: B has to be the class behind the type name in the same row, so Get
        // goes with GetObjPropertyValue rows and Set with SetObjPropertyValue rows.
        auto& block = static_cast<B&>(b);
        aimedAt = f.Any(Variant(thing));
        block.target = aimedAt;
        block.cacheTarget = cache;
        block.propertyData->propertyPath = path;
    };
}
auto Get(std::string path, bool cache = false) { return Aim<GetObjPropertyValue>(std::move(path), cache); }
auto Set(std::string path, bool cache = false) { return Aim<SetObjPropertyValue>(std::move(path), cache); }

// Casts without a check as well, so it is meant for the checks of Get rows.
Variant ValueOf(nyxBlock& b) { return static_cast<GetObjPropertyValue&>(b).value; }

// Where the value column is empty, the result is left to the check at the end of the row. The
// failing Set rows look at the component too, as an error status alone would not show that nothing
// was written.
NYX_BLOCK_CASES(ObjectProperties, {
    {"GetFloatField", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::OK, 1.5f, {}, Get("Test_Mover.speed")},
    {"GetMemberOfStructField", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::OK, 2.0f, {},
     Get("Test_Mover.offset.y")},
    {"GetProperty", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::OK, Vector3(0, 0, 1), {},
     Get("Test_Mover.heading")},
    {"GetComponentByItsTypeName", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::OK, {}, {}, Get("Test_Mover"),
     [](BlockFixture&, nyxBlock& b) { EXPECT_EQ(ValueOf(b), Variant(static_cast<platform::Object*>(mover))); }},
    {"GetEmptyPath", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::Error, {},
     Logged::Error("Error while trying to get value."), Get(""),
     [](BlockFixture&, nyxBlock& b) {
         // A path without parts has its own printed form, which is compared here next to the
         // failed read.
         EXPECT_EQ(static_cast<GetObjPropertyValue&>(b).propertyData->ToString(), "-invalid-");
     }},
    {"GetUnknownMember", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::Error, {},
     Logged::Error("Error while trying to get value."), Get("Test_Mover.nope")},
    {"GetTargetUnset", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::Error, {},
     Logged::Error("The target must be set.")},
    {"GetTargetNone", "nyxCirqKit.GetObjPropertyValue", {{"target", kNone}}, BlockReturn::Error, {},
     Logged::Error("The target is invalid.")},
    {"GetCachedTargetIgnoresALaterTarget", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::OK, 1.5f, {},
     Get("Test_Mover.speed", true),
     [](BlockFixture& f, nyxBlock& b) {
         // The block has already run once on this Mover and kept it. The second object gets speed
         // 9 and the first is changed to 4, so the next run tells three cases apart: 9 would mean
         // that the target was looked up again, 1.5 that the old value was kept, and 4 that the
         // object was kept and its field read afresh.
         Mover* first = mover;
         platform::SceneObject* other = f.TheEngine().CreateObject("Other");
         other->AddComponent<Mover>()->speed = 9;
         aimedAt->value = Variant(other);
         first->speed = 4;
         ASSERT_EQ(b.Run(BlockReturn::OK), BlockReturn::OK);
         EXPECT_EQ(ValueOf(b), Variant(4.0f));
     }},
    // A kept struct member is read from the object as it is now, not from a copy.
    {"GetCachedStructMemberFollowsTheObject", "nyxCirqKit.GetObjPropertyValue", {}, BlockReturn::OK, 2.0f, {},
     Get("Test_Mover.offset.y", true),
     [](BlockFixture&, nyxBlock& b) {
         // The first run returned 2 from this member; a stored copy of the vector would return 2
         // again.
         mover->offset.y = 7;
         ASSERT_EQ(b.Run(BlockReturn::OK), BlockReturn::OK);
         EXPECT_EQ(ValueOf(b), Variant(7.0f));
     }},

    {"SetFloatFromText", "nyxCirqKit.SetObjPropertyValue", {{"value", "2.5"}}, BlockReturn::OK, {}, {},
     Set("Test_Mover.speed"), [](BlockFixture&, nyxBlock&) { EXPECT_EQ(mover->speed, 2.5f); }},
    {"SetFloatFromVectorChangesNothing", "nyxCirqKit.SetObjPropertyValue", {{"value", Vector3(1, 2, 3)}},
     BlockReturn::OK, {}, {}, Set("Test_Mover.speed"),
     [](BlockFixture& f, nyxBlock&) {
         // The status is OK although the vector could not be converted. The refused write shows in
         // the log as an exception and in the speed, which is still 1.5.
         EXPECT_EQ(mover->speed, 1.5f);
         EXPECT_TRUE(f.Logs().Contains(LogLevel::Exception, "Object of type 'Engine.Vector3' cannot be converted to "
                                                            "type 'System.Single'."));
     }},
    {"SetTextFromNumber", "nyxCirqKit.SetObjPropertyValue", {{"value", int32_t{5}}}, BlockReturn::OK, {}, {},
     Set("Test_Mover.label"), [](BlockFixture&, nyxBlock&) { EXPECT_EQ(mover->label, "5"); }},
    {"SetMemberOfStructFieldWritesTheStructBack", "nyxCirqKit.SetObjPropertyValue", {{"value", int32_t{9}}},
     BlockReturn::OK, {}, {}, Set("Test_Mover.offset.x"),
     [](BlockFixture&, nyxBlock&) { EXPECT_EQ(mover->offset, Vector3(9, 2, 3)); }},
    {"SetProperty", "nyxCirqKit.SetObjPropertyValue", {{"value", Vector3(1, 0, 0)}}, BlockReturn::OK, {}, {},
     Set("Test_Mover.heading"), [](BlockFixture&, nyxBlock&) { EXPECT_EQ(mover->Heading(), Vector3(1, 0, 0)); }},
    {"SetComponent", "nyxCirqKit.SetObjPropertyValue", {{"value", int32_t{1}}}, BlockReturn::Error, {},
     Logged::Error("Error while trying to set value."), Set("Test_Mover"),
     [](BlockFixture& f, nyxBlock&) { EXPECT_TRUE(f.Logs().Contains(LogLevel::Error, "Can't set a component.")); }},
    // A last part that names nothing must not write to the member before it.
    {"SetUnknownLastPartChangesNothing", "nyxCirqKit.SetObjPropertyValue", {{"value", int32_t{9}}},
     BlockReturn::Error, {}, Logged::Error("Error while trying to set value."), Set("Test_Mover.offset.q"),
     [](BlockFixture&, nyxBlock&) { EXPECT_EQ(mover->offset, Vector3(1, 2, 3)); }},
    {"SetWithoutValueChangesNothing", "nyxCirqKit.SetObjPropertyValue", {}, BlockReturn::Error, {},
     Logged::Error("Error while trying to set value."), Set("Test_Mover.speed"),
     [](BlockFixture&, nyxBlock&) { EXPECT_EQ(mover->speed, 1.5f); }},
    {"SetTargetUnset", "nyxCirqKit.SetObjPropertyValue", {{"value", int32_t{1}}}, BlockReturn::Error, {},
     Logged::Error("The target must be set.")},
    {"SetTargetNone", "nyxCirqKit.SetObjPropertyValue", {{"value", int32_t{1}}, {"target", kNone}},
     BlockReturn::Error, {}, Logged::Error("The target is invalid.")},
    // A kept struct owner is read again before writing, so that its other
    // members are not put back as they were.
    {"SetCachedStructMemberKeepsTheOthersCurrent", "nyxCirqKit.SetObjPropertyValue", {{"value", int32_t{9}}},
     BlockReturn::OK, {}, {}, Set("Test_Mover.offset.x", true),
     [](BlockFixture&, nyxBlock& b) {
         // The first run left the offset at (9, 2, 3). Writing x again from a vector kept since
         // then would undo this change and give (9, 2, 3) instead of (9, 5, 3).
         mover->offset.y = 5;
         ASSERT_EQ(b.Run(BlockReturn::OK), BlockReturn::OK);
         EXPECT_EQ(mover->offset, Vector3(9, 5, 3));
     }},
});

}  // namespace
}  // namespace blocktest
