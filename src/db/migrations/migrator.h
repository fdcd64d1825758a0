#pragma once

#include "db/table_base.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class AppDatabase;

// The schema changer handed to every upgrade step. Each step runs inside its own transaction;
// the file's user version is written in that transaction, so a failed step leaves the file at
// the previous version. Every helper throws db::DatabaseException on a failing statement.
// Identifiers come from the declarations or the step's own text, never from user input.
class Migrator {
public:
    Migrator(AppDatabase& database, int from, int to);

    AppDatabase& database() { return m_database; }
    // The version the file had when the upgrade started, and the target version.
    int from() const { return m_from; }
    int to() const { return m_to; }

    // "SELECT name FROM sqlite_master WHERE type='table' AND name=?"; a failing query counts as missing.
    bool tableExists(const QString& table);
    // From "PRAGMA table_info"; a failing query counts as missing.
    bool columnExists(const QString& table, const QString& column);
    QStringList columnNames(const QString& table);

    // Creates the table from its current declaration (nothing when it exists).
    void createTable(const db::TableBase& table);
    // Drops the table when it exists.
    void dropTable(const QString& table);
    // Adds a declared column in its current definition, when the table lacks it. True when added.
    bool addColumn(const db::TableBase& table, const QString& column);
    // "ALTER TABLE <table> ADD COLUMN <definition>" when the table lacks `column`. True when added.
    bool addColumnSql(const QString& table, const QString& column, const QString& definition);
    // Drops the column when the table has it. True when dropped.
    bool dropColumn(const QString& table, const QString& column);
    // Rebuilds the table in its current declaration keeping its rows: copy to "<table>_temp",
    // drop, create, copy back, drop the copy. `copy` maps new column to old column; empty copies
    // every column the old and new forms share. Foreign keys are checked at the step's commit.
    // A missing table is just created.
    void rebuildTable(const db::TableBase& table, const std::vector<std::pair<QString, QString>>& copy = {});
    // "CREATE INDEX IF NOT EXISTS <name> ON <table>(<column>)".
    void createIndex(const QString& name, const QString& table, const QString& column);

    // Raw statements of a step (bound values only).
    int execute(const QString& sql, const std::vector<db::SqlValue>& args = {});
    std::vector<db::ResultRow> query(const QString& sql, const std::vector<db::SqlValue>& args = {});

private:
    AppDatabase& m_database;
    int m_from;
    int m_to;
};
