/*
 * Registers the PDF entries of the stock and party reports and of documents that are no report,
 * and writes such documents for screens. An entry ties an input type to its page function, file
 * name stem and rights; documents carry their input in a std::any, and the lambdas here read it
 * back by its exact type. The write functions share one coroutine, which finds the session's
 * company, calls the installed file writer and turns its outcome into a toast, a print or a path.
 * The right to use a module is asked separately, through mayUseAny.
 */
#include "services/reports/stock_party_pdf_entries.h"

#include "models/stored_codes.h"
#include "pdf_designs/report/account_statement_pdf_design.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/payment_receipt_pdf_design.h"
#include "pdf_designs/report/stock_report_pdf_designs.h"
#include "pdf_designs/report/stock_transfer_pdf_design.h"
#include "repositories/company_repository.h"
#include "platform/ui_host.h"
#include "services/reports/report_sources.h"
#include "services/reports/report_export.h"
#include "services/reports/report_export_steps.h"
#include "services/reports/report_pdf_entries.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"
#include "services/money/holder_permissions.h"
#include "services/pdf/pdf_repository.h"
#include "services/staff_permission_service.h"

#include <QPointer>

#include <any>

namespace reports {

namespace {

// A name from the data as part of a file name: nothing that leaves the folder, blanks as "_".
QString namePart(const QString& name)
{
    // Cleaned first, then joined: an item named "Blue Pen" ends up as
    // "item_detail_report_Blue_Pen_" in the stem built below.
    return PdfRepository::safeFileComponent(name).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// documentEntry picks one of these overloads by its Input type, so a new kind of document needs
// its own overload or the template does not compile.
int rowsIn(const report_pdf::PartyListPdfInput& input) { return int(input.parties.size()); }
int rowsIn(const report_pdf::PartyDetailsPdfInput& input) { return int(input.transactions.size()); }
int rowsIn(const AccountStatementExport& input) { return int(input.rows.size()); }
int rowsIn(const StockTransferPreviewData& input) { return int(input.rows.size()); }
// A receipt shows a single payment, so it counts as one row and not as an empty document.
int rowsIn(const report_pdf::PaymentReceiptPdfInput&) { return 1; }

// An entry of a document that is no report: told apart by its input, allowed by any of `keys`.
template <typename Input>
ReportPdfEntry documentEntry(const char* prefix, bool landscape, const char* name, const char* logLine, const char* titleKey,
                             std::vector<pdfkit::BlockPtr> (*page)(const report_pdf::PageHeading&, const Input&), QStringList keys)
{
    // The report type is never read for these: the input tells the entry.
    ReportPdfEntry e = sourcedPdfEntry<Input>(ReportType::gstr2b, prefix, landscape, name, logLine, titleKey, page);
    e.module = ModuleKey::reports;
    // The address may be kept: a type_info object lives until the program ends. As these entries
    // share one report type, this is what tells them apart.
    e.input = &typeid(Input);
    e.rightKeys = std::move(keys);
    e.rowsOf = [](const ReportDocument& document) {
        // The pointer form of any_cast gives null for another type instead of throwing, so a
        // document with a foreign or empty source counts 0 rows. The match is exact: a source
        // holding a pointer or a wrapper of Input does not count.
        const auto* input = std::any_cast<Input>(&document.source);
        return input ? rowsIn(*input) : 0;
    };
    return e;
}

} // namespace

// Adds to the end of the list and leaves the entries already there. Six entries are found by their
// report type, then five by their input type. The template argument has to be the type that the
// page function takes and that the caller puts into the document's source.
void appendStockAndPartyPdfEntries(std::vector<ReportPdfEntry>& e)
{
    using namespace report_pdf;
    e.push_back(sourcedPdfEntry<std::vector<StockSummaryReport>>(
        ReportType::stockSummary, "stock_summary_report_", false, "Stock Summary Report",
        "[Party] PdfRepository generateStockSummaryReportPdf", "rpspTitleStockSummary", &stockSummaryReportPage));
    e.push_back(sourcedPdfEntry<std::vector<ItemStockSummary>>(ReportType::stockDetail, "stock_detail_report_", false,
                                                               "Stock Detail Report", "[Party] PdfRepository generateStockDetailReportPdf",
                                                               "rpspTitleStockDetail", &stockDetailReportPage));
    e.push_back(sourcedPdfEntry<std::vector<LowStockReportRow>>(ReportType::lowStock, "low_stock_report_", true, "Low Stock Report",
                                                                "[Report] PdfRepository generateLowStockReportPdf", "rpspTitleLowStock",
                                                                &lowStockReportPage));
    e.push_back(sourcedPdfEntry<std::vector<TodaysStockReportRow>>(
        ReportType::todaysStockReport, "todays_stock_report_", false, "Todays Stock Report",
        "[Report] PdfRepository generateTodaysStockReportPdf", "rpspTitleTodaysStock", &todaysStockReportPage));
    ReportPdfEntry item = sourcedPdfEntry<ItemDetailPdfInput>(ReportType::itemDetail, "item_detail_report_", false, "Item Detail Report",
                                                              "[Party] PdfRepository generateItemDetailReportPdf", "rpspTitleItemDetail",
                                                              &itemDetailReportPage);
    // The item's name is known only from the document, so the stem is worked out per document. A
    // source of another type gives an empty name here, not an exception.
    item.stemOf = [](const ReportDocument& d) {
        const auto* input = std::any_cast<ItemDetailPdfInput>(&d.source);
        return QStringLiteral("item_detail_report_") + namePart(input ? input->itemName : QString()) + QLatin1Char('_');
    };
    e.push_back(std::move(item));
    e.push_back(sourcedPdfEntry<PartyReportPdfInput>(ReportType::allPartyReport, "party_report_", false, "Party Report",
                                                     "[Report] PdfRepository generatePartyReportPdf", "rpspTitlePartyReport",
                                                     &partyReportPage));

    // Shared by the party list and the party statement: holding just one of the two rights is
    // enough for both documents.
    const QStringList parties = {QStringLiteral("view_customer"), QStringLiteral("view_supplier")};
    e.push_back(documentEntry<PartyListPdfInput>("party_list_", false, "Party List", "[Party] PdfRepository generatePartyListPdf",
                                                 "rpspTitlePartyList", &partyListPage, parties));
    ReportPdfEntry details = documentEntry<PartyDetailsPdfInput>("party_statement_", false, "Party Details",
                                                                 "[Party] PdfRepository generatePartyDetailsPdf", "rpspTitlePartyStatement",
                                                                 &partyDetailsPage, parties);
    details.stemOf = [](const ReportDocument& d) {
        const auto* input = std::any_cast<PartyDetailsPdfInput>(&d.source);
        return QStringLiteral("party_statement_") + namePart(input ? input->party.name : QString()) + QLatin1Char('_');
    };
    e.push_back(std::move(details));
    e.push_back(documentEntry<AccountStatementExport>("account_statement_", true, "Account Statement",
                                                      "[Report] PdfRepository generateAccountStatementPdf", "rpspTitleBankStatement",
                                                      &accountStatementPage, {QStringLiteral("add_edit_bank"), QStringLiteral("cash_account")}));
    e.push_back(documentEntry<StockTransferPreviewData>("stock_transfer_detail_", false, "Stock Transfer Detail",
                                                        "[Report] PdfRepository generateStockTransferDetailPdf", "rpspTitleStockTransfer",
                                                        &stockTransferPage, {QStringLiteral("view_stock_transfer")}));
    // The receipt of a payment in or out: the right of its own direction.
    ReportPdfEntry receipt = documentEntry<PaymentReceiptPdfInput>("payment_in_", false, "Payment Receipt",
                                                                   "[Party] PdfRepository generatePaymentPdf", "msPayReceiptTitleIn",
                                                                   &paymentReceiptPage, {});
    // The fixed prefix above names a payment in, so the stem is chosen here by direction: a
    // payment out to "Party A" gives "payment_out_Party_A_". A payment without a party name passes
    // an empty one.
    receipt.stemOf = [](const ReportDocument& d) {
        const auto* input = std::any_cast<PaymentReceiptPdfInput>(&d.source);
        // Whatever is not a payment out, a missing input included, is treated as a payment in; the
        // rights below follow the same rule, and the two have to agree.
        const bool out = input && input->paymentType == PaymentDirection::paymentOut;
        return QString::fromLatin1(out ? "payment_out_" : "payment_in_")
               + namePart(input ? input->payment.partyName.value_or(QString()) : QString()) + QLatin1Char('_');
    };
    // The key list of this entry is empty because one fixed list would let a user with the right
    // to one direction open receipts of the other.
    receipt.rightsOf = [](const ReportDocument& d) {
        const auto* input = std::any_cast<PaymentReceiptPdfInput>(&d.source);
        return QStringList{input && input->paymentType == PaymentDirection::paymentOut ? QStringLiteral("payments_out") : QStringLiteral("payments_in")};
    };
    e.push_back(std::move(receipt));
}

QCoro::Task<bool> mayUseAny(QStringList keys)
{
    const std::shared_ptr<StaffPermissionService> service = holder_permissions::service();
    if (!service)
        co_return true;
    // Awaited before the questions below, since the service answers no until it is initialized.
    // When it already holds the rights of this user and company the call returns without loading
    // again.
    auto loading = service->initialize();
    co_await std::move(loading);
    // Decided ahead of the loop so that an owner passes even with an empty `keys`; staff get false
    // for an empty list.
    if (service->isOwner())
        co_return true;
    // One hit is enough: with "view_customer" and "view_supplier" asked and only the second
    // granted, the first is passed over and the second answers true.
    for (const QString& key : keys)
        if (service->hasModulePermissionByKey(key))
            co_return true;
    co_return false;
}

namespace {

// Writes a document that is no report in `format` through the registry's writer for the
// session's company (see writeDocumentPdf and writeDocumentSheet).
QCoro::Task<QString> writeDocument(QObject* owner, ReportDocument document, ReportFileFormat format, bool temporary, bool print,
                                   bool announce, QString logTag)
{
    // The guard decides only about the toast. If the owner goes while the file is being written,
    // the writing still finishes and the path is still returned.
    QPointer<QObject> guard(owner);
    UiHost& ui = UiHost::instance();
    try {
        const std::optional<CompanyModel> company
            = export_steps::sessionCompany(QStringLiteral("Session not found"), QStringLiteral("Company not found"));
        if (!company)
            co_return QString();
        // Fetched inside the try, because it throws when no writer is installed; that then shows
        // as a failure message and an empty path. The document is moved into the writer next and
        // must not be read after that.
        std::shared_ptr<ReportFileWriter> writer = report_sources::writer();
        auto writeTask = writer->write(*company, std::move(document), format, temporary);
        const ReportFileOutcome outcome = co_await std::move(writeTask);
        loggerDavuveZaz().info(logTag + QStringLiteral(" filePath:") + outcome.path);
        switch (outcome.status) {
        case ReportFileOutcome::Status::cancelled:
            co_return QString();
        case ReportFileOutcome::Status::saved:
            if (guard && announce)
                ui.showSuccess(fileDownloadedText());
            co_return outcome.path;
        case ReportFileOutcome::Status::temporary:
            // `print` is looked at for a temporary file alone, so a file saved through the dialog
            // is not printed even when it is set.
            if (print) {
                auto printTask = export_steps::printFile(outcome.path);
                co_await std::move(printTask);
            }
            co_return outcome.path;
        }
    } catch (const std::exception&) {
        // The prefix is empty, so the message of the exception is not preceded by a text from
        // here.
        export_steps::showFailure(std::current_exception(), logTag, QString());
    }
    // Reached after a failure. Callers see the same empty string as for a cancel and cannot tell
    // the two apart by the result.
    co_return QString();
}

} // namespace

QCoro::Task<QString> writeDocumentPdf(QObject* owner, ReportDocument document, bool temporary, bool print, QString logTag)
{
    // Passing true for `announce` has an effect only on a save through the dialog; a temporary
    // file is written without a toast.
    auto writing = writeDocument(owner, std::move(document), ReportFileFormat::pdf, temporary, print, true, std::move(logTag));
    const QString path = co_await std::move(writing);
    // Only a temporary file's path is handed back: a saved one is the user's.
    co_return temporary ? path : QString();
}

QCoro::Task<QString> writeDocumentSheet(QObject* owner, ReportDocument document, ReportFileFormat format, bool announce, QString logTag)
{
    // With `temporary` and `print` both false the writer is asked for a dialog save, so unlike the
    // PDF function this one hands the saved path back.
    auto writing = writeDocument(owner, std::move(document), format, false, false, announce, std::move(logTag));
    co_return co_await std::move(writing);
}

QCoro::Task<void> writeDocumentAs(QObject* owner, ReportDocument document, QString kind, QString logTag)
{
    // The comparison is exact and minds the case: "pdf" goes here, "csv" below, and any other text
    // becomes a workbook.
    if (kind == QStringLiteral("pdf")) {
        auto writing = writeDocumentPdf(owner, std::move(document), false, false, std::move(logTag));
        // The result is dropped: for a file that is not temporary it is empty in any case.
        co_await std::move(writing);
        co_return;
    }
    const ReportFileFormat format = kind == QStringLiteral("csv") ? ReportFileFormat::csv : ReportFileFormat::xlsx;
    auto writing = writeDocumentSheet(owner, std::move(document), format, true, std::move(logTag));
    co_await std::move(writing);
}

} // namespace reports
