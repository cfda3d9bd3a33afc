// A shell command run for its output, for the display tests and the timed
// programs that drive the X server and the program from outside (xdotool,
// xprop, xwininfo, import). Needs no test framework.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace testsupport {

// Runs `cmd` with /bin/sh and returns what it printed on standard output,
// without the line feeds and spaces at its end (a window id or name reads
// as it is). Its exit status in *status when asked (-1 when a signal ended
// it or it could not be run).
inline std::string Shell(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = ::pclose(p);
    if (status) *status = rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace testsupport
