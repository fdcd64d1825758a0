/*
 * Lays out three pages: the list of parties, the party report with its money columns, and the
 * statement of a single party. The list and the report cut their rows into pieces of a set size,
 * each a table of its own that starts on a new page after the first. Column headers are separate
 * tables as well, so headers and pieces line up only because they are built from the same column
 * layout. The statement instead puts its transactions in one table that flows over the pages.
 */
#include "pdf_designs/report/party_pdf_designs.h"

#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"
#include "models/shown_names.h"
#include "utils/utills.h"

#include <algorithm>

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

namespace {

QColor scaffold()
{
    return QColor::fromRgb(0xF6, 0xF8, 0xFA);
}

// A missing text and an empty one both become "-".
QString filledOrDash(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

QString filledOrDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// A list cell: regular text of at most two lines, padding 3.
BlockPtr listCell(const QString& text, double size, Align align, QColor colour = QColor())
{
    // Without a colour the default QColor is invalid, and that is what selects the dark text. Text
    // beyond two lines is not shown, which bounds the height of a row.
    auto b = pdfkit::box(pdfkit::text(text, textStyle(size, false, colour.isValid() ? colour : darkText()), align, 2));
    b->padding(3);
    return b;
}

// The 1-point line in a band of 16 under the list headers.
BlockPtr divider()
{
    auto b = pdfkit::box(pdfkit::rule(1, lineColor()));
    // The padding of 7.5 above and below plus the rule of 1 makes up the 16.
    b->padding(0, 7.5, 0, 7.5);
    b->name = QStringLiteral("divider");
    return b;
}

// A column spec together with the text size of its body cells. The size is kept beside the spec
// because the tables here take finished cells, and listCell needs it to make them.
struct ListColumn {
    ColumnSpec layout;
    double size;
};

// Shared by the header tables and the pieces, so padding and row shading are the same in both. The
// horizontal padding of 4 is also counted in the header widths that partyReportPage measures.
TableLook listLook(bool headerRow)
{
    TableLook look;
    look.headerRow = headerRow;
    look.cells.headerSize = 9;
    look.cells.padX = look.cells.padY = 4;
    look.evenFill = Qt::white;
    look.oddFill = scaffold();
    return look;
}

// Returns copies, so partyReportPage can change the widths in its layout without touching the
// column list.
std::vector<ColumnSpec> layouts(const std::vector<ListColumn>& columns)
{
    std::vector<ColumnSpec> out;
    for (const ListColumn& c : columns)
        out.push_back(c.layout);
    return out;
}

// The column header row as a table of its own.
std::shared_ptr<pdfkit::TableBlock> headerTable(const std::vector<ColumnSpec>& columns, double size, const ReportTheme& theme)
{
    TableLook look = listLook(true);
    look.cells.headerSize = size;
    auto t = table(columns, {}, look, theme);
    t->name = QStringLiteral("columnHeaders");
    return t;
}

// Prints body rows without a header. It must be given the same layout as the header table above
// it, or the columns no longer stand under their titles.
std::shared_ptr<pdfkit::TableBlock> piece(const std::vector<ColumnSpec>& columns, std::vector<CellRow> rows, const ReportTheme& theme)
{
    auto t = table(columns, std::move(rows), listLook(false), theme);
    t->name = QStringLiteral("piece");
    return t;
}

// --- party list ------------------------------------------------------------------------------

std::vector<ListColumn> partyListColumns()
{
    const Align L = Align::Left, C = Align::Center;
    std::vector<ListColumn> c = {{{loc("rpspColSrNoTwo"), 1, C, C}, 9},        {{loc("rpspColName"), 2, C, L}, 9},
                                 {{loc("rpspColBusinessName"), 2, C, L}, 9},   {{loc("rpspColGstNumber"), 1.5, C, L}, 8},
                                 {{loc("rpspColPhoneNumber"), 1.2, C, L}, 9},  {{loc("rpspColEmail"), 1.5, C, L}, 8},
                                 {{loc("rpspColAddress"), 2.5, C, L}, 8}};
    // The serial column gets a fixed width, and the other columns divide the rest by their
    // weights.
    c[0].layout.fixed = 30;
    return c;
}

// --- party report ----------------------------------------------------------------------------

std::vector<ListColumn> partyReportColumns()
{
    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    std::vector<ListColumn> c = {{{loc("rpspColSrNoTwo"), 1, C, C}, 9},
                                 {{loc("rpdfColPartyName"), 2.5, C, L}, 9},
                                 {{loc("rpspColType"), 1, C, C}, 9},
                                 {{loc("rpdfColGstNo"), 1.5, C, L}, 8},
                                 {{loc("rpspColState"), 1, C, C}, 9},
                                 {{loc("rpspColCity"), 1, C, C}, 9},
                                 {{loc("rpspColMobileNo"), 1.2, C, L}, 8},
                                 {{loc("rpspColEmail"), 1, C, C}, 9},
                                 {{loc("rpspColTotalSaleRupees"), 1.0, C, R}, 8},
                                 {{loc("rpspColTotalPurchaseRupees"), 1.0, C, R}, 8},
                                 {{loc("rpspColOutstandingReceivable"), 1.2, C, R}, 8},
                                 {{loc("rpspColOutstandingPayable"), 1.0, C, R}, 8}};
    // These indices follow the order of the list above. Column 0 keeps its 30 on the page, while
    // partyReportPage replaces the widths of columns 2, 4, 5 and 7 with measured ones.
    c[0].layout.fixed = 30;
    c[2].layout.fixed = 60;
    c[4].layout.fixed = 50;
    c[5].layout.fixed = 50;
    c[7].layout.fixed = 50;
    return c;
}

// The balance is one amount whose side is told by typeOfBalance. With type 1 and 500 the party has
// 500 receivable and 0 payable, with type 2 the reverse, and with another type both are 0.
double receivableOf(const PartyReport& r)
{
    return r.typeOfBalance == 1 ? r.totalBalance : 0.0;
}

double payableOf(const PartyReport& r)
{
    return r.typeOfBalance == 2 ? r.totalBalance : 0.0;
}

BlockPtr reportNameCell(const PartyReport& r)
{
    const bool business = hasBusinessName(r.businessName);
    std::vector<BlockPtr> lines{pdfkit::text(business ? *r.businessName : r.name, textStyle(9, false, darkText()))};
    // The party's own name goes in small grey under the business name, but only when the two
    // differ; without a business name the party's name is the single line.
    if (business && *r.businessName != r.name) {
        lines.push_back(pdfkit::space(1));
        lines.push_back(pdfkit::text(r.name, textStyle(7, false, greyText())));
    }
    auto b = pdfkit::box(pdfkit::column(std::move(lines)));
    b->padding(3);
    b->name = QStringLiteral("partyCell");
    return b;
}

BlockPtr reportSummary(const std::vector<PartyReport>& rows, const ReportTheme& theme)
{
    // Adds up the whole report, not one piece, through the same two helpers that fill the cells,
    // so the totals agree with the columns above.
    double sales = 0, purchases = 0, receivable = 0, payable = 0;
    for (const PartyReport& r : rows) {
        sales += r.totalSales;
        purchases += r.totalPurchases;
        receivable += receivableOf(r);
        payable += payableOf(r);
    }
    const std::vector<SummaryItem> items = {{loc("rpspTotalParties"), QString::number(rows.size()), {}},
                                            {loc("rpdfTotalSales"), amountText(sales), {}},
                                            {loc("rpspTotalPurchases"), amountText(purchases), {}},
                                            {loc("rpspTotalReceivable"), amountText(receivable), green()},
                                            {loc("rpspTotalPayable"), amountText(payable), red()}};
    std::vector<pdfkit::RowBlock::Item> spread;
    for (size_t i = 0; i < items.size(); ++i) {
        // An empty item of weight 1 goes between two neighbours and takes the free width, while
        // the figures keep their natural width. Five figures get four such gaps, which puts the
        // first at the left edge and the last at the right.
        if (i > 0)
            spread.push_back({pdfkit::space(0), 1, -1});
        auto one = pdfkit::column({pdfkit::text(items[i].label, textStyle(9, false, greyText())), pdfkit::space(2, 0),
                                   pdfkit::text(items[i].value, textStyle(11, true, items[i].valueColor.isValid() ? items[i].valueColor : darkText()))});
        one->name = QStringLiteral("summaryItem");
        spread.push_back({one, 0, -1});
    }
    auto figures = std::make_shared<pdfkit::RowBlock>(std::move(spread), 0, pdfkit::VAlign::Center);
    figures->name = QStringLiteral("summaryItems");
    auto b = pdfkit::box(pdfkit::column({pdfkit::text(loc("rpdfSummary"), textStyle(14, true, theme.primary)), pdfkit::space(8), figures}));
    b->padding(12).fill(theme.light).border(pdfkit::Borders::all(1, theme.primary)).radius(8);
    b->name = QStringLiteral("summary");
    return b;
}

// --- party statement -------------------------------------------------------------------------

QString amountOrDash(double value)
{
    // Only an exact zero becomes a dash; a negative amount, or a tiny remainder left by a
    // subtraction, is printed as an amount.
    return value == 0.0 ? QStringLiteral("-") : amountText(value);
}

BlockPtr detailColumn(const QString& label, const QString& value, bool bold)
{
    return pdfkit::column({pdfkit::text(label, textStyle(10, false, greyText())), pdfkit::space(2), pdfkit::text(value, textStyle(12, bold, Qt::black))});
}

} // namespace

std::vector<BlockPtr> partyListPage(const PageHeading& heading, const PartyListPdfInput& input)
{
    std::vector<BlockPtr> out{headerBlock(heading)};
    // The filter line is left out altogether when no label is given.
    if (input.filterLabel)
        out.push_back(pdfkit::named(pdfkit::text(loc("rpspFilterLabel") + *input.filterLabel, textStyle(11, true, darkText())),
                                    QStringLiteral("filter")));
    out.push_back(divider());
    const auto columns = partyListColumns();
    const auto layout = layouts(columns);
    // The first header is set before the loop, so a list without parties still shows its column
    // titles.
    out.push_back(headerTable(layout, 9, heading.theme));
    const auto& parties = input.parties;
    // Steps from piece to piece. If a piece held 20 parties, 45 of them would start pieces at 0,
    // 20 and 40, the last one with 5 rows.
    for (size_t start = 0; start < parties.size(); start += kPartyListPiece) {
        // The break comes before the second and later pieces and not after each one, so no empty
        // page follows the last. The header is repeated here because it is not part of the piece.
        if (start > 0) {
            out.push_back(pdfkit::pageBreak());
            out.push_back(headerTable(layout, 9, heading.theme));
        }
        std::vector<CellRow> rows;
        // The upper bound is cut to the number of parties, since the last piece may be shorter
        // than the rest.
        for (size_t i = start; i < std::min(parties.size(), start + kPartyListPiece); ++i) {
            const PartyModel& p = parties[i];
            const QString id = p.id.value_or(QString());
            // The serial comes from the index in the whole list, so the numbering runs on from one
            // piece to the next. The texts follow the order of partyListColumns.
            const QStringList texts = {QString::number(i + 1),
                                       p.name,
                                       p.businessName ? *p.businessName : QStringLiteral("-"),
                                       filledOrDash(p.gstin),
                                       filledOrDash(p.mobileNo),
                                       filledOrDash(p.email),
                                       input.addresses.contains(id) ? input.addresses.value(id) : QStringLiteral("-")};
            CellRow row;
            for (size_t c = 0; c < columns.size(); ++c)
                row.push_back(listCell(texts[qsizetype(c)], columns[c].size, columns[c].layout.bodyAlign));
            rows.push_back(std::move(row));
        }
        out.push_back(piece(layout, std::move(rows), heading.theme));
    }
    return out;
}

std::vector<BlockPtr> partyReportPage(const PageHeading& heading, const PartyReportPdfInput& input)
{
    // Without a filter an empty block takes its place. It still carries the weight of 1 in the row
    // below, which keeps the time of printing at the right edge.
    BlockPtr filter = input.filterLabel
                          ? pdfkit::named(pdfkit::text(loc("rpspFilterLabel") + *input.filterLabel, textStyle(11, true, darkText())), QStringLiteral("filter"))
                          : pdfkit::space(0, 0);
    auto filterRow = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{
            {filter, 1, -1},
            {pdfkit::named(pdfkit::text(loc("rpspGeneratedOn") + Utils::formatDate(input.generatedAt, QStringLiteral("dd/MM/yyyy HH:mm")),
                                        textStyle(10, false, greyText()), Align::Right),
                           QStringLiteral("generatedOn")),
             0, -1}},
        10, pdfkit::VAlign::Center);
    std::vector<BlockPtr> out{headerBlock(heading), pdfkit::space(10), filterRow, pdfkit::space(5), divider(), pdfkit::space(15)};
    const auto columns = partyReportColumns();
    // A changeable copy, because the widths below depend on the texts of this report. It has to be
    // complete before the first headerTable call, as the header and all the pieces are laid out
    // from it.
    auto layout = layouts(columns);
    const auto& rows = input.rows;
    // The amount columns and the short fixed ones (type, state, city, e-mail) are as wide as their
    // widest text or header line, so an amount never breaks inside its cell and the name, GSTIN
    // and mobile number columns share all that is left.
    const auto widest = [&](size_t c, const QStringList& body) {
        double w = 0;
        // Headers are measured line by line in the size and weight they print in, 8 bold, and the
        // 8 added is the cell padding of 4 on both sides. A change to the header size passed below
        // must be made here too.
        for (const QString& line : layout[c].header.split(QLatin1Char('\n')))
            w = std::max(w, pdfkit::text(line, textStyle(8, true, darkText()))->naturalWidth() + 8);
        for (const QString& t : body)
            w = std::max(w, pdfkit::text(t, textStyle(columns[c].size, false, darkText()))->naturalWidth() + 6);
        return w;
    };
    // These are the two texts the type cell can hold, so measuring them covers every row.
    layout[2].fixed = widest(2, {loc("rpspCustomer"), loc("rpspSupplier")});
    // The cells of state, city and e-mail print "-", so measuring the dash against the header is
    // enough.
    for (size_t c : {size_t(4), size_t(5), size_t(7)})
        layout[c].fixed = widest(c, {QStringLiteral("-")});
    // Columns 8 to 11 are the amounts, and the choice by index below must match the order of the
    // texts in the row loop. Every row of the report is measured, not just one piece, so the
    // widths hold on all pages. Without rows the header alone sets the width.
    for (size_t c = 8; c < layout.size(); ++c) {
        QStringList amounts;
        for (const PartyReport& r : rows)
            amounts << amountText(c == 8 ? r.totalSales : c == 9 ? r.totalPurchases : c == 10 ? receivableOf(r) : payableOf(r));
        layout[c].fixed = widest(c, amounts);
    }
    // The header is printed once, above the first piece; later pieces start their page with rows.
    out.push_back(headerTable(layout, 8, heading.theme));
    for (size_t start = 0; start < rows.size(); start += kPartyReportPiece) {
        if (start > 0)
            out.push_back(pdfkit::pageBreak());
        std::vector<CellRow> cells;
        for (size_t i = start; i < std::min(rows.size(), start + kPartyReportPiece); ++i) {
            const PartyReport& r = rows[i];
            const double receivable = receivableOf(r);
            const double payable = payableOf(r);
            // Twelve texts in the order of partyReportColumns. The second is a blank placeholder,
            // because the name cell can have two lines and is built by reportNameCell.
            const QStringList texts = {QString::number(i + 1),
                                       QString(),
                                       r.type == PartyType::customer ? loc("rpspCustomer") : loc("rpspSupplier"),
                                       filledOrDash(r.gstin),
                                       QStringLiteral("-"),
                                       QStringLiteral("-"),
                                       filledOrDash(r.mobileNo),
                                       QStringLiteral("-"),
                                       amountText(r.totalSales),
                                       amountText(r.totalPurchases),
                                       amountText(receivable),
                                       amountText(payable)};
            CellRow row;
            for (size_t c = 0; c < columns.size(); ++c) {
                // Stays invalid unless one of the two tests below sets it, and listCell then falls
                // back to dark. A receivable or payable of zero is therefore not coloured.
                QColor colour;
                if (c == 10 && receivable > 0)
                    colour = green();
                if (c == 11 && payable > 0)
                    colour = red();
                row.push_back(c == 1 ? reportNameCell(r) : listCell(texts[qsizetype(c)], columns[c].size, columns[c].layout.bodyAlign, colour));
            }
            cells.push_back(std::move(row));
        }
        out.push_back(piece(layout, std::move(cells), heading.theme));
    }
    out.push_back(pdfkit::space(15));
    // Comes after the last piece and is also printed for an empty report, with a count of 0 and
    // zero totals.
    out.push_back(reportSummary(rows, heading.theme));
    return out;
}

