#include "services/reports/report_sheet_frame.h"
#include "utils/worker_thread.h"

#include "cubit/reports/report_support.h"
#include "db/repositories/state_repository.h"
#include "service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_pdf_frame.h"
#include "sheet_designs/report/day_book_sheet_design.h"
#include "sheet_designs/report/expense_sheet_designs.h"
#include "sheet_designs/report/gst_rate_sheet_design.h"
#include "sheet_designs/report/party_sheet_designs.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/party_statement_report_pdf_design.h"
#include "sheet_designs/report/register_sheet_designs.h"
#include "sheet_designs/report/stock_sheet_designs.h"
#include "utils/logger/logger.h"

#include <QDateTime>

#include <any>
#include <exception>
#include <stdexcept>

namespace reports {

namespace {

QString formatName(ReportFileFormat format)
{
    return format == ReportFileFormat::csv ? QStringLiteral("CSV") : QStringLiteral("XLSX");
}

QString extensionOf(ReportFileFormat format)
{
    return format == ReportFileFormat::csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
}

QString causeOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// An entry whose designs take the document's rows as a list of `Row`.
template <typename Row>
ReportSheetEntry listEntry(ReportType type, const char* prefix, const char* name, const char* csvLog, const char* xlsxLog,
                           void (*csv)(const sheets::SheetContext&, const std::vector<Row>&, sheets::CsvText&),
                           void (*xlsx)(const sheets::SheetContext&, const std::vector<Row>&, sheets::Sheet&))
{
    const auto rowsOf = [](const ReportDocument& d) { return std::any_cast<std::vector<Row>>(&d.source); };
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
    e.rows = [rowsOf](const ReportDocument& d) -> std::optional<qint64> {
        const auto* rows = rowsOf(d);
        return rows ? std::optional<qint64>(qint64(rows->size())) : std::nullopt;
    };
    e.csv = [rowsOf, csv](const sheets::SheetContext& c, const ReportDocument& d, sheets::CsvText& out) { csv(c, *rowsOf(d), out); };
    e.xlsx = [rowsOf, xlsx](const sheets::SheetContext& c, const ReportDocument& d, sheets::Sheet& s) { xlsx(c, *rowsOf(d), s); };
    return e;
}

// An entry whose designs take one report object `Report`; `count` gives its number of rows.
template <typename Report>
ReportSheetEntry objectEntry(ReportType type, const char* prefix, const char* name, const char* csvLog, const char* xlsxLog,
                             qint64 (*count)(const Report&), void (*csv)(const sheets::SheetContext&, const Report&, sheets::CsvText&),
                             void (*xlsx)(const sheets::SheetContext&, const Report&, sheets::Sheet&))
{
    const auto reportOf = [](const ReportDocument& d) { return std::any_cast<Report>(&d.source); };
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
    e.rows = [reportOf, count](const ReportDocument& d) -> std::optional<qint64> {
        const Report* report = reportOf(d);
        return report ? std::optional<qint64>(count(*report)) : std::nullopt;
    };
    e.csv = [reportOf, csv](const sheets::SheetContext& c, const ReportDocument& d, sheets::CsvText& out) { csv(c, *reportOf(d), out); };
    e.xlsx = [reportOf, xlsx](const sheets::SheetContext& c, const ReportDocument& d, sheets::Sheet& s) { xlsx(c, *reportOf(d), s); };
    return e;
}

qint64 dayBookRows(const DayBookReport& report)
{
    return qint64(report.entries.size());
}

qint64 gstRateRows(const GstRateReport& report)
{
    return qint64(report.rateItems.size());
}

qint64 statementRows(const report_pdf::PartyStatementPdfInput& input)
{
    return qint64(input.rows.size());
}

void partyStatementCsvOf(const sheets::SheetContext& c, const report_pdf::PartyStatementPdfInput& input, sheets::CsvText& out)
{
    report_sheets::partyStatementCsv(c, input.partyName, input.rows, out);
}

void partyStatementSheetOf(const sheets::SheetContext& c, const report_pdf::PartyStatementPdfInput& input, sheets::Sheet& sheet)
{
    report_sheets::partyStatementSheet(c, input.partyName, input.rows, sheet);
}

// The party report comes with its filter ("Customers", "Suppliers"), when it has one.
qint64 partyReportRows(const report_pdf::PartyReportPdfInput& input)
{
    return qint64(input.rows.size());
}

void partyReportCsvOf(const sheets::SheetContext& c, const report_pdf::PartyReportPdfInput& input, sheets::CsvText& out)
{
    report_sheets::partyReportCsv(c, input.filterLabel, input.rows, out);
}

void partyReportSheetOf(const sheets::SheetContext& c, const report_pdf::PartyReportPdfInput& input, sheets::Sheet& sheet)
{
    report_sheets::partyReportSheet(c, input.filterLabel, input.rows, sheet);
}

// Rows the header and the totals take besides the report's rows.
constexpr qint64 kSheetFrameRows = 16;

} // namespace

const std::vector<ReportSheetEntry>& reportSheetEntries()
{
    static const std::vector<ReportSheetEntry> entries = [] {
        using namespace report_sheets;
        std::vector<ReportSheetEntry> e;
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
        e.push_back(objectEntry<report_pdf::PartyReportPdfInput>(
            ReportType::allPartyReport, "party_report_", "Party Report", "[Report] CsvRepository generatePartyReportCsv",
            "[Report] XlsxRepository generatePartyReportXlsx", &partyReportRows, &partyReportCsvOf, &partyReportSheetOf));
        {
            ReportSheetEntry statement = objectEntry<report_pdf::PartyStatementPdfInput>(
                ReportType::partyStatementReport, "party_statement_", "Party Statement Report",
                "[Report] CsvRepository generatePartyStatementReportCsv", "[Report] XlsxRepository generatePartyStatementReportXlsx",
                &statementRows, &partyStatementCsvOf, &partyStatementSheetOf);
            statement.stemNamesFile = true;
            e.push_back(std::move(statement));
        }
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
        e.push_back(objectEntry<GstRateReport>(ReportType::gstrRateReport, "gst_rate_report_", "GST Rate Report",
                                               "[Report] CsvRepository generateGstRateReportCsv",
                                               "[Report] XlsxRepository generateGstRateReportXlsx", &gstRateRows, &gstRateCsv, &gstRateSheet));
        e.push_back(objectEntry<DayBookReport>(ReportType::dayBook, "day_book_report_", "Day Book Report",
                                               "[Report] CsvRepository generateDayBookReportCsv",
                                               "[Report] XlsxRepository generateDayBookReportXlsx", &dayBookRows, &dayBookReportCsv,
                                               &dayBookReportSheet));
        return e;
    }();
    return entries;
}

const ReportSheetEntry* reportSheetEntry(ReportType type)
{
    for (const ReportSheetEntry& e : reportSheetEntries())
        if (e.type == type)
            return &e;
    return nullptr;
}

ReportSheetWriter::ReportSheetWriter(std::shared_ptr<ReportFileWriter> fallback, std::function<qint64()> clock)
    : m_fallback(std::move(fallback))
    , m_clock(std::move(clock))
{
}

qint64 ReportSheetWriter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

bool ReportSheetWriter::designs(const ReportDocument& document, ReportFileFormat format)
{
    if (format == ReportFileFormat::pdf || !document.source.has_value())
        return false;
    const ReportSheetEntry* e = reportSheetEntry(document.type);
    return e && e->rows(document).has_value();
}

QString ReportSheetWriter::fileName(const ReportSheetEntry& entry, const ReportDocument& document, ReportFileFormat format, qint64 epochMs)
{
    const QString& prefix = entry.stemNamesFile && !document.stem.isEmpty() ? document.stem
        : format == ReportFileFormat::csv                                     ? entry.csvPrefix
                                                                              : entry.xlsxPrefix;
    return PdfRepository::safeFileComponent(prefix) + QString::number(epochMs) + QLatin1Char('.') + extensionOf(format);
}

sheets::SheetContext ReportSheetWriter::contextOf(const CompanyModel& company, const ReportDocument& document, qint64 epochMs) const
{
    sheets::SheetContext c;
    c.company = company;
    c.now = QDateTime::fromMSecsSinceEpoch(epochMs).toLocalTime();
    c.from = document.from;
    c.to = document.to;
    if (company.stateId && !company.stateId->isEmpty() && getIt().isRegistered<StateRepository>())
        c.stateName = getIt().get<StateRepository>()->fetchStateName(*company.stateId);
    return c;
}

sheets::Sheet ReportSheetWriter::sheet(const ReportSheetEntry& entry, const sheets::SheetContext& context, const ReportDocument& document)
{
    const std::optional<qint64> rows = entry.rows(document);
    if (!rows)
        throw std::runtime_error("the report carries no rows of its kind");
    if (*rows + kSheetFrameRows > sheets::kMaxRows)
        throw std::runtime_error(sheets::tooManyRowsText(*rows).toStdString());
    sheets::Sheet s;
    entry.xlsx(context, document, s);
    return s;
}

QByteArray ReportSheetWriter::build(const ReportSheetEntry& entry, const sheets::SheetContext& context, const ReportDocument& document,
                                    ReportFileFormat format)
{
    if (format == ReportFileFormat::csv) {
        if (!entry.rows(document))
            throw std::runtime_error("the report carries no rows of its kind");
        sheets::CsvText out;
        entry.csv(context, document, out);
        return out.bytes(entry.csvByteOrderMark);
    }
    return sheets::toXlsx(sheet(entry, context, document));
}

QByteArray ReportSheetWriter::render(const CompanyModel& company, const ReportDocument& document, ReportFileFormat format)
{
    if (!designs(document, format))
        return m_fallback->render(company, document, format);
    const ReportSheetEntry& e = *reportSheetEntry(document.type);
    const QString& log = format == ReportFileFormat::csv ? e.csvLog : e.xlsxLog;
    try {
        return build(e, contextOf(company, document, now()), document, format);
    } catch (const std::exception& ex) {
        const QString cause = QString::fromUtf8(ex.what());
        loggerDavuveZaz().error(log + QStringLiteral(" error:") + cause);
        throw std::runtime_error(
            (QStringLiteral("Failed to generate ") + e.reportName + QLatin1Char(' ') + formatName(format) + QStringLiteral(": ") + cause)
                .toStdString());
    }
}

QCoro::Task<ReportFileOutcome> ReportSheetWriter::write(CompanyModel company, ReportDocument document, ReportFileFormat format,
                                                        bool temporary)
{
    if (!designs(document, format)) {
        auto task = m_fallback->write(std::move(company), std::move(document), format, temporary);
        co_return co_await std::move(task);
    }
    const ReportSheetEntry& e = *reportSheetEntry(document.type);
    const QString& log = format == ReportFileFormat::csv ? e.csvLog : e.xlsxLog;
    // The right is checked here too: a screen hiding a button is no guard.
    auto rightTask = mayOpen(e.module);
    const bool allowed = co_await std::move(rightTask);
    if (!allowed) {
        loggerDavuveZaz().warning(log + QStringLiteral(" refused: no right"));
        throw ExportRefused(refusedText().toStdString());
    }
    loggerDavuveZaz().info(log + QStringLiteral(" count>>") + QString::number(e.rows(document).value_or(0)));
    const QString failurePrefix = QStringLiteral("Failed to generate ") + e.reportName + QLatin1Char(' ') + formatName(format) + QStringLiteral(": ");
    const auto failed = [&log, &failurePrefix](const QString& cause) {
        loggerDavuveZaz().error(log + QStringLiteral(" error:") + cause);
        return std::runtime_error((failurePrefix + cause).toStdString());
    };
    const qint64 epochMs = now();
    QByteArray bytes;
    {
        std::exception_ptr error;
        sheets::SheetContext context;
        try {
            // The state is read here, on the user-interface thread; the design and the file run
            // on a worker so the window keeps answering.
            context = contextOf(company, document, epochMs);
        } catch (...) {
            error = std::current_exception();
        }
        if (!error) {
            auto building = runOnWorkerThread([&] { bytes = build(e, context, document, format); });
            try {
                co_await std::move(building);
            } catch (...) {
                error = std::current_exception();
            }
        }
        if (error)
            throw failed(causeOf(error));
    }
    std::shared_ptr<PdfRepository> files =
        getIt().isRegistered<PdfRepository>() ? getIt().get<PdfRepository>() : std::make_shared<PdfRepository>();
    const QString name = fileName(e, document, format, epochMs);
    PdfOutput output;
    try {
        auto saving = files->saveFile(std::move(bytes), name, extensionOf(format), temporary);
        output = co_await std::move(saving);
    } catch (const std::exception& ex) {
        throw failed(QString::fromUtf8(ex.what()));
    }
    if (!output.saved())
        co_return ReportFileOutcome{ReportFileOutcome::Status::cancelled, QString()};
    loggerDavuveZaz().info(log + QStringLiteral(" Generated ") + e.reportName + QLatin1Char(' ') + formatName(format) + QStringLiteral(": ")
                           + output.path);
    co_return ReportFileOutcome{temporary ? ReportFileOutcome::Status::temporary : ReportFileOutcome::Status::saved, output.path};
}

} // namespace reports
