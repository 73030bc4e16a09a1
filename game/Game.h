#pragma once
// The running game: its content opened, the platform services brought up
// (in a window, or headless with a fixed frame time, scripted input, a
// recording audio backend and an off-screen renderer) and the first scene
// of the content's list loaded. The executable and the tests start it the
// same way.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Engine;
class GuiService;
}  // namespace platform

namespace murkhall {

struct GameOptions {
    std::string content = "game/content";
    std::string dataDir;  // empty: the user's data folder
    bool headless = false;
    // Headless runs draw only when asked (a screenshot, a test looking at the frame).
    bool render = true;
    uint64_t seed = 12345;
    std::string inputScript;  // a scripted input timeline (headless)
    // A scene of the content's list to go to once the start-up scene is up.
    std::string scene;
    // The game server's base address for this run; empty: the setting
    // (kServerSetting), and with none set the game plays offline.
    std::string server;
    // A headless run that stops at a count of frames goes on past it while
    // the sign-in's requests are in flight, for at most this many real
    // seconds, so that a short run still ends its sign-in; 0: no wait.
    double signInWait = 15.0;
};

// The preference that holds the game server's address.
inline constexpr const char* kServerSetting = "GameServer";

class Game {
public:
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Opens the content, adds the services and loads the first scene.
    // False, with the reason for the player, when the game cannot start.
    bool Start(std::string& error);
    // Steps frames (a negative count: until a quit is asked); stops early on a
    // quit, and on SIGINT or SIGTERM once EndOnSignals was called. Headless,
    // a count is followed by the wait for the sign-in (signInWait).
    void Run(int frames);
    // From now on SIGINT and SIGTERM end the running frames at the end of a
    // frame, so the game ends through Stop (and its quit save) as on a quit.
    static void EndOnSignals();
    // Ends the run: every component hears of the quit.
    void Stop();

    platform::Engine& engine() { return *engine_; }
    platform::GuiService& gui() { return *gui_; }

private:
    void StartServerSignIn();
    // One frame; false when the run is to end (a quit, a signal).
    bool StepFrame();
    void WaitForSignIn();

    GameOptions options_;
    std::unique_ptr<platform::Engine> engine_;
    platform::GuiService* gui_ = nullptr;
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace murkhall
