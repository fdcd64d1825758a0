/*
 * Holds the table that ties report types to PDF page designs and the writer that runs an entry
 * from right check to saved file. An entry is looked up by document; its design turns the
 * document's source into blocks, layout() flows them into pages, and renderPdf makes the bytes.
 * renderDesigned does this on the calling thread and returns the bytes, while writeDesigned checks
 * the right, builds on a worker and then saves. Both turn a build failure into the same "Failed to
 * generate ... PDF: ..." message.
 */
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_pdf_entries.h"
#include "services/reports/report_frame_steps.h"
#include "utils/file_names.h"
#include "utils/worker_thread.h"

#include "repositories/reports/report_support.h"
#include "services/reports/report_rights.h"
#include "repositories/state_repository.h"
#include "generated/app_localizations.h"
#include "pdf_designs/report/day_book_report_pdf_design.h"
#include "pdf_designs/report/expense_report_pdf_designs.h"
#include "pdf_designs/report/gst_rate_report_pdf_design.h"
#include "pdf_designs/report/gstr1_report_pdf_design.h"
#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "pdf_designs/report/product_pl_report_pdf_design.h"
#include "pdf_designs/report/sale_return_report_pdf_design.h"
#include "pdf_designs/report/party_statement_report_pdf_design.h"
#include "pdf_designs/report/register_report_pdf_designs.h"
#include "services/reports/report_sources.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "services/reports/report_stream.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <any>
#include <exception>

namespace reports {

namespace {

int rowCount(const ReportDocument& document)
{
    // Only the display tables count, not the rows inside `source`: tables of 3 and 4 rows give 7,
    // and no tables give 0.
    int n = 0;
    for (const ReportTable& t : document.tables)
        n += int(t.rows.size());
    return n;
}

// A name not yet taken in the folder: "<stem>.pdf", else "<stem>_1.pdf", "<stem>_2.pdf", ...
QString freeName(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(fileName)))
        return fileName;
    // completeBaseName cuts at the last dot only, so a taken "a.b.pdf" splits into "a.b" and "pdf"
    // and is tried next as "a.b_1.pdf".
    const QString stem = QFileInfo(fileName).completeBaseName();
    const QString suffix = QFileInfo(fileName).suffix();
    for (int i = 1;; ++i) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(i) + QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

} // namespace

