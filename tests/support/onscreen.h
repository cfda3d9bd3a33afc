// The real program on a display (under xvfb-run), for tests that drive it as
// a person does (xdotool's XTest clicks and typing) and look at what it
// shows: a copy of it runs in a fresh folder, where it keeps its settings
// file; its windows are found and photographed. Pictures go under
// <build>/test-pictures/.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/program_copy.h"
#include "ui/canvas.h"

namespace onscreen {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::FileText;

// A test with the program on the screen: its copy in a folder of its own,
// started by Launch and killed at the end if it still runs.
class ProgramOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        dir_ = CopyOfProgram("vardelo-gui");
        ASSERT_FALSE(dir_.empty());
        pictures_ = std::filesystem::path(VARDELO_BUILD_DIR) / "test-pictures";
        std::filesystem::create_directories(pictures_);
    }

    void TearDown() override { CleanUp(pid_, dir_); }

    // Starts the copy, in `folder` when one is given (else in the test's).
    void Launch(const std::filesystem::path& folder = {}) {
        pid_ = onscreen::Launch(dir_, folder);
        ASSERT_GT(pid_, 0);
    }

    // The id of the program's visible window whose title matches the
    // regular expression `title`, waiting up to 15 s; empty if none.
    // (xdotool matches the title or the process unless told --all.)
    std::string WaitForWindow(const std::string& title = "^Vardelo Sorvanti$") {
        for (int i = 0; i < 150; ++i) {
            std::istringstream ids(Shell("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                                         " --name '" + title + "' 2>/dev/null"));
            std::string id;
            if (ids >> id) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    // What the screen shows of window `id` ("root" for the whole screen),
    // kept as test-pictures/<name>.png.
    ui::TBitmap Photograph(const std::string& id, const std::string& name) {
        const std::filesystem::path png = pictures_ / (name + ".png");
        std::filesystem::remove(png);
        int rc = -1;
        Shell("import -window " + id + " " + png.string() + " 2>&1", &rc);
        ui::TBitmap shot;
        EXPECT_EQ(rc, 0) << name;
        EXPECT_TRUE(shot.LoadFromPng(png.string())) << name;
        return shot;
    }

    std::filesystem::path dir_;
    std::filesystem::path pictures_;
    pid_t pid_ = -1;
};

}  // namespace onscreen
