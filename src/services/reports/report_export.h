#pragma once

#include "services/reports/report_file_writer.h"
#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The export of a loaded report, common to every report state holder: the right, the loaded
// report, the session's company, the file writer, then the printing or the toast.
namespace reports {

// The screen an export was started from (tests and the device driver pass their own).
struct ExportScreen {
    // Whether the screen is still shown; success toasts wait for it, failures are always shown.
    std::function<bool()> isShown = [] { return true; };
    // Puts the rows in the order the screen shows them (a column the user sorted by); none: the
    // report's own order.
    std::function<void(ReportDocument&)> arrange;
    // A file written a page at a time: the work done of the whole after each page, and whether
    // the user asked to stop (asked between pages). None: no progress shown, never stopped.
    std::function<void(qint64 done, qint64 total)> progress;
    std::function<bool()> cancelled;
};

// The texts of one report's export (English-only ones stay English, as the screens show them).
struct ExportTexts {
    QString notLoaded = QStringLiteral("No data available to generate report");
    // Empty: a missing company id ends the export without a message.
    QString noCompanyId = QStringLiteral("Company information not found");
    QString noCompanyRow = QStringLiteral("Company information not found");
    QString failurePrefix = QStringLiteral("Failed to generate report: ");
    // Shown after a completed save; empty: "File successfully downloaded". A "%1" in the text
    // becomes the saved file's path.
    QString savedXlsx;
    QString savedCsv;
    QString savedPdf;
    // False: a completed save shows no toast of its own.
    bool toastOnSave = true;
    // "[Report] SaleReportCubit generatePdf".
    QString logTag;
};

// The text shown after a save when the report has none of its own.
QString fileDownloadedText();

// Runs one export for `owner`. `document` gives the report as loaded (with the period it was
// loaded with and every row), or none when nothing is loaded; it may read the database and throw.
// A saved file shows its success toast, a cancelled save shows nothing, a failure shows
// `failurePrefix` + the error; a printed PDF is written under the temporary folder and the print
// is awaited, its failure shown. Never throws.
QCoro::Task<void> runExport(QObject* owner, ModuleKey section, std::function<std::optional<ReportDocument>()> document,
                            ExportFlags flags, ExportTexts texts, ExportScreen screen = {});

} // namespace reports
