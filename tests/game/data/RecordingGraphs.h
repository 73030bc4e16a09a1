#pragma once
// A stand-in for the authored graphs of the data components: every event
// raised is recorded ("Name", or "Name 3" with its argument), and the graph
// variables are plain tables a test reads and sets.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GraphHost.h"

namespace datatest {

class RecordingGraphs : public murkhall::data::GraphHost {
public:
    void RaiseEvent(std::string_view name, std::optional<int32_t> argument) override {
        events.push_back(argument ? std::string(name) + " " + std::to_string(*argument) : std::string(name));
    }
    int32_t ApplicationInt(std::string_view name) override { return app[std::string(name)]; }
    void SetApplicationInt(std::string_view name, int32_t value) override { app[std::string(name)] = value; }
    int32_t SceneInt(std::string_view name) override { return scene[std::string(name)]; }
    void SetSceneInt(std::string_view name, int32_t value) override { scene[std::string(name)] = value; }
    bool SceneBool(std::string_view name) override { return sceneFlags[std::string(name)]; }
    void SetApplicationBool(std::string_view name, bool value) override { appFlags[std::string(name)] = value; }

    std::vector<std::string> events;
    std::map<std::string, int32_t> app, scene;
    std::map<std::string, bool> appFlags, sceneFlags;
};

using Events = std::vector<std::string>;

}  // namespace datatest
