/*
 * Models the day book report as four value types in one variant. The loaded state keeps report and
 * search text together, and the matching entries are worked out from the two on request.
 */
#pragma once

#include "repositories/day_book_report_repository.h"
#include "models/report_models/day_book_report.h"

#include <QString>

#include <variant>
#include <vector>

struct DayBookReportInitial {
    bool operator==(const DayBookReportInitial&) const = default;
};
struct DayBookReportLoading {
    bool operator==(const DayBookReportLoading&) const = default;
};
// The day as loaded (`report.date`), narrowed by `searchQuery`.
struct DayBookReportLoaded {
    DayBookReport report;
    QString searchQuery;
    // The entries that match the search, in their order.
    std::vector<DayBookTransactionItem> filteredTransactions() const
    {
        // Each call narrows the report again and returns a new vector, so callers that need the
        // list several times should keep the result.
        return DayBookReportRepository::narrowed(report, searchQuery).entries;
    }
    bool operator==(const DayBookReportLoaded&) const = default;
};
struct DayBookReportError {
    QString message;
    bool operator==(const DayBookReportError&) const = default;
};

using DayBookReportState = std::variant<DayBookReportInitial, DayBookReportLoading, DayBookReportLoaded, DayBookReportError>;
