#pragma once
// The input service: keys and mouse buttons by our own key-code table, the
// pointer, scroll, touches, device motion, and named axes read from the
// engine's input configuration (an authored JSON file, see ReadAxesConfig).
//
// Add it once per engine: engine.AddService<Input>(engine, settings). Input
// is sampled in phase 2 of the frame: everything that arrived since the last
// frame is applied in arrival order, then the axes are updated, so every
// query answers the same thing for the whole frame. "Down" and "up" are
// true only in the frame of the change; a key pressed and released between
// two frames is down and up in the same frame and not held.
//
// Backends: the scripted one (the default, headless and deterministic) plays
// a timeline of timed events (ReadInputScript); the SDL one pumps the SDL
// event queue each frame and turns window close into Engine::Quit, focus
// changes into Engine::SetFocus and minimise / restore into
// Engine::SetPaused, all delivered at the end of the frame, between frames.
// A pad SDL knows as a game controller is read through SDL's mapping, so
// every such pad has one layout (see SdlInputBackend.cpp); other joysticks
// give their own axis and button numbers.
// Either way the keyboard, text and mouse events go on to the GuiService
// queue, with the pointer in its top-left pixel space.
//
// Screen positions (pointer, touches, script events) are pixels from the
// bottom-left corner of the screen, y up.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/core/TextMap.h"

namespace platform {

class Registry;

// Printable keys are their lower-case ASCII code; the rest lie above 255.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Exclaim = 33,
    DoubleQuote = 34,
    Hash = 35,
    Dollar = 36,
    Percent = 37,
    Ampersand = 38,
    Quote = 39,
    LeftParen = 40,
    RightParen = 41,
    Asterisk = 42,
    Plus = 43,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Colon = 58,
    Semicolon = 59,
    Less = 60,
    Equals = 61,
    Greater = 62,
    Question = 63,
    At = 64,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    Caret = 94,
    Underscore = 95,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftCurlyBracket = 123,
    Pipe = 124,
    RightCurlyBracket = 125,
    Tilde = 126,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    KeypadEquals = 272,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Numlock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightCommand = 309,
    LeftCommand = 310,
    AltGr = 313,
    Help = 315,
    Print = 316,
    SysReq = 317,
    Break = 318,
    Menu = 319,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    // Buttons of any joystick, then of the first joystick only.
    JoystickButton0 = 330,
    Joystick1Button0 = 350,
};

inline constexpr int32_t kMouseButtonCount = 7;
inline constexpr int32_t kJoystickButtonCount = 20;
inline constexpr int32_t kJoystickAxisCount = 10;
inline constexpr int32_t kMaxJoysticks = 8;

constexpr int32_t MouseButtonCode(int button) {
    return button >= 0 && button < kMouseButtonCount ? static_cast<int32_t>(KeyCode::Mouse0) + button : 0;
}
constexpr bool IsMouseButtonCode(int32_t code) {
    return code >= static_cast<int32_t>(KeyCode::Mouse0) && code < static_cast<int32_t>(KeyCode::Mouse0) + kMouseButtonCount;
}

// Whether the code is in the key-code table.
bool IsKnownKeyCode(int32_t code);

// A window's pointer position (pixels from its top left, as the window
// system gives them) in screen pixels from the bottom left: the picture is
// stretched over the whole window, so a window of another size than the
// picture (a window manager's choice, a high-density display) scales it.
Vector2 WindowPointToScreen(Vector2 windowPoint, Vector2 windowSize, Vector2 screenSize);
// The name used in configuration files: "space", "a", "left shift",
// "mouse 0", "joystick 1 button 3". "none" for 0, empty for unknown codes.
std::string KeyName(int32_t code);
// The code of a configuration name, in any letter case; "none" is 0.
// Nothing for a name outside the table.
std::optional<int32_t> ParseKeyName(std::string_view name);

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int32_t fingerId = 0;        // stable for the life of the touch
    Vector2 position;
    Vector2 deltaPosition;       // movement since the previous frame
    float deltaTime = 0;         // seconds between its last two updates
    int32_t tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

