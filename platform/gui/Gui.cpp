#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/GuiState.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"

namespace platform::gui {

using detail::ContextState;
using detail::Resolve;

namespace {

Context* gCurrent = nullptr;

uint32_t Mix(uint32_t h, uint32_t v) {
    // FNV-1a over the four bytes, then a final avalanche so that near seeds spread.
    for (int i = 0; i < 4; ++i) {
        h ^= (v >> (i * 8)) & 0xFFu;
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

uint32_t HashText(uint32_t seed, std::string_view text) {
    uint32_t h = seed ^ 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return Mix(h, static_cast<uint32_t>(text.size()));
}

constexpr uint32_t kRootSeed = 0x6E797831u;

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ContextState& S() { return Ctx().state(); }

const GuiStyle& EmptyStyle() {
    static const GuiStyle none;
    return none;
}

// ---- text ----

std::size_t NextCodePoint(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0u) == 0x80u) ++i;
    return i;
}

void WrapParagraph(const RenderMetrics& m, std::string_view para, int fs, float width, std::vector<std::string>& out) {
    std::string line;
    std::size_t i = 0;
    auto flushLongLine = [&] {
        // A word wider than the line is cut between characters.
        while (!line.empty() && m.TextWidth(line, fs) > width) {
            std::size_t cut = NextCodePoint(line, 0);
            for (std::size_t next = cut; next < line.size(); next = NextCodePoint(line, next)) {
                std::size_t after = NextCodePoint(line, next);
                if (m.TextWidth(std::string_view(line).substr(0, after), fs) > width) break;
                cut = after;
            }
            if (cut >= line.size()) break;
            out.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
    };
    while (i <= para.size()) {
        std::size_t sp = para.find(' ', i);
        std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (line.empty() || m.TextWidth(candidate, fs) <= width) {
            line = std::move(candidate);
        } else {
            out.push_back(line);
            line = std::string(word);
        }
        flushLongLine();
        if (sp == std::string_view::npos) break;
        i = sp + 1;
    }
    out.push_back(line);
}

// Lines as drawn: split at line breaks, and word-wrapped to `width` when asked.
std::vector<std::string> BreakLines(const RenderMetrics& m, std::string_view text, int fs, float width, bool wrap) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrap && width > 0) {
            WrapParagraph(m, para, fs, width, out);
        } else {
            out.emplace_back(para);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

float AlignX(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

float AlignY(TextAnchor a) {
    switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

// ---- drawing (repaint pass only) ----

const GuiStyleState& PickState(const GuiStyle& st, bool hover, bool active, bool on, bool focused) {
    if (on) {
        if (active && hover) return st.onActive;
        if (focused) return st.onFocused;
        if (hover) return st.onHover;
        return st.onNormal;
    }
    if (active && hover) return st.active;
    if (focused) return st.focused;
    if (hover) return st.hover;
    return st.normal;
}

Color Disabled(const ContextState& s, Color c) {
    if (!s.enabled) c.a *= 0.5f;
    return c;
}

Color TextColor(const ContextState& s, const GuiStyleState& state) {
    return Disabled(s, Tint(Tint(state.textColor, s.contentColor), s.color));
}

void NineSlice(ContextState& s, Rect dst, TextureHandle tex, const RectOffset& border, Color tint) {
    Vector2 ts = s.Metrics().TextureSize(tex);
    if (ts.x <= 0 || ts.y <= 0) return;
    if (border == RectOffset()) {
        s.draw.TexturedQuad(dst, tex, Rect(0, 0, 1, 1), tint);
        return;
    }
    float sx = s.matrix.scale.x, sy = s.matrix.scale.y;
    float xs[4] = {dst.x, dst.x + border.left * sx, dst.xMax() - border.right * sx, dst.xMax()};
    float ys[4] = {dst.y, dst.y + border.top * sy, dst.yMax() - border.bottom * sy, dst.yMax()};
    float us[4] = {0, border.left / ts.x, 1 - border.right / ts.x, 1};
    float vs[4] = {0, border.top / ts.y, 1 - border.bottom / ts.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect d(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            Rect uv(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]);
            if (d.width > 0 && d.height > 0 && uv.width > 0 && uv.height > 0) s.draw.TexturedQuad(d, tex, uv, tint);
        }
    }
}

void DrawBackground(ContextState& s, Rect local, const GuiStyle& st, const GuiStyleState& state) {
    Color tint = Disabled(s, Tint(s.backgroundColor, s.color));
    Rect r = s.ToScreen(local);
    if (state.backgroundTexture) {
        NineSlice(s, r, state.backgroundTexture, st.border, tint);
        return;
    }
    s.draw.FillRect(r, Tint(state.background, tint));
    if (state.borderColor.a > 0 && st.border.left > 0) {
        s.draw.RectOutline(r, Tint(state.borderColor, tint), st.border.left * s.matrix.scale.x);
    }
}

int ScreenFontSize(const ContextState& s, int fs) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fs) * s.matrix.scale.y)));
}

void EmitLine(ContextState& s, Vector2 local, std::string_view text, int fs, float width, float lineH, Color c) {
    if (text.empty()) return;
    Vector2 p = s.ToScreen(local);
    Rect r(std::round(p.x), std::round(p.y), width * s.matrix.scale.x, lineH * s.matrix.scale.y);
    s.draw.Text(r, text, ScreenFontSize(s, fs), c);
}

