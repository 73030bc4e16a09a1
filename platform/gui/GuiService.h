#pragma once
// Drives the immediate-mode passes of every frame and shows the result: a
// layout pass, one pass per queued input event, the repaint pass, then the
// renderer draws the scene through its cameras and the draw list over it (in
// a window, or in an off-screen frame that can be saved as a PNG without a
// display).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/render/Renderer.h"

namespace platform {

struct GuiServiceSettings {
    int width = 1280;
    int height = 720;
    bool window = false;
    std::string title = "Murkhall";
    std::string fontPath = kDefaultFontPath;
    // Off: passes run and draw lists fill, but nothing is rasterised.
    bool render = true;
    // Lay out text with the font-free fixed metrics even when a font is
    // loaded, so that positions are round numbers on every machine.
    bool fixedTextMetrics = false;
    Color clearColor = Color::Black();
};

class GuiService : public EngineService {
public:
    explicit GuiService(GuiServiceSettings settings = {});
    ~GuiService() override;

    bool DrivesDrawPasses() const override { return true; }
    void DrawPasses(Engine& engine) override;

    // Input, fed by the input system; events wait for the next frame's passes.
    void QueueEvent(const gui::Event& event);
    void SetPointerPosition(Vector2 screen);
    Vector2 pointerPosition() const;
    std::size_t queuedEvents() const { return queue_.size(); }

    int width() const { return settings_.width; }
    int height() const { return settings_.height; }
    void SetScreenSize(int width, int height);
    void SetClearColor(Color c) { settings_.clearColor = c; }
    const GuiServiceSettings& settings() const { return settings_; }

    gui::Context& context() { return context_; }
    // None when rendering is off or the renderer could not start.
    Renderer* renderer() { return renderer_.get(); }
    // Saves the last frame; false (and a log line) when there is none.
    bool Capture(const std::string& path);

private:
    void RunPass(Engine& engine, const gui::Event& event);

    GuiServiceSettings settings_;
    gui::Context context_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FixedMetrics> fixed_;
    std::vector<gui::Event> queue_;
    bool rendered_ = false;
};

}  // namespace platform
