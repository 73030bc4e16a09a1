#pragma once
// The settings of the player's selection rings: which marker blueprint of
// the marker settings is shown under each kind of selected target. An empty
// identifier, or one without a blueprint, leaves that ring out.

#include "foundation/UniqueID.h"
#include "platform/core/Asset.h"

namespace nyxGame {

class PlayerSelectorsAsset : public platform::Asset {
    NYX_CLASS(PlayerSelectorsAsset, platform::Asset)
public:
    nyxCommon::UniqueIDPtr friendlyNPC = nyxCommon::UniqueID::Empty();
    nyxCommon::UniqueIDPtr neutralNPC = nyxCommon::UniqueID::Empty();
    nyxCommon::UniqueIDPtr hostileNPC = nyxCommon::UniqueID::Empty();
    nyxCommon::UniqueIDPtr interactObject = nyxCommon::UniqueID::Empty();
    nyxCommon::UniqueIDPtr item = nyxCommon::UniqueID::Empty();
};

}  // namespace nyxGame
