#pragma once
// A point of reference that authors place in scenes; it does nothing at run time.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace nyxGame {

class LocationMarker : public platform::Component {
    NYX_CLASS(LocationMarker, platform::Component)
public:
    int32_t ident = 0;
    std::string notes;
};

}  // namespace nyxGame
