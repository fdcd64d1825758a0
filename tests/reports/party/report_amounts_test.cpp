// Report sums in whole paise: each amount rounded half away from zero from its exact binary value,
// as the program's one amount rule does, on the quick path and off it.

#include "repositories/report_amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

TEST(ReportAmounts, EachAmountCountsInPaiseAsTheAmountRuleRoundsIt)
{
    struct Case {
        double rupees;
        qint64 paise;
    };
    const Case cases[] = {
        {0.0, 0},         {1180.55, 118055}, {-1180.55, -118055}, {0.125, 13}, {-0.125, -13},
        {2.675, 267},     // the double lies below the tie
        {1.005, 100},     {118000.5, 11800050}, {0.1 + 0.2, 30},   {1e12 + 0.01, 100000000000001},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report_amounts::Paise(c.rupees).paise(), c.paise) << c.rupees;

    // Stored amounts and thirds of a paisa alike agree with the exact rule.
    std::mt19937_64 random(20260415);
    for (int i = 0; i < 200000; ++i) {
        const qint64 whole = qint64(random() % 2000000000) - 1000000000;
        const double v = i % 2 ? double(whole) / 100.0 : double(whole) / 1000.0;
        ASSERT_EQ(report_amounts::Paise(v).paise(), std::llround(amounts::roundTo(v, 2) * 100.0)) << v;
    }

    // A column of amounts adds up to the paisa.
    report_amounts::Paise sum;
    for (int i = 0; i < 1000; ++i)
        sum += 0.1;
    EXPECT_EQ(sum.paise(), 10000);
    EXPECT_DOUBLE_EQ(sum.rupees(), 100.0);
}

} // namespace
