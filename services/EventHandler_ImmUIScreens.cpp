/*
 * Collects the events for shown screens and runs them with the screen's name and type when
 * GUIManager announces one. The handler is enabled only while it has such events.
 */
#include "services/EventHandler_ImmUIScreens.h"

#include "cirq/nyxCirq.h"

namespace nyxGame {

void EventHandler_ImmUIScreens::AddEvent(nyxCirqKit::nyxEvent* e) {
    if (!e || e->uniqueIdent != kScreenShownIdent) return;
    screenShownEvents.push_back(e);
    // With this mark GUIManager::SwitchOff leaves the object active when no screen is left.
    if (nyxCirqKit::nyxCirq* c = cirqObject.Get()) c->NeedObjectActive = true;
}

void EventHandler_ImmUIScreens::CheckEvents() {
    SetEnabled(!screenShownEvents.empty());
    screenShownEvents.shrink_to_fit();
}

void EventHandler_ImmUIScreens::OnScreenShown(const std::string& screenName, int32_t screenType) {
    if (screenShownEvents.empty()) return;
    const nyxCirqKit::nyxEventArg args[] = {{"screenName", platform::Variant(screenName)},
                                            {"screenType", platform::Variant(screenType)}};
    RunEvents(screenShownEvents, args);
}

}  // namespace nyxGame
