#include "device/conectlink.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

#include "runtime/files.h"
#include "runtime/inifile.h"
#include "ui/dialogs.h"

namespace CONECT {

int32_t HCOM = -1;
int32_t AVAILSIZE = 0;
int32_t REALSIZE = 0;
uint8_t PORT = uint8_t(DEFAULT_PORT);
int32_t BAUDRATE = DEFAULT_BAUDRATE;
uint8_t CHANNELSQUANTITYREAL = uint8_t(DEFAULT_CHANNELSQUANTITYREAL);
std::vector<int16_t> CHANS;

namespace {

constexpr const char* kSettingsFileName = "Vardelo.ini";

// Reads up to `want` bytes into `buf`. With VMIN 0 and VTIME 10 each read
// returns what has arrived, or 0 after 1.0 s of silence, which ends the
// reading. Returns the bytes read, or -1 when a read fails.
int32_t ReadReply(int fd, uint8_t* buf, int32_t want) {
    int32_t got = 0;
    while (got < want) {
        const ssize_t r = ::read(fd, buf + got, size_t(want - got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += int32_t(r);
    }
    return got;
}

int32_t WriteRequest(int fd) {
    const uint8_t request = STARTBYTE;
    for (;;) {
        const ssize_t r = ::write(fd, &request, 1);
        if (r < 0 && errno == EINTR) continue;
        return int32_t(r);
    }
}

}  // namespace

std::string DaqSettingsFileName() { return rt::ExtractFilePath(EXENAME) + kSettingsFileName; }

void READDAQSETTINGS(int32_t channelsDefault) {
    const rt::TIniFile ini(DaqSettingsFileName());
    PORT = uint8_t(ini.ReadInteger(DAQPATH, "Port", DEFAULT_PORT));
    BAUDRATE = ini.ReadInteger(DAQPATH, "BaudRate", DEFAULT_BAUDRATE);
    CHANNELSQUANTITYREAL = uint8_t(ini.ReadInteger(DAQPATH, "ChannelsQuantityReal", channelsDefault));
}

bool INITCONECT(int32_t N, const int32_t* Map) {
    READDAQSETTINGS();
    // One connection at a time: a second opening must not leak the first.
    DONECONECT();

    const std::string name = DeviceFileName(TtyPrefix(), PORT);
    int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    if (fd >= 0 && ::tcgetattr(fd, &t) != 0) {
        // Not a terminal: nothing there can speak the serial protocol.
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        HCOM = -1;
        ui::ShowMessage("Cannot Open Port!");
        return false;
    }
    HCOM = fd;
    // Opened non-blocking only so that the open cannot hang on modem lines;
    // the reads rely on VMIN and VTIME and must block.
    ::fcntl(HCOM, F_SETFL, 0);
    ConfigurePort(t, SpeedConstant(NearestStandardRate(BAUDRATE)));
    ::tcsetattr(HCOM, TCSANOW, &t);
    ::tcflush(HCOM, TCIFLUSH);

    CHANS.assign(size_t(N > 0 ? N : 0), -1);
    if (Map != nullptr)
        for (size_t c = 0; c < CHANS.size(); ++c) CHANS[c] = MapEntry(Map[c]);

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return true;
}

bool GETRES(int32_t N, int32_t* Values) {
    if (HCOM < 0) {
        REALSIZE = -1;
        return false;
    }
    // The count is read at each exchange: the setup dialog may change it
    // while the port is open.
    const int inputs = CHANNELSQUANTITYREAL;
    std::array<uint8_t, FrameSize(255)> frame{};

    // Whatever waits in the input now is the rest of an earlier reply that
    // came too late; left there it would shift this reply by its length.
    ::tcflush(HCOM, TCIFLUSH);

    AVAILSIZE = 1;
    REALSIZE = WriteRequest(HCOM);
    if (REALSIZE < 1) return false;

    // The values and the trailing byte are asked for in one go: a reply that
    // arrives whole costs one read. Only the values must be there; the
    // trailing byte is waited for as long as a value would be, and dropped.
    const int32_t got = ReadReply(HCOM, frame.data(), 2 * inputs + 1);
    if (got < 2 * inputs) {
        AVAILSIZE = 2 * inputs;
        REALSIZE = got;
        return false;
    }
    AVAILSIZE = 1;
    REALSIZE = got - 2 * inputs;

    std::array<uint16_t, 255> inputValues{};
    DecodeFrame(frame.data(), size_t(2 * inputs), inputs, inputValues.data());
    if (Values != nullptr) MapChannels(N, CHANS, inputs, inputValues.data(), Values);
    return true;
}

void DONECONECT() {
    if (HCOM >= 0) ::close(HCOM);
    HCOM = -1;
}

}  // namespace CONECT
