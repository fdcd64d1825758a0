#pragma once

#include "db/app_database.h"

#include <QString>

#include <map>

namespace test_support {

// Every column of the row `id` of `table` as stored: its SQLite storage class (the value's kind)
// and its text, by column name; empty when no row has that id.
inline std::map<QString, QString> storedColumns(AppDatabase& db, const QString& table, const QString& id)
{
    std::map<QString, QString> out;
    const auto rows = db.customSelect(QStringLiteral("SELECT * FROM \"%1\" WHERE id = ?").arg(table), {db::toSql(id)});
    if (rows.empty())
        return out;
    const auto& row = rows.front();
    for (auto it = row.names()->cbegin(); it != row.names()->cend(); ++it) {
        const db::SqlValue& v = row.values()[std::size_t(it.value())];
        out[it.key()] = QString::number(v.index()) + QLatin1Char(':') + db::textFromSql(v);
    }
    return out;
}

} // namespace test_support
