// Reading input timelines and axis configurations from their JSON files: a bad
// entry is reported and skipped.

#include "platform/input/Input.h"

#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ContentJson.h"
#include "platform/core/Math.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf16.h"

namespace platform {

namespace {

// Reads the fields of one JSON entry, reporting "<file>: <where>: <what>".
class EntryReader {
public:
    // The object, the file name and the error list are held by reference and must outlive the
    // reader; only `where` is owned. ReadEntryList makes a fresh reader for each object in the
    // list, inside the scope of all three.
    EntryReader(const Json& o, const std::string& file, std::string where, std::vector<std::string>& errors)
        : o_(o), file_(file), where_(std::move(where)), errors_(errors) {}

    bool Has(const char* key) const { return o_.contains(key); }

    // Adding a report stops nothing by itself: the calling reader decides from the empty result
    // whether the entry is dropped or a default kept.
    void Report(const std::string& what) { errors_.push_back(file_ + ": " + where_ + ": " + what); }

    // Absent: none, without a report unless required. Present but bad: none and a report.
    std::optional<double> Number(const char* key, bool required, double lo, double hi) {
        // The comma operator makes the report first and then returns nullopt. The lookup has to
        // follow the contains test, since o_ is const and [] cannot add a missing key.
        if (!o_.contains(key)) return Missing(key, required), std::nullopt;
        const Json& v = o_[key];
        if (!v.is_number()) return Bad(key, "expected a number"), std::nullopt;
        double d = v.get<double>();
        // NaN makes both range comparisons false and would be let through, so finiteness is tested
        // on its own. Both bounds are inclusive.
        if (!std::isfinite(d) || d < lo || d > hi) {
            return Bad(key, "expected a number from " + FormatDouble(lo) + " to " + FormatDouble(hi)), std::nullopt;
        }
        return d;
    }
    // The default bounds are the whole finite float range, so a value such as 1e39 is refused in
    // Number and never reaches the cast, where it would not fit.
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
        // Unsigned values get their own branch because one above the int64_t maximum turns
        // negative in the cast: 18446744073709551615 becomes -1, which would pass when lo is
        // negative. inRange is taken from the unsigned value first and refuses it.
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
    // The int32_t bounds handed to Integer keep the result within 32 bits, so the narrowing cast
    // loses nothing.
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
    // There is no required flag: an absent field silently gives nullopt and the caller keeps its
    // default.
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
            // With emptyIsNone an empty text gives code 0, so a file can clear a key; without it
            // the empty text goes to the name lookup and is reported. The name "none" gives 0 in
            // either case, so a caller that needs a real key must test for 0 itself.
            if (name.empty() && emptyIsNone) return 0;
            if (auto code = ParseKeyName(name)) return *code;
            return Bad(key, "unknown key name \"" + SanitizeUtf8(name) + "\""), std::nullopt;
        }
        if (v.is_number_integer()) {
            // An unsigned value above the int32_t maximum leaves n at -1, and the test below
            // refuses it together with negative numbers. The range is checked before the cast to
            // int32_t, so 4294967304 cannot wrap round to 8 and pass as Backspace.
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
        // Unknown fields are reported but do not drop the entry. A reader that learns a new field
        // must also add it to the list it passes here.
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

// Fills one timeline entry: first when it happens, then its type, then the fields that type needs.
// False means the entry must be dropped, and `out` may then be partly filled.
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
        // Mouse buttons travel as key events, and the code from MouseButtonCode is what tells them
        // apart from keyboard keys.
        e.type = t == "buttonDown" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = MouseButtonCode(*button);
        // A position is optional but must be whole: giving just x makes y required, and the entry
        // is dropped with y reported as missing.
        if (r.Has("x") || r.Has("y")) {
            auto x = r.Float("x", true);
            auto y = r.Float("y", true);
            if (!x || !y) return false;
            e.position = {*x, *y};
            e.hasPosition = true;
        }
        // A bad click count is reported, yet the event is kept with its default count.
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
        // A missing or bad component counts as 0, so an entry with just "y": 1 scrolls vertically
        // only.
        e.delta = {r.Float("x", false, -1e6f, 1e6f).value_or(0), r.Float("y", false, -1e6f, 1e6f).value_or(0)};
    } else if (t == "touch") {
        r.OnlyFields({"frame", "time", "type", "id", "phase", "x", "y", "taps"});
        auto id = r.Int("id", true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        auto phase = r.String("phase", true);
        auto x = r.Float("x", true);
        auto y = r.Float("y", true);
        // All four fields are read before this test, so one pass reports each bad one among them.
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
        // An absent joystick means number 1, but a bad one drops the entry, so its value is not
        // sent to joystick 1 by mistake.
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

// Reads one axis. The type is handled before the tuning fields because it sets defaults that they
// override: a mouse axis starts at sensitivity 0.1, and "sensitivity": 0.5 then replaces it. With
// the steps swapped, the defaults would wipe out what the file gave.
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
    // From here on a bad optional field is reported and the earlier value stays; only a bad "axis"
    // on a mouse or joystick axis still drops the entry.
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
        // Mouse and joystick axes have separate counts, so the highest index allowed follows the
        // type. Without "axis" the index that AxisConfig starts with stays.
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
    // A standard exception thrown while reading ends here as one report and a false result. `out`
    // is still untouched then, because the entries gather in a local list until the final move.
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
        // A misspelt key would otherwise be passed over without a word.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != key) errors.push_back(file + ": unknown field \"" + SanitizeUtf8(it.key()) + "\"");
        }
        std::vector<Entry> entries;
        const Json& list = j[key];
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The parentheses build a std::string first, since key is a plain char pointer and
            // could not be added to "[" directly. The third event is reported as "events[2]".
            std::string where = key + ("[" + FormatInt(i) + "]");
            if (!list[i].is_object()) {
                errors.push_back(file + ": " + where + ": expected an object");
                continue;
            }
            EntryReader r(list[i], file, where, errors);
            Entry e;
            if (readEntry(r, e)) entries.push_back(std::move(e));
        }
        // This is reached even when entries were skipped, so true means the file as a whole was
        // usable, not that `errors` is empty. An empty array empties `out`.
        out = std::move(entries);
        return true;
    } catch (const std::exception& e) {
        errors.push_back(file + ": " + e.what());
        return false;
    }
}

}  // namespace

