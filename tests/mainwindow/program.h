// The whole program without a display: a fresh temporary folder standing for
// the executable's, the 24 windows created as at start, and the scripted
// person answering whatever waits for one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "ui/testing.h"
#include "workstation/unit1.h"

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshFolder("vardelo-mw");
        ASSERT_FALSE(dir_.empty());
        ui::Application.ResetForTesting();
        SetExeNameForTesting((dir_ / "vardelo").string());
    }

    void TearDown() override {
        ui::Application.DestroyForms();
        ui::Application.ResetForTesting();
        SetExeNameForTesting("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Program start up to the message loop: title and windows.
    void Start() { CreateProgramWindows(); }
    // The message loop's first round: the main window is shown (FormShow).
    void Show() { ui::Application.Run(); }

    // Calibration that leaves raw values as they are, on every channel.
    static void UseIdentityCalibration() {
        for (int ch = 1; ch <= 4; ++ch) {
            Form1->aCH[ch] = 0;
            Form1->bCH[ch] = 1;
        }
    }

    // Opens `path` through the Open command, its dialog answered with it and
    // nothing else asked.
    void OpenThroughDialog(const std::string& path) {
        script_.ExpectOpenDialog(path);
        Form1->OpenClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
    }

    std::string IniPath() const { return (dir_ / "Vardelo.ini").string(); }
    void WriteIni(const std::string& text) const { std::ofstream(IniPath(), std::ios::binary) << text; }
    std::string ReadIni() const { return testsupport::FileText(IniPath()); }

    // The file as sections of (key, value) pairs in file order.
    using Section = std::vector<std::pair<std::string, std::string>>;
    std::map<std::string, Section> IniSections() const {
        std::map<std::string, Section> out;
        std::istringstream in(ReadIni());
        std::string line, section;
        while (std::getline(in, line)) {
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                section = line.substr(1, line.size() - 2);
                out[section];
            } else if (auto eq = line.find('='); eq != std::string::npos) {
                out[section].emplace_back(line.substr(0, eq), line.substr(eq + 1));
            }
        }
        return out;
    }
    std::string IniValue(const std::string& section, const std::string& key) const {
        const auto sections = IniSections();
        auto it = sections.find(section);
        if (it == sections.end()) return "<missing>";
        for (const auto& [k, v] : it->second)
            if (k == key) return v;
        return "<missing>";
    }

    std::filesystem::path dir_;
    ui::testing::Script script_;
};
