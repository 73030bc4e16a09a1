#pragma once
// A trigger volume (box or sphere) on the trigger layer whose contacts run
// the events of the block program beside it, filtered by who entered. An
// object without a usable program stays switched off.

#include <cstdint>

#include "rpg/actors/ActorAreaTrigger.h"

namespace nyxCirqKit {
class nyxCirq;
}

namespace nyxGame {

class AreaTrigger : public ActorAreaTrigger {
    NYX_CLASS(AreaTrigger, ActorAreaTrigger)
public:
    enum class AreaKind : int32_t { None = 0, Rectangular = 1, Circular = 2 };

    AreaKind areaKind = AreaKind::Circular;
    bool isActive = true;
    platform::Ref<nyxCirqKit::nyxCirq> cirq;

    void OnCreated() override;
    void OnStarted() override;
};

}  // namespace nyxGame
