// The replay's rules as plain functions: pacing interval, end of the
// recording, where a step continues the sweep.

#include <gtest/gtest.h>

#include "workstation/replay.h"

namespace {

TEST(ReplayRules, StepIntervalIsAtLeastOneMillisecond) {
    const struct { int32_t in, out; } cases[] = {{10, 10}, {1, 1}, {0, 1}, {-5, 1}, {10000000, 10000000}};
    for (const auto& c : cases) EXPECT_EQ(replay::StepInterval(c.in), c.out) << c.in;
}

TEST(ReplayRules, EndsAtTheStartOfTheLastRecord) {
    // A file of 5 records is 116 bytes; the last record starts at 88.
    const struct { int64_t position; bool ends; } cases[] = {
        {68, false}, {87, false}, {88, true}, {108, true}, {116, true}, {500, true}};
    for (const auto& c : cases) EXPECT_EQ(replay::EndsAfterStep(c.position, 116), c.ends) << c.position;
    // Too short to hold a record: any position ends it.
    EXPECT_TRUE(replay::EndsAfterStep(8, 16));
    EXPECT_TRUE(replay::EndsAfterStep(0, 0));
}

TEST(ReplayRules, AFullOrImpossibleSweepStartsAnew) {
    const struct { int32_t pointCount, nPoints; bool fresh; } cases[] = {
        {0, 4, false},     {3, 4, false},         {4, 4, true},  {9, 4, true},    {-1, 4, true},
        {0, 0, false},     {1, 0, true},          {0, -3, false}, {9999, 10000, false},
        {10000, 10000, true}, {9999, 50000, false}, {10000, 50000, true}};
    for (const auto& c : cases)
        EXPECT_EQ(replay::StartsNewSweep(c.pointCount, c.nPoints), c.fresh) << c.pointCount << " of " << c.nPoints;
}

}  // namespace
