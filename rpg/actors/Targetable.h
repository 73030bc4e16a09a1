#pragma once
// The common base of everything a character can select, target with a skill
// or interact with: characters (through their controller), interactive
// objects, items in the scene and the plain markers nyxObject and nyxItem.
// It tells what kind of target it is, whether an actor must face it to
// interact, which object describes it, its half depth and centre, and it
// tells listeners when it is destroyed so that a holder can let go of it.

#include <cstdint>

#include "foundation/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Variant.h"

namespace nyxGame {

class Targetable : public platform::Component {
    NYX_CLASS(Targetable, platform::Component)
public:
    // Single bits, so that callers can test against masks.
    enum class Type : int32_t { Character = 1, Object = 2, Item = 4, Unknown = 1024 };

    // Half depth along the local z axis in world units, from the collider at creation.
    float zRadius = 0;
    // The collider's authored centre (local, neither rotated nor scaled).
    platform::Vector3 centerOffs{};
    // Told, with this component as sender and no arguments, when it is destroyed.
    nyxCommon::CallbackList<nyxCommon::GeneralCallback> onDestroy;

    void OnCreated() override;
    void OnRemoved() override;
    virtual Type TargetableType() const { return Type::Unknown; }
    virtual bool MustFaceToInteract() const { return true; }
    // The object that describes the target; this component in the base.
    virtual platform::Variant DataObject() const;
};

}  // namespace nyxGame
