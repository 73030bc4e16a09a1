// The game: loads its content, starts in the first scene of its list
// ("00-bootstrap", whose global object brings up the game's services) and
// runs frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/GameTypes.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/physics/Physics.h"
#include "platform/store/PreferenceStore.h"
#include "platform/core/Registry.h"
#include "platform/audio/Audio.h"
#include "platform/render/Display.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/content/SceneLoader.h"

namespace {

struct Options {
    std::string content = "game/content";
    std::string dataDir;  // empty: the user's data folder
    bool headless = false;
    int frames = -1;
    uint64_t seed = 12345;
    std::string screenshot;
    std::string inputScript;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: murkhall [--content DIR] [--data-dir DIR] [--headless] [--frames N] [--seed N]\n"
                 "                [--screenshot FILE] [--input-script FILE]\n"
                 "  --content DIR   the game's content folder (default game/content)\n"
                 "  --data-dir DIR  where the saved games and settings are kept\n"
                 "                  (default: the user's data folder)\n"
                 "  --screenshot FILE  render off-screen and save the last frame as a PNG\n"
                 "  --input-script FILE  play a scripted input timeline (headless)\n"
                 "  --headless      no window, no sound: fixed frame time\n"
                 "  --frames N      stop after N frames\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--content") {
            if (!next(o.content)) return false;
        } else if (a == "--screenshot") {
            if (!next(o.screenshot)) return false;
            o.headless = true;
        } else if (a == "--input-script") {
            if (!next(o.inputScript)) return false;
        } else if (a == "--data-dir") {
            if (!next(o.dataDir) || o.dataDir.empty()) return false;
        } else if (a == "--frames") {
            if (!next(v)) return false;
            auto n = platform::ParseInt(v);
            if (!n || *n < 0) return false;
            o.frames = *n;
        } else if (a == "--seed") {
            if (!next(v)) return false;
            auto n = platform::ParseInt64(v);
            if (!n) return false;
            o.seed = static_cast<uint64_t>(*n);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        return 2;
    }
    murkhall::registerAllTypes(platform::Registry::Instance());
    if (!opt.dataDir.empty()) platform::PreferenceStore::SetDataDirectory(opt.dataDir);

    platform::EngineConfig config;
    config.seed = opt.seed;
    config.realClock = !opt.headless;
    platform::Engine engine(config);
    auto& content = engine.AddService<platform::Content>(engine);
    std::string error;
    if (!content.Open(opt.content, error)) {
        std::fprintf(stderr, "murkhall: cannot start: %s\n", error.c_str());
        return 2;
    }
    // The platform services, windowed or headless. The display is the source
    // of the screen size; the interface draws into a window or off screen.
    engine.AddService<platform::Display>(engine);
    platform::GuiServiceSettings gui;
    gui.window = !opt.headless;
    gui.render = !opt.headless || !opt.screenshot.empty();
    auto& guiService = engine.AddService<platform::GuiService>(gui);
    platform::InputSettings inputSettings;
    inputSettings.backend = opt.headless ? platform::InputBackend::Scripted : platform::InputBackend::Sdl;
    auto& input = engine.AddService<platform::Input>(engine, inputSettings);
    input.LoadAxes(opt.content + "/input/axes.json");
    if (!opt.inputScript.empty() && !input.LoadScript(opt.inputScript)) {
        std::fprintf(stderr, "murkhall: cannot start: the input script %s cannot be read\n", opt.inputScript.c_str());
        return 2;
    }
    platform::AudioSettings audioSettings;
    audioSettings.backend = opt.headless ? platform::AudioBackend::Recording : platform::AudioBackend::Mixer;
    engine.AddService<platform::Audio>(engine, audioSettings);
    auto& loader = engine.AddService<platform::SceneLoader>(engine, content);
    engine.AddService<platform::PhysicsWorld>(engine);
    const platform::Content::SceneEntry* first = content.SceneAt(0);
    if (!first) {
        std::fprintf(stderr, "murkhall: cannot start: %s/content.json lists no scene\n", opt.content.c_str());
        return 2;
    }
    const std::string firstName = first->name;
    if (!loader.LoadScene(0)) {
        std::fprintf(stderr, "murkhall: cannot start: the scene %s cannot be loaded\n", first->path.c_str());
        return 2;
    }
    platform::Log::Info("Scene " + firstName + " loaded.");
    int frames = opt.frames >= 0 ? opt.frames : (opt.headless ? 600 : -1);
    for (int i = 0; frames < 0 || i < frames; ++i) {
        engine.Step();
        if (engine.quitRequested()) break;
    }
    int status = 0;
    if (!opt.screenshot.empty()) {
        if (guiService.Capture(opt.screenshot)) {
            platform::Log::Info("Saved the last frame to " + opt.screenshot + ".");
        } else {
            std::fprintf(stderr, "murkhall: the frame could not be saved to %s\n", opt.screenshot.c_str());
            status = 1;
        }
    }
    engine.Quit();
    platform::Log::Info("Stopped after " + platform::FormatInt(static_cast<int64_t>(engine.time().frameCount)) + " frames.");
    return status;
}
