#include "cirq/nyxEventHandler.h"

#include <deque>

#include "cirq/nyxCirq.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

void nyxEventHandler::OnCreated() { cirqObject = gameObject().GetComponent<nyxCirq>(); }

void nyxEventHandler::RunEvents(const std::vector<nyxEvent*>& events, std::span<const nyxEventArg> args) {
    // A copy: an event that switches the host's state empties the handler's
    // lists, and the remaining events of this raise still run.
    // Scratch lists are reused per nesting level so a raise allocates nothing;
    // a deque keeps each level in place while deeper ones are added.
    static thread_local std::deque<std::vector<nyxEvent*>> pool;
    static thread_local std::size_t depth = 0;
    if (pool.size() <= depth) pool.emplace_back();
    std::vector<nyxEvent*>& list = pool[depth];
    list.assign(events.begin(), events.end());
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    for (nyxEvent* e : list) {
        for (const auto& a : args) e->SetTempVarValue(a.name, a.val);
        if (nyxCirq* c = cirqObject.Get()) c->RunEvent(e);
    }
}

void nyxEventTrigger::Trigger(nyxCirq* cirq) const {
    if (!cirq || eventName.empty()) return;
    if (nyxEvent* e = cirq->GetEvent(eventName)) {
        e->SetTempVarValue("param1", platform::Variant(param1));
        e->SetTempVarValue("param2", platform::Variant(param2));
        e->SetTempVarValue("param3", platform::Variant(param3));
        cirq->RunEvent(e);
        return;
    }
    platform::Log::Error("The Event (" + eventName + ") is not present in the nyxCirq (" + cirq->gameObject().name() +
                         ") (or its current State)");
}

}  // namespace nyxCirqKit
