// Devices for the link tests: the simulated device program, started and
// stopped by the test, and a bare pseudo-terminal whose device side the test
// plays by hand, byte by byte.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/conectframe.h"

inline std::string SimDevicePath() { return std::string(VARDELO_BUILD_DIR) + "/simdevice"; }

inline double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Waits up to `ms` for `fd` to become readable.
inline bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// The device link's ports named `prefix` + N (CONECT::TTY_PREFIX_VARIABLE)
// while it lives; afterwards the variable holds what it held before, or is
// unset again.
class TtyPrefix {
public:
    explicit TtyPrefix(const std::string& prefix) {
        if (const char* p = ::getenv(CONECT::TTY_PREFIX_VARIABLE)) saved_ = p;
        ::setenv(CONECT::TTY_PREFIX_VARIABLE, prefix.c_str(), 1);
    }
    TtyPrefix(const TtyPrefix&) = delete;
    TtyPrefix& operator=(const TtyPrefix&) = delete;
    ~TtyPrefix() {
        if (saved_) ::setenv(CONECT::TTY_PREFIX_VARIABLE, saved_->c_str(), 1);
        else ::unsetenv(CONECT::TTY_PREFIX_VARIABLE);
    }

private:
    std::optional<std::string> saved_;
};

// The simulator as a child process, its standard output and error on pipes.
class SimProcess {
public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { Stop(); }

    // Starts `program` (by default the simulator) with `args` and, unless it
    // ends first, waits for the first line it prints: the device end's path.
    // False when no line came within 5 s.
    bool Start(const std::vector<std::string>& args, const std::string& program = SimDevicePath()) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(out[1]);
            ::close(err[0]);
            ::close(err[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
        path_.clear();
        const auto t0 = std::chrono::steady_clock::now();
        char c = 0;
        // A loaded machine may take a while to start the program: wait for
        // the whole line, however long the pauses between its bytes, up to
        // the limit; stop early only when the program closed its output.
        while (SecondsSince(t0) < 5) {
            if (!WaitReadable(out_, 100)) continue;
            if (::read(out_, &c, 1) != 1) return false;
            if (c == '\n') return true;
            path_ += c;
        }
        return false;
    }

    // SIGTERM and wait; the exit status (or 128 + signal), -1 when not running.
    int Stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        return Wait();
    }

    // Waits for the process to end by itself; -1 when it has not within `ms`.
    int Wait(int ms = 5000) {
        if (pid_ <= 0) return -1;
        const auto t0 = std::chrono::steady_clock::now();
        int status = 0;
        for (;;) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) break;
            if (r < 0 || SecondsSince(t0) * 1000 > ms) return -1;
            ::usleep(10000);
        }
        pid_ = -1;
        if (out_ >= 0) ::close(out_);
        if (err_ >= 0) ::close(err_);
        out_ = err_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // What the process wrote to its standard error (call after it ended).
    std::string Errors() const { return errors_; }
    int Run(const std::vector<std::string>& args) {
        Start(args);
        char buf[512];
        ssize_t n;
        while (WaitReadable(err_, 2000) && (n = ::read(err_, buf, sizeof buf)) > 0) errors_.append(buf, size_t(n));
        return Wait();
    }

    const std::string& DevicePath() const { return path_; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string path_;
    std::string errors_;
};

// A pseudo-terminal whose master end the test works as the device. The link
// opens the device end through a symbolic link made by the test.
class FakeDevice {
public:
    FakeDevice() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
            const char* name = ::ptsname(master_);
            if (name != nullptr) slave_ = name;
        }
    }
    ~FakeDevice() {
        if (master_ >= 0) ::close(master_);
    }
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    bool Ok() const { return master_ >= 0 && !slave_.empty(); }
    const std::string& SlavePath() const { return slave_; }

    // The bytes the host sent within `ms`.
    std::vector<uint8_t> Received(int ms = 1500) {
        std::vector<uint8_t> bytes;
        uint8_t buf[64];
        if (!WaitReadable(master_, ms)) return bytes;
        ::usleep(20000);
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) bytes.assign(buf, buf + n);
        return bytes;
    }
    void Send(const std::vector<uint8_t>& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

private:
    int master_ = -1;
    std::string slave_;
};
