/*
 * Turns SDL events into the engine's own input and application events. Open starts the SDL
 * subsystems, and Poll then drains SDL's queue, translating codes and positions and putting the
 * results on the Input object it was opened with. Open joysticks, finger numbers and the minimised
 * flag last from one Poll to the next, because later events depend on them. Joysticks enter and
 * leave through SDL's device events, and a joystick that leaves has its buttons released and its
 * axes set to 0 first.
 */
#include "platform/input/SdlInputBackend.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace platform {

// Undoes Open in reverse: devices are closed while their subsystems still run, and the two flags
// limit the shutdown to the joystick subsystems that did start.
Input::Backend::~Backend() {
    for (Stick& s : sticks) CloseStick(s);
    if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (joysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The controller is tested first because handle then points to the joystick that belongs to it.
// Clearing both pointers makes a second call do nothing.
void Input::Backend::CloseStick(Stick& s) {
    if (s.controller) {
        SDL_GameControllerClose(s.controller);  // closes its joystick too
    } else if (s.handle) {
        SDL_JoystickClose(s.handle);
    }
    s.controller = nullptr;
    s.handle = nullptr;
}

std::unique_ptr<Input::Backend> Input::Backend::Open(Input& in) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Info(std::string("Input: ") + SDL_GetError());
        return nullptr;
    }
    auto b = std::make_unique<Backend>(in);
    // Joysticks are optional: without them the keyboard and mouse still work.
    b->joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // Controllers are tried only once joysticks work. AddStick reads this flag too, and without it
    // opens pads as raw joysticks.
    b->controllers = b->joysticks && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return b;
}

// Gives the key-table code for an SDL key, or 0 for a key the table lacks, which Key then drops.
int32_t Input::Backend::MapKey(SDL_Keycode k) {
    if (k >= 0 && k < 128) {
        // Below 128 SDL's key codes are ASCII characters. The key table has no capitals, so 81
        // ("Q") becomes 113 ("q") before the lookup.
        if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
        return IsKnownKeyCode(k) ? k : 0;
    }
    // SDL numbers the keypad from 1 to 9 and puts 0 after 9, so 0 has its own case below. Keypad 3
    // gives 257 + 2 = 259.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 257 + (k - SDLK_KP_1);
    // SDL's codes for F12 and F13 are not adjacent, so the function keys need two ranges, though
    // they join up here: F12 is 293 and F13 is 294.
    if (k >= SDLK_F1 && k <= SDLK_F12) return 282 + (k - SDLK_F1);
    if (k >= SDLK_F13 && k <= SDLK_F15) return 294 + (k - SDLK_F13);
    switch (k) {
    case SDLK_KP_0: return 256;
    case SDLK_KP_PERIOD: return 266;
    case SDLK_KP_DIVIDE: return 267;
    case SDLK_KP_MULTIPLY: return 268;
    case SDLK_KP_MINUS: return 269;
    case SDLK_KP_PLUS: return 270;
    case SDLK_KP_ENTER: return 271;
    case SDLK_KP_EQUALS: return 272;
    case SDLK_UP: return 273;
    case SDLK_DOWN: return 274;
    case SDLK_RIGHT: return 275;
    case SDLK_LEFT: return 276;
    case SDLK_INSERT: return 277;
    case SDLK_HOME: return 278;
    case SDLK_END: return 279;
    case SDLK_PAGEUP: return 280;
    case SDLK_PAGEDOWN: return 281;
    case SDLK_NUMLOCKCLEAR: return 300;
    case SDLK_CAPSLOCK: return 301;
    case SDLK_SCROLLLOCK: return 302;
    case SDLK_RSHIFT: return 303;
    case SDLK_LSHIFT: return 304;
    case SDLK_RCTRL: return 305;
    case SDLK_LCTRL: return 306;
    case SDLK_RALT: return 307;
    case SDLK_LALT: return 308;
    case SDLK_RGUI: return 309;
    case SDLK_LGUI: return 310;
    case SDLK_MODE: return 313;
    case SDLK_HELP: return 315;
    case SDLK_PRINTSCREEN: return 316;
    case SDLK_SYSREQ: return 317;
    case SDLK_PAUSE: return 19;
    case SDLK_MENU: return 319;
    case SDLK_CLEAR: return 12;
    default: return 0;
    }
}

