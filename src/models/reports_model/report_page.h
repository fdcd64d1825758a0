#pragma once

#include <cstdint>
#include <vector>

// One page of a paged report: the rows of the page, with the number of rows and the totals over
// everything the filter selects (not only this page).
namespace reports {

// Which rows of a paged report to read. A page size of 0 reads every row (exports).
struct PageRequest {
    int page = 0;
    int pageSize = 50;
    static PageRequest all() { return {0, 0}; }
    bool operator==(const PageRequest&) const = default;
};

inline constexpr int kReportPageSize = 50;

// The count and totals of a filter already read: another page of the same filter reuses them
// instead of summing the whole filter again.
template <typename Totals>
struct KnownSummary {
    std::int64_t totalCount = 0;
    Totals totals;
};

template <typename Row, typename Totals>
struct ReportPage {
    std::vector<Row> rows;
    std::int64_t totalCount = 0;
    Totals totals;
    int page = 0;
    bool operator==(const ReportPage&) const = default;
};

} // namespace reports
