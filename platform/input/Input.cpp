#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/content/ContentJson.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiService.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/physics/Physics.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/core/Utf16.h"

namespace platform {

// ---- the key-code table ----

namespace {

struct KeyEntry {
    int32_t code;
    std::string enumName;
    std::string configName;
};

struct KeyTable {
    std::vector<KeyEntry> entries;
    std::unordered_map<int32_t, std::size_t> byCode;
    std::unordered_map<std::string, int32_t> byName;
};

const KeyTable& Keys() {
    static const KeyTable table = [] {
        KeyTable t;
        auto add = [&t](int32_t code, std::string enumName, std::string configName) {
            t.entries.push_back({code, std::move(enumName), std::move(configName)});
        };
        add(0, "None", "none");
        add(8, "Backspace", "backspace");
        add(9, "Tab", "tab");
        add(12, "Clear", "clear");
        add(13, "Return", "return");
        add(19, "Pause", "pause");
        add(27, "Escape", "escape");
        add(32, "Space", "space");
        struct Printable {
            int32_t code;
            const char* enumName;
        };
        static const Printable printable[] = {
            {33, "Exclaim"},     {34, "DoubleQuote"},  {35, "Hash"},         {36, "Dollar"},
            {37, "Percent"},     {38, "Ampersand"},    {39, "Quote"},        {40, "LeftParen"},
            {41, "RightParen"},  {42, "Asterisk"},     {43, "Plus"},         {44, "Comma"},
            {45, "Minus"},       {46, "Period"},       {47, "Slash"},        {58, "Colon"},
            {59, "Semicolon"},   {60, "Less"},         {61, "Equals"},       {62, "Greater"},
            {63, "Question"},    {64, "At"},           {91, "LeftBracket"},  {92, "Backslash"},
            {93, "RightBracket"}, {94, "Caret"},       {95, "Underscore"},   {96, "BackQuote"},
            {123, "LeftCurlyBracket"}, {124, "Pipe"},  {125, "RightCurlyBracket"}, {126, "Tilde"},
        };
        for (const auto& p : printable) add(p.code, p.enumName, std::string(1, static_cast<char>(p.code)));
        for (int32_t d = 0; d < 10; ++d) add(48 + d, "Alpha" + FormatInt(d), FormatInt(d));
        for (int32_t c = 0; c < 26; ++c) {
            add(97 + c, std::string(1, static_cast<char>('A' + c)), std::string(1, static_cast<char>('a' + c)));
        }
        add(127, "Delete", "delete");
        for (int32_t d = 0; d < 10; ++d) add(256 + d, "Keypad" + FormatInt(d), "keypad " + FormatInt(d));
        add(266, "KeypadPeriod", "keypad .");
        add(267, "KeypadDivide", "keypad /");
        add(268, "KeypadMultiply", "keypad *");
        add(269, "KeypadMinus", "keypad -");
        add(270, "KeypadPlus", "keypad +");
        add(271, "KeypadEnter", "keypad enter");
        add(272, "KeypadEquals", "keypad =");
        add(273, "UpArrow", "up");
        add(274, "DownArrow", "down");
        add(275, "RightArrow", "right");
        add(276, "LeftArrow", "left");
        add(277, "Insert", "insert");
        add(278, "Home", "home");
        add(279, "End", "end");
        add(280, "PageUp", "page up");
        add(281, "PageDown", "page down");
        for (int32_t f = 1; f <= 15; ++f) add(281 + f, "F" + FormatInt(f), "f" + FormatInt(f));
        add(300, "Numlock", "numlock");
        add(301, "CapsLock", "caps lock");
        add(302, "ScrollLock", "scroll lock");
        add(303, "RightShift", "right shift");
        add(304, "LeftShift", "left shift");
        add(305, "RightControl", "right ctrl");
        add(306, "LeftControl", "left ctrl");
        add(307, "RightAlt", "right alt");
        add(308, "LeftAlt", "left alt");
        add(309, "RightCommand", "right cmd");
        add(310, "LeftCommand", "left cmd");
        add(313, "AltGr", "alt gr");
        add(315, "Help", "help");
        add(316, "Print", "print screen");
        add(317, "SysReq", "sys req");
        add(318, "Break", "break");
        add(319, "Menu", "menu");
        for (int32_t b = 0; b < kMouseButtonCount; ++b) add(323 + b, "Mouse" + FormatInt(b), "mouse " + FormatInt(b));
        for (int32_t b = 0; b < kJoystickButtonCount; ++b) {
            add(330 + b, "JoystickButton" + FormatInt(b), "joystick button " + FormatInt(b));
        }
        for (int32_t b = 0; b < kJoystickButtonCount; ++b) {
            add(350 + b, "Joystick1Button" + FormatInt(b), "joystick 1 button " + FormatInt(b));
        }
        for (std::size_t i = 0; i < t.entries.size(); ++i) {
            t.byCode[t.entries[i].code] = i;
            t.byName[t.entries[i].configName] = t.entries[i].code;
        }
        return t;
    }();
    return table;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Below the dead zone reads as 0; above it the rest of the range is spread
// over 0 to 1 again, so the value does not jump at the edge.
float DeadZone(float v, float dead) {
    dead = std::clamp(dead, 0.0f, 1.0f);
    float a = std::fabs(v);
    if (a < dead || dead >= 1.0f) return 0;
    float out = (a - dead) / (1.0f - dead);
    return v < 0 ? -out : out;
}

// UTF-8 text to code points (invalid bytes become U+FFFD).
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::u16string units = ToUtf16(utf8);
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

bool IsKnownKeyCode(int32_t code) { return Keys().byCode.count(code) != 0; }

std::string KeyName(int32_t code) {
    const KeyTable& t = Keys();
    auto it = t.byCode.find(code);
    return it == t.byCode.end() ? std::string() : t.entries[it->second].configName;
}

std::optional<int32_t> ParseKeyName(std::string_view name) {
    const KeyTable& t = Keys();
    auto it = t.byName.find(AsciiLower(name));
    if (it == t.byName.end()) return std::nullopt;
    return it->second;
}

void registerInputTypes(Registry& r) {
    r.AddModule(kEngineModule, "Engine, Version=1.0.0.0, Culture=neutral", "Engine");
    r.Enum<KeyCode>("Engine.KeyCode", kEngineModule, {});
    TypeInfo& info = TypeOf<KeyCode>();
    if (info.enumMembers.empty()) {
        for (const KeyEntry& e : Keys().entries) info.enumMembers.push_back({e.enumName, e.code});
    }
}

// ---- reading timelines and configurations ----

namespace {

// Reads the fields of one JSON entry, reporting "<file>: <where>: <what>".
class EntryReader {
public:
    EntryReader(const Json& o, const std::string& file, std::string where, std::vector<std::string>& errors)
        : o_(o), file_(file), where_(std::move(where)), errors_(errors) {}

    bool Has(const char* key) const { return o_.contains(key); }

    void Report(const std::string& what) { errors_.push_back(file_ + ": " + where_ + ": " + what); }

    // Absent: none, without a report unless required. Present but bad: none and a report.
    std::optional<double> Number(const char* key, bool required, double lo, double hi) {
        if (!o_.contains(key)) return Missing(key, required), std::nullopt;
        const Json& v = o_[key];
        if (!v.is_number()) return Bad(key, "expected a number"), std::nullopt;
        double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            return Bad(key, "expected a number from " + FormatDouble(lo) + " to " + FormatDouble(hi)), std::nullopt;
        }
        return d;
    }
    std::optional<float> Float(const char* key, bool required, float lo = -FLT_MAX, float hi = FLT_MAX) {
        auto d = Number(key, required, lo, hi);
        if (!d) return std::nullopt;
        return static_cast<float>(*d);
    }
    std::optional<int64_t> Integer(const char* key, bool required, int64_t lo, int64_t hi) {
        if (!o_.contains(key)) return Missing(key, required), std::nullopt;
        const Json& v = o_[key];
        bool inRange = false;
        int64_t n = 0;
        if (v.is_number_unsigned()) {
            uint64_t u = v.get<uint64_t>();
            inRange = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
            n = static_cast<int64_t>(u);
        } else if (v.is_number_integer()) {
            n = v.get<int64_t>();
            inRange = true;
        } else {
            return Bad(key, "expected a whole number"), std::nullopt;
        }
        if (!inRange || n < lo || n > hi) {
            return Bad(key, "expected a whole number from " + FormatInt(lo) + " to " + FormatInt(hi)), std::nullopt;
        }
        return n;
    }
    std::optional<int32_t> Int(const char* key, bool required, int32_t lo, int32_t hi) {
        auto n = Integer(key, required, lo, hi);
        if (!n) return std::nullopt;
        return static_cast<int32_t>(*n);
    }
    std::optional<std::string> String(const char* key, bool required) {
        if (!o_.contains(key)) return Missing(key, required), std::nullopt;
        const Json& v = o_[key];
        if (!v.is_string()) return Bad(key, "expected a text"), std::nullopt;
        return v.get<std::string>();
    }
    std::optional<bool> Bool(const char* key) {
        if (!o_.contains(key)) return std::nullopt;
        const Json& v = o_[key];
        if (!v.is_boolean()) return Bad(key, "expected true or false"), std::nullopt;
        return v.get<bool>();
    }
    // A key by its configuration name or its code; "" is no key when allowed.
    std::optional<int32_t> Key(const char* key, bool required, bool emptyIsNone) {
        if (!o_.contains(key)) return Missing(key, required), std::nullopt;
        const Json& v = o_[key];
        if (v.is_string()) {
            std::string name = v.get<std::string>();
            if (name.empty() && emptyIsNone) return 0;
            if (auto code = ParseKeyName(name)) return *code;
            return Bad(key, "unknown key name \"" + SanitizeUtf8(name) + "\""), std::nullopt;
        }
        if (v.is_number_integer()) {
            int64_t n = -1;
            if (!v.is_number_unsigned()) {
                n = v.get<int64_t>();
            } else if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                n = static_cast<int64_t>(v.get<uint64_t>());
            }
            if (n >= 0 && n <= std::numeric_limits<int32_t>::max() && IsKnownKeyCode(static_cast<int32_t>(n))) {
                return static_cast<int32_t>(n);
            }
            return Bad(key, "unknown key code"), std::nullopt;
        }
        return Bad(key, "expected a key name"), std::nullopt;
    }
    // Reports the fields that are none of `known`.
    void OnlyFields(std::initializer_list<const char*> known) {
        for (auto it = o_.begin(); it != o_.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) Report("unknown field \"" + SanitizeUtf8(it.key()) + "\"");
        }
    }

private:
    void Missing(const char* key, bool required) {
        if (required) Report("\"" + std::string(key) + "\" is missing");
    }
    void Bad(const char* key, const std::string& what) { Report("\"" + std::string(key) + "\": " + what); }

