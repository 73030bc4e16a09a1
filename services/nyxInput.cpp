/*
 * Answers button and axis queries from a static table of definitions that Init fills from an
 * asset. A query finds its definition by index, fetches the engine's input service and walks the
 * bindings until one of them answers. Key and mouse bindings that use the pointer are passed over
 * while MouseInputHandled is set. Init has to run before indexes are looked up, and a further Init
 * can make an old index name another definition. Without an input service the queries answer false
 * or 0.
 */
#include "services/nyxInput.h"

#include <cstddef>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

using platform::KeyCode;
using Device = InputBind::Device;
using InputType = InputDefinition::InputType;

bool nyxInput::MouseInputHandled = false;
bool nyxInput::hasShownInputConfigError = false;
int32_t nyxInput::nextIndex = 0;
std::vector<std::shared_ptr<InputDefinition>> nyxInput::inputs;

// ReadNamedAxis takes its bounds from the sizes of these two arrays, and the position of a name
// must match the value of its enumerator.
const std::array<std::string, 3> nyxInput::MouseAxisString = {"nyxMouseX", "nyxMouseY", "nyxScrollWheel"};
const std::array<std::string, 10> nyxInput::GamepadAxisString = {
    "nyxPad1A1", "nyxPad1A2", "nyxPad1A3", "nyxPad1A4", "nyxPad1A5",
    "nyxPad1A6", "nyxPad1A7", "nyxPad1A8", "nyxPad1A9", "nyxPad1A10",
};

namespace {

// Null when no engine is current. The key helpers below read a null service as a key that is not
// active, and ReadNamedAxis as an axis without a reading.
platform::Input* EngineInput() {
    platform::Engine* e = platform::Engine::Current();
    return e ? e->GetService<platform::Input>() : nullptr;
}

// A key code of 0 never counts as held. The input service is looked up once
// per query and handed down: a query walks every binding of its definition.
bool Held(const platform::Input* in, KeyCode k) { return k != KeyCode::None && in && in->GetKey(k); }
bool WentDown(const platform::Input* in, KeyCode k) { return k != KeyCode::None && in && in->GetKeyDown(k); }
bool WentUp(const platform::Input* in, KeyCode k) { return k != KeyCode::None && in && in->GetKeyUp(k); }

// The modifier must be held at the moment of the query, also when the query is about key1 going
// down or up.
bool PassesModifier(const platform::Input* in, const InputBind& b) {
    return b.keyMod == KeyCode::None || Held(in, b.keyMod);
}

// While the interface has the pointer, bindings that use it do not count.
bool PointerBound(const InputBind& b) {
    // With a key in key1 the mouse axis does not count here, because GetButton reads that axis
    // only when key1 is empty.
    return (b.key1 == KeyCode::None && b.mouseAxis != InputBind::MouseAxis::None) ||
           nyxInput::IsMouseButton(b.key1) || nyxInput::IsMouseButton(b.keyMod);
}

bool SkippedForPointer(const InputBind& b) { return nyxInput::MouseInputHandled && PointerBound(b); }

bool PassesGamepadModifier(const InputBind& b) {
    // None has to be tested first: GamepadAxisAsButton_Held answers false for it, so a binding
    // without a modifier axis would never pass.
    return b.gamepadAxisMod == InputBind::GamepadAxis::None ||
           nyxInput::GamepadAxisAsButton_Held(b.gamepadAxisMod, b.gamepadAxisModSide == InputBind::AxisSide::Positive);
}

// The tests a binding must pass before its buttons are looked at.
bool ButtonBindingApplies(const platform::Input* in, const InputBind& b) {
    switch (b.device) {
        case Device::Gamepad: return PassesModifier(in, b) && PassesGamepadModifier(b);
        case Device::KeyMouse: return !SkippedForPointer(b) && PassesModifier(in, b);
    }
    return false;  // a device value outside the enumeration
}

// No value means an axis number outside the names, no input service, or an axis the engine could
// not read. That differs from a reading of 0, which is an axis at rest. With the three mouse
// names, 0 to 2 are in range.
template <std::size_t N> std::optional<float> ReadNamedAxis(const std::array<std::string, N>& names, int32_t axis) {
    if (axis < 0 || static_cast<std::size_t>(axis) >= N) return std::nullopt;
    platform::Input* in = EngineInput();
    if (!in) return std::nullopt;
    return in->TryGetAxis(names[static_cast<std::size_t>(axis)]);
}

}  // namespace

// ---- set-up ----

