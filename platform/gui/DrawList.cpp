/*
 * Records drawing calls as commands and computes the fixed text metrics. Fills, outlines, quads
 * and texts that would show nothing by their own size or alpha are dropped before Add, which
 * stamps the current depth and the innermost clip on the rest. Each command holds its own copy, so
 * later clip or depth changes leave it alone.
 */
#include "platform/gui/DrawList.h"

#include <algorithm>

#include "platform/core/Utf16.h"

namespace platform {

Rect IntersectRects(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax());
    float y1 = std::min(a.yMax(), b.yMax());
    // Rects that only touch do not meet: x from 0 to 10 and from 10 to 20 gives x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void DrawList::Clear() {
    commands_.clear();
    clips_.clear();
    depth_ = 0;
}

// The returned reference is good only until the next Add, which may move the vector's storage.
DrawCommand& DrawList::Add(DrawKind kind, Rect r, Color c) {
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = kind;
    cmd.rect = r;
    cmd.color = c;
    cmd.depth = depth_;
    if (!clips_.empty()) {
        cmd.clipped = true;
        cmd.clip = clips_.back();
    }
    return cmd;
}

void DrawList::FillRect(Rect r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    Add(DrawKind::FillRect, r, c);
}

void DrawList::RectOutline(Rect r, Color c, float thickness) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0 || thickness <= 0) return;
    Add(DrawKind::RectOutline, r, c).thickness = thickness;
}

void DrawList::TexturedQuad(Rect r, TextureHandle texture, Rect uv, Color tint) {
    if (!texture || r.width <= 0 || r.height <= 0 || tint.a <= 0) return;
    DrawCommand& cmd = Add(DrawKind::TexturedQuad, r, tint);
    cmd.texture = texture;
    cmd.uv = uv;
}

void DrawList::Text(Rect r, std::string_view text, int fontSize, Color c) {
    // The size of r is not tested, because a text rect may come without a measured width and
    // height.
    if (text.empty() || fontSize <= 0 || c.a <= 0) return;
    DrawCommand& cmd = Add(DrawKind::Text, r, c);
    cmd.text = std::string(text);
    cmd.fontSize = fontSize;
}

void DrawList::PushClip(Rect r) {
    // An empty intersection is pushed as well, so each PopClip still matches its PushClip.
    clips_.push_back(clips_.empty() ? r : IntersectRects(clips_.back(), r));
}

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

std::optional<Rect> DrawList::currentClip() const {
    if (clips_.empty()) return std::nullopt;
    return clips_.back();
}

float FixedMetrics::TextWidth(std::string_view text, int fontSize) const {
    // Four ASCII characters at size 16 are 4 * 16 * 0.5 = 32 wide.
    return static_cast<float>(Utf16Length(text)) * static_cast<float>(fontSize) * 0.5f;
}

float FixedMetrics::LineHeight(int fontSize) const { return static_cast<float>(fontSize) * 1.25f; }

Vector2 FixedMetrics::TextureSize(TextureHandle texture) const {
    if (!texture) return Vector2(0, 0);
    return textures_ ? textures_->TextureSize(texture) : Vector2(32, 32);
}

}  // namespace platform