    const Json& o_;
    const std::string& file_;
    std::string where_;
    std::vector<std::string>& errors_;
};

bool ReadScriptEvent(EntryReader& r, ScriptedInputEvent& out) {
    if (r.Has("frame") && r.Has("time")) {
        r.Report("give \"frame\" or \"time\", not both");
        return false;
    }
    if (r.Has("frame")) {
        auto f = r.Integer("frame", true, 0, std::numeric_limits<int64_t>::max());
        if (!f) return false;
        out.frame = *f;
    } else if (r.Has("time")) {
        auto t = r.Number("time", true, 0, 1e12);
        if (!t) return false;
        out.time = *t;
    } else {
        r.Report("\"frame\" or \"time\" is missing");
        return false;
    }
    auto type = r.String("type", true);
    if (!type) return false;

    InputEvent& e = out.event;
    const std::string& t = *type;
    if (t == "keyDown" || t == "keyUp") {
        r.OnlyFields({"frame", "time", "type", "key"});
        auto key = r.Key("key", true, false);
        if (!key) return false;
        if (*key == 0) {
            r.Report("\"key\": expected a key other than none");
            return false;
        }
        e.type = t == "keyDown" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = *key;
    } else if (t == "buttonDown" || t == "buttonUp") {
        r.OnlyFields({"frame", "time", "type", "button", "x", "y", "clicks"});
        auto button = r.Int("button", true, 0, kMouseButtonCount - 1);
        if (!button) return false;
        e.type = t == "buttonDown" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = MouseButtonCode(*button);
        if (r.Has("x") || r.Has("y")) {
            auto x = r.Float("x", true);
            auto y = r.Float("y", true);
            if (!x || !y) return false;
            e.position = {*x, *y};
            e.hasPosition = true;
        }
        if (auto c = r.Int("clicks", false, 1, 1000)) e.clicks = *c;
    } else if (t == "pointerMove") {
        r.OnlyFields({"frame", "time", "type", "x", "y"});
        auto x = r.Float("x", true);
        auto y = r.Float("y", true);
        if (!x || !y) return false;
        e.type = InputEvent::Type::PointerMove;
        e.position = {*x, *y};
    } else if (t == "scroll") {
        r.OnlyFields({"frame", "time", "type", "x", "y"});
        e.type = InputEvent::Type::Scroll;
        e.delta = {r.Float("x", false, -1e6f, 1e6f).value_or(0), r.Float("y", false, -1e6f, 1e6f).value_or(0)};
    } else if (t == "touch") {
        r.OnlyFields({"frame", "time", "type", "id", "phase", "x", "y", "taps"});
        auto id = r.Int("id", true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        auto phase = r.String("phase", true);
        auto x = r.Float("x", true);
        auto y = r.Float("y", true);
        if (!id || !phase || !x || !y) return false;
        if (*phase == "began") e.phase = TouchPhase::Began;
        else if (*phase == "moved") e.phase = TouchPhase::Moved;
        else if (*phase == "ended") e.phase = TouchPhase::Ended;
        else if (*phase == "canceled") e.phase = TouchPhase::Canceled;
        else {
            r.Report("\"phase\": expected began, moved, ended or canceled");
            return false;
        }
        e.type = InputEvent::Type::Touch;
        e.touchId = *id;
        e.position = {*x, *y};
        if (auto taps = r.Int("taps", false, 1, 1000)) e.taps = *taps;
    } else if (t == "text") {
        r.OnlyFields({"frame", "time", "type", "text"});
        auto text = r.String("text", true);
        if (!text) return false;
        e.type = InputEvent::Type::Text;
        e.text = *text;
    } else if (t == "joystickAxis") {
        r.OnlyFields({"frame", "time", "type", "joystick", "axis", "value"});
        auto joystick = r.Int("joystick", false, 1, kMaxJoysticks);
        if (r.Has("joystick") && !joystick) return false;
        auto axis = r.Int("axis", true, 0, kJoystickAxisCount - 1);
        auto value = r.Float("value", true, -1, 1);
        if (!axis || !value) return false;
        e.type = InputEvent::Type::JoystickAxis;
        e.joystick = joystick.value_or(1);
        e.axis = *axis;
        e.value = *value;
    } else if (t == "acceleration") {
        r.OnlyFields({"frame", "time", "type", "x", "y", "z", "dt"});
        auto x = r.Float("x", true);
        auto y = r.Float("y", true);
        auto z = r.Float("z", true);
        if (!x || !y || !z) return false;
        e.type = InputEvent::Type::Acceleration;
        e.acceleration = {*x, *y, *z};
        e.deltaTime = r.Float("dt", false, 0, 1e6f).value_or(0);
    } else if (t == "orientation") {
        r.OnlyFields({"frame", "time", "type", "value"});
        auto v = r.Int("value", true, 0, kMaxDeviceOrientation);
        if (!v) return false;
        e.type = InputEvent::Type::Orientation;
        e.value = static_cast<float>(*v);
    } else {
        r.Report("\"type\": unknown event type \"" + SanitizeUtf8(t) + "\"");
        return false;
    }
    return true;
}

bool ReadAxisEntry(EntryReader& r, AxisConfig& a) {
    r.OnlyFields({"name", "type", "positive", "negative", "altPositive", "altNegative", "gravity", "dead",
                  "sensitivity", "snap", "invert", "axis", "joystick"});
    auto name = r.String("name", true);
    if (!name) return false;
    if (name->empty()) {
        r.Report("\"name\": expected a name");
        return false;
    }
    a.name = *name;
    std::string type = "key";
    if (r.Has("type")) {
        auto t = r.String("type", true);
        if (!t) return false;
        type = *t;
    }
    if (type == "key") {
        a.type = AxisType::KeyOrMouseButton;
    } else if (type == "mouse") {
        a.type = AxisType::MouseMovement;
        a.gravity = 0;
        a.dead = 0;
        a.sensitivity = 0.1f;
    } else if (type == "joystick") {
        a.type = AxisType::JoystickAxis;
        a.gravity = 0;
        a.dead = 0.19f;
        a.sensitivity = 1;
    } else {
        r.Report("\"type\": expected key, mouse or joystick");
        return false;
    }
    if (auto k = r.Key("positive", false, true)) a.positiveKey = *k;
    if (auto k = r.Key("negative", false, true)) a.negativeKey = *k;
    if (auto k = r.Key("altPositive", false, true)) a.altPositiveKey = *k;
    if (auto k = r.Key("altNegative", false, true)) a.altNegativeKey = *k;
    if (auto v = r.Float("gravity", false, 0, 1e6f)) a.gravity = *v;
    if (auto v = r.Float("dead", false, 0, 1)) a.dead = *v;
    if (auto v = r.Float("sensitivity", false, 0, 1e6f)) a.sensitivity = *v;
    if (auto v = r.Bool("snap")) a.snap = *v;
    if (auto v = r.Bool("invert")) a.invert = *v;
    if (auto v = r.Int("joystick", false, 0, kMaxJoysticks)) a.joystick = *v;
    if (a.type != AxisType::KeyOrMouseButton) {
        int32_t count = a.type == AxisType::MouseMovement ? kMouseAxisCount : kJoystickAxisCount;
        if (r.Has("axis")) {
            auto axis = r.Int("axis", true, 0, count - 1);
            if (!axis) return false;
            a.axis = *axis;
        }
    } else if (r.Has("axis")) {
        r.Int("axis", false, 0, kJoystickAxisCount - 1);  // reported when bad, unused by key axes
    }
    return true;
}

}  // namespace

namespace {

// A file holding one object with an array of entries under `key`: a bad entry
// is reported and skipped, a bad file leaves `out` as it was.
template <class Entry, class ReadEntry>
bool ReadEntryList(std::string_view text, const std::string& file, const char* key, std::vector<Entry>& out,
                   std::vector<std::string>& errors, ReadEntry readEntry) {
    try {
        Json j;
        std::string error;
        if (!ParseJson(std::string(text), file, j, error)) {
            errors.push_back(error);
            return false;
        }
        if (!j.is_object() || !j.contains(key) || !j[key].is_array()) {
            errors.push_back(file + ": expected an object with an \"" + key + "\" array");
            return false;
        }
        std::vector<Entry> entries;
        const Json& list = j[key];
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = key + ("[" + FormatInt(i) + "]");
            if (!list[i].is_object()) {
                errors.push_back(file + ": " + where + ": expected an object");
                continue;
            }
            EntryReader r(list[i], file, where, errors);
            Entry e;
            if (readEntry(r, e)) entries.push_back(std::move(e));
        }
        out = std::move(entries);
        return true;
    } catch (const std::exception& e) {
        errors.push_back(file + ": " + e.what());
        return false;
    }
}

}  // namespace

