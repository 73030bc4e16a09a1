/*
 * Turns styles, text and images into draw-list commands for the controls. Content is measured and
 * aligned in local coordinates and goes through ToScreen just before it is drawn; border and font
 * sizes are multiplied by the matrix scale instead. DrawStyle is the whole path: it picks one
 * style state, draws the background, then puts image and text on top. Tints and the enabled flag
 * are read from ContextState at the time of the call, so they must be set before drawing.
 */
#include "platform/gui/GuiDrawing.h"

#include <algorithm>
#include <cmath>

namespace platform::gui::detail {

namespace {

// Index just past the UTF-8 character at i: bytes of the form 10xxxxxx continue a character and
// are skipped. It moves at least one byte, so loops built on it end even on malformed text.
std::size_t NextCodePoint(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0u) == 0x80u) ++i;
    return i;
}

// Greedy wrap: words join the line while it still fits. The remaining line is pushed at the end
// even when empty, so a blank paragraph keeps its line.
void WrapParagraph(const RenderMetrics& m, std::string_view para, int fs, float width, std::vector<std::string>& out) {
    std::string line;
    std::size_t i = 0;
    auto flushLongLine = [&] {
        // A word wider than the line is cut between characters.
        while (!line.empty() && m.TextWidth(line, fs) > width) {
            // The first character is accepted unmeasured, so a width narrower than one glyph still
            // makes progress.
            std::size_t cut = NextCodePoint(line, 0);
            for (std::size_t next = cut; next < line.size(); next = NextCodePoint(line, next)) {
                std::size_t after = NextCodePoint(line, next);
                if (m.TextWidth(std::string_view(line).substr(0, after), fs) > width) break;
                cut = after;
            }
            // A single character too wide for the line cannot be cut; it stays in `line` for the
            // normal push.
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

void NineSlice(ContextState& s, Rect dst, TextureHandle tex, const RectOffset& border, Color tint) {
    Vector2 ts = s.Metrics().TextureSize(tex);
    // Without a size there is nothing to draw, and the divisions below would be by zero.
    if (ts.x <= 0 || ts.y <= 0) return;
    if (border == RectOffset()) {
        s.draw.TexturedQuad(dst, tex, Rect(0, 0, 1, 1), tint);
        return;
    }
    float sx = s.matrix.scale.x, sy = s.matrix.scale.y;
    // Corners keep their texture size times the scale while edges and centre stretch. With a
    // texture 32 wide, borders of 8 and scale 2, the left corner is 16 wide on screen and spans u
    // from 0 to 0.25.
    float xs[4] = {dst.x, dst.x + border.left * sx, dst.xMax() - border.right * sx, dst.xMax()};
    float ys[4] = {dst.y, dst.y + border.top * sy, dst.yMax() - border.bottom * sy, dst.yMax()};
    float us[4] = {0, border.left / ts.x, 1 - border.right / ts.x, 1};
    float vs[4] = {0, border.top / ts.y, 1 - border.bottom / ts.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect d(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            Rect uv(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]);
            // A zero border side gives an empty slice, and a dst narrower than both borders gives
            // a negative middle; neither is drawn.
            if (d.width > 0 && d.height > 0 && uv.width > 0 && uv.height > 0) s.draw.TexturedQuad(d, tex, uv, tint);
        }
    }
}


// Follows the vertical scale only: size 14 at scale 1.5 gives 21. Tiny results are raised to 1.
int ScreenFontSize(const ContextState& s, int fs) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fs) * s.matrix.scale.y)));
}


}  // namespace

const GuiStyle& EmptyStyle() {
    static const GuiStyle none;
    return none;
}

// ---- text ----

std::vector<std::string> BreakLines(const RenderMetrics& m, std::string_view text, int fs, float width, bool wrap) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        // Text ending in a line break yields a last empty line: "a\r\nb\n" becomes "a", "b" and
        // "". The result therefore holds at least one line.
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

// Fraction of the spare width that goes before the content; AlignY does the same for height.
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
    // The order is the priority: a press shows only while the pointer is over the control, and
    // focus beats hover. The returned reference points into st.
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

void DrawBackground(ContextState& s, Rect local, const GuiStyle& st, const GuiStyleState& state) {
    Color tint = Disabled(s, Tint(s.backgroundColor, s.color));
    Rect r = s.ToScreen(local);
    // A texture replaces both the plain fill and the outline.
    if (state.backgroundTexture) {
        NineSlice(s, r, state.backgroundTexture, st.border, tint);
        return;
    }
    s.draw.FillRect(r, Tint(state.background, tint));
    // The left border alone sets the outline's thickness on all sides.
    if (state.borderColor.a > 0 && st.border.left > 0) {
        s.draw.RectOutline(r, Tint(state.borderColor, tint), st.border.left * s.matrix.scale.x);
    }
}

void EmitLine(ContextState& s, Vector2 local, std::string_view text, int fs, float width, float lineH, Color c) {
    if (text.empty()) return;
    Vector2 p = s.ToScreen(local);
    // The position snaps to whole pixels after the transform; the size is only scaled.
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
    // Shrinks the image to fit, height first, keeping its proportions and never enlarging it:
    // 64x32 in a 20x16 space becomes 32x16, then 20x10.
    if (img.y > cr.height && cr.height > 0 && img.y > 0) img = img * (cr.height / img.y);
    if (img.x > cr.width && cr.width > 0 && img.x > 0) img = img * (cr.width / img.x);

    std::vector<std::string> lines;
    // Text wraps in the width the image leaves. If nothing is left, BreakLines does not wrap at
    // all.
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
    // Image and text are aligned as one block. Content larger than the space makes the difference
    // negative, so centred content overflows equally on both sides.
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

}  // namespace platform::gui::detail