struct AccelerationEvent {
    Vector3 acceleration;
    float deltaTime = 0;  // since the previous measurement
};

// Device orientation: 0 unknown, 1 portrait, 2 portrait upside down,
// 3 landscape left, 4 landscape right, 5 face up, 6 face down.
inline constexpr int32_t kMaxDeviceOrientation = 6;

// One thing that happened to an input device.
struct InputEvent {
    enum class Type { KeyDown, KeyUp, PointerMove, Scroll, Touch, Text, JoystickAxis, Acceleration, Orientation };
    Type type = Type::KeyDown;
    int32_t key = 0;          // KeyDown / KeyUp (mouse buttons are keys 323 to 329)
    bool repeat = false;      // a held key's auto-repeat: reaches the interface only
    int32_t clicks = 1;       // mouse button presses: the click count
    Vector2 position;         // PointerMove, Touch; mouse buttons when hasPosition
    bool hasPosition = false;
    Vector2 delta;            // Scroll (lines, y > 0 away from the user); PointerMove when hasDelta
    bool hasDelta = false;
    int32_t touchId = 0;
    TouchPhase phase = TouchPhase::Began;
    int32_t taps = 1;
    std::string text;         // Text: UTF-8
    int32_t joystick = 1;     // JoystickAxis: 1 is the first joystick
    int32_t axis = 0;
    float value = 0;          // JoystickAxis in -1..1; Orientation as a number
    Vector3 acceleration;
    float deltaTime = 0;
};

// A timeline entry: due in the frame whose count has reached `frame`, or in
// the first frame whose real time since start has reached `time`.
struct ScriptedInputEvent {
    int64_t frame = -1;  // used when >= 0
    double time = -1;    // used when frame < 0
    InputEvent event;
};

// Events are applied in list order: each waits until it is due and holds
// back the ones after it, so a timeline reads top to bottom.
struct InputScript {
    std::vector<ScriptedInputEvent> events;
};

// Reads a timeline:
//   {"events": [{"frame": 3, "type": "keyDown", "key": "left shift"},
//               {"time": 0.5, "type": "pointerMove", "x": 100, "y": 40}, ...]}
// Types and their fields: keyDown / keyUp ("key": name or code),
// buttonDown / buttonUp ("button" 0 to 6, optional "x", "y", "clicks"),
// pointerMove ("x", "y"), scroll ("x", "y" in lines), touch ("id", "phase":
// began, moved, ended or canceled, "x", "y", optional "taps"), text ("text"),
// joystickAxis ("joystick" from 1, "axis" 0 to 9, "value" -1 to 1),
// acceleration ("x", "y", "z", optional "dt"), orientation ("value" 0 to 6).
// A bad entry, or one due before an earlier entry of the same kind (frame or
// time), is reported as "<file>: events[i]: <what>" and skipped; an unknown
// key beside "events" is reported. False only when the text is not a
// timeline at all.
bool ReadInputScript(std::string_view text, const std::string& file, InputScript& out,
                     std::vector<std::string>& errors);

enum class AxisType : int32_t { KeyOrMouseButton = 0, MouseMovement = 1, JoystickAxis = 2 };

// Mouse axes: 0 movement in x, 1 movement in y, 2 the scroll wheel.
inline constexpr int32_t kMouseAxisCount = 3;