const std::vector<ReportPdfEntry>& reportPdfEntries()
{
    // The table is built once, on the first call, and is const afterwards. Pointers and references
    // to its entries therefore stay valid for the rest of the run, which writeDesigned relies on
    // across its awaits.
    static const std::vector<ReportPdfEntry> entries = [] {
        using namespace report_pdf;
        // The type given to sourcedPdfEntry must be exactly the type the document's `source`
        // holds: any_cast does not convert, so another type makes the design return none and the
        // build fails with "the report carries no rows of its kind".
        std::vector<ReportPdfEntry> e;
        // Sale return, profit and loss, GST, expense and point-of-sale reports.
        e.push_back(sourcedPdfEntry<std::vector<SaleReturnReportRow>>(
            ReportType::salesReturn, "sale_return_report_", false, "Sale Return Report",
            "[Party] PdfRepository generateSaleReturnReportPdf", "rpd2TitleSaleReturn", &saleReturnReportPage));
        e.push_back(sourcedPdfEntry<std::vector<ProductPLReportRow>>(
            ReportType::productPLReport, "product_pl_report_", true, "Product P&L Report",
            "[Report] PdfRepository generateProductPLReportPdf", "rpd2TitleProductPl", &productPLReportPage));
        e.push_back(sourcedPdfEntry<Gstr1Report>(ReportType::gstr1, "gstr1_report_", true, "GSTR1 Report",
                                                 "[Report] PdfRepository generateGstr1ReportPdf", "rpd2TitleGstr1", &gstr1ReportPage));
        e.push_back(sourcedPdfEntry<GstRateReport>(ReportType::gstrRateReport, "gst_rate_report_", true, "GST Rate Report",
                                                   "[Report] PdfRepository generateGstRateReportPdf", "rpd2TitleGstRate",
                                                   &gstRateReportPage));
        e.push_back(sourcedPdfEntry<std::vector<ExpanseCategoryReportRow>>(
            ReportType::expenseCategoryReport, "expense_category_report_", false, "Expense Category Report",
            "[Report] PdfRepository generateExpanseCategoryReportPdf", "rpd2TitleExpenseCategory", &expenseCategoryReportPage));
        e.push_back(sourcedPdfEntry<std::vector<ExpanseTransactionReportRow>>(
            ReportType::expenseTransactionReport, "expense_transaction_report_", false, "Expense Transaction Report",
            "[Report] PdfRepository generateExpanseTransactionReportPdf", "rpd2TitleExpenseTransaction", &expenseTransactionReportPage));
        // Three reports (counter wise, tax summary and payment mode) read the same PosDayRows, so
        // the source type alone cannot tell them apart. They leave `input` null and are found by
        // report type.
        e.push_back(sourcedPdfEntry<PosDayRows>(ReportType::counterWiseSales, "counter_wise_sales_report_", true,
                                                "Counter Wise Sales Report", "[Report] PdfRepository generateCounterWiseSalesReportPdf",
                                                "rpd2TitleCounterWise", &counterWiseSalesReportPage));
        e.push_back(sourcedPdfEntry<PosDaySummary>(ReportType::dailySalesSummary, "daily_sales_report_", false, "Daily Sales POS Report",
                                                   "[Report] PdfRepository generateDailySalesReportPdf", "rpd2TitleDailySales",
                                                   &dailySalesReportPage));
        e.push_back(sourcedPdfEntry<PosDayRows>(ReportType::taxSummaryReport, "tax_summary_report_", false, "Tax Summary Report",
                                                "[Report] PdfRepository generateTaxSummaryReportPdf", "rpd2TitleTaxSummary",
                                                &taxSummaryReportPage));
        e.push_back(sourcedPdfEntry<PosDayRows>(ReportType::paymentModeReport, "payment_mode_report_", false, "Payment Mode Report",
                                                "[Report] PdfRepository generatePaymentModeReportPdf", "rpd2TitlePaymentMode",
                                                &paymentModeReportPage));
        e.push_back(sourcedPdfEntry<std::vector<InvoiceReportRow>>(ReportType::invoiceReport, "invoice_report_", true, "Invoice Report",
                                                                   "[Report] PdfRepository generateInvoiceReportPdf", "rpdfTitleInvoice",
                                                                   &invoiceReportPage));
        e.push_back(sourcedPdfEntry<std::vector<PurchaseBillReportRow>>(
            ReportType::purchaseBillReport, "purchase_bill_report_", true, "Purchase Bill Report",
            "[Report] PdfRepository generatePurchaseBillReportPdf", "rpdfTitlePurchaseBill", &purchaseBillReportPage));
        e.push_back(sourcedPdfEntry<std::vector<SaleReportRow>>(ReportType::salesReport, "sale_report_", true, "Sale Report",
                                                                "[Party] PdfRepository generateSaleReportPdf", "rpdfTitleSale",
                                                                &saleReportPage));
        e.push_back(sourcedPdfEntry<std::vector<PurchaseReportRow>>(ReportType::purchaseReport, "purchase_report_", true, "Purchase Report",
                                                                    "[Report] PdfRepository generatePurchaseReportPdf", "rpdfTitlePurchase",
                                                                    &purchaseReportPage));
        e.push_back(sourcedPdfEntry<DayBookReport>(ReportType::dayBook, "day_book_report_", false, "Day Book Report",
                                                   "[Report] PdfRepository generateDayBookReportPdf", "rpdfTitleDayBook",
                                                   &dayBookReportPage));
        // Made by hand because sourcedPdfEntry always sets stemNamesFile to false, and this page
        // takes the two dates as separate arguments. With the flag on, a document stem replaces
        // "party_statement_" in the file name; an empty stem falls back to that prefix.
        e.push_back(ReportPdfEntry{ReportType::partyStatementReport, QStringLiteral("party_statement_"), false,
                                   QStringLiteral("Party Statement Report"),
                                   QStringLiteral("[Report] PdfRepository generatePartyStatementReportPdf"),
                                   reportSectionKey(ReportType::partyStatementReport), "rpdfTitlePartyStatement", true,
                                   [](const report_pdf::PageHeading& heading, const ReportDocument& document)
                                       -> std::optional<std::vector<pdfkit::BlockPtr>> {
                                       const auto* input = std::any_cast<PartyStatementPdfInput>(&document.source);
                                       if (!input)
                                           return std::nullopt;
                                       return partyStatementReportPage(heading, document.from, document.to, *input);
                                   }});
        // Appended last, and lookups return the first match: were an appended entry to repeat a
        // report type from above, also without an input type, the one above would win.
        appendStockAndPartyPdfEntries(e);
        return e;
    }();
    return entries;
}

