// The whole program with a small recording open: record k of a fixture holds
// TimeMs (k - 1) * StepMs and the raw values k, 2k, -k, 100 + k, so channel 1
// of a sample names the record it came from. Shared by the replay and page
// export tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "tests/support/file_contents.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

class RecordingTest : public ProgramTest {
protected:
    static constexpr int64_t After(int64_t k) { return 8 + 20 * k; }  // position after record k

    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->NPoints = 4;
        Form1->TimerWorkInterval = 1;
        for (int ch = 1; ch <= 4; ++ch) {
            Form1->aCH[ch] = 0;
            Form1->bCH[ch] = 1;
            Form1->Smooth[ch] = false;
        }
    }

    static SampleRecord Record(int k, uint32_t stepMs) { return {uint32_t(k - 1) * stepMs, {k, 2 * k, -k, 100 + k}}; }

    // A recording of n records with its (empty) event file, so Open asks
    // nothing; start time 06:00:00, stop time 18:00:00.
    std::string MakeRecording(const std::string& name, int n, uint32_t stepMs = 250) {
        std::vector<SampleRecord> records;
        for (int k = 1; k <= n; ++k) records.push_back(Record(k, stepMs));
        const std::string path = (dir_ / (name + ".dat")).string();
        rec::WriteRecordingFile(path, 0.25, records.data(), n, 0.75);
        rec::WriteEventFile((dir_ / (name + ".evt")).string(), TPhysEvent{});
        return path;
    }

    void Open(const std::string& path) {
        script_.ExpectOpenDialog(path);
        Form1->OpenClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
        ASSERT_TRUE(Form1->DataStream);
    }

    // Channel 1 of samples 1..PointCount: the records they came from.
    std::vector<int> SweepRecords() const {
        std::vector<int> out;
        for (int i = 0; i < Form1->Fragment.PointCount; ++i) out.push_back(int(Form1->Fragment.SampleValue1[i]));
        return out;
    }

    static std::string ReadFile(const std::string& path) { return testsupport::FileText(path); }
};
