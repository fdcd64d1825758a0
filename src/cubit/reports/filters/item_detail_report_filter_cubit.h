#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct ItemDetailReportFilterInitial {
    bool operator==(const ItemDetailReportFilterInitial&) const = default;
};

struct ItemDetailReportFilterUpdated {
    QString selectedDateFilter;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    // Days without any sale, purchase or adjustment are left out of the report's rows.
    bool hideInactiveDates = false;

    // An argument left out keeps the current value.
    ItemDetailReportFilterUpdated copyWith(std::optional<QString> selectedDateFilter = std::nullopt,
        std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<bool> hideInactiveDates = std::nullopt) const;
    bool operator==(const ItemDetailReportFilterUpdated&) const = default;
};

using ItemDetailReportFilterState = std::variant<ItemDetailReportFilterInitial, ItemDetailReportFilterUpdated>;

// The filter of the item detail report: the period and whether days without movement are hidden.
// Only the default period acts on the initial state. The report's day rows are built from this
// holder's updated state (period and option) by the item detail report's own code; this holder
// keeps the filter only.
class ItemDetailReportFilterCubit
    : public reports::PeriodFilterCubit<ItemDetailReportFilterInitial, ItemDetailReportFilterUpdated> {
public:
    explicit ItemDetailReportFilterCubit(reports::TodayFn today = {});

    // Sets (not toggles) the option; none changes nothing; ignored on the initial state.
    void toggleHideInactiveDates(std::optional<bool> hide);
};
