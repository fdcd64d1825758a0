/*
 * Runs SQL for the typed builders, turning column maps and select plans into statement text and
 * bound values and handing both to one lazily opened SQLite connection. Entry points that run
 * statements first wait until the connection is back from loan, then let overdue watch re-runs and
 * insert follow-ups go ahead, and only then execute. Successful writes mark their table; the marks
 * gather in m_levels, one set per open transaction level, and reach the watches after the
 * outermost COMMIT. Statement texts are cached by shape, so the order in which values are bound
 * must match the order in which the text was built.
 */
#include "db/database_engine.h"

#include "db/database_lending.h"
#include "db/insert_follow_ups.h"
#include "db/whole_transaction.h"

#include "platform/logger/logger.h"

#include <QTimer>

#include <limits>

namespace db {

// Lists real table names, not aliases, because writes are marked by real name. A table joined to
// itself as a and b therefore appears once, and a watch on it hears each commit once.
QStringList SelectPlan::readTables() const
{
    QStringList out{from->actualTableName()};
    for (const auto& j : joins)
        if (!out.contains(j.table->actualTableName()))
            out << j.table->actualTableName();
    return out;
}

// Nothing is opened here; the factory runs when a statement first calls connection().
DatabaseEngine::DatabaseEngine(ConnectionFactory factory)
    : m_factory(std::move(factory))
    , m_deliveryContext(std::make_unique<QObject>())
{
}

DatabaseEngine::~DatabaseEngine()
{
    // Both modules are told of this engine by reference instead of being members of it, so it has
    // to sign off from them itself.
    lending::forget(*this);
    insert_follow_ups::forget(*this);
}

namespace {

// Gives the mark that separates old rows from new ones: read before a statement, it makes the
// range from m + 1 up the statement's own rows. An empty table gives 0, so that range starts at 1.
qint64 maxRowid(DatabaseEngine& engine, const QString& table)
{
    const QueryResult r = engine.connection().query(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) AS m FROM ") + quoteIdentifier(table));
    return r.rows.empty() ? 0 : r.rows.front().readInt(QStringLiteral("m"));
}

} // namespace

// Opens at most once. The order of the checks matters: an existing connection is returned even
// while m_opening is set, so a factory that has already called setConnection() can run statements
// on it during the opening sequence.
SqliteConnection& DatabaseEngine::connection()
{
    lending::awaitReturn(*this);
    if (m_connection)
        return *m_connection;
    // A failed opening is remembered, so later statements throw the same message and the factory
    // is not run again.
    if (m_openFailure)
        throw DatabaseException(*m_openFailure);
    // Reached when the factory runs a statement before any connection is set; without this check
    // it would call itself without end.
    if (m_opening)
        throw DatabaseException(QStringLiteral("The database is still being opened"));
    m_opening = true;
    try {
        auto made = m_factory(*this);
        // A connection the factory installed itself through setConnection() wins, and the one it
        // returned is dropped.
        if (!m_connection)
            m_connection = std::move(made);
        if (!m_connection)
            throw DatabaseException(QStringLiteral("No database connection"));
    } catch (const std::exception& e) {
        m_opening = false;
        // The factory may have installed a connection before it threw. It is closed here, or the
        // next call would return a half-prepared database instead of the stored error.
        m_connection.reset();
        m_openFailure = QString::fromUtf8(e.what());
        throw DatabaseException(*m_openFailure);
    }
    m_opening = false;
    // A handler registered before the opening could not be hooked up then, so the hooks are
    // installed now.
    installRowHook();
    installLogHook();
    return *m_connection;
}

// Replaces the earlier tables and handler. It may be called before the database is open: the
// values are kept and connection() installs the hook later.
void DatabaseEngine::onRowChanges(const QStringList& tables, std::function<void(std::vector<RowChange>)> handler)
{
    lending::awaitReturn(*this);
    m_rowTables.clear();
    for (const QString& t : tables)
        m_rowTables.push_back(t.toStdString());
    m_rowHandler = std::move(handler);
    installRowHook();
}

void DatabaseEngine::installRowHook()
{
    // Also called by setConnection(), where the new connection may be null or no handler may have
    // been set yet.
    if (!m_connection || !m_connection->isOpen() || !m_rowHandler)
        return;
    m_connection->setRowHook(
        [this](int op, const char* table, qint64 rowid) {
            // Runs for each changed row, so it compares plain strings and builds a QString only
            // for a table that is listened to.
            for (const std::string& t : m_rowTables)
                if (t == table) {
                    m_rowChanges.push_back({QString::fromLatin1(table), op, rowid});
                    return true;
                }
            return false;
        },
        [this] {
            // The address of m_rowChanges serves as the key, so many statements in one transaction
            // ask for a single delivery, made by commitTransaction() just before COMMIT.
            if (inTransaction())
                beforeCommit(&m_rowChanges, [this] { deliverRowChanges(); });
            else
                deliverRowChanges();
        });
}

void DatabaseEngine::deliverRowChanges()
{
    if (m_rowChanges.empty() || !m_rowHandler)
        return;
    // The batch is taken out of the member before the handler runs, because a handler that writes
    // to a followed table appends to m_rowChanges again.
    std::vector<RowChange> changes = std::move(m_rowChanges);
    m_rowChanges.clear();
    m_rowHandler(std::move(changes));
}

namespace {

QString insertVerb(InsertMode mode)
{
    switch (mode) {
    case InsertMode::InsertOrReplace:
        return QStringLiteral("INSERT OR REPLACE");
    case InsertMode::InsertOrIgnore:
        return QStringLiteral("INSERT OR IGNORE");
    case InsertMode::Insert:
        break;
    }
    return QStringLiteral("INSERT");
}

// With prefixed set, each result column carries its table's effective name: column name of alias u
// is selected as u.name. Two joined tables that both have an id column then stay apart in the row.
QString buildSelectList(const TableBase& table, bool prefixed)
{
    QStringList cols;
    const QString q = quoteIdentifier(table.aliasedName());
    for (const auto& c : table.columnList()) {
        const QString as = prefixed ? table.aliasedName() + QLatin1Char('.') + c.name : c.name;
        cols << q + QLatin1Char('.') + quoteIdentifier(c.name) + QStringLiteral(" AS ") + quoteIdentifier(as);
    }
    return cols.join(QStringLiteral(", "));
}

// Names the real table and adds AS only for an alias, since the filters and select lists refer to
// the table by its effective name.
QString fromClause(const TableBase& table)
{
    QString s = quoteIdentifier(table.actualTableName());
    if (table.isAlias())
        s += QStringLiteral(" AS ") + quoteIdentifier(table.aliasedName());
    return s;
}

} // namespace

const QString& DatabaseEngine::insertText(const TableBase& table, const std::vector<char>& states, bool rowid, InsertMode mode,
                                          bool upsert, bool returning)
{
    // The key holds all that changes the text. The alias is left out because an INSERT names the
    // real table. Values are not part of it, so rows with the same columns present share one text.
    InsertShape shape{&table.schema(), states, rowid, int(mode), upsert, returning};
    auto found = m_insertTexts.find(shape);
    if (found != m_insertTexts.end())
        return found->second;

    const auto& columns = table.columnList();
    QStringList names;
    QStringList marks;
    QStringList updates;
    // Columns are named in table order and the rowid comes last; insertColumns() binds its values
    // in the same order. With id absent, name given and created defaulted, the text names (name,
    // created) with two marks, and an upsert would update name alone.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (states[i] == kAbsent)
            continue;
        // A client default is for a new row only, so it must not overwrite the stored value when
        // an upsert hits an existing one. The primary key is what clashed and needs no update.
        if (states[i] == kGiven && i != std::size_t(table.schema().primaryKey))
            updates << quoteIdentifier(columns[i].name) + QStringLiteral(" = \"excluded\".") + quoteIdentifier(columns[i].name);
        names << quoteIdentifier(columns[i].name);
        marks << QStringLiteral("?");
    }
    if (rowid) {
        names << QStringLiteral("rowid");
        marks << QStringLiteral("?");
    }
    QString sql = insertVerb(mode) + QStringLiteral(" INTO ") + quoteIdentifier(table.actualTableName());
    // SQLite does not accept an empty column list, so a row with no values at all needs this form.
    if (names.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    if (upsert) {
        // Only the change set's own values are updated on a clash; the key alone present: nothing to update.
        sql += QStringLiteral(" ON CONFLICT (") + quoteIdentifier(table.primaryKey().name) + QStringLiteral(")");
        sql += updates.isEmpty() ? QStringLiteral(" DO NOTHING") : QStringLiteral(" DO UPDATE SET ") + updates.join(QStringLiteral(", "));
    }
    if (returning) {
        QStringList ret;
        for (const auto& col : columns)
            ret << quoteIdentifier(col.name);
        sql += QStringLiteral(" RETURNING ") + ret.join(QStringLiteral(", "));
    }
    // Callers keep the returned reference while more texts may be added; std::map never moves its
    // entries, so it stays valid.
    return m_insertTexts.emplace(std::move(shape), sql).first->second;
}

// Checks the change set, fills in client defaults, runs the cached text and then notes the new row
// for its follow-up. Validation comes before any SQL, so a refused change set writes nothing.
qint64 DatabaseEngine::insertColumns(const TableBase& table, const ColumnMap& map, InsertMode mode, bool upsert,
                                     QueryResult* returning)
{
    lending::awaitReturnToWrite(*this);
    auto failures = table.validateColumns(map, true);
    if (!failures.empty())
        throw InvalidDataException(std::move(failures));
    deliverIfNoLoop();
    const QString& name = table.actualTableName();
    // When a followed table is written outside a transaction, the method calls itself inside one.
    // The second pass finds inTransaction() true and goes on, so there is no further recursion.
    const bool followed = insert_follow_ups::has(*this, name);
    if (followed && !inTransaction()) {
        // The row and its follow-up are written together.
        return transaction([&] { return insertColumns(table, map, mode, upsert, returning); });
    }
    // An upsert may update instead, and its rowid then says nothing: its own row is the one above
    // the greatest rowid before it, followed up at once.
    const bool open = followed && upsert;
    qint64 before = 0;
    // The greatest rowid is read after the earlier pending follow-ups have run, since those may
    // insert rows into the same table.
    if (open) {
        insert_follow_ups::beforeStatement(*this);
        before = maxRowid(*this, name);
    } else {
        insert_follow_ups::beforeStatement(*this, followed ? name : QString());
    }

    const auto& columns = table.columnList();
    // A null pointer means the column is absent. The pointers refer into map, which outlives them.
    std::vector<const SqlValue*> given(columns.size(), nullptr);
    for (const auto& [index, value] : map.values)
        given[std::size_t(index)] = &value;

    std::vector<char> states(columns.size(), kAbsent);
    std::vector<SqlValue> args;
    args.reserve(columns.size() + 1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (given[i]) {
            args.push_back(*given[i]);
            states[i] = kGiven;
        } else if (columns[i].clientDefault != ClientDefault::None) {
            // The default is worked out for each insert and bound as a value, so the cached text
            // holds no stale default.
            args.push_back(clientDefaultValue(columns[i].clientDefault));
            states[i] = kDefaulted;
        }
    }
    if (map.rowid)
        args.push_back(*map.rowid);
    const QString& sql = insertText(table, states, map.rowid.has_value(), mode, upsert, returning != nullptr);
    SqliteConnection& c = connection();
    int changes = 0;
    if (returning) {
        *returning = c.query(sql, args);
        markTableUpdated(table.actualTableName());
        // RETURNING yields one row per row written, so an insert that OR IGNORE skipped counts as
        // 0 changes.
        changes = int(returning->rows.size());
    } else {
        changes = c.execute(sql, args);
        if (changes > 0)
            markTableUpdated(table.actualTableName());
    }
    const qint64 rowid = c.lastInsertRowId();
    if (open) {
        // If the greatest rowid was 41 and the upsert inserted, its row is at 42 or above. If it
        // updated row 7 instead, the range from 42 up holds no row and nothing is followed up.
        insert_follow_ups::noteInserted(*this, name, before + 1, std::numeric_limits<qint64>::max());
        insert_follow_ups::runPending(*this);
    } else if (followed && changes > 0) {
        // An ignored insert leaves SQLite's last insert rowid at that of an earlier insert, so the
        // change count is checked first, or that older row would be followed up again.
        insert_follow_ups::noteInserted(*this, name, rowid, rowid);
    }
    return rowid;
}

// The SET part is cached by table, alias and columns; the filter is added for each call. Values
// are bound in that order too: first the new values, then those of the filter.
int DatabaseEngine::updateColumns(const TableBase& table, const ColumnMap& map, const Expr& where)
{
    lending::awaitReturnToWrite(*this);
    auto failures = table.validateColumns(map, false);
    if (!failures.empty())
        throw InvalidDataException(std::move(failures));
    // Without values the SET list would be empty, which is not valid SQL.
    if (map.values.empty())
        return 0;
    deliverIfNoLoop();
    insert_follow_ups::beforeStatement(*this);
    // The alias belongs to the key because it is written into the text and the filter may refer to
    // it.
    UpdateKey key{&table.schema(), table.isAlias() ? table.aliasedName() : QString(), {}};
    key.columns.reserve(map.values.size());
    std::vector<SqlValue> args;
    args.reserve(map.values.size() + where.args.size());
    for (const auto& [index, value] : map.values) {
        key.columns.push_back(index);
        args.push_back(value);
    }
    auto head = m_updateHeads.find(key);
    if (head == m_updateHeads.end()) {
        QString text = QStringLiteral("UPDATE ") + fromClause(table) + QStringLiteral(" SET ");
        bool first = true;
        for (const int index : key.columns) {
            if (!first)
                text += QStringLiteral(", ");
            first = false;
            text += quoteIdentifier(table.columnList()[std::size_t(index)].name) + QStringLiteral(" = ?");
        }
        // Change sets of many shapes (a screen's edits) are not all kept.
        if (m_updateHeads.size() >= 512)
            m_updateHeads.clear();
        // The iterator is taken anew from emplace, since clearing the cache leaves the earlier one
        // unusable.
        head = m_updateHeads.emplace(std::move(key), std::move(text)).first;
    }
    QString sql;
    if (where.empty()) {
        // The text is copied, so it does not depend on the cache entry, which a later update may
        // clear.
        sql = head->second;
    } else {
        static const QString whereWord = QStringLiteral(" WHERE ");
        sql.reserve(head->second.size() + whereWord.size() + where.sql.size());
        sql += head->second;
        sql += whereWord;
        sql += where.sql;
        args.insert(args.end(), where.args.begin(), where.args.end());
    }
    const int changes = connection().execute(sql, args);
    if (changes > 0)
        markTableUpdated(table.actualTableName());
    return changes;
}

// An empty filter leaves out WHERE and so deletes every row; deleteAll() relies on this.
int DatabaseEngine::deleteWhere(const TableBase& table, const Expr& where)
{
    lending::awaitReturnToWrite(*this);
    deliverIfNoLoop();
    insert_follow_ups::beforeStatement(*this);
    QString sql = QStringLiteral("DELETE FROM ") + fromClause(table);
    if (!where.empty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    const int changes = connection().execute(sql, where.args);
    if (changes > 0)
        markTableUpdated(table.actualTableName());
    return changes;
}

const QString& DatabaseEngine::selectList(const TableBase& table, bool prefixed)
{
    // The alias is part of the key because the list qualifies every column with the table's
    // effective name.
    ListKey key{&table.schema(), prefixed, table.isAlias() ? table.aliasedName() : QString()};
    auto found = m_selectLists.find(key);
    if (found == m_selectLists.end())
        found = m_selectLists.emplace(std::move(key), buildSelectList(table, prefixed)).first;
    return found->second;
}

// Builds text and values together without running them, so a watch can keep the result and run it
// again. Marks are matched by position: each clause must append its values at the point where its
// SQL is added.
SelectPlan::Built DatabaseEngine::buildSelect(const SelectPlan& plan, bool joined)
{
    lending::awaitReturn(*this);
    SelectPlan::Built b;
    std::vector<SqlValue>& args = b.args;
    QString& sql = b.sql;
    // The text is put together in place, in one buffer sized for the select lists and clauses.
    const QString& fromList = selectList(*plan.from, joined);
    // The size is only an estimate to save regrowing the buffer. fromList refers into
    // m_selectLists and stays valid while the joined lists are added, because std::map does not
    // move its entries.
    qsizetype size = 64 + fromList.size() + plan.where.sql.size();
    for (const auto& j : plan.joins)
        size += 48 + selectList(*j.table, true).size() + j.on.sql.size();
    sql.reserve(size);
    sql += plan.distinct ? QLatin1String("SELECT DISTINCT ") : QLatin1String("SELECT ");
    sql += fromList;
    for (const auto& j : plan.joins) {
        sql += QLatin1String(", ");
        sql += selectList(*j.table, true);
    }
    // These values come before those of the joins and the filter. With one value in an extra
    // column, one in ON and one in WHERE, args holds them in just that order.
    for (const auto& [e, name] : plan.extraColumns) {
        sql += QLatin1String(", ");
        sql += e.sql;
        sql += QLatin1String(" AS ");
        appendQuotedName(sql, name);
        args.insert(args.end(), e.args.begin(), e.args.end());
    }
    const auto appendFrom = [&sql](const TableBase& table) {
        appendQuotedName(sql, table.actualTableName());
        if (table.isAlias()) {
            sql += QLatin1String(" AS ");
            appendQuotedName(sql, table.aliasedName());
        }
    };
    sql += QLatin1String(" FROM ");
    appendFrom(*plan.from);
    for (const auto& j : plan.joins) {
        sql += j.kind == JoinKind::Left ? QLatin1String(" LEFT OUTER JOIN ") : QLatin1String(" INNER JOIN ");
        appendFrom(*j.table);
        // A join without a condition gets no ON, which pairs every row with every row of the
        // joined table.
        if (!j.on.empty()) {
            sql += QLatin1String(" ON ");
            sql += j.on.sql;
            args.insert(args.end(), j.on.args.begin(), j.on.args.end());
        }
    }
    if (!plan.where.empty()) {
        sql += QLatin1String(" WHERE ");
        sql += plan.where.sql;
        args.insert(args.end(), plan.where.args.begin(), plan.where.args.end());
    }
    if (!plan.groupBy.empty()) {
        sql += QLatin1String(" GROUP BY ");
        bool first = true;
        for (const auto& e : plan.groupBy) {
            if (!first)
                sql += QLatin1String(", ");
            first = false;
            sql += e.sql;
            args.insert(args.end(), e.args.begin(), e.args.end());
        }
    }
    if (!plan.orderBy.empty()) {
        sql += QLatin1String(" ORDER BY ");
        bool first = true;
        for (const auto& t : plan.orderBy) {
            if (!first)
                sql += QLatin1String(", ");
            first = false;
            sql += t.expr.sql;
            sql += t.descending ? QLatin1String(" DESC") : QLatin1String(" ASC");
            args.insert(args.end(), t.expr.args.begin(), t.expr.args.end());
        }
    }
    if (plan.limit) {
        // The page size is written into the text: with a bound LIMIT the library reads every
        // joined column of rows it then throws away (a page of a wide joined list took 100x
        // longer). It is a number from the code, never user text; the offset stays bound.
        sql += QLatin1String(" LIMIT ");
        sql += QString::number(*plan.limit);
        // The offset is looked at only when there is a limit, as SQLite has no OFFSET without
        // LIMIT. limit(50, 100) gives LIMIT 50 OFFSET ? with 100 as the last bound value.
        if (plan.offset) {
            sql += QLatin1String(" OFFSET ?");
            args.push_back(*plan.offset);
        }
    }
    return b;
}

// Shared by single reads and watch re-runs, so a re-run also waits for a lent connection and sees
// the follow-ups of earlier inserts.
QueryResult DatabaseEngine::runBuilt(const SelectPlan::Built& built)
{
    lending::awaitReturn(*this);
    deliverIfNoLoop();
    insert_follow_ups::beforeStatement(*this);
    return connection().query(built.sql, built.args);
}

QueryResult DatabaseEngine::runSelect(const SelectPlan& plan, bool joined)
{
    return runBuilt(buildSelect(plan, joined));
}

std::vector<JoinedRow> JoinedSelect::get() const
{
    QueryResult r = m_engine->runSelect(m_plan, true);
    std::vector<JoinedRow> rows;
    rows.reserve(r.rows.size());
    for (auto& row : r.rows)
        rows.emplace_back(std::move(row));
    return rows;
}

// The callback gets the current rows before this returns. Only then is the watch registered, so a
// throw from the first read leaves no watch behind.
WatchSubscription JoinedSelect::watch(std::function<void(const std::vector<JoinedRow>&)> onRows) const
{
    // The text is built once for the life of the watch.
    auto built = std::make_shared<const SelectPlan::Built>(m_engine->buildSelect(m_plan, true));
    // The closure holds the engine pointer and the built text, not this select, which is often a
    // temporary that is gone by the first re-run.
    DatabaseEngine* engine = m_engine;
    auto run = [engine, built, onRows] {
        QueryResult r = engine->runBuilt(*built);
        std::vector<JoinedRow> rows;
        rows.reserve(r.rows.size());
        for (auto& row : r.rows)
            rows.emplace_back(std::move(row));
        onRows(rows);
    };
    run();
    return m_engine->watchTables(m_plan.readTables(), run);
}

std::vector<ResultRow> DatabaseEngine::customSelect(const QString& sql, const std::vector<SqlValue>& args)
{
    lending::awaitReturn(*this);
    deliverIfNoLoop();
    insert_follow_ups::beforeStatement(*this);
    return connection().query(sql, args).rows;
}

// Rows are not collected first, so memory use does not grow with their number.
void DatabaseEngine::customSelectEach(const QString& sql, const std::vector<SqlValue>& args, const std::function<void(const RowView&)>& onRow)
{
    lending::awaitReturn(*this);
    deliverIfNoLoop();
    insert_follow_ups::beforeStatement(*this);
    connection().queryEach(sql, args, onRow);
}

int DatabaseEngine::customStatement(const QString& sql, const std::vector<SqlValue>& args, const QStringList& writes)
{
    lending::awaitReturnToWrite(*this);
    deliverIfNoLoop();
    // Statements issued by a follow-up itself take the plain path below, so a follow-up does not
    // set off another round here.
    if (!insert_follow_ups::running(*this)) {
        const QString target = insert_follow_ups::insertTarget(sql);
        if (!target.isEmpty() && insert_follow_ups::has(*this, target)) {
            // The statement's own rows are those above the greatest rowid before it (an upsert's
            // updated rows are older), followed up at once, in one transaction with the rows.
            int changes = 0;
            // This becomes a savepoint when a transaction is already open, so a failing follow-up
            // also takes back the rows the statement wrote.
            transaction([&] {
                insert_follow_ups::beforeStatement(*this);
                const qint64 before = maxRowid(*this, target);
                changes = connection().execute(sql, args);
                if (changes > 0)
                    insert_follow_ups::noteInserted(*this, target, before + 1, std::numeric_limits<qint64>::max());
                insert_follow_ups::runPending(*this);
            });
            if (!writes.isEmpty())
                markTablesUpdated(writes);
            return changes;
        }
    }
    insert_follow_ups::beforeStatement(*this);
    const int changes = connection().execute(sql, args);
    // The named tables are marked even when the count is 0, since the caller has declared what the
    // statement changes.
    if (!writes.isEmpty())
        markTablesUpdated(writes);
    return changes;
}

// The closure keeps its own copies of the SQL and values and goes through customSelect(), so each
// re-run has the same waits as a direct call.
WatchSubscription DatabaseEngine::watchCustom(const QString& sql, const std::vector<SqlValue>& args, const QStringList& reads,
                                              std::function<void(const std::vector<ResultRow>&)> onRows)
{
    lending::awaitReturn(*this);
    auto run = [this, sql, args, onRows] { onRows(customSelect(sql, args)); };
    run();
    return watchTables(reads, run);
}

// Joining needs a transaction to join, so the outermost one still runs a real BEGIN even while a
// JoinNestedTransactions is alive. The count of joined levels tells the matching commit or
// rollback that it has no SQL to run.
bool DatabaseEngine::openJoined()
{
    if (m_levels.empty() || m_joining == 0)
        return false;
    ++m_joinedOpen;
    return true;
}

bool DatabaseEngine::closeJoined()
{
    if (m_joinedOpen == 0)
        return false;
    --m_joinedOpen;
    return true;
}

// Counts instead of setting a flag, so these objects can nest: joining ends when the last one is
// destroyed.
JoinNestedTransactions::JoinNestedTransactions(DatabaseEngine& database)
    : m_database(database)
{
    ++m_database.m_joining;
}

JoinNestedTransactions::~JoinNestedTransactions()
{
    --m_database.m_joining;
}

void DatabaseEngine::beginTransaction()
{
    lending::awaitReturnToWrite(*this);
    deliverIfNoLoop();
    insert_follow_ups::beforeStatement(*this);
    // Joined to the transaction around it (wholeTransaction): no savepoint, no level of its own.
    if (openJoined())
        return;
    SqliteConnection& c = connection();
    // The write lock is taken at the start, so that the busy time-out covers waiting for another
    // writer: a deferred transaction that has read first cannot wait for it.
    if (m_levels.empty())
        c.execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        c.execute(QStringLiteral("SAVEPOINT s%1").arg(m_levels.size()));
    // The level is added only after the SQL succeeded, so m_levels.size() matches what SQLite has
    // open. The first nested level is opened as s1 at size 1 and, with the size now 2, closed as
    // s(size - 1).
    m_levels.emplace_back();
}

void DatabaseEngine::commitTransaction()
{
    // Runs before the level closes, even for a joined one, so that a follow-up that throws undoes
    // the rows it belongs to.
    insert_follow_ups::runPending(*this);
    if (closeJoined())
        return;
    SqliteConnection& c = connection();
    if (m_levels.size() > 1) {
        c.execute(QStringLiteral("RELEASE s%1").arg(m_levels.size() - 1));
        // An inner level's tables pass to the level around it and are not announced yet, because
        // the outer transaction may still roll back.
        QSet<QString> touched = std::move(m_levels.back());
        m_levels.pop_back();
        if (m_levels.back().isEmpty())
            m_levels.back() = std::move(touched);
        else
            m_levels.back().unite(touched);
        return;
    }
    // A step may ask for more steps (or write tables that have their own); each runs once. The
    // rows a step inserts into a followed table are followed up before the commit too. A throw
    // from any of them rolls the whole transaction back, so what they open inside joins it
    // instead of keeping a savepoint of its own.
    {
        JoinNestedTransactions joined(*this);
        // Goes by index because a step may append to the list, and copies the step because that
        // append can move the elements while it runs.
        for (std::size_t i = 0; i < m_beforeCommit.size(); ++i) {
            const std::function<void()> step = m_beforeCommit[i].second;
            step();
        }
        // Cleared only after the loop: until then a finished step's key is still listed, so asking
        // for it again adds nothing.
        m_beforeCommit.clear();
        insert_follow_ups::runPending(*this);
    }
    c.execute(QStringLiteral("COMMIT"));
    QSet<QString> touched = std::move(m_levels.back());
    // The level goes before notify(), so anything that runs from there sees no open transaction.
    // If COMMIT throws, the level is still here for rollbackTransaction() to undo.
    m_levels.pop_back();
    notify(touched);
}

void DatabaseEngine::rollbackTransaction()
{
    // A joined level has nothing of its own to roll back: its rows (and their pending follow-ups)
    // go with the transaction around it, which the throw reaches next.
    if (closeJoined())
        return;
    // The rows noted since the last follow-up were all written inside this level: they go with it.
    insert_follow_ups::discardPending(*this);
    // A throw that arrives after COMMIT finds no level left, and there is nothing to undo.
    if (m_levels.empty())
        return;
    // Called while another exception is being handled: a failure here is logged, not thrown, so
    // transaction() can rethrow the first error.
    try {
        SqliteConnection& c = connection();
        if (m_levels.size() > 1) {
            const QString name = QStringLiteral("s%1").arg(m_levels.size() - 1);
            c.execute(QStringLiteral("ROLLBACK TO ") + name);
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so it has to be
            // released too. At size 3 both statements name s2.
            c.execute(QStringLiteral("RELEASE ") + name);
        } else if (!c.inAutocommit()) {
            // Reached only while a transaction is still open. SQLite ends one by itself after some
            // errors, such as a full disk, and a ROLLBACK would then fail.
            c.execute(QStringLiteral("ROLLBACK"));
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Rollback failed"), QString::fromUtf8(e.what()));
    }
    if (m_levels.size() == 1) {
        // Left in place, these steps would run in the commit of the next transaction.
        m_beforeCommit.clear();
        m_rowChanges.clear();
    }
    // Done even if the SQL failed, so the levels keep matching the nesting of the transaction()
    // calls.
    m_levels.pop_back();
}

void DatabaseEngine::beforeCommit(const void* key, std::function<void()> step)
{
    lending::awaitReturn(*this);
    if (m_levels.empty()) {
        step();
        return;
    }
    // The first step asked for under a key is kept and later ones are dropped. Steps run in the
    // order they were first asked for.
    for (const auto& [k, s] : m_beforeCommit)
        if (k == key)
            return;
    m_beforeCommit.emplace_back(key, std::move(step));
}

} // namespace db
