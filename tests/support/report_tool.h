#pragma once

// An outside tool (poppler's pdftotext, pdfinfo and pdffonts, qpdf, unzip) run on a file a report
// test wrote: its standard output, or an exception naming the tool and what it said when it does
// not start, crashes, runs past a minute or exits with a failure.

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

} // namespace report_tool
