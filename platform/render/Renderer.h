#pragma once
// Plays a draw list back with SDL2, into a window or into an off-screen
// surface that needs no display; either way the last frame can be saved as a
// PNG. Text comes from one TrueType font; rendered runs are cached so a text
// that stays on screen is rasterised once.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/DrawList.h"
#include "platform/core/Math.h"

namespace platform {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RendererSettings {
    int width = 1280;
    int height = 720;
    // Off-screen unless asked: headless runs and tests never need a display.
    bool window = false;
    std::string title = "Murkhall";
    std::string fontPath = kDefaultFontPath;
};

// Pixels in RGBA byte order, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Bytes of one pixel; zeros outside the image.
    std::array<uint8_t, 4> At(int x, int y) const;
};

// Reads a PNG file into RGBA pixels; none (and a log line) when it cannot.
std::optional<Image> ReadPng(const std::string& path);

class Renderer : public RenderMetrics {
public:
    // None, with the reason logged, when SDL cannot make the target. A font
    // that does not load is logged too, but the renderer still works (no text).
    static std::unique_ptr<Renderer> Create(const RendererSettings& settings);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int width() const;
    int height() const;
    bool hasWindow() const;
    bool fontLoaded() const;
    // Changes the frame size; textures loaded so far stay valid.
    bool Resize(int width, int height);
    // The window full screen at the desktop's size (the frame is scaled to
    // it) or back to a window of the frame's size; false (and a log line)
    // when the window refuses. True and nothing else for an off-screen target.
    bool SetFullScreen(bool fullScreen);
    // The cursor over the window shown or hidden, and held: locked (only
    // relative motion) or confined to the window. Nothing off-screen.
    void SetCursor(bool visible, bool locked, bool confined);

    // Clears the frame to `clear` and draws the list: higher depths first,
    // equal depths in list order.
    void Render(const DrawList& list, Color clear);
    // Shows the frame in the window; nothing for an off-screen target.
    void Present();
    // The pixels of the last rendered frame.
    std::optional<Image> ReadPixels() const;
    // Saves the last rendered frame; false (and a log line) on failure.
    bool SavePng(const std::string& path) const;

    // A texture from a PNG file; none (and a log line) when it cannot load.
    TextureHandle LoadTexture(const std::string& path);
    void UnloadTexture(TextureHandle texture);

    float TextWidth(std::string_view text, int fontSize) const override;
    float LineHeight(int fontSize) const override;
    Vector2 TextureSize(TextureHandle texture) const override;

    // Rendered text runs kept for reuse.
    std::size_t cachedTextCount() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
