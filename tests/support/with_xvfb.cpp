// with_xvfb PROGRAM [ARGUMENT...]: runs a display test program on an X
// server of its own, as ctest runs every program of the "gui" label, so that
// runs of the display tests can go on at the same time (scripts/test, a
// developer's own run, CI's clone; from one build folder or several) and
// nothing relies on a display that is already there.
//
// The program runs with DISPLAY naming the server and VARDELO_TEST_PICTURES
// naming a fresh folder for the pictures of this run. When it ends, the
// pictures are kept as <build>/test-pictures/<name>/ (the program's name
// without "test_"), in place of the last run's, and the server is stopped;
// so is whatever the program started and left running. The exit status is
// the program's (128 + the signal when one ended it).
//
// The launcher is the parent of both the server and the program, and both
// are killed when it dies: a run that ctest kills for its time-out leaves
// no server behind. SIGINT, SIGTERM and SIGHUP are passed on to the program.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/xserver.h"

namespace {

namespace fs = std::filesystem;

volatile sig_atomic_t gProgram = 0;

void PassOn(int sig) {
    if (gProgram > 0) ::kill(pid_t(gProgram), sig);
}

// Run folders are ".<name>.<launcher's pid>"; those of launchers that were
// killed before they could keep them are removed.
void RemoveAbandonedRuns(const fs::path& pictures, const std::string& name) {
    std::error_code ec;
    const std::string prefix = "." + name + ".";
    for (const fs::directory_entry& e : fs::directory_iterator(pictures, ec)) {
        const std::string f = e.path().filename().string();
        if (f.rfind(prefix, 0) != 0) continue;
        const std::string pid = f.substr(prefix.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::kill(pid_t(std::stol(pid)), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
}

// The run's pictures take the place of the last run's: a rename when there
// are none (or an empty folder), else an exchange, after which the run's
// folder holds the old ones.
void Keep(const fs::path& run, const fs::path& kept) {
    std::error_code ec;
    if (fs::is_empty(run, ec)) {
        fs::remove(run, ec);
        return;
    }
    if (::rename(run.c_str(), kept.c_str()) != 0 &&
        ::renameat2(AT_FDCWD, run.c_str(), AT_FDCWD, kept.c_str(), RENAME_EXCHANGE) != 0) {
        std::fprintf(stderr, "with_xvfb: the pictures stay in %s: %s\n", run.c_str(), std::strerror(errno));
        return;
    }
    fs::remove_all(run, ec);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: with_xvfb PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    std::string name = fs::path(argv[1]).filename().string();
    if (name.rfind("test_", 0) == 0) name.erase(0, 5);

    testsupport::XServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "with_xvfb: %s\n", server.Error().c_str());
        return 2;
    }
    ::setenv("DISPLAY", server.Display().c_str(), 1);

    const fs::path pictures = fs::path(VARDELO_BUILD_DIR) / "test-pictures";
    const fs::path run = pictures / ("." + name + "." + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(run, ec);
    if (ec) {
        std::fprintf(stderr, "with_xvfb: cannot make %s: %s\n", run.c_str(), ec.message().c_str());
        return 2;
    }
    RemoveAbandonedRuns(pictures, name);
    ::setenv("VARDELO_TEST_PICTURES", run.c_str(), 1);

    struct sigaction sa{};
    sa.sa_handler = PassOn;
    ::sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);

    const pid_t parent = ::getpid();
    const pid_t program = ::fork();
    if (program < 0) {
        std::perror("with_xvfb: fork");
        return 2;
    }
    if (program == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        // A process group of its own, so that what it leaves running can be
        // found and ended.
        ::setpgid(0, 0);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
        ::execvp(argv[1], argv + 1);
        std::fprintf(stderr, "with_xvfb: cannot run %s: %s\n", argv[1], std::strerror(errno));
        ::_exit(127);
    }
    ::setpgid(program, program);
    gProgram = program;

    int status = 0;
    while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    gProgram = 0;
    ::kill(-program, SIGKILL);
    server.Stop();
    Keep(run, pictures / name);

    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "with_xvfb: %s ended by signal %d (%s)\n", argv[1], WTERMSIG(status),
                     strsignal(WTERMSIG(status)));
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
