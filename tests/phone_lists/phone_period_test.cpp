#include "models/document_list_filters.h"
#include "cubit/document_list/sale_time_filter.h"

#include <gtest/gtest.h>

// The days each period of the sale filter sheet covers, on awkward days.
TEST(PhonePeriodDays, EachPeriodCoversItsWholeDaysAcrossMonthsAndYears)
{
    struct Case {
        const char* name;
        SaleTimeFilter period;
        QDate today;
        QDate from;
        QDate to;
    };
    const Case cases[] = {
        {"today", SaleTimeFilter::today, QDate(2024, 2, 29), QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {"month of a leap February", SaleTimeFilter::thisMonth, QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"month of a plain February", SaleTimeFilter::thisMonth, QDate(2025, 2, 28), QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {"month of December", SaleTimeFilter::thisMonth, QDate(2025, 12, 31), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {"week on a Sunday", SaleTimeFilter::thisWeek, QDate(2026, 3, 15), QDate(2026, 3, 9), QDate(2026, 3, 15)},
        {"week on a Monday", SaleTimeFilter::thisWeek, QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 22)},
        {"week across two months (Thursday the 2nd)", SaleTimeFilter::thisWeek, QDate(2026, 4, 2), QDate(2026, 3, 30), QDate(2026, 4, 5)},
        {"week across two years", SaleTimeFilter::thisWeek, QDate(2026, 1, 1), QDate(2025, 12, 29), QDate(2026, 1, 4)},
        {"week ending in a leap day", SaleTimeFilter::thisWeek, QDate(2032, 2, 26), QDate(2032, 2, 23), QDate(2032, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto days = SaleTimeFilterDays::of(c.period, c.today);
        ASSERT_TRUE(days);
        EXPECT_EQ(days->from, c.from);
        EXPECT_EQ(days->to, c.to);
        if (c.period == SaleTimeFilter::thisWeek) {
            EXPECT_EQ(days->from.dayOfWeek(), 1);
            EXPECT_EQ(days->to.dayOfWeek(), 7);
        }
        // The list's last bound is the last second of the last day, so that day is kept whole.
        DocumentListFilters f;
        f.toDay = days->to;
        EXPECT_EQ(f.toBound(), QDateTime(c.to, QTime(23, 59, 59)));
    }
    EXPECT_FALSE(SaleTimeFilterDays::of(SaleTimeFilter::custom, QDate(2026, 3, 15)));
}

// "Apply Filters": every period but a custom range applies its own days, also when it was left
// as the sheet opened with it; a custom range is checked first.
TEST(PhonePeriodDays, AnAppliedPeriodCarriesItsDaysAndACustomRangeIsChecked)
{
    const QDate today(2024, 2, 10);
    const SaleFilterResult month = applySaleFilter(SaleTimeFilter::thisMonth, std::nullopt, std::nullopt, std::nullopt, today);
    EXPECT_EQ(month.fromDay, QDate(2024, 2, 1));
    EXPECT_EQ(month.toDay, QDate(2024, 2, 29));
    // Stale days of an earlier choice give way to the period's own.
    const SaleFilterResult week = applySaleFilter(SaleTimeFilter::thisWeek, QDate(2023, 1, 1), QDate(2023, 1, 2), QStringLiteral("firm-1"), today);
    EXPECT_EQ(week.fromDay, QDate(2024, 2, 5));
    EXPECT_EQ(week.toDay, QDate(2024, 2, 11));
    EXPECT_EQ(week.firmId, QStringLiteral("firm-1"));
    EXPECT_FALSE(applySaleFilter(SaleTimeFilter::today, std::nullopt, std::nullopt, QString(), today).firmId);

    struct Check {
        std::optional<QDate> from, to;
        std::optional<QString> problem;
    };
    const Check checks[] = {
        {std::nullopt, std::nullopt, QStringLiteral("Please select both from and to dates")},
        {QDate(2024, 2, 1), std::nullopt, QStringLiteral("Please select both from and to dates")},
        {std::nullopt, QDate(2024, 2, 1), QStringLiteral("Please select both from and to dates")},
        {QDate(2024, 2, 2), QDate(2024, 2, 1), QStringLiteral("From date cannot be after to date")},
        {QDate(2024, 2, 1), QDate(2024, 2, 1), std::nullopt},
        {QDate(2024, 1, 31), QDate(2024, 2, 29), std::nullopt},
    };
    for (const Check& c : checks) {
        EXPECT_EQ(saleFilterProblem(SaleTimeFilter::custom, c.from, c.to), c.problem);
        EXPECT_FALSE(saleFilterProblem(SaleTimeFilter::thisMonth, c.from, c.to));
    }
    const SaleFilterResult custom = applySaleFilter(SaleTimeFilter::custom, QDate(2024, 1, 31), QDate(2024, 2, 3), std::nullopt, today);
    EXPECT_EQ(custom.fromDay, QDate(2024, 1, 31));
    EXPECT_EQ(custom.toDay, QDate(2024, 2, 3));
}
