#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A one-sheet workbook written with libxlsxwriter into a private temporary file and read back.
// Each row is a list of cells; a cell that reads as a number is written as a number.
QByteArray writeSimpleXlsx(const QString& sheetName, const std::vector<QStringList>& rows, const std::vector<int>& boldRows);

#include <QCoro/QCoroTask>
// Asks where to save `bytes` (suggesting `fileName`) and writes them there. The saved path, or
// empty when the user cancelled. Throws std::runtime_error when the file cannot be written.
QCoro::Task<QString> saveBytesForUser(QByteArray bytes, QString fileName, QString extension);