// The content (image left of text) inside the style's padding, aligned by the style.
void DrawContent(ContextState& s, Rect local, const GuiContent& c, std::string_view text, const GuiStyle& st,
                 const GuiStyleState& state) {
    const RenderMetrics& m = s.Metrics();
    Rect cr = st.padding.Remove(local);
    int fs = Ctx().FontSize(st);
    float lh = m.LineHeight(fs);
    Vector2 img = c.image ? m.TextureSize(c.image) : Vector2(0, 0);
    if (img.y > cr.height && cr.height > 0 && img.y > 0) img = img * (cr.height / img.y);
    if (img.x > cr.width && cr.width > 0 && img.x > 0) img = img * (cr.width / img.x);

    std::vector<std::string> lines;
    if (!text.empty()) lines = BreakLines(m, text, fs, cr.width - img.x, st.wordWrap);
    std::vector<float> widths;
    float blockW = 0;
    for (const auto& l : lines) {
        widths.push_back(m.TextWidth(l, fs));
        blockW = std::max(blockW, widths.back());
    }
    float blockH = static_cast<float>(lines.size()) * lh;
    float totalW = img.x + blockW;
    float totalH = std::max(img.y, blockH);
    float ax = AlignX(st.alignment), ay = AlignY(st.alignment);
    float x0 = cr.x + (cr.width - totalW) * ax;
    float y0 = cr.y + (cr.height - totalH) * ay;

    bool clip = st.clipping == TextClipping::Clip;
    if (clip) s.draw.PushClip(s.ToScreen(cr));
    if (c.image && img.x > 0 && img.y > 0) {
        Color tint = Disabled(s, Tint(s.contentColor, s.color));
        Rect ir(x0, y0 + (totalH - img.y) * ay, img.x, img.y);
        s.draw.TexturedQuad(s.ToScreen(ir), c.image, Rect(0, 0, 1, 1), tint);
    }
    Color tc = TextColor(s, state);
    float ty = y0 + (totalH - blockH) * ay;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float lx = x0 + img.x + (blockW - widths[i]) * ax;
        EmitLine(s, Vector2(lx, ty + static_cast<float>(i) * lh), lines[i], fs, widths[i], lh, tc);
    }
    if (clip) s.draw.PopClip();
}

void DrawStyle(ContextState& s, Rect local, const GuiContent& c, const GuiStyle& st, bool hover, bool active, bool on,
               bool focused) {
    const GuiStyleState& state = PickState(st, hover, active, on, focused);
    DrawBackground(s, local, st, state);
    DrawContent(s, local, c, c.text, st, state);
}

bool IsRepaint(const ContextState& s) { return s.event.type == EventType::Repaint; }

void NoteHover(ContextState& s, uint32_t id, bool inside, const GuiContent& c) {
    if (!inside || s.passType == EventType::Layout) return;  // layout rectangles are placeholders
    s.hotNext = id;
    if (!c.tooltip.empty()) s.tooltip = c.tooltip;
}

bool Hovering(const ContextState& s, uint32_t id, bool inside) {
    return inside && s.enabled && (s.active == 0 || s.active == id);
}

// Ends the control's press and takes the release; false when it had no press.
bool Release(ContextState& s, uint32_t id) {
    if (s.active != id) return false;
    s.active = 0;
    s.event.Use();
    return true;
}

// ---- text editing ----

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::size_t FixCaret(const std::u16string& u, std::size_t caret) {
    caret = std::min(caret, u.size());
    if (caret > 0 && caret < u.size() && IsLow(u[caret]) && IsHigh(u[caret - 1])) --caret;
    return caret;
}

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

std::u16string EncodeUnits(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

struct TextView {
    const RenderMetrics& m;
    const std::u16string& u;
    const std::string& mask;  // empty: the text itself
    int fs;

    // What is shown for the units [from, to).
    std::string Shown(std::size_t from, std::size_t to) const {
        if (mask.empty()) return FromUtf16(std::u16string_view(u).substr(from, to - from));
        std::string out;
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
        for (std::size_t i = NextUnit(u, start); i <= end; i = NextUnit(u, i)) {
            float d = std::abs(Width(start, i) - x);
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
            if (i == end) break;
        }
        return best;
    }
};

std::string DoTextField(Rect r, const std::string& text, int maxLength, const GuiStyle& st, bool multiline,
                        char32_t maskChar) {
    ContextState& s = S();
    uint32_t id = Ctx().GetControlId("TextField");
    std::string result = text;
    if (maxLength >= 0 && Utf16Length(result) > static_cast<std::size_t>(maxLength)) {
        result = Utf16Substring(result, 0, static_cast<std::size_t>(maxLength));
    }
    if (!s.inPass) return result;

    bool inside = s.MouseInside(r);
    NoteHover(s, id, inside, GuiContent());
    bool focused = s.keyboard == id;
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
            if (s.edit.id != id) s.edit = detail::EditState{id, 0, 0, 0};
            s.edit.caret = caretAt(s.MouseLocal());
            ev.Use();
        }
        break;
    case EventType::MouseDrag:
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
    if (edited) {
        s.changed = true;
        return FromUtf16(u);
    }
    return result;
}

// ---- sliders and scroll bars ----

