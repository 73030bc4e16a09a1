/*
 * Turns device events into input state that stays fixed until the next sample, and answers key,
 * touch and named-axis queries from it. SampleInput clears the one-frame results, polls SDL, adds
 * the script events now due behind those already queued, then applies them one by one and passes
 * each on to the interface. Named axes are stepped last, from the final key, pointer and joystick
 * state. PointerEvents reads that same state, so it belongs after SampleInput in a frame, while
 * EndOfFrame delivers application events. Two sets of containers must stay in step by index: axes_
 * with axisState_ and axisIndex_, and touches_ with touchUpdated_.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/content/ContentJson.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiService.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/core/Utf16.h"
#include "platform/input/SdlInputBackend.h"

namespace platform {

namespace {

// Below the dead zone reads as 0; above it the rest of the range is spread
// over 0 to 1 again, so the value does not jump at the edge.
float DeadZone(float v, float dead) {
    dead = std::clamp(dead, 0.0f, 1.0f);
    float a = std::fabs(v);
    // A dead zone of 1 leaves no range to spread, so it returns here before the division below
    // would be by zero.
    if (a < dead || dead >= 1.0f) return 0;
    // With dead 0.19, a reading of 0.595 gives 0.405 / 0.81 = 0.5, and a full 1 still gives 1.
    float out = (a - dead) / (1.0f - dead);
    return v < 0 ? -out : out;
}

// UTF-8 text to code points (invalid bytes become U+FFFD).
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::u16string units = ToUtf16(utf8);
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate is joined only with a low surrogate right behind it; the size check
        // keeps the look-ahead inside the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra step of i then skips the half already used.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

// ---- the service ----

Input::Input(Engine& engine, InputSettings settings) : engine_(engine), settings_(settings) {
    // backend_ starts as Scripted and changes only once SDL has opened, so backend() tells what is
    // running, not what the settings asked for.
    if (settings_.backend == InputBackend::Sdl) {
        sdl_ = Backend::Open(*this);
        if (sdl_) {
            backend_ = InputBackend::Sdl;
        } else {
            Log::Warning("Input: SDL events could not be started; using scripted input instead.");
        }
    }
}

// Defined here because destroying the unique_ptr needs the complete Backend type, which the header
// only declares.
Input::~Input() = default;

// For a 2560x1440 window and a 1280x720 screen, the point (640, 360) scales to (320, 180) and
// flips to (320, 540). A window side of zero or less uses the factor 1 instead of dividing by it.
Vector2 WindowPointToScreen(Vector2 windowPoint, Vector2 windowSize, Vector2 screenSize) {
    const float sx = windowSize.x > 0 ? screenSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? screenSize.y / windowSize.y : 1.0f;
    return {windowPoint.x * sx, screenSize.y - windowPoint.y * sy};
}

// The size is looked up on each call instead of being stored, so the y flips follow whatever size
// the GuiService gives at that moment.
Vector2 Input::screenSize() const {
    if (const GuiService* gui = engine_.GetService<GuiService>()) {
        return {static_cast<float>(gui->width()), static_cast<float>(gui->height())};
    }
    return {static_cast<float>(settings_.screenWidth), static_cast<float>(settings_.screenHeight)};
}

bool Input::LoadAxes(const std::string& path) {
    std::string text, error;
    if (!ReadTextFile(path, text, error)) {
        Log::Error("[Input] " + error);
        return false;
    }
    std::vector<std::string> errors;
    std::vector<AxisConfig> axes;
    bool ok = ReadAxesConfig(text, path, axes, errors);
    // Messages are logged even when reading succeeds, since single bad fields or entries do not
    // reject the whole configuration.
    for (const auto& e : errors) Log::Error("[Input] " + e);
    if (!ok) return false;
    SetAxes(std::move(axes));
    return true;
}

// Replaces the configuration and restarts every axis from 0, so a key axis that was part way to
// its target begins again. The index maps a name to all positions that share it: entries "fire",
// "move", "fire" give "fire" the list 0, 2. Lists obtained from FindAxis before this call must not
// be used after it.
void Input::SetAxes(std::vector<AxisConfig> axes) {
    axes_ = std::move(axes);
    axisState_.assign(axes_.size(), AxisState{});
    axisIndex_.clear();
    for (std::size_t i = 0; i < axes_.size(); ++i) axisIndex_[axes_[i].name].push_back(i);
}

bool Input::HasAxis(std::string_view name) const { return FindAxis(name) != nullptr; }

bool Input::LoadScript(const std::string& path) {
    std::string text, error;
    if (!ReadTextFile(path, text, error)) {
        Log::Error("[Input] " + error);
        return false;
    }
    std::vector<std::string> errors;
    InputScript script;
    bool ok = ReadInputScript(text, path, script, errors);
    for (const auto& e : errors) Log::Error("[Input] " + e);
    // Returning before SetScript leaves the current timeline and its position as they were.
    if (!ok) return false;
    SetScript(std::move(script));
    return true;
}

// Playback starts again at the first event, but frames and times still count from the engine's
// start. A script set at frame 100 therefore has its entry for frame 3 due at the next sample.
void Input::SetScript(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
}

// Also true when the script has no events.
bool Input::scriptFinished() const { return scriptNext_ >= script_.events.size(); }

void Input::Queue(const InputEvent& event) { pending_.push_back(event); }

// Code 0 stands for no key, so unset keys of an axis and the 0 that MouseButtonCode gives for a
// button out of range read as not held.
bool Input::GetKey(int32_t code) const { return code != 0 && held_.count(code) != 0; }
bool Input::GetKeyDown(int32_t code) const { return code != 0 && down_.count(code) != 0; }
bool Input::GetKeyUp(int32_t code) const { return code != 0 && up_.count(code) != 0; }

float Input::GetJoystickAxis(int joystick, int axis) const {
    // Row 0 of the table is spare, because joystick 0 means any joystick and real ones count from
    // 1. That is why joystick may equal kMaxJoysticks while axis must stay below its count.
    if (axis < 0 || axis >= kJoystickAxisCount || joystick < 0 || joystick > kMaxJoysticks) return 0;
    if (joystick > 0) return joystickAxes_[joystick][axis];
    float best = 0;
    for (int j = 1; j <= kMaxJoysticks; ++j) {
        float v = joystickAxes_[j][axis];
        // Magnitudes are compared but the sign is kept: 0.4 on one joystick and -0.7 on another
        // give -0.7. On a tie the lower joystick number wins.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

const std::vector<std::size_t>* Input::FindAxis(std::string_view name) const {
    auto it = axisIndex_.find(name);
    return it == axisIndex_.end() ? nullptr : &it->second;
}

const std::vector<std::size_t>* Input::AxisOrReport(std::string_view name) {
    const auto* list = FindAxis(name);
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // name. SetAxes does not clear the set, so a name reported once stays quiet after a reload.
    if (!list && reported_.insert(std::string(name)).second) {
        Log::Error("The input axis [" + std::string(name) + "] is not configured.");
    }
    return list;
}

// Shared by the smoothed and raw queries; the member pointer selects which field of AxisState is
// compared. A null list gives no value, which keeps an unknown axis apart from one resting at 0.
// Entries at 0.4 and -1 answer -1, and the earlier entry wins a tie.
std::optional<float> Input::Strongest(const std::vector<std::size_t>* axes, float AxisState::*part) const {
    if (!axes) return std::nullopt;
    float best = 0;
    for (std::size_t i : *axes) {
        const float v = axisState_[i].*part;
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

std::optional<float> Input::TryGetAxis(std::string_view name) const {
    return Strongest(FindAxis(name), &AxisState::value);
}

std::optional<float> Input::TryGetAxisRaw(std::string_view name) const {
    return Strongest(FindAxis(name), &AxisState::raw);
}

float Input::GetAxis(std::string_view name) { return Strongest(AxisOrReport(name), &AxisState::value).value_or(0); }

float Input::GetAxisRaw(std::string_view name) { return Strongest(AxisOrReport(name), &AxisState::raw).value_or(0); }

// Runs one of the three key queries over all entries that share the name. Mouse and joystick
// entries are passed over, and negative keys do not count. The two positive keys are tested
// separately, so letting go of one while the other stays down answers true for GetButtonUp and for
// GetButton in the same frame.
bool Input::AnyButtonKey(std::string_view name, bool (Input::*state)(int32_t) const) {
    const auto* list = AxisOrReport(name);
    if (!list) return false;
    for (std::size_t i : *list) {
        const AxisConfig& a = axes_[i];
        if (a.type == AxisType::KeyOrMouseButton && ((this->*state)(a.positiveKey) || (this->*state)(a.altPositiveKey))) {
            return true;
        }
    }
    return false;
}

// GetKey is overloaded; the parameter type of AnyButtonKey picks the int32_t form here and in the
// two methods below.
bool Input::GetButton(std::string_view name) { return AnyButtonKey(name, &Input::GetKey); }

bool Input::GetButtonDown(std::string_view name) { return AnyButtonKey(name, &Input::GetKeyDown); }

bool Input::GetButtonUp(std::string_view name) { return AnyButtonKey(name, &Input::GetKeyUp); }

// Moves due events to the end of pending_ and stops at the first one that is not due, even if
// later ones are. SampleInput calls it whichever backend runs, so a script also plays beside SDL.
void Input::PullScript() {
    const auto& t = engine_.time();
    while (scriptNext_ < script_.events.size()) {
        const ScriptedInputEvent& s = script_.events[scriptNext_];
        // A frame of 0 or more takes precedence over the time. The small margin absorbs rounding
        // in a summed clock: ten steps of 0.1 add up to slightly less than 1.0, yet an event at
        // 1.0 is still due.
        bool due = s.frame >= 0 ? static_cast<int64_t>(t.frameCount) >= s.frame : t.unscaledTime + 1e-9 >= s.time;
        if (!due) break;
        pending_.push_back(s.event);
        ++scriptNext_;
    }
}

// Everything reported for a single frame must be cleared before new events are applied. Held keys,
// the pointer position, joystick axes, acceleration and orientation carry over until an event
// changes them.
void Input::SampleInput() {
    const auto& t = engine_.time();
    const double now = t.unscaledTime;

    down_.clear();
    up_.clear();
    pointerDelta_ = {};
    scroll_ = {};
    typed_.clear();
    accelerationEvents_.clear();
    // Touches that ended are reported for one frame; the rest stand still until they move.
    for (std::size_t i = touches_.size(); i-- > 0;) {
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
            // Going from the back means an erase shifts only entries already visited. Both vectors
            // lose the same index, or the update times would belong to the wrong touches.
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touchUpdated_.erase(touchUpdated_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            touches_[i].phase = TouchPhase::Stationary;
            touches_[i].deltaPosition = {};
        }
    }

    if (sdl_) sdl_->Poll();
    PullScript();

    std::vector<InputEvent> events;
    // The batch is taken out first, so an event queued while this one is being handled waits for
    // the next sample and does not disturb the loop.
    events.swap(pending_);
    for (const InputEvent& e : events) {
        Vector2 moved;
        switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            // The pointer moves before the button changes, so the interface gets the click at the
            // position the event carries.
            if (e.hasPosition) moved = ApplyPointer(e.position, nullptr);
            if (!e.repeat) ApplyKey(e.key, e.type == InputEvent::Type::KeyDown);
            break;
        case InputEvent::Type::PointerMove: moved = ApplyPointer(e.position, e.hasDelta ? &e.delta : nullptr); break;
        case InputEvent::Type::Scroll:
            // Scroll events within one frame add up; a value that is not finite would spoil the
            // sum.
            if (std::isfinite(e.delta.x) && std::isfinite(e.delta.y)) scroll_ = scroll_ + e.delta;
            break;
        case InputEvent::Type::Touch: ApplyTouch(e, now); break;
        case InputEvent::Type::Text: typed_ += e.text; break;
        case InputEvent::Type::JoystickAxis:
            if (e.joystick >= 1 && e.joystick <= kMaxJoysticks && e.axis >= 0 && e.axis < kJoystickAxisCount &&
                std::isfinite(e.value)) {
                joystickAxes_[e.joystick][e.axis] = std::clamp(e.value, -1.0f, 1.0f);
            }
            break;
        case InputEvent::Type::Acceleration:
            acceleration_ = e.acceleration;
            accelerationEvents_.push_back({e.acceleration, e.deltaTime});
            break;
        case InputEvent::Type::Orientation:
            // The range test also turns away NaN, which would have no valid integer conversion.
            if (e.value >= 0 && e.value <= kMaxDeviceOrientation) orientation_ = static_cast<int32_t>(e.value);
            break;
        }
        // Fed inside the loop, so each interface event sees the keys and pointer as they stood at
        // that event, not at the end of the frame.
        FeedGui(e, moved);
    }
    if (GuiService* gui = engine_.GetService<GuiService>()) {
        gui->SetPointerPosition({pointer_.x, screenSize().y - pointer_.y});
    }
    // Unscaled time makes key axes move at the same speed whatever the game's time scale is.
    UpdateAxes(static_cast<float>(t.unscaledDeltaTime));
}

// down_ and up_ record changes of held_, not the events themselves. A second press of a held key
// adds no new down, and a release of a key that was not held adds no up.
void Input::ApplyKey(int32_t code, bool down) {
    if (code == 0 || !IsKnownKeyCode(code)) return;
    if (down) {
        if (held_.insert(code).second) down_.insert(code);
    } else if (held_.erase(code) != 0) {
        up_.insert(code);
    }
}

Vector2 Input::ApplyPointer(Vector2 position, const Vector2* delta) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return {};
    // The first position the pointer is seen at is where it appears, not a move.
    Vector2 moved = delta ? *delta : (pointerKnown_ ? position - pointer_ : Vector2());
    // Moves add up over the frame: from 100 to 110 and then to 105 gives 5. A delta supplied by
    // the event is counted as it is, even if the position stays the same.
    pointerDelta_ = pointerDelta_ + moved;
    pointer_ = position;
    pointerKnown_ = true;
    return moved;
}

// Only a touch that has not ended matches, so a finger id reused in the frame its old touch ended
// gets an entry of its own. A second Began for a live touch restarts that entry in place.
void Input::ApplyTouch(const InputEvent& e, double now) {
    Touch* live = nullptr;
    std::size_t index = 0;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].fingerId == e.touchId && touches_[i].phase != TouchPhase::Ended &&
            touches_[i].phase != TouchPhase::Canceled) {
            live = &touches_[i];
            index = i;
        }
    }
    if (e.phase == TouchPhase::Began) {
        if (live) {
            *live = Touch{e.touchId, e.position, {}, 0, e.taps, TouchPhase::Began};
            touchUpdated_[index] = now;
        } else {
            touches_.push_back(Touch{e.touchId, e.position, {}, 0, e.taps, TouchPhase::Began});
            touchUpdated_.push_back(now);
        }
        return;
    }
    if (!live) return;  // a touch that never began has nothing to move or end
    // SampleInput zeroed the delta, so several moves in one frame sum to the whole movement since
    // the frame before.
    live->deltaPosition = live->deltaPosition + (e.position - live->position);
    live->position = e.position;
    // Several updates in one frame measure from the frame before.
    if (touchUpdated_[index] < now) {
        // With the last update at 1.00 and two updates at 1.05, the first sets 0.05 and the second
        // leaves it, where measuring again would give 0.
        live->deltaTime = static_cast<float>(now - touchUpdated_[index]);
        touchUpdated_[index] = now;
    }
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        // An end replaces Began too, so a touch that begins and ends within one sample is seen
        // only as Ended.
        live->phase = e.phase;
    } else if (live->phase != TouchPhase::Began) {
        // A touch that began in this frame keeps Began despite moving, so that callers do not miss
        // its start.
        live->phase = TouchPhase::Moved;
    }
}

// Runs after all events of the sample. Key axes look at held keys only, so a key pressed and
// released within one sample does not move its axis, although GetButtonDown reports it.
void Input::UpdateAxes(float dt) {
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const AxisConfig& a = axes_[i];
        AxisState& s = axisState_[i];
        switch (a.type) {
        case AxisType::KeyOrMouseButton: {
            float target = (GetKey(a.positiveKey) || GetKey(a.altPositiveKey) ? 1.0f : 0.0f) -
                           (GetKey(a.negativeKey) || GetKey(a.altNegativeKey) ? 1.0f : 0.0f);
            if (a.invert) target = -target;
            s.raw = target;
            if (target != 0) {
                // With sensitivity 3 and dt 0.1, a value of -0.5 heading for 1 becomes 0.3 with
                // snap and -0.2 without.
                if (a.snap && s.value * target < 0) s.value = 0;
                // The clamp to 0 keeps a negative sensitivity from driving the value away from its
                // target.
                s.value = MoveTowards(s.value, target, std::max(0.0f, a.sensitivity) * dt);
            } else {
                s.value = MoveTowards(s.value, 0, std::max(0.0f, a.gravity) * dt);
            }
            break;
        }
        case AxisType::MouseMovement: {
            float reading = a.axis == 0 ? pointerDelta_.x : a.axis == 1 ? pointerDelta_.y : a.axis == 2 ? scroll_.y : 0;
            // The reading is already the movement of this frame, so it is not multiplied by dt.
            // The dead zone applies after the factor: a move of 3 at 0.1 gives 0.3, which a dead
            // zone of 0.5 turns into 0.
            float v = reading * a.sensitivity;
            if (std::fabs(v) < a.dead) v = 0;
            if (a.invert) v = -v;
            s.value = s.raw = v;
            break;
        }
        case AxisType::JoystickAxis: {
            // Unlike for the mouse, the dead zone works on the raw reading, before sensitivity
            // scales it.
            float v = DeadZone(GetJoystickAxis(a.joystick, a.axis), a.dead) * a.sensitivity;
            if (a.invert) v = -v;
            s.value = s.raw = v;
            break;
        }
        }
    }
}

// Translates one applied event for the interface, whose y runs down from the top, so positions are
// flipped and y movements negated. It must run after the event is applied: a press of shift then
// already carries the shift flag, and its release no longer does.
void Input::FeedGui(const InputEvent& e, Vector2 moved) {
    GuiService* gui = engine_.GetService<GuiService>();
    if (!gui) return;
    const float height = screenSize().y;
    const Vector2 at(pointer_.x, height - pointer_.y);
    auto withMods = [this](gui::Event ev) {
        ev.shift = GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
        ev.control = GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl);
        ev.alt = GetKey(KeyCode::LeftAlt) || GetKey(KeyCode::RightAlt);
        return ev;
    };
    switch (e.type) {
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
        if (!IsKnownKeyCode(e.key) || e.key == 0) break;
        bool down = e.type == InputEvent::Type::KeyDown;
        if (IsMouseButtonCode(e.key)) {
            // Auto-repeat is dropped for mouse buttons, while repeated keyboard keys go through to
            // the interface.
            if (e.repeat) break;
            int button = e.key - static_cast<int32_t>(KeyCode::Mouse0);
            gui::Event ev = down ? gui::Event::MouseDown(at, button) : gui::Event::MouseUp(at, button);
            ev.clickCount = e.clicks;
            gui->QueueEvent(withMods(ev));
        } else {
            gui->QueueEvent(withMods(down ? gui::Event::KeyDown(e.key) : gui::Event::KeyUp(e.key)));
        }
        break;
    }
    case InputEvent::Type::PointerMove:
        for (int b = 0; b < kMouseButtonCount; ++b) {
            if (GetMouseButton(b)) {
                gui->QueueEvent(withMods(gui::Event::MouseDrag(at, Vector2(moved.x, -moved.y), b)));
                // Only the lowest-numbered held button gives a drag. A move with no button held
                // queues nothing; SampleInput passes the final position on instead.
                break;
            }
        }
        break;
    case InputEvent::Type::Scroll:
        // The interface scrolls down for y > 0.
        gui->QueueEvent(withMods(gui::Event::ScrollWheel(at, Vector2(e.delta.x, -e.delta.y))));
        break;
    case InputEvent::Type::Text:
        // Each code point travels as a key press with key code 0, apart from the KeyDown of the
        // physical key.
        for (char32_t c : CodePoints(e.text)) gui->QueueEvent(withMods(gui::Event::KeyDown(0, c)));
        break;
    // Touches, joystick axes and motion readings are not passed to the interface.
    default: break;
    }
}

void Input::PointerEvents() {
    if (!rayFn_) return;
    PhysicsWorld* world = engine_.GetService<PhysicsWorld>();
    if (!world) return;
    std::optional<Ray> ray = rayFn_(pointer_);
    if (!ray) return;
    // Only the left button is reported, with the held, down and up states of this frame's sample.
    world->DeliverPointer(*ray, GetMouseButton(0), GetMouseButtonDown(0), GetMouseButtonUp(0));
}

void Input::EndOfFrame() {
    std::vector<AppEvent> events;
    // Swapping first means application events raised by the engine calls below wait for the next
    // end of frame.
    events.swap(appEvents_);
    for (AppEvent e : events) {
        switch (e) {
        case AppEvent::Quit: engine_.Quit(); break;
        case AppEvent::FocusGained: engine_.SetFocus(true); break;
        case AppEvent::FocusLost: engine_.SetFocus(false); break;
        case AppEvent::Paused: engine_.SetPaused(true); break;
        case AppEvent::Resumed: engine_.SetPaused(false); break;
        }
    }
}

}  // namespace platform
