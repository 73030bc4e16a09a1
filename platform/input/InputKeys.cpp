// The key-code table: codes, their names in stored data and in configuration
// files, and the registration of the key-code enumeration.

#include "platform/input/Input.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/NumberText.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {

// One key. enumName goes into the registered enumeration; configName is what KeyName gives and
// ParseKeyName looks up. A configName must be lower case, because the lookup lowers its argument
// first.
struct KeyEntry {
    int32_t code;
    std::string enumName;
    std::string configName;
};

// byCode holds positions in entries, so their order must not change once the map is filled; byName
// leads straight to the code.
struct KeyTable {
    std::vector<KeyEntry> entries;
    std::unordered_map<int32_t, std::size_t> byCode;
    std::unordered_map<std::string, int32_t> byName;
};

// The table is built on the first call and shared by later ones. As a function-local static it is
// ready even when the constructor of another static object asks for it.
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
        // The config name is the character itself, which works because these codes are the ASCII
        // values: 91 gives "[".
        for (const auto& p : printable) add(p.code, p.enumName, std::string(1, static_cast<char>(p.code)));
        for (int32_t d = 0; d < 10; ++d) add(48 + d, "Alpha" + FormatInt(d), FormatInt(d));
        // Letters are listed under their lower-case codes: c = 2 gives 99, "C" and "c". Codes 65
        // to 90 have no entry, so capitals must be folded before a lookup by code, as MapKey does.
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
        // f starts at 1, so F1 is 282 and F15 is 296.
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
        // Button 3 is 333 for any joystick and, in the next loop, 353 for the first one.
        // StickButton in the SDL backend adds to the same bases, 330 and 350, so they must change
        // together.
        for (int32_t b = 0; b < kJoystickButtonCount; ++b) {
            add(330 + b, "JoystickButton" + FormatInt(b), "joystick button " + FormatInt(b));
        }
        for (int32_t b = 0; b < kJoystickButtonCount; ++b) {
            add(350 + b, "Joystick1Button" + FormatInt(b), "joystick 1 button " + FormatInt(b));
        }
        // Codes and config names have to be unique: a later duplicate would replace the earlier
        // one in the map while both stayed in entries.
        for (std::size_t i = 0; i < t.entries.size(); ++i) {
            t.byCode[t.entries[i].code] = i;
            t.byName[t.entries[i].configName] = t.entries[i].code;
        }
        return t;
    }();
    return table;
}

// Changes only A to Z, whatever the locale, and leaves the bytes of other UTF-8 characters as they
// are.
std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}
}  // namespace

bool IsKnownKeyCode(int32_t code) { return Keys().byCode.count(code) != 0; }

// An unknown code gives an empty text, while code 0 is known and gives "none".
std::string KeyName(int32_t code) {
    const KeyTable& t = Keys();
    auto it = t.byCode.find(code);
    return it == t.byCode.end() ? std::string() : t.entries[it->second].configName;
}

// "Left Shift" is lowered to "left shift" and gives 304. Spaces must match, so "leftshift" finds
// nothing.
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
    // The type is registered with an empty list and its members are then filled from the key
    // table, in table order. The test keeps a second registration from adding them all again.
    if (info.enumMembers.empty()) {
        for (const KeyEntry& e : Keys().entries) info.enumMembers.push_back({e.enumName, e.code});
    }
}

}  // namespace platform
