// The game: loads its content, starts in the first scene of its list
// ("00-bootstrap", whose global object brings up the game's services) and
// runs frames.
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/Game.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/gui/GuiService.h"
#include "platform/net/WebRequests.h"
#include "platform/store/PreferenceStore.h"

namespace {

// What the command line asked for. Settings in `game` are handed to the Game constructor; the
// others are read by main itself.
struct Options {
    murkhall::GameOptions game;
    // -1 means that no count was given, because 0 is a count the user may ask for.
    int frames = -1;
    std::string screenshot;
    bool printServer = false;
    // Kept apart from savedServer because an empty URL is a valid request: it clears the setting.
    bool saveServer = false;
    std::string savedServer;
};

// Goes to stderr, while main prints the server setting to stdout, so a script can capture the
// setting alone. The 600 frames named in this text are set in main, so change both together.
void Usage() {
    std::fprintf(stderr,
                 "usage: murkhall [--content DIR] [--data-dir DIR] [--headless] [--frames N] [--seed N]\n"
                 "                [--screenshot FILE] [--input-script FILE] [--scene NAME] [--server URL]\n"
                 "       murkhall [--data-dir DIR] --save-server URL | --configured-server\n"
                 "  --content DIR   the game's content folder (default game/content)\n"
                 "  --data-dir DIR  where the saved games and settings are kept (default\n"
                 "                  $XDG_DATA_HOME/murkhall, else ~/.local/share/murkhall)\n"
                 "  --headless      no window, no sound: fixed frame time, scripted input\n"
                 "  --frames N      stop after N frames (default: 600 headless; in a window,\n"
                 "                  until it is closed)\n"
                 "  --seed N        the random seed (default 12345)\n"
                 "  --screenshot FILE  save the last frame as a PNG, in a window or headless\n"
                 "  --input-script FILE  play a scripted input timeline (headless; see\n"
                 "                  docs/input-scripts.md)\n"
                 "  --scene NAME    go to that scene of the content once the start-up scene is up\n"
                 "  --server URL    the game server for this run (https, or http on 127.0.0.1);\n"
                 "                  without it the saved setting is used, and with none the\n"
                 "                  game plays offline\n"
                 "  --save-server URL  keep URL as the game server setting (empty: none) and exit\n"
                 "  --configured-server  print the game server setting and exit\n");
}

// Stops with false at the first unknown option or unusable value. Options before it have already
// been stored by then, so the result may be used only after true. A repeated option keeps its last
// value.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value as well, so the loop does not read it again as an option. It
        // takes whatever argument follows, even one that starts with dashes.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.game.headless = true;
        } else if (a == "--content") {
            if (!next(o.game.content)) return false;
        } else if (a == "--screenshot") {
            if (!next(o.screenshot)) return false;
        } else if (a == "--scene") {
            if (!next(o.game.scene) || o.game.scene.empty()) return false;
        } else if (a == "--input-script") {
            if (!next(o.game.inputScript)) return false;
        } else if (a == "--server") {
            if (!next(o.game.server) || !platform::WebRequests::IsAllowedAddress(o.game.server)) return false;
        } else if (a == "--save-server") {
            if (!next(o.savedServer)) return false;
            // An empty URL skips the address check because it stands for no server.
            if (!o.savedServer.empty() && !platform::WebRequests::IsAllowedAddress(o.savedServer)) return false;
            o.saveServer = true;
        } else if (a == "--configured-server") {
            o.printServer = true;
        } else if (a == "--data-dir") {
            if (!next(o.game.dataDir) || o.game.dataDir.empty()) return false;
        } else if (a == "--frames") {
            if (!next(v)) return false;
            auto n = platform::ParseInt(v);
            // Zero passes, and text that does not parse as a number is refused along with negative
            // counts.
            if (!n || *n < 0) return false;
            o.frames = *n;
        } else if (a == "--seed") {
            if (!next(v)) return false;
            auto n = platform::ParseInt64(v);
            if (!n) return false;
            // A negative seed is accepted and wraps to the unsigned range: -1 becomes
            // 18446744073709551615.
            o.game.seed = static_cast<uint64_t>(*n);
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
    // The settings options finish here, before a Game is built. Saving comes first, so when both
    // are given the setting is printed after the change. Saving alone prints it too.
    if (opt.saveServer || opt.printServer) {
        // The folder is chosen before this function first asks for the shared store.
        if (!opt.game.dataDir.empty()) platform::PreferenceStore::SetDataDirectory(opt.game.dataDir);
        platform::PreferenceStore& settings = platform::PreferenceStore::Shared();
        if (opt.saveServer) {
            if (opt.savedServer.empty()) {
                settings.DeleteKey(murkhall::kServerSetting);
            } else {
                settings.SetString(murkhall::kServerSetting, opt.savedServer);
            }
            if (!settings.Save()) {
                std::fprintf(stderr, "murkhall: the game server setting could not be saved\n");
                return 1;
            }
        }
        const std::string server = settings.GetString(murkhall::kServerSetting);
        // With no server set nothing is printed, not even an empty line, and the exit status is
        // still 0.
        if (!server.empty()) std::printf("%s\n", server.c_str());
        return 0;
    }
    // A headless run draws only for a screenshot.
    opt.game.render = !opt.game.headless || !opt.screenshot.empty();
    // The options are passed at construction, so `render` has to be settled by this point.
    murkhall::Game game(opt.game);
    // An interrupt or a termination ends the game as a quit does, saving once.
    murkhall::Game::EndOnSignals();
    std::string error;
    if (!game.Start(error)) {
        std::fprintf(stderr, "murkhall: cannot start: %s\n", error.c_str());
        return 2;
    }
    // A count from the command line wins, 0 included. Otherwise a headless run gets 600 frames,
    // and a windowed one passes -1 and runs until it is closed.
    game.Run(opt.frames >= 0 ? opt.frames : (opt.game.headless ? 600 : -1));
    int status = 0;
    // The picture is taken before Stop, while the game's gui is still running. A failed capture
    // only changes the exit status to 1; the game is still stopped in the normal way. Status 2 is
    // kept for bad arguments and a failed start.
    if (!opt.screenshot.empty()) {
        if (game.gui().Capture(opt.screenshot)) {
            platform::Log::Info("Saved the last frame to " + opt.screenshot + ".");
        } else {
            std::fprintf(stderr, "murkhall: the frame could not be saved to %s\n", opt.screenshot.c_str());
            status = 1;
        }
    }
    game.Stop();
    return status;
}
