/*
 * Copies one attribute's settings so that the target owns its growth curve object.
 */
#include "rpg/actors/ActorAttributeData.h"

namespace nyxGame {

std::shared_ptr<ActorAttributeData> ActorAttributeData::Copy() const {
    auto o = std::make_shared<ActorAttributeData>();
    CopyTo(*o);
    return o;
}

void ActorAttributeData::CopyTo(ActorAttributeData& o) const {
    o.id = id ? id->Copy() : nyxCommon::UniqueID::Empty();
    o.baseValue = baseValue;
    o.maxValue = maxValue;
    o.canGrow = canGrow;
    o.alsoUpdateConsumable = alsoUpdateConsumable;
    // Duplicated, not shared, so later edits to one curve leave the other alone; a null curve
    // becomes the field's default (0, 0, 100).
    o.growthCurve = growthCurve ? std::make_shared<nyxCommon::nyxCurve>(*growthCurve)
                                : std::make_shared<nyxCommon::nyxCurve>(0, 0, 100);
    o.nameCache_ = nameCache_;
}

}  // namespace nyxGame
