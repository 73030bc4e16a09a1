#pragma once
// The language-select screen and what comes after start-up: langBlockIds[i]
// is the id of the button that selects defined language i, nextScreen the id
// of the custom screen to show, nextScene the scene to load (preferred).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "services/GUIScreen.h"

namespace nyxGame {

class LangScreenAsset : public platform::Asset {
    NYX_CLASS(LangScreenAsset, platform::Asset)
public:
    std::shared_ptr<GUIScreen> screenData = std::make_shared<GUIScreen>();
    int32_t defaultLangBlockId = -1;
    std::vector<int32_t> langBlockIds;
    int32_t nextScreen = -1;
    std::string nextScene;
};

}  // namespace nyxGame
