/*
 * Builds the GSTR 1 return as CSV text or as a worksheet, with a sales table followed by a sale
 * return table. Each format is split into steps that must run in order: head, sale lines, end of
 * sales, return lines, end of returns. The line steps add their taxes to sums owned by the caller,
 * and the end steps print them next to the value totals held in the report. Bills and returns are
 * first turned into a common line view, so one routine per format writes both tables. gstr1Csv and
 * gstr1Sheet run the whole chain for a report that holds its lines.
 */
#include "sheet_designs/report/gstr1_sheet_design.h"

#include "pdf_designs/report/gstr1_report_pdf_design.h"
#include "sheet_designs/report/sheet_table.h"

#include <cmath>

namespace report_sheets {

using sheets::figure;

namespace {

// The sixteen titles set the column order for both tables in both formats. Cells are placed by
// position, so a change here must be carried through csvLines, csvTotals, sheetLines, sheetTotals
// and the ranges that end at 16.
const QStringList kTitles = {QStringLiteral("Receiver Name"), QStringLiteral("Receiver GSTIN/UIN"), QStringLiteral("Place Of Supply"),
                             QStringLiteral("Invoice Date"),  QStringLiteral("Invoice No"),         QStringLiteral("Total Invoice Value"),
                             QStringLiteral("HSN/SAC"),       QStringLiteral("Item Description"),   QStringLiteral("UQC"),
                             QStringLiteral("Quantity"),      QStringLiteral("Taxable Value"),      QStringLiteral("Tax Rate"),
                             QStringLiteral("IGST"),          QStringLiteral("CGST"),               QStringLiteral("SGST"),
                             QStringLiteral("CESS")};

// Paired by index with the values list in the CSV head and in the worksheet head, so the three
// lists must keep the same length and order. The two turnover lines have empty values.
const QStringList kDetails = {QStringLiteral("1.GSTIN:"), QStringLiteral("2.(a)Legal name of the registered person:"),
                              QStringLiteral("(b)Trade name, if any"),
                              QStringLiteral("3.(a)Aggregate Turnover in the preceeding Financial Year:"),
                              QStringLiteral("(b)Aggregate Turnover - April to June, 2017:")};

const QString kFigureFormat = QStringLiteral("0.00");
// A spreadsheet format, in which mm next to days and years means the month. The Qt format in
// gstDateText needs MM for that, since mm means minutes there, so the two strings are not
// interchangeable.
const QString kGstDate = QStringLiteral("dd-mm-yyyy");

QString known(const std::optional<QString>& text)
{
    return text ? *text : QString();
}

// An invalid date gives an empty cell; sheetLines treats it the same way.
QString gstDateText(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// What one table line shows, the same for a bill and a return.
struct LineView {
    // Not owned: points into the caller's vector, which must stay alive and unchanged while the
    // view is in use. The callers here build the views for a single call and keep none.
    const Gstr1Row* row;
    QDateTime date;
    QString number;
};

// This overload and the next differ only in where date and number come from: the invoice for a
// sale, the return document for a return. The other cells are read through the shared row.
std::vector<LineView> viewsOf(const std::vector<Gstr1SaleItem>& lines)
{
    std::vector<LineView> v;
    v.reserve(lines.size());
    for (const Gstr1SaleItem& l : lines)
        v.push_back({&l, l.invoiceDate(), l.invoiceNo()});
    return v;
}

std::vector<LineView> viewsOf(const std::vector<Gstr1SaleReturnItem>& lines)
{
    std::vector<LineView> v;
    v.reserve(lines.size());
    for (const Gstr1SaleReturnItem& l : lines)
        v.push_back({&l, l.returnDate(), l.returnNo()});
    return v;
}

// Adds to what is already in the sums, unrounded, so a table can be written in several batches
// with one sums object. Sales and returns need an object each.
void addLines(Gstr1LineSums& sums, const std::vector<LineView>& lines)
{
    for (const LineView& l : lines) {
        sums.igst += l.row->igst;
        sums.cgst += l.row->cgst;
        sums.sgst += l.row->sgst;
    }
}

// Whole paise, as every amount of the return.
Gstr1LineSums rounded(const Gstr1LineSums& sums)
{
    // Rounds the finished sum, not the single lines. Three lines of 0.004 add up to 0.012 and show
    // 0.01, whereas rounding them one by one would give 0.
    return {std::round(sums.igst * 100) / 100, std::round(sums.cgst * 100) / 100, std::round(sums.sgst * 100) / 100};
}

QString receiverOf(const Gstr1Row& r)
{
    return sheets::customerLabel(r.customerName(), r.customerBusinessName());
}

void csvHeader(sheets::CsvText& out)
{
    std::vector<sheets::CsvCell> header;
    for (const QString& t : kTitles)
        header.push_back(figure(t));
    out.row(header);
}

// Writes the lines, then adds their taxes to sums. The CESS cell is a constant 0, since no such
// amount is read from the row.
void csvLines(sheets::CsvText& out, const std::vector<LineView>& lines, Gstr1LineSums& sums)
{
    for (const LineView& l : lines) {
        const Gstr1Row& r = *l.row;
        out.row({receiverOf(r), r.gstin(), r.placeOfSupply(), figure(gstDateText(l.date)), l.number, figure(sheets::plainText(r.value())),
                 r.hsnCode(), r.itemName(), r.unitName(), figure(sheets::plainText(r.quantity)), figure(sheets::plainText(r.taxableValue)),
                 figure(sheets::plainText(r.rate)), figure(sheets::plainText(r.igst)), figure(sheets::plainText(r.cgst)),
                 figure(sheets::plainText(r.sgst)), figure(sheets::plainText(0))});
    }
    addLines(sums, lines);
}

// The value and taxable totals are handed in from the report, and the three taxes come from the
// lines written. The empty cells keep the sixteen positions, so "Totals" stands in column 3, the
// value in 6, the taxable value in 11 and the taxes from 13 on.
void csvTotals(sheets::CsvText& out, const Gstr1LineSums& sums, double totalValue, double totalTaxable)
{
    const Gstr1LineSums s = rounded(sums);
    out.row({QString(), QString(), figure(QStringLiteral("Totals")), QString(), QString(), figure(sheets::plainText(totalValue)), QString(),
             QString(), QString(), QString(), figure(sheets::plainText(totalTaxable)), QString(), figure(sheets::plainText(s.igst)),
             figure(sheets::plainText(s.cgst)), figure(sheets::plainText(s.sgst)), figure(sheets::plainText(0))});
}

void border(sheets::Sheet& sheet, int row, int firstColumn, int lastColumn)
{
    sheet.styleRange(row, firstColumn, row, lastColumn, [](Style& s) { sheets::thinBlackBorder(s); });
}

// bold can switch bold on but not off, so a cell that is already bold stays so when called with
// the default.
void figureCell(sheets::Sheet& sheet, int row, int column, double value, bool bold = false)
{
    sheet.setNumber(row, column, value);
    sheet.style(row, column, [bold](Style& s) {
        s.numberFormat = kFigureFormat;
        s.bold = s.bold || bold;
    });
}

void sectionTitle(sheets::Sheet& sheet, int row, const QString& text)
{
    sheet.setText(row, 1, text);
    sheet.merge(row, 1, row, 15);
    sheet.style(row, 1, [](Style& s) {
        s.size = 12;
        s.bold = true;
        s.align = HAlign::centre;
    });
}

void headerRow(sheets::Sheet& sheet, int row)
{
    for (int i = 0; i < kTitles.size(); ++i)
        sheet.setText(row, i + 1, kTitles[i]);
    sheet.styleRange(row, 1, row, 16, [](Style& s) {
        s.bold = true;
        s.fill = QStringLiteral("#D3D3D3");
        s.align = HAlign::centre;
        sheets::thinBlackBorder(s);
    });
}

// The lines from `row` on; returns the row after them.
int sheetLines(sheets::Sheet& sheet, int row, const std::vector<LineView>& lines, Gstr1LineSums& sums)
{
    // Row by row from the given row: three lines from row 19 fill 19 to 21 and 22 is returned.
    // With no lines the start row comes back unchanged, and the totals then follow the header
    // directly.
    for (const LineView& l : lines) {
        const Gstr1Row& r = *l.row;
        sheet.setText(row, 1, receiverOf(r));
        sheet.style(row, 1, [](Style& s) { s.wrap = true; });
        sheet.setText(row, 2, r.gstin());
        sheet.setText(row, 3, r.placeOfSupply());
        // A valid date is stored as a real date with a display format, not as text like in the
        // CSV. An invalid one is written as an empty text.
        if (l.date.isValid())
            sheet.setDate(row, 4, l.date.date(), kGstDate);
        else
            sheet.setText(row, 4, QString());
        sheet.setText(row, 5, l.number);
        figureCell(sheet, row, 6, r.value());
        sheet.setText(row, 7, r.hsnCode());
        sheet.setText(row, 8, r.itemName());
        sheet.setText(row, 9, r.unitName());
        figureCell(sheet, row, 10, r.quantity);
        figureCell(sheet, row, 11, r.taxableValue);
        figureCell(sheet, row, 12, r.rate);
        figureCell(sheet, row, 13, r.igst);
        figureCell(sheet, row, 14, r.cgst);
        figureCell(sheet, row, 15, r.sgst);
        figureCell(sheet, row, 16, 0);
        border(sheet, row, 1, 16);
        ++row;
    }
    addLines(sums, lines);
    return row;
}

// The Totals row at `row`.
void sheetTotals(sheets::Sheet& sheet, int row, const Gstr1LineSums& sums, double totalValue, double totalTaxable)
{
    // Works on a rounded copy; the caller's sums keep their full precision.
    const Gstr1LineSums s = rounded(sums);
    sheet.setText(row, 3, QStringLiteral("Totals"));
    sheet.style(row, 3, [](Style& st) {
        st.bold = true;
        st.fill = QStringLiteral("#D3D3D3");
    });
    figureCell(sheet, row, 6, totalValue, true);
    figureCell(sheet, row, 11, totalTaxable, true);
    figureCell(sheet, row, 13, s.igst, true);
    figureCell(sheet, row, 14, s.cgst, true);
    figureCell(sheet, row, 15, s.sgst, true);
    figureCell(sheet, row, 16, 0, true);
    // The border covers all sixteen columns, including those without a total, so that the row
    // closes the table.
    border(sheet, row, 1, 16);
}

} // namespace

// First CSV step. Replaces the content of out, then ends with the title row of the sales table, so
// the next thing written must be sale lines.
void gstr1CsvHead(const sheets::SheetContext& context, const Gstr1Report& report, sheets::CsvText& out)
{
    const QString fromMonth = report_pdf::gstr1MonthName(report.fromMonth);
    const QString toMonth = report_pdf::gstr1MonthName(report.toMonth);
    out = sheets::CsvText(true);
    sheets::csvCompanyLines(out, context, context.company.businessName);
    out.line(QStringLiteral("GSTR 1 Report"));
    out.emptyLine();
    out.row({figure(QStringLiteral("From Year")), figure(QString::number(report.fromYear)), figure(QStringLiteral("To Year")),
             figure(QString::number(report.toYear))});
    out.row({figure(QStringLiteral("From Month")), figure(fromMonth), figure(QStringLiteral("To Month")), figure(toMonth)});
    out.emptyLine();
    const QStringList values = {report.gstin, report.legalName, report.tradeName, QString(), QString()};
    for (int i = 0; i < kDetails.size(); ++i)
        out.row({figure(kDetails[i]), values[i]});
    out.emptyLine();
    out.emptyLine();
    out.line(QStringLiteral("Sale"));
    out.emptyLine();
    csvHeader(out);
}

// May be called repeatedly with further sale lines, as long as the same sums object is passed each
// time.
void gstr1CsvLines(sheets::CsvText& out, const std::vector<Gstr1SaleItem>& lines, Gstr1LineSums& sums)
{
    csvLines(out, viewsOf(lines), sums);
}

void gstr1CsvLines(sheets::CsvText& out, const std::vector<Gstr1SaleReturnItem>& lines, Gstr1LineSums& sums)
{
    csvLines(out, viewsOf(lines), sums);
}

// Closes the sales table and opens the return table, so call it once after the last sale line,
// even when there were none. The sums passed are those of the sales.
void gstr1CsvSalesEnd(const Gstr1Report& report, const Gstr1LineSums& sums, sheets::CsvText& out)
{
    csvTotals(out, sums, report.totalInvoiceValue, report.totalTaxableValue);
    out.emptyLine();
    out.emptyLine();
    out.line(QStringLiteral("Sale Return"));
    out.emptyLine();
    csvHeader(out);
}

void gstr1CsvReturnsEnd(const Gstr1Report& report, const Gstr1LineSums& sums, sheets::CsvText& out)
{
    csvTotals(out, sums, report.totalReturnValue, report.totalReturnTaxableValue);
}

// The two sums are kept apart so that the return totals don't include the sales.
void gstr1Csv(const sheets::SheetContext& context, const Gstr1Report& report, sheets::CsvText& out)
{
    gstr1CsvHead(context, report, out);
    Gstr1LineSums sales;
    gstr1CsvLines(out, report.saleLines, sales);
    gstr1CsvSalesEnd(report, sales, out);
    Gstr1LineSums returns;
    gstr1CsvLines(out, report.saleReturnLines, returns);
    gstr1CsvReturnsEnd(report, returns, out);
}

// First worksheet step. Returns the row for the first sale line, which the caller must pass on,
// because it depends on whether a phone line was written.
int gstr1SheetHead(const sheets::SheetContext& context, const Gstr1Report& report, Sheet& sheet)
{
    const QString fromMonth = report_pdf::gstr1MonthName(report.fromMonth);
    const QString toMonth = report_pdf::gstr1MonthName(report.toMonth);
    const CompanyModel& c = context.company;
    sheet.name = QStringLiteral("GSTR 1 Report");
    const auto merged = [&sheet](int row, int last, const QString& text) {
        sheet.setText(row, 1, text);
        sheet.merge(row, 1, row, last);
        sheet.style(row, 1, [](Style& s) { s.align = HAlign::centre; });
    };
    merged(1, 12, c.businessName);
    sheet.style(1, 1, [](Style& s) {
        s.size = 16;
        s.bold = true;
    });
    const bool phone = !known(c.phoneNo).isEmpty();
    // The email is appended to the phone line and has no row of its own, so it appears only
    // together with a phone number.
    if (phone) {
        QString line = QStringLiteral("Phone no.: ") + *c.phoneNo;
        if (!known(c.email).isEmpty())
            line += QStringLiteral(" Email: ") + *c.email;
        merged(2, 12, line);
    }
    // The blank row below the company lines, from which the rest of the head is counted. With a
    // phone s is 3: the title is in row 4, the years in 6, the details in 9 to 13, "Sale" in 16,
    // the column titles in 18 and the first line in 19. Without one everything sits a row higher.
    const int s = phone ? 3 : 2;
    merged(s + 1, 12, QStringLiteral("GSTR 1 Report"));
    sheet.style(s + 1, 1, [](Style& st) {
        st.size = 14;
        st.bold = true;
    });
    const auto bold = [&sheet](int row, int column, const QString& text) {
        sheet.setText(row, column, text);
        sheet.style(row, column, [](Style& st) { st.bold = true; });
    };
    const auto year = [&sheet](int row, int column, int value) {
        sheet.setNumber(row, column, value);
        sheet.style(row, column, [](Style& st) { st.numberFormat = sheets::kCountFormat; });
    };
    bold(s + 3, 1, QStringLiteral("From Year"));
    year(s + 3, 2, report.fromYear);
    bold(s + 3, 3, QStringLiteral("To Year"));
    year(s + 3, 4, report.toYear);
    border(sheet, s + 3, 1, 4);
    bold(s + 4, 1, QStringLiteral("From Month"));
    sheet.setText(s + 4, 2, fromMonth);
    bold(s + 4, 3, QStringLiteral("To Month"));
    sheet.setText(s + 4, 4, toMonth);
    border(sheet, s + 4, 1, 4);
    const QStringList values = {report.gstin, report.legalName, report.tradeName, QString(), QString()};
    for (int i = 0; i < kDetails.size(); ++i) {
        const int row = s + 6 + i;
        bold(row, 1, kDetails[i]);
        sheet.setText(row, 2, values[i]);
        // Columns 2 to 4 are merged so that long names have room and the block is as wide as the
        // year and month rows above it.
        sheet.merge(row, 2, row, 4);
        border(sheet, row, 1, 4);
    }
    sectionTitle(sheet, s + 13, QStringLiteral("Sale"));
    headerRow(sheet, s + 15);
    return s + 16;
}

int gstr1SheetLines(Sheet& sheet, int row, const std::vector<Gstr1SaleItem>& lines, Gstr1LineSums& sums)
{
    return sheetLines(sheet, row, viewsOf(lines), sums);
}

int gstr1SheetLines(Sheet& sheet, int row, const std::vector<Gstr1SaleReturnItem>& lines, Gstr1LineSums& sums)
{
    return sheetLines(sheet, row, viewsOf(lines), sums);
}

// row is the one after the last sale line. If that is 20, the totals go there, "Sale Return" in 23
// and the column titles in 25, and 26 is returned for the first return line.
int gstr1SheetSalesEnd(Sheet& sheet, int row, const Gstr1Report& report, const Gstr1LineSums& sums)
{
    sheetTotals(sheet, row, sums, report.totalInvoiceValue, report.totalTaxableValue);
    sectionTitle(sheet, row + 3, QStringLiteral("Sale Return"));
    headerRow(sheet, row + 5);
    return row + 6;
}

// Last step, at the row returned by the return lines. It doesn't fit the columns; a caller that
// runs the steps itself has to do that afterwards, as gstr1Sheet does.
void gstr1SheetReturnsEnd(Sheet& sheet, int row, const Gstr1Report& report, const Gstr1LineSums& sums)
{
    sheetTotals(sheet, row, sums, report.totalReturnValue, report.totalReturnTaxableValue);
}

// Each step's returned row feeds the next one, so no row number is fixed here. The columns are
// fitted once at the end, when both tables are filled.
void gstr1Sheet(const sheets::SheetContext& context, const Gstr1Report& report, Sheet& sheet)
{
    const int first = gstr1SheetHead(context, report, sheet);
    Gstr1LineSums sales;
    const int t = gstr1SheetLines(sheet, first, report.saleLines, sales);
    const int returnsFrom = gstr1SheetSalesEnd(sheet, t, report, sales);
    Gstr1LineSums returns;
    const int r = gstr1SheetLines(sheet, returnsFrom, report.saleReturnLines, returns);
    gstr1SheetReturnsEnd(sheet, r, report, returns);
    sheets::fitColumns(sheet, kGstr1SheetColumns);
}

} // namespace report_sheets
