/*
 * Runs each frame of the immediate-mode gui through one Context and hands the resulting draw list
 * to an optional renderer. Input gathers in a queue between frames; DrawPasses empties it and has
 * the engine draw once per event, with a layout pass before and a repaint pass after. The size in
 * settings_ is shared by the context and the renderer, so a resize has to reach both. Capture
 * needs a DrawPasses call that rendered before it.
 */
#include "platform/gui/GuiService.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

GuiService::GuiService(GuiServiceSettings settings) : settings_(std::move(settings)) {
    settings_.width = std::max(1, settings_.width);
    settings_.height = std::max(1, settings_.height);
    if (settings_.render) {
        RendererSettings rs;
        rs.width = settings_.width;
        rs.height = settings_.height;
        rs.window = settings_.window;
        rs.title = settings_.title;
        rs.fontPath = settings_.fontPath;
        renderer_ = Renderer::Create(rs);
        // Only a windowed request gets a second attempt. If that fails too, renderer_ stays null,
        // and the other methods test for that before using it.
        if (!renderer_ && rs.window) {
            Log::Warning("GuiService: no window could be opened; drawing off-screen instead.");
            rs.window = false;
            renderer_ = Renderer::Create(rs);
        }
    }
    // Text is measured as the renderer draws it, unless fixed metrics are asked
    // for or there is no font to measure with.
    if (renderer_ && renderer_->fontLoaded() && !settings_.fixedTextMetrics) {
        context_.SetMetrics(renderer_.get());
    } else {
        fixed_ = std::make_unique<FixedMetrics>(renderer_.get());
        context_.SetMetrics(fixed_.get());
    }
    context_.SetScreenSize(Vector2(static_cast<float>(settings_.width), static_cast<float>(settings_.height)));
}

GuiService::~GuiService() = default;

void GuiService::QueueEvent(const gui::Event& event) { queue_.push_back(event); }

void GuiService::SetPointerPosition(Vector2 screen) { context_.SetPointerPosition(screen); }

Vector2 GuiService::pointerPosition() const { return context_.pointerPosition(); }

void GuiService::SetScreenSize(int width, int height) {
    settings_.width = std::max(1, width);
    settings_.height = std::max(1, height);
    context_.SetScreenSize(Vector2(static_cast<float>(settings_.width), static_cast<float>(settings_.height)));
    if (renderer_) renderer_->Resize(settings_.width, settings_.height);
}

void GuiService::RunPass(Engine& engine, const gui::Event& event) {
    context_.BeginPass(event);
    engine.RunDrawPass();
    context_.EndPass();
}

void GuiService::DrawPasses(Engine& engine) {
    // Events queued while the passes run wait for the next frame.
    std::vector<gui::Event> events;
    // QueueEvent calls made during a pass append to the emptied queue_, so they cannot reallocate
    // the vector being looped over. Two queued events give four passes: Layout, first, second,
    // Repaint.
    events.swap(queue_);

    gui::Event layout;
    layout.type = gui::EventType::Layout;
    RunPass(engine, layout);
    for (const gui::Event& e : events) RunPass(engine, e);
    gui::Event repaint;
    repaint.type = gui::EventType::Repaint;
    RunPass(engine, repaint);

    if (renderer_) {
        renderer_->Render(engine, context_.drawList(), settings_.clearColor);
        renderer_->Present();
        // Set only after a real render, so without a renderer Capture keeps returning false.
        rendered_ = true;
    }
}

bool GuiService::Capture(const std::string& path) {
    if (!renderer_ || !rendered_) {
        Log::Error("GuiService: there is no rendered frame to capture to [" + path + "].");
        return false;
    }
    return renderer_->SavePng(path);
}

}  // namespace platform
