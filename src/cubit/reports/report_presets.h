#pragma once

#include "cubit/reports/report_support.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The period presets of the report filters: one rule for every report, the filter holders, the
// device driver and the report screens alike.
namespace reports {

enum class DatePreset { today, yesterday, thisWeek, thisMonth, thisQuarter, thisYear, thisFinancialYear, custom };

// Every preset in the order the filters offer them.
const std::vector<DatePreset>& allDatePresets();
// The label a filter stores and the screens pass: "Today", "This Week", "This Financial Year", ...
QString datePresetLabel(DatePreset preset);
// The label in the language in effect (what a drop-down shows).
QString datePresetText(DatePreset preset);
// The preset a label names, letter case and surrounding blanks ignored; none for any other text.
std::optional<DatePreset> datePresetFromLabel(const QString& label);

// The period of a preset on the day `today`, from 00:00:00 of its first day to 23:59:59 of its
// last: a week runs Monday to Sunday, a quarter is the calendar quarter, a financial year runs
// 1 April to 31 March. `custom` has no period of its own (both ends open): the caller keeps the
// dates it has.
ReportPeriod datePresetPeriod(DatePreset preset, const QDate& today);

// The period a label gives on `today`; none for "Custom". Throws ReportRefusal
// (unknownPresetText) for a label that names no preset.
std::optional<ReportPeriod> presetPeriod(const QString& label, const QDate& today);
// "There is no period called “<label>”." in the language in effect.
QString unknownPresetText(const QString& label);

// 00:00:00 of `day` and 23:59:59 of `day`, local time.
QDateTime startOfDay(const QDate& day);
QDateTime endOfDay(const QDate& day);

} // namespace reports