// `size` is the visible part of a scroll bar, 0 for a slider with a fixed thumb.
float DoSlider(uint32_t id, Rect r, float value, float size, float start, float end, bool vertical,
               const GuiStyle& track, const GuiStyle& thumb) {
    ContextState& s = S();
    float lo = std::min(start, end), hi = std::max(start, end);
    value = Clamp(value, lo, hi);
    if (!s.inPass) return value;

    Rect inner = track.padding.Remove(r);
    float trackLen = vertical ? inner.height : inner.width;
    float thumbLen;
    if (size > 0) {
        float minThumb = vertical ? thumb.fixedHeight : thumb.fixedWidth;
        if (minThumb <= 0) minThumb = 8;
        thumbLen = std::max(trackLen * size / (hi - lo + size), minThumb);
    } else {
        float fixed = vertical ? thumb.fixedHeight : thumb.fixedWidth;
        thumbLen = fixed > 0 ? fixed : (vertical ? inner.width : inner.height);
    }
    thumbLen = std::max(0.0f, std::min(thumbLen, trackLen));
    float span = trackLen - thumbLen;
    float axisStart = vertical ? inner.y : inner.x;
    float t = end != start ? Clamp01((value - start) / (end - start)) : 0;
    Rect thumbRect = vertical ? Rect(inner.x, inner.y + t * span, inner.width, thumbLen)
                              : Rect(inner.x + t * span, inner.y, thumbLen, inner.height);
    auto valueAt = [&](float pos) {
        float tt = span > 0 ? Clamp01((pos - axisStart) / span) : 0;
        return Clamp(start + tt * (end - start), lo, hi);
    };
    auto axis = [&](Vector2 p) { return vertical ? p.y : p.x; };

    bool inside = s.MouseInside(r);
    NoteHover(s, id, inside, GuiContent());
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            s.active = id;
            ev.Use();
            float m = axis(s.MouseLocal());
            float thumbPos = vertical ? thumbRect.y : thumbRect.x;
            if (m >= thumbPos && m < thumbPos + thumbLen) {
                s.sliderGrab = m - thumbPos;
            } else {
                s.sliderGrab = thumbLen * 0.5f;
                float nv = valueAt(m - s.sliderGrab);
                if (nv != value) s.changed = true;
                value = nv;
            }
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) {
            float nv = valueAt(axis(s.MouseLocal()) - s.sliderGrab);
            if (nv != value) s.changed = true;
            value = nv;
            ev.Use();
        }
        break;
    case EventType::MouseUp:
        Release(s, id);
        break;
    case EventType::Repaint: {
        bool hover = Hovering(s, id, inside);
        DrawStyle(s, r, GuiContent(), track, hover, s.active == id, false, false);
        bool onThumb = s.MouseInside(thumbRect);
        DrawStyle(s, thumbRect, GuiContent(), thumb, Hovering(s, id, onThumb) || s.active == id, s.active == id,
                  false, false);
        break;
    }
    default: break;
    }
    return value;
}

bool DoButton(uint32_t id, Rect r, const GuiContent& c, const GuiStyle& st, bool on) {
    ContextState& s = S();
    if (!s.inPass) return false;
    bool inside = s.MouseInside(r);
    NoteHover(s, id, inside, c);
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            s.active = id;
            ev.Use();
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) ev.Use();
        break;
    case EventType::MouseUp:
        if (Release(s, id) && inside) {
            s.changed = true;
            return true;
        }
        break;
    case EventType::Repaint:
        DrawStyle(s, r, c, st, Hovering(s, id, inside), s.active == id, on, s.keyboard == id);
        break;
    default: break;
    }
    return false;
}

}  // namespace

// ---- events ----

bool Event::isMouse() const {
    return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseDrag ||
           type == EventType::ScrollWheel;
}
bool Event::isKey() const { return type == EventType::KeyDown || type == EventType::KeyUp; }

Event Event::MouseDown(Vector2 position, int button) {
    Event e;
    e.type = EventType::MouseDown;
    e.mousePosition = position;
    e.button = button;
    return e;
}
Event Event::MouseUp(Vector2 position, int button) {
    Event e = MouseDown(position, button);
    e.type = EventType::MouseUp;
    return e;
}
Event Event::MouseDrag(Vector2 position, Vector2 delta, int button) {
    Event e = MouseDown(position, button);
    e.type = EventType::MouseDrag;
    e.delta = delta;
    return e;
}
Event Event::ScrollWheel(Vector2 position, Vector2 delta) {
    Event e;
    e.type = EventType::ScrollWheel;
    e.mousePosition = position;
    e.delta = delta;
    return e;
}
Event Event::KeyDown(int keyCode, char32_t character) {
    Event e;
    e.type = EventType::KeyDown;
    e.keyCode = keyCode;
    e.character = character;
    return e;
}
Event Event::KeyUp(int keyCode) {
    Event e;
    e.type = EventType::KeyUp;
    e.keyCode = keyCode;
    return e;
}

// ---- styles and skins ----

Vector2 GuiStyle::CalcSize(const GuiContent& content) const { return Ctx().CalcSize(*this, content); }
float GuiStyle::CalcHeight(const GuiContent& content, float width) const {
    return Ctx().CalcHeight(*this, content, width);
}

namespace {

Color Grey(float v, float a = 1) { return {v, v, v, a}; }

std::shared_ptr<GuiStyle> MakeStyle(std::string name) { return std::make_shared<GuiStyle>(std::move(name)); }

void SetAll(GuiStyle& st, Color text) {
    for (GuiStyleState* s : {&st.normal, &st.hover, &st.active, &st.focused, &st.onNormal, &st.onHover, &st.onActive,
                             &st.onFocused}) {
        s->textColor = text;
    }
}

}  // namespace

