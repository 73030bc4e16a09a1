#pragma once
// "On Screen Shown": raised by the screen manager just before a screen
// becomes visible, with the temporary variables screenName and screenType
// (0 custom screen, 1 load screen). The handler sits on the manager's object.

#include <cstdint>
#include <string>
#include <vector>

#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"

namespace nyxGame {

inline constexpr const char* kScreenShownIdent = "On Screen Shown";

class EventHandler_ImmUIScreens : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_ImmUIScreens, nyxCirqKit::nyxEventHandler)
public:
    std::vector<nyxCirqKit::nyxEvent*> screenShownEvents;

    void StateChanged() override { screenShownEvents = {}; }
    void AddEvent(nyxCirqKit::nyxEvent* e) override;
    void CheckEvents() override;
    void OnScreenShown(const std::string& screenName, int32_t screenType);
};

class OnScreenShownEvent : public nyxCirqKit::nyxEvent {
    NYX_CLASS(OnScreenShownEvent, nyxCirqKit::nyxEvent)
public:
    const platform::TypeInfo* HandlerType() const override { return &platform::TypeOf<EventHandler_ImmUIScreens>(); }
};

}  // namespace nyxGame
