/*
 * Keeps a chosen resolution apart from the one in use and moves the screen settings between the
 * display service and the save provider. Stepping changes the choice alone; applying hands it to
 * the display, and saving writes it under the active profile. Service and provider are fetched
 * anew on each call, and without them loading, saving, applying and stepping do nothing.
 */
#include "services/DisplaySettings.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/render/Display.h"
#include "services/SaveLocation.h"

namespace nyxGame {

namespace {

// The values index kProfileKeys, so both must keep the same order.
enum Key : std::size_t { kFullScreen, kWidth, kHeight, kQuality };
constexpr FamilyKey kProfileKeys[] = {{".fullscr"}, {".res.w"}, {".res.h"}, {".gfx"}};

std::string KeyOf(int32_t profile, Key key) { return FamilyKeyOf(platform::FormatInt(profile), kProfileKeys[key]); }

}  // namespace

DisplaySettings::DisplaySettings(platform::Component& host, const SaveLocation& location)
    : host_(host), location_(location) {}

KeyFamily DisplaySettings::ProfileKeys() { return kProfileKeys; }

platform::Display* DisplaySettings::Display() {
    platform::Display* d = host_.engine().GetService<platform::Display>();
    if (!d) platform::Log::Warning("There is no display service; the screen settings cannot be used.", &host_);
    return d;
}

// Nothing chosen yet: the choice starts at the current screen size.
void DisplaySettings::FillSelectedResolution(const platform::Display& d) {
    // Only the width is tested, as 0 marks a choice not yet made.
    if (selectedRes[0] == 0) selectedRes = {d.width(), d.height()};
}

void DisplaySettings::LoadGFXSettings() {
    platform::Display* display = Display();
    LoadSaveProviderBase* provider = location_.Provider();
    if (!display || !provider) return;
    const int32_t profile = location_.profileIdx;
    // The display's present values serve as defaults, so a profile without stored settings leaves
    // the screen as it is.
    const bool fullScreen = provider->GetBool(KeyOf(profile, kFullScreen), display->fullScreen());
    int32_t width = provider->GetInt(KeyOf(profile, kWidth), display->width());
    int32_t height = provider->GetInt(KeyOf(profile, kHeight), display->height());
    // A stored size of zero or less is no screen size: switching to it would
    // leave the game without a usable screen, so the current one is kept.
    if (width <= 0 || height <= 0) {
        // Both sides are replaced even if one alone is bad: a stored 1280 by 0 must not mix with
        // the current height.
        width = display->width();
        height = display->height();
    }
    selectedRes = {width, height};
    int32_t quality = provider->GetInt(KeyOf(profile, kQuality), display->qualityLevel());
    // The level is an index into the quality names: with four names 0 to 3 pass, and 4 or -1 falls
    // back to the current level.
    if (quality < 0 || quality >= static_cast<int32_t>(display->qualityNames().size())) {
        quality = display->qualityLevel();
    }
    display->SetResolution(width, height, fullScreen);
    display->SetQualityLevel(quality);
}

void DisplaySettings::SafeGFXSettings() {
    platform::Display* display = Display();
    LoadSaveProviderBase* provider = location_.Provider();
    if (!display || !provider) return;
    const int32_t profile = location_.profileIdx;
    provider->SetBool(KeyOf(profile, kFullScreen), display->fullScreen());
    // The size stored is the chosen one, even if it was not applied. With nothing chosen it is 0
    // by 0, which LoadGFXSettings replaces with the current size.
    provider->SetInt(KeyOf(profile, kWidth), selectedRes[0]);
    provider->SetInt(KeyOf(profile, kHeight), selectedRes[1]);
    provider->SetInt(KeyOf(profile, kQuality), display->qualityLevel());
}

std::string DisplaySettings::GetSelectedResolution() {
    if (platform::Display* display = Display()) FillSelectedResolution(*display);
    // Without a display and with nothing chosen the text is "0x0".
    return platform::FormatInt(selectedRes[0]) + "x" + platform::FormatInt(selectedRes[1]);
}

void DisplaySettings::ApplySelectedResolution() {
    platform::Display* display = Display();
    if (!display) return;
    FillSelectedResolution(*display);
    display->SetResolution(selectedRes[0], selectedRes[1], display->fullScreen());
}

void DisplaySettings::ChangeSelectedResolution(bool increase) {
    platform::Display* display = Display();
    if (!display) return;
    const std::vector<platform::Resolution>& list = display->resolutions();
    if (list.empty()) return;
    FillSelectedResolution(*display);
    const auto found = std::find(list.begin(), list.end(), platform::Resolution{selectedRes[0], selectedRes[1]});
    // A choice missing from the list counts as entry 0, so an increase from it selects entry 1.
    const int32_t index = found == list.end() ? 0 : static_cast<int32_t>(found - list.begin());
    // The ends do not wrap: with three entries, an increase at index 2 gives clamp(3, 0, 2) = 2
    // and the choice stays.
    const int32_t next = std::clamp(index + (increase ? 1 : -1), 0, static_cast<int32_t>(list.size()) - 1);
    selectedRes = {list[static_cast<std::size_t>(next)].width, list[static_cast<std::size_t>(next)].height};
}

}  // namespace nyxGame
