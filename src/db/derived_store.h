#pragma once

#include "db/sql_value.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppDatabase;
namespace db {
class RowView;
}

// The file's derived stores (per-document line sums, per-month stock and line totals) are tables
// filled from the documents and kept in every write's transaction: by triggers, and for the
// inserts of lines and movements by the database object's follow-ups (one pass for the rows of
// consecutive inserts instead of a trigger run per row). They are local
// only and can always be made again: when any part of one is missing, or was made by other
// statements than this build's, all of it is dropped and made again from its sources.
namespace derived_store {

struct Store {
    QString logName;       // for the log line when it is made again
    QStringList sources;   // the tables it is made from; without them there is nothing to keep
    QStringList tables;    // its own tables (the meta table among them, when it has one)
    QStringList indexes;   // its own indexes
    QStringList triggers;  // its triggers
    QString triggerMark;   // every trigger of any of its layouts has it in its name
    // A table holding the UTC offset its months are shifted by and the layout it was made with;
    // empty for a store without months.
    QString metaTable;
    QString layout; // the digest of its statements (see `digest`), checked against the meta row
};

// The names of the schema objects of one kind ("table", "index", "trigger").
QSet<QString> schemaNames(AppDatabase& database, const QString& type);

// The place in `names` of the first that is not a table of the file; none when each is. The
// file's table names are compared by their bytes, none made a text.
std::optional<qsizetype> firstMissingTable(AppDatabase& database, const QStringList& names);

// A digest of the statements a store is made with: a file made by others is made again.
QString digest(const QStringList& statements);

// The stored month offset of the store, when its meta row is there and of its layout.
std::optional<int> storedOffset(AppDatabase& database, const Store& store);

enum class Check { noSources, complete, incomplete };
// Whether the sources are there and every part of the store is, with a meta row of its layout.
Check check(AppDatabase& database, const Store& store);

// Drops whatever is there of the store and makes it again in one transaction: `create` (its
// tables and indexes), the meta row with `offset` (when it has a meta table), then `fill` (its
// triggers and the statements that fill it from the sources).
void remake(AppDatabase& database, const Store& store, int offset, const QStringList& create, const std::function<void()>& fill);
// The same, with the store's `triggers` made before `fill`.
void remake(AppDatabase& database, const Store& store, int offset, const QStringList& create, const QStringList& triggers,
            const std::function<void()>& fill);

// Runs `make` (which drops and makes the store again) when any part of the store is missing or of
// another layout; `makeAgain` runs it whenever the sources are there.
void ensureMade(AppDatabase& database, const Store& store, const std::function<void()>& make);
void makeAgain(AppDatabase& database, const Store& store, const std::function<void()>& make);

// Whether `e` says a table is missing: a store not made (yet) in this file.
bool missingTable(const db::DatabaseException& e);

// A running sum of a store, added as SQLite's SUM() and TOTAL() add (Kahan-Babuska-Neumaier: a
// sum and its running error), so that a kept figure is the one those give over the same values.
struct RunningSum {
    qint64 count = 0;
    volatile double sum = 0.0;
    volatile double err = 0.0;

    void add(double x);
    // What SUM() or TOTAL() gives from the sum and error (an overflowed error is left out).
    double result() const { return finishedSum(sum, err); }
    static double finishedSum(double sum, double err);
};

// A follow-up of at most this many rows moves its store with statements of one row each, read and
// summed here; more rows (an import, a pull) are moved by statements over the whole range.
inline constexpr int kFewRows = 64;

// The text of `column` (none for NULL) into `out`, for a follow-up that binds it again; false when
// the stored bytes would not come back the same (not UTF-8).
bool readKeyText(const db::RowView& row, int column, std::optional<QString>& out);

// Runs the statements keeping a store after an insert of its sources. Without the store (a file
// being upgraded, a store dropped) there is nothing to keep: it is made from its sources when it
// is next checked.
void followUp(AppDatabase& database, const std::function<void()>& statements);

} // namespace derived_store
