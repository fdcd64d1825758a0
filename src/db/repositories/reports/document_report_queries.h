#pragma once

#include "db/repositories/reports/report_support.h"
#include "db/app_database.h"
#include "db/repositories/reports/report_sql.h"
#include "models/reports_model/bill_report_totals.h"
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

// One line as the item-wise reports show it.
struct ItemLine {
    QString number;
    QDateTime date;
    QString partyName;
    std::optional<QString> businessName;
    QString itemName;
    QString description;
    double quantity = 0.0;
    double rate = 0.0;
    double discount = 0.0;
    double taxableAmount = 0.0;
    double gstPercent = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    double cess = 0.0;
    double totalAmount = 0.0;
    // The first live payment line of the bill, or the type filtered on; none without one.
    std::optional<qint64> paymentType;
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

struct ItemLinePage {
    std::vector<ItemLine> lines;
    std::int64_t totalCount = 0;
    LineReportTotals totals;
};

// Oldest first (date, number). Throws DatabaseException.
ItemLinePage itemLines(AppDatabase& db, Side side, const ItemLinesQuery& query);

// One bill with its sums, rounded to the paisa.
struct BillSums {
    QString number;
    QDateTime date;
    QString partyName;
    std::optional<QString> businessName;
    BillReportTotals figures;
};

struct BillsQuery {
    QString companyId;
    reports::ReportPeriod period;
    reports::PageRequest page;
    // The count and totals of this filter from an earlier page: not summed again.
    std::optional<reports::KnownSummary<BillReportTotals>> known;
};

struct BillPage {
    std::vector<BillSums> bills;
    std::int64_t totalCount = 0;
    BillReportTotals totals;
};

// Newest first (date, number). Throws DatabaseException.
BillPage bills(AppDatabase& db, Side side, const BillsQuery& query);

// Completes the derived figures of one bill or of the totals from its sums: taxable value = lines'
// taxable amounts + charges (the discount is inside the lines' taxable amounts), the tax, the
// value, and the round-off up to `grandTotal`.
void completeFigures(BillReportTotals& f);

// The page of lines as the row type of one side's item-wise report (`number` names its number
// field); serial numbers run on across pages.
template <typename Row>
reports::ReportPage<Row, LineReportTotals> itemPage(AppDatabase& db, Side side, QString Row::*number,
                                                    const ItemLinesQuery& query)
{
    const ItemLinePage read = itemLines(db, side, query);
    reports::ReportPage<Row, LineReportTotals> page;
    page.totalCount = read.totalCount;
    page.totals = read.totals;
    page.page = query.page.page;
    std::int64_t serial = query.page.pageSize > 0 ? std::int64_t(query.page.pageSize) * query.page.page : 0;
    for (const auto& l : read.lines) {
        Row row;
        row.srNo = ++serial;
        row.*number = l.number;
        row.date = l.date;
        row.partyName = l.partyName;
        row.businessName = l.businessName;
        row.itemName = l.itemName;
        row.description = l.description;
        row.quantity = l.quantity;
        row.rate = l.rate;
        row.discount = l.discount;
        row.taxableAmount = l.taxableAmount;
        row.gstPercent = l.gstPercent;
        row.cgst = l.cgst;
        row.sgst = l.sgst;
        row.igst = l.igst;
        row.cess = l.cess;
        row.totalAmount = l.totalAmount;
        row.paymentMode = report_sql::paymentLineTypeText(l.paymentType);
        page.rows.push_back(std::move(row));
    }
    return page;
}


// The page of bills as the row type of one side's bill report (`number` names its number field).
template <typename Row>
reports::ReportPage<Row, BillReportTotals> billPage(AppDatabase& db, Side side, QString Row::*number, const BillsQuery& query)
{
    const BillPage read = bills(db, side, query);
    reports::ReportPage<Row, BillReportTotals> page;
    page.totalCount = read.totalCount;
    page.totals = read.totals;
    page.page = query.page.page;
    std::int64_t serial = query.page.pageSize > 0 ? std::int64_t(query.page.pageSize) * query.page.page : 0;
    for (const auto& b : read.bills) {
        const BillReportTotals& f = b.figures;
        Row row;
        row.srNo = ++serial;
        row.*number = b.number;
        row.date = b.date;
        row.partyName = b.partyName;
        row.businessName = b.businessName;
        row.quantity = f.quantity;
        row.subtotal = f.subtotal;
        row.cgst = f.cgst;
        row.sgst = f.sgst;
        row.igst = f.igst;
        row.cess = f.cess;
        row.additionalCharges = f.additionalCharges;
        row.chargesCgst = f.chargesCgst;
        row.chargesSgst = f.chargesSgst;
        row.chargesIgst = f.chargesIgst;
        row.discount = f.discount;
        row.taxableValue = f.taxableValue;
        row.totalTax = f.totalTax;
        row.totalValue = f.totalValue;
        row.roundOff = f.roundOff;
        row.grandTotal = f.grandTotal;
        page.rows.push_back(std::move(row));
    }
    return page;
}

} // namespace document_report
