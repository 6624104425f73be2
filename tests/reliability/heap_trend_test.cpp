// The soak's heap measure: a least-squares trend kept in constant space, so that a run of any
// length does not itself climb in the heap it watches.
#include "reliability/heap_trend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vzrel::HeapTrend;

HeapTrend trendOf(const std::vector<double>& ys) {
    HeapTrend trend;
    for (double y : ys) trend.add(y);
    return trend;
}

TEST(HeapTrend, SlopeAndGrowthOfASeries) {
    struct Case {
        const char* name;
        std::vector<double> ys;
        double slope, growth;
    };
    const std::vector<Case> cases = {
        {"one figure", {4026}, 0, 0},
        {"flat", {4026, 4026, 4026, 4026}, 0, 0},
        {"a climb", {5, 8, 11, 14, 17}, 3, 12},
        {"a saw with no climb but its ends", {0, 10, 0, 10}, 2, 10},
        {"a fall", {9, 7, 5}, -2, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeapTrend trend = trendOf(c.ys);
        EXPECT_EQ(trend.rounds(), c.ys.size());
        EXPECT_NEAR(trend.slope(), c.slope, 1e-12);
        EXPECT_NEAR(trend.growth(), c.growth, 1e-12);
    }
}

// The fault the soak had: its record of every round grew by 8 bytes a round, which its own
// measure then read as the viewer's heap climbing. Taking the measure over a heap nothing else
// touches must read flat.
TEST(HeapTrend, RecordingRoundsLeavesTheMeasuredHeapFlat) {
    HeapTrend trend;
    for (int r = 0; r < 20000; ++r) trend.add(double(vzrel::heapInUse()) / 1024);
    EXPECT_LT(trend.growth(), 16.0) << "KiB";
    EXPECT_LT(trend.slope() * 1024, 1.0) << "bytes a round";
}

}  // namespace
