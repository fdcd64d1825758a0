#pragma once

#include "db/sql_value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class AppDatabase;

// The search store of the items: a full-text table (trigram tokens, case-sensitive) holding the
// lowered name, code and HSN code of every item under the item's rowid, kept by triggers on
// `items` in every write's transaction, whoever writes (the item screens, an import, the sync
// pull). A search of three or more characters reads the rows holding the text from the token
// index instead of lowering and testing every item's three texts; a shorter one tests the lowered
// texts kept there. Either way an item is found exactly when the lowered search text is a literal
// substring of its lowered name, code or HSN code (the same rows as `lower(column) LIKE
// '%text%'`), in any script.
//
// The store is local only: it is not a table of the sync payloads or of the pulls, and it can
// always be made again from the items.
namespace item_search {

inline const QString kTable = QStringLiteral("items_search");

// Its tables (the full-text table first, then the tables SQLite keeps it in, then its meta table)
// and triggers.
QStringList tableNames();
QStringList triggerNames();

// Creates the store and fills it from the items when any part of it is missing or of another
// layout. Cheap when everything is there.
void ensure(AppDatabase& database);

// Runs `write`, which inserts the new items `itemIds` (plain inserts, no replaced rows), with the
// store's insert triggers off, and then adds their search rows in one statement: a trigger run per
// item makes the full-text table write its pending tokens out at every statement of the write (a
// statement journal is a savepoint, and the table flushes at each), a large share of a 10,000-item
// import. Only inside a transaction (the triggers' absence is never seen outside it). When the
// store is not complete the items go in as they are (it is made again from the items when the file
// is next opened).
void insertInBulk(AppDatabase& database, const QStringList& itemIds, const std::function<void()>& write);

// The source of the items that match `text` and the condition on it, for
// "SELECT ... FROM <from> WHERE <where> AND ...": the items are `i` (all of their columns), the
// store's rows `s`. `text` is lowered here; it is never empty.
struct Match {
    QString from;
    QString where;
    std::vector<db::SqlValue> args;
};
Match matching(const QString& text);

} // namespace item_search
