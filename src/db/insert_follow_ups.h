#pragma once

#include "db/sql_value.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {

class DatabaseEngine;

// Work that every insert into a table calls for (the derived stores kept from a table's rows),
// given the rowids of the rows written. Consecutive inserts into one table are followed up once,
// before the engine's next statement that is not an insert into a followed table and before the
// transaction ends (rows of a rolled-back level are forgotten), so that a document's lines and
// movements, written one after the other or in turn, cost one pass per table.
// Every insert the engine runs is followed up: typed inserts, `insertRows`, and custom statements
// that begin with INSERT or REPLACE (their rows: those above the greatest rowid before them).
namespace insert_follow_ups {

using FollowUp = std::function<void(qint64 firstRowid, qint64 lastRowid)>;

void set(DatabaseEngine& engine, const QString& table, FollowUp followUp);
// Whether the inserts into `table` are followed up now (false while a FreshKeys of it lives).
bool has(const DatabaseEngine& engine, const QString& table);

// While one lives, the inserts into `table` are not followed up: for rows whose keys were made for
// this write, so that no row of another table can name them yet and their follow-up has nothing to
// find (an import's new items: no movement names an item id drawn a moment ago). The inserts are
// then plain ones; the follow-ups of rows written before it still run.
class FreshKeys {
public:
    FreshKeys(DatabaseEngine& engine, QString table);
    ~FreshKeys();
    FreshKeys(const FreshKeys&) = delete;
    FreshKeys& operator=(const FreshKeys&) = delete;

private:
    DatabaseEngine& m_engine;
    QString m_table;
};

// Runs a statement inserting `rows` rows into `table` (no rowids given: they are consecutive, the
// last one reported) and notes them, without running the pending follow-ups of the same table.
int executeInsert(DatabaseEngine& engine, const QString& table, const QString& sql, const std::vector<SqlValue>& args, qint64 rows);

// For the engine: before a statement, the pending follow-ups run unless it is an insert into the
// followed table `insertTable`; the rows an insert wrote; a rollback; the end.
void beforeStatement(DatabaseEngine& engine, const QString& insertTable = QString());
void noteInserted(DatabaseEngine& engine, const QString& table, qint64 first, qint64 last);
void runPending(DatabaseEngine& engine);
void discardPending(DatabaseEngine& engine);
void forget(DatabaseEngine& engine);
// The table an INSERT or REPLACE statement writes to; empty for other statements.
QString insertTarget(const QString& sql);
// Whether follow-ups are running now (their own statements are not followed up).
bool running(const DatabaseEngine& engine);

} // namespace insert_follow_ups

} // namespace db
