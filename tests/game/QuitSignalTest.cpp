// The game binary, run headless as a player would, is sent SIGTERM or SIGINT
// in the lantern hall: it ends through its quit step, whose save is the one
// that writes the profile's slot list, once.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Starts the game, waits until the hall is lit, sends the signal and gives
// back all it wrote and its exit status.
std::string RunUntilSignalled(int signal, const std::string& dataDir, int& status) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string root = NYX_SOURCE_ROOT;
        const std::string content = root + "/game/content";
        const std::string script = root + "/game/content/input/headless-demo.json";
        execl(NYX_GAME_BINARY, NYX_GAME_BINARY, "--headless", "--frames", "2000000000", "--content", content.c_str(),
              "--data-dir", dataDir.c_str(), "--input-script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    bool sent = false;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        // The hall's lantern reports its frames once the room runs.
        if (!sent && text.find("The lantern flickers.") != std::string::npos) {
            kill(child, signal);
            sent = true;
        }
    }
    close(out[0]);
    if (!sent) kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return text;
}

}  // namespace

TEST(QuitSignalTest, ASignalEndsTheGameThroughItsQuitSaveOnce) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(c.name);
        const fs::path data = fs::path(::testing::TempDir()) / ("murkhall-signal-" + std::string(c.name));
        fs::remove_all(data);
        int status = -1;
        const std::string out = RunUntilSignalled(c.signal, data.string(), status);
        ASSERT_TRUE(WIFEXITED(status)) << "the game died of its signal instead of quitting:\n" << out;
        EXPECT_EQ(WEXITSTATUS(status), 0) << out;
        EXPECT_EQ(Occurrences(out, "[info] Ending on " + std::string(c.name) + "."), 1u) << out;
        EXPECT_EQ(Occurrences(out, "[info] Stopped after "), 1u) << out;
        EXPECT_EQ(Occurrences(out, "[warning]") + Occurrences(out, "[error]"), 0u) << out;
        // Only the quit save writes the slot list in this run.
        platform::PreferenceStore saved((data / platform::PreferenceStore::kFileName).string());
        EXPECT_TRUE(saved.HasKey("profile.0.slots")) << out;
    }
}
