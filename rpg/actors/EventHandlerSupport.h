#pragma once
// What the role-playing event handlers share: filing an event by its ident,
// trimming a list, and making sure the host that filed the events is still
// there before any of them is touched (the events belong to the host's
// state and go away with it).

#include <string_view>

#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"

namespace nyxCirqKit {
class nyxCirq;
}

namespace nyxGame::handlersupport {

// Appends the event to the list when its ident is this one (ordinal).
template <class List> bool File(nyxCirqKit::nyxEvent* evt, std::string_view ident, List& list) {
    if (evt->uniqueIdent != ident) return false;
    if constexpr (requires { list.push_back(evt); }) list.push_back(evt);
    else list.Add(evt);
    return true;
}

template <class List> void Trim(List& list) {
    if constexpr (requires { list.shrink_to_fit(); }) list.shrink_to_fit();
    else list.Trim();
}

// Called first by AddEvent: a handler whose host went away forgets what that
// host filed, then takes the scripted component now on its object.
void AdoptHost(nyxCirqKit::nyxEventHandler& handler);

// The host that runs the handler's events. None, with a log line, when it is
// gone; the handler then drops its lists, whose events went with the host.
nyxCirqKit::nyxCirq* LiveHost(nyxCirqKit::nyxEventHandler& handler);

// At start: a handler with no scripted component on its object never runs
// anything, which is worth one line in the log.
void NoteMissingHost(nyxCirqKit::nyxEventHandler& handler);

// A raise about an object that no longer exists runs nothing; this says so.
void LogGone(const nyxCirqKit::nyxEventHandler& handler, std::string_view ident, std::string_view what);

}  // namespace nyxGame::handlersupport
