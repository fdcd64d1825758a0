#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct ProductPLReportFilterInitial {
    bool operator==(const ProductPLReportFilterInitial&) const = default;
};

struct ProductPLReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;
    // An item category id; none: every category.
    std::optional<QString> categoryId;

    // An argument left out keeps the current value; `clearCategoryId` empties the category.
    ProductPLReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt,
        std::optional<QDateTime> endDate = std::nullopt, std::optional<QString> selectedDateFilter = std::nullopt,
        std::optional<QString> categoryId = std::nullopt, bool clearCategoryId = false) const;
    bool operator==(const ProductPLReportFilterUpdated&) const = default;
};

using ProductPLReportFilterState = std::variant<ProductPLReportFilterInitial, ProductPLReportFilterUpdated>;

// The filter of the product-wise profit and loss report: the period and the item category.
// Picked dates, presets and the category act on the initial state too.
class ProductPLReportFilterCubit : public reports::PeriodFilterCubit<ProductPLReportFilterInitial, ProductPLReportFilterUpdated> {
public:
    explicit ProductPLReportFilterCubit(reports::TodayFn today = {});

    // Sets the category (none or empty: every category), keeping the period. On the initial
    // state: the label "This Month", no dates and that category.
    void updateCategoryId(std::optional<QString> categoryId);
};
