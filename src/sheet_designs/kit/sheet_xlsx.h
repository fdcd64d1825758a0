#pragma once

#include "sheet_designs/kit/sheet_model.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>
#include <vector>

// The parts of writing an XLSX file that the in-memory serialiser and the streaming writers share:
// the workbook in the private temporary folder, one format per distinct style, and the column
// width estimate.
namespace sheets {

// A workbook whose writer keeps its temporary files in the program's private temporary folder
// (they have no name there: the system removes them when they close). Without an output path the
// file is written under a name of its own in that folder, read back by finish(), and removed with
// the object on every path.
class WorkbookFile {
public:
    explicit WorkbookFile(const QString& outputPath = QString(), bool constantMemory = false);
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    lxw_workbook* book() const { return m_book; }
    // Adds a worksheet (nullptr when the writer refuses it). A constant-memory sheet's row file
    // is written through a buffer of the workbook's own, large enough that a page of rows is one
    // write and a small sheet never reaches the disk before it is assembled.
    lxw_worksheet* addWorksheet(const char* name);
    // Whether cells use a centred format with an indent: the writer turns those to the left, so
    // close() sets them back to the centre in the written file.
    void keepCentred(bool centredWithIndent) { m_centred = centredWithIndent; }
    // Writes the file; throws std::runtime_error with the writer's cause, file_writing::CannotWrite
    // when the system refused the output file (a full disk).
    void close();
    // The file's path (in the private temporary folder when no output path was given).
    QString path() const { return QString::fromLocal8Bit(m_path); }
    // close(), then the bytes of a workbook without an output path (the file is removed).
    QByteArray finish();

private:
    // A folder of this workbook's own, only when the program has no temporary folder of its own;
    // it goes after the files in it (members are let go in reverse order).
    std::unique_ptr<QTemporaryDir> m_own;
    QByteArray m_path;
    QByteArray m_tmp;
    bool m_inFolder = false;
    bool m_left = false; // whether a file written without an output path may still be there
    lxw_workbook* m_book = nullptr;
    bool m_centred = false;
    // The row files' buffers: they outlive the files, which the writer closes when the workbook
    // is assembled or let go.
    std::vector<std::unique_ptr<char[]>> m_rowBuffers;
};

// One lxw_format per distinct style of a workbook, made when first asked for.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* book)
        : m_book(book)
    {
    }
    // nullptr for the default style.
    lxw_format* get(const Style& style);
    // Whether a centred format with an indent was made (it carries the mark that
    // centreCellFormats() looks for).
    bool centredWithIndent() const { return m_centredWithIndent; }

private:
    lxw_workbook* m_book;
    std::vector<std::pair<Style, lxw_format*>> m_formats;
    bool m_centredWithIndent = false;
};

// Throws std::runtime_error("the worksheet could not be written: <cause>") on a failed write.
void check(lxw_error result);

// The width a shown text needs under `style`, in character units (its longest line).
double shownWidth(QStringView shown, const Style& style);
// The width of a longest line of `longest` characters (UTF-16 units) under `style`.
double lineWidth(qsizetype longest, const Style& style);
// The characters (UTF-16 units) of the longest line of `text`, its lines split at '\n'.
qsizetype longestLine(QStringView text);
// The column width that fits a widest text of `widest` characters (at least the default, at most 255).
double fittedWidth(double widest);

} // namespace sheets