// One named axis of the input configuration. Several entries may share a
// name: the axis then answers the entry with the largest magnitude, and its
// button is held while any entry's is. A key axis moves from its value
// towards its keys' target (+1, -1, or 0 when none or both are held) by
// sensitivity per second, and back to 0 by gravity per second; its raw value
// is the target itself. Mouse and joystick axes are the reading times
// sensitivity, raw or not. The button of an axis is its positive keys.
struct AxisConfig {
    std::string name;
    AxisType type = AxisType::KeyOrMouseButton;
    int32_t positiveKey = 0;
    int32_t negativeKey = 0;
    int32_t altPositiveKey = 0;
    int32_t altNegativeKey = 0;
    // Key axes: units per second back towards 0 while no key is held.
    float gravity = 3;
    // Mouse and joystick axes: magnitudes below this read as 0 (joystick
    // values above it are rescaled to start from 0).
    float dead = 0;
    // Key axes: units per second towards the target; mouse and joystick
    // axes: the factor on the reading.
    float sensitivity = 3;
    // Key axes: pressing the opposite direction jumps through 0 first.
    bool snap = false;
    bool invert = false;
    int32_t axis = 0;      // mouse axis or joystick axis index
    int32_t joystick = 0;  // 0: any joystick, else 1 and up
};

// Reads the input configuration:
//   {"axes": [{"name": "nyxMouseX", "type": "mouse", "axis": 0, "sensitivity": 0.1}, ...]}
// Fields: "name" (required), "type" ("key", "mouse" or "joystick"; default
// key), "positive", "negative", "altPositive", "altNegative" (key names, ""
// for none), "gravity", "dead", "sensitivity", "snap", "invert", "axis",
// "joystick". Unset numbers take the defaults of the type: key axes gravity
// 3 and sensitivity 3; mouse axes gravity 0, dead 0 and sensitivity 0.1;
// joystick axes gravity 0, dead 0.19 and sensitivity 1. A bad field is
// reported as "<file>: axes[i]: <what>" and keeps its default; an entry
// without a usable name, type or axis is skipped. False only when the text
// is not a configuration at all. The game's own is
// game/content/input/axes.json; without one loaded there are no axes.
bool ReadAxesConfig(std::string_view text, const std::string& file, std::vector<AxisConfig>& out,
                    std::vector<std::string>& errors);

enum class InputBackend { Scripted, Sdl };

struct InputSettings {
    InputBackend backend = InputBackend::Scripted;
    // The screen used to flip positions for the interface when there is no
    // GuiService (which then gives its own size).
    int screenWidth = 1280;
    int screenHeight = 720;
};

class Input final : public EngineService {
public:
    explicit Input(Engine& engine, InputSettings settings = {});
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    InputBackend backend() const { return backend_; }

    // The input configuration. Loading replaces it; false (and a log line)
    // when the file cannot be read, leaving the old one.
    bool LoadAxes(const std::string& path);
    void SetAxes(std::vector<AxisConfig> axes);
    const std::vector<AxisConfig>& axes() const { return axes_; }
    bool HasAxis(std::string_view name) const;

    // The scripted backend's timeline; loading replaces it. Frames and times
    // count from the engine's start.
    bool LoadScript(const std::string& path);
    void SetScript(InputScript script);
    // Every scripted event has been applied.
    bool scriptFinished() const;

    // Adds an event for the next sample, whatever the backend.
    void Queue(const InputEvent& event);

    // Keys and mouse buttons (by code).
    bool GetKey(int32_t code) const;
    bool GetKeyDown(int32_t code) const;
    bool GetKeyUp(int32_t code) const;
    bool GetKey(KeyCode k) const { return GetKey(static_cast<int32_t>(k)); }
    bool GetKeyDown(KeyCode k) const { return GetKeyDown(static_cast<int32_t>(k)); }
    bool GetKeyUp(KeyCode k) const { return GetKeyUp(static_cast<int32_t>(k)); }
    // Mouse buttons by number: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    bool GetMouseButton(int button) const { return GetKey(MouseButtonCode(button)); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonCode(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonCode(button)); }
    // Any key or button held / gone down this frame.
    bool anyKey() const { return !held_.empty(); }
    bool anyKeyDown() const { return !down_.empty(); }

