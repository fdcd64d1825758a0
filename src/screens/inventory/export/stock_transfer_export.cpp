/*
 * Exports one stock transfer as a PDF, a printout or a spreadsheet. generateExport() goes through
 * its checks in order, session, then company, then preview data, and stops with a toast at the
 * first that fails. The data is then wrapped in a ReportDocument and handed to the report writers,
 * which do the rest.
 */
#include "screens/inventory/export/stock_transfer_export.h"

#include "generated/app_localizations.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

QString StockTransferExport::fileName(const QString& extension)
{
    return QStringLiteral("stock_transfer_detail_") + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'.' + extension;
}

QCoro::Task<void> StockTransferExport::generateExport(QWidget* context, StockTransactionHistoryCubit* cubit, StockInternalTransferModel transfer,
                                                      bool isPrint, bool isXlsx, bool isCsv)
{
    QPointer<QWidget> ctx(context);
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId || companyId->isEmpty()) {
        CommonSnackbar::showError(QStringLiteral("Session not found"));
        co_return;
    }
    std::optional<CompanyModel> company;
    // A lookup that throws and one that finds nothing are treated alike: company stays empty and
    // the check below tells the user.
    try {
        company = cubit->exportCompany(*companyId);
    } catch (const std::exception&) {
    }
    if (!company) {
        CommonSnackbar::showError(QStringLiteral("Company not found"));
        co_return;
    }
    try {
        // The plain cubit pointer is used for the last time here, before the first co_await. A use
        // after an await would depend on the caller keeping the cubit alive that long.
        const auto data = cubit->fetchTransferPreviewData(transfer);
        // Every format is the stock transfer design of the report PDFs or spreadsheets.
        reports::ReportDocument document;
        document.source = data;
        const QString tag = QStringLiteral("[Warehouse] StockTransferExport generateExport");
        // The spreadsheet flags are tested first: isXlsx wins over isCsv, and isPrint counts only
        // when both are false. With all three false the result is a PDF that is not printed.
        if (isXlsx || isCsv) {
            auto writing = reports::writeDocumentSheet(ctx, std::move(document),
                                                       isXlsx ? reports::ReportFileFormat::xlsx : reports::ReportFileFormat::csv, true, tag);
            co_await std::move(writing);
            co_return;
        }
        auto writing = reports::writeDocumentPdf(ctx, std::move(document), isPrint, isPrint, tag);
        co_await std::move(writing);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Warehouse] generateExport error: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(QString::fromUtf8(e.what()));
    }
}
