#pragma once

#include "repositories/reports/report_support.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rights.h"
#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

class AppDatabase;

// What every report state holder shares besides the query checks and the right to open a section
// below it: the rule that the latest load wins.
namespace reports {

// Numbers the loads of one state holder, so that a load overtaken by a later one publishes
// nothing after its loading state.
class LoadSequence {
public:
    std::uint64_t next() { return ++m_last; }
    bool isCurrent(std::uint64_t ticket) const { return ticket == m_last; }

private:
    std::uint64_t m_last = 0;
};

// One load of a report state holder.
struct LoadSteps {
    // The hub section whose right the load needs.
    ModuleKey section = ModuleKey::reports;
    // Publishes the loading state.
    std::function<void()> loading;
    // Publishes the error state with the text shown to the user.
    std::function<void(const QString&)> failed;
    // Reads the report (synchronously) and publishes the loaded state; throws to fail. A
    // ReportRefusal's text is shown as it stands; any other error's text follows `errorPrefix`.
    std::function<void()> run;
    // Instead of `run`, for a report whose reads may take long on a busy shop: the reads, beside the
    // window (on a loan of the database that gives way to the window's own statements, read again
    // after one); what they return runs on the window's thread and publishes the loaded state. What
    // they throw is handled as `run`'s.
    std::function<std::function<void()>()> readBeside;
    // The database the reads beside the window borrow (with `readBeside`).
    std::shared_ptr<AppDatabase> database;
    // Log tag of the load ("[Report] SaleReportCubit fetchSaleReports").
    QString logTag;
    // Put in front of the text of a failure that is not a refusal ("Failed to load day book report: ").
    QString errorPrefix;
};

// Runs one load for `owner`: loading state, the right of the section, then `run`. When `owner`
// is gone, or a later load of the same sequence started meanwhile, nothing more is published.
// Never throws.
QCoro::Task<void> runLoad(QObject* owner, LoadSequence* sequence, LoadSteps steps);

// A report's document with its head: the kind, the title, the file-name stem, the orientation and
// the period it covers (either end may be open).
ReportDocument documentHead(ReportType type, QString title, QString stem, bool landscape, std::optional<QDateTime> from = std::nullopt,
                            std::optional<QDateTime> to = std::nullopt);

// An export's texts logged under `logTag`: its four refusals in the order ExportTexts keeps them;
// a saved file shows the shared toast until savedAs names the export's own.
ExportTexts exportTexts(QString logTag, QString notLoaded, QString noCompanyId, QString noCompanyRow, QString failurePrefix);
// `texts` with the toasts of a saved Excel, CSV and PDF file.
ExportTexts savedAs(ExportTexts texts, QString xlsx, QString csv, QString pdf);
// `texts` with the toasts "Excel generated successfully", "CSV generated successfully" and
// "PDF generated successfully".
ExportTexts savedAsGenerated(ExportTexts texts);
// The texts of an export that ends without a message when the session names no company ("No data
// available to export", "Company not found", "Failed to generate report export: ").
ExportTexts quietExportTexts(QString logTag);
// The texts of an export of the GST reports (the GST rate report and GSTR-1), logged under `logTag`.
ExportTexts gstExportTexts(QString logTag);
// The texts of an export of the party report and the day book, logged under `logTag`.
ExportTexts partyExportTexts(QString logTag);

} // namespace reports