bool ReadInputScript(std::string_view text, const std::string& file, InputScript& out, std::vector<std::string>& errors) {
    return ReadEntryList(text, file, "events", out.events, errors, ReadScriptEvent);
}

bool ReadAxesConfig(std::string_view text, const std::string& file, std::vector<AxisConfig>& out,
                    std::vector<std::string>& errors) {
    return ReadEntryList(text, file, "axes", out, errors, ReadAxisEntry);
}

// ---- the SDL backend ----

struct Input::Backend {
    struct Stick {
        SDL_Joystick* handle = nullptr;
        SDL_JoystickID id = -1;
        int number = 0;  // 1 and up, in the order they were connected
        std::vector<bool> buttons;
    };

    explicit Backend(Input& in) : input(in) {}
    ~Backend() {
        for (Stick& s : sticks) SDL_JoystickClose(s.handle);
        if (joysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static std::unique_ptr<Backend> Open(Input& in) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            Log::Info(std::string("Input: ") + SDL_GetError());
            return nullptr;
        }
        auto b = std::make_unique<Backend>(in);
        // Joysticks are optional: without them the keyboard and mouse still work.
        b->joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        return b;
    }

    static int32_t MapKey(SDL_Keycode k) {
        if (k >= 0 && k < 128) {
            if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
            return IsKnownKeyCode(k) ? k : 0;
        }
        if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 257 + (k - SDLK_KP_1);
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

    static int MouseButton(Uint8 b) {
        switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
        }
    }

