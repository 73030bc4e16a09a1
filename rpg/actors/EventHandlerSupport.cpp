/*
 * Guards event handlers against a host that is gone. `cirqObject` is the link tested: while it
 * resolves nothing changes, and once it fails StateChanged is called before a new host is taken or
 * the loss is logged.
 */
#include "rpg/actors/EventHandlerSupport.h"

#include <string>

#include "cirq/nyxCirq.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace nyxGame::handlersupport {

namespace {

// The name is read just when there is an owner; otherwise the second pair of brackets stays empty.
std::string Where(const nyxCirqKit::nyxEventHandler& handler) {
    return "[" + handler.GetType().shortName + "] on [" + (handler.owner() ? handler.objectName() : std::string()) +
           "]";
}

}  // namespace

void AdoptHost(nyxCirqKit::nyxEventHandler& handler) {
    if (handler.cirqObject) return;
    // Has to come before the new host is taken, so lists filed with the old one are not carried
    // over to it.
    handler.StateChanged();
    if (handler.owner()) handler.cirqObject = handler.gameObject().GetComponent<nyxCirqKit::nyxCirq>();
}

nyxCirqKit::nyxCirq* LiveHost(nyxCirqKit::nyxEventHandler& handler) {
    if (nyxCirqKit::nyxCirq* host = handler.cirqObject.Get()) return host;
    handler.StateChanged();
    platform::Log::Warning(Where(handler) + " has no nyxCirq to run its events; they were dropped.", &handler);
    return nullptr;
}

void NoteMissingHost(nyxCirqKit::nyxEventHandler& handler) {
    if (handler.cirqObject) return;
    // One added later is taken when it files its events.
    if (handler.owner() && handler.gameObject().GetComponent<nyxCirqKit::nyxCirq>()) return;
    platform::Log::Warning(Where(handler) + " found no nyxCirq on its object; its events will not run.", &handler);
}

void LogGone(const nyxCirqKit::nyxEventHandler& handler, std::string_view ident, std::string_view what) {
    platform::Log::Warning(Where(handler) + " \"" + std::string(ident) + "\" was raised for " + std::string(what) +
                               " that no longer exists; no event ran.",
                           &handler);
}

}  // namespace nyxGame::handlersupport
