#pragma once

// An outside tool (poppler's pdftotext, pdfinfo and pdffonts, qpdf, unzip) run on a file a report
// test wrote: its standard output, or an exception naming the tool and what it said when it does
// not start, crashes, runs past a minute or exits with a failure. The PDF readers below are the
// one way the tests read a written PDF back.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace report_tool {

inline QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError())).toStdString());
    return p.readAllStandardOutput();
}

// How pdftotext lays the text out: as on the page (its columns kept apart), or in reading order
// (a cell's lines one under the other).
enum class PdfLayout { page, reading };

// The text of a PDF file's pages: all of them, or firstPage to lastPage (0 leaves that end open).
inline QString pdfText(const QString& file, int firstPage = 0, int lastPage = 0, PdfLayout layout = PdfLayout::page)
{
    QStringList args;
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    if (layout == PdfLayout::page)
        args << QStringLiteral("-layout");
    args << file << QStringLiteral("-");
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), args));
}

// What pdfinfo says of a PDF file (its pages, page size, producer).
inline QString pdfInfo(const QString& file)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {file}));
}

// The fonts pdffonts lists for a PDF file, a line each (its two heading lines left out).
inline QStringList pdfFontLines(const QString& file)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {file})).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
}

} // namespace report_tool
