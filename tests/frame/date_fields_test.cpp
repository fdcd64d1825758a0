/*
 * Checks how the date widgets turn a chosen day or period into exact moments, mostly through
 * static functions that take their dates as arguments and so do not depend on the clock. Periods
 * and ranges run from midnight to the last millisecond of the closing day, which keeps that whole
 * day inside. The picker tests then feed days into a dialog or field and read its summary, buttons
 * and callbacks; there each step builds on the state left by the one before.
 */
#include "widgets/common/date_fields.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Gives local time, midnight unless a time is passed, so expected values compare in the same zone
// as the dates under test.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

} // namespace

TEST(DatePresets, EveryPeriodRunsFromTheFirstMomentToTheEndOfItsLastDay)
{
    const QDate today(2025, 2, 13); // a Thursday
    struct Case {
        const char* name;
        QDateTime start;
        QDateTime end;
    };
    // From Thursday the 13th the week reaches back to Monday the 10th and on to Sunday the 16th;
    // February falls in the quarter from January to March.
    const Case cases[] = {
        {"Today", at(2025, 2, 13), at(2025, 2, 13, 23, 59, 59, 999)},
        {"Yesterday", at(2025, 2, 12), at(2025, 2, 12, 23, 59, 59, 999)},
        {"This Week", at(2025, 2, 10), at(2025, 2, 16, 23, 59, 59, 999)},
        {"This Month", at(2025, 2, 1), at(2025, 2, 28, 23, 59, 59, 999)},
        {"This Quarter", at(2025, 1, 1), at(2025, 3, 31, 23, 59, 59, 999)},
        {"This Year", at(2025, 1, 1), at(2025, 12, 31, 23, 59, 59, 999)},
    };
    for (const Case& c : cases) {
        const auto r = DateFilterPeriods::rangeFor(QString::fromLatin1(c.name), today);
        // Stops the test here if a name is unknown, since the next lines dereference the result.
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->start, c.start) << c.name;
        EXPECT_EQ(r->end, c.end) << c.name;
    }
    // "Custom" has no dates of its own, so the caller gets no range and must handle that.
    EXPECT_FALSE(DateFilterPeriods::rangeFor(QStringLiteral("Custom"), today));
    // A leap February and a Sunday (the week still starts on the Monday before).
    EXPECT_EQ(DateFilterPeriods::rangeFor(QStringLiteral("This Month"), QDate(2024, 2, 29))->end, at(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(DateFilterPeriods::rangeFor(QStringLiteral("This Week"), QDate(2025, 2, 16))->start, at(2025, 2, 10));
    EXPECT_EQ(DateFilterPeriods::names().size(), 7);
}

TEST(DateRangePicker, TwoClicksMakeARangeAndOnlyThenApplyIsOffered)
{
    SfDateRangePickerDialog dialog(std::nullopt, QDate(2020, 1, 1), QDate(2030, 1, 1));
    EXPECT_EQ(dialog.summaryText(), QStringLiteral("Select a date range"));
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    dialog.pickDay(QDate(2025, 3, 5));
    EXPECT_EQ(dialog.summaryText(), QStringLiteral("Mar 5, 2025  →  Select end date"));
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    // March 1 does not become the end of a backward range: it replaces March 5 as the start, and
    // the end is still open.
    dialog.pickDay(QDate(2025, 3, 1)); // earlier than the start: starts over
    EXPECT_FALSE(dialog.canApply());
    dialog.pickDay(QDate(2025, 3, 9));
    EXPECT_EQ(dialog.summaryText(), QStringLiteral("Mar 1, 2025  →  Mar 9, 2025"));
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    // A click on the calendar itself goes the same way.
    emit dialog.calendar()->clicked(QDate(2025, 4, 2));
    EXPECT_EQ(dialog.summaryText(), QStringLiteral("Apr 2, 2025  →  Select end date"));
}

TEST(DateRangePicker, TheFieldReportsTheWholeLastDay)
{
    // The picker works in plain days; this step widens them to moments, and without it the end
    // would be midnight at the start of March 9.
    const auto [start, end] = SfDateRangePickerWidget::reportedRange({QDate(2025, 3, 1), QDate(2025, 3, 9)});
    EXPECT_EQ(start, at(2025, 3, 1));
    EXPECT_EQ(end, at(2025, 3, 9, 23, 59, 59, 999));
    // A sale stamped in the evening of the last day falls inside the range.
    EXPECT_LE(at(2025, 3, 9, 21, 15), end);

    EXPECT_EQ(SfDateRangePickerWidget::rangeText(start, end, QStringLiteral("From Date - To Date")),
              QStringLiteral("Mar 1, 2025 - Mar 9, 2025"));
    // One known end is enough for a text of its own, so the empty placeholder passed here does not
    // show.
    EXPECT_EQ(SfDateRangePickerWidget::rangeText(start, std::nullopt, {}), QStringLiteral("From Mar 1, 2025"));
    EXPECT_EQ(SfDateRangePickerWidget::rangeText(std::nullopt, end, {}), QStringLiteral("Until Mar 9, 2025"));

    std::vector<std::pair<std::optional<QDateTime>, std::optional<QDateTime>>> reported;
    SfDateRangePickerWidget field(start, std::nullopt, [&](auto s, auto e) { reported.push_back({s, e}); }, QStringLiteral("Pick"));
    // isVisible is false for a child of a window that is not shown, so the field must be on screen
    // before its button is checked.
    field.show();
    EXPECT_TRUE(field.clearButton()->isVisible());
    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    // Clearing sends a single report with both ends empty, not one for each end.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FALSE(reported[0].first);
    EXPECT_FALSE(reported[0].second);
    field.setRange(std::nullopt, std::nullopt);
    EXPECT_EQ(field.text(), QStringLiteral("Pick"));
    EXPECT_FALSE(field.clearButton()->isVisible());
}

TEST(DateFields, ADayAlreadyShownIsNotReportedAgain)
{
    const QDateTime selected = at(2025, 3, 7, 15, 30);
    EXPECT_EQ(CommonDatePickerField::dateText(selected), QStringLiteral("2025-03-07"));
    EXPECT_EQ(CommonDatePickerField::dateText(std::nullopt), QString());
    // The comparison is by day: 15:30 and midnight on March 7 are the same choice, so there is
    // nothing to report.
    EXPECT_FALSE(CommonDatePickerField::choiceResult(selected, QDate(2025, 3, 7)));
    // A different day comes back as its midnight; the 15:30 of the earlier value is not carried
    // over.
    EXPECT_EQ(CommonDatePickerField::choiceResult(selected, QDate(2025, 3, 8)), at(2025, 3, 8));
    EXPECT_EQ(CommonDatePickerField::choiceResult(std::nullopt, QDate(2025, 3, 7)), at(2025, 3, 7));
}

TEST(DateFields, ExpiryPresetsMatchWholeDaysFromManufacture)
{
    const QDateTime mfg = at(2025, 1, 1, 10, 0);
    // January 1 to June 30 is 180 calendar days, though from 10:00 to midnight only 179 days and
    // 14 hours pass. July 1 makes 181 and matches no preset, and neither does a date before
    // manufacture.
    EXPECT_EQ(ExpiryQuickSelectField::matchedPreset(mfg, at(2025, 6, 30)), 6); // "6 months" (180 days)
    EXPECT_FALSE(ExpiryQuickSelectField::matchedPreset(mfg, at(2025, 7, 1)));
    EXPECT_FALSE(ExpiryQuickSelectField::matchedPreset(mfg, at(2024, 12, 1)));
    EXPECT_FALSE(ExpiryQuickSelectField::matchedPreset(mfg, std::nullopt));
    std::optional<QDateTime> chosen;
    ExpiryQuickSelectField field(mfg, std::nullopt, [&](const QDateTime& d) { chosen = d; });
    EXPECT_EQ(field.comboBox()->currentIndex(), 0);
    emit field.comboBox()->activated(4); // "30 days"
    ASSERT_TRUE(chosen);
    // The preset adds exact seconds to the manufacture moment, 2,592,000 for 30 days, so the time
    // of day is kept instead of being cut to midnight.
    EXPECT_EQ(*chosen, mfg.addSecs(30LL * 24 * 3600));
}