GuiSkin::GuiSkin() {
    const Color text = Grey(0.92f);
    const Color edge = Grey(0.42f);
    const Color accent{0.25f, 0.47f, 0.78f, 1};

    label = MakeStyle("label");
    SetAll(*label, text);
    label->padding = {2, 2, 1, 1};
    label->margin = {4, 4, 4, 4};
    label->wordWrap = true;

    box = MakeStyle("box");
    SetAll(*box, text);
    box->normal.background = Grey(0.12f, 0.9f);
    box->normal.borderColor = edge;
    box->border = {1, 1, 1, 1};
    box->alignment = TextAnchor::UpperCenter;
    box->padding = {4, 4, 4, 4};
    box->margin = {4, 4, 4, 4};

    button = MakeStyle("button");
    SetAll(*button, text);
    button->normal.background = Grey(0.26f);
    button->hover.background = Grey(0.34f);
    button->active.background = Grey(0.18f);
    button->focused.background = Grey(0.26f);
    button->onNormal.background = accent;
    button->onHover.background = {0.32f, 0.55f, 0.86f, 1};
    button->onActive.background = {0.18f, 0.36f, 0.62f, 1};
    button->onFocused.background = accent;
    for (GuiStyleState* s : {&button->normal, &button->hover, &button->active, &button->focused, &button->onNormal,
                             &button->onHover, &button->onActive, &button->onFocused}) {
        s->borderColor = edge;
    }
    button->hover.textColor = Color::White();
    button->border = {1, 1, 1, 1};
    button->alignment = TextAnchor::MiddleCenter;
    button->padding = {6, 6, 3, 3};
    button->margin = {4, 4, 4, 4};

    toggle = MakeStyle("toggle");
    *toggle = *button;
    toggle->name = "toggle";
    toggle->normal.background = Grey(0.2f);
    toggle->focused.background = Grey(0.2f);
    toggle->alignment = TextAnchor::MiddleLeft;
    toggle->padding = {8, 6, 3, 3};

    textField = MakeStyle("textfield");
    SetAll(*textField, text);
    textField->normal.background = Grey(0.08f);
    textField->hover.background = Grey(0.1f);
    textField->active.background = Grey(0.1f);
    textField->focused.background = Grey(0.1f);
    textField->normal.borderColor = edge;
    textField->hover.borderColor = Grey(0.55f);
    textField->active.borderColor = accent;
    textField->focused.borderColor = accent;
    textField->border = {1, 1, 1, 1};
    textField->alignment = TextAnchor::MiddleLeft;
    textField->padding = {4, 4, 3, 3};
    textField->margin = {4, 4, 4, 4};
    textField->clipping = TextClipping::Clip;

    textArea = MakeStyle("textarea");
    *textArea = *textField;
    textArea->name = "textarea";
    textArea->alignment = TextAnchor::UpperLeft;

    window = MakeStyle("window");
    SetAll(*window, Grey(0.96f));
    window->normal.background = {0.15f, 0.15f, 0.18f, 0.96f};
    window->onNormal.background = window->normal.background;
    window->normal.borderColor = edge;
    window->onNormal.borderColor = edge;
    window->border = {1, 1, 1, 1};
    window->alignment = TextAnchor::UpperCenter;
    window->padding = {8, 8, 24, 8};
    window->stretchHeight = true;

    auto trackStyle = [&](const char* name, bool vertical) {
        auto st = MakeStyle(name);
        st->normal.background = Grey(0.1f);
        st->hover.background = Grey(0.12f);
        st->active.background = Grey(0.12f);
        st->normal.borderColor = edge;
        st->hover.borderColor = edge;
        st->active.borderColor = edge;
        st->border = {1, 1, 1, 1};
        st->margin = {4, 4, 4, 4};
        if (vertical) {
            st->fixedWidth = 12;
            st->stretchWidth = false;
            st->stretchHeight = true;
        } else {
            st->fixedHeight = 12;
        }
        return st;
    };
    auto thumbStyle = [&](const char* name, float w, float h) {
        auto st = MakeStyle(name);
        st->normal.background = Grey(0.55f);
        st->hover.background = Grey(0.7f);
        st->active.background = Grey(0.85f);
        st->fixedWidth = w;
        st->fixedHeight = h;
        return st;
    };
    horizontalSlider = trackStyle("horizontalslider", false);
    horizontalSliderThumb = thumbStyle("horizontalsliderthumb", 12, 12);
    verticalSlider = trackStyle("verticalslider", true);
    verticalSliderThumb = thumbStyle("verticalsliderthumb", 12, 12);
    horizontalScrollbar = trackStyle("horizontalscrollbar", false);
    horizontalScrollbar->margin = {};
    horizontalScrollbarThumb = thumbStyle("horizontalscrollbarthumb", 12, 0);
    verticalScrollbar = trackStyle("verticalscrollbar", true);
    verticalScrollbar->margin = {};
    verticalScrollbarThumb = thumbStyle("verticalscrollbarthumb", 0, 12);
    scrollView = MakeStyle("scrollview");
    scrollView->stretchHeight = true;
}

std::shared_ptr<GuiStyle> GuiSkin::FindStyle(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto* st : {&box, &button, &toggle, &label, &textField, &textArea, &window, &horizontalSlider,
                           &horizontalSliderThumb, &verticalSlider, &verticalSliderThumb, &horizontalScrollbar,
                           &horizontalScrollbarThumb, &verticalScrollbar, &verticalScrollbarThumb, &scrollView}) {
        if (*st && (*st)->name == name) return *st;
    }
    for (const auto& st : customStyles) {
        if (st && st->name == name) return st;
    }
    return nullptr;
}

