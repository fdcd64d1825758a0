/*
 * Turns filter labels into report periods. A label is matched to a preset through one table, and
 * the preset with a given day yields local start and end times; the same table supplies the stored
 * label and the key of the translated text. The current day is passed in and not read from the
 * clock, so a period depends on the arguments alone.
 */
#include "cubit/reports/report_presets.h"

#include "generated/app_localizations.h"
#include "utils/date_range_utils.h"
#include "utils/enum_table.h"

namespace reports {

namespace {

struct PresetEntry {
    DatePreset preset;
    const char* label;
    const char* textKey;
};

// Entries must stay in the order of the enum, because entryOf uses the enum value as the index.
// allDatePresets takes its order from here too.
const PresetEntry kPresets[] = {
    {DatePreset::today, "Today", "reportPresetToday"},
    {DatePreset::yesterday, "Yesterday", "reportPresetYesterday"},
    {DatePreset::thisWeek, "This Week", "reportPresetThisWeek"},
    {DatePreset::thisMonth, "This Month", "reportPresetThisMonth"},
    {DatePreset::thisQuarter, "This Quarter", "reportPresetThisQuarter"},
    {DatePreset::thisYear, "This Year", "reportPresetThisYear"},
    {DatePreset::thisFinancialYear, "This Financial Year", "reportPresetThisFinancialYear"},
    {DatePreset::custom, "Custom", "reportPresetCustom"},
};

const PresetEntry& entryOf(DatePreset preset)
{
    return kPresets[static_cast<int>(preset)];
}

ReportPeriod days(const QDate& first, const QDate& last)
{
    return ReportPeriod{startOfDay(first), endOfDay(last)};
}

} // namespace

const std::vector<DatePreset>& allDatePresets()
{
    static const std::vector<DatePreset> all = enum_table::keysOf(kPresets, &PresetEntry::preset);
    return all;
}

QString datePresetLabel(DatePreset preset)
{
    return QString::fromLatin1(entryOf(preset).label);
}

QString datePresetText(DatePreset preset)
{
    return loc(entryOf(preset).textKey);
}

std::optional<DatePreset> datePresetFromLabel(const QString& label)
{
    const QString wanted = label.trimmed();
    return enum_table::keyWhere(kPresets, &PresetEntry::preset,
                                [&](const PresetEntry& e) { return wanted.compare(QLatin1String(e.label), Qt::CaseInsensitive) == 0; });
}

QDateTime startOfDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0, 0), Qt::LocalTime);
}

QDateTime endOfDay(const QDate& day)
{
    return ReportDateRange::endOfDay(startOfDay(day));
}

ReportPeriod datePresetPeriod(DatePreset preset, const QDate& today)
{
    switch (preset) {
    case DatePreset::today:
        return days(today, today);
    case DatePreset::yesterday:
        return days(today.addDays(-1), today.addDays(-1));
    case DatePreset::thisWeek: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday steps back 2 days and a
        // Sunday 6.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return days(monday, monday.addDays(6));
    }
    case DatePreset::thisMonth: {
        const QDate first(today.year(), today.month(), 1);
        // The day before the next month's first, which handles month lengths and leap years.
        return days(first, first.addMonths(1).addDays(-1));
    }
    case DatePreset::thisQuarter: {
        // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7,
        // so the period is 1 July to 30 September.
        const QDate first(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
        return days(first, first.addMonths(3).addDays(-1));
    }
    case DatePreset::thisYear:
        return days(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
    case DatePreset::thisFinancialYear: {
        // January to March belong to the year begun the April before: 15 February 2025 gives 1
        // April 2024 to 31 March 2025.
        const int startYear = today.month() < 4 ? today.year() - 1 : today.year();
        const QDate first(startYear, 4, 1);
        return days(first, first.addYears(1).addDays(-1));
    }
    case DatePreset::custom:
        return ReportPeriod{};
    }
    return ReportPeriod{};
}

std::optional<ReportPeriod> presetPeriod(const QString& label, const QDate& today)
{
    const std::optional<DatePreset> preset = datePresetFromLabel(label);
    if (!preset)
        throw ReportRefusal(unknownPresetText(label));
    // Returning no value keeps custom apart from a period with both ends open, which
    // datePresetPeriod would give.
    if (*preset == DatePreset::custom)
        return std::nullopt;
    return datePresetPeriod(*preset, today);
}

QString unknownPresetText(const QString& label)
{
    return locFormat("reportPresetUnknown", {label});
}

} // namespace reports
