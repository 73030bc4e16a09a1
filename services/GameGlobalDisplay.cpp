// The global object's chosen resolution, full-screen flag and graphics
// quality, stored per profile straight in the provider.

#include <algorithm>
#include <string>

#include "platform/render/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "services/GameGlobal.h"

namespace nyxGame {

namespace {

// The provider keys of one profile's four screen settings, built together so that loading and
// saving use the same names.
struct GfxKeys {
    std::string fullScreen, width, height, quality;
};

// Profile 2 gives "2.fullscr", "2.res.w", "2.res.h" and "2.gfx". DeleteProfile removes these keys
// through its own suffix list, so a key added here has to be added there too.
GfxKeys KeysOf(int32_t profile) {
    const std::string p = platform::FormatInt(profile);
    return {p + ".fullscr", p + ".res.w", p + ".res.h", p + ".gfx"};
}

platform::Display* DisplayOf(GameGlobal& g) {
    platform::Display* d = g.engine().GetService<platform::Display>();
    if (!d) platform::Log::Warning("There is no display service; the screen settings cannot be used.", &g);
    return d;
}

// Nothing chosen yet: the choice starts at the current screen size.
void FillSelectedResolution(GameGlobal& g, const platform::Display& d) {
    // A width of 0 alone marks that nothing is chosen; the height is not looked at.
    if (g.selectedRes[0] == 0) g.selectedRes = {d.width(), d.height()};
}

}  // namespace

// Reads the active profile's settings, with the display's current values as defaults, and applies
// them at once. A choice made but not yet applied is replaced.
void GameGlobal::LoadGFXSettings() {
    platform::Display* display = DisplayOf(*this);
    LoadSaveProviderBase* provider = loadSaveProvider.Get();
    if (!display || !provider) return;
    const GfxKeys keys = KeysOf(loadSaveProfileIdx);
    const bool fullScreen = provider->GetBool(keys.fullScreen, display->fullScreen());
    int32_t width = provider->GetInt(keys.width, display->width());
    int32_t height = provider->GetInt(keys.height, display->height());
    // A stored size of zero or less is no screen size: switching to it would
    // leave the game without a usable screen, so the current one is kept.
    if (width <= 0 || height <= 0) {
        // Both sides are replaced together: a stored 1280 by 0 on a 1920 by 1080 screen gives 1920
        // by 1080, not a mix of the two.
        width = display->width();
        height = display->height();
    }
    selectedRes = {width, height};
    int32_t quality = provider->GetInt(keys.quality, display->qualityLevel());
    // The level is an index into the quality names. With three names 0 to 2 are valid, so a stored
    // 3 leaves the current level in place.
    if (quality < 0 || quality >= static_cast<int32_t>(display->qualityNames().size())) {
        quality = display->qualityLevel();
    }
    display->SetResolution(width, height, fullScreen);
    display->SetQualityLevel(quality);
}

// Stores the chosen resolution, which may not be applied yet, but the full-screen flag and quality
// the display has now. A stored 0 by 0 is read by LoadGFXSettings as the current screen size.
void GameGlobal::SafeGFXSettings() {
    platform::Display* display = DisplayOf(*this);
    LoadSaveProviderBase* provider = loadSaveProvider.Get();
    if (!display || !provider) return;
    const GfxKeys keys = KeysOf(loadSaveProfileIdx);
    provider->SetBool(keys.fullScreen, display->fullScreen());
    provider->SetInt(keys.width, selectedRes[0]);
    provider->SetInt(keys.height, selectedRes[1]);
    provider->SetInt(keys.quality, display->qualityLevel());
}

std::string GameGlobal::GetSelectedResolution() {
    if (platform::Display* display = DisplayOf(*this)) FillSelectedResolution(*this, *display);
    return platform::FormatInt(selectedRes[0]) + "x" + platform::FormatInt(selectedRes[1]);
}

void GameGlobal::ApplySelectedResolution() {
    platform::Display* display = DisplayOf(*this);
    if (!display) return;
    FillSelectedResolution(*this, *display);
    display->SetResolution(selectedRes[0], selectedRes[1], display->fullScreen());
}

void GameGlobal::ChangeSelectedResolution(bool increase) {
    platform::Display* display = DisplayOf(*this);
    if (!display) return;
    const std::vector<platform::Resolution>& list = display->resolutions();
    // An empty list has to end here: the clamp below would get an upper bound of -1 under its
    // lower bound of 0.
    if (list.empty()) return;
    FillSelectedResolution(*this, *display);
    const auto found = std::find(list.begin(), list.end(), platform::Resolution{selectedRes[0], selectedRes[1]});
    // A size that is not in the list counts as entry 0, so increasing picks entry 1 and decreasing
    // picks entry 0.
    const int32_t index = found == list.end() ? 0 : static_cast<int32_t>(found - list.begin());
    // The choice stops at the ends instead of wrapping: in a list of four, increasing from index 3
    // gives 4, which is cut back to 3. Only the choice moves; ApplySelectedResolution switches the
    // screen.
    const int32_t next = std::clamp(index + (increase ? 1 : -1), 0, static_cast<int32_t>(list.size()) - 1);
    selectedRes = {list[static_cast<std::size_t>(next)].width, list[static_cast<std::size_t>(next)].height};
}

}  // namespace nyxGame