    Vector2 mousePosition() const { return pointer_; }
    Vector2 mouseDelta() const { return pointerDelta_; }
    // Lines scrolled this frame; y > 0 is away from the user.
    Vector2 mouseScrollDelta() const { return scroll_; }
    // The text typed this frame.
    const std::string& inputString() const { return typed_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    Vector3 acceleration() const { return acceleration_; }
    const std::vector<AccelerationEvent>& accelerationEvents() const { return accelerationEvents_; }
    int32_t deviceOrientation() const { return orientation_; }

    // A joystick axis as last reported, -1 to 1; joystick 0 is the one pushed furthest.
    float GetJoystickAxis(int joystick, int axis) const;

    // Named axes. An axis the configuration lacks answers 0 or false and is
    // reported once per name as an error: "The input axis [<name>] is not
    // configured." The Try forms report nothing and answer none instead.
    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name);
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    std::optional<float> TryGetAxis(std::string_view name) const;
    std::optional<float> TryGetAxisRaw(std::string_view name) const;

    // Pointer notifications for collision volumes need a ray under the
    // pointer. There is no camera in the engine yet, so the ray comes from
    // this function (screen position in, ray out, none for no ray); without
    // one, or without a PhysicsWorld, no pointer notifications are sent.
    using PointerRayFn = std::function<std::optional<Ray>(Vector2 screenPosition)>;
    void SetPointerRaySource(PointerRayFn fn) { rayFn_ = std::move(fn); }

    // Frame hooks.
    void SampleInput() override;
    void PointerEvents() override;
    void EndOfFrame() override;

    // The size positions are flipped with for the interface.
    Vector2 screenSize() const;

private:
    struct Backend;
    // Application events wait here for the end of the frame.
    enum class AppEvent { Quit, FocusGained, FocusLost, Paused, Resumed };
    struct AxisState {
        float value = 0;
        float raw = 0;
    };

    void Apply(const InputEvent& e);
    void ApplyKey(int32_t code, bool down);
    // Returns the movement of this one event.
    Vector2 ApplyPointer(Vector2 position, const Vector2* delta);
    void ApplyTouch(const InputEvent& e, double now);
    void UpdateAxes(float dt);
    void FeedGui(const InputEvent& e, Vector2 moved);
    const std::vector<std::size_t>* FindAxis(std::string_view name) const;
    const std::vector<std::size_t>* AxisOrReport(std::string_view name);
    // The axis value of largest magnitude among the axes listed; none without a list.
    std::optional<float> Strongest(const std::vector<std::size_t>* axes, float AxisState::*part) const;
    // Whether a button axis of that name has either key in the state asked.
    bool AnyButtonKey(std::string_view name, bool (Input::*state)(int32_t) const);
    void PullScript();

    Engine& engine_;
    InputSettings settings_;
    InputBackend backend_ = InputBackend::Scripted;
    std::unique_ptr<Backend> sdl_;

    std::vector<AxisConfig> axes_;
    std::vector<AxisState> axisState_;
    // Looked up by the caller's text as it is: no copy per query.
    TextMap<std::vector<std::size_t>> axisIndex_;
    std::unordered_set<std::string> reported_;

    InputScript script_;
    std::size_t scriptNext_ = 0;           // first event not yet applied
    std::vector<InputEvent> pending_;       // queued since the last sample
    std::vector<AppEvent> appEvents_;

    std::unordered_set<int32_t> held_, down_, up_;
    Vector2 pointer_;
    Vector2 pointerDelta_;
    bool pointerKnown_ = false;
    Vector2 scroll_;
    std::string typed_;
    std::vector<Touch> touches_;
    std::vector<double> touchUpdated_;      // real time of each touch's last update
    Vector3 acceleration_;
    std::vector<AccelerationEvent> accelerationEvents_;
    int32_t orientation_ = 0;
    float joystickAxes_[kMaxJoysticks + 1][kJoystickAxisCount] = {};

    PointerRayFn rayFn_;
};

// Registers the key-code enumeration in the engine module.
void registerInputTypes(Registry& registry);

}  // namespace platform
