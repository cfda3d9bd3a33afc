// simdevice: a simulated data-acquisition device on a pseudo-terminal.
//
// It prints the path of the terminal's device end and then answers the
// acquisition protocol there: for each request byte 0x55 one unsigned 16-bit
// value per input, low byte first, then one trailing byte (the low 8 bits of
// the number of the request). Bytes other than 0x55 are ignored. It ends on
// SIGTERM, SIGINT or SIGHUP, and when the process that started it goes away,
// removing its --link symlink.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/simdevice/heartmodel.h"

namespace {

constexpr uint8_t kRequest = 0x55;
constexpr int kDefaultInputs = 4;  // the link's default "ChannelsQuantityReal"

volatile sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

struct Options {
    int inputs = kDefaultInputs;
    std::string link;
    std::string script;
    simdevice::ModelOptions model;
    long dropEvery = 0;   // 0: never
    long delayUs = 0;
    long stopAfter = -1;  // -1: never
    std::string count;
};

void Usage(FILE* to) {
    std::fputs(
        "usage: simdevice [--inputs N] [--link PATH] [--noise] [--notch] [--seed S]\n"
        "                 [--script FILE] [--drop-every K] [--delay-ms D] [--delay-us U]\n"
        "                 [--stop-after K] [--count FILE]\n"
        "  --inputs N      values per reply, 1..255 (default 4)\n"
        "  --link PATH     make PATH a symbolic link to the device end (removed at exit)\n"
        "  --noise         add sensor noise to the heart signals\n"
        "  --notch         give the arterial pulse a dicrotic notch\n"
        "  --seed S        seed of the beat-to-beat variation and the noise (default 1)\n"
        "  --script FILE   play the frames of FILE (one line of values per request, repeated)\n"
        "  --drop-every K  leave every K-th request unanswered\n"
        "  --delay-ms D    answer each request D milliseconds late\n"
        "  --delay-us U    answer each request U microseconds late (a line's own pace)\n"
        "  --stop-after K  answer no request after the K-th\n"
        "  --count FILE    keep the number of replies sent so far in FILE\n",
        to);
}

[[noreturn]] void Fail(const std::string& message, int status = 2) {
    std::fprintf(stderr, "simdevice: %s\n", message.c_str());
    std::exit(status);
}

long WholeNumber(const char* option, const char* text, long min, long max) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno != 0 || v < min || v > max)
        Fail(std::string(option) + " wants a whole number from " + std::to_string(min) + " to " +
             std::to_string(max) + ", not \"" + text + "\"");
    return v;
}

Options ParseArguments(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Fail(a + " wants a value");
            return argv[++i];
        };
        if (a == "--inputs") o.inputs = int(WholeNumber("--inputs", value(), 1, 255));
        else if (a == "--link") {
            o.link = value();
            if (o.link.empty()) Fail("--link wants a path");
        }
        else if (a == "--script") o.script = value();
        else if (a == "--noise") o.model.noise = true;
        else if (a == "--notch") o.model.notch = true;
        else if (a == "--seed") o.model.seed = uint32_t(WholeNumber("--seed", value(), 0, UINT32_MAX));
        else if (a == "--drop-every") o.dropEvery = WholeNumber("--drop-every", value(), 1, LONG_MAX);
        else if (a == "--delay-ms") o.delayUs = WholeNumber("--delay-ms", value(), 0, 3600000) * 1000;
        else if (a == "--delay-us") o.delayUs = WholeNumber("--delay-us", value(), 0, 3600000000L);
        else if (a == "--stop-after") o.stopAfter = WholeNumber("--stop-after", value(), 0, LONG_MAX);
        else if (a == "--count") {
            o.count = value();
            if (o.count.empty()) Fail("--count wants a path");
        }
        else if (a == "--help" || a == "-h") {
            Usage(stdout);
            std::exit(0);
        } else {
            Usage(stderr);
            Fail("unknown argument \"" + a + "\"");
        }
    }
    return o;
}

// Points `link` at `target`. An existing symbolic link (left by a device that
// was killed) is replaced; anything else there is left alone and refused.
void MakeLink(const std::string& link, const std::string& target) {
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
        Fail("\"" + link + "\" exists and is not a symbolic link", 1);
    const std::string temp = link + ".simdevice-" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    if (::symlink(target.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), link.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        Fail("cannot make the link \"" + link + "\": " + why, 1);
    }
}

// Removes the link only while it still points at this device's terminal.
void RemoveLink(const std::string& link, const std::string& target) {
    if (link.empty()) return;
    std::vector<char> buf(target.size() + 2);
    const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
    if (n >= 0 && std::string(buf.data(), size_t(n)) == target) ::unlink(link.c_str());
}

bool Stopping(pid_t parent) { return gStop != 0 || ::getppid() != parent; }

