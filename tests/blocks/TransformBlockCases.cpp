// Rows of the block case table for "Get Position" (stored as
// GetScale_nyxBlock), on the program's own object and on another.
#include "blocks/TransformBlocks.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Vector3;

// A child at (1, 2, 3) under a parent at (5, 0, 0), which the block reads.
void AimAtChild(BlockFixture& f, nyxBlock& b) {
    platform::SceneObject* parent = f.TheEngine().CreateObject("Parent");
    parent->transform().SetPosition({5, 0, 0});
    platform::SceneObject* child = f.TheEngine().CreateObject("Child");
    child->SetParent(parent, false);
    child->transform().SetLocalPosition({1, 2, 3});
    auto* target = f.Add<WorldObject_Value>();
    target->value = child;
    static_cast<GetScale_nyxBlock&>(b).target = target;
}

void PlaceOwnObject(BlockFixture& f, nyxBlock&) { f.TheEngine().Find("Obj")->transform().SetPosition({-2, 0, 7}); }

NYX_BLOCK_CASES(Transform, {
    {"GetPositionOfItsOwnObject", "nyxCirqKit.GetScale_nyxBlock", {}, BlockReturn::OK, Vector3(-2, 0, 7), {}, nullptr,
     nullptr, PlaceOwnObject},
    {"GetWorldPositionOfAChild", "nyxCirqKit.GetScale_nyxBlock", {}, BlockReturn::OK, Vector3(6, 2, 3), {},
     AimAtChild},
    {"GetLocalPositionOfAChild", "nyxCirqKit.GetScale_nyxBlock", {{"sp", int32_t(0)}}, BlockReturn::OK,
     Vector3(1, 2, 3), {}, AimAtChild},
    {"GetPositionOfNoObject", "nyxCirqKit.GetScale_nyxBlock", {{"target", Variant()}}, BlockReturn::Error, {},
     Logged::Error("Target is invalid.")},
});

}  // namespace
}  // namespace blocktest
