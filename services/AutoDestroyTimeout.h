#pragma once
// Ends its object's life a set time after it is switched on.

#include "platform/core/Component.h"

namespace nyxGame {

class AutoDestroyTimeout : public platform::Component {
    NYX_CLASS(AutoDestroyTimeout, platform::Component)
public:
    float timeout = 1;  // seconds

    // Every switch-on asks for a destruction of its own; switching off does
    // not call back one already asked for.
    void OnEnabledStep() override;
};

}  // namespace nyxGame
