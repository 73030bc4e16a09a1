#pragma once
// What the role-playing event handlers share: making sure the host that
// filed the events is still there before any of them is touched (the events
// belong to the host's state and go away with it).

#include <string>
#include <string_view>

#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {
class nyxCirq;
}

namespace nyxGame::handlersupport {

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

// Registers the event kind "nyxGame.<cls>" with its menu group, ident and help.
template <class E>
void RegisterKind(platform::Registry& r, const char* cls, const char* group, const char* ident, const char* description) {
    r.Class<E>(std::string("nyxGame.") + cls, nyxCommon::kRpgModule)
        .Attribute(nyxCirqKit::nyxEventAttribute(group, ident, description));
}

}  // namespace nyxGame::handlersupport
