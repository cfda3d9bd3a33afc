// The real program on a display, for tests that drive it as a person does
// (xdotool's XTest clicks and typing) and look at what it shows.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

extern char** environ;

#include <filesystem>
#include <string>

namespace onscreen {

// Runs a shell command and returns what it printed; exit status in *status.
inline std::string Shell(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// A new temporary folder "<prefix>-XXXXXX" holding a copy of the program,
// which keeps its settings beside itself; empty when it cannot be made.
inline std::filesystem::path CopyOfProgram(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    std::error_code ec;
    fs::copy_file(fs::path(VARDELO_BUILD_DIR) / "vardelo", fs::path(tmpl) / "vardelo", ec);
    return ec ? fs::path() : fs::path(tmpl);
}

// Starts the copy of the program in `dir` with this process's environment,
// in the folder `cwd` when one is given (else in this process's); its
// process id, or -1.
inline pid_t Launch(const std::filesystem::path& dir, const std::filesystem::path& cwd = {}) {
    const std::string exe = (dir / "vardelo").string();
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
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
