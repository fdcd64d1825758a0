#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct ExpanseCategoryReportFilterInitial {
    bool operator==(const ExpanseCategoryReportFilterInitial&) const = default;
};

struct ExpanseCategoryReportFilterUpdated {
    QString selectedDateFilter;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    // The expense category type chosen on the screen; "All" by default.
    QString categoryType = QStringLiteral("All");
    bool operator==(const ExpanseCategoryReportFilterUpdated&) const = default;
};

using ExpanseCategoryReportFilterState = std::variant<ExpanseCategoryReportFilterInitial, ExpanseCategoryReportFilterUpdated>;

// The filter of the expense category report: the period and the category type. Presets and the
// category type act on the initial state; picked dates wait for a period.
class ExpanseCategoryReportFilterCubit
    : public reports::PeriodFilterCubit<ExpanseCategoryReportFilterInitial, ExpanseCategoryReportFilterUpdated> {
public:
    explicit ExpanseCategoryReportFilterCubit(reports::TodayFn today = {});

    // Sets the category type, keeping the period. On the initial state: the label "This Month",
    // no dates and that type.
    void updateCategoryTypeFilter(const QString& categoryType);
    // The current category type; "All" on the initial state.
    QString currentCategoryType() const;
};
