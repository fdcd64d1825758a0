/*
 * Builds the block list of a party statement. partyStatementReportPage turns each ledger row into
 * a row of text cells, or puts a message in the table's place when there are none, and sets the
 * result between partyBox and totals. The table and the totals read the same input.rows, so the
 * printed sums cover exactly the printed rows. The closing balance is taken from the last row
 * instead of being added up, which makes the order of the rows matter.
 */
#include "pdf_designs/report/party_statement_report_pdf_design.h"

#include "generated/app_localizations.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

QString orDash(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("-");
}

// Zero and anything below it print as a dash, so a row with debit 500 and credit 0 shows a figure
// in one column only.
QString positiveOrDash(double value)
{
    return value > 0 ? amountText(value) : QStringLiteral("-");
}

// The name takes the spare width and the period keeps its own at the right. A missing date becomes
// an empty string, so the period line still prints with that end left blank.
BlockPtr partyBox(const QString& partyName, const std::optional<QDateTime>& from, const std::optional<QDateTime>& to,
                  const ReportTheme& theme)
{
    auto row = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{
            {pdfkit::text(loc("rpdfPartyNameLabel") + partyName, textStyle(12, true, Qt::black)), 1, -1},
            {pdfkit::text(locFormat("rpdfPeriodLine", {from ? dateText(*from) : QString(), to ? dateText(*to) : QString()}),
                          textStyle(10, false, greyText()), Align::Right),
             0, -1}},
        10, pdfkit::VAlign::Center);
    auto b = pdfkit::box(row);
    b->padding(12).fill(theme.light).radius(4);
    b->name = QStringLiteral("partyDetails");
    return b;
}

// Called for an empty statement too, where both sums stay 0.
BlockPtr totals(const std::vector<PartyStatementReportRow>& rows, const ReportTheme& theme)
{
    double debit = 0, credit = 0;
    for (const auto& r : rows) {
        debit += r.debit;
        credit += r.credit;
    }
    // back() is undefined on an empty vector, hence the test. With a debit of 500 (balance 500)
    // and then a credit of 200 (balance 300), the box shows 500, 200 and 300.
    const double balance = rows.empty() ? 0.0 : rows.back().balance;
    // A lambda, so that each gap gets a block of its own. The row's own spacing is 0, which leaves
    // these as the space between the figures.
    auto gap = [] { return pdfkit::RowBlock::Item{pdfkit::space(0, 20), 0, 20}; };
    auto row = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{
            {pdfkit::space(0), 1, -1},
            {pdfkit::text(loc("rpdfTotalColon"), textStyle(12, true, Qt::black)), 0, -1},
            gap(),
            {pdfkit::text(loc("rpdfDebitColon") + amountText(debit), textStyle(11, true, red())), 0, -1},
            gap(),
            {pdfkit::text(loc("rpdfCreditColon") + amountText(credit), textStyle(11, true, green())), 0, -1},
            gap(),
            {pdfkit::text(loc("rpdfBalanceColon") + amountText(balance), textStyle(11, true, theme.primary)), 0, -1}},
        0, pdfkit::VAlign::Center);
    auto b = pdfkit::box(row);
    b->padding(12).border(pdfkit::Borders::all(0.5, lineColor())).radius(4);
    b->name = QStringLiteral("summary");
    return b;
}

} // namespace

std::vector<BlockPtr> partyStatementReportPage(const PageHeading& heading, const std::optional<QDateTime>& from,
                                               const std::optional<QDateTime>& to, const PartyStatementPdfInput& input)
{
    BlockPtr body;
    // Only the table is replaced; the header, the party box and the totals are still returned.
    if (input.rows.empty()) {
        body = emptyMessage(pdfkit::text(loc("rpdfNoTransactions"), textStyle(12, false, Qt::black)));
    } else {
        const Align C = Align::Center;
        // Cells are matched to columns by position, so a column added or moved here needs the same
        // change in the text list below.
        const std::vector<ColumnSpec> columns = {
            {loc("rpdfColSrNo"), 0.6, C, C},           {loc("rpdfColDate"), 0.9, C, C},          {loc("rpdfColParticulars"), 1.8, C, C},
            {loc("rpdfColVoucherTypeTwo"), 0.9, C, C}, {loc("rpdfColVoucherNoTwo"), 0.9, C, C},  {loc("rpdfColGstNo"), 1.2, C, C},
            {loc("rpdfColDebitRupees"), 1.0, C, C},    {loc("rpdfColCreditRupees"), 1.0, C, C},  {loc("rpdfColBalanceRupees"), 1.0, C, C},
            {loc("rpdfColPaymentModeTwo"), 0.9, C, C}, {loc("rpdfColPaymentRefNo"), 0.9, C, C}};
        TableLook look;
        look.repeatHeader = true;
        look.cells.headerSize = 8;
        look.cells.bodySize = 7;
        look.cells.padX = look.cells.padY = 3;
        std::vector<CellRow> cells;
        cells.reserve(input.rows.size());
        // Raised before use, so the serial numbers start at 1 and follow the order of the rows.
        int n = 0;
        for (const PartyStatementReportRow& r : input.rows)
            cells.push_back(textRow(columns,
                                    {QString::number(++n), dateText(r.date), r.particulars, r.voucherType, r.voucherNo, orDash(r.gstNo),
                                     positiveOrDash(r.debit), positiveOrDash(r.credit), amountText(r.balance), orDash(r.paymentMode),
                                     orDash(r.paymentRefNo)},
                                    look.cells));
        auto t = table(columns, std::move(cells), look, heading.theme);
        // Header cells keep a padding of 4.
        body = t;
    }
    return {headerBlock(heading), pdfkit::space(10), partyBox(input.partyName, from, to, heading.theme), pdfkit::space(10), body,
            pdfkit::space(10), totals(input.rows, heading.theme)};
}

} // namespace report_pdf
