#pragma once
// The game's menus and panels, shown by name from block programs.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "services/GUIScreen.h"

namespace nyxGame {

class CustomScreensAsset : public platform::Asset {
    NYX_CLASS(CustomScreensAsset, platform::Asset)
public:
    std::vector<std::shared_ptr<GUIScreen>> screens;
    int32_t nextScreenId = 0;

    // Hands out the next screen id while authoring.
    int32_t NextScreenId() { return nextScreenId++; }
};

}  // namespace nyxGame
