/*
 * Turns one table document into CSV or XLSX bytes and saves them under a name the caller supplies.
 * save() picks the builder by kind, reports a failure to build, then awaits the download helper.
 * Both builders lay the document out in the same order: title, header lines, an empty row, column
 * names, rows, footer lines. Cells are written as text, amounts included.
 */
#include "screens/payments/shared/money_export.h"

#include "generated/app_localizations.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <stdexcept>

namespace {

// Inner quotes are doubled before the field is wrapped, so Shop, "A" becomes "Shop, ""A""" and
// reads back as one cell.
QString csvField(const QString& value)
{
    if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\n'))) {
        QString quoted = value;
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QStringLiteral("\"") + quoted + QStringLiteral("\"");
    }
    // A leading =, + or @ would be read as a formula by a spreadsheet.
    if (!value.isEmpty() && QStringLiteral("=+@").contains(value.front()))
        return QStringLiteral("'") + value;
    return value;
}

} // namespace

namespace money_export {

QByteArray csv(const MoneyExportDocument& doc)
{
    QStringList lines;
    lines << csvField(doc.title);
    for (const QString& h : doc.headerLines)
        lines << csvField(h);
    lines << QString();
    QStringList header;
    for (const QString& c : doc.columns)
        header << csvField(c);
    lines << header.join(QLatin1Char(','));
    for (const QStringList& row : doc.rows) {
        QStringList cells;
        for (const QString& c : row)
            cells << csvField(c);
        lines << cells.join(QLatin1Char(','));
    }
    for (const QString& f : doc.footerLines)
        lines << csvField(f);
    // The byte-order mark lets spreadsheet programs recognise UTF-8. join() puts line ends only
    // between lines, so the last one is added here.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QByteArray xlsx(const MoneyExportDocument& doc)
{
    // The folder and the workbook in it are deleted when this object goes out of scope, so the
    // bytes have to be read before returning.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("No temporary folder for the workbook");
    const QByteArray path = QDir(dir.path()).filePath(QStringLiteral("export.xlsx")).toUtf8();
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        throw std::runtime_error("Could not create the workbook");
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    // Holds the next free row. With two header lines the title is in row 0, the headers in 1 and
    // 2, row 3 stays empty, the column names go in 4 and the data starts in 5.
    lxw_row_t row = 0;
    worksheet_write_string(sheet, row++, 0, doc.title.toUtf8().constData(), bold);
    for (const QString& h : doc.headerLines)
        worksheet_write_string(sheet, row++, 0, h.toUtf8().constData(), nullptr);
    ++row;
    for (int c = 0; c < doc.columns.size(); ++c) {
        worksheet_write_string(sheet, row, lxw_col_t(c), doc.columns[c].toUtf8().constData(), bold);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 20, nullptr);
    }
    ++row;
    for (const QStringList& cells : doc.rows) {
        for (int c = 0; c < cells.size(); ++c)
            worksheet_write_string(sheet, row, lxw_col_t(c), cells[c].toUtf8().constData(), nullptr);
        ++row;
    }
    for (const QString& f : doc.footerLines)
        worksheet_write_string(sheet, row++, 0, f.toUtf8().constData(), bold);
    // Closing is what writes the file, and it also frees the workbook, so book, sheet and bold
    // must not be used after this.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("Could not write the workbook");
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Could not read the workbook back");
    return file.readAll();
}

QCoro::Task<bool> save(QWidget* context, MoneyExportDocument document, QString kind, QString baseName, QString failurePrefix)
{
    QPointer<QWidget> ctx(context);
    QByteArray bytes;
    QString extension;
    QString success;
    try {
        if (kind == QStringLiteral("excel")) {
            bytes = xlsx(document);
            extension = QStringLiteral("xlsx");
            success = loc("msExcelGenerated");
        } else if (kind == QStringLiteral("csv")) {
            bytes = csv(document);
            extension = QStringLiteral("csv");
            success = loc("msCsvGenerated");
        } else {
            // Thrown into the catch below, so an unknown kind is logged and shown in the same way
            // as a failed build.
            throw std::runtime_error("no spreadsheet of the kind \"" + kind.toStdString() + "\"");
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(failurePrefix + QString::fromUtf8(e.what()));
        if (ctx)
            CommonSnackbar::showError(failurePrefix + QString::fromUtf8(e.what()));
        co_return false;
    }
    QStringList extensions;
    extensions << extension;
    const QString fileName = baseName + QStringLiteral(".") + extension;
    const bool saved = co_await Utils::userSpecificDownload(extensions, bytes, fileName);
    // The screen may have been destroyed while the save was awaited, so ctx is tested again. An
    // unsaved file shows no message here, only the false result.
    if (saved && ctx)
        CommonSnackbar::showSuccess(success);
    co_return saved;
}

} // namespace money_export
