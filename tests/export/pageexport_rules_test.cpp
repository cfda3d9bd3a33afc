// The export's rules as plain functions: the form a name asks for, the text
// lines, and which stored records belong to the samples in memory.

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "workstation/export.h"

namespace {

using pageexport::TPageForm;

TEST(PageExportRules, FormByExtensionInAnyCase) {
    const struct { const char* name; TPageForm form; } cases[] = {
        {"/a/page.txt", TPageForm::Text},          {"page.TXT", TPageForm::Text},
        {"page.tXt", TPageForm::Text},             {"/a/page.dat", TPageForm::ShortRecording},
        {"page.Dat", TPageForm::ShortRecording},   {"page.txt.dat", TPageForm::ShortRecording},
        {"page.csv", TPageForm::None},             {"page", TPageForm::None},
        {"/a.txt/page", TPageForm::None},          {"page.", TPageForm::None},
        {"page.text", TPageForm::None},            {"", TPageForm::None},
    };
    for (const auto& c : cases) EXPECT_EQ(pageexport::FormOf(c.name), c.form) << c.name;
}

TEST(PageExportRules, LinesIgnoreTheLocaleAndTheCountIsKeptInRange) {
    auto data = std::make_unique<TData>();
    data->PointCount = 2;
    const double t[] = {0.001, 123456.5}, v1[] = {-0.5, 1e-7}, v2[] = {1e20, -0.0};
    for (int i = 0; i < 2; ++i) {
        data->SampleTime[i] = t[i];
        data->SampleValue1[i] = v1[i];
        data->SampleValue2[i] = v2[i];
        data->SampleValue3[i] = 1.0 / 3;
        data->SampleValue4[i] = i;
    }
    // 0.5 of a day is noon; 23:59:59.9996 rounds to the next midnight.
    const double stop = (86400 - 0.0004) / 86400;
    const std::vector<std::string> expected = {
        "12:00:00", "0.001\t-0.5\t1E20\t0.333333333333333\t0", "123456.5\t1E-7\t0\t0.333333333333333\t1", "00:00:00"};
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string before = saved ? saved : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "C");
    EXPECT_EQ(pageexport::PageLines(*data, 0.5, stop), expected);
    std::setlocale(LC_ALL, before.c_str());

    data->PointCount = -3;
    EXPECT_EQ(pageexport::PageLines(*data, 0.5, 0.5).size(), 2u);
    data->PointCount = TData::Capacity + 5;
    EXPECT_EQ(pageexport::PageLines(*data, 0.5, 0.5).size(), std::size_t(TData::Capacity) + 2);
}

TEST(PageExportRules, FindsTheLastRunOfRecordsWithTheSamplesTimes) {
    std::vector<SampleRecord> recs;
    for (uint32_t ms : {0u, 250u, 500u, 750u, 1000u, 250u, 500u}) recs.push_back({ms, {}});
    const int64_t n = int64_t(recs.size());
    const struct {
        std::vector<double> times;
        int64_t first;
    } cases[] = {
        {{0.25, 0.5}, 5},          // the last run wins
        {{0.75, 1.0}, 3},          // inside
        {{0, 0.25, 0.5}, 0},       // from the first record
        {{1.0, 0.25, 0.5}, 4},     // ending at the last
        {{0.5, 0.75, 1.5}, -1},    // no run
        {{}, -1},                  // nothing to find
        {std::vector<double>(8, 0.0), -1},  // more samples than records
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageexport::FindRecordRun(recs.data(), n, c.times.data(), int32_t(c.times.size())), c.first)
            << c.times.size();
}

}  // namespace
