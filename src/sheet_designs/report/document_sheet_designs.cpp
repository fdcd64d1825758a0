/*
 * Builds the CSV text and worksheets for item detail, account statement, party list and stock
 * transfer, and the worksheet alone for item stock. Each function receives finished data, writes a
 * heading block and then one row per record, and ends by setting the column widths. The CSV and
 * worksheet of one report share their title list and text helpers, so the cells of a row must keep
 * the order and count of those titles. Sheets with optional heading lines count rows as they go;
 * the others use fixed row numbers.
 */
#include "sheet_designs/report/document_sheet_designs.h"

#include "models/stored_codes.h"
#include "sheet_designs/report/sheet_table.h"

#include <QLocale>

#include <cmath>

namespace report_sheets {

using sheets::CsvCell;
using sheets::figure;

namespace {

// Turns an unset value into empty text, so callers can test for unset and empty in one go; after a
// non-empty result the optional itself may be dereferenced.
QString known(const std::optional<QString>& text)
{
    return text ? *text : QString();
}

// Both an unset and an empty value give the dash. Places that test only whether the value is set
// keep an empty text empty.
QString orDash(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

// The text and the style go to the first cell of the row alone, and the merge then stretches that
// cell over columns 1 to `columns`.
void merged(Sheet& sheet, int row, int columns, const QString& text, const std::function<void(Style&)>& style)
{
    sheet.setText(row, 1, text);
    sheet.merge(row, 1, row, columns);
    sheet.style(row, 1, style);
}

// Has the shape of a style function, so it can be passed to style() or merged() directly as well
// as called inside a longer style.
void centred(Style& s)
{
    s.align = HAlign::centre;
}

void amountCell(Sheet& sheet, int row, int column, double value, const QString& format = sheets::kAmountFormat)
{
    sheet.setNumber(row, column, value);
    // The format is put on only when setNumber has left a number in the cell. The pointer is used
    // without a null test, so this relies on the cell existing after the call above.
    if (sheet.cell(row, column)->kind == sheets::Cell::Kind::number)
        sheet.style(row, column, [&format](Style& s) { s.numberFormat = format; });
}

// For values that are not money: the format has no default here, so the caller must choose one,
// and the number check of amountCell still applies.
void formatCell(Sheet& sheet, int row, int column, double value, const QString& format)
{
    amountCell(sheet, row, column, value, format);
}

double paise(double v)
{
    return std::isfinite(v) ? std::round(v * 100) / 100 : v;
}

// --- item detail ----------------------------------------------------------------------------

QString itemPeriod(const sheets::SheetContext& c)
{
    return sheets::durationLine(c.from, c.to);
}

} // namespace

// Writes to `out` as it is handed over, without replacing it, so the quoting is whatever the
// caller set up. The statement and party list functions start a new text instead.
void itemDetailCsv(const sheets::SheetContext& context, const report_pdf::ItemDetailPdfInput& input, sheets::CsvText& out)
{
    sheets::csvCompanyLines(out, context, context.company.businessName);
    out.line(QStringLiteral("Item Detail Report"));
    out.emptyLine();
    out.line(QStringLiteral("Item name: ") + input.itemName);
    out.emptyLine();
    out.line(itemPeriod(context));
    out.emptyLine();
    out.row({figure(QStringLiteral("Date")), figure(QStringLiteral("Sale quantity")), figure(QStringLiteral("Purchase quantity")),
             figure(QStringLiteral("Adjustment quantity")), figure(QStringLiteral("Closing quantity"))});
    for (const ItemDailyTransactionReport& r : input.rows)
        out.row({figure(r.date.toString(QStringLiteral("dd/MM/yyyy"))), figure(exactText(r.saleQuantity)), figure(exactText(r.purchaseQuantity)),
                 figure(exactText(r.adjustmentQuantity)), figure(exactText(r.closingQuantity))});
    // The titles are written even when there are no rows; the message then follows after an empty
    // line.
    if (input.rows.empty()) {
        out.emptyLine();
        out.line(QStringLiteral("No transaction data available for the selected period."));
    }
}

// The heading has fixed places: company in row 1, contact in 2, report title in 4, item and period
// in 6 and 7, column titles in 9. The first day is in row 10, so a new heading line means moving
// the numbers below it.
void itemDetailSheet(const sheets::SheetContext& context, const report_pdf::ItemDetailPdfInput& input, Sheet& sheet)
{
    const CompanyModel& c = context.company;
    sheet.name = QStringLiteral("Item Detail Report");
    merged(sheet, 1, 5, c.businessName, [](Style& s) {
        s.size = 16;
        s.bold = true;
        centred(s);
    });
    // An unset phone number leaves nothing after its label, while an unset email shows a dash.
    merged(sheet, 2, 5, QStringLiteral("Phone no.: ") + known(c.phoneNo) + QStringLiteral(" Email: ") + (c.email ? *c.email : QStringLiteral("-")),
           [](Style& s) {
               s.size = 10;
               centred(s);
           });
    merged(sheet, 4, 5, QStringLiteral("Item Detail Report"), [](Style& s) {
        s.size = 14;
        s.bold = true;
        centred(s);
        sheets::thinBlackBorder(s);
    });
    const auto bold11 = [](Style& s) {
        s.size = 11;
        s.bold = true;
    };
    sheet.setText(6, 1, QStringLiteral("Item name: ") + input.itemName);
    sheet.style(6, 1, bold11);
    sheet.setText(7, 1, itemPeriod(context));
    sheet.style(7, 1, bold11);
    sheet.setText(8, 1, QString());
    sheets::xlsxHeaderRow(sheet, 9,
                          {QStringLiteral("Date"), QStringLiteral("Sale Quantity"), QStringLiteral("Purchase Quantity"),
                           QStringLiteral("Adjustment Quantity"), QStringLiteral("Closing Quantity")});
    int row = 10;
    for (const ItemDailyTransactionReport& r : input.rows) {
        sheet.setDate(row, 1, r.date);
        sheet.style(row, 1, centred);
        // The order must follow the titles: index 0 goes to column 2 as the sale quantity and
        // index 3 to column 5 as the closing quantity.
        const double q[] = {r.saleQuantity, r.purchaseQuantity, r.adjustmentQuantity, r.closingQuantity};
        for (int i = 0; i < 4; ++i) {
            // The quantity shows as its exact value with one decimal at least (5.0, 12.5).
            formatCell(sheet, row, 2 + i, q[i], QStringLiteral("0.0##"));
            sheet.style(row, 2 + i, [](Style& s) { s.align = HAlign::right; });
        }
        sheet.styleRange(row, 1, row, 5, [](Style& s) { sheets::thinBlackBorder(s); });
        ++row;
    }
    // Row 10 is free in this case, since the loop above has written nothing, so the message takes
    // the place of the first day.
    if (input.rows.empty())
        emptyMessageRow(sheet, 10, 5, QStringLiteral("No transaction data available for the selected period."));
    sheets::fontPass(sheet, 5, QStringLiteral("Arial"), 10, 1);
    // The widths are fixed, one for each of the five columns, so long content does not widen them.
    sheets::widthsInCharacters(sheet, {15, 18, 20, 20, 18});
}

// --- account statement ----------------------------------------------------------------------

namespace {

// Eleven titles, matched by position with the cells of each statement row; the worksheet's merges,
// borders and widths repeat the number 11.
const QStringList kStatementTitles = {QStringLiteral("Sr.No"),          QStringLiteral("Date"),         QStringLiteral("Party Name"),
                                      QStringLiteral("Description"),    QStringLiteral("Reference No"), QStringLiteral("Reference Type"),
                                      QStringLiteral("Type"),           QStringLiteral("Bill Amount"),  QStringLiteral("Credit"),
                                      QStringLiteral("Debit"),          QStringLiteral("Balance")};

// An amount column that shows "0.00" for nothing (credit and debit).
const QString kZeroPlainAmount = QStringLiteral("\"₹\"#,##0.00;-\"₹\"#,##0.00;\"0.00\"");

// Any account type other than cash is titled as a bank account.
QString statementTitle(const AccountStatementExport& s)
{
    return (s.account.type == AccountType::cash ? QStringLiteral("Cash Account") : QStringLiteral("Bank Account")) + QStringLiteral(" Statement");
}

QString durationOf(const AccountStatementExport& s)
{
    // Both ends are needed for a range; with only one of them set the line still reads All
    // Transactions.
    if (!s.fromDate || !s.toDate)
        return QStringLiteral("Duration: All Transactions");
    return QStringLiteral("Duration: ") + sheets::dateText(*s.fromDate) + QStringLiteral(" to ") + sheets::dateText(*s.toDate);
}

// The row's own reference type wins. Only without one does the opening balance mark count, and
// only with the value 2; any other value gives the dash.
QString referenceTypeOf(const AccountStatementRow& r)
{
    if (r.referenceType && !r.referenceType->isEmpty())
        return *r.referenceType;
    return r.isOpeningBalance == 2 ? QStringLiteral("Opening Balance") : QStringLiteral("-");
}

// Together with debitOf this splits one signed-by-type amount over two columns, so at most one of
// them is above zero. A money-in row of 250 gives credit 250 and debit 0; an amount of -50 gives 0
// in both.
double creditOf(const AccountStatementRow& r)
{
    return r.type == AccountEntryType::moneyIn && r.amount > 0 ? r.amount : 0.0;
}

// Every type other than moneyIn counts as a debit, so a new entry type would land here without
// further change.
double debitOf(const AccountStatementRow& r)
{
    return r.type != AccountEntryType::moneyIn && r.amount > 0 ? r.amount : 0.0;
}

// The CSV counterpart of kZeroPlainAmount for the figures from creditOf and debitOf, which are
// never negative.
QString zeroOrAmount(double v)
{
    return v > 0 ? sheets::amountText(v) : QStringLiteral("0.00");
}

} // namespace

void accountStatementCsv(const sheets::SheetContext& context, const AccountStatementExport& statement, sheets::CsvText& out)
{
    // Replaces the text passed in, so that every cell is quoted; anything written to it earlier is
    // lost.
    out = sheets::CsvText(true);
    sheets::csvCompanyLines(out, context, context.company.businessName, QStringLiteral(": "));
    out.line(statementTitle(statement));
    out.emptyLine();
    out.line(QStringLiteral("Report Information"));
    out.line(QStringLiteral("Account: ") + statement.account.name);
    out.line(durationOf(statement));
    out.emptyLine();
    out.titles(kStatementTitles);
    std::size_t n = 0;
    // The Type cell follows the entry type alone, so a money-in row with amount 0 still reads
    // Credit while both amount columns show 0.00. A missing bill amount gives a dash, which keeps
    // it apart from a bill of zero.
    for (const AccountStatementRow& r : statement.rows)
        out.row({figure(QString::number(++n)), figure(sheets::dateText(r.date)), r.partyDisplayName(), orDash(r.narration), orDash(r.referenceNo),
                 referenceTypeOf(r), figure(r.type == AccountEntryType::moneyIn ? QStringLiteral("Credit") : QStringLiteral("Debit")),
                 figure(r.billAmount ? sheets::amountText(*r.billAmount) : QStringLiteral("-")), figure(zeroOrAmount(creditOf(r))),
                 figure(zeroOrAmount(debitOf(r))), figure(sheets::amountText(r.balance))});
    out.emptyLine();
    out.line(QStringLiteral("Total Summary"));
    out.row({figure(QStringLiteral("Total Transactions")), figure(QString::number(statement.rows.size()))});
    // The three sums come from the statement's own methods and are rounded here. The current
    // balance below is the account's stored figure and does not depend on the rows listed.
    out.row({figure(QStringLiteral("Total Credit")), figure(sheets::amountText(paise(statement.totalCredit())))});
    out.row({figure(QStringLiteral("Total Debit")), figure(sheets::amountText(paise(statement.totalDebit())))});
    out.row({figure(QStringLiteral("Net Amount")), figure(sheets::amountText(paise(statement.netAmount())))});
    out.row({figure(QStringLiteral("Current Balance")), figure(sheets::amountText(statement.account.currentBalance))});
}

// Heading lines without content are left out, so `row` is carried along instead of using fixed
// numbers. With no location, state or GSTIN the title is in row 4 and the column titles in row 9;
// with all three they move to rows 7 and 12.
void accountStatementSheet(const sheets::SheetContext& context, const AccountStatementExport& statement, Sheet& sheet)
{
    const CompanyModel& c = context.company;
    sheet.name = statement.account.type == AccountType::cash ? QStringLiteral("Cash Statement") : QStringLiteral("Bank Statement");
    int row = 1;
    // Writes one centred heading line over all eleven columns and moves `row` on, as it is
    // captured by reference. Skipping a call therefore leaves no gap.
    const auto line = [&](const QString& text, double size, bool bold) {
        merged(sheet, row++, 11, text, [size, bold](Style& s) {
            s.size = size;
            s.bold = bold;
            centred(s);
        });
    };
    line(c.businessName, 16, true);
    if (!known(c.location).isEmpty())
        line(*c.location, 10, false);
    if (!context.stateName.isEmpty())
        line(context.stateName, 10, false);
    // The dash stands for an unset phone number only; the email part is added just when there is
    // one to show.
    QString contact = QStringLiteral("Phone no : ") + (c.phoneNo ? *c.phoneNo : QStringLiteral("-"));
    if (!known(c.email).isEmpty())
        contact += QStringLiteral("  Email : ") + *c.email;
    line(contact, 10, false);
    if (!known(c.gstin).isEmpty())
        line(QStringLiteral("GSTIN : ") + *c.gstin, 10, false);
    ++row;
    // The increment before this leaves one empty row between the heading and the title, and the
    // one after it does the same below.
    merged(sheet, row++, 11, statementTitle(statement), [](Style& s) {
        s.size = 14;
        s.bold = true;
        centred(s);
        sheets::thinBlackBorder(s);
    });
    ++row;
    sheet.setText(row, 1, QStringLiteral("Report Information"));
    sheet.style(row++, 1, [](Style& s) {
        s.size = 12;
        s.bold = true;
    });
    sheet.setText(row++, 1, QStringLiteral("Account: ") + statement.account.name);
    sheet.setText(row++, 1, durationOf(statement));
    sheets::xlsxHeaderRow(sheet, row, kStatementTitles);
    sheet.styleRange(row, 1, row, 11, [](Style& s) { s.size = 11; });
    ++row;
    int n = 0;
    for (const AccountStatementRow& r : statement.rows) {
        sheet.setNumber(row, 1, ++n);
        // An invalid date becomes an empty text cell, so no date value is written for it.
        if (r.date.isValid())
            sheet.setDate(row, 2, r.date.date());
        else
            sheet.setText(row, 2, QString());
        sheet.setText(row, 3, r.partyDisplayName());
        sheet.setText(row, 4, orDash(r.narration));
        sheet.setText(row, 5, orDash(r.referenceNo));
        sheet.setText(row, 6, referenceTypeOf(r));
        sheet.setText(row, 7, r.type == AccountEntryType::moneyIn ? QStringLiteral("Credit") : QStringLiteral("Debit"));
        // A bill amount of zero is still written as a number; only a missing one becomes the dash.
        if (r.billAmount)
            amountCell(sheet, row, 8, *r.billAmount);
        else
            sheet.setText(row, 8, QStringLiteral("-"));
        // Both cells are real numbers even when zero, and the format alone makes zero read 0.00,
        // so the columns can still be added up in the worksheet.
        amountCell(sheet, row, 9, creditOf(r), kZeroPlainAmount);
        amountCell(sheet, row, 10, debitOf(r), kZeroPlainAmount);
        amountCell(sheet, row, 11, r.balance);
        sheet.styleRange(row, 1, row, 11, [](Style& s) { sheets::thinBlackBorder(s); });
        ++row;
    }
    // The loop leaves `row` just below the last entry, and this step keeps one empty row before
    // the summary.
    row += 1;
    sheet.setText(row, 1, QStringLiteral("Total Summary"));
    sheet.style(row++, 1, [](Style& s) {
        s.size = 12;
        s.bold = true;
    });
    // Writes a bold label and its value, then moves `row` on, so the order of the calls below is
    // the order on the sheet. `count` picks the count format in place of the amount format.
    const auto item = [&](const char* label, double value, bool count) {
        sheet.setText(row, 1, QString::fromLatin1(label));
        sheet.style(row, 1, [](Style& s) { s.bold = true; });
        if (count)
            formatCell(sheet, row, 2, value, sheets::kCountFormat);
        else
            amountCell(sheet, row, 2, value);
        ++row;
    };
    item("Total Transactions", double(statement.rows.size()), true);
    // Rounded in the same way as in accountStatementCsv, so both outputs give the same totals.
    item("Total Credit", paise(statement.totalCredit()), false);
    item("Total Debit", paise(statement.totalDebit()), false);
    item("Net Amount", paise(statement.netAmount()), false);
    item("Current Balance", statement.account.currentBalance, false);
    // The font is applied up to the last column in use, and the widths are then fitted for the
    // eleven statement columns.
    sheets::fontPass(sheet, sheet.lastColumn(), QStringLiteral("Arial"));
    sheets::fitColumns(sheet, 11);
}

// --- party list -----------------------------------------------------------------------------

namespace {

// Seven titles: the callers write the serial number themselves, and partyCells supplies the other
// six in this order.
const QStringList kPartyTitles = {QStringLiteral("Sr No"),        QStringLiteral("Name"),  QStringLiteral("Business Name"),
                                  QStringLiteral("GST Number"),   QStringLiteral("Phone Number"), QStringLiteral("Email"),
                                  QStringLiteral("Address")};

QStringList partyCells(const report_pdf::PartyListPdfInput& input, const PartyModel& p)
{
    // Addresses are kept apart from the parties and looked up by party id; a party with no entry
    // there gets the dash.
    const auto address = input.addresses.constFind(p.id.value_or(QString()));
    return {p.name,
            p.businessName ? *p.businessName : QStringLiteral("-"),
            orDash(p.gstin),
            orDash(p.mobileNo),
            orDash(p.email),
            address == input.addresses.constEnd() ? QStringLiteral("-") : *address};
}

// The time is taken from the context and not from the clock, so everything made with one context
// carries the same minute.
QString generatedOn(const sheets::SheetContext& c)
{
    return QStringLiteral("Generated on: ") + c.now.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

void partyListCsv(const sheets::SheetContext& context, const report_pdf::PartyListPdfInput& input, sheets::CsvText& out)
{
    const CompanyModel& c = context.company;
    // Replaces the text passed in, so that every cell is quoted, before the first line is written.
    out = sheets::CsvText(true);
    out.line(c.businessName);
    if (!known(c.location).isEmpty())
        out.line(*c.location);
    if (!context.stateName.isEmpty())
        out.line(context.stateName);
    out.line(QStringLiteral("Phone: ") + orDash(c.phoneNo));
    if (!known(c.email).isEmpty())
        out.line(QStringLiteral("Email: ") + *c.email);
    if (!known(c.gstin).isEmpty())
        out.line(QStringLiteral("GSTIN: ") + *c.gstin);
    out.emptyLine();
    out.line(QStringLiteral("Party List"));
    out.emptyLine();
    if (input.filterLabel)
        out.line(QStringLiteral("Filter: ") + *input.filterLabel);
    out.line(generatedOn(context));
    out.emptyLine();
    out.titles(kPartyTitles);
    std::size_t n = 0;
    for (const PartyModel& p : input.parties) {
        // The serial number goes in first, and the six cells from partyCells follow it to fill the
        // seven columns.
        std::vector<CsvCell> cells{figure(QString::number(++n))};
        for (const QString& t : partyCells(input, p))
            cells.emplace_back(t);
        out.row(cells);
    }
}

// The heading grows and shrinks with the company's details, so `row` is counted along. With only a
// name and phone, and no filter, the title is in row 4, the generated-on line in 6, the column
// titles in 8 and the first party in 9. A filter line moves the last three down by one.
void partyListSheet(const sheets::SheetContext& context, const report_pdf::PartyListPdfInput& input, Sheet& sheet)
{
    const CompanyModel& c = context.company;
    sheet.name = QStringLiteral("Party List");
    const QString primary = context.themePrimary;
    int row = 1;
    merged(sheet, row++, 6, c.businessName, [&primary](Style& s) {
        s.size = 16;
        s.bold = true;
        s.fontColour = primary;
        centred(s);
    });
    // Plain centred heading line; it moves `row` on itself, so callers must not do so as well.
    const auto line = [&](const QString& text) { merged(sheet, row++, 6, text, centred); };
    if (!known(c.location).isEmpty())
        line(*c.location);
    if (!context.stateName.isEmpty())
        line(context.stateName);
    line(QStringLiteral("Phone: ") + orDash(c.phoneNo));
    if (!known(c.email).isEmpty())
        line(QStringLiteral("Email: ") + *c.email);
    if (!known(c.gstin).isEmpty())
        line(QStringLiteral("GSTIN: ") + *c.gstin);
    ++row;
    merged(sheet, row++, 6, QStringLiteral("Party List"), [&primary](Style& s) {
        s.size = 14;
        s.bold = true;
        s.fontColour = primary;
        centred(s);
    });
    ++row;
    // The filter line appears only when a label is set, and takes up no row otherwise.
    if (input.filterLabel) {
        merged(sheet, row++, 6, QStringLiteral("Filter: ") + *input.filterLabel, [](Style& s) { s.bold = true; });
    }
    merged(sheet, row++, 6, generatedOn(context), [](Style& s) { s.fontColour = QStringLiteral("#8F9BB3"); });
    ++row;
    for (int i = 0; i < kPartyTitles.size(); ++i)
        sheet.setText(row, i + 1, kPartyTitles[i]);
    // The title row takes its fill from the theme, while its text colour is fixed, so the theme's
    // light colour has to stay pale enough to read against.
    const QString light = context.themeLight;
    sheet.styleRange(row, 1, row, 7, [&light](Style& s) {
        s.fill = light;
        s.bold = true;
        s.size = 11;
        s.fontColour = QStringLiteral("#222B45");
        s.align = HAlign::centre;
        s.vCentre = true;
    });
    ++row;
    // `k` and `row` advance together: `k` counts from 0 for the serial number and the shading, and
    // `row` is the place on the sheet.
    for (std::size_t k = 0; k < input.parties.size(); ++k, ++row) {
        sheet.setNumber(row, 1, double(k + 1));
        sheet.style(row, 1, centred);
        const QStringList cells = partyCells(input, input.parties[k]);
        // Column 1 holds the serial number, so cell 0, the name, goes to column 2 and cell 5, the
        // address, to column 7.
        for (int i = 0; i < cells.size(); ++i)
            sheet.setText(row, i + 2, cells[i]);
        // Shades every second party, starting with the one numbered 2, where k is 1.
        if (k % 2 == 1)
            sheet.styleRange(row, 1, row, 7, [](Style& s) { s.fill = QStringLiteral("#F6F8FA"); });
    }
    sheets::fitColumns(sheet, 7);
}

// --- stock transfer -------------------------------------------------------------------------

namespace {

const QStringList kTransferTitles = {QStringLiteral("Sr. No"),       QStringLiteral("Item Code"),       QStringLiteral("Item Name"),
                                     QStringLiteral("Available Qty"), QStringLiteral("Qty Transferred"), QStringLiteral("Balance Qty")};

// "5" with the unit "box" gives "5 box"; without a unit the quantity is returned with no trailing
// space.
QString withUnit(const QString& quantity, const QString& unit)
{
    return unit.isEmpty() ? quantity : quantity + QLatin1Char(' ') + unit;
}

// The item's name, with its description on a line of its own in brackets.
QString transferItemName(const StockTransferPreviewRow& r)
{
    if (r.description && !r.description->isEmpty())
        return r.itemName + QStringLiteral("\n(") + *r.description + QLatin1Char(')');
    return r.itemName;
}

// `emailJoin` carries both the spacing and the Email label, as the CSV and the worksheet set a
// different number of spaces before it. It is used only when there is an email.
QString transferContact(const CompanyModel& c, const QString& emailJoin)
{
    QString line = QStringLiteral("Phone: ") + (c.phoneNo ? *c.phoneNo : QStringLiteral("-"));
    if (!known(c.email).isEmpty())
        line += emailJoin + *c.email;
    return line;
}

// The locale is named outright so that the month stays English on any machine, as in "Mar 5,
// 2024". An invalid date gives empty text.
QString transferDateText(const QDateTime& d)
{
    return d.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates).toString(d.date(), QStringLiteral("MMM d, yyyy")) : QString();
}

} // namespace

// Adds to `out` without replacing it, so the caller's quoting setting stays in force, as in
// itemDetailCsv.
void stockTransferCsv(const sheets::SheetContext& context, const StockTransferPreviewData& transfer, sheets::CsvText& out)
{
    out.line(context.company.businessName);
    out.line(transferContact(context.company, QStringLiteral("  Email: ")));
    out.emptyLine();
    out.line(QStringLiteral("Stock Transfer Detail Report"));
    out.row({figure(QStringLiteral("Transfer Date")), figure(transferDateText(transfer.transferDate))});
    out.row({figure(QStringLiteral("From Warehouse")), transfer.fromWarehouseName});
    out.row({figure(QStringLiteral("To Warehouse")), transfer.toWarehouseName});
    out.emptyLine();
    out.titles(kTransferTitles);
    std::size_t n = 0;
    for (const StockTransferPreviewRow& r : transfer.rows)
        out.row({figure(QString::number(++n)), r.itemCode, transferItemName(r), figure(withUnit(r.formattedAvailable(), r.unit)),
                 figure(withUnit(r.formattedTransferred(), r.unit)), figure(withUnit(r.formattedBalance(), r.unit))});
}

// Fixed layout: headings in rows 1, 2 and 4, transfer details in 6 to 8, column titles in 10 and
// items from row 11. The headings are merged over eight columns while the table uses six.
void stockTransferSheet(const sheets::SheetContext& context, const StockTransferPreviewData& transfer, Sheet& sheet)
{
    sheet.name = QStringLiteral("Stock Transfer Detail");
    merged(sheet, 1, 8, context.company.businessName, [](Style& s) {
        s.size = 16;
        s.bold = true;
        centred(s);
    });
    merged(sheet, 2, 8, transferContact(context.company, QStringLiteral("   Email: ")), centred);
    merged(sheet, 4, 8, QStringLiteral("Stock Transfer Detail Report"), [](Style& s) {
        s.size = 14;
        s.bold = true;
        centred(s);
        sheets::thinBlackBorder(s);
    });
    sheet.setText(6, 1, QStringLiteral("Transfer Date:"));
    // With an invalid date the value cell is not written at all, and only its label remains. The
    // format gives the same look as transferDateText while the cell stays a date.
    if (transfer.transferDate.isValid()) {
        sheet.setDate(6, 2, transfer.transferDate.date(), QStringLiteral("mmm d, yyyy"));
        sheet.style(6, 2, [](Style& s) { s.align = HAlign::left; });
    }
    sheet.setText(7, 1, QStringLiteral("From Warehouse:"));
    sheet.setText(7, 2, transfer.fromWarehouseName);
    sheet.setText(8, 1, QStringLiteral("To Warehouse:"));
    sheet.setText(8, 2, transfer.toWarehouseName);
    for (int i = 0; i < kTransferTitles.size(); ++i)
        sheet.setText(10, i + 1, kTransferTitles[i]);
    sheet.styleRange(10, 1, 10, 6, [](Style& s) {
        s.bold = true;
        s.fill = QStringLiteral("#E6EEF8");
        centred(s);
        sheets::thinBlackBorder(s);
    });
    int row = 11;
    int k = 0;
    for (const StockTransferPreviewRow& r : transfer.rows) {
        sheet.setNumber(row, 1, ++k);
        sheet.setText(row, 2, r.itemCode);
        sheet.setText(row, 3, transferItemName(r));
        // A quantity with its unit ("5 box") stays the text it shows; one without is a number.
        const double quantities[] = {r.available, r.transferred, r.balance};
        // Must run parallel to `quantities`: index 0, 1 and 2 go to columns 4, 5 and 6 in either
        // form.
        const QString texts[] = {r.formattedAvailable(), r.formattedTransferred(), r.formattedBalance()};
        for (int i = 0; i < 3; ++i) {
            if (r.unit.isEmpty())
                formatCell(sheet, row, 4 + i, quantities[i], sheets::kQuantityFormat);
            else
                sheet.setText(row, 4 + i, withUnit(texts[i], r.unit));
        }
        // Sets the whole row to the left first; the right alignment of the balance column has to
        // come after it, or this range would overwrite it.
        sheet.styleRange(row, 1, row, 6, [](Style& s) {
            s.align = HAlign::left;
            sheets::thinBlackBorder(s);
        });
        // transferItemName may hold a line break before the description, and the cell needs
        // wrapping to show it as two lines.
        sheet.style(row, 3, [](Style& s) { s.wrap = true; });
        sheet.style(row, 6, [](Style& s) { s.align = HAlign::right; });
        ++row;
    }
    sheets::fitColumns(sheet, 6);
}

// --- item stock workbook --------------------------------------------------------------------

void itemStockSheet(const sheets::SheetContext&, const ItemStockWorkbook& w, Sheet& sheet)
{
    sheet.name = QStringLiteral("Item Details");
    // The heading is spread over three neighbouring cells, one word in each, with no merge.
    sheet.setText(1, 3, QStringLiteral("Itemwise"));
    sheet.setText(1, 4, QStringLiteral("Transaction"));
    sheet.setText(1, 5, QStringLiteral("Report"));
    sheet.setText(3, 2, QStringLiteral("Item Name:"));
    sheet.setText(3, 3, w.itemName);
    sheet.setText(4, 2, QStringLiteral("Sale Price:"));
    amountCell(sheet, 4, 3, w.salePrice);
    sheet.setText(4, 5, QStringLiteral("Stock Qty:"));
    formatCell(sheet, 4, 6, w.stockQuantity, sheets::kQuantityFormat);
    sheet.setText(5, 2, QStringLiteral("Purchase Price:"));
    amountCell(sheet, 5, 3, w.purchasePrice);
    sheet.setText(5, 5, QStringLiteral("Stock Value:"));
    amountCell(sheet, 5, 6, w.stockValue);
    sheet.setText(6, 1, QString());
    const QStringList titles = {QStringLiteral("Sl.No."), QStringLiteral("Type"),     QStringLiteral("Party Name"), QStringLiteral("Party Contact"),
                                QStringLiteral("Date"),   QStringLiteral("Quantity"), QStringLiteral("Price/Unit")};
    for (int i = 0; i < titles.size(); ++i)
        sheet.setText(7, i + 1, titles[i]);
    sheet.styleRange(7, 1, 7, 7, [](Style& s) {
        s.fill = QStringLiteral("#E8F4FD");
        s.bold = true;
        sheets::thinBlackBorder(s);
    });
    int row = 8;
    // Both counters advance in the loop header: the movement at index 0 is numbered 1 and stands
    // in row 8.
    for (std::size_t k = 0; k < w.movements.size(); ++k, ++row) {
        const ItemStockWorkbook::Movement& m = w.movements[k];
        sheet.setNumber(row, 1, double(k + 1));
        sheet.setText(row, 2, m.type);
        sheet.setText(row, 3, m.partyName);
        sheet.setText(row, 4, m.partyContact);
        // A movement may have no date or an invalid one; both give an empty text cell.
        if (m.date && m.date->isValid())
            sheet.setDate(row, 5, m.date->date(), QStringLiteral("mmm d, yyyy"));
        else
            sheet.setText(row, 5, QString());
        formatCell(sheet, row, 6, m.quantity, sheets::kQuantityFormat);
        amountCell(sheet, row, 7, m.pricePerUnit);
        sheet.styleRange(row, 1, row, 7, [](Style& s) { sheets::thinBlackBorder(s); });
    }
    // Every used row gets the font and the right-aligned figures, however many movements.
    sheets::fontPass(sheet, 10, QStringLiteral("Arial"), 10);
    // These styles follow the font pass, which is given size 10, so that it cannot take back the
    // larger size set for one heading cell below.
    sheet.styleRange(1, 1, 3, 7, [](Style& s) { s.bold = true; });
    sheet.style(1, 4, [](Style& s) { s.size = 12; });
    // lastRow() is read once all the movements are written: three of them make the range rows 7 to
    // 10, and with none it covers just the title row.
    sheet.styleRange(7, 6, sheet.lastRow(), 7, [](Style& s) { s.align = HAlign::right; });
    sheets::widthsInCharacters(sheet, {12, 15, 18, 15, 12, 12, 15});
}

} // namespace report_sheets
