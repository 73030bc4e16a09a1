#pragma once
// The global object's screen settings: the chosen resolution, full screen
// and graphics quality, stored per profile straight in the provider.

#include <array>
#include <cstdint>
#include <string>

#include "services/KeyFamily.h"

namespace platform {
class Component;
class Display;
}  // namespace platform

namespace nyxGame {

class SaveLocation;

class DisplaySettings {
public:
    // The global object is the context of the log lines.
    DisplaySettings(platform::Component& host, const SaveLocation& location);

    std::array<int32_t, 2> selectedRes{0, 0};  // width, height; 0: none chosen yet

    // The keys of a profile these settings keep, under the profile's number.
    static KeyFamily ProfileKeys();

    // Reads the active profile's settings and applies them.
    void LoadGFXSettings();
    // Stores the current settings for the active profile.
    void SafeGFXSettings();
    std::string GetSelectedResolution();
    void ApplySelectedResolution();
    void ChangeSelectedResolution(bool increase);

private:
    platform::Display* Display();
    void FillSelectedResolution(const platform::Display& display);

    platform::Component& host_;
    const SaveLocation& location_;
};

}  // namespace nyxGame
