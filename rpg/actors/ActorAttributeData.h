#pragma once
// The per-class settings of one attribute: its base value, the kept upper
// value, and whether (and along which curve) the base grows with the level.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/UniqueID.h"
#include "foundation/nyxCurve.h"
#include "platform/core/Object.h"

namespace nyxGame {

class ActorAttributeData : public platform::Reflected {
    NYX_CLASS(ActorAttributeData, platform::Reflected)
public:
    ActorAttributeData() = default;

    // The attribute definition these settings belong to.
    nyxCommon::UniqueIDPtr id = nyxCommon::UniqueID::Empty();
    int32_t baseValue = 5;
    // Kept, saved and loaded; no calculation limits Value by it.
    int32_t maxValue = 999;
    bool canGrow = false;
    // Base value per level: point index = level - 1.
    std::shared_ptr<nyxCommon::nyxCurve> growthCurve = std::make_shared<nyxCommon::nyxCurve>(0, 0, 100);
    bool alsoUpdateConsumable = true;

    // Display name kept by the authoring tools.
    const std::string& nameCache() const { return nameCache_; }
    void SetNameCache(std::string name) { nameCache_ = std::move(name); }

    std::shared_ptr<ActorAttributeData> Copy() const;
    void CopyTo(ActorAttributeData& o) const;
    std::string ToString() const override { return nameCache_; }

private:
    std::string nameCache_;
};

using ActorAttributeDataPtr = std::shared_ptr<ActorAttributeData>;

}  // namespace nyxGame