// SDL counts left, middle, right, while here right is 1 and middle is 2, so subtracting one would
// swap them. -1 makes Poll skip the event.
int Input::Backend::MouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// The pointer leads into the sticks vector, so it is good only until a stick is added or erased.
Input::Backend::Stick* Input::Backend::FindStick(SDL_JoystickID id) {
    for (Stick& s : sticks) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

void Input::Backend::Key(int32_t code, bool down, bool repeat) {
    if (code == 0) return;
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = code;
    e.repeat = repeat;
    input.Queue(e);
}

// A joystick button is held as itself for any joystick (while some
// joystick holds it) and, for the first joystick, as its own code too.
void Input::Backend::StickButton(Stick& s, int button, bool down) {
    if (button < 0 || button >= kJoystickButtonCount) return;
    // An unchanged state sends nothing, so RemoveStick can release all buttons and produce events
    // just for the held ones.
    if (s.buttons[static_cast<std::size_t>(button)] == down) return;
    s.buttons[static_cast<std::size_t>(button)] = down;
    int holders = 0;
    for (const Stick& o : sticks) holders += o.buttons[static_cast<std::size_t>(button)] ? 1 : 0;
    // The count already includes this change. If two pads press button 0, the first gives one
    // holder and sends 330 down, and the second gives two and sends nothing. The first release
    // leaves one holder and is silent too; the last leaves none and sends 330 up.
    if ((down && holders == 1) || (!down && holders == 0)) Key(330 + button, down);
    if (s.number == 1) Key(350 + button, down);
}

// A game controller reads through SDL's mapping, so every pad has the same
// layout: axes 0 to 5 are the left stick's x and y (y down), the right
// stick's x and y, and the left and right triggers; buttons in SDL's order
// (a, b, x, y, back, guide, start, the stick presses, the shoulders, the
// pad's up, down, left, right). Other joysticks give their raw numbers.
void Input::Backend::AddStick(int deviceIndex) {
    Stick stick;
    if (controllers && SDL_IsGameController(deviceIndex)) {
        stick.controller = SDL_GameControllerOpen(deviceIndex);
        stick.handle = stick.controller ? SDL_GameControllerGetJoystick(stick.controller) : nullptr;
    }
    // This also serves a pad that could not be opened as a controller; it then reports raw
    // numbers.
    if (!stick.handle) stick.handle = SDL_JoystickOpen(deviceIndex);
    if (!stick.handle) return;
    stick.id = SDL_JoystickInstanceID(stick.handle);
    if (FindStick(stick.id)) {
        CloseStick(stick);
        return;
    }
    // Takes the lowest free number: with 1 and 3 in use the new stick becomes 2. The others keep
    // theirs, so a running game does not see its joysticks renumbered.
    int number = 1;
    while (std::any_of(sticks.begin(), sticks.end(), [number](const Stick& s) { return s.number == number; })) {
        ++number;
    }
    if (number > kMaxJoysticks) {
        CloseStick(stick);
        return;
    }
    stick.number = number;
    // StickButton indexes this list without checking its size, so it must be full length before
    // the stick is added.
    stick.buttons.assign(kJoystickButtonCount, false);
    sticks.push_back(std::move(stick));
}

void Input::Backend::RemoveStick(SDL_JoystickID id) {
    Stick* s = FindStick(id);
    if (!s) return;
    // Releases and zeroes go out while the stick is still listed and has its number; after the
    // erase nothing could end a held button, and s would no longer point to this stick.
    for (int b = 0; b < kJoystickButtonCount; ++b) StickButton(*s, b, false);
    for (int a = 0; a < kJoystickAxisCount; ++a) StickAxis(*s, a, 0);
    CloseStick(*s);
    sticks.erase(sticks.begin() + (s - sticks.data()));
}

void Input::Backend::StickAxis(const Stick& s, int axis, float value) {
    if (axis < 0 || axis >= kJoystickAxisCount) return;
    InputEvent e;
    e.type = InputEvent::Type::JoystickAxis;
    e.joystick = s.number;
    e.axis = axis;
    e.value = value;
    input.Queue(e);
}

// Gives a finger a small number that stays the same until it lifts. Numbers count upward and are
// not reused, so a later touch gets a new one.
int32_t Input::Backend::FingerId(SDL_FingerID finger) {
    auto it = fingers.find(finger);
    if (it != fingers.end()) return it->second;
    int32_t id = nextFinger++;
    fingers[finger] = id;
    return id;
}

void Input::Backend::Poll() {
    const Vector2 screen = input.screenSize();
    // The picture fills the window whatever its size: window points are
    // scaled to the picture's pixels, so a click lands where it is drawn.
    auto windowSize = [](uint32_t windowId) {
        // A window SDL no longer knows leaves the size at 0 by 0.
        int w = 0, h = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
        return Vector2(static_cast<float>(w), static_cast<float>(h));
    };
    auto flip = [&](uint32_t windowId, float x, float y) {
        return WindowPointToScreen(Vector2(x, y), windowSize(windowId), screen);
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT: input.appEvents_.push_back(AppEvent::Quit); break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_CLOSE: input.appEvents_.push_back(AppEvent::Quit); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: input.appEvents_.push_back(AppEvent::FocusGained); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: input.appEvents_.push_back(AppEvent::FocusLost); break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                input.appEvents_.push_back(AppEvent::Paused);
                break;
            // These events also come for windows that were not minimised, so Resumed is sent only
            // when a Paused went before it.
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (minimised) input.appEvents_.push_back(AppEvent::Resumed);
                minimised = false;
                break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(MapKey(ev.key.keysym.sym), ev.type == SDL_KEYDOWN, ev.key.repeat != 0);
            break;
        case SDL_TEXTINPUT: {
            InputEvent e;
            e.type = InputEvent::Type::Text;
            e.text = ev.text.text;
            input.Queue(e);
            break;
        }
        case SDL_MOUSEMOTION: {
            InputEvent e;
            e.type = InputEvent::Type::PointerMove;
            e.position = flip(ev.motion.windowID, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            // Relative motion is a difference, not a point. Subtracting the converted origin
            // cancels any constant offset in the conversion and leaves just the scale and
            // direction.
            const Vector2 origin = flip(ev.motion.windowID, 0, 0);
            const Vector2 moved = flip(ev.motion.windowID, static_cast<float>(ev.motion.xrel),
                                       static_cast<float>(ev.motion.yrel));
            e.delta = moved - origin;
            e.hasDelta = true;
            input.Queue(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = MouseButton(ev.button.button);
            if (b < 0) break;
            InputEvent e;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = MouseButtonCode(b);
            e.clicks = std::max<int32_t>(1, ev.button.clicks);
            e.position = flip(ev.button.windowID, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            e.hasPosition = true;
            input.Queue(e);
            break;
        }
        case SDL_MOUSEWHEEL: {
            InputEvent e;
            e.type = InputEvent::Type::Scroll;
            // With flipped scrolling SDL reports the opposite sign, and -1 turns it back, so the
            // direction does not depend on that system setting.
            float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.delta = {ev.wheel.preciseX * sign, ev.wheel.preciseY * sign};
            input.Queue(e);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            InputEvent e;
            e.type = InputEvent::Type::Touch;
            e.touchId = FingerId(ev.tfinger.fingerId);
            // SDL gives finger positions from 0 to 1 with y down. At y = 0.25 on a picture 800
            // high the result is 0.75 * 800 = 600, counted from the bottom.
            e.position = {ev.tfinger.x * screen.x, (1.0f - ev.tfinger.y) * screen.y};
            e.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                : TouchPhase::Moved;
            // The number is forgotten only after the Ended event has taken it, so that event still
            // matches its touch.
            if (ev.type == SDL_FINGERUP) fingers.erase(ev.tfinger.fingerId);
            input.Queue(e);
            break;
        }
        // `which` is a device index when a joystick is added but an instance id when it is
        // removed, hence the different parameters.
        case SDL_JOYDEVICEADDED: AddStick(ev.jdevice.which); break;
        case SDL_JOYDEVICEREMOVED: RemoveStick(ev.jdevice.which); break;
        // A game controller's raw events come too; only its mapped ones count.
        case SDL_JOYAXISMOTION:
            if (Stick* s = FindStick(ev.jaxis.which); s && !s->controller) {
                // Raw values run from -32768 to 32767, so the lowest would give slightly less than
                // -1 without the clamp.
                StickAxis(*s, ev.jaxis.axis, std::clamp(static_cast<float>(ev.jaxis.value) / 32767.0f, -1.0f, 1.0f));
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (Stick* s = FindStick(ev.jbutton.which); s && !s->controller) {
                StickButton(*s, ev.jbutton.button, ev.type == SDL_JOYBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Stick* s = FindStick(ev.caxis.which); s && s->controller) {
                StickAxis(*s, ev.caxis.axis, std::clamp(static_cast<float>(ev.caxis.value) / 32767.0f, -1.0f, 1.0f));
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Stick* s = FindStick(ev.cbutton.which); s && s->controller) {
                StickButton(*s, ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        default: break;
        }
    }
}

}  // namespace platform
