#include "sheet_designs/kit/sheet_xlsx.h"

#include "sheet_designs/kit/workbook_zip.h"
#include "platform/file_writing.h"
#include "utils/utills.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#ifdef __GLIBC__
#include <stdio_ext.h>
#endif

namespace sheets {

namespace {

lxw_color_t colourOf(const QString& hex)
{
    bool ok = false;
    const uint value = hex.mid(hex.startsWith(QLatin1Char('#')) ? 1 : 0).toUInt(&ok, 16);
    // The writer reads 0 as "automatic"; black has a value of its own.
    return ok && value != 0 ? lxw_color_t(value) : LXW_COLOR_BLACK;
}

} // namespace

WorkbookFile::WorkbookFile(const QString& outputPath, bool constantMemory)
{
    // The program's temporary folder is this user's alone (and this run's, when its own could be
    // made): the writer's nameless files and the written one need no folder of their own inside it.
    // Without it, the shared system folder gets a private folder of this workbook's, as a name
    // there could be taken by another user first.
    QString folder = Utils::fileTempPath();
    if (folder.isEmpty()) {
        m_own = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("sheet-XXXXXX")));
        if (!m_own->isValid())
            throw std::runtime_error("no temporary folder for the workbook under " + QDir::tempPath().toStdString());
        folder = m_own->path();
    } else if (!QDir().mkpath(folder)) {
        throw std::runtime_error("no temporary folder for the workbook under " + folder.toStdString());
    }
    m_inFolder = outputPath.isEmpty();
    // A name no other workbook of this process has; the process id keeps it apart from another
    // copy's when the folder is the shared one.
    static std::atomic<quint64> made{0};
    m_path = (m_inFolder ? QDir(folder).filePath(QStringLiteral("sheet-%1-%2.xlsx").arg(QCoreApplication::applicationPid()).arg(++made))
                         : outputPath)
                 .toLocal8Bit();
    m_tmp = folder.toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = m_tmp.data();
    m_book = workbook_new_opt(m_path.constData(), &options);
    if (!m_book)
        throw std::runtime_error("the workbook could not be created");
}

WorkbookFile::~WorkbookFile()
{
    if (m_book && !m_inFolder) {
        workbook_close(m_book); // writes the output file and frees it
    } else if (m_book) {
        // Never closed (a cancelled or failed file): its file would only be removed, so it is let
        // go unwritten instead of assembled and zipped. The writer closes a
        // constant-memory sheet's row file only while assembling it.
        lxw_worksheet* sheet = nullptr;
        LXW_FOREACH_WORKSHEET(sheet, m_book)
            if (sheet->optimize_tmpfile) {
#ifdef __GLIBC__
                // The rows still in its buffer are dropped, not written to a file about to go.
                __fpurge(sheet->optimize_tmpfile);
#endif
                std::fclose(sheet->optimize_tmpfile);
                sheet->optimize_tmpfile = nullptr;
                sheet->file = nullptr;
            }
        lxw_workbook_free(m_book);
    }
    // The written file of a workbook without an output path (when it got that far).
    if (m_left)
        QFile::remove(QString::fromLocal8Bit(m_path));
}

lxw_worksheet* WorkbookFile::addWorksheet(const char* name)
{
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, name);
    if (sheet && sheet->optimize_tmpfile) {
        constexpr std::size_t kRowBuffer = std::size_t(64) << 10;
        auto buffer = std::make_unique<char[]>(kRowBuffer);
        // Before anything is written to the file, as the buffer must be set.
        if (std::setvbuf(sheet->optimize_tmpfile, buffer.get(), _IOFBF, kRowBuffer) == 0)
            m_rowBuffers.push_back(std::move(buffer));
    }
    return sheet;
}