Vector2 GuiMatrix::InverseMultiplyPoint(Vector2 p) const {
    float sx = scale.x != 0 ? scale.x : 1;
    float sy = scale.y != 0 ? scale.y : 1;
    return {(p.x - translation.x) / sx, (p.y - translation.y) / sy};
}

Rect GuiMatrix::MultiplyRect(Rect r) const {
    Vector2 a = MultiplyPoint({r.x, r.y});
    Vector2 b = MultiplyPoint({r.xMax(), r.yMax()});
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// ---- context state ----

namespace detail {

const GuiStyle& Resolve(const GuiStyle* given, const std::shared_ptr<GuiStyle>& fallback) {
    if (given) return *given;
    return fallback ? *fallback : EmptyStyle();
}

Vector2 ContextState::MouseLocal() const {
    Vector2 g = matrix.InverseMultiplyPoint(pointer);
    return g - Group().offset;
}

bool ContextState::MouseInside(Rect local) const {
    const GroupFrame& f = Group();
    if (f.clipped && !f.clip.Contains(pointer)) return false;
    return local.Contains(MouseLocal());
}

Rect ContextState::ToScreen(Rect local) const {
    Vector2 o = Group().offset;
    return matrix.MultiplyRect(Rect(local.x + o.x, local.y + o.y, local.width, local.height));
}

Vector2 ContextState::ToScreen(Vector2 local) const { return matrix.MultiplyPoint(local + Group().offset); }

void ContextState::PushGroup(Rect local) {
    GroupFrame f;
    const GroupFrame& parent = Group();
    f.offset = parent.offset + Vector2(local.x, local.y);
    Rect screenRect = ToScreen(local);
    f.clipped = true;
    f.clip = parent.clipped ? IntersectRects(parent.clip, screenRect) : screenRect;
    groups.push_back(f);
    if (event.type == EventType::Repaint) draw.PushClip(f.clip);
}

void ContextState::PopGroup() {
    if (groups.size() <= 1) {
        if (!unbalancedLogged) {
            unbalancedLogged = true;
            Log::Error("GUI: a group, area, scroll view or window was ended more often than it was begun.");
        }
        return;
    }
    groups.pop_back();
    if (event.type == EventType::Repaint) draw.PopClip();
}

}  // namespace detail

// ---- context ----

Context::Context() : state_(std::make_unique<ContextState>()) {
    state_->defaultSkin = std::make_unique<GuiSkin>();
    state_->defaultSkin->SetName("Default Skin");
    state_->groups.emplace_back();
    state_->ids.push_back({kRootSeed, 0});
}

Context::~Context() {
    if (gCurrent == this) gCurrent = nullptr;
}

Context* Context::Current() { return gCurrent; }

Context& Ctx() {
    if (gCurrent) return *gCurrent;
    static Context idle;
    return idle;
}

void Context::SetMetrics(const RenderMetrics* metrics) { state_->metrics = metrics; }
const RenderMetrics& Context::metrics() const { return state_->Metrics(); }
void Context::SetScreenSize(Vector2 size) { state_->screen = size; }
Vector2 Context::screenSize() const { return state_->screen; }
void Context::SetPointerPosition(Vector2 screen) { state_->pointer = screen; }
Vector2 Context::pointerPosition() const { return state_->pointer; }

void Context::BeginPass(const Event& event) {
    ContextState& s = *state_;
    if (s.inPass) EndPass();
    gCurrent = this;
    s.inPass = true;
    s.event = event;
    s.passType = event.type;
    if (event.isMouse()) {
        s.pointer = event.mousePosition;
    } else {
        s.event.mousePosition = s.pointer;  // so that every pass can tell where the pointer is
    }

    s.ids.assign(1, detail::IdScope{kRootSeed, 0});
    s.groups.assign(1, detail::GroupFrame{});
    s.windows.clear();
    s.scrolls.clear();
    s.skin.Reset();
    s.color = s.backgroundColor = s.contentColor = Color::White();
    s.enabled = true;
    s.changed = false;
    s.depth = 0;
    s.matrix = GuiMatrix();
    s.tooltip.clear();
    s.hotNext = 0;
    s.focusClaimed = false;

    if (event.type == EventType::Layout) {
        s.layoutMismatchLogged = false;
        s.unbalancedLogged = false;
        detail::ResetLayoutForFrame(s);
    }
    if (event.type == EventType::Repaint) s.draw.Clear();
    s.draw.SetDepth(0);
    detail::ResetLayoutForPass(s);
}

void Context::EndPass() {
    ContextState& s = *state_;
    if (!s.inPass) return;
    bool unbalanced = s.ids.size() != 1 || s.groups.size() != 1 || s.layoutStack.size() != 1;
    if (unbalanced && !s.unbalancedLogged) {
        s.unbalancedLogged = true;
        Log::Error("GUI: a pass ended with an id scope, group or layout group still open.");
    }
    if (s.passType == EventType::Layout) detail::ComputeLayout(s);
    // A press that no text control took moves the keyboard focus away.
    if (s.passType == EventType::MouseDown && !s.focusClaimed) s.keyboard = 0;
    // A release nobody took ends any press whose control went away.
    if (s.passType == EventType::MouseUp && s.event.type != EventType::Used) s.active = 0;
    if (s.passType != EventType::Layout) s.hot = s.hotNext;
    s.inPass = false;
    if (gCurrent == this) gCurrent = nullptr;
}

bool Context::inPass() const { return state_->inPass; }
Event& Context::event() { return state_->event; }
const Event& Context::event() const { return state_->event; }
bool Context::isLayout() const { return state_->inPass && state_->event.type == EventType::Layout; }
bool Context::isRepaint() const { return state_->inPass && state_->event.type == EventType::Repaint; }
const DrawList& Context::drawList() const { return state_->draw; }
DrawList& Context::drawList() { return state_->draw; }

void Context::PushId(std::string_view key) {
    uint32_t seed = HashText(Mix(state_->ids.back().seed, 0x73u), key);
    state_->ids.push_back({seed, 0});
}

void Context::PushId(int key) {
    uint32_t seed = Mix(Mix(state_->ids.back().seed, 0x69u), static_cast<uint32_t>(key));
    state_->ids.push_back({seed, 0});
}

void Context::PopId() {
    if (state_->ids.size() <= 1) {
        if (!state_->unbalancedLogged) {
            state_->unbalancedLogged = true;
            Log::Error("GUI: PopId was called without a matching PushId.");
        }
        return;
    }
    state_->ids.pop_back();
}

uint32_t Context::GetControlId(std::string_view kind) {
    detail::IdScope& scope = state_->ids.back();
    uint32_t id = Mix(HashText(scope.seed, kind), scope.counter++);
    return id == 0 ? 1 : id;
}

uint32_t Context::hotControl() const { return state_->hot; }
uint32_t Context::activeControl() const { return state_->active; }
void Context::SetActiveControl(uint32_t id) { state_->active = id; }
uint32_t Context::keyboardControl() const { return state_->keyboard; }
void Context::SetKeyboardControl(uint32_t id) { state_->keyboard = id; }

GuiSkin& Context::skin() const { return state_->Skin(); }
void Context::SetSkin(GuiSkin* skin) { state_->skin = skin; }
GuiSkin& Context::defaultSkin() const { return *state_->defaultSkin; }
Color Context::color() const { return state_->color; }
void Context::SetColor(Color c) { state_->color = c; }
Color Context::backgroundColor() const { return state_->backgroundColor; }
void Context::SetBackgroundColor(Color c) { state_->backgroundColor = c; }
Color Context::contentColor() const { return state_->contentColor; }
void Context::SetContentColor(Color c) { state_->contentColor = c; }
bool Context::enabled() const { return state_->enabled; }
void Context::SetEnabled(bool on) { state_->enabled = on; }
bool Context::changed() const { return state_->changed; }
void Context::SetChanged(bool on) { state_->changed = on; }
int Context::depth() const { return state_->depth; }
void Context::SetDepth(int depth) {
    state_->depth = depth;
    state_->draw.SetDepth(depth);
}
const GuiMatrix& Context::matrix() const { return state_->matrix; }
void Context::SetMatrix(const GuiMatrix& m) { state_->matrix = m; }
const std::string& Context::tooltip() const { return state_->tooltip; }

int Context::FontSize(const GuiStyle& style) const {
    return style.fontSize > 0 ? style.fontSize : std::max(1, skin().fontSize);
}

Vector2 Context::CalcSize(const GuiStyle& style, const GuiContent& content) const {
    const RenderMetrics& m = state_->Metrics();
    int fs = FontSize(style);
    Vector2 img = content.image ? m.TextureSize(content.image) : Vector2(0, 0);
    float textW = 0, textH = 0;
    if (!content.text.empty()) {
        std::vector<std::string> lines = BreakLines(m, content.text, fs, 0, false);
        for (const auto& l : lines) textW = std::max(textW, m.TextWidth(l, fs));
        textH = static_cast<float>(lines.size()) * m.LineHeight(fs);
    } else if (!content.image) {
        textH = m.LineHeight(fs);  // an empty control is still one line tall
    }
    Vector2 size(img.x + textW + style.padding.horizontal(), std::max(img.y, textH) + style.padding.vertical());
    if (style.fixedWidth > 0) size.x = style.fixedWidth;
    if (style.fixedHeight > 0) size.y = style.fixedHeight;
    return size;
}

float Context::CalcHeight(const GuiStyle& style, const GuiContent& content, float width) const {
    if (style.fixedHeight > 0) return style.fixedHeight;
    if (!style.wordWrap || content.text.empty()) return CalcSize(style, content).y;
    const RenderMetrics& m = state_->Metrics();
    int fs = FontSize(style);
    Vector2 img = content.image ? m.TextureSize(content.image) : Vector2(0, 0);
    float avail = width - style.padding.horizontal() - img.x;
    std::size_t lines = BreakLines(m, content.text, fs, avail, true).size();
    return std::max(img.y, static_cast<float>(lines) * m.LineHeight(fs)) + style.padding.vertical();
}

// ---- fixed-rect controls ----

namespace {
// Labels and boxes: drawn, never pressed.
void DoPlain(ContextState& s, Rect position, const GuiContent& content, const GuiStyle& st) {
    if (!s.inPass) return;
    if (!content.tooltip.empty() && s.MouseInside(position)) s.tooltip = content.tooltip;
    if (IsRepaint(s)) DrawStyle(s, position, content, st, false, false, false, false);
}
}  // namespace

void Label(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    DoPlain(s, position, content, Resolve(style, s.Skin().label));
}

void Box(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    DoPlain(s, position, content, Resolve(style, s.Skin().box));
}

bool Button(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    uint32_t id = Ctx().GetControlId("Button");
    return DoButton(id, position, content, st, false);
}

bool RepeatButton(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    uint32_t id = Ctx().GetControlId("RepeatButton");
    if (!s.inPass) return false;
    bool inside = s.MouseInside(position);
    NoteHover(s, id, inside, content);
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            s.active = id;
            ev.Use();
            return true;
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) ev.Use();
        break;
    case EventType::MouseUp:
        Release(s, id);
        break;
    case EventType::Repaint:
        DrawStyle(s, position, content, st, Hovering(s, id, inside), s.active == id, false, false);
        return s.active == id && inside;
    default: break;
    }
    return false;
}

