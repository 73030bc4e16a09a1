#pragma once
// The screen: its size and full-screen flag, the resolutions it supports,
// the graphics quality levels, the target frame rate and the cursor.
//
// Add the service once per engine: engine.AddService<Display>(engine,
// settings). The display is the one source of the screen size: on a change
// it tells the GuiService (which resizes its frame), and when the renderer
// has a window the change reaches the window. Without a window (headless,
// the default in tests) it only keeps the values, so runs are the same on
// every machine: the resolutions are a fixed list and the screen starts at
// the settings' size (1280x720 unless told otherwise).

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class Registry;

struct Resolution {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Resolution&) const = default;
};

enum class CursorLockMode : int32_t { None = 0, Locked = 1, Confined = 2 };

struct DisplaySettings {
    // Supported resolutions, smallest first.
    std::vector<Resolution> resolutions = {{1280, 720}, {1600, 900}, {1920, 1080}};
    int32_t width = 1280;
    int32_t height = 720;
    bool fullScreen = false;
    std::vector<std::string> qualityNames = {"Low", "Medium", "High"};
    int32_t qualityLevel = 2;
    // Frames per second a real-clock run is held to; 0 or less: as fast as it goes.
    int32_t targetFrameRate = -1;
};

class Display final : public EngineService {
public:
    explicit Display(Engine& engine, DisplaySettings settings = {});
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool fullScreen() const { return fullScreen_; }
    const std::vector<Resolution>& resolutions() const { return settings_.resolutions; }

    // Switches the screen. False (and a warning) for a size that is not
    // positive, and false when the window cannot take it; the screen then
    // stays as it was.
    bool SetResolution(int32_t width, int32_t height, bool fullScreen);
    bool SetFullScreen(bool fullScreen);

    const std::vector<std::string>& qualityNames() const { return settings_.qualityNames; }
    int32_t qualityLevel() const { return quality_; }
    // False (and a warning) for a level outside the list; the level stays.
    bool SetQualityLevel(int32_t level);

    int32_t targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int32_t framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible);
    CursorLockMode cursorLock() const { return cursorLock_; }
    void SetCursorLock(CursorLockMode mode);

    // Frame hooks: a GuiService added after the display takes its size at the
    // next frame; a real-clock run waits out the rest of its frame time.
    void SampleInput() override;
    void EndOfFrame() override;

private:
    void SyncGui();
    void ApplyCursor();

    Engine& engine_;
    DisplaySettings settings_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool fullScreen_ = false;
    int32_t quality_ = 0;
    int32_t targetFrameRate_ = -1;
    bool cursorVisible_ = true;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    std::chrono::steady_clock::time_point lastFrameEnd_{};
};

// Registers the display's enumerations in the engine module.
void registerDisplayTypes(Registry& registry);

}  // namespace platform
