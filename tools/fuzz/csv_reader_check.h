#pragma once

// What the item file reader promises for any bytes, checked by the libFuzzer target and, for the
// seed files and every input it ever found, by the ordinary tests:
//  - it never throws or crashes;
//  - a read without error has a header row and every row exactly as wide as it;
//  - the table written back (every field quoted) and split again gives the same table, so no
//    character of a field was lost or moved between fields or records;
//  - every field is trimmed.

#include "services/item_import/csv_reader.h"

#include <QByteArray>
#include <QString>

namespace csvimport {

// Empty when the promises hold for `bytes`, else what broke.
inline QString checkReaderPromises(const QByteArray& bytes)
{
    const CsvTable table = parseBytes(bytes, QStringLiteral("input.csv"));
    if (table.hasError()) {
        if (!table.headers.isEmpty() || !table.rows.empty())
            return QStringLiteral("a refused file still has rows");
        return {};
    }
    if (table.headers.isEmpty())
        return QStringLiteral("no header field");
    if (table.rows.size() > std::size_t(kMaxDataRows))
        return QStringLiteral("more rows than allowed");
    auto trimmed = [](const QStringList& fields) {
        for (const QString& f : fields)
            if (trimField(f) != f)
                return false;
        return true;
    };
    if (!trimmed(table.headers))
        return QStringLiteral("a header is not trimmed");
    QString written = writeRecord(table.headers);
    for (const QStringList& row : table.rows) {
        if (row.size() != table.headers.size())
            return QStringLiteral("a row is not as wide as the header");
        if (!trimmed(row))
            return QStringLiteral("a field is not trimmed");
        written += QLatin1Char('\n') + writeRecord(row);
    }
    const std::vector<QStringList> again = tokenize(written, QLatin1Char(','));
    if (again.size() != table.rows.size() + 1)
        return QStringLiteral("the written table splits into another number of records");
    if (again.front() != table.headers)
        return QStringLiteral("the written header row reads back differently");
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        if (again[r + 1] != table.rows[r])
            return QStringLiteral("written row %1 reads back differently").arg(r + 1);
    return {};
}

} // namespace csvimport
