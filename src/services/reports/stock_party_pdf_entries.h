#pragma once

#include "services/reports/report_pdf_frame.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <vector>

// The PDF entries of the stock reports, the party list, report and statement, the bank and cash
// account statement and the stock transfer.
namespace reports {

void appendStockAndPartyPdfEntries(std::vector<ReportPdfEntry>& entries);

// Whether the signed-in user may use any of the modules `keys` ("view_customer", ...): the owner
// always, staff by their role. A program without the permission service allows everything.
QCoro::Task<bool> mayUseAny(QStringList keys);

// Writes a document that is no report (the party list, a statement, a transfer) as a PDF through
// the registry's writer for the session's company: `temporary` writes it under the temporary
// folder, else it goes through the save dialog and a completed save says "File successfully
// downloaded"; a cancel says nothing; `print` hands the temporary file to the print handler. A
// refusal or failure is shown as its message ("Failed to generate Party List PDF: ..."). Gives the
// temporary file's path (empty otherwise or after a failure). Never throws.
QCoro::Task<QString> writeDocumentPdf(QObject* owner, ReportDocument document, bool temporary, bool print, QString logTag);

// The same as a CSV file or a workbook (`format`), always through the save dialog: gives the
// saved path, empty when cancelled, refused or failed (told in an error toast). `announce` shows
// "File successfully downloaded" after a save; a screen with a message of its own passes false.
QCoro::Task<QString> writeDocumentSheet(QObject* owner, ReportDocument document, ReportFileFormat format, bool announce, QString logTag);

// A download menu's choice `kind` ("pdf", "csv", else a workbook) of such a document, through the
// save dialog, announced after a save.
QCoro::Task<void> writeDocumentAs(QObject* owner, ReportDocument document, QString kind, QString logTag);

} // namespace reports
