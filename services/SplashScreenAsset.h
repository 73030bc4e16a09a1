#pragma once
// The splash screens the bootstrap shows one after another at start.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "services/GUIScreen.h"

namespace nyxGame {

class SplashScreenData : public platform::Reflected {
    NYX_CLASS(SplashScreenData, platform::Reflected)
public:
    std::shared_ptr<GUIScreen> screen;
    float autoChangeTime = 2;  // seconds on show
    bool allowSkipping = true;
    std::string ToString() const override { return screen ? screen->name : std::string(); }
};

class SplashScreenAsset : public platform::Asset {
    NYX_CLASS(SplashScreenAsset, platform::Asset)
public:
    std::vector<std::shared_ptr<SplashScreenData>> screens;
};

}  // namespace nyxGame
