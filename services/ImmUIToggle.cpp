/*
 * Compares the state before and after each drawing pass to detect a change by the player.
 */
#include "services/ImmUIToggle.h"

#include "platform/core/Registry.h"

namespace nyxGame {

namespace gui = platform::gui;

void ImmUIToggle::Describe(platform::ClassBuilder<ImmUIToggle>& b) {
    b.Field("label", &ImmUIToggle::label).Field("initState", &ImmUIToggle::initState);
}

void ImmUIToggle::CopyTo(ImmUIElement& target) const {
    ImmUIElement::CopyTo(target);
    if (auto* t = dynamic_cast<ImmUIToggle*>(&target)) {
        t->label = label;
        t->initState = initState;
    }
}

void ImmUIToggle::Draw() {
    const bool before = state;
    // The new state is stored before Fire runs, so a callback that asks for EventParams already
    // gets the new value.
    state = gui::Toggle(frame, state, TextContent(label), &DrawStyle());
    if (state != before) {
        PlaySound();
        Fire();
    }
}

// The preview shows initState and drops the result, and input is disabled, so a click changes
// nothing. The context's colour and enabled flag are shared with later drawing and are therefore
// put back.
void ImmUIToggle::EdDraw(platform::Rect r) {
    gui::Context& ctx = gui::Ctx();
    const bool wasEnabled = ctx.enabled();
    const platform::Color wasColor = ctx.color();
    ctx.SetEnabled(false);
    ctx.SetColor(platform::Color::White());
    gui::Toggle(r, initState, TextContent(label), &DrawStyle());
    ctx.SetColor(wasColor);
    ctx.SetEnabled(wasEnabled);
}

std::array<std::string, 3> ImmUIToggle::EventParams() const {
    return {eventParam1, state ? "on" : "off", eventParam3};
}

}  // namespace nyxGame
