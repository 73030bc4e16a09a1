#pragma once
// The screens shown while something loads, and how long a load display stays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "services/GUIScreen.h"

namespace nyxGame {

class LoadScreensAsset : public platform::Asset {
    NYX_CLASS(LoadScreensAsset, platform::Asset)
public:
    std::vector<std::shared_ptr<GUIScreen>> screens;
    int32_t nextScreenId = 0;
    float minLoadTime = 0;
    bool clickToContinue = false;
    std::string loadText = "now loading ...";

    // Hands out the next screen id while authoring.
    int32_t NextScreenId() { return nextScreenId++; }
};

}  // namespace nyxGame
