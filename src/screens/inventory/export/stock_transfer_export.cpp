#include "screens/inventory/export/stock_transfer_export.h"

#include "db/repositories/company_repository.h"
#include "generated/app_localizations.h"
#include "screens/inventory/export/xlsx_sheet.h"
#include "service_locator.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace {

QStringList headerRow()
{
    return {QStringLiteral("Sr. No"), QStringLiteral("Item Code"), QStringLiteral("Item Name"), QStringLiteral("Available Qty"),
            QStringLiteral("Qty Transferred"), QStringLiteral("Balance Qty")};
}

std::vector<QStringList> companyBlock(const CompanyModel& c)
{
    std::vector<QStringList> rows;
    rows.push_back({c.businessName.isEmpty() ? QStringLiteral("Your Company Name") : c.businessName});
    if (c.location && !c.location->isEmpty())
        rows.push_back({*c.location});
    QStringList contact;
    if (c.phoneNo && !c.phoneNo->isEmpty())
        contact << QStringLiteral("Phone: ") + *c.phoneNo;
    if (c.gstin && !c.gstin->isEmpty())
        contact << QStringLiteral("GSTIN: ") + *c.gstin;
    if (!contact.isEmpty())
        rows.push_back({contact.join(QStringLiteral("  "))});
    return rows;
}

QString dateText(const QDateTime& d) { return Utils::formatDate(d, QStringLiteral("dd/MM/yyyy")); }

// The whole table: header, lines and the Total row.
std::vector<QStringList> tableRows(const StockTransferPreviewData& data, bool withUnits)
{
    std::vector<QStringList> rows;
    rows.push_back(headerRow());
    double total = 0;
    int n = 0;
    for (const auto& r : data.rows) {
        const QString unit = withUnits && !r.unit.isEmpty() ? QStringLiteral(" ") + r.unit : QString();
        rows.push_back({QString::number(++n), r.itemCode, r.itemName, r.formattedAvailable() + unit, r.formattedTransferred() + unit,
                        r.formattedBalance() + unit});
        total += r.transferred;
    }
    rows.push_back({QStringLiteral("Total"), QString(), QString(), QString(), StockTransferPreviewRow::formatQuantity(total), QString()});
    return rows;
}

QString csvCell(const QString& v)
{
    QString t = v;
    // A cell starting like a formula is written as text, so a spreadsheet never runs it.
    if (!t.isEmpty() && QStringLiteral("=+-@").contains(t.front()) && !(t.size() > 1 && t.front() == u'-' && t[1].isDigit()))
        t.prepend(u'\'');
    if (t.contains(u',') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        return u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return t;
}

} // namespace

QString StockTransferExport::fileName(const QString& extension)
{
    return QStringLiteral("stock_transfer_detail_") + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'.' + extension;
}

QByteArray StockTransferExport::csv(const CompanyModel& company, const StockTransferPreviewData& data)
{
    try {
        std::vector<QStringList> rows = companyBlock(company);
        rows.push_back({QStringLiteral("Stock Transfer Detail")});
        rows.push_back({QStringLiteral("From Warehouse"), data.fromWarehouseName});
        rows.push_back({QStringLiteral("To Warehouse"), data.toWarehouseName});
        rows.push_back({QStringLiteral("Transfer Date"), dateText(data.transferDate)});
        rows.push_back({});
        for (auto& r : tableRows(data, true))
            rows.push_back(r);
        QByteArray out("\xEF\xBB\xBF");
        for (const auto& r : rows) {
            QStringList cells;
            for (const auto& c : r)
                cells << csvCell(c);
            out += cells.join(u',').toUtf8() + "\r\n";
        }
        return out;
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Failed to generate Stock Transfer Detail CSV: ") + e.what());
    }
}

QByteArray StockTransferExport::xlsx(const CompanyModel& company, const StockTransferPreviewData& data)
{
    try {
        std::vector<QStringList> rows = companyBlock(company);
        std::vector<int> bold{0};
        bold.push_back(int(rows.size()));
        rows.push_back({QStringLiteral("Stock Transfer Detail")});
        rows.push_back({QStringLiteral("From Warehouse"), data.fromWarehouseName});
        rows.push_back({QStringLiteral("To Warehouse"), data.toWarehouseName});
        rows.push_back({QStringLiteral("Transfer Date"), dateText(data.transferDate)});
        rows.push_back({});
        bold.push_back(int(rows.size()));
        // Quantities stay numbers in the workbook; the unit has a column of its own.
        QStringList head = headerRow();
        head << QStringLiteral("Unit");
        rows.push_back(head);
        double total = 0;
        int n = 0;
        for (const auto& r : data.rows) {
            rows.push_back({QString::number(++n), r.itemCode, r.itemName, r.formattedAvailable(), r.formattedTransferred(), r.formattedBalance(), r.unit});
            total += r.transferred;
        }
        bold.push_back(int(rows.size()));
        rows.push_back({QStringLiteral("Total"), QString(), QString(), QString(), StockTransferPreviewRow::formatQuantity(total), QString(), QString()});
        return writeSimpleXlsx(QStringLiteral("Stock Transfer"), rows, bold);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Failed to generate Stock Transfer Detail XLSX: ") + e.what());
    }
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
    try {
        company = getIt().get<CompanyRepository>()->getCompanyById(*companyId);
    } catch (const std::exception&) {
    }
    if (!company) {
        CommonSnackbar::showError(QStringLiteral("Company not found"));
        co_return;
    }
    try {
        const auto data = cubit->fetchTransferPreviewData(transfer);
        QString path;
        if (isXlsx) {
            const QString extension = QStringLiteral("xlsx");
            const QByteArray bytes = xlsx(*company, data);
            const QString name = fileName(extension);
            auto saving = saveBytesForUser(bytes, name, extension);
            path = co_await std::move(saving);
        } else if (isCsv) {
            const QString extension = QStringLiteral("csv");
            const QByteArray bytes = csv(*company, data);
            const QString name = fileName(extension);
            auto saving = saveBytesForUser(bytes, name, extension);
            path = co_await std::move(saving);
        } else {
            // The PDF is the stock transfer design of the report PDFs, saved or printed by it.
            reports::ReportDocument document;
            document.source = data;
            auto writing = reports::writeDocumentPdf(ctx, std::move(document), isPrint, isPrint,
                                                     QStringLiteral("[Warehouse] StockTransferExport generateExport"));
            co_await std::move(writing);
            co_return;
        }
        if (!path.isEmpty())
            CommonSnackbar::showSuccess(QStringLiteral("File successfully downloaded"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Warehouse] generateExport error: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(QString::fromUtf8(e.what()));
    }
}
