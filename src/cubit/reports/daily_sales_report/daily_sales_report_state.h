/*
 * Models the daily sales report as four value types in one variant. The loaded state keeps the day
 * beside the figures, so an export can name its day without asking for it again.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <variant>

struct DailySalesReportInitial {
    bool operator==(const DailySalesReportInitial&) const = default;
};
struct DailySalesReportLoading {
    bool operator==(const DailySalesReportLoading&) const = default;
};
// The day's summary (SaleRepository::getPosSalesDataForDate) and the day it was loaded for.
struct DailySalesReportLoaded {
    // Figures are looked up by string keys such as "totalBills".
    QVariantMap data;
    QDate date;
    bool operator==(const DailySalesReportLoaded&) const = default;
};
struct DailySalesReportError {
    QString message;
    bool operator==(const DailySalesReportError&) const = default;
};

using DailySalesReportState =
    std::variant<DailySalesReportInitial, DailySalesReportLoading, DailySalesReportLoaded, DailySalesReportError>;