void WorkbookFile::close()
{
    errno = 0;
    m_left = m_inFolder; // a failed write may leave part of the file
    const lxw_error result = workbook_close(m_book);
    const int cause = errno;
    m_book = nullptr;
    // The writer says only "Zip generic error ZIP_ERRNO" when the system refused the file (a full
    // disk): the file is named with the system's reason instead.
    const bool fileRefused = result == LXW_ERROR_CREATING_XLSX_FILE || result == LXW_ERROR_ZIP_FILE_OPERATION
                             || result == LXW_ERROR_ZIP_FILE_ADD || result == LXW_ERROR_ZIP_CLOSE;
    if (fileRefused && cause != 0 && !m_inFolder)
        throw file_writing::CannotWrite(path(), cause);
    if (result != LXW_NO_ERROR)
        throw std::runtime_error(std::string("the workbook could not be written: ") + lxw_strerror(result));
    if (!m_centred)
        return;
    QFile f(QString::fromLocal8Bit(m_path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the workbook could not be read back: " + f.errorString().toStdString());
    const QByteArray written = f.readAll();
    f.close();
    const QByteArray centred = replaceZipEntry(written, QStringLiteral("xl/styles.xml"),
                                               &centreCellFormats);
    // Whole or not at all: a disk that takes the zip but not its rewrite keeps the written one.
    file_writing::writeWhole(QString::fromLocal8Bit(m_path), centred);
}

QByteArray WorkbookFile::finish()
{
    close();
    QFile f(QString::fromLocal8Bit(m_path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the workbook could not be read back");
    QByteArray bytes = f.readAll();
    f.close();
    if (m_inFolder && f.remove())
        m_left = false;
    return bytes;
}

lxw_format* FormatCache::get(const Style& s)
{
    if (s == Style{})
        return nullptr;
    for (const auto& [style, format] : m_formats)
        if (style == s)
            return format;
    lxw_format* f = workbook_add_format(m_book);
    if (!s.font.isEmpty())
        format_set_font_name(f, s.font.toUtf8().constData());
    if (s.size > 0)
        format_set_font_size(f, s.size);
    if (s.bold)
        format_set_bold(f);
    if (s.italic)
        format_set_italic(f);
    if (!s.fontColour.isEmpty())
        format_set_font_color(f, colourOf(s.fontColour));
    switch (s.align) {
    case HAlign::none: break;
    case HAlign::left: format_set_align(f, LXW_ALIGN_LEFT); break;
    case HAlign::centre: format_set_align(f, LXW_ALIGN_CENTER); break;
    case HAlign::right: format_set_align(f, LXW_ALIGN_RIGHT); break;
    }
    if (s.vCentre)
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (s.wrap)
        format_set_text_wrap(f);
    if (s.indent > 0)
        format_set_indent(f, uint8_t(std::min(s.indent, 15)));
    if (!s.fill.isEmpty()) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, colourOf(s.fill));
    }
    if (s.border) {
        format_set_border(f, LXW_BORDER_THIN);
        if (!s.borderColour.isEmpty())
            format_set_border_color(f, colourOf(s.borderColour));
    }
    if (!s.numberFormat.isEmpty())
        format_set_num_format(f, s.numberFormat.toUtf8().constData());
    if (s.align == HAlign::centre && s.indent > 0) {
        // The writer allows an indent only on the left or right: the left-to-right reading order,
        // which no other format sets, marks the format for the centre again.
        format_set_reading_order(f, 1);
        m_centredWithIndent = true;
    }
    m_formats.emplace_back(s, f);
    return f;
}

void check(lxw_error result)
{
    if (result != LXW_NO_ERROR)
        throw std::runtime_error(std::string("the worksheet could not be written: ") + lxw_strerror(result));
}

double shownWidth(QStringView shown, const Style& s)
{
    return lineWidth(longestLine(shown), s);
}

double lineWidth(qsizetype longest, const Style& s)
{
    const double size = s.size > 0 ? s.size : 11.0;
    return double(longest) * (size / 11.0) * (s.bold ? 1.1 : 1.0) + s.indent * 1.5;
}

qsizetype longestLine(QStringView text)
{
    qsizetype longest = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        longest = std::max(longest, (end < 0 ? text.size() : end) - from);
        if (end < 0)
            return longest;
        from = end + 1;
    }
}

double fittedWidth(double widest)
{
    return std::min(255.0, std::max(8.43, widest + 2));
}

} // namespace sheets
