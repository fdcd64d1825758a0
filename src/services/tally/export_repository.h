#pragma once

#include "models/document_kind.h"
#include "models/stored_codes.h"
#include "services/tally/tally_records.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class AppDatabase;

namespace tally {

enum class ExportFormat { xml, json, excel };
// "xml" and "excel" exactly; any other word is JSON.
ExportFormat exportFormatOf(const QString& word);

struct ExportOptions {
    int pageSize = 500;                            // documents read per page
    qint64 excelRowLimit = 1048575;                // voucher rows of the Excel sheet
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

// The export of the current company's books as Tally import files: master and voucher files in
// XML, JSON or Excel form, written into a folder the user picks. Documents are read in pages by
// (order_date, id), the lines, charges and payments of a page's documents with one statement
// each, and every voucher is written as it is made, so memory does not grow with the
// books; between pages the event loop runs. Both files are written under temporary names and
// put under their real names only when both are complete. One export runs at a time.
class ExportRepository {
public:
    explicit ExportRepository(std::shared_ptr<AppDatabase> database, ExportOptions options = {});

    // The folder both files were written into, or the empty text when the user cancelled the
    // folder picker. Throws std::runtime_error with a text for the user on every failure; the
    // folder is then left as it was.
    QCoro::Task<QString> exportAllBills(ExportFormat format);
    QCoro::Task<QString> exportAllBillsAsXml() { return exportAllBills(ExportFormat::xml); }
    QCoro::Task<QString> exportAllBillsAsJson() { return exportAllBills(ExportFormat::json); }
    QCoro::Task<QString> exportAllBillsAsExcel() { return exportAllBills(ExportFormat::excel); }

    bool isRunning() const { return m_running; }
    ExportOptions& options() { return m_options; }

    // Pieces of the gathering, for the bench's floor and tests.
    QHash<QString, bool> loadTaxClassifications() const;
    static QString resolveVchNum(const std::optional<QString>& prefix, const std::optional<QString>& orderNo);
    static QString resolvePartyName(bool found, const QString& name, const std::optional<QString>& businessName);

    // Where one export's vouchers go (one kind per form).
    class Output;

private:
    QCoro::Task<void> streamDocuments(QString companyId, DocumentSide side, DocumentType type, QString voucherType, Output& out);
    QCoro::Task<void> streamExpenses(QString companyId, Output& out);

    std::shared_ptr<AppDatabase> m_db;
    ExportOptions m_options;
    bool m_running = false;
};

} // namespace tally