// Sleeps until `us` microseconds after `from`, in steps of at most 50 ms so
// that a signal or the parent's end cuts it short.
void Pause(const timespec& from, long us, pid_t parent) {
    timespec end = from;
    end.tv_sec += time_t(us / 1000000);
    end.tv_nsec += (us % 1000000) * 1000;
    if (end.tv_nsec >= 1000000000L) {
        end.tv_sec += 1;
        end.tv_nsec -= 1000000000L;
    }
    while (!Stopping(parent)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long left = (long long)(end.tv_sec - now.tv_sec) * 1000000000LL + (end.tv_nsec - now.tv_nsec);
        if (left <= 0) return;
        timespec step = end;
        if (left > 50000000LL) {
            step = now;
            step.tv_nsec += 50000000L;
            if (step.tv_nsec >= 1000000000L) {
                step.tv_sec += 1;
                step.tv_nsec -= 1000000000L;
            }
        }
        ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &step, nullptr);
    }
}

// Writes a whole reply. A host that has stopped reading for a second loses it.
void Send(int fd, const std::vector<uint8_t>& bytes, pid_t parent) {
    size_t sent = 0;
    while (sent < bytes.size() && !Stopping(parent)) {
        const ssize_t r = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (r > 0) {
            sent += size_t(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN) return;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 1000) <= 0) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseArguments(argc, argv);
    const pid_t parent = ::getppid();

    std::vector<std::vector<uint16_t>> script;
    if (!options.script.empty()) {
        try {
            script = simdevice::LoadScript(options.script);
        } catch (const std::exception& e) {
            Fail("script \"" + options.script + "\": " + e.what());
        }
    }

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        Fail(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno), 1);
    const char* slaveName = ::ptsname(master);
    if (slaveName == nullptr) Fail(std::string("no device end: ") + std::strerror(errno), 1);
    const std::string slavePath = slaveName;

    // The device keeps its own end open: the host opens and closes the port
    // for each recording, and with no end open at all the terminal would
    // report a hang-up to every read here.
    const int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) Fail("cannot open \"" + slavePath + "\": " + std::strerror(errno), 1);
    termios t{};
    if (::tcgetattr(slave, &t) == 0) {
        // Raw until the host sets its own mode: no echo of the replies back to
        // the device, no translation of CR and NL inside the values.
        t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
        t.c_oflag &= ~tcflag_t(OPOST);
        t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
        t.c_cflag |= CS8;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        ::tcsetattr(slave, TCSANOW, &t);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    // The count only grows, so each one is written over the last.
    const int countFile = options.count.empty() ? -1 : ::open(options.count.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!options.count.empty() && countFile < 0)
        Fail("cannot write \"" + options.count + "\": " + std::strerror(errno), 1);
    long replies = 0;

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // A reply delay below a millisecond stands for the line's own pace; the
    // default slack of a sleeping thread (50 us) would blur it.
    if (options.delayUs > 0) ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);

    if (!options.link.empty()) MakeLink(options.link, slavePath);
    std::printf("%s\n", slavePath.c_str());
    std::fflush(stdout);

    simdevice::HeartModel model(options.model);
    const auto started = std::chrono::steady_clock::now();
    long requests = 0;
    std::vector<uint16_t> values(size_t(options.inputs));
    std::vector<uint8_t> reply(size_t(options.inputs) * 2 + 1);

    while (!Stopping(parent)) {
        pollfd p{master, POLLIN, 0};
        const int ready = ::poll(&p, 1, 200);
        if (ready <= 0) continue;
        uint8_t in[256];
        const ssize_t n = ::read(master, in, sizeof in);
        timespec received{};
        ::clock_gettime(CLOCK_MONOTONIC, &received);
        if (n <= 0) {
            // No host end open (EIO) or nothing after all: wait a little.
            if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) break;
            ::usleep(20000);
            continue;
        }
        for (ssize_t i = 0; i < n && !Stopping(parent); ++i) {
            if (in[i] != kRequest) continue;
            ++requests;
            if (options.stopAfter >= 0 && requests > options.stopAfter) continue;
            if (options.dropEvery > 0 && requests % options.dropEvery == 0) continue;
            // Requests that came together are answered one delay apart.
            if (options.delayUs > 0) {
                Pause(received, options.delayUs, parent);
                ::clock_gettime(CLOCK_MONOTONIC, &received);
            }

            if (!script.empty()) {
                const std::vector<uint16_t>& frame = script[size_t((requests - 1) % long(script.size()))];
                for (size_t k = 0; k < values.size(); ++k) values[k] = k < frame.size() ? frame[k] : 0;
            } else {
                const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                model.Sample(t, options.inputs, values.data());
            }
            for (size_t k = 0; k < values.size(); ++k) {
                reply[2 * k] = uint8_t(values[k] & 0xFF);
                reply[2 * k + 1] = uint8_t(values[k] >> 8);
            }
            reply.back() = uint8_t(requests & 0xFF);
            Send(master, reply, parent);
            if (countFile >= 0) {
                const std::string text = std::to_string(++replies) + "\n";
                if (::pwrite(countFile, text.data(), text.size(), 0) < 0) Fail("cannot write the count", 1);
            }
        }
    }

    RemoveLink(options.link, slavePath);
    if (countFile >= 0) ::close(countFile);
    ::close(slave);
    ::close(master);
    return 0;
}
