/*
 * Keeps the screen's size, full-screen flag, quality level, frame rate and cursor state, and
 * passes changes on to the GuiService and its window. Where a window exists, size and full-screen
 * changes are tried there first and stored only once it accepts them. SyncGui then brings the
 * GuiService to the stored size, and runs again at each SampleInput. EndOfFrame paces real-clock
 * runs.
 */
#include "platform/render/Display.h"

#include <algorithm>
#include <thread>

#include "platform/gui/GuiService.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/core/ModuleNames.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// The renderer of the GuiService when it draws into a window.
Renderer* WindowRenderer(GuiService* gui) {
    Renderer* r = gui ? gui->renderer() : nullptr;
    return r && r->hasWindow() ? r : nullptr;
}

}  // namespace

Display::Display(Engine& engine, DisplaySettings settings) : engine_(engine), settings_(std::move(settings)) {
    width_ = settings_.width;
    height_ = settings_.height;
    // One bad side replaces both, so the size is a matched pair from the list, or 1280x720 when
    // the list is empty.
    if (width_ <= 0 || height_ <= 0) {
        const Resolution fallback = settings_.resolutions.empty() ? Resolution{1280, 720} : settings_.resolutions[0];
        width_ = fallback.width;
        height_ = fallback.height;
    }
    fullScreen_ = settings_.fullScreen;
    const int32_t levels = static_cast<int32_t>(settings_.qualityNames.size());
    // With three names, a level of 5 becomes 2 and -1 becomes 0; with no names the level is 0.
    quality_ = levels > 0 ? std::clamp(settings_.qualityLevel, 0, levels - 1) : 0;
    targetFrameRate_ = settings_.targetFrameRate;
    GuiService* gui = engine_.GetService<GuiService>();
    if (Renderer* r = WindowRenderer(gui); r && fullScreen_) r->SetFullScreen(true);
    SyncGui();
}

bool Display::SetResolution(int32_t width, int32_t height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Display: the resolution " + FormatInt(width) + "x" + FormatInt(height) +
                     " is not a screen size; the screen stays at " + FormatInt(width_) + "x" + FormatInt(height_) +
                     ".");
        return false;
    }
    GuiService* gui = engine_.GetService<GuiService>();
    if (Renderer* r = WindowRenderer(gui)) {
        if (!r->Resize(width, height)) return false;
        // A refused full-screen switch does not undo the resize: the new size is stored with the
        // old flag, and the call still returns true.
        if (fullScreen != fullScreen_ && !r->SetFullScreen(fullScreen)) {
            fullScreen = fullScreen_;
        }
    }
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    SyncGui();
    return true;
}

bool Display::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return true;
    if (Renderer* r = WindowRenderer(engine_.GetService<GuiService>())) {
        if (!r->SetFullScreen(fullScreen)) return false;
    }
    fullScreen_ = fullScreen;
    return true;
}

bool Display::SetQualityLevel(int32_t level) {
    if (level < 0 || level >= static_cast<int32_t>(settings_.qualityNames.size())) {
        Log::Warning("Display: there is no graphics quality level " + FormatInt(level) + "; it stays at " +
                     FormatInt(quality_) + ".");
        return false;
    }
    quality_ = level;
    return true;
}

void Display::SetCursorVisible(bool visible) {
    cursorVisible_ = visible;
    ApplyCursor();
}

void Display::SetCursorLock(CursorLockMode mode) {
    cursorLock_ = mode;
    ApplyCursor();
}

void Display::ApplyCursor() {
    if (Renderer* r = WindowRenderer(engine_.GetService<GuiService>())) {
        r->SetCursor(cursorVisible_, cursorLock_ == CursorLockMode::Locked, cursorLock_ == CursorLockMode::Confined);
    }
}

void Display::SyncGui() {
    GuiService* gui = engine_.GetService<GuiService>();
    // The comparison keeps the per-frame call from setting an unchanged size again.
    if (gui && (gui->width() != width_ || gui->height() != height_)) gui->SetScreenSize(width_, height_);
}

void Display::SampleInput() { SyncGui(); }

void Display::EndOfFrame() {
    const auto now = std::chrono::steady_clock::now();
    // A zero time point means no frame has ended yet, so the first frame has nothing to wait for.
    if (engine_.config().realClock && targetFrameRate_ > 0 && lastFrameEnd_.time_since_epoch().count() != 0) {
        const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / targetFrameRate_));
        const auto due = lastFrameEnd_ + frame;
        if (now < due) {
            std::this_thread::sleep_until(due);
            // Storing the due time rather than the wake-up time keeps oversleeping from adding up:
            // at 50 frames per second the ends stay 20 ms apart.
            lastFrameEnd_ = due;
            return;
        }
    }
    // A late or unpaced frame restarts the count from now, so later frames do not rush to catch
    // up.
    lastFrameEnd_ = now;
}

void registerDisplayTypes(Registry& r) {
    r.Enum<CursorLockMode>("Engine.CursorLockMode", kEngineModule, {{"None", 0}, {"Locked", 1}, {"Confined", 2}});
}

}  // namespace platform