bool Toggle(Rect position, bool value, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().toggle);
    uint32_t id = Ctx().GetControlId("Toggle");
    return DoButton(id, position, content, st, value) ? !value : value;
}

std::string TextField(Rect position, const std::string& text, int maxLength, const GuiStyle* style) {
    return DoTextField(position, text, maxLength, Resolve(style, S().Skin().textField), false, 0);
}

std::string TextArea(Rect position, const std::string& text, int maxLength, const GuiStyle* style) {
    return DoTextField(position, text, maxLength, Resolve(style, S().Skin().textArea), true, 0);
}

std::string PasswordField(Rect position, const std::string& password, char32_t maskChar, int maxLength,
                          const GuiStyle* style) {
    return DoTextField(position, password, maxLength, Resolve(style, S().Skin().textField), false,
                       maskChar ? maskChar : U'*');
}

float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, const GuiStyle* slider,
                       const GuiStyle* thumb) {
    ContextState& s = S();
    uint32_t id = Ctx().GetControlId("Slider");
    return DoSlider(id, position, value, 0, leftValue, rightValue, false, Resolve(slider, s.Skin().horizontalSlider),
                    Resolve(thumb, s.Skin().horizontalSliderThumb));
}

float VerticalSlider(Rect position, float value, float topValue, float bottomValue, const GuiStyle* slider,
                     const GuiStyle* thumb) {
    ContextState& s = S();
    uint32_t id = Ctx().GetControlId("Slider");
    return DoSlider(id, position, value, 0, topValue, bottomValue, true, Resolve(slider, s.Skin().verticalSlider),
                    Resolve(thumb, s.Skin().verticalSliderThumb));
}

