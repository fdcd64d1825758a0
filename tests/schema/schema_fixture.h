#pragma once

#include "db/app_database.h"
#include "db/document_line_totals.h"
#include "db/gst_report_sums.h"
#include "db/account_balances.h"
#include "db/warehouse_stock_sums.h"
#include "db/item_search.h"
#include "db/stock_movement_totals.h"
#include "db/database_opener.h"
#include "support/qstring_print.h"
#include "support/temp_app_folders.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// A test with its own application folders, where the program's standard database file lives.
class SchemaTest : public AppFoldersTest {
public:
    // Writes a file as an older program left it: the statements, then the user version. The file
    // is encrypted with the deployment key, at the path the standard opening uses.
    static void writeOldFile(int userVersion, const QStringList& statements)
    {
        const DatabaseOpenOptions options = DatabaseOpenOptions::standard();
        auto connection = db::SqliteConnection::open(options.loadLibrary(), options.path);
        DatabaseOpener::applyFileSettings(*connection, options.key, 60000);
        for (const QString& sql : statements)
            connection->execute(sql);
        connection->execute(QStringLiteral("PRAGMA user_version = %1;").arg(userVersion));
        connection->close();
    }

    // The options of a second file beside the standard one.
    DatabaseOpenOptions optionsFor(const QString& fileName) const
    {
        DatabaseOpenOptions options = DatabaseOpenOptions::standard();
        options.path = folders.appSupport() + QLatin1Char('/') + fileName;
        return options;
    }

    // The declared tables in creation order (the documents' line sums and the movement and line
    // totals, kept by triggers, are the file's own derived stores and are checked on their own).
    static QStringList tableNames(AppDatabase& database)
    {
        const QStringList derived = QStringList{QStringLiteral("document_line_sums")} + stock_totals::tableNames() + line_totals::tableNames()
            + item_search::tableNames() + gst_report_sums::tableNames() + account_balances::tableNames()
            + warehouse_stock_sums::tableNames();
        QStringList names;
        for (const auto& row : database.customSelect(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
            if (!derived.contains(row.readText(QStringLiteral("name"))))
                names << row.readText(QStringLiteral("name"));
        return names;
    }

    // Each column of the table as "type notnull default pk", by name (column order left out:
    // a column that an upgrade adds comes last).
    static QMap<QString, QString> columnShape(AppDatabase& database, const QString& table)
    {
        QMap<QString, QString> shape;
        for (const auto& row : database.customSelect(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            shape.insert(row.readText(QStringLiteral("name")),
                         QStringLiteral("%1 %2 %3 %4")
                             .arg(row.readText(QStringLiteral("type")), row.readText(QStringLiteral("notnull")),
                                  row.isNull(QStringLiteral("dflt_value")) ? QStringLiteral("-") : row.readText(QStringLiteral("dflt_value")),
                                  row.readText(QStringLiteral("pk"))));
        return shape;
    }

    static qint64 count(AppDatabase& database, const QString& table)
    {
        return database.customSelect(QStringLiteral("SELECT count(*) AS n FROM \"%1\"").arg(table)).at(0).readInt(QStringLiteral("n"));
    }

    // The column "v" of the query's first row as text: "NULL" for a null, "<no row>" without rows.
    static QString value(AppDatabase& database, const QString& sql)
    {
        const auto rows = database.customSelect(sql);
        if (rows.empty())
            return QStringLiteral("<no row>");
        return rows.front().isNull(QStringLiteral("v")) ? QStringLiteral("NULL") : rows.front().readText(QStringLiteral("v"));
    }
};
