#include "game/Game.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "game/GameTypes.h"
#include "game/ServerSignIn.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/LinkOpener.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/net/WebRequests.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Physics.h"
#include "platform/render/Display.h"
#include "platform/store/PreferenceStore.h"

namespace murkhall {

namespace {

// Set by the handler, read by the frame loop: a handler may do no more.
volatile std::sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int signal) { quitSignal = signal; }

}  // namespace

void Game::EndOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() { Stop(); }

bool Game::Start(std::string& error) {
    registerAllTypes(platform::Registry::Instance());
    if (!options_.dataDir.empty()) platform::PreferenceStore::SetDataDirectory(options_.dataDir);

    platform::EngineConfig config;
    config.seed = options_.seed;
    config.realClock = !options_.headless;
    engine_ = std::make_unique<platform::Engine>(config);
    platform::Engine& engine = *engine_;
    auto& content = engine.AddService<platform::Content>(engine);
    if (!content.Open(options_.content, error)) return false;
    // The display is the source of the screen size; the interface and the
    // scene draw into a window or off screen.
    engine.AddService<platform::Display>(engine);
    platform::GuiServiceSettings gui;
    gui.window = !options_.headless;
    gui.render = !options_.headless || options_.render;
    gui_ = &engine.AddService<platform::GuiService>(gui);
    platform::InputSettings inputSettings;
    inputSettings.backend = options_.headless ? platform::InputBackend::Scripted : platform::InputBackend::Sdl;
    auto& input = engine.AddService<platform::Input>(engine, inputSettings);
    input.LoadAxes(options_.content + "/input/axes.json");
    if (!options_.inputScript.empty() && !input.LoadScript(options_.inputScript)) {
        error = "the input script " + options_.inputScript + " cannot be read";
        return false;
    }
    platform::AudioSettings audioSettings;
    audioSettings.backend = options_.headless ? platform::AudioBackend::Recording : platform::AudioBackend::Mixer;
    engine.AddService<platform::Audio>(engine, audioSettings);
    auto& loader = engine.AddService<platform::SceneLoader>(engine, content);
    engine.AddService<platform::PhysicsWorld>(engine);
    // Each scene's navigation mesh: the baked file beside it, else a bake at load.
    engine.AddService<platform::NavigationWorld>(engine).BakeOnSceneLoads(loader, content, {});
    const platform::Content::SceneEntry* first = content.SceneAt(0);
    if (!first) {
        error = options_.content + "/content.json lists no scene";
        return false;
    }
    const std::string firstName = first->name;
    if (!loader.LoadScene(0)) {
        error = "the scene " + first->path + " cannot be loaded";
        return false;
    }
    platform::Log::Info("Scene " + firstName + " loaded.");
    StartServerSignIn();
    if (!options_.scene.empty()) {
        // The start-up scene's global object stays; the named scene replaces the rest.
        if (!content.FindScene(options_.scene)) {
            error = "the content lists no scene " + options_.scene;
            return false;
        }
        loader.LoadSceneAsync(options_.scene);
    }
    started_ = true;
    return true;
}

// The sign-in runs beside the scenes, kept across their loads, from the
// first frame after the start-up scene.
void Game::StartServerSignIn() {
    platform::Engine& engine = *engine_;
    const std::string server =
        !options_.server.empty() ? options_.server : platform::PreferenceStore::Shared().GetString(kServerSetting);
    engine.AddService<platform::LinkOpener>(options_.headless);
    if (!server.empty()) {
        platform::WebSettings web;
        web.baseUrl = server;
        engine.AddService<platform::WebRequests>(web);
    }
    platform::SceneObject* host = engine.CreateObject("Game Server");
    engine.KeepAcrossScenes(*host);
    const platform::DeviceInfo device = platform::ReadDeviceInfo();
    host->AddComponent<ServerSignIn>()->Configure(
        {server, platform::PreferenceStore::DataDirectory(),
         {device.uniqueIdentifier, device.model, device.name, device.operatingSystem}});
}

void Game::Run(int frames) {
    if (!started_ || stopped_) return;
    for (int i = 0; frames < 0 || i < frames; ++i) {
        if (!StepFrame()) return;
    }
    if (frames >= 0 && options_.headless && options_.signInWait > 0) WaitForSignIn();
}

bool Game::StepFrame() {
    engine_->Step();
    if (engine_->quitRequested()) return false;
    if (const int signal = quitSignal; signal != 0) {
        platform::Log::Info(std::string("Ending on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ".");
        return false;
    }
    return true;
}

// A headless frame takes no real time, so a counted run can be over before
// the server has answered. Its frames go on, paced at the frame time, until
// the sign-in has ended or the cap of real time is reached.
void Game::WaitForSignIn() {
    const platform::Ref<ServerSignIn> signIn = engine_->FindObjectOfType<ServerSignIn>();
    if (!signIn || !signIn->underWay()) return;
    const std::string cap = platform::FormatDouble(options_.signInWait) + " s";
    platform::Log::Info("Game server: the frames are done; waiting for the sign-in (at most " + cap + ").");
    const auto pace = std::chrono::duration<double>(engine_->config().frameTime);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(options_.signInWait));
    while (signIn && signIn->underWay()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            platform::Log::Warning("Game server: the sign-in did not end within " + cap + "; stopping without it.");
            return;
        }
        if (!StepFrame()) return;
        std::this_thread::sleep_for(pace);
    }
}

void Game::Stop() {
    if (!started_ || stopped_) return;
    stopped_ = true;
    engine_->Quit();
    platform::Log::Info("Stopped after " + platform::FormatInt(static_cast<int64_t>(engine_->time().frameCount)) +
                        " frames.");
}

}  // namespace murkhall
