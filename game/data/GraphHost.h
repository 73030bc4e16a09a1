#pragma once
// What the game's own data components need of the graph package that drives
// them: raising their named custom events on their scene object, and reading
// and writing graph variables of the application and scene scopes. The
// component that carries one of them into a scene implements it.

#include <cstdint>
#include <string_view>

#include "game/data/ServerExchange.h"

namespace murkhall::data {

class GraphHost : public ServerEventSink {
public:
    virtual int32_t ApplicationInt(std::string_view name) = 0;
    virtual void SetApplicationInt(std::string_view name, int32_t value) = 0;
    virtual void SetSceneInt(std::string_view name, int32_t value) = 0;
    virtual int32_t SceneInt(std::string_view name) = 0;
};

}  // namespace murkhall::data
