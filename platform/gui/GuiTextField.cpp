// Text fields and areas: editing by keys and the pointer in UTF-16 units, a
// masked form for passwords, and the caret kept in view.

#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf16.h"
#include "platform/gui/GuiDrawing.h"

namespace platform::gui {

using detail::AlignY;
using detail::ContextState;
using detail::Disabled;
using detail::DrawBackground;
using detail::EmitLine;
using detail::Hovering;
using detail::NoteHover;
using detail::PickState;
using detail::Release;
using detail::Resolve;
using detail::S;
using detail::TextColor;
using detail::Tint;

namespace {

// UTF-16 writes code points above 0xFFFF as a high unit followed by a low one. The caret counts
// units, so the helpers below keep it from resting between the two.
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Brings a stored caret back into range, since the caller may pass a different text in each pass.
// With the three units a, 0xD83D, 0xDE00, a caret of 9 becomes 3, and a caret of 2, inside the
// pair, becomes 1.
std::size_t FixCaret(const std::u16string& u, std::size_t caret) {
    caret = std::min(caret, u.size());
    if (caret > 0 && caret < u.size() && IsLow(u[caret]) && IsHigh(u[caret - 1])) --caret;
    return caret;
}

// Steps over a whole pair despite the name: in the same three units 3 goes to 1, and NextUnit
// takes 1 to 3. An unpaired half counts as one step.
std::size_t PrevUnit(const std::u16string& u, std::size_t caret) {
    if (caret == 0) return 0;
    --caret;
    if (caret > 0 && IsLow(u[caret]) && IsHigh(u[caret - 1])) --caret;
    return caret;
}

std::size_t NextUnit(const std::u16string& u, std::size_t caret) {
    if (caret >= u.size()) return u.size();
    ++caret;
    if (caret < u.size() && IsLow(u[caret]) && IsHigh(u[caret - 1])) ++caret;
    return caret;
}

// Expects a code point up to 0x10FFFF, which the caller checks. For 0x1F600 the remainder is
// 0xF600; its upper bits give 0x3D and its lower ten 0x200, so the units are 0xD83D and 0xDE00.
std::u16string EncodeUnits(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// Answers questions about lines and widths of the text being edited. It holds references only, so
// it follows edits made to the string and must not outlive it.
struct TextView {
    const RenderMetrics& m;
    const std::u16string& u;
    const std::string& mask;  // empty: the text itself
    int fs;

    // What is shown for the units [from, to).
    std::string Shown(std::size_t from, std::size_t to) const {
        if (mask.empty()) return FromUtf16(std::u16string_view(u).substr(from, to - from));
        std::string out;
        // One mask per code point: the low half of a pair is skipped, so the mask count matches
        // the caret steps.
        for (std::size_t i = from; i < to; ++i) {
            if (!IsLow(u[i]) || i == from) out += mask;
        }
        return out;
    }
    float Width(std::size_t from, std::size_t to) const { return m.TextWidth(Shown(from, to), fs); }
    std::size_t LineStart(std::size_t i) const {
        while (i > 0 && u[i - 1] != u'\n') --i;
        return i;
    }
    std::size_t LineEnd(std::size_t i) const {
        while (i < u.size() && u[i] != u'\n') ++i;
        return i;
    }
    std::size_t LineOf(std::size_t i) const {
        return static_cast<std::size_t>(std::count(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(i), u'\n'));
    }
    std::size_t StartOfLine(std::size_t line) const {
        std::size_t i = 0;
        for (std::size_t l = 0; l < line && i < u.size(); ++i) {
            if (u[i] == u'\n') ++l;
        }
        return i;
    }
    // The caret place nearest to x within the line starting at `start`.
    std::size_t Nearest(std::size_t start, float x) const {
        std::size_t end = LineEnd(start);
        std::size_t best = start;
        float bestDist = std::abs(x);
        // Tries each caret place, and the strict comparison keeps the earlier one on a tie. With
        // characters 10 wide and x at 15, places 1 and 2 are both 5 away and 1 is kept.
        for (std::size_t i = NextUnit(u, start); i <= end; i = NextUnit(u, i)) {
            float d = std::abs(Width(start, i) - x);
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
            // NextUnit stays put at the end of the text, so without this the loop would never
            // finish on the last line.
            if (i == end) break;
        }
        return best;
    }
};

std::string DoTextField(Rect r, const std::string& text, int maxLength, const GuiStyle& st, bool multiline,
                        char32_t maskChar) {
    // The text belongs to the caller, who has to pass the returned string back in next time; only
    // caret and scroll live in the context, under this control's id. The id is taken before any
    // return, so each call asks for one.
    ContextState& s = S();
    uint32_t id = Ctx().GetControlId("TextField");
    std::string result = text;
    // A negative maxLength means no limit. The limit counts UTF-16 units, and cutting the text
    // here does not set changed.
    if (maxLength >= 0 && Utf16Length(result) > static_cast<std::size_t>(maxLength)) {
        result = Utf16Substring(result, 0, static_cast<std::size_t>(maxLength));
    }
    if (!s.inPass) return result;

    bool inside = s.MouseInside(r);
    NoteHover(s, id, inside, GuiContent());
    bool focused = s.keyboard == id;
    // Covers focus that came by some way other than a click: the caret starts at the end of the
    // text. After a click edit already carries this id, so the clicked place survives.
    if (focused && s.edit.id != id) s.edit = detail::EditState{id, Utf16Length(result), 0, 0};
    if (!focused && s.edit.id == id) s.edit = detail::EditState{};

    std::u16string u = ToUtf16(result);
    std::string mask = maskChar ? CodePointToUtf8(maskChar) : std::string();
    int fs = Ctx().FontSize(st);
    TextView view{s.Metrics(), u, mask, fs};
    float lh = s.Metrics().LineHeight(fs);
    Rect cr = st.padding.Remove(r);
    // Single lines sit where the style's alignment puts one line; text areas start at the top.
    float textTop = multiline ? cr.y : cr.y + (cr.height - lh) * AlignY(st.alignment);

    auto caretAt = [&](Vector2 local) {
        float scrollX = s.edit.id == id ? s.edit.scrollX : 0;
        float scrollY = s.edit.id == id ? s.edit.scrollY : 0;
        std::size_t line = 0;
        if (multiline && lh > 0) {
            float l = std::floor((local.y - textTop + scrollY) / lh);
            line = static_cast<std::size_t>(std::max(0.0f, l));
        }
        std::size_t start = view.StartOfLine(line);
        return view.Nearest(start, local.x - cr.x + scrollX);
    };

    bool edited = false;
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            s.keyboard = id;
            s.focusClaimed = true;
            s.active = id;
            // Discards the caret and scroll of another field. If this field already had the focus
            // its scroll is kept, because the click refers to the text as scrolled.
            if (s.edit.id != id) s.edit = detail::EditState{id, 0, 0, 0};
            s.edit.caret = caretAt(s.MouseLocal());
            ev.Use();
        }
        break;
    case EventType::MouseDrag:
        // Tests active instead of inside, so the caret still follows a drag that leaves the field.
        if (s.active == id) {
            s.edit.caret = caretAt(s.MouseLocal());
            ev.Use();
        }
        break;
    case EventType::MouseUp:
        Release(s, id);
        break;
    case EventType::KeyDown: {
        if (!focused || !s.enabled) break;
        std::size_t& caret = s.edit.caret;
        caret = FixCaret(u, caret);
        // Inserts everything or nothing. With maxLength 5 and 4 units present a pair is refused
        // whole, not cut in half. The key is still used up.
        auto insert = [&](const std::u16string& units) {
            if (maxLength >= 0 && u.size() + units.size() > static_cast<std::size_t>(maxLength)) return;
            u.insert(caret, units);
            caret += units.size();
            edited = true;
        };
        switch (ev.keyCode) {
        case Key::LeftArrow: caret = PrevUnit(u, caret); break;
        case Key::RightArrow: caret = NextUnit(u, caret); break;
        case Key::Home: caret = multiline ? view.LineStart(caret) : 0; break;
        case Key::End: caret = multiline ? view.LineEnd(caret) : u.size(); break;
        case Key::UpArrow:
        case Key::DownArrow:
            if (multiline) {
                std::size_t start = view.LineStart(caret);
                // The column is measured afresh on each press and not remembered. Going down from
                // the end of "abcd" through a line "a" to another "abcd" therefore lands after its
                // first letter.
                float x = view.Width(start, caret);
                std::size_t line = view.LineOf(caret);
                std::size_t last = view.LineOf(u.size());
                if (ev.keyCode == Key::UpArrow) {
                    caret = line == 0 ? 0 : view.Nearest(view.StartOfLine(line - 1), x);
                } else {
                    caret = line >= last ? u.size() : view.Nearest(view.StartOfLine(line + 1), x);
                }
            }
            break;
        case Key::Backspace:
            if (caret > 0) {
                std::size_t from = PrevUnit(u, caret);
                u.erase(from, caret - from);
                caret = from;
                edited = true;
            }
            break;
        case Key::Delete:
            if (caret < u.size()) {
                std::size_t to = NextUnit(u, caret);
                u.erase(caret, to - caret);
                edited = true;
            }
            break;
        case Key::Return:
        case Key::KeypadEnter:
            if (multiline) insert(u"\n");
            break;
        case Key::Escape:
            s.keyboard = 0;
            break;
        // Typed characters arrive here. Control characters, 0x7F and lone surrogates are not
        // inserted, and a carriage return is stored as "\n". Only Tab and events without a
        // character leave before ev.Use(); other refused keys are swallowed.
        default: {
            char32_t c = ev.character;
            bool newline = c == U'\n' || c == U'\r';
            if (newline && multiline) {
                insert(u"\n");
            } else if (c >= 0x20 && c != 0x7F && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
                insert(EncodeUnits(c));
            } else if (ev.keyCode == Key::Tab || c == 0) {
                return result;  // not ours: focus keys and bare modifiers go on to others
            }
            break;
        }
        }
        ev.Use();
        break;
    }
    case EventType::Repaint: {
        const GuiStyleState& state = PickState(st, Hovering(s, id, inside), s.active == id, false, focused);
        DrawBackground(s, r, st, state);
        float scrollX = 0, scrollY = 0;
        std::size_t caret = 0;
        if (focused) {
            caret = s.edit.caret = FixCaret(u, s.edit.caret);
            std::size_t start = view.LineStart(caret);
            float cx = view.Width(start, caret);
            float cy = static_cast<float>(view.LineOf(caret)) * lh;
            // Keep the caret in view.
            float& sx = s.edit.scrollX;
            float& sy = s.edit.scrollY;
            // One pixel is kept for the caret itself: with a width of 100 and the caret at 130,
            // the scroll becomes 31 and the caret shows at 99. The left-edge test comes second, so
            // it wins in a very narrow field.
            if (cx - sx > cr.width - 1) sx = cx - cr.width + 1;
            if (cx < sx) sx = cx;
            if (sx < 0) sx = 0;
            if (multiline) {
                if (cy + lh - sy > cr.height) sy = cy + lh - cr.height;
                if (cy < sy) sy = cy;
                if (sy < 0) sy = 0;
            } else {
                sy = 0;
            }
            scrollX = sx;
            scrollY = sy;
        }
        s.draw.PushClip(s.ToScreen(cr));
        Color tc = TextColor(s, state);
        std::size_t line = 0;
        // The exit test sits in the middle so that empty text, or text ending in a newline, still
        // gets its empty last line.
        for (std::size_t start = 0;; ++line) {
            std::size_t end = view.LineEnd(start);
            std::string shown = view.Shown(start, end);
            float w = s.Metrics().TextWidth(shown, fs);
            EmitLine(s, Vector2(cr.x - scrollX, textTop - scrollY + static_cast<float>(line) * lh), shown, fs, w, lh,
                     tc);
            if (end >= u.size()) break;
            start = end + 1;
        }
        if (focused) {
            std::size_t start = view.LineStart(caret);
            float cx = cr.x - scrollX + view.Width(start, caret);
            float cy = textTop - scrollY + static_cast<float>(view.LineOf(caret)) * lh;
            Color cc = Disabled(s, Tint(s.Skin().cursorColor, s.color));
            s.draw.FillRect(s.ToScreen(Rect(std::round(cx), cy, 1, lh)), cc);
        }
        s.draw.PopClip();
        break;
    }
    default: break;
    }
    // Caret moves alone do not count as a change. Unedited text is returned without the trip
    // through UTF-16.
    if (edited) {
        s.changed = true;
        return FromUtf16(u);
    }
    return result;
}

}  // namespace

std::string TextField(Rect position, const std::string& text, int maxLength, const GuiStyle* style) {
    return DoTextField(position, text, maxLength, Resolve(style, S().Skin().textField), false, 0);
}

std::string TextArea(Rect position, const std::string& text, int maxLength, const GuiStyle* style) {
    return DoTextField(position, text, maxLength, Resolve(style, S().Skin().textArea), true, 0);
}

std::string PasswordField(Rect position, const std::string& password, char32_t maskChar, int maxLength,
                          const GuiStyle* style) {
    // DoTextField takes a mask of 0 to mean plain text, so 0 is replaced by an asterisk here to
    // keep the password hidden. The returned string is the real text, not the mask.
    return DoTextField(position, password, maxLength, Resolve(style, S().Skin().textField), false,
                       maskChar ? maskChar : U'*');
}

}  // namespace platform::gui
