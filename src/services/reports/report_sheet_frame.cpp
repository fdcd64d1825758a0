/*
 * Turns a report document into CSV or XLSX bytes and saves them, driven by a static table that
 * pairs kinds of document with their designs. The typed content travels in
 * `ReportDocument::source` as a std::any; an entry's `rows` tells whether it has the expected
 * type, and a design may run only once that is known. The constructor gives the base class two
 * tests that decide what is handled here. `writeDesigned` then checks the right, builds the
 * context, runs `build` on a worker and saves, while `renderDesigned` builds and returns the bytes
 * directly. Both look the entry up again and word failures through `sheetFailureText`.
 */
#include "services/reports/report_sheet_frame.h"
#include "utils/file_names.h"
#include "utils/worker_thread.h"

#include "repositories/reports/report_support.h"
#include "services/reports/report_rights.h"
#include "repositories/state_repository.h"
#include "services/reports/report_sources.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_frame_steps.h"
#include "sheet_designs/report/day_book_sheet_design.h"
#include "sheet_designs/report/document_sheet_designs.h"
#include "sheet_designs/report/gstr1_sheet_design.h"
#include "sheet_designs/report/pos_sheet_designs.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "pdf_designs/report/report_page_blocks.h"
#include "sheet_designs/report/expense_sheet_designs.h"
#include "sheet_designs/report/gst_rate_sheet_design.h"
#include "sheet_designs/report/party_sheet_designs.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/party_statement_report_pdf_design.h"
#include "sheet_designs/report/register_sheet_designs.h"
#include "sheet_designs/report/stock_sheet_designs.h"
#include "generated/app_localizations.h"
#include "services/reports/report_stream.h"
#include "platform/logger/logger.h"

#include <QDateTime>

#include <any>
#include <exception>
#include <stdexcept>

