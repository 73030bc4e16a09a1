#pragma once
// A marker kind: a small visual object (a selection ring, a mark over a
// quest giver) whose blueprint the marker settings list.

#include <cstdint>

#include "foundation/UniqueID.h"
#include "platform/core/Component.h"

namespace nyxGame {

class Marker : public platform::Component {
    NYX_CLASS(Marker, platform::Component)
public:
    nyxCommon::UniqueIDPtr id = nyxCommon::UniqueID::Empty();
    // The author's number; no rule reads it.
    int32_t ident = 0;
};

}  // namespace nyxGame