void nyxInput::Init(platform::SceneObject* parentObject, const InputDefAsset* asset) {
    // Only the component is limited to one instance; the table below is rebuilt on every call,
    // even with no engine.
    if (platform::Engine* e = platform::Engine::Current(); e && !e->FindObjectOfType<nyxInput>(true)) {
        if (!parentObject) {
            parentObject = e->CreateObject("nyxInput");
            e->KeepAcrossScenes(*parentObject);
        }
        parentObject->AddComponent<nyxInput>();
    }

    nextIndex = 0;
    inputs.clear();
    if (!asset) return;
    // The table is sized for the whole list, but refused definitions use up no index. With three
    // definitions of which the second is inactive, the others get 0 and 1, and entry 2 stays null.
    // Lookups therefore check entries for null.
    inputs.resize(asset->inputDefs.size());
    for (const auto& def : asset->inputDefs) DefineButton(def.get());
}

// A null component leads to the form above with no parent, which then makes its own object if one
// is needed.
void nyxInput::Init(platform::Component* global, const InputDefAsset* asset) {
    Init(global ? global->owner() : nullptr, asset);
}

int32_t nyxInput::DefineButton(const InputDefinition* def) {
    if (!def || !def->active || def->name.empty()) return -1;
    // The table never grows here. Once the entries sized by Init are taken, or before Init has
    // run, a definition is refused with -1.
    if (nextIndex < 0 || static_cast<std::size_t>(nextIndex) >= inputs.size()) {
        platform::Log::Error("Strange error occurred. Please report.");
        return -1;
    }
    const int32_t idx = nextIndex++;
    inputs[static_cast<std::size_t>(idx)] = def->Copy();
    return idx;
}

void nyxInput::OnCreated() {
    // The flag is static and outlives a component, so a new one starts with it cleared.
    MouseInputHandled = false;
    engine().KeepAcrossScenes(gameObject());
}

void nyxInput::LateFrameStep() { MouseInputHandled = false; }

// ---- lookups ----

InputDefinition* nyxInput::Find(int32_t idx) {
    // The result can be null for an index in range too, when the entry was never filled. The table
    // owns the definition, so callers should not keep the pointer across an Init.
    if (idx < 0 || static_cast<std::size_t>(idx) >= inputs.size()) return nullptr;
    return inputs[static_cast<std::size_t>(idx)].get();
}

// Compares text entry by entry, which is why callers look an index up once and keep it. With
// duplicate idents the lowest index wins.
int32_t nyxInput::GetInputIdx(std::string_view ident) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] && inputs[i]->ident() == ident) return static_cast<int32_t>(i);
    }
    return -1;
}

InputDefinition* nyxInput::GetDefinition(int32_t idx) { return Find(idx); }

bool nyxInput::IsActive(int32_t idx) {
    const InputDefinition* d = Find(idx);
    return d && d->active;
}

// ---- buttons ----

bool nyxInput::GetButton(int32_t idx) {
    const InputDefinition* d = Find(idx);
    if (!d || !d->active || d->type != InputType::Button) return false;
    const platform::Input* in = EngineInput();
    for (const auto& bp : d->binds) {
        if (!bp || !ButtonBindingApplies(in, *bp)) continue;
        const InputBind& b = *bp;
        // key1 counts on both devices. A gamepad binding may be held by its axis as well, while a
        // mouse axis is read only when key1 is empty.
        if (Held(in, b.key1)) return true;
        if (b.device == Device::Gamepad) {
            const bool positive = b.gamepadAxisSide == InputBind::AxisSide::Positive;
            if (GamepadAxisAsButton_Held(b.gamepadAxis, positive)) return true;
        } else if (b.key1 == KeyCode::None &&
                   MouseAxisAsButton_Held(b.mouseAxis, b.mouseAxisSide == InputBind::AxisSide::Positive)) {
            return true;
        }
    }
    return false;
}

// Only key1 has edges: key2 and the axes take no part, so a binding made of an axis alone answers
// through GetButton but not here.
bool nyxInput::ButtonEdge(int32_t idx, Edge edge) {
    const InputDefinition* d = Find(idx);
    if (!d || !d->active || d->type != InputType::Button) return false;
    const platform::Input* in = EngineInput();
    for (const auto& bp : d->binds) {
        if (!bp || !ButtonBindingApplies(in, *bp)) continue;
        if (edge == Edge::Down ? WentDown(in, bp->key1) : WentUp(in, bp->key1)) return true;
    }
    return false;
}

bool nyxInput::GetButtonDown(int32_t idx) { return ButtonEdge(idx, Edge::Down); }
bool nyxInput::GetButtonUp(int32_t idx) { return ButtonEdge(idx, Edge::Up); }

std::optional<float> nyxInput::ReadMouseAxis(InputBind::MouseAxis axis) {
    return ReadNamedAxis(MouseAxisString, static_cast<int32_t>(axis));
}

std::optional<float> nyxInput::ReadGamepadAxis(InputBind::GamepadAxis axis) {
    return ReadNamedAxis(GamepadAxisString, static_cast<int32_t>(axis));
}

