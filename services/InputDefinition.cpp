/*
 * Deep-copies authored definitions and their bindings field by field, with CopyTo as the one list
 * of binding fields that both Copy and Reset rely on.
 */
#include "services/InputDefinition.h"

namespace nyxGame {

void InputBind::Reset() {
    InputBind defaults;
    // Set on the defaults first, since CopyTo writes the device too.
    defaults.device = device;
    defaults.CopyTo(*this);
}

std::shared_ptr<InputBind> InputBind::Copy() const {
    auto d = std::make_shared<InputBind>();
    CopyTo(*d);
    return d;
}

void InputBind::CopyTo(InputBind& d) const {
    d.device = device;
    d.keyMod = keyMod;
    d.key1 = key1;
    d.key2 = key2;
    d.mouseAxis = mouseAxis;
    d.keyMouseInvert = keyMouseInvert;
    d.mouseAxisSide = mouseAxisSide;
    d.gamepadAxisMod = gamepadAxisMod;
    d.gamepadAxis = gamepadAxis;
    d.gamepadInvert = gamepadInvert;
    d.gamepadAxisModSide = gamepadAxisModSide;
    d.gamepadAxisSide = gamepadAxisSide;
}

const std::string& InputDefinition::ident() const {
    // Category and name must be final before the first call: later changes do not reach the kept
    // text.
    if (_ident.empty()) _ident = category + "/" + name;
    return _ident;
}

std::shared_ptr<InputDefinition> InputDefinition::Copy() const {
    auto d = std::make_shared<InputDefinition>();
    d->type = type;
    d->active = active;
    d->category = category;
    d->name = name;
    d->screenName1 = screenName1;
    d->screenName2 = screenName2;
    d->binds.reserve(binds.size());
    // A null binding stays null, so the copies keep their indexes.
    for (const auto& b : binds) d->binds.push_back(b ? b->Copy() : nullptr);
    return d;
}

}  // namespace nyxGame
