#include "utils/date_range_utils.h"
#include "utils/extensions/string_extensions.h"
#include "utils/utills.h"
#include "utils/utils_texts.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(FormatAmountTest, FullForm)
{
    const std::vector<std::pair<double, QString>> cases = {
        {1234567.891, QStringLiteral("₹12,34,567.89")}, {0, QStringLiteral("₹0.00")},
        {-1500, QStringLiteral("-₹1,500.00")},           {10000000, QStringLiteral("₹1,00,00,000.00")},
        {999.999, QStringLiteral("₹1,000.00")},          {0.125, QStringLiteral("₹0.13")},
        {-0.001, QStringLiteral("₹0.00")},               {123, QStringLiteral("₹123.00")},
        {1234.5, QStringLiteral("₹1,234.50")},
        // Binary values just under a tie go down, true ties away from zero.
        {1.005, QStringLiteral("₹1.00")},                {2.675, QStringLiteral("₹2.67")},
        {-0.125, QStringLiteral("-₹0.13")},              {0.005, QStringLiteral("₹0.01")},
        {99999999999.995, QStringLiteral("₹99,99,99,99,999.99")},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(Utils::formatAmount(amount), text) << amount;
}

TEST(FormatAmountTest, ShortForm)
{
    const std::vector<std::pair<double, QString>> cases = {
        {12345678, QStringLiteral("1.2Cr")}, {250000, QStringLiteral("2.5L")},   {100000, QStringLiteral("1.0L")},
        {1500, QStringLiteral("1.5K")},      {1000, QStringLiteral("1.0K")},     {999, QStringLiteral("999")},
        {99999, QStringLiteral("100.0K")},   {9999999, QStringLiteral("100.0L")}, {-250000, QStringLiteral("-250000")},
        {0, QStringLiteral("0")},            {0.5, QStringLiteral("1")},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(Utils::formatAmount(amount, true), text) << amount;
}

TEST(FormatDateTest, Patterns)
{
    const QDateTime d(QDate(2025, 1, 5), QTime(14, 7, 9), QTimeZone::utc());
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("MMM d, yyyy"), QStringLiteral("Jan 5, 2025")},
        {QStringLiteral("dd/MM/yyyy"), QStringLiteral("05/01/2025")},
        {QStringLiteral("dd MMM, yy"), QStringLiteral("05 Jan, 25")},
        {QStringLiteral("MMM dd,yyyy"), QStringLiteral("Jan 05,2025")},
        {QStringLiteral("MMM d, yyyy h:mm a"), QStringLiteral("Jan 5, 2025 2:07 PM")},
        {QStringLiteral("dd/MM/yyyy HH:mm"), QStringLiteral("05/01/2025 14:07")},
        {QStringLiteral("dd-MM-yyyy HH:mm:ss"), QStringLiteral("05-01-2025 14:07:09")},
        {QStringLiteral("hh:mm a"), QStringLiteral("02:07 PM")},
        {QStringLiteral("MMM d"), QStringLiteral("Jan 5")},
    };
    for (const auto& [pattern, text] : cases)
        EXPECT_EQ(Utils::formatDate(d, pattern), text) << pattern.toStdString();
    EXPECT_EQ(Utils::formatDate(d), QStringLiteral("Jan 5, 2025"));
}

TEST(FormatDateTest, LocalConversionOnlyWhenAsked)
{
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    const QDateTime utc(QDate(2025, 1, 5), QTime(20, 0), QTimeZone::utc());
    EXPECT_EQ(Utils::formatDate(utc, QStringLiteral("dd/MM/yyyy HH:mm")), QStringLiteral("05/01/2025 20:00"));
    EXPECT_EQ(Utils::formatDate(utc, QStringLiteral("dd/MM/yyyy HH:mm"), true), QStringLiteral("06/01/2025 01:30"));
    qunsetenv("TZ");
    tzset();
}

TEST(StringExtensionsTest, TitleCase)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("  hello_world  FOO "), QStringLiteral("Hello World Foo")},
        {QString(), QString()},
        {QStringLiteral("_abc"), QStringLiteral(" Abc")},
        {QStringLiteral("gST__rate\tslab"), QStringLiteral("Gst Rate Slab")},
        {QStringLiteral("ऑर्डर नंबर"), QStringLiteral("ऑर्डर नंबर")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StringTitleCase::toTitleCase(in), out) << in.toStdString();
}

TEST(StringExtensionsTest, Truncate)
{
    const QString exact(350, QLatin1Char('a'));
    EXPECT_EQ(StringTruncate::truncate(exact), exact);
    const QString blankAt350 = QString(349, QLatin1Char('b')) + QLatin1Char(' ') + QLatin1Char('c');
    EXPECT_EQ(StringTruncate::truncate(blankAt350), QString(349, QLatin1Char('b')) + QStringLiteral("..."));
    const QString longer(400, QLatin1Char('x'));
    EXPECT_EQ(StringTruncate::truncate(longer), QString(350, QLatin1Char('x')) + QStringLiteral("..."));
}

TEST(DateRangeTest, EndOfDayKeepsTheDay)
{
    const QDateTime morning(QDate(2025, 3, 31), QTime(8, 15, 2, 250), Qt::LocalTime);
    const QDateTime end = ReportDateRange::endOfDay(morning);
    EXPECT_EQ(end.date(), QDate(2025, 3, 31));
    EXPECT_EQ(end.time(), QTime(23, 59, 59, 0));
    EXPECT_EQ(end.timeSpec(), Qt::LocalTime);
}

TEST(DateRangeTest, DateFilterLabelsAndNames)
{
    EXPECT_EQ(dateFilterLabel(DateFilter::last3Months), QStringLiteral("Last 3 Months"));
    EXPECT_EQ(dateFilterName(DateFilter::previousMonth), QStringLiteral("DateFilter.previousMonth"));
    EXPECT_EQ(int(DateFilter::last6Months), 4);
    setCurrentLanguageSource([] { return QStringLiteral("hi"); });
    EXPECT_EQ(dateFilterLabel(DateFilter::thisMonth), QStringLiteral("इस महीने"));
    setCurrentLanguageSource({});
}
