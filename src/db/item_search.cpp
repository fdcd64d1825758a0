#include "db/item_search.h"
#include "utils/search_text.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/expression.h"
#include "db/text_list_arg.h"


#include <stdexcept>

namespace item_search {

namespace {

const QString kMetaTable = QStringLiteral("items_search_meta");
const QString kTriggerMark = QStringLiteral("items_search_");
// The tables SQLite keeps a full-text table in.
const char* const kShadowTables[] = {"_data", "_idx", "_content", "_docsize", "_config"};

// The searched texts of an items row (NEW or OLD), lowered as SQLite lowers them (ASCII letters):
// the stored text is what `lower(column)` gives, so a match here is a match of the LIKE test.
QString loweredValues(const QString& row)
{
    return QStringLiteral("lower(%1.name), lower(%1.serial_no), lower(%1.hsn_code)").arg(row);
}

// The same texts for the items `i`, each lowered only when it holds an ASCII capital: lower()
// of a text without one gives the text unchanged, and each call costs an allocation of SQLite's
// (locked and wiped with the memory security on); an item code of digits or a name typed in
// small letters is taken as it is.
QString loweredOnlyWhereNeeded()
{
    QStringList texts;
    for (const char* column : {"name", "serial_no", "hsn_code"})
        texts << QStringLiteral("CASE WHEN typeof(i.%1) = 'text' AND i.%1 NOT GLOB '*[A-Z]*' THEN i.%1 ELSE lower(i.%1) END").arg(QLatin1String(column));
    return texts.join(QStringLiteral(", "));
}

QStringList tablesSql()
{
    // The trigram tokens of the texts as they are stored (case_sensitive 1: the texts are lowered
    // already, and no other folding may widen what a search finds); rowid = the item's rowid.
    return {QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(name, serial_no, hsn_code, tokenize = 'trigram case_sensitive 1')").arg(kTable),
            QStringLiteral("CREATE TABLE %1 (bucket_offset INTEGER NOT NULL, layout TEXT NOT NULL)").arg(kMetaTable)};
}

QStringList triggerSql()
{
    const QString columns = QStringLiteral("rowid, name, serial_no, hsn_code");
    return {
        // INSERT OR REPLACE over an item of the same id deletes that row without its delete
        // trigger firing: its entry goes first.
        QStringLiteral("CREATE TRIGGER items_search_replace BEFORE INSERT ON \"items\" BEGIN "
                       "DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM \"items\" WHERE id = NEW.id); END")
            .arg(kTable),
        QStringLiteral("CREATE TRIGGER items_search_insert AFTER INSERT ON \"items\" BEGIN "
                       "INSERT OR REPLACE INTO %1 (%2) VALUES (NEW.rowid, %3); END")
            .arg(kTable, columns, loweredValues(QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER items_search_delete AFTER DELETE ON \"items\" BEGIN DELETE FROM %1 WHERE rowid = OLD.rowid; END")
            .arg(kTable),
        // A pull writes every column: only a changed text is written again.
        QStringLiteral("CREATE TRIGGER items_search_update AFTER UPDATE ON \"items\" WHEN OLD.name IS NOT NEW.name "
                       "OR OLD.serial_no IS NOT NEW.serial_no OR OLD.hsn_code IS NOT NEW.hsn_code OR OLD.rowid IS NOT NEW.rowid BEGIN "
                       "DELETE FROM %1 WHERE rowid = OLD.rowid; INSERT OR REPLACE INTO %1 (%2) VALUES (NEW.rowid, %3); END")
            .arg(kTable, columns, loweredValues(QStringLiteral("NEW"))),
    };
}

QString fillSql()
{
    return QStringLiteral("INSERT INTO %1 (rowid, name, serial_no, hsn_code) SELECT i.rowid, %2 FROM \"items\" i")
        .arg(kTable, loweredValues(QStringLiteral("i")));
}

QString layout()
{
    static const QString text = derived_store::digest(tablesSql() + triggerSql() + QStringList{fillSql()});
    return text;
}

const derived_store::Store& store()
{
    static const derived_store::Store s{QStringLiteral("ItemSearch"), {QStringLiteral("items")}, tableNames(), {}, triggerNames(),
                                        kTriggerMark, kMetaTable, layout()};
    return s;
}

// The number of characters the trigram tokens count (code points, not UTF-16 units).
qsizetype characters(const QString& text)
{
    return text.toUcs4().size();
}

} // namespace

QStringList tableNames()
{
    QStringList names{kTable};
    for (const char* suffix : kShadowTables)
        names << kTable + QLatin1String(suffix);
    names << kMetaTable;
    return names;
}

QStringList triggerNames()
{
    return {QStringLiteral("items_search_replace"), QStringLiteral("items_search_insert"), QStringLiteral("items_search_delete"),
            QStringLiteral("items_search_update")};
}

void ensure(AppDatabase& database)
{
    if (derived_store::check(database, store()) != derived_store::Check::incomplete)
        return;
    derived_store::remake(database, store(), 0, tablesSql(), triggerSql(), [&] { database.customStatement(fillSql(), {}, {kTable}); });
}

void insertInBulk(AppDatabase& database, const QStringList& itemIds, const std::function<void()>& write)
{
    if (!database.inTransaction())
        throw std::logic_error("item_search::insertInBulk outside a transaction");
    if (itemIds.isEmpty() || derived_store::check(database, store()) != derived_store::Check::complete) {
        write();
        return;
    }
    // The triggers an insert fires: the entry of a replaced item, and the new item's entry.
    const QStringList triggers = triggerSql();
    const QStringList names = triggerNames();
    for (int i : {0, 1})
        database.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(names[i]));
    // The items already there end at this rowid: the new ones are the rows above it (plain
    // inserts inside the transaction take the next rowids), which the statements below read by
    // range instead of looking each new id up.
    const qint64 before = database.customSelect(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) AS r FROM \"items\""))
                              .at(0)
                              .readInt(QStringLiteral("r"));
    write();
    for (int i : {0, 1})
        database.customStatement(triggers[i]);
    const qint64 above = database.customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM \"items\" WHERE rowid > ?1"), {db::SqlValue(before)})
                             .at(0)
                             .readInt(QStringLiteral("n"));
    // The new rows are exactly those above `before` unless SQLite had to draw rowids below it
    // (the greatest rowid in use): then they are found by their ids.
    const bool byRange = above == qint64(itemIds.size());
    const std::vector<db::SqlValue> args = byRange ? std::vector<db::SqlValue>{db::SqlValue(before)}
                                                   : std::vector<db::SqlValue>{db::textListArg(itemIds)};
    const QString newItems = byRange ? QStringLiteral("i.rowid > ?1") : QStringLiteral("i.id IN (SELECT value FROM json_each(?1))");
    // A stray entry under one of the new rowids goes first, in one statement (by range: every
    // entry above the old greatest rowid, none of which has an item but the new ones); the new
    // entries then go in by ascending rowid as plain inserts. A replacing insert makes the
    // full-text table write out its pending tokens at every row (each row a delete and then an
    // insert), which made this statement most of a 10,000-item import.
    if (byRange)
        database.customStatement(QStringLiteral("DELETE FROM %1 WHERE rowid > ?1").arg(kTable), args, {kTable});
    else
        database.customStatement(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT i.rowid FROM \"items\" i WHERE %2)").arg(kTable, newItems),
                                 args, {kTable});
    database.customStatement(QStringLiteral("INSERT INTO %1 (rowid, name, serial_no, hsn_code) SELECT i.rowid, %2 FROM \"items\" i "
                                            "WHERE %3 ORDER BY i.rowid")
                                 .arg(kTable, loweredOnlyWhereNeeded(), newItems),
                             args, {kTable});
}

