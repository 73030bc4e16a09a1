#pragma once
// "On After Load" and "On After Save": raised on the scripted component of an
// object whose PersistableObject has restored or saved its state.

#include <vector>

#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"

namespace nyxGame {

inline constexpr const char* kAfterLoadIdent = "On After Load";
inline constexpr const char* kAfterSaveIdent = "On After Save";

class EventHandler_LoadSaveSystem : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_LoadSaveSystem, nyxCirqKit::nyxEventHandler)
public:
    std::vector<nyxCirqKit::nyxEvent*> loadEvents;
    std::vector<nyxCirqKit::nyxEvent*> saveEvents;

    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    // Trims the lists; the handler stays switched as it is.
    void CheckEvents() override;
    void OnAfterLoad();
    void OnAfterSave();
};

class OnAfterLoadEvent : public nyxCirqKit::nyxEvent {
    NYX_CLASS(OnAfterLoadEvent, nyxCirqKit::nyxEvent)
public:
    const platform::TypeInfo* HandlerType() const override {
        return &platform::TypeOf<EventHandler_LoadSaveSystem>();
    }
};

class OnAfterSaveEvent : public nyxCirqKit::nyxEvent {
    NYX_CLASS(OnAfterSaveEvent, nyxCirqKit::nyxEvent)
public:
    const platform::TypeInfo* HandlerType() const override {
        return &platform::TypeOf<EventHandler_LoadSaveSystem>();
    }
};

}  // namespace nyxGame
