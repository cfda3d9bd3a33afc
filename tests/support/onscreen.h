#pragma once
// The real program on a display (under xvfb-run): a copy of it runs in a
// fresh folder, where it keeps its settings file; its windows are found,
// driven with real X input (xdotool) and photographed. Pictures go under
// <build>/test-pictures/.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "ui/canvas.h"

extern char** environ;

namespace onscreen {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a shell command and returns what it printed; exit status in *status.
inline std::string Shell(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class ProgramOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        std::string tmpl = (fs::temp_directory_path() / "vardelo-gui-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The program keeps its settings beside itself: run a copy here.
        fs::copy_file(fs::path(VARDELO_BUILD_DIR) / "vardelo", dir_ / "vardelo");
        pictures_ = fs::path(VARDELO_BUILD_DIR) / "test-pictures";
        fs::create_directories(pictures_);
    }

    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    void Launch() {
        const std::string exe = (dir_ / "vardelo").string();
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, environ), 0);
    }

    // The id of the program's visible window whose title matches the
    // regular expression `title`, waiting up to 15 s; empty if none.
    std::string WaitForWindow(const std::string& title = "^Vardelo Sorvanti$") {
        for (int i = 0; i < 150; ++i) {
            std::istringstream ids(Shell("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) + " --name '" +
                                         title + "' 2>/dev/null"));
            std::string id;
            if (ids >> id) return id;
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // Waits up to 15 s for the program to end; its exit status, or -1.
    int WaitForExit() {
        for (int i = 0; i < 150; ++i) {
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }

    // What the screen shows of window `id` ("root" for the whole screen),
    // kept as test-pictures/<name>.png.
    ui::TBitmap Photograph(const std::string& id, const std::string& name) {
        const fs::path png = pictures_ / (name + ".png");
        fs::remove(png);
        int rc = -1;
        Shell("import -window " + id + " " + png.string() + " 2>&1", &rc);
        ui::TBitmap shot;
        EXPECT_EQ(rc, 0) << name;
        EXPECT_TRUE(shot.LoadFromPng(png.string())) << name;
        return shot;
    }

    fs::path dir_;
    fs::path pictures_;
    pid_t pid_ = -1;
};

}  // namespace onscreen
