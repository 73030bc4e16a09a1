/*
 * Finds the definition record of whatever object a target block yields, and registers the
 * object-data blocks with their image-number enums. The lookup runs the target once and reports a
 * missing object and a missing record with different messages.
 */
#include "services/ObjectDataBlocks.h"

#include "foundation/nyxReflectionUtil.h"

namespace nyxGame {

namespace detail {

const char* ReadDefinition(nyxCirqKit::nyxValue_Block* target, CommonDefinitionDataPtr& out) {
    constexpr const char* kTargetNull = "The specified object was null.";
    constexpr const char* kNoDefinition = "Could not find Common Definition Data on target.";
    out = nullptr;
    if (!target) return kTargetNull;
    platform::Variant obj = target->RunAndGetValue();
    if (obj.IsNone()) return kTargetNull;
    const platform::Reflected* r = obj.AsReflected();
    if (!r) return kNoDefinition;
    out = nyxCommon::nyxReflectionUtil::GetFieldValue(r, "def").AsPlain<CommonDefinitionData>();
    return out ? nullptr : kNoDefinition;
}

}  // namespace detail

void registerObjectDataBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    // One list serves both enums, as they declare the same members; the numbers are the list
    // indexes PictureAt uses, so Image1 is the first picture.
    const std::initializer_list<platform::EnumMember> images = {{"Image1", 0}, {"Image2", 1}, {"Image3", 2}};
    r.Enum<Get_ObjectImg_nyxBlock::ImageNumber>("nyxGame.Get_ObjectImg_nyxBlock.ImageNumber", M, images);
    r.Enum<Get_ObjectSprite_nyxBlock::ImageNumber>("nyxGame.Get_ObjectSprite_nyxBlock.ImageNumber", M, images);
    NYX_REGISTER_BLOCKS(ObjectDataFamily, r);
}

}  // namespace nyxGame