const ReportPdfEntry* reportPdfEntry(ReportType type)
{
    // Entries that serve an input type are skipped here, so a type served only by such entries
    // gives null.
    return frame_steps::entryOfType(reportPdfEntries(), type);
}

const ReportPdfEntry* reportPdfEntry(const ReportDocument& document)
{
    return frame_steps::entryOfDocument(reportPdfEntries(), document);
}

// The two lambdas capture nothing, so they convert to the plain function pointers the base class
// stores. The second makes designs() true only when an entry exists, which is why the overrides
// below dereference reportPdfEntry(document) without a null check.
ReportPdfWriter::ReportPdfWriter(std::shared_ptr<ReportFileWriter> fallback, std::function<qint64()> clock)
    : FramedReportWriter(
          std::move(fallback), std::move(clock), [](ReportFileFormat format) { return format == ReportFileFormat::pdf; },
          [](const ReportDocument& document) { return reportPdfEntry(document) != nullptr; })
{
}

QString ReportPdfWriter::fileName(const ReportPdfEntry& entry, const ReportDocument& document, qint64 epochMs)
{
    // stemOf wins over the document's stem, and that over the prefix; the document's stem needs
    // both the entry's flag and a value that is not empty.
    const QString stem = entry.stemOf ? entry.stemOf(document)
                         : entry.stemNamesFile && !document.stem.isEmpty() ? document.stem
                                                                           : entry.prefix;
    // The stem and the tail are handed over separately: an invoice report at 1700000000000 passes
    // the made-safe form of "invoice_report_" and the tail "1700000000000.pdf".
    return FileNames::fitted(PdfRepository::safeFileComponent(stem), QString::number(epochMs) + QStringLiteral(".pdf"));
}

QString ReportPdfWriter::stateNameOf(const CompanyModel& company)
{
    return report_sources::stateName(company);
}

std::optional<pdfkit::PagedDocument> ReportPdfWriter::layout(const CompanyModel& company, const ReportDocument& document,
                                                             const QString& stateName, std::optional<report_pdf::ReportTheme> theme)
{
    // None comes back in two cases: no entry for the document, or a design that finds no source of
    // its type. An empty list of blocks is not one of them and still goes on to the flow.
    const ReportPdfEntry* e = reportPdfEntry(document);
    if (!e)
        return std::nullopt;
    // ReportTheme::current() is read only when no theme was passed. A caller running this on a
    // worker should pass one, as writeDesigned does, so that the application's theme is not read
    // from there.
    const report_pdf::PageHeading heading{company, stateName, loc(e->titleKey), theme ? *theme : report_pdf::ReportTheme::current()};
    std::optional<std::vector<pdfkit::BlockPtr>> blocks = e->design(heading, document);
    if (!blocks)
        return std::nullopt;
    pdfkit::PageSetup setup;
    // Landscape swaps the two sides of the default page: 595 by 842 would become 842 by 595.
    if (e->landscape)
        setup.size = QSizeF(setup.size.height(), setup.size.width());
    return pdfkit::flow(std::move(*blocks), setup);
}

QByteArray ReportPdfWriter::renderDesigned(const CompanyModel& company, const ReportDocument& document, ReportFileFormat)
{
    // Reached through render() only after designs() has accepted the document, so the entry
    // exists.
    const ReportPdfEntry& e = *reportPdfEntry(document);
    try {
        // Fonts come before the layout, the same order writeDesigned keeps.
        pdfkit::ensureFonts();
        const auto paged = layout(company, document, stateNameOf(company));
        if (!paged)
            throw std::runtime_error("the report carries no rows of its kind");
        return pdfkit::renderPdf(*paged, QString());
    } catch (const std::exception& ex) {
        // The missing-source error thrown above is caught here as well, so a caller sees for
        // example "Failed to generate Invoice Report PDF: the report carries no rows of its kind".
        const QString cause = QString::fromUtf8(ex.what());
        loggerDavuveZaz().error(e.logLine + QStringLiteral(" e:") + cause);
        throw std::runtime_error((QStringLiteral("Failed to generate ") + e.reportName + QStringLiteral(" PDF: ") + cause).toStdString());
    }
}

