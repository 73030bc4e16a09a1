#pragma once
// Draws every frame with OpenGL 3.3: the scene through its cameras, then a
// draw list of the screens over it. The frame goes into a framebuffer of the
// frame's size, in a window or with no display at all (EGL on Mesa's
// software rasteriser), and is shown or read back from there, so a
// screenshot is the same pixels either way. Text comes from one TrueType
// font through a glyph atlas; laid-out runs are cached so a text that stays
// on screen is laid out once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/gui/DrawList.h"
#include "platform/render/Image.h"

namespace platform {

class Engine;

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RendererSettings {
    int width = 1280;
    int height = 720;
    // Off-screen unless asked: headless runs and tests never need a display.
    bool window = false;
    std::string title = "Murkhall";
    std::string fontPath = kDefaultFontPath;
};

// What the last frame drew.
struct RenderStats {
    int cameras = 0;        // cameras that drew (a non-empty viewport)
    int drawCalls = 0;      // scene draws, one per instanced batch
    int instances = 0;      // mesh parts drawn, over all cameras
    int culled = 0;         // mesh parts outside a camera's view
    int shadowCasters = 0;  // mesh parts drawn into the shadow map
    int lights = 0;
    // Processor seconds of the calling thread in drawing the scene: our own work
    // (gathering, culling, sorting, batching, packing instance and joint
    // data), and the driver's calls that issue it (a software rasteriser
    // does its vertex work inside them).
    double prepareSeconds = 0;
    double submitSeconds = 0;
};

class Renderer : public RenderMetrics {
public:
    // None, with the reason logged in one line, when there is no OpenGL 3.3
    // to draw with (no window, or no EGL off screen). A font that does not
    // load is logged too, but the renderer still works (no text).
    static std::unique_ptr<Renderer> Create(const RendererSettings& settings);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int width() const;
    int height() const;
    bool hasWindow() const;
    bool fontLoaded() const;
    // The driver's name for what draws ("llvmpipe ..." off screen).
    std::string deviceName() const;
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
    // Clears the frame to `clear`, draws the scene through every enabled
    // camera of the engine (in depth order), then the list over it.
    void Render(Engine& engine, const DrawList& list, Color clear);
    // Shows the frame in the window; nothing for an off-screen target.
    void Present();
    // Waits until every frame drawn so far is in its framebuffer (drawing
    // may run behind the calls that asked for it).
    void Finish();
    // The pixels of the last rendered frame.
    std::optional<Image> ReadPixels() const;
    // Saves the last rendered frame; false (and a log line) on failure.
    bool SavePng(const std::string& path) const;
    const RenderStats& stats() const;

    // A texture from a PNG file; none (and a log line) when it cannot load.
    TextureHandle LoadTexture(const std::string& path);
    // A texture of pixels in memory; none for an empty picture.
    TextureHandle CreateTexture(const Image& image);
    void UnloadTexture(TextureHandle texture);

    float TextWidth(std::string_view text, int fontSize) const override;
    float LineHeight(int fontSize) const override;
    Vector2 TextureSize(TextureHandle texture) const override;

    // Laid-out text runs kept for reuse.
    std::size_t cachedTextCount() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    void Draw(Engine* engine, const DrawList& list, Color clear);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
