#pragma once

#include "repositories/reports/report_support.h"
#include "db/app_database.h"
#include "repositories/reports/report_sql.h"
#include "models/reports_model/bill_report_totals.h"
#include "models/reports_model/document_report_line.h"
#include "models/reports_model/line_report_totals.h"
#include "models/reports_model/report_page.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The one core of the sale and purchase reports: the item-wise lines and the bills with their
// sums, read set-based (the page, then the count and totals over the whole filter), for either
// side. Only bills (type 2) that are not deleted count, and of them only live lines, charges,
// ledger transactions and payment lines. Each line's GST parts are its stored split, or the
// fallback for a split that cannot be read (the line's tax to IGST between states, else halved).
namespace document_report {

enum class Side { sale, purchase };

// One line as the item-wise reports show it, with its bill's number (its serial number is the
// page's to give).
struct ItemLine : ItemReportLine {
    using Shown = ItemReportLine;
    QString number;
};

// One page as read: its lines or bills, with the count and totals over the whole filter.
template <typename Line, typename Totals>
struct ReadPage {
    std::vector<Line> rows;
    std::int64_t totalCount = 0;
    Totals totals;
};

struct ItemLinesQuery {
    QString companyId;
    reports::ReportPeriod period;
    // Only bills with a live payment line of this type.
    std::optional<qint64> paymentType;
    reports::PageRequest page;
    // Whether the document number carries its prefix.
    bool prefixedNumber = true;
    // The count and totals of this filter from an earlier page: not summed again.
    std::optional<reports::KnownSummary<LineReportTotals>> known;
};

using ItemLinePage = ReadPage<ItemLine, LineReportTotals>;

// Oldest first (date, number). Throws DatabaseException.
ItemLinePage itemLines(AppDatabase& db, Side side, const ItemLinesQuery& query);

// One bill with its sums, rounded to the paisa, and its number (its serial number is the page's
// to give).
struct BillSums : BillReportLine {
    using Shown = BillReportLine;
    QString number;
};

struct BillsQuery {
    QString companyId;
    reports::ReportPeriod period;
    reports::PageRequest page;
    // The count and totals of this filter from an earlier page: not summed again.
    std::optional<reports::KnownSummary<BillReportTotals>> known;
};

using BillPage = ReadPage<BillSums, BillReportTotals>;

// Newest first (date, number). Throws DatabaseException.
BillPage bills(AppDatabase& db, Side side, const BillsQuery& query);

// Completes the derived figures of one bill or of the totals from its sums: taxable value = lines'
// taxable amounts + charges (the discount is inside the lines' taxable amounts), the tax, the
// value, and the round-off up to `grandTotal`.
void completeFigures(BillReportTotals& f);

// A page as read, as the row type of one side's report (`number` names its number field); serial
// numbers run on across pages.
template <typename Row, typename Line, typename Totals>
reports::ReportPage<Row, Totals> numberedPage(const ReadPage<Line, Totals>& read, reports::PageRequest request,
                                              QString Row::*number)
{
    reports::ReportPage<Row, Totals> page;
    page.totalCount = read.totalCount;
    page.totals = read.totals;
    page.page = request.page;
    std::int64_t serial = request.pageSize > 0 ? std::int64_t(request.pageSize) * request.page : 0;
    for (const Line& l : read.rows) {
        Row row;
        static_cast<typename Line::Shown&>(row) = l;
        row.srNo = ++serial;
        row.*number = l.number;
        page.rows.push_back(std::move(row));
    }
    return page;
}

// The page of lines as the row type of one side's item-wise report.
template <typename Row>
reports::ReportPage<Row, LineReportTotals> itemPage(AppDatabase& db, Side side, QString Row::*number,
                                                    const ItemLinesQuery& query)
{
    return numberedPage(itemLines(db, side, query), query.page, number);
}

// The page of bills as the row type of one side's bill report.
template <typename Row>
reports::ReportPage<Row, BillReportTotals> billPage(AppDatabase& db, Side side, QString Row::*number, const BillsQuery& query)
{
    return numberedPage(bills(db, side, query), query.page, number);
}

} // namespace document_report
