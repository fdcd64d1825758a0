#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_presets.h"
#include "platform/logger/logger.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

// The common part of the report filter holders: a period (preset label, start, end) and the
// operations that set it. Every holder turns a preset label into a period by the one preset rule
// (reports::datePresetPeriod); what differs between holders is which operations act before the
// default period is set, and their extra filter.
namespace reports {

// Today's date as a filter holder reads it (tests give a fixed day).
using TodayFn = std::function<QDate()>;

// Whether `mode` is none (every mode) or a payment line type (1 cash, 2 cheque, 3 bank, 4
// internal link); any other value is logged as refused by `holder`.
inline bool isPaymentMode(std::optional<int> mode, const QString& holder)
{
    if (!mode || (*mode >= 1 && *mode <= 4))
        return true;
    loggerDavuveZaz().warning(QStringLiteral("[Report] ") + holder + QStringLiteral(" updatePaymentMode refused the payment mode ")
                              + QString::number(*mode));
    return false;
}

// `next` with the parts of its period that are given; a part left out keeps its value.
template <typename Updated>
void setPeriod(Updated& next, const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate,
               const std::optional<QString>& selectedDateFilter)
{
    if (startDate)
        next.startDate = startDate;
    if (endDate)
        next.endDate = endDate;
    if (selectedDateFilter)
        next.selectedDateFilter = *selectedDateFilter;
}

// An extra filter of a copy: `clear` empties it, else a given value replaces it.
template <typename T>
void setOrClear(std::optional<T>& field, const std::optional<T>& value, bool clear)
{
    if (clear)
        field.reset();
    else if (value)
        field = value;
}

// Which operations of a filter holder act on its initial state (the default period always does).
struct PeriodFilterRules {
    // The class name in the log lines ("SaleReportFilterCubit").
    QString name;
    // A picked start or end date makes a new updated state (other date and extra empty).
    bool datesOnInitial = false;
    // A preset makes a new updated state (extra at its default).
    bool presetOnInitial = true;
};

// `Updated` has `startDate`, `endDate` (std::optional<QDateTime>) and `selectedDateFilter`
// (QString); a value-initialised `Updated` carries the extra filter's default.
template <typename Initial, typename Updated>
class PeriodFilterCubit : public Cubit<std::variant<Initial, Updated>> {
public:
    using State = std::variant<Initial, Updated>;

    // The current month with the label "This Month"; the extra filter back to its default.
    void initializeDefaultFilter()
    {
        const ReportPeriod month = datePresetPeriod(DatePreset::thisMonth, today());
        Updated next{};
        next.selectedDateFilter = datePresetLabel(DatePreset::thisMonth);
        next.startDate = month.from;
        next.endDate = month.to;
        publish(std::move(next));
    }

    // The picked day at 00:00:00 becomes the start; the label becomes "Custom".
    void updateStartDate(const QDateTime& picked)
    {
        loggerDavuveZaz().info(QStringLiteral("[Report] ") + m_rules.name + QStringLiteral(" updateStartDate date:")
                               + picked.toString(Qt::ISODateWithMs));
        if (!picked.isValid()) {
            loggerDavuveZaz().warning(QStringLiteral("[Report] ") + m_rules.name + QStringLiteral(" updateStartDate refused an invalid date"));
            return;
        }
        const QDateTime start = startOfDay(picked.date());
        if (const Updated* current = updated()) {
            Updated next = *current;
            next.startDate = start;
            next.selectedDateFilter = datePresetLabel(DatePreset::custom);
            publish(std::move(next));
        } else if (m_rules.datesOnInitial) {
            Updated next{};
            next.startDate = start;
            next.selectedDateFilter = datePresetLabel(DatePreset::custom);
            publish(std::move(next));
        }
    }

    // The picked day at 23:59:59 becomes the end; the label becomes "Custom".
    void updateEndDate(const QDateTime& picked)
    {
        loggerDavuveZaz().info(QStringLiteral("[Report] ") + m_rules.name + QStringLiteral(" updateEndDate date:")
                               + picked.toString(Qt::ISODateWithMs));
        if (!picked.isValid()) {
            loggerDavuveZaz().warning(QStringLiteral("[Report] ") + m_rules.name + QStringLiteral(" updateEndDate refused an invalid date"));
            return;
        }
        const QDateTime end = endOfDay(picked.date());
        if (const Updated* current = updated()) {
            Updated next = *current;
            next.endDate = end;
            next.selectedDateFilter = datePresetLabel(DatePreset::custom);
            publish(std::move(next));
        } else if (m_rules.datesOnInitial) {
            Updated next{};
            next.endDate = end;
            next.selectedDateFilter = datePresetLabel(DatePreset::custom);
            publish(std::move(next));
        }
    }

    // Applies the preset `label` (stored as passed): its period, or for "Custom" the dates as
    // they are. A label that names no preset is refused: logged, nothing published.
    void updateDateFilter(const QString& label)
    {
        const std::optional<DatePreset> preset = datePresetFromLabel(label);
        if (!preset) {
            loggerDavuveZaz().warning(QStringLiteral("[Report] ") + m_rules.name
                                      + QStringLiteral(" updateDateFilter refused an unknown preset: ") + label);
            return;
        }
        const ReportPeriod period = datePresetPeriod(*preset, today());
        const bool keepsDates = *preset == DatePreset::custom;
        Updated next{};
        if (const Updated* current = updated()) {
            next = *current;
        } else if (!m_rules.presetOnInitial) {
            return;
        }
        next.selectedDateFilter = label;
        if (!keepsDates) {
            next.startDate = period.from;
            next.endDate = period.to;
        }
        loggerDavuveZaz().info(QStringLiteral("[Report] ") + m_rules.name + QStringLiteral(" updateDateFilter filter:") + label
                               + QStringLiteral(" start:") + text(next.startDate) + QStringLiteral(" end:") + text(next.endDate));
        publish(std::move(next));
    }

    // The updated state, or null on the initial state.
    const Updated* updated() const { return std::get_if<Updated>(&this->state()); }
    // The period of the current state (both ends open on the initial state).
    ReportPeriod period() const
    {
        if (const Updated* current = updated())
            return ReportPeriod{current->startDate, current->endDate};
        return ReportPeriod{};
    }
    QDate today() const { return m_today ? m_today() : QDate::currentDate(); }

protected:
    PeriodFilterCubit(PeriodFilterRules rules, TodayFn today)
        : Cubit<State>(State(Initial{}))
        , m_rules(std::move(rules))
        , m_today(std::move(today))
    {
    }

    // The state an extra filter is set on: the current one, or on the initial state the label
    // "This Month" without dates.
    Updated currentOrThisMonth() const
    {
        if (const Updated* current = updated())
            return *current;
        Updated next{};
        next.selectedDateFilter = datePresetLabel(DatePreset::thisMonth);
        return next;
    }

    // Publishes `next` unless it equals the current state.
    void publish(Updated next) { this->emitState(State(std::move(next)), true); }
    const PeriodFilterRules& rules() const { return m_rules; }

private:
    static QString text(const std::optional<QDateTime>& value)
    {
        return value ? value->toString(Qt::ISODateWithMs) : QStringLiteral("null");
    }

    PeriodFilterRules m_rules;
    TodayFn m_today;
};

} // namespace reports
