#pragma once
// Crash tests of the preference store: a forked child prepares a save, pauses
// inside the save's transaction and is killed there with SIGKILL.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/store/PreferenceStore.h"

namespace testsupport {

// `prepare` runs in the child before the pause is armed, `save` with it armed.
// Succeeds when the child reached the inside of its save and died of SIGKILL
// there. The caller's own store connection must be closed before this.
inline ::testing::AssertionResult KillInsideSave(const std::function<void()>& prepare,
                                                 const std::function<void()>& save) {
    int ready[2];
    if (pipe(ready) != 0) return ::testing::AssertionFailure() << "no pipe";
    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "no fork";
    if (child == 0) {
        close(ready[0]);
        prepare();
        platform::PreferenceStore::SetSaveHook([&] {
            const char c = 'x';
            if (write(ready[1], &c, 1) != 1) _exit(2);
            for (;;) pause();
            return true;
        });
        save();
        _exit(3);  // only when the pause never came
    }
    close(ready[1]);
    char c = 0;
    const ssize_t got = read(ready[0], &c, 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "the child was lost";
    if (got != 1) return ::testing::AssertionFailure() << "the child never reached the inside of its save";
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        return ::testing::AssertionFailure() << "the child did not die of SIGKILL";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