QString ReportPdfWriter::designedFailureText(const ReportDocument& document, ReportFileFormat, const QString& cause) const
{
    return QStringLiteral("Failed to generate ") + reportPdfEntry(document)->reportName + QStringLiteral(" PDF: ") + cause;
}

QCoro::Task<ReportFileOutcome> ReportPdfWriter::writeDesigned(CompanyModel company, ReportDocument document, ReportFileFormat,
                                                              bool temporary)
{
    const ReportPdfEntry& e = *reportPdfEntry(document);
    // rightsOf, when set, replaces rightKeys; if the chosen list is empty, the right of the
    // entry's section decides. The await stands outside any try block, so ExportRefused reaches
    // the caller without the failure prefix.
    auto rightTask = frame_steps::requireRight(e.module, e.rightsOf ? e.rightsOf(document) : e.rightKeys, e.logLine);
    co_await std::move(rightTask);
    // Logged only once the right is granted. rowsOf lets an entry count rows that are not in the
    // document's tables.
    loggerDavuveZaz().info(e.logLine + QStringLiteral(" reports>>") + QString::number(e.rowsOf ? e.rowsOf(document) : rowCount(document)));
    // Logs the failure and returns the exception without throwing it, so each place that uses it
    // must write `throw`.
    const auto failed = [&e](const QString& cause) {
        loggerDavuveZaz().error(e.logLine + QStringLiteral(" e:") + cause);
        return std::runtime_error((QStringLiteral("Failed to generate ") + e.reportName + QStringLiteral(" PDF: ") + cause).toStdString());
    };
    QByteArray bytes;
    QString stateName;
    // Taken before the worker starts, so a theme change during the build cannot alter the pages
    // being laid out.
    const report_pdf::ReportTheme theme = report_pdf::ReportTheme::current();
    // Both steps capture this coroutine's locals by reference. That holds because the task is
    // awaited below while the locals still live, and because the first step ends before the second
    // starts: stateName is written before the worker reads it, and `bytes` is read only after the
    // await.
    auto building = frame_steps::buildOffThread(
        [&] {
            // Fonts are registered and the state read on the user-interface thread; the layout
            // and the writing run on the worker.
            pdfkit::ensureFonts();
            stateName = stateNameOf(company);
        },
        [&] {
            const auto paged = layout(company, document, stateName, theme);
            if (!paged)
                throw std::runtime_error("the report carries no rows of its kind");
            bytes = pdfkit::renderPdf(*paged, QString());
        });
    // A build failure arrives as a text and not as an exception, so the report's name is put in
    // front of it here, once.
    const std::optional<QString> cause = co_await std::move(building);
    if (cause)
        throw failed(*cause);
    std::shared_ptr<PdfRepository> files = frame_steps::fileRepository();
    // The clock is read after the build, so the name carries the time of the save and not that of
    // the request.
    QString name = fileName(e, document, now());
    // Only temporary files are renamed here to avoid a clash: if "sale_report_5.pdf" exists in the
    // temporary folder, "sale_report_5_1.pdf" is tried next. Otherwise the name goes to
    // savePdfFile unchanged.
    if (temporary)
        name = freeName(Utils::fileTempPath(), name);
    PdfOutput output;
    // Covers the save alone; build failures have already left above, so no message gets the prefix
    // twice.
    try {
        auto saving = files->savePdfFile(std::move(bytes), name, temporary);
        output = co_await std::move(saving);
    } catch (const std::exception& ex) {
        throw failed(QString::fromUtf8(ex.what()));
    }
    // A cancelled save is an ordinary result and not a failure: outcomeOf reports it from the
    // output, with nothing thrown or logged here.
    co_return frame_steps::outcomeOf(output, temporary);
}

} // namespace reports
