/*
 * Defines the four states of the day's tax report and joins them in one variant, so a holder is in
 * exactly one of them at a time. The defaulted comparisons work by value, with the loaded rows and
 * their day included.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <variant>
#include <vector>

struct TaxSummaryReportInitial {
    bool operator==(const TaxSummaryReportInitial&) const = default;
};
struct TaxSummaryReportLoading {
    bool operator==(const TaxSummaryReportLoading&) const = default;
};
// The day's bill rows (SaleRepository::getTaxSummaryReport) and the day they were loaded for.
struct TaxSummaryReportLoaded {
    std::vector<QVariantMap> data;
    QDate date;
    bool operator==(const TaxSummaryReportLoaded&) const = default;
};
struct TaxSummaryReportError {
    QString message;
    bool operator==(const TaxSummaryReportError&) const = default;
};

using TaxSummaryReportState = std::variant<TaxSummaryReportInitial, TaxSummaryReportLoading, TaxSummaryReportLoaded, TaxSummaryReportError>;
