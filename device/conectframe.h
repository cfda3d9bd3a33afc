// The pure half of the device link: the device file's name, the line speed,
// the terminal settings and the decoding of one reply. No descriptor is
// touched here, so all of it can be checked without a port.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CONECT {

// Environment variable that moves the device files away from "/dev/ttyS",
// for the simulated device and for tests.
inline constexpr const char* TTY_PREFIX_VARIABLE = "VARDELO_TTY_PREFIX";
inline constexpr const char* DEFAULT_TTY_PREFIX = "/dev/ttyS";

// The value of VARDELO_TTY_PREFIX, or "/dev/ttyS" when it is unset or empty.
std::string TtyPrefix();

// The prefix followed by the decimal text of Port - 1: port 1 is "<prefix>0",
// port 0 is "<prefix>-1" (which names no device).
std::string DeviceFileName(std::string_view prefix, uint8_t port);

// Bytes of one reply: two per device input, then the trailing byte.
constexpr size_t FrameSize(int inputs) { return inputs > 0 ? size_t(inputs) * 2 + 1 : 1; }

// The values of `inputs` device inputs from the start of a reply, input 0
// first, each an unsigned 16-bit number sent low byte first. False, with
// `values` untouched, when fewer than 2 × inputs bytes are given. Bytes after
// the values (the trailing byte) are never part of any value.
bool DecodeFrame(const uint8_t* bytes, size_t size, int inputs, uint16_t* values);

// One value per display channel c = 0..N-1: the value of device input
// chans[c] when c names a display channel within the device's input count
// and chans[c] itself names an existing input (0..inputs-1); -1 otherwise.
// Display channels beyond the map get -1 as well, so no entry of the map can
// make this read outside `inputValues`.
void MapChannels(int32_t N, const std::vector<int16_t>& chans, int inputs,
                 const uint16_t* inputValues, int32_t* values);

// A map entry as the link keeps it: entries that a 16-bit input number cannot
// hold become -1 (they name no input) instead of wrapping round onto one.
int16_t MapEntry(int32_t input);

// The configured rate if the terminal interface has a speed for it, else the
// nearest speed it has (the lower one of two at equal distance). A rate of 0
// or below is no rate: the link's default, 38400, is used.
int32_t NearestStandardRate(int32_t baudRate);
// The terminal speed constant of a rate that NearestStandardRate returns.
speed_t SpeedConstant(int32_t standardRate);

// The port settings the link applies: receiver on, modem lines ignored,
// 8 data bits, no parity, one stop bit, no hardware flow control; raw input
// and output (no echo, no line editing, no translation of CR or NL, no
// software flow control, no signals), since the samples are raw bytes and
// VMIN and VTIME work only outside line-editing mode; VMIN 0 and VTIME 10,
// so a read returns with the bytes that have come or after 1.0 s with none.
void ConfigurePort(termios& t, speed_t speed);

}  // namespace CONECT
