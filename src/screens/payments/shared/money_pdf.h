#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// A plain tabular A4 document of the money screens (receipts, statements): a title, header
// lines, one table and footer lines, in the program's Noto fonts.
struct MoneyPdfDocument {
    QString title;
    QStringList headerLines;
    QStringList columns;
    std::vector<QStringList> rows;
    std::vector<int> rightAligned; // column positions drawn right-aligned (amounts)
    QStringList footerLines;
    bool landscape = false;
};

namespace money_pdf {

// The PDF bytes of the document. Throws std::runtime_error when it cannot be drawn.
QByteArray render(const MoneyPdfDocument& document);
// Writes the document to `path`. Throws std::runtime_error when the file cannot be written.
void writeFile(const MoneyPdfDocument& document, const QString& path);
// Opens the print dialog and prints the document; false when cancelled or failed.
bool print(QWidget* parent, const MoneyPdfDocument& document);
// A file name part without blanks or characters that do not belong in a file name.
QString safeFilePart(const QString& text);

} // namespace money_pdf
