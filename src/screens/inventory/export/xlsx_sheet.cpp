/*
 * Writes rows of text into a one-sheet workbook in memory, and saves bytes to a file the user
 * picks. The two functions are independent: the first returns the workbook's bytes, the second
 * takes bytes of any kind. Both report failure by throwing std::runtime_error.
 */
#include "screens/inventory/export/xlsx_sheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <stdexcept>

QByteArray writeSimpleXlsx(const QString& sheetName, const std::vector<QStringList>& rows, const std::vector<int>& boldRows)
{
    // Must outlive the read at the end, because the folder and the workbook in it are deleted when
    // this goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QByteArray path = dir.filePath(QStringLiteral("sheet.xlsx")).toLocal8Bit();
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        throw std::runtime_error("the workbook could not be created");
    // Excel allows at most 31 characters in a sheet name, so a longer one is cut.
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.left(31).toUtf8().constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool isBold = std::find(boldRows.begin(), boldRows.end(), int(r)) != boldRows.end();
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString& cell = rows[r][c];
            bool isNumber = false;
            const double v = cell.toDouble(&isNumber);
            // Codes such as "007" stay text, since as a number they would lose their zeros. "0.50"
            // and a lone "0" still count as numbers.
            const bool leadingZero = cell.size() > 1 && cell[0] == u'0' && cell[1] != u'.';
            if (isNumber && !leadingZero)
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v, isBold ? bold : nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.toUtf8().constData(), isBold ? bold : nullptr);
        }
    }
    worksheet_set_column(sheet, 0, 0, 10, nullptr);
    worksheet_set_column(sheet, 1, 6, 20, nullptr);
    // libxlsxwriter writes the file only when the workbook is closed, so the reading has to come
    // after this call.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("the workbook could not be written");
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the workbook could not be read");
    return f.readAll();
}

#include "platform/file_dialogs.h"
#include "utils/utills.h"

QCoro::Task<QString> saveBytesForUser(QByteArray bytes, QString fileName, QString extension)
{
    FileTypeGroup group;
    group.label = QString::fromLatin1("Allowed Files");
    group.extensions = QStringList{extension};
    const QString folder = Utils::fileDownloadPath().value_or(QString());
    const auto path = co_await FileDialogs::instance().saveFile(fileName, group, folder);
    // Cancelling gives an empty path, which callers must tell apart from a failed write, which
    // throws.
    if (!path || path->isEmpty())
        co_return QString();
    QFile f(*path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(std::string("the file could not be written: ") + path->toStdString());
    f.close();
    co_return *path;
}
