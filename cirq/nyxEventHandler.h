#pragma once
// Base of the handler components that raise event kinds the scripted
// component does not route itself, and the stored record that runs an event
// by name.

#include <span>
#include <string>
#include <vector>

#include "cirq/nyxEvent.h"
#include "platform/core/Component.h"

namespace nyxCirqKit {

class nyxCirq;

class nyxEventHandler : public platform::Component {
    NYX_CLASS(nyxEventHandler, platform::Component)
public:
    platform::Ref<nyxCirq> cirqObject;

    void OnCreated() override;
    // The host switched state: drop the event lists.
    virtual void StateChanged() {}
    // File an event by its ident.
    virtual void AddEvent(nyxEvent* /*evt*/) {}
    // Switch on only when holding events; trim the lists.
    virtual void CheckEvents() {}

    // Sets each argument as a temporary variable of each event, then runs it.
    void RunEvents(const std::vector<nyxEvent*>& events, std::span<const nyxEventArg> args);
};

class nyxEventTrigger : public platform::Reflected {
    NYX_CLASS(nyxEventTrigger, platform::Reflected)
public:
    std::string eventName;
    std::string param1;
    std::string param2;
    std::string param3;
    void Trigger(nyxCirq* cirq) const;
};

}  // namespace nyxCirqKit