    Stick* FindStick(SDL_JoystickID id) {
        for (Stick& s : sticks) {
            if (s.id == id) return &s;
        }
        return nullptr;
    }

    void Key(int32_t code, bool down, bool repeat = false) {
        if (code == 0) return;
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = code;
        e.repeat = repeat;
        input.Queue(e);
    }

    // A joystick button is held as itself for any joystick (while some
    // joystick holds it) and, for the first joystick, as its own code too.
    void StickButton(Stick& s, int button, bool down) {
        if (button < 0 || button >= kJoystickButtonCount) return;
        if (s.buttons[static_cast<std::size_t>(button)] == down) return;
        s.buttons[static_cast<std::size_t>(button)] = down;
        int holders = 0;
        for (const Stick& o : sticks) holders += o.buttons[static_cast<std::size_t>(button)] ? 1 : 0;
        if ((down && holders == 1) || (!down && holders == 0)) Key(330 + button, down);
        if (s.number == 1) Key(350 + button, down);
    }

    void AddStick(int deviceIndex) {
        SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
        if (!j) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(j);
        if (FindStick(id)) {
            SDL_JoystickClose(j);
            return;
        }
        int number = 1;
        while (std::any_of(sticks.begin(), sticks.end(), [number](const Stick& s) { return s.number == number; })) {
            ++number;
        }
        if (number > kMaxJoysticks) {
            SDL_JoystickClose(j);
            return;
        }
        sticks.push_back({j, id, number, std::vector<bool>(kJoystickButtonCount, false)});
    }

