/*
 * Reads an object's position into the block's value, either in the world or relative to the
 * parent. The object comes from the target field or, when that is unset, from the owner of the
 * nyxCirq the block belongs to.
 */
#include "blocks/TransformBlocks.h"

#include "cirq/nyxCirq.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

void GetScale_nyxBlock::Describe(BlockDescription<Self>& d) {
    d.Menu(BlockMenu("Object", "Transform", "Get Position", BlockType::Variable, 1,
                     "The position of an object, in the world or relative to its parent.",
                     &platform::TypeOf<decltype(Self::value)>(), "Return - Vector3"))
        .Field("sp", &Self::sp, FieldLabel("Get"))
        .Field("target", &Self::target,
               SelfTargetLabel("position of", "Target - WorldObject", "The object to read. Leave it unset for the "
                                                                      "object of this nyxCirq."));
}

BlockReturn GetScale_nyxBlock::Run(BlockReturn) {
    // A target that is set decides alone: if it gives null, the run fails and doesn't fall back to
    // the owner.
    platform::SceneObject* o = target ? target->RunAndGetWorldObject() : (owningCirq ? owningCirq->owner() : nullptr);
    if (!o) {
        Log(platform::LogType::Error, "Target is invalid.");
        blockIsValid = true;
        return BlockReturn::Error;
    }
    // Anything but World reads the local position.
    value = sp == nyxSpace::World ? o->transform().position() : o->transform().localPosition();
    return BlockReturn::OK;
}

void registerTransformBlocks(platform::Registry& r) {
    // The names and numbers must match nyxSpace.
    r.Enum<nyxSpace>("nyxCirqKit.nyxSpace", nyxCommon::kCirqModule, {{"Local", 0}, {"World", 1}});
    NYX_REGISTER_BLOCKS(TransformFamily, r);
}

}  // namespace nyxCirqKit
