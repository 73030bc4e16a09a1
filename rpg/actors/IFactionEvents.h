#pragma once
// What a faction tells the faction event handler on the object of the
// faction manager's program: a status or a variable towards another faction
// was set. The handler implements this; a faction that found none on that
// object tells no one.

#include <cstdint>

#include "cirq/nyxVar.h"
#include "platform/core/Object.h"

namespace nyxGame {

class ActorFaction;
enum class StatusTowardsOther : int32_t;

class IFactionEvents {
    NYX_INTERFACE(IFactionEvents)
public:
    virtual ~IFactionEvents() = default;
    virtual void OnStatusChange(ActorFaction& faction, ActorFaction& otherFac, StatusTowardsOther newStatus,
                                int32_t factionIdx, int32_t otherFacIdx) = 0;
    virtual void OnVariableChange(ActorFaction& faction, ActorFaction& otherFac, nyxCirqKit::nyxVar& changedVar,
                                  int32_t factionIdx, int32_t otherFacIdx) = 0;
};

}  // namespace nyxGame