    void RemoveStick(SDL_JoystickID id) {
        Stick* s = FindStick(id);
        if (!s) return;
        for (int b = 0; b < kJoystickButtonCount; ++b) StickButton(*s, b, false);
        for (int a = 0; a < kJoystickAxisCount; ++a) StickAxis(*s, a, 0);
        SDL_JoystickClose(s->handle);
        sticks.erase(sticks.begin() + (s - sticks.data()));
    }

    void StickAxis(const Stick& s, int axis, float value) {
        if (axis < 0 || axis >= kJoystickAxisCount) return;
        InputEvent e;
        e.type = InputEvent::Type::JoystickAxis;
        e.joystick = s.number;
        e.axis = axis;
        e.value = value;
        input.Queue(e);
    }

    int32_t FingerId(SDL_FingerID finger) {
        auto it = fingers.find(finger);
        if (it != fingers.end()) return it->second;
        int32_t id = nextFinger++;
        fingers[finger] = id;
        return id;
    }

    void Poll() {
        const Vector2 screen = input.screenSize();
        auto flip = [&](float x, float y) { return Vector2(x, screen.y - y); };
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
                e.position = flip(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                e.delta = {static_cast<float>(ev.motion.xrel), -static_cast<float>(ev.motion.yrel)};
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
                e.position = flip(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                e.hasPosition = true;
                input.Queue(e);
                break;
            }
            case SDL_MOUSEWHEEL: {
                InputEvent e;
                e.type = InputEvent::Type::Scroll;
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
                e.position = {ev.tfinger.x * screen.x, (1.0f - ev.tfinger.y) * screen.y};
                e.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                          : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
                if (ev.type == SDL_FINGERUP) fingers.erase(ev.tfinger.fingerId);
                input.Queue(e);
                break;
            }
            case SDL_JOYDEVICEADDED: AddStick(ev.jdevice.which); break;
            case SDL_JOYDEVICEREMOVED: RemoveStick(ev.jdevice.which); break;
            case SDL_JOYAXISMOTION:
                if (Stick* s = FindStick(ev.jaxis.which)) {
                    StickAxis(*s, ev.jaxis.axis, std::clamp(static_cast<float>(ev.jaxis.value) / 32767.0f, -1.0f, 1.0f));
                }
                break;
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                if (Stick* s = FindStick(ev.jbutton.which)) StickButton(*s, ev.jbutton.button, ev.type == SDL_JOYBUTTONDOWN);
                break;
            default: break;
            }
        }
    }

    Input& input;
    bool joysticks = false;
    bool minimised = false;
    std::vector<Stick> sticks;
    std::unordered_map<SDL_FingerID, int32_t> fingers;
    int32_t nextFinger = 0;
};

