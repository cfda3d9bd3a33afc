// An X server of the tests' own: Xvfb with a 1280 x 1024 screen at 24 bits,
// reached through its local socket only. The server takes the first display
// number that is free when it starts and holds it (-displayfd: it writes the
// number once it takes connections), so servers started at the same moment,
// from one build folder or from several, never share a display. It does not
// reset when its last client leaves (-noreset): a client that connects while
// it resets may be turned away, as a program started right after the last
// one was killed would be. The display
// test launcher (with_xvfb) starts one for each display test program; a test
// that must see its display go away starts one of its own with this class
// and stops or kills it. Needs no test framework.
//
// The server dies with the thread that started it (PR_SET_PDEATHSIG), so a
// test program killed by a time-out leaves no server behind: start it from
// a thread that outlives its use (the main thread, or a test's body).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { Stop(); }

    // Starts the server and waits until it takes connections, up to
    // `seconds` (a busy machine may take several). False when it did not
    // come up; Error() then tells why, with what the server printed.
    bool Start(double seconds = 60) {
        Stop();
        error_.clear();
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return Failed("cannot make a pipe");
        // What the server prints goes to a file in memory, read only when it
        // fails: a pipe nobody reads would stop it once full.
        const int printed = ::memfd_create("xvfb-output", MFD_CLOEXEC);
        // The arguments are made before fork: the child of a program with
        // threads may only call what is safe in a signal handler.
        const std::string fd = std::to_string(ready[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                              "-nolisten", "tcp", "-noreset", nullptr};
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);  // the parent is already gone
            ::fcntl(ready[1], F_SETFD, 0);  // the one descriptor the server keeps
            if (printed >= 0) {
                ::dup2(printed, 1);
                ::dup2(printed, 2);
            }
            ::execvp(argv[0], const_cast<char**>(argv));
            ::_exit(127);
        }
        ::close(ready[1]);
        if (pid_ < 0) {
            ::close(ready[0]);
            if (printed >= 0) ::close(printed);
            return Failed("cannot fork");
        }
        // The display number and a line feed; nothing when the server ends.
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{ready[0], POLLIN, 0};
            const int r = ::poll(&p, 1, int(left.count()));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            char c = 0;
            if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(ready[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            Stop();
            std::string said;
            if (printed >= 0) {
                char buf[4096];
                const ssize_t n = ::pread(printed, buf, sizeof buf, 0);
                if (n > 0) said.assign(buf, size_t(n));
                ::close(printed);
            }
            return Failed("Xvfb did not come up within " + std::to_string(int(seconds)) + " s" +
                          (said.empty() ? std::string() : ":\n" + said));
        }
        if (printed >= 0) ::close(printed);
        display_ = ":" + number;
        return true;
    }

    // The display name (":N"); empty while no server runs.
    const std::string& Display() const { return display_; }
    // The server's process; -1 while none runs.
    pid_t Pid() const { return pid_; }
    const std::string& Error() const { return error_; }

    // Ends the server (SIGTERM; SIGKILL when it is still there after 10 s)
    // and waits until it is gone. Also after the server was killed from
    // outside.
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() >= end) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        pid_ = -1;
        display_.clear();
    }

private:
    bool Failed(const std::string& why) {
        error_ = why;
        return false;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace testsupport
