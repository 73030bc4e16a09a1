#pragma once
// What the game's own data components need of the graph package that drives
// them: raising their named custom events on their scene object, and reading
// and writing graph variables of the application and scene scopes. The
// component that carries one of them into a scene implements it.

#include <cstdint>
#include <string_view>

#include "game/data/ServerExchange.h"
#include "platform/core/Object.h"
#include "platform/graph/GraphObject.h"

namespace murkhall::data {

class GraphHost : public ServerEventSink {
public:
    virtual int32_t ApplicationInt(std::string_view name) = 0;
    virtual void SetApplicationInt(std::string_view name, int32_t value) = 0;
    virtual void SetSceneInt(std::string_view name, int32_t value) = 0;
    virtual int32_t SceneInt(std::string_view name) = 0;
    // A scene variable as a bool: not set, or not a bool, reads false.
    virtual bool SceneBool(std::string_view /*name*/) { return false; }
    // An application variable set to a bool; a host without them drops it.
    virtual void SetApplicationBool(std::string_view /*name*/, bool /*value*/) {}
};

// The graph object of the component's own scene object: events are raised
// on it, whole-number variables read and written through it (a variable not
// set, or not a whole number, reads 0; a bool not set, or not a bool, false).
class GraphObjectHost : public GraphHost {
public:
    explicit GraphObjectHost(platform::GraphObject& graph) : graph_(&graph) {}
    void RaiseEvent(std::string_view name, std::optional<int32_t> argument) override;
    int32_t ApplicationInt(std::string_view name) override;
    void SetApplicationInt(std::string_view name, int32_t value) override;
    int32_t SceneInt(std::string_view name) override;
    void SetSceneInt(std::string_view name, int32_t value) override;
    bool SceneBool(std::string_view name) override;
    void SetApplicationBool(std::string_view name, bool value) override;

private:
    platform::Ref<platform::GraphObject> graph_;
};

}  // namespace murkhall::data
