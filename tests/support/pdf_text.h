#pragma once

// A PDF file read back as its reader sees it: the text poppler's pdftotext lays out.

#include <QProcess>
#include <QString>

namespace test_support {

// The text of the PDF file, its columns kept apart as on the page (-layout); empty when the tool
// cannot read it or is not there.
inline QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace test_support
