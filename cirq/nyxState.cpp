/*
 * Builds a state's events from its stored form on first use and passes the life-cycle calls on to
 * the active ones. Reading the events and appending one both build first, so the list is complete
 * whichever comes earlier.
 */
#include "cirq/nyxState.h"

#include "cirq/nyxCirq.h"

namespace nyxCirqKit {

const std::vector<nyxEventPtr>& nyxState::Events(nyxCirq* owner) {
    if (!built_) Deserialize(owner, false);
    return events_;
}

void nyxState::Deserialize(nyxCirq* owner, bool forRunning) {
    // Stored data wins over events already in memory: the whole list is replaced, so raw pointers
    // to earlier events must not be kept across this call.
    if (data && !data->empty()) {
        events_ = data->Deserialize(this, owner, forRunning);
        built_ = true;
        return;
    }
    if (!built_) {
        events_.clear();
        built_ = true;
    }
    // A program built live: link it to its owners and create it as a rebuild would.
    for (auto& e : events_) {
        for (auto& b : e->blocks) {
            if (!b) continue;
            b->owningEvent = e.get();
            if (owner) {
                b->owningCirq = owner;
                b->owningState = this;
            }
        }
    }
    if (owner && forRunning) {
        for (auto& e : events_) {
            for (auto& b : e->blocks) {
                if (b && b->active) b->Created();
            }
        }
    }
}

void nyxState::Created() {
    if (data) data->Cleanup();
    for (auto& e : events_) {
        if (e->active) e->Created();
    }
}

void nyxState::Initialise() {
    for (auto& e : events_) {
        if (e->active) e->Initialise();
    }
}

// Only the name and stored form travel; the copy starts unbuilt and makes its own events when
// first asked.
std::shared_ptr<nyxState> nyxState::Copy() const {
    auto s = std::make_shared<nyxState>(name);
    s->data = data ? data->Copy() : std::make_shared<nyxCirqData>();
    return s;
}

std::vector<std::string> nyxState::GetUsedTypes() const {
    return data ? data->GetUsedTypes() : std::vector<std::string>{};
}

void nyxState::AddEvent(nyxEventPtr evt, nyxCirq* owner) {
    if (!built_) Deserialize(owner, false);
    events_.push_back(std::move(evt));
}

}  // namespace nyxCirqKit