int SelectionGrid(Rect position, int selected, const std::vector<GuiContent>& contents, int xCount,
                  const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    uint32_t id = Ctx().GetControlId("SelectionGrid");
    if (!s.inPass || contents.empty()) return selected;
    if (xCount <= 0) {
        Log::Error("GUI: a selection grid needs at least one cell per row.");
        return selected;
    }
    int count = static_cast<int>(contents.size());
    int cols = std::min(xCount, count);
    int rows = (count + xCount - 1) / xCount;
    float gapX = std::max(st.margin.left, st.margin.right);
    float gapY = std::max(st.margin.top, st.margin.bottom);
    float cellW = (position.width - gapX * static_cast<float>(cols - 1)) / static_cast<float>(cols);
    float cellH = (position.height - gapY * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    auto cellRect = [&](int i) {
        int cx = i % xCount, cy = i / xCount;
        return Rect(position.x + static_cast<float>(cx) * (cellW + gapX), position.y + static_cast<float>(cy) * (cellH + gapY),
                    cellW, cellH);
    };
    auto cellAt = [&]() {
        for (int i = 0; i < count; ++i) {
            if (s.MouseInside(cellRect(i))) return i;
        }
        return -1;
    };
    bool inside = s.MouseInside(position);
    NoteHover(s, id, inside, GuiContent());
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            int cell = cellAt();
            if (cell >= 0) {
                s.active = id;
                s.gridPressed = cell;
                ev.Use();
            }
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) ev.Use();
        break;
    case EventType::MouseUp:
        if (Release(s, id)) {
            int cell = cellAt();
            if (cell >= 0 && cell == s.gridPressed) {
                if (cell != selected) s.changed = true;
                selected = cell;
            }
            s.gridPressed = -1;
        }
        break;
    case EventType::Repaint:
        for (int i = 0; i < count; ++i) {
            Rect cr = cellRect(i);
            bool over = s.MouseInside(cr);
            if (over && !contents[static_cast<std::size_t>(i)].tooltip.empty()) {
                s.tooltip = contents[static_cast<std::size_t>(i)].tooltip;
            }
            bool pressed = s.active == id && s.gridPressed == i;
            DrawStyle(s, cr, contents[static_cast<std::size_t>(i)], st, Hovering(s, id, over), pressed, i == selected,
                      false);
        }
        break;
    default: break;
    }
    return selected;
}

int Toolbar(Rect position, int selected, const std::vector<GuiContent>& contents, const GuiStyle* style) {
    return SelectionGrid(position, selected, contents, static_cast<int>(std::max<std::size_t>(contents.size(), 1)),
                         style);
}

void BeginGroup(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    if (!s.inPass) return;
    if (IsRepaint(s) && (style || !content.text.empty() || content.image)) {
        DrawStyle(s, position, content, style ? *style : EmptyStyle(), false, false, false, false);
    }
    s.PushGroup(position);
}

void EndGroup() {
    ContextState& s = S();
    if (!s.inPass) return;
    s.PopGroup();
}