std::vector<BlockPtr> partyDetailsPage(const PageHeading& heading, const PartyDetailsPdfInput& input)
{
    // This page builds its own header, with the business name and phone on the left and the title
    // badge on the right, and does not use headerBlock like the other two.
    const ReportTheme& theme = heading.theme;
    const CompanyModel& company = heading.company;
    auto badge = pdfkit::box(pdfkit::text(heading.title, textStyle(16, true, Qt::white), Align::Center));
    badge->padding(16, 12, 16, 12).fill(theme.primary);
    badge->name = QStringLiteral("titleBadge");
    auto header = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{
            {pdfkit::column({pdfkit::named(pdfkit::text(company.businessName, textStyle(16, true, theme.primary)), QStringLiteral("businessName")),
                             pdfkit::space(4),
                             pdfkit::text(loc("rpspPhoneLabel") + company.phoneNo.value_or(QString()), textStyle(12, false, darkText()))}),
             1, -1},
            {badge, 0, -1}},
        10, pdfkit::VAlign::Center);
    header->name = QStringLiteral("header");

    const PartyModel& party = input.party;
    auto details = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{detailColumn(loc("rpspCustomerName"), party.name, true), 1, -1},
                                            {detailColumn(loc("rpspEmailId"), filledOrDash(party.email), false), 1, -1},
                                            {detailColumn(loc("rpspPhoneNumberLabel"), filledOrDash(party.mobileNo), false), 1, -1}},
        0, pdfkit::VAlign::Top);
    auto partyBlock = pdfkit::named(
        pdfkit::column({pdfkit::text(loc("rpspPartyDetails"), textStyle(14, true, theme.primary)), pdfkit::space(10), details}),
        QStringLiteral("partyDetails"));

    // The title and the table are gathered in a plain list, not in a column block, so that they
    // can be added to the page one by one at the end.
    std::vector<BlockPtr> tableBlock{pdfkit::text(loc("rpspTransactionTable"), textStyle(14, true, theme.primary)), pdfkit::space(10)};
    if (input.transactions.empty()) {
        tableBlock.push_back(emptyMessage(pdfkit::text(loc("rpdfNoTransactions"), textStyle(12, false, Qt::black))));
    } else {
        const Align C = Align::Center;
        const std::vector<ColumnSpec> columns = {{loc("rpdfColDate"), 1.2, C, C},
                                                 {loc("rpspColTransactionType"), 1.5, C, C},
                                                 {loc("rpspColInvoiceBillNo"), 1.2, C, C},
                                                 {loc("rpdfColTotalAmount"), 1.3, C, C},
                                                 {loc("rpspColReceivedPaid"), 1.3, C, C},
                                                 {loc("rpspColTransactionBalance"), 1.3, C, C},
                                                 {loc("rpspColReceivableBalance"), 1.3, C, C},
                                                 {loc("rpspColPayableBalance"), 1.3, C, C}};
        const TableLook look = runningTableLook(9, 8);
        std::vector<CellRow> cells;
        for (const TransactionModel& t : input.transactions) {
            // Only a balance above zero counts as open, so a settled or overpaid transaction shows
            // a dash in both of the last two columns.
            const bool open = t.balanceAmount > 0;
            // Example: a credit of 1000 with 400 still open prints 1000 as the amount, 600 as
            // received, 400 as the balance, 400 as receivable and "-" as payable. A debit with the
            // same figures has the 400 under payable instead.
            cells.push_back(textRow(columns,
                                    {t.transactionDate ? Utils::formatDate(*t.transactionDate, QStringLiteral("dd MMM, yy")) : QStringLiteral("-"),
                                     // The kind as the statement screen names it, in the page's language
                                     // (the stored kinds are English).
                                     ShownNames::transactionKind(t), filledOrDash(t.receiptNo), amountOrDash(t.amount),
                                     // What was received or paid: the amount less what is still open
                                     // (nothing, for a payment whose cheque bounced).
                                     t.chequeBounced ? QStringLiteral("-") : amountOrDash(t.amount - t.balanceAmount), amountOrDash(t.balanceAmount),
                                     t.transactionType == TransactionDirection::credit && open ? amountText(t.balanceAmount) : QStringLiteral("-"),
                                     t.transactionType == TransactionDirection::debit && open ? amountText(t.balanceAmount) : QStringLiteral("-")},
                                    look.cells));
        }
        tableBlock.push_back(table(columns, std::move(cells), look, theme));
    }

    // The figure is the balance handed in by the caller and is not added up from the rows above,
    // so it also shows when there are no transactions.
    auto total = pdfkit::box(std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{pdfkit::text(loc("rpspTotalReceivableBalance"), textStyle(12, true, Qt::black)), 0, -1},
                                            {pdfkit::text(amountText(input.receivableBalance), textStyle(12, true, green())), 0, -1}},
        0, pdfkit::VAlign::Center));
    total->padding(16, 8, 16, 8).border(pdfkit::Borders::all(0.5, lineColor())).radius(4);
    total->name = QStringLiteral("summary");
    // The empty item of weight 1 takes the free width and pushes the box to the right edge.
    auto totalRow = std::make_shared<pdfkit::RowBlock>(std::vector<pdfkit::RowBlock::Item>{{pdfkit::space(0), 1, -1}, {total, 0, -1}}, 0,
                                                       pdfkit::VAlign::Center);

    // The table stays a block of the page flow itself, so it breaks between pages.
    std::vector<BlockPtr> out{header, pdfkit::space(10), partyBlock, pdfkit::space(10)};
    out.insert(out.end(), tableBlock.begin(), tableBlock.end());
    out.push_back(pdfkit::space(10));
    out.push_back(totalRow);
    return out;
}

} // namespace report_pdf
