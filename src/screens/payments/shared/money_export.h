#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// One table of the money screens for the spreadsheet exports: a title, header lines, the table
// and footer lines.
struct MoneyExportDocument {
    QString title;
    QStringList headerLines;
    QStringList columns;
    std::vector<QStringList> rows;
    std::vector<int> rightAligned; // column positions that hold amounts
    QStringList footerLines;
};

// The list and statement spreadsheets of the money screens: one table as XLSX or UTF-8 CSV (their
// PDFs are designs of the report PDF frame).
namespace money_export {

// CSV text with a byte-order mark; fields with a comma, quote or line break are quoted.
QByteArray csv(const MoneyExportDocument& document);
// An XLSX workbook with the title, the header lines and the table on its first sheet. Throws
// std::runtime_error when the workbook cannot be written.
QByteArray xlsx(const MoneyExportDocument& document);
// Makes the file of `kind` ("excel", "csv") and saves it where the user chooses as
// `baseName` + the extension; shows "PDF generated successfully" (or the Excel / CSV text) when
// saved and `failurePrefix` + the error when making it fails; any other kind is refused with that
// prefix.
QCoro::Task<bool> save(QWidget* context, MoneyExportDocument document, QString kind, QString baseName, QString failurePrefix);

} // namespace money_export