bool ReadInputScript(std::string_view text, const std::string& file, InputScript& out, std::vector<std::string>& errors) {
    // Events wait in list order, so one due before an earlier entry would
    // silently come late: it is reported and skipped like any bad entry.
    int64_t lastFrame = -1;
    // Frames and times are tracked apart, so an entry placed by frame is not compared with one
    // placed by time. -1 lies below 0, the lowest value the reader accepts, so the first entry of
    // either kind passes.
    double lastTime = -1;
    auto readInOrder = [&](EntryReader& r, ScriptedInputEvent& e) {
        if (!ReadScriptEvent(r, e)) return false;
        if (e.frame >= 0) {
            if (e.frame < lastFrame) {
                r.Report("\"frame\": " + FormatInt(e.frame) + " comes before frame " + FormatInt(lastFrame) +
                         " of an earlier event; events are applied in list order");
                return false;
            }
            // The mark moves only for accepted entries. With frames 10, 5, 7 both 5 and 7 are
            // refused, while a second 10 would pass, since equal frames are allowed.
            lastFrame = e.frame;
        } else {
            if (e.time < lastTime) {
                r.Report("\"time\": " + FormatDouble(e.time) + " comes before time " + FormatDouble(lastTime) +
                         " of an earlier event; events are applied in list order");
                return false;
            }
            lastTime = e.time;
        }
        return true;
    };
    // The lambda runs inside this call, so the marks it holds by reference are still alive. Only
    // the event list of `out` is replaced.
    return ReadEntryList(text, file, "events", out.events, errors, readInOrder);
}

// Entries are not compared with each other here, so two axes with the same name are both kept, in
// file order.
bool ReadAxesConfig(std::string_view text, const std::string& file, std::vector<AxisConfig>& out,
                    std::vector<std::string>& errors) {
    return ReadEntryList(text, file, "axes", out, errors, ReadAxisEntry);
}

}  // namespace platform
