#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>

// Report files read back by the readers a shopkeeper's tools use: openpyxl for workbooks and
// Python's csv module for CSV files (scripts next to this file print what they read as JSON).
namespace sheet_read_back {

inline QJsonObject runReader(const char* script, const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(ORVANE_SOURCE_DIR "/tests/report_sheets/") + QString::fromLatin1(script), file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("reader failed: " + p.readAllStandardError().toStdString());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline QJsonObject readSheet(const QString& file)
{
    return runReader("read_sheet.py", file);
}
inline QJsonObject readCsv(const QString& file)
{
    return runReader("read_csv.py", file);
}

// The same for bytes not yet in a file.
inline QJsonObject readBytes(const QByteArray& bytes, bool workbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(workbook ? QStringLiteral("read.xlsx") : QStringLiteral("read.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the file to read back");
    f.write(bytes);
    f.close();
    return workbook ? readSheet(path) : readCsv(path);
}

// One row of a read CSV as texts.
inline QStringList csvRow(const QJsonObject& csv, int index)
{
    QStringList out;
    for (const QJsonValue& v : csv.value(QStringLiteral("rows")).toArray().at(index).toArray())
        out << v.toString();
    return out;
}

inline QJsonObject cellOf(const QJsonObject& sheet, const char* coordinate)
{
    return sheet.value(QStringLiteral("cells")).toObject().value(QString::fromLatin1(coordinate)).toObject();
}

} // namespace sheet_read_back
