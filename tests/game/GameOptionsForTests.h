#pragma once
// The options the game tests start the game with: the shipped content, a
// fresh data folder of the test's own, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/Game.h"

namespace gametest {

inline murkhall::GameOptions FreshHeadlessOptions(const std::string& dataName, bool render = false) {
    const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / dataName;
    std::filesystem::remove_all(data);
    murkhall::GameOptions options;
    options.content = std::string(NYX_SOURCE_ROOT) + "/game/content";
    options.dataDir = data.string();
    options.headless = true;
    options.render = render;
    return options;
}

}  // namespace gametest
