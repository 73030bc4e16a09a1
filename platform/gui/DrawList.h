#pragma once
// What the interface draws in one frame: a flat list of commands in screen
// pixels (origin top left, y down), each with the clip and depth that were in
// force when it was added. Any renderer can play it back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// A texture the renderer owns; 0 is none.
struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const TextureHandle&, const TextureHandle&) = default;
};

enum class DrawKind { FillRect, RectOutline, TexturedQuad, Text };

struct DrawCommand {
    DrawKind kind = DrawKind::FillRect;
    // Text runs use x and y as the top left of the line; width and height
    // hold the measured size when the caller knew it.
    Rect rect;
    Color color = Color::White();
    float thickness = 1;         // outlines
    TextureHandle texture;       // textured quads
    Rect uv{0, 0, 1, 1};         // textured quads: normalised, origin top left
    std::string text;            // one line, UTF-8
    int fontSize = 0;
    bool clipped = false;
    Rect clip;                   // valid when clipped
    int depth = 0;               // higher depths are drawn first
};

// The intersection, empty (zero size) when the two do not meet.
Rect IntersectRects(Rect a, Rect b);

class DrawList {
public:
    void Clear();

    void FillRect(Rect r, Color c);
    void RectOutline(Rect r, Color c, float thickness = 1);
    void TexturedQuad(Rect r, TextureHandle texture, Rect uv, Color tint = Color::White());
    void Text(Rect r, std::string_view text, int fontSize, Color c);

    // Clips nest: a pushed clip is cut by the one in force.
    void PushClip(Rect r);
    void PopClip();
    std::optional<Rect> currentClip() const;

    void SetDepth(int depth) { depth_ = depth; }
    int depth() const { return depth_; }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

private:
    DrawCommand& Add(DrawKind kind, Rect r, Color c);
    std::vector<DrawCommand> commands_;
    std::vector<Rect> clips_;
    int depth_ = 0;
};

// Text sizes and texture sizes as the renderer will draw them; the interface
// measures through this so that layout and pixels agree.
class RenderMetrics {
public:
    virtual ~RenderMetrics() = default;
    virtual float TextWidth(std::string_view text, int fontSize) const = 0;
    // Height of one line and the step from one line to the next.
    virtual float LineHeight(int fontSize) const = 0;
    virtual Vector2 TextureSize(TextureHandle texture) const = 0;
};

// Font-free metrics with round numbers: every character (UTF-16 unit) is half
// the font size wide and a line is 1.25 times the font size tall. Tests and
// runs without a font lay out the same on every machine.
class FixedMetrics : public RenderMetrics {
public:
    // Texture sizes come from `textures` when given (a renderer), else every
    // texture counts as 32 x 32.
    explicit FixedMetrics(const RenderMetrics* textures = nullptr) : textures_(textures) {}
    float TextWidth(std::string_view text, int fontSize) const override;
    float LineHeight(int fontSize) const override;
    Vector2 TextureSize(TextureHandle texture) const override;

private:
    const RenderMetrics* textures_;
};

}  // namespace platform