// ---- the service ----

Input::Input(Engine& engine, InputSettings settings) : engine_(engine), settings_(settings) {
    if (settings_.backend == InputBackend::Sdl) {
        sdl_ = Backend::Open(*this);
        if (sdl_) {
            backend_ = InputBackend::Sdl;
        } else {
            Log::Warning("Input: SDL events could not be started; using scripted input instead.");
        }
    }
}

Input::~Input() = default;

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
    for (const auto& e : errors) Log::Error("[Input] " + e);
    if (!ok) return false;
    SetAxes(std::move(axes));
    return true;
}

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
    if (!ok) return false;
    SetScript(std::move(script));
    return true;
}

void Input::SetScript(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
}

bool Input::scriptFinished() const { return scriptNext_ >= script_.events.size(); }

void Input::Queue(const InputEvent& event) { pending_.push_back(event); }

bool Input::GetKey(int32_t code) const { return code != 0 && held_.count(code) != 0; }
bool Input::GetKeyDown(int32_t code) const { return code != 0 && down_.count(code) != 0; }
bool Input::GetKeyUp(int32_t code) const { return code != 0 && up_.count(code) != 0; }

float Input::GetJoystickAxis(int joystick, int axis) const {
    if (axis < 0 || axis >= kJoystickAxisCount || joystick < 0 || joystick > kMaxJoysticks) return 0;
    if (joystick > 0) return joystickAxes_[joystick][axis];
    float best = 0;
    for (int j = 1; j <= kMaxJoysticks; ++j) {
        float v = joystickAxes_[j][axis];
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
    if (!list && reported_.insert(std::string(name)).second) {
        Log::Error("The input axis [" + std::string(name) + "] is not configured.");
    }
    return list;
}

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

bool Input::GetButton(std::string_view name) { return AnyButtonKey(name, &Input::GetKey); }

bool Input::GetButtonDown(std::string_view name) { return AnyButtonKey(name, &Input::GetKeyDown); }

bool Input::GetButtonUp(std::string_view name) { return AnyButtonKey(name, &Input::GetKeyUp); }

void Input::PullScript() {
    const auto& t = engine_.time();
    while (scriptNext_ < script_.events.size()) {
        const ScriptedInputEvent& s = script_.events[scriptNext_];
        bool due = s.frame >= 0 ? static_cast<int64_t>(t.frameCount) >= s.frame : t.unscaledTime + 1e-9 >= s.time;
        if (!due) break;
        pending_.push_back(s.event);
        ++scriptNext_;
    }
}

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
    events.swap(pending_);
    for (const InputEvent& e : events) {
        Vector2 moved;
        switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            if (e.hasPosition) moved = ApplyPointer(e.position, nullptr);
            if (!e.repeat) ApplyKey(e.key, e.type == InputEvent::Type::KeyDown);
            break;
        case InputEvent::Type::PointerMove: moved = ApplyPointer(e.position, e.hasDelta ? &e.delta : nullptr); break;
        case InputEvent::Type::Scroll:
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
            if (e.value >= 0 && e.value <= kMaxDeviceOrientation) orientation_ = static_cast<int32_t>(e.value);
            break;
        }
        FeedGui(e, moved);
    }
    if (GuiService* gui = engine_.GetService<GuiService>()) {
        gui->SetPointerPosition({pointer_.x, screenSize().y - pointer_.y});
    }
    UpdateAxes(static_cast<float>(t.unscaledDeltaTime));
}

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
    pointerDelta_ = pointerDelta_ + moved;
    pointer_ = position;
    pointerKnown_ = true;
    return moved;
}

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
    live->deltaPosition = live->deltaPosition + (e.position - live->position);
    live->position = e.position;
    // Several updates in one frame measure from the frame before.
    if (touchUpdated_[index] < now) {
        live->deltaTime = static_cast<float>(now - touchUpdated_[index]);
        touchUpdated_[index] = now;
    }
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        live->phase = e.phase;
    } else if (live->phase != TouchPhase::Began) {
        live->phase = TouchPhase::Moved;
    }
}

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
                if (a.snap && s.value * target < 0) s.value = 0;
                s.value = MoveTowards(s.value, target, std::max(0.0f, a.sensitivity) * dt);
            } else {
                s.value = MoveTowards(s.value, 0, std::max(0.0f, a.gravity) * dt);
            }
            break;
        }
        case AxisType::MouseMovement: {
            float reading = a.axis == 0 ? pointerDelta_.x : a.axis == 1 ? pointerDelta_.y : a.axis == 2 ? scroll_.y : 0;
            float v = reading * a.sensitivity;
            if (std::fabs(v) < a.dead) v = 0;
            if (a.invert) v = -v;
            s.value = s.raw = v;
            break;
        }
        case AxisType::JoystickAxis: {
            float v = DeadZone(GetJoystickAxis(a.joystick, a.axis), a.dead) * a.sensitivity;
            if (a.invert) v = -v;
            s.value = s.raw = v;
            break;
        }
        }
    }
}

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
                break;
            }
        }
        break;
    case InputEvent::Type::Scroll:
        // The interface scrolls down for y > 0.
        gui->QueueEvent(withMods(gui::Event::ScrollWheel(at, Vector2(e.delta.x, -e.delta.y))));
        break;
    case InputEvent::Type::Text:
        for (char32_t c : CodePoints(e.text)) gui->QueueEvent(withMods(gui::Event::KeyDown(0, c)));
        break;
    default: break;
    }
}

void Input::PointerEvents() {
    if (!rayFn_) return;
    PhysicsWorld* world = engine_.GetService<PhysicsWorld>();
    if (!world) return;
    std::optional<Ray> ray = rayFn_(pointer_);
    if (!ray) return;
    world->DeliverPointer(*ray, GetMouseButton(0), GetMouseButtonDown(0), GetMouseButtonUp(0));
}

void Input::EndOfFrame() {
    std::vector<AppEvent> events;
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