Match matching(const QString& text)
{
    const QString lowered = SearchText::bounded(text).text.toLower();
    Match m;
    // The store's row first, then its item by rowid: the token index picks the few rows.
    m.from = QStringLiteral("%1 s CROSS JOIN \"items\" i ON i.rowid = s.rowid").arg(kTable);
    if (characters(lowered) >= 3) {
        // One phrase of the whole text: the trigrams in a row, i.e. the text as a substring. A
        // double quote inside a phrase is written twice; nothing else in it is syntax.
        QString phrase = lowered;
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        m.where = QStringLiteral("s.%1 MATCH ?").arg(kTable);
        m.args.push_back(db::toSql(QLatin1Char('"') + phrase + QLatin1Char('"')));
    } else {
        // Too short for a trigram: the kept lowered texts are tested, the user's % and _ escaped.
        const QString pattern = QStringLiteral("%") + db::escapeLike(lowered) + QStringLiteral("%");
        m.where = QStringLiteral("(s.name LIKE ? ESCAPE '\\' OR s.serial_no LIKE ? ESCAPE '\\' OR s.hsn_code LIKE ? ESCAPE '\\')");
        for (int k = 0; k < 3; ++k)
            m.args.push_back(db::toSql(pattern));
    }
    return m;
}

} // namespace item_search