bool nyxInput::MouseAxisAsButton_Held(InputBind::MouseAxis axis, bool positive) {
    // Leaves before the read, so a binding that simply has no axis does not log the configuration
    // error.
    if (axis == InputBind::MouseAxis::None) return false;
    std::optional<float> v = ReadMouseAxis(axis);
    if (!v) {
        ShowConfigError();
        return false;
    }
    // The threshold itself counts as held. At 0.2, a reading of 0.25 holds the positive side,
    // -0.25 the negative side, and 0.1 neither.
    return positive ? *v >= mouseAxisButtonDetect : *v <= -mouseAxisButtonDetect;
}

bool nyxInput::GamepadAxisAsButton_Held(InputBind::GamepadAxis axis, bool positive) {
    if (axis == InputBind::GamepadAxis::None) return false;
    std::optional<float> v = ReadGamepadAxis(axis);
    if (!v) {
        ShowConfigError();
        return false;
    }
    return positive ? *v >= gamepadAxisButtonDetect : *v <= -gamepadAxisButtonDetect;
}

// ---- axes ----

float nyxInput::GetAxis(int32_t idx) {
    // The order of the bindings is their priority: the first one that reads something other than 0
    // gives the answer, and values are not added up.
    const InputDefinition* d = Find(idx);
    if (!d || !d->active || d->type != InputType::Axis) return 0;
    const platform::Input* in = EngineInput();
    for (const auto& bp : d->binds) {
        if (!bp) continue;
        const InputBind& b = *bp;
        if (b.device == Device::Gamepad) {
            if (b.gamepadAxis == InputBind::GamepadAxis::None) continue;
            std::optional<float> v = ReadGamepadAxis(b.gamepadAxis);
            // An axis the engine lacks silences only this binding; the others still answer.
            if (!v) {
                ShowConfigError();
                continue;
            }
            // A stick at rest must not end the search, or it would hide a key binding listed after
            // it.
            if (*v == 0) continue;
            return b.gamepadInvert ? -*v : *v;
        }
        if (b.device != Device::KeyMouse || SkippedForPointer(b) || !PassesModifier(in, b)) continue;
        // The mouse axis is read only when both keys are empty; a binding with a key answers
        // through its keys.
        if (b.key1 == KeyCode::None && b.key2 == KeyCode::None) {
            if (b.mouseAxis == InputBind::MouseAxis::None) continue;
            std::optional<float> v = ReadMouseAxis(b.mouseAxis);
            if (!v) {
                ShowConfigError();
                continue;
            }
            if (*v == 0) continue;
            return b.keyMouseInvert ? -*v : *v;
        }
        // Keys give full deflection, 1 for key1 and -1 for key2, swapped by keyMouseInvert. When
        // both are held key1 wins, so they do not cancel out.
        if (Held(in, b.key1)) return b.keyMouseInvert ? -1.0f : 1.0f;
        if (Held(in, b.key2)) return b.keyMouseInvert ? 1.0f : -1.0f;
    }
    return 0;
}

float nyxInput::GetAxis(int32_t idx1, int32_t idx2) {
    const float v = GetAxis(idx1);
    return v != 0 ? v : GetAxis(idx2);
}

bool nyxInput::SimilarBinds(int32_t idx1, int32_t idx2) {
    // A definition shares its bindings with itself, which is no clash.
    if (idx1 == idx2) return false;
    const InputDefinition* a = Find(idx1);
    const InputDefinition* b = Find(idx2);
    if (!a || !b || a->type != b->type || !a->active || !b->active) return false;
    for (const auto& x : a->binds) {
        if (!x) continue;
        for (const auto& y : b->binds) {
            if (!y || x->device != y->device) continue;
            // One equal pair is enough. The keys are compared for both devices, then only the axis
            // fields of the pair's own device, so leftover values for the other device do not
            // matter.
            const bool keys = x->keyMod == y->keyMod && x->key1 == y->key1 && x->key2 == y->key2;
            if (x->device == Device::KeyMouse && keys && x->mouseAxis == y->mouseAxis) return true;
            if (x->device == Device::Gamepad && keys && x->gamepadAxis == y->gamepadAxis &&
                x->gamepadAxisMod == y->gamepadAxisMod) {
                return true;
            }
        }
    }
    return false;
}

void nyxInput::ShowConfigError() {
    if (hasShownInputConfigError) return;
    // Queries run frame after frame and would repeat the message. Init does not clear the flag.
    hasShownInputConfigError = true;
    platform::Log::Error(
        "The input configuration seems to be invalid: the named axes of the input definitions are missing. Have a "
        "look at the nyxGame documentation to learn more.");
}

}  // namespace nyxGame
