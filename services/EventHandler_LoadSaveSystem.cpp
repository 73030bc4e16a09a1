/*
 * Sorts incoming events by identifier into a load and a save list and runs the fitting list on
 * request. StateChanged empties both, so events must be added again afterwards.
 */
#include "services/EventHandler_LoadSaveSystem.h"

namespace nyxGame {

void EventHandler_LoadSaveSystem::StateChanged() {
    loadEvents = {};
    saveEvents = {};
}

void EventHandler_LoadSaveSystem::AddEvent(nyxCirqKit::nyxEvent* evt) {
    if (!evt) return;
    // An event with any other identifier is dropped without a message.
    if (evt->uniqueIdent == kAfterLoadIdent) loadEvents.push_back(evt);
    else if (evt->uniqueIdent == kAfterSaveIdent) saveEvents.push_back(evt);
}

void EventHandler_LoadSaveSystem::CheckEvents() {
    loadEvents.shrink_to_fit();
    saveEvents.shrink_to_fit();
}

void EventHandler_LoadSaveSystem::OnAfterLoad() {
    if (!loadEvents.empty()) RunEvents(loadEvents, {});
}

void EventHandler_LoadSaveSystem::OnAfterSave() {
    if (!saveEvents.empty()) RunEvents(saveEvents, {});
}

}  // namespace nyxGame
