#pragma once

#include "models/company_model.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

// The steps every report file export shares (the loaded export, the streamed one and the
// documents that are no report): the session's company, the saved toast, the print of a
// temporary file and the failure shown.
namespace reports::export_steps {

// Whether the export `owner` started may go on: the user has the right of `section` (a refusal
// is shown) and `owner` is still there. Throws what asking the right throws.
QCoro::Task<bool> mayExport(QPointer<QObject> owner, ModuleKey section);

// The company of the session. None after showing `noCompanyId` (empty: nothing shown) when the
// session has no company id, or `noCompanyRow` when its row is missing.
std::optional<CompanyModel> sessionCompany(const QString& noCompanyId, const QString& noCompanyRow);

// The toast after a completed save: the report's own text for `format` ("%1" becomes `path`),
// else "File successfully downloaded".
QString savedText(const ExportTexts& texts, ReportFileFormat format, const QString& path);

// Prints the written file at `path` through the registered PDF repository (a fresh one when
// none is registered) and waits for the print.
QCoro::Task<void> printFile(QString path);

// Shows the export failure `failure`: a refusal as it is, anything else logged under `logTag`
// and shown after `prefix` ("unknown error" when it is no std::exception).
void showFailure(std::exception_ptr failure, const QString& logTag, const QString& prefix);

} // namespace reports::export_steps
