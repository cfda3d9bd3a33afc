// A copy of the real program started as a person starts it, for the display
// tests and the timed programs that drive it from outside: a copy of the
// executable in a fresh folder, where it keeps its settings file, started in
// a folder of the caller's choosing. Needs no test framework.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

#include <filesystem>
#include <string>

#include "tests/support/fresh_folder.h"
#include "tests/support/shell.h"

namespace onscreen {

using testsupport::Shell;

// A new temporary folder "<prefix>-XXXXXX" holding a copy of the program,
// which keeps its settings beside itself; empty when it cannot be made.
inline std::filesystem::path CopyOfProgram(const std::string& prefix) {
    const std::filesystem::path dir = testsupport::FreshFolder(prefix);
    if (dir.empty()) return {};
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(VARDELO_BUILD_DIR) / "vardelo", dir / "vardelo", ec);
    return ec ? std::filesystem::path() : dir;
}

// Starts the copy of the program in `dir` with this process's environment,
// in the folder `cwd` when one is given (else in this process's), its
// standard error going to the file `errors` when one is given; its process
// id, or -1.
inline pid_t Launch(const std::filesystem::path& dir, const std::filesystem::path& cwd = {},
                    const std::filesystem::path& errors = {}) {
    const std::string exe = (dir / "vardelo").string();
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (!errors.empty()) posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Kills the program when it still runs and removes its folder.
inline void CleanUp(pid_t& pid, const std::filesystem::path& dir) {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

}  // namespace onscreen