namespace reports {

namespace {

// Whatever is not csv counts as XLSX. This fits the constructor's format test, which turns PDF
// away; a further format would need its own case here, in `extensionOf` and in `build`.
QString formatName(ReportFileFormat format)
{
    return format == ReportFileFormat::csv ? QStringLiteral("CSV") : QStringLiteral("XLSX");
}

QString extensionOf(ReportFileFormat format)
{
    return format == ReportFileFormat::csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
}

// "Failed to generate Sale Report CSV: <cause>", in the user's language.
QString sheetFailureText(const ReportSheetEntry& e, ReportFileFormat format, const QString& cause)
{
    return locFormat("rshFailed", {e.reportName, formatName(format), cause});
}

// An entry whose designs take one report object `Report`; `count` gives its number of rows.
template <typename Report>
ReportSheetEntry objectEntry(ReportType type, const char* prefix, const char* name, const char* csvLog, const char* xlsxLog,
                             qint64 (*count)(const Report&), void (*csv)(const sheets::SheetContext&, const Report&, sheets::CsvText&),
                             void (*xlsx)(const sheets::SheetContext&, const Report&, sheets::Sheet&))
{
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches the
    // stored type exactly and converts nothing, so the code that fills `source` must store
    // precisely a `Report`.
    const auto reportOf = [](const ReportDocument& d) { return std::any_cast<Report>(&d.source); };
    // The values follow the member order of ReportSheetEntry. Both formats start with the same
    // prefix and the byte order mark is on; entries that differ change this afterwards. The three
    // empty braces are `rows`, `csv` and `xlsx`, filled below, and the members after them keep
    // their defaults.
    ReportSheetEntry e{type,
                       QString::fromLatin1(prefix),
                       QString::fromLatin1(prefix),
                       QString::fromLatin1(name),
                       true,
                       QString::fromLatin1(csvLog),
                       QString::fromLatin1(xlsxLog),
                       reportSectionKey(type),
                       {},
                       {},
                       {}};
    // Separates "wrong content" (no value) from "right content without rows" (0). An empty sale
    // report therefore still has a count and gets its file, while a document holding another type
    // is not taken as this report.
    e.rows = [reportOf, count](const ReportDocument& d) -> std::optional<qint64> {
        const Report* report = reportOf(d);
        return report ? std::optional<qint64>(count ? count(*report) : 0) : std::nullopt;
    };
    // Dereferences the cast without a test, so callers must first have seen a value from `rows`.
    // `build` makes that check before it calls this, and `sheet` does the same for `xlsx`.
    e.csv = [reportOf, csv](const sheets::SheetContext& c, const ReportDocument& d, sheets::CsvText& out) { csv(c, *reportOf(d), out); };
    e.xlsx = [reportOf, xlsx](const sheets::SheetContext& c, const ReportDocument& d, sheets::Sheet& s) { xlsx(c, *reportOf(d), s); };
    return e;
}

// Serves as the row counter of list entries, where the stored object is itself the list.
template <typename Rows>
qint64 sizeOf(const Rows& rows)
{
    return qint64(rows.size());
}

// An entry whose designs take the document's rows as a list of `Row`.
template <typename Row>
ReportSheetEntry listEntry(ReportType type, const char* prefix, const char* name, const char* csvLog, const char* xlsxLog,
                           void (*csv)(const sheets::SheetContext&, const std::vector<Row>&, sheets::CsvText&),
                           void (*xlsx)(const sheets::SheetContext&, const std::vector<Row>&, sheets::Sheet&))
{
    // The document must hold a std::vector<Row>, since that whole vector type becomes the `Report`
    // that is looked for.
    return objectEntry<std::vector<Row>>(type, prefix, name, csvLog, xlsxLog, &sizeOf<std::vector<Row>>, csv, xlsx);
}

// The number of rows of an input that holds them as `rows`.
template <typename Input>
qint64 rowsIn(const Input& input)
{
    return qint64(input.rows.size());
}

// The day book keeps its lines in `entries`, so the generic `rowsIn`, which reads a member called
// `rows`, cannot count it.
qint64 dayBookRows(const DayBookReport& report)
{
    return qint64(report.entries.size());
}

qint64 gstRateRows(const GstRateReport& report)
{
    return qint64(report.rateItems.size());
}

// Adapts a design that takes name and rows separately to the single-object signature `objectEntry`
// expects. It has to be a plain function because the entry builder takes function pointers.
void partyStatementCsvOf(const sheets::SheetContext& c, const report_pdf::PartyStatementPdfInput& input, sheets::CsvText& out)
{
    report_sheets::partyStatementCsv(c, input.partyName, input.rows, out);
}

void partyStatementSheetOf(const sheets::SheetContext& c, const report_pdf::PartyStatementPdfInput& input, sheets::Sheet& sheet)
{
    report_sheets::partyStatementSheet(c, input.partyName, input.rows, sheet);
}

// The party report comes with its filter ("Customers", "Suppliers"), when it has one.
void partyReportCsvOf(const sheets::SheetContext& c, const report_pdf::PartyReportPdfInput& input, sheets::CsvText& out)
{
    report_sheets::partyReportCsv(c, input.filterLabel, input.rows, out);
}

void partyReportSheetOf(const sheets::SheetContext& c, const report_pdf::PartyReportPdfInput& input, sheets::Sheet& sheet)
{
    report_sheets::partyReportSheet(c, input.filterLabel, input.rows, sheet);
}

// Sale lines and return lines are added up: 120 sale lines and 5 return lines count as 125 rows,
// both in the log and against the worksheet's limit.
qint64 gstr1Rows(const Gstr1Report& report)
{
    return qint64(report.saleLines.size() + report.saleReturnLines.size());
}

// A summary is one object without a list, so it counts as one row whatever it contains.
qint64 posSummaryRows(const report_pdf::PosDaySummary&)
{
    return 1;
}

// An overload for an input whose list is not called `rows`. In a plain call `rowsIn(x)` an exact
// non-template match wins over the template above. Such overloads belong before `documentEntry`,
// whose body looks the name up where it is defined.
qint64 rowsIn(const report_pdf::PartyListPdfInput& input)
{
    return qint64(input.parties.size());
}

qint64 rowsIn(const report_sheets::ItemStockWorkbook& input)
{
    return qint64(input.movements.size());
}

// A name from the data as part of a file name: nothing that leaves the folder, blanks as "_".
QString namePart(const QString& name)
{
    // Spaces are replaced after the cleaning, so "Blue Pen" becomes "Blue_Pen" as long as
    // safeFileComponent leaves the letters and the space alone.
    return PdfRepository::safeFileComponent(name).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// An entry of a document that is no report: told apart by its input, allowed by any of `keys`.
// A null `csv` makes the document a workbook only.
template <typename Input>
ReportSheetEntry documentEntry(const char* prefix, const char* name, const char* csvLog, const char* xlsxLog,
                               void (*csv)(const sheets::SheetContext&, const Input&, sheets::CsvText&),
                               void (*xlsx)(const sheets::SheetContext&, const Input&, sheets::Sheet&), QStringList keys)
{
    // The report type is never read for these: the input tells the entry.
    ReportSheetEntry e = objectEntry<Input>(ReportType::gstr2b, prefix, name, csvLog, xlsxLog, nullptr, csv, xlsx);
    // Replaces the counter from `objectEntry`, which got a null `count` and would report 0 rows.
    // The call by plain name lets the compiler choose between the `rowsIn` template and its
    // overloads for this Input; the address of the template would bypass the overloads.
    e.rows = [](const ReportDocument& d) -> std::optional<qint64> {
        const auto* input = std::any_cast<Input>(&d.source);
        return input ? std::optional<qint64>(rowsIn(*input)) : std::nullopt;
    };
    // `objectEntry` wraps even a null design in a lambda, which makes the std::function look
    // filled. Emptying it here is what lets `build` answer with the "workbook only" message
    // instead of calling a null pointer.
    if (!csv)
        e.csv = nullptr;
    // The type_info object lives until the program ends, so keeping its address is fine. Report
    // entries leave this member null, which tells the two kinds of entry apart.
    e.input = &typeid(Input);
    // Overwrites the section that `objectEntry` derived from the placeholder report type; the keys
    // on the next line carry the actual rights.
    e.module = ModuleKey::reports;
    e.rightKeys = std::move(keys);
    return e;
}

// Rows the header and the totals take besides the report's rows.
constexpr qint64 kSheetFrameRows = 16;

} // namespace

// The table is built on the first call and handed out as const. Its elements do not move
// afterwards, so the writer can keep pointers and references to an entry, and to strings inside
// it, across suspensions and on the worker thread.
const std::vector<ReportSheetEntry>& reportSheetEntries()
{
    static const std::vector<ReportSheetEntry> entries = [] {
        using namespace report_sheets;
        std::vector<ReportSheetEntry> e;
        // The compiler checks that both designs take this row type, but the document's content is
        // compared with it only at run time. If the code that loads a report switches to another
        // row type, `rows` yields no value and the constructor's test no longer accepts the
        // document, so change both together.
        e.push_back(listEntry<SaleReportRow>(ReportType::salesReport, "sale_report_", "Sale Report",
                                             "[Report] CsvRepository generateSaleReportCsv", "[Item] XlsxRepository generateSaleReportXlsx",
                                             &saleReportCsv, &saleReportSheet));
        e.push_back(listEntry<InvoiceReportRow>(ReportType::invoiceReport, "invoice_report_", "Invoice Report",
                                                "[Report] CsvRepository generateInvoiceReportCsv",
                                                "[Report] XlsxRepository generateInvoiceReportXlsx", &invoiceReportCsv,
                                                &invoiceReportSheet));
        e.push_back(listEntry<SaleReturnReportRow>(ReportType::salesReturn, "sale_return_report_", "Sale Return Report",
                                                   "[Report] CsvRepository generateSaleReturnReportCsv",
                                                   "[Item] XlsxRepository generateSaleReturnReportXlsx", &saleReturnReportCsv,
                                                   &saleReturnReportSheet));
        e.push_back(listEntry<PurchaseReportRow>(ReportType::purchaseReport, "purchase_report_", "Purchase Report",
                                                 "[Report] CsvRepository generatePurchaseReportCsv",
                                                 "[Report] XlsxRepository generatePurchaseReportXlsx", &purchaseReportCsv,
                                                 &purchaseReportSheet));
        e.push_back(listEntry<PurchaseBillReportRow>(ReportType::purchaseBillReport, "purchase_bill_report_", "Purchase Bill Report",
                                                     "[Report] CsvRepository generatePurchaseBillReportCsv",
                                                     "[Report] XlsxRepository generatePurchaseBillReportXlsx", &purchaseBillReportCsv,
                                                     &purchaseBillReportSheet));
        e.push_back(listEntry<ExpanseCategoryReportRow>(ReportType::expenseCategoryReport, "expense_category_report_",
                                                        "Expense Category Report", "[Report] CsvRepository generateExpanseCategoryReportCsv",
                                                        "[Report] XlsxRepository generateExpanseCategoryReportXlsx",
                                                        &expenseCategoryReportCsv, &expenseCategoryReportSheet));
        e.push_back(listEntry<ExpanseTransactionReportRow>(
            ReportType::expenseTransactionReport, "expense_transaction_report_", "Expense Transaction Report",
            "[Report] CsvRepository generateExpanseTransactionReportCsv", "[Report] XlsxRepository generateExpanseTransactionReportXlsx",
            &expenseTransactionReportCsv, &expenseTransactionReportSheet));
        // Stored as an input object rather than a bare list because the designs also need the
        // filter label, which the adapters pass on separately.
        e.push_back(objectEntry<report_pdf::PartyReportPdfInput>(
            ReportType::allPartyReport, "party_report_", "Party Report", "[Report] CsvRepository generatePartyReportCsv",
            "[Report] XlsxRepository generatePartyReportXlsx", &rowsIn<report_pdf::PartyReportPdfInput>, &partyReportCsvOf, &partyReportSheetOf));
        {
            ReportSheetEntry statement = objectEntry<report_pdf::PartyStatementPdfInput>(
                ReportType::partyStatementReport, "party_statement_", "Party Statement Report",
                "[Report] CsvRepository generatePartyStatementReportCsv", "[Report] XlsxRepository generatePartyStatementReportXlsx",
                &rowsIn<report_pdf::PartyStatementPdfInput>, &partyStatementCsvOf, &partyStatementSheetOf);
            // With a stem in the document the file is named after it; with an empty stem
            // `fileName` falls back to "party_statement_".
            statement.stemNamesFile = true;
            e.push_back(std::move(statement));
        }
        // Despite its name, StockSummaryReport is the type of one row here: the document carries a
        // vector of them.
        e.push_back(listEntry<StockSummaryReport>(ReportType::stockSummary, "stock_summary_report_", "Stock Summary Report",
                                                  "[Report] CsvRepository generateStockSummaryReportCsv",
                                                  "[Item] XlsxRepository generateStockSummaryReportXlsx", &stockSummaryCsv,
                                                  &stockSummarySheet));
        {
            ReportSheetEntry detail = listEntry<ItemStockSummary>(
                ReportType::stockDetail, "stock_details_report_", "Stock Details", "[Report] CsvRepository generateStockDetailReportCsv",
                "[Item] XlsxRepository generateStockDetailReportXlsx", &stockDetailCsv, &stockDetailSheet);
            // The two files of the stock detail are named apart.
            detail.xlsxPrefix = QStringLiteral("stock_detail_report_");
            e.push_back(std::move(detail));
        }
        e.push_back(listEntry<LowStockReportRow>(ReportType::lowStock, "low_stock_report_", "Low Stock Report",
                                                 "[Report] CsvRepository generateLowStockReportCsv",
                                                 "[Report] XlsxRepository generateLowStockReportXlsx", &lowStockCsv, &lowStockSheet));
        e.push_back(listEntry<TodaysStockReportRow>(ReportType::todaysStockReport, "todays_stock_report_", "Todays Stock Report",
                                                    "[Report] CsvRepository generateTodaysStockReportCsv",
                                                    "[Report] XlsxRepository generateTodaysStockReportXlsx rows", &todaysStockCsv,
                                                    &todaysStockSheet));
        e.push_back(listEntry<ProductPLReportRow>(ReportType::productPLReport, "product_pl_report_", "Product P&L Report",
                                                  "[Report] CsvRepository generateProductPLReportCsv",
                                                  "[Report] XlsxRepository generateProductPLReportXlsx", &productPLCsv, &productPLSheet));
        // The GST rate, day book, GSTR-1 and point-of-sale files are plain UTF-8, without the byte
        // order mark.
        e.push_back(objectEntry<GstRateReport>(ReportType::gstrRateReport, "gst_rate_report_", "GST Rate Report",
                                               "[Report] CsvRepository generateGstRateReportCsv",
                                               "[Report] XlsxRepository generateGstRateReportXlsx", &gstRateRows, &gstRateCsv, &gstRateSheet));
        // `back()` means the entry pushed just before, so this line has to stay directly behind
        // its push_back. Put after another one, it would change the wrong report. The flag is read
        // in the CSV branch of `build` and has no effect on the workbook.
        e.back().csvByteOrderMark = false;
        e.push_back(objectEntry<DayBookReport>(ReportType::dayBook, "day_book_report_", "Day Book Report",
                                               "[Report] CsvRepository generateDayBookReportCsv",
                                               "[Report] XlsxRepository generateDayBookReportXlsx", &dayBookRows, &dayBookReportCsv,
                                               &dayBookReportSheet));
        e.back().csvByteOrderMark = false;
        e.push_back(objectEntry<Gstr1Report>(ReportType::gstr1, "gstr1_report_", "GSTR1 Report", "[Report] CsvRepository generateGstr1ReportCsv",
                                             "[Report] XlsxRepository generateGstr1ReportXlsx", &gstr1Rows, &gstr1Csv, &gstr1Sheet));
        e.back().csvByteOrderMark = false;
        // PosDayRows is also the content of the tax summary and payment mode entries. The content
        // type alone cannot tell these three apart, so the document's report type has to be right.
        e.push_back(objectEntry<report_pdf::PosDayRows>(ReportType::counterWiseSales, "counter_wise_sales_report_", "Counter Wise Sales Report",
                                                        "[Report] CsvRepository generateCounterWiseSalesReportCsv",
                                                        "[Report] XlsxRepository generateCounterWiseSalesReportXlsx", &rowsIn<report_pdf::PosDayRows>,
                                                        &counterWiseSalesCsv, &counterWiseSalesSheet));
        e.back().csvByteOrderMark = false;
        e.push_back(objectEntry<report_pdf::PosDaySummary>(ReportType::dailySalesSummary, "daily_sales_pos_report_", "Daily Sales POS Report",
                                                           "[Report] CsvRepository generateDailySalesPosReportCsv",
                                                           "[Report] XlsxRepository generateDailySalesPosReportXlsx", &posSummaryRows,
                                                           &dailySalesCsv, &dailySalesSheet));
        e.back().csvByteOrderMark = false;
        e.push_back(objectEntry<report_pdf::PosDayRows>(ReportType::taxSummaryReport, "tax_summary_report_", "Tax Summary Report",
                                                        "[Report] CsvRepository generateTaxSummaryReportCsv",
                                                        "[Report] XlsxRepository generateTaxSummaryReportXlsx", &rowsIn<report_pdf::PosDayRows>, &taxSummaryCsv,
                                                        &taxSummarySheet));
        e.back().csvByteOrderMark = false;
        e.push_back(objectEntry<report_pdf::PosDayRows>(ReportType::paymentModeReport, "payment_mode_report_", "Payment Mode Report",
                                                        "[Report] CsvRepository generatePaymentModeReportCsv",
                                                        "[Report] XlsxRepository generatePaymentModeReportXlsx", &rowsIn<report_pdf::PosDayRows>, &paymentModeCsv,
                                                        &paymentModeSheet));
        e.back().csvByteOrderMark = false;
        {
            ReportSheetEntry item = objectEntry<report_pdf::ItemDetailPdfInput>(
                ReportType::itemDetail, "item_detail_report_", "Item Detail Report", "[Report] CsvRepository generateItemDetailReportCsv",
                "[Item] XlsxRepository generateItemDetailReportXlsx", &rowsIn<report_pdf::ItemDetailPdfInput>, &itemDetailCsv, &itemDetailSheet);
            // The workbook carries the item's name; the CSV does not.
            item.stemOf = [](const ReportDocument& d, ReportFileFormat format) {
                const auto* input = std::any_cast<report_pdf::ItemDetailPdfInput>(&d.source);
                // The cast result is tested because `fileName` is public and can be given a
                // document of another kind. For a workbook of the item "Blue Pen" the stem becomes
                // "item_detail_report_Blue_Pen_", and the time follows the last underscore.
                if (format == ReportFileFormat::csv || !input)
                    return QStringLiteral("item_detail_report_");
                return QStringLiteral("item_detail_report_") + namePart(input->itemName) + QLatin1Char('_');
            };
            e.push_back(std::move(item));
        }
        // Either of the two rights is enough, because the list can hold customers as well as
        // suppliers.
        const QStringList parties = {QStringLiteral("view_customer"), QStringLiteral("view_supplier")};
        e.push_back(documentEntry<report_pdf::PartyListPdfInput>("party_list_", "Party List", "[Party] CsvRepository generatePartyListCsv",
                                                                 "[Party] XlsxRepository generatePartyListXlsx", &partyListCsv, &partyListSheet,
                                                                 parties));
        e.push_back(documentEntry<AccountStatementExport>("account_statement_", "Account Statement",
                                                          "[Report] CsvRepository generateAccountStatementCsv",
                                                          "[Report] XlsxRepository generateAccountStatementXlsx", &accountStatementCsv,
                                                          &accountStatementSheet, {QStringLiteral("add_edit_bank"), QStringLiteral("cash_account")}));
        e.push_back(documentEntry<StockTransferPreviewData>("stock_transfer_detail_", "Stock Transfer Detail",
                                                            "[Report] CsvRepository generateStockTransferDetailCsv",
                                                            "[Report] XlsxRepository generateStockTransferDetailXlsx", &stockTransferCsv,
                                                            &stockTransferSheet, {QStringLiteral("view_stock_transfer")}));
        {
            // The null design makes this entry a workbook only. Its first log text is still
            // needed: a request for CSV passes the right check and then fails in `build`, and that
            // failure is logged under this text.
            ReportSheetEntry workbook = documentEntry<ItemStockWorkbook>(
                "item_details_", "Item Details", "[Item] XlsxRepository generateItemStockInfo", "[Item] XlsxRepository generateItemDetailsXlsx",
                nullptr, &itemStockSheet, {QStringLiteral("view_item")});
            workbook.stemOf = [](const ReportDocument& d, ReportFileFormat) {
                // A document without this input is treated as having an empty item name, so the
                // null pointer is not followed.
                const auto* input = std::any_cast<ItemStockWorkbook>(&d.source);
                return QStringLiteral("item_details_") + namePart(input ? input->itemName : QString()) + QLatin1Char('_');
            };
            e.push_back(std::move(workbook));
        }
        return e;
    }();
    return entries;
}

// Points into the static table, so the caller does not own the result and may keep it.
const ReportSheetEntry* reportSheetEntry(ReportType type)
{
    return frame_steps::entryOfType(reportSheetEntries(), type);
}

// The constructor's test treats a null result as "no design here". The member functions that
// dereference the result at once rely on that test having accepted the document.
const ReportSheetEntry* reportSheetEntry(const ReportDocument& document)
{
    return frame_steps::entryOfDocument(reportSheetEntries(), document);
}

// The first test admits formats and the second documents. An entry alone is not enough: the
// content must also have the entry's type, so a sale report document whose source holds something
// else fails the second test. Without the `rows` part, such a document would reach a design that
// cannot read it.
ReportSheetWriter::ReportSheetWriter(std::shared_ptr<ReportFileWriter> fallback, std::function<qint64()> clock)
    : FramedReportWriter(std::move(fallback), std::move(clock), [](ReportFileFormat format) { return format != ReportFileFormat::pdf; },
                         [](const ReportDocument& document) {
                             const ReportSheetEntry* e = reportSheetEntry(document);
                             return e && e->rows(document).has_value();
                         })
{
}

// The start of the name is chosen in a fixed order: the entry's own `stemOf`, then the document's
// stem if the entry allows it and it is not empty, then the prefix for the format.
QString ReportSheetWriter::fileName(const ReportSheetEntry& entry, const ReportDocument& document, ReportFileFormat format, qint64 epochMs)
{
    const QString prefix = entry.stemOf                                       ? entry.stemOf(document, format)
        : entry.stemNamesFile && !document.stem.isEmpty()                     ? document.stem
        : format == ReportFileFormat::csv                                     ? entry.csvPrefix
                                                                              : entry.xlsxPrefix;
    // The chosen start is cleaned as a whole, since a stem may contain text from the data. Time
    // and extension are passed as a separate ending: a sale report as CSV at 1700000000000 gives
    // "sale_report_" and "1700000000000.csv".
    return FileNames::fitted(PdfRepository::safeFileComponent(prefix), QString::number(epochMs) + QLatin1Char('.') + extensionOf(format));
}

// Collects what the designs need into one value, so that they can run on the worker without
// reading the theme or the state store themselves.
sheets::SheetContext ReportSheetWriter::contextOf(const CompanyModel& company, const ReportDocument& document, qint64 epochMs)
{
    sheets::SheetContext c;
    c.company = company;
    c.now = QDateTime::fromMSecsSinceEpoch(epochMs).toLocalTime();
    c.from = document.from;
    c.to = document.to;
    const report_pdf::ReportTheme theme = report_pdf::ReportTheme::current();
    // HexRgb leaves out the alpha part, so the design gets "#1A2B3C" and not an eight-digit form.
    c.themePrimary = theme.primary.name(QColor::HexRgb).toUpper();
    c.themeLight = theme.light.name(QColor::HexRgb).toUpper();
    // Empty when the company has no state or no state store is installed.
    c.stateName = report_sources::stateName(company);
    return c;
}

sheets::Sheet ReportSheetWriter::sheet(const ReportSheetEntry& entry, const sheets::SheetContext& context, const ReportDocument& document)
{
    // The design dereferences the content unchecked, so a document of the wrong kind has to stop
    // here.
    const std::optional<qint64> rows = entry.rows(document);
    if (!rows)
        throw std::runtime_error(loc("rshNoRows").toStdString());
    // Comes before the design runs, so an oversized report is refused without first filling a
    // sheet. CSV text does not pass through here and has no such limit.
    refuseOverflow(*rows);
    sheets::Sheet s;
    entry.xlsx(context, document, s);
    return s;
}

void ReportSheetWriter::refuseOverflow(qint64 rows)
{
    // The frame rows count towards the limit: a report of kMaxRows - 16 rows still passes, and one
    // row more is refused. The message is given the report's own rows, without the 16.
    if (rows + kSheetFrameRows > sheets::kMaxRows)
        throw std::runtime_error(sheets::tooManyRowsText(rows).toStdString());
}

QByteArray ReportSheetWriter::build(const ReportSheetEntry& entry, const sheets::SheetContext& context, const ReportDocument& document,
                                    ReportFileFormat format)
{
    if (format == ReportFileFormat::csv) {
        // Wrong content is reported before a missing CSV design, so for a document that fails both
        // checks the user reads the message about the rows.
        if (!entry.rows(document))
            throw std::runtime_error(loc("rshNoRows").toStdString());
        if (!entry.csv)
            throw std::runtime_error(loc("rshWorkbookOnly").toStdString());
        sheets::CsvText out;
        entry.csv(context, document, out);
        return out.bytes(entry.csvByteOrderMark);
    }
    // `sheet` repeats the content check and adds the row limit, which is why this branch has no
    // checks of its own.
    return sheets::toXlsx(sheet(entry, context, document));
}

QByteArray ReportSheetWriter::renderDesigned(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format)
{
    // Dereferenced without a test: the document must already have passed the constructor's test.
    const ReportSheetEntry& e = *reportSheetEntry(document);
    const QString& log = format == ReportFileFormat::csv ? e.csvLog : e.xlsxLog;
    try {
        return build(e, contextOf(company, document, now()), document, format);
    } catch (const std::exception& ex) {
        // Messages travel through std::exception as UTF-8, written with toStdString and read back
        // with fromUtf8, so translated text survives. `build` throws the bare cause, and the
        // report's name and format are added once, here.
        const QString cause = QString::fromUtf8(ex.what());
        loggerDavuveZaz().error(log + QStringLiteral(" error:") + cause);
        throw std::runtime_error(sheetFailureText(e, format, cause).toStdString());
    }
}

// Gives a cause from elsewhere the same wording as the failures raised in this class. The document
// needs an entry here too.
QString ReportSheetWriter::designedFailureText(const ReportDocument& document, ReportFileFormat format, const QString& cause) const
{
    return sheetFailureText(*reportSheetEntry(document), format, cause);
}

// Company and document are taken by value so that the coroutine owns them. References to a
// caller's objects could dangle after the first suspension, while the worker still reads both.
QCoro::Task<ReportFileOutcome> ReportSheetWriter::writeDesigned(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                                bool temporary)
{
    const ReportSheetEntry& e = *reportSheetEntry(document);
    // Refers to a string in the static table, so it stays valid over every await below.
    const QString& log = format == ReportFileFormat::csv ? e.csvLog : e.xlsxLog;
    auto rightTask = frame_steps::requireRight(e.module, e.rightKeys, log);
    // The result of the await is not used, so a refusal can stop the write only by an exception.
    // The check comes first, before any row is counted or any file is built.
    co_await std::move(rightTask);
    loggerDavuveZaz().info(log + QStringLiteral(" count>>") + QString::number(e.rows(document).value_or(0)));
    // Logs the cause and returns the exception instead of throwing it, so the throw stays visible
    // where it happens. It serves both the build and the save, which gives them the same log line
    // and user text.
    const auto failed = [&log, &e, format](const QString& cause) {
        loggerDavuveZaz().error(log + QStringLiteral(" error:") + cause);
        return std::runtime_error(sheetFailureText(e, format, cause).toStdString());
    };
    // Read once and used for both the context and the file name, so the time inside the file and
    // the time in its name agree.
    const qint64 epochMs = now();
    QByteArray bytes;
    sheets::SheetContext context;
    // Both lambdas work on locals of this coroutine by reference: the first fills `context`, the
    // second reads it and fills `bytes`. The order matters, and neither local may be touched until
    // the await below has finished.
    auto building = frame_steps::buildOffThread(
        // The state is read on the user-interface thread; the design and the file run on the worker.
        [&] { context = contextOf(company, document, epochMs); }, [&] { bytes = build(e, context, document, format); });
    // A failed build comes back as a value, not as an exception; an empty optional means `bytes`
    // is ready.
    const std::optional<QString> cause = co_await std::move(building);
    if (cause)
        throw failed(*cause);
    std::shared_ptr<PdfRepository> files = frame_steps::fileRepository();
    const QString name = fileName(e, document, format, epochMs);
    // Declared outside the try block because the log line and the outcome below still need it.
    PdfOutput output;
    try {
        // The bytes are moved out and must not be used after this line. The repository takes any
        // bytes with their extension, so spreadsheets go the same way as PDFs.
        auto saving = files->saveFile(std::move(bytes), name, extensionOf(format), temporary);
        output = co_await std::move(saving);
    } catch (const std::exception& ex) {
        throw failed(QString::fromUtf8(ex.what()));
    }
    // An output that was not saved is no error here: it merely skips the log line, and `outcomeOf`
    // turns it into the result for the caller.
    if (output.saved())
        loggerDavuveZaz().info(log + QStringLiteral(" Generated ") + e.reportName + QLatin1Char(' ') + formatName(format)
                               + QStringLiteral(": ") + output.path);
    co_return frame_steps::outcomeOf(output, temporary);
}

} // namespace reports
