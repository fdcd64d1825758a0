#pragma once

#include "screens/payments/shared/money_pdf.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// The list and statement exports of the money screens: one table as PDF, XLSX or UTF-8 CSV.
namespace money_export {

// CSV text with a byte-order mark; fields with a comma, quote or line break are quoted.
QByteArray csv(const MoneyPdfDocument& document);
// An XLSX workbook with the title, the header lines and the table on its first sheet. Throws
// std::runtime_error when the workbook cannot be written.
QByteArray xlsx(const MoneyPdfDocument& document);
// Makes the file of `kind` ("pdf", "excel", "csv") and saves it where the user chooses as
// `baseName` + the extension; shows "PDF generated successfully" (or the Excel / CSV text) when
// saved and `failurePrefix` + the error when making it fails.
QCoro::Task<bool> save(QWidget* context, MoneyPdfDocument document, QString kind, QString baseName, QString failurePrefix);

} // namespace money_export