Vector2 BeginScrollView(Rect position, Vector2 scroll, Rect view, bool alwaysH, bool alwaysV) {
    ContextState& s = S();
    GuiSkin& skin = s.Skin();
    uint32_t id = Ctx().GetControlId("ScrollView");
    if (!s.inPass) return scroll;
    if (auto it = s.pendingScroll.find(id); it != s.pendingScroll.end()) {
        scroll = scroll + it->second;
        s.pendingScroll.erase(it);
    }
    const GuiStyle& hs = Resolve(nullptr, skin.horizontalScrollbar);
    const GuiStyle& vs = Resolve(nullptr, skin.verticalScrollbar);
    float barH = hs.fixedHeight > 0 ? hs.fixedHeight : 12;
    float barW = vs.fixedWidth > 0 ? vs.fixedWidth : 12;
    bool hbar = alwaysH || view.width > position.width;
    bool vbar = alwaysV || view.height > position.height - (hbar ? barH : 0);
    if (vbar && !hbar) hbar = view.width > position.width - barW;
    Rect clip(position.x, position.y, position.width - (vbar ? barW : 0), position.height - (hbar ? barH : 0));
    clip.width = std::max(0.0f, clip.width);
    clip.height = std::max(0.0f, clip.height);
    float maxX = std::max(0.0f, view.width - clip.width);
    float maxY = std::max(0.0f, view.height - clip.height);
    scroll.x = Clamp(scroll.x, 0, maxX);
    scroll.y = Clamp(scroll.y, 0, maxY);

    if (IsRepaint(s)) DrawStyle(s, position, GuiContent(), Resolve(nullptr, skin.scrollView), false, false, false, false);
    uint32_t hid = Ctx().GetControlId("HorizontalScrollbar");
    uint32_t vid = Ctx().GetControlId("VerticalScrollbar");
    if (hbar) {
        Rect bar(position.x, position.yMax() - barH, clip.width, barH);
        scroll.x = DoSlider(hid, bar, scroll.x, clip.width, 0, maxX, false, hs,
                            Resolve(nullptr, skin.horizontalScrollbarThumb));
    }
    if (vbar) {
        Rect bar(position.xMax() - barW, position.y, barW, clip.height);
        scroll.y = DoSlider(vid, bar, scroll.y, clip.height, 0, maxY, true, vs,
                            Resolve(nullptr, skin.verticalScrollbarThumb));
    }
    s.scrolls.push_back({id, position, view, hbar, vbar});
    s.PushGroup(clip);
    // Inside, content positions are view coordinates shifted by the scrolling.
    s.groups.back().offset = s.groups.back().offset - scroll - Vector2(view.x, view.y);
    return scroll;
}

void EndScrollView() {
    ContextState& s = S();
    if (!s.inPass) return;
    if (s.scrolls.empty()) {
        s.PopGroup();  // reports the imbalance
        return;
    }
    s.PopGroup();
    detail::ScrollFrame f = s.scrolls.back();
    s.scrolls.pop_back();
    Event& ev = s.event;
    // Inner views had their chance first; the wheel over this view scrolls it in the next pass.
    if (ev.type == EventType::ScrollWheel && s.MouseInside(f.position) && (f.hbar || f.vbar)) {
        Vector2 step = ev.delta * 20.0f;
        if (!f.vbar) step = Vector2(step.x + step.y, 0);
        if (!f.hbar) step.x = 0;
        s.pendingScroll[f.id] = s.pendingScroll[f.id] + step;
        ev.Use();
    }
}

Rect Window(int id, Rect clientRect, const WindowFunction& contents, const GuiContent& title, const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().window);
    if (!s.inPass) return clientRect;
    Context& ctx = Ctx();
    ctx.PushId("window");
    ctx.PushId(id);
    if (IsRepaint(s)) {
        const GuiStyleState& state = PickState(st, false, false, false, false);
        DrawBackground(s, clientRect, st, state);
        GuiStyle titleStyle = st;
        titleStyle.padding = RectOffset(st.padding.left, st.padding.right, 0, 0);
        titleStyle.alignment = AlignX(st.alignment) == 0.5f   ? TextAnchor::MiddleCenter
                               : AlignX(st.alignment) == 1.0f ? TextAnchor::MiddleRight
                                                              : TextAnchor::MiddleLeft;
        titleStyle.wordWrap = false;
        Rect titleRect(clientRect.x, clientRect.y, clientRect.width, st.padding.top);
        DrawContent(s, titleRect, title, title.text, titleStyle, state);
    }
    s.windows.push_back({id, clientRect});
    s.PushGroup(clientRect);
    if (contents) contents(id);
    s.PopGroup();
    Rect result = s.windows.empty() ? clientRect : s.windows.back().rect;
    if (!s.windows.empty()) s.windows.pop_back();
    ctx.PopId();
    ctx.PopId();
    return result;
}

void DragWindow(Rect area) {
    ContextState& s = S();
    uint32_t id = Ctx().GetControlId("DragWindow");
    if (!s.inPass || s.windows.empty()) return;
    detail::WindowFrame& w = s.windows.back();
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && s.MouseInside(area)) {
            s.active = id;
            s.dragGrab = s.MouseLocal();
            ev.Use();
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) {
            Vector2 inParent = s.MouseLocal() + Vector2(w.rect.x, w.rect.y);
            Vector2 p = inParent - s.dragGrab;
            w.rect.x = p.x;
            w.rect.y = p.y;
            ev.Use();
        }
        break;
    case EventType::MouseUp:
        Release(s, id);
        break;
    default: break;
    }
}

void DragWindow() {
    ContextState& s = S();
    Rect area = s.windows.empty() ? Rect() : Rect(0, 0, s.windows.back().rect.width, s.windows.back().rect.height);
    DragWindow(area);
}

}  // namespace platform::gui
