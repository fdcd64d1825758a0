#pragma once

#include "db/sqlite/sqlite_connection.h"
#include "db/table_base.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

class QTimer;

namespace db {

class DatabaseEngine;

enum class InsertMode { Insert, InsertOrReplace, InsertOrIgnore };
enum class JoinKind { Inner, Left };

// Ends a watch when destroyed (or when cancel() is called). Movable, not copyable.
class WatchSubscription {
public:
    WatchSubscription() = default;
    WatchSubscription(DatabaseEngine* engine, std::weak_ptr<int> alive, int id)
        : m_engine(engine)
        , m_alive(std::move(alive))
        , m_id(id)
    {
    }
    WatchSubscription(WatchSubscription&& o) noexcept { *this = std::move(o); }
    WatchSubscription& operator=(WatchSubscription&& o) noexcept;
    WatchSubscription(const WatchSubscription&) = delete;
    WatchSubscription& operator=(const WatchSubscription&) = delete;
    ~WatchSubscription() { cancel(); }

    void cancel();
    bool active() const { return m_engine != nullptr; }

private:
    DatabaseEngine* m_engine = nullptr;
    std::weak_ptr<int> m_alive; // expires with the engine, so a late cancel is harmless
    int m_id = 0;
};

// One row of a joined select; read each table's row with read() / readOrNull().
class JoinedRow {
public:
    explicit JoinedRow(ResultRow row)
        : m_row(std::move(row))
    {
    }
    template <typename T>
    typename T::Row read(const T& table) const
    {
        return table.map(m_row, table.aliasedName());
    }
    // None when the table's columns are all NULL (an outer join found nothing).
    template <typename T>
    std::optional<typename T::Row> readOrNull(const T& table) const
    {
        return table.mapOrNull(m_row, table.aliasedName());
    }
    // An extra column added with addColumn().
    const SqlValue& value(const QString& name) const { return m_row.value(name); }
    const ResultRow& raw() const { return m_row; }

private:
    ResultRow m_row;
};

// The shape of a select, shared by the single-table and joined forms.
// Tables are held as copies of their name and alias, so a select (and its watch) never points
// at a caller's alias object.
struct SelectPlan {
    std::shared_ptr<const TableBase> from;
    struct Join {
        JoinKind kind;
        std::shared_ptr<const TableBase> table;
        Expr on;
    };
    std::vector<Join> joins;
    std::vector<std::pair<Expr, QString>> extraColumns;
    Expr where;
    std::vector<Expr> groupBy;
    std::vector<OrderTerm> orderBy;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
    bool distinct = false;
    // The statement text and its bound values, built by DatabaseEngine::buildSelect.
    struct Built {
        QString sql;
        std::vector<SqlValue> args;
    };
    // Tables read: watches re-run when one of them changes.
    QStringList readTables() const;
};

template <typename T>
class SimpleSelect;
class JoinedSelect;

// The statement runner under the database object: lazily opened connection, typed inserts,
// updates, deletes and selects, custom SQL, savepoint-nested transactions and watched queries.
// Every failure throws DatabaseException (InvalidDataException for a refused change set).
class DatabaseEngine {
public:
    // Makes the connection on the first statement; the engine calls it once. A throw makes that
    // statement and every later one fail with the same error.
    using ConnectionFactory = std::function<std::unique_ptr<SqliteConnection>(DatabaseEngine&)>;

    explicit DatabaseEngine(ConnectionFactory factory);
    virtual ~DatabaseEngine();
    DatabaseEngine(const DatabaseEngine&) = delete;
    DatabaseEngine& operator=(const DatabaseEngine&) = delete;

    // The open connection (opening it first).
    SqliteConnection& connection();
    bool isOpen() const { return m_connection != nullptr; }

    // --- inserts -------------------------------------------------------------------------
    // Returns the new row's rowid.
    template <typename T>
    qint64 insert(const T& table, const typename T::Companion& c, InsertMode mode = InsertMode::Insert)
    {
        return insertColumns(table, c.toColumns(), mode, false, nullptr);
    }
    template <typename T>
    typename T::Row insertReturning(const T& table, const typename T::Companion& c, InsertMode mode = InsertMode::Insert)
    {
        QueryResult r;
        insertColumns(table, c.toColumns(), mode, false, &r);
        return table.map(r.rows.at(0));
    }
    // Insert, or on a clash of the primary key update exactly the change set's present columns.
    template <typename T>
    void insertOnConflictUpdate(const T& table, const typename T::Companion& c)
    {
        insertColumns(table, c.toColumns(), InsertMode::Insert, true, nullptr);
    }
    // Several inserts in one transaction.
    template <typename T>
    void insertAll(const T& table, const std::vector<typename T::Companion>& rows, InsertMode mode = InsertMode::Insert)
    {
        transaction([&] {
            for (const auto& c : rows)
                insertColumns(table, c.toColumns(), mode, false, nullptr);
        });
    }

    // --- updates and deletes ---------------------------------------------------------------
    // Sets the present columns on the rows `where` selects (all rows for an empty filter);
    // returns the rows changed (0 without present values).
    template <typename T>
    int update(const T& table, const typename T::Companion& c, const Expr& where)
    {
        return updateColumns(table, c.toColumns(), where);
    }
    int deleteWhere(const TableBase& table, const Expr& where);
    int deleteAll(const TableBase& table) { return deleteWhere(table, Expr{}); }

    // --- selects ---------------------------------------------------------------------------
    template <typename T>
    SimpleSelect<T> select(const T& table);
    JoinedSelect selectJoined(const TableBase& from);

    // --- custom SQL ------------------------------------------------------------------------
    // `sql` is program text; every value goes in `args` and is bound.
    std::vector<ResultRow> customSelect(const QString& sql, const std::vector<SqlValue>& args = {});
    // The same read, each row handed to `onRow` as it is stepped (reports over many rows).
    void customSelectEach(const QString& sql, const std::vector<SqlValue>& args, const std::function<void(const RowView&)>& onRow);
    // Runs a writing statement; `writes` names the tables it changes, for the watches.
    int customStatement(const QString& sql, const std::vector<SqlValue>& args = {}, const QStringList& writes = {});
    // Re-runs `sql` after each commit that touched one of `reads`; delivers the rows at once and then after each such commit.
    WatchSubscription watchCustom(const QString& sql, const std::vector<SqlValue>& args, const QStringList& reads,
                                  std::function<void(const std::vector<ResultRow>&)> onRows);

    // --- transactions ----------------------------------------------------------------------
    // Runs `body` in a transaction (a savepoint when nested); commits when it returns, rolls back
    // and rethrows when it throws. Watches hear of the tables it touched once, after the outer commit.
    template <typename F>
    auto transaction(F&& body) -> std::invoke_result_t<F>
    {
        beginTransaction();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                body();
                commitTransaction();
            } else {
                auto result = body();
                commitTransaction();
                return result;
            }
        } catch (...) {
            rollbackTransaction();
            throw;
        }
    }
    bool inTransaction() const { return !m_levels.empty(); }
    // Runs `step` just before the outermost transaction commits, inside it (a throw rolls the whole
    // back), once per `key` however often it is asked for; outside a transaction it runs at once.
    // A rollback forgets the steps asked for. For the derived stores written at the end of a write.
    void beforeCommit(const void* key, std::function<void()> step);
    // The rows of `tables` that statements insert, update or delete (op 18, 23, 9 with the rowid),
    // heard without a trigger (the library's update hook) and handed to `handler` in one batch just
    // before the outermost commit, or after the statement outside a transaction. One handler.
    struct RowChange {
        QString table;
        int op = 0;
        qint64 rowid = 0;
    };
    void onRowChanges(const QStringList& tables, std::function<void(std::vector<RowChange>)> handler);

    // --- the write-ahead log's checkpoint ----------------------------------------------------
    // A commit on the event loop's thread that leaves the log at 1,000 pages or more (the
    // library's own mark) does not copy the log into the file itself: a passive checkpoint runs
    // on the loop once half a second has passed without another such commit. A log of 16,000
    // pages, or one written on a thread without a running loop, is checkpointed inside its
    // commit as the library does.
    bool checkpointDue() const { return m_checkpointDue; }
    // Runs the checkpoint a commit left for later now (left for later again inside a transaction
    // or while the database is on loan).
    void checkpointIfDue();

    // --- watches ---------------------------------------------------------------------------
    // Calls `rerun` after every commit that touched one of `tables` (SQL table names). While an
    // event loop runs, the re-runs wait for its next turn, once however many commits came first;
    // without one they run as the commit returns (or before the next statement, if a commit made
    // inside a loop that has since ended is still waiting).
    WatchSubscription watchTables(const QStringList& tables, std::function<void()> rerun);
    // Runs now the re-runs waiting for the next event-loop turn.
    void deliverPendingNotifications();
    // Bulk work: notifications wait until the matching resume, then fire once.
    void suspendNotifications();
    void resumeNotifications();
    // Tells the watches that `tables` changed (after the current transaction, if one runs).
    void markTablesUpdated(const QStringList& tables);

    // Used by the select builders.
    QueryResult runSelect(const SelectPlan& plan, bool joined);
    SelectPlan::Built buildSelect(const SelectPlan& plan, bool joined);
    QueryResult runBuilt(const SelectPlan::Built& built);
    void cancelWatch(int id);

protected:
    // Replaces the connection (the opening sequence's fallbacks); nothing else may hold the old one.
    void setConnection(std::unique_ptr<SqliteConnection> connection)
    {
        m_connection = std::move(connection);
        installRowHook();
        installLogHook();
    }

private:
    qint64 insertColumns(const TableBase& table, const ColumnMap& map, InsertMode mode, bool upsert, QueryResult* returning);
    int updateColumns(const TableBase& table, const ColumnMap& map, const Expr& where);
    void installRowHook();
    void installLogHook();
    void scheduleCheckpoint();
    void deliverRowChanges();
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    friend class JoinNestedTransactions;
    // A nested transaction begins or ends: true when it joins the one around it (wholeTransaction),
    // with no savepoint or level of its own.
    bool openJoined();
    bool closeJoined();
    void notify(const QSet<QString>& tables);
    void markTableUpdated(const QString& table);
    void runWatches(const QSet<QString>& tables);
    bool hasWatchOn(const QSet<QString>& tables) const;
    // Outside any event loop, re-runs left waiting by a loop that ended run before the next statement.
    void deliverIfNoLoop();
    void queueDelivery();
    const QString& selectList(const TableBase& table, bool prefixed);
    static constexpr char kAbsent = 0, kGiven = 1, kDefaulted = 2;
    const QString& insertText(const TableBase& table, const std::vector<char>& states, bool rowid, InsertMode mode, bool upsert,
                              bool returning);

    ConnectionFactory m_factory;
    std::unique_ptr<SqliteConnection> m_connection;
    std::optional<QString> m_openFailure;
    bool m_opening = false;
    std::vector<QSet<QString>> m_levels;
    std::vector<std::pair<const void*, std::function<void()>>> m_beforeCommit;
    std::vector<std::string> m_rowTables;
    std::function<void(std::vector<RowChange>)> m_rowHandler;
    std::vector<RowChange> m_rowChanges;
    int m_savepointCounter = 0;
    // How many JoinNestedTransactions live, and how many joined levels are open under them.
    int m_joining = 0;
    int m_joinedOpen = 0;
    struct Watch {
        QSet<QString> tables;
        std::function<void()> rerun;
    };
    std::map<int, Watch> m_watches;
    int m_nextWatchId = 1;
    int m_suspended = 0;
    QSet<QString> m_pendingWhileSuspended;
    bool m_notifying = false;
    std::vector<QSet<QString>> m_queuedNotifications;
    // Tables committed since the last event-loop turn, and the receiver of the queued delivery.
    QSet<QString> m_pending;
    bool m_deliveryQueued = false;
    std::unique_ptr<QObject> m_deliveryContext;
    bool m_checkpointDue = false;
    // Restarted by each commit past the log's mark: the checkpoint runs once the commits pause.
    std::unique_ptr<QTimer> m_checkpointTimer;
    // Statement texts built once: select lists by table, alias and form; inserts by shape; the
    // head of an update ("UPDATE t SET a = ?, b = ?") by table, alias and columns set.
    // The table's name is its schema's, so the schema stands for it in the keys.
    struct ListKey {
        const TableSchema* schema;
        bool prefixed;
        QString alias;
        bool operator<(const ListKey& o) const
        {
            return std::tie(schema, prefixed, alias) < std::tie(o.schema, o.prefixed, o.alias);
        }
    };
    std::map<ListKey, QString> m_selectLists;
    struct UpdateKey {
        const TableSchema* schema;
        QString alias;
        std::vector<int> columns;
        bool operator<(const UpdateKey& o) const
        {
            return std::tie(schema, columns, alias) < std::tie(o.schema, o.columns, o.alias);
        }
    };
    std::map<UpdateKey, QString> m_updateHeads;
    struct InsertShape {
        const TableSchema* schema;
        std::vector<char> states;
        bool rowid;
        int mode;
        bool upsert;
        bool returning;
        bool operator<(const InsertShape& o) const
        {
            return std::tie(schema, states, rowid, mode, upsert, returning)
                < std::tie(o.schema, o.states, o.rowid, o.mode, o.upsert, o.returning);
        }
    };
    std::map<InsertShape, QString> m_insertTexts;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// The clauses every select adds to its plan in the same way: conditions joined by AND, the order,
// and a limit with an optional offset. Each returns the select itself, so clauses chain.
template <class Select>
class SelectClauses {
public:
    Select& where(const Expr& e)
    {
        m_plan.where = m_plan.where.empty() ? e : (m_plan.where && e);
        return self();
    }
    Select& orderBy(std::vector<OrderTerm> terms)
    {
        m_plan.orderBy = std::move(terms);
        return self();
    }
    Select& limit(qint64 n, std::optional<qint64> offset = std::nullopt)
    {
        m_plan.limit = n;
        m_plan.offset = offset;
        return self();
    }

protected:
    SelectPlan m_plan;

private:
    Select& self() { return static_cast<Select&>(*this); }
};

// A select over one table, mapped into its row class.
template <typename T>
class SimpleSelect : public SelectClauses<SimpleSelect<T>> {
    using SelectClauses<SimpleSelect<T>>::m_plan;

public:
    SimpleSelect(DatabaseEngine* engine, const T& table)
        : m_engine(engine)
        , m_table(table)
    {
        m_plan.from = std::make_shared<TableBase>(table);
    }
    std::vector<typename T::Row> get() const
    {
        QueryResult r = m_engine->runSelect(m_plan, false);
        std::vector<typename T::Row> rows;
        rows.reserve(r.rows.size());
        for (const auto& row : r.rows)
            rows.push_back(m_table.map(row));
        return rows;
    }
    std::optional<typename T::Row> getSingleOrNull() const
    {
        auto rows = get();
        if (rows.size() > 1)
            throw DatabaseException(QStringLiteral("Expected at most one row, got %1").arg(rows.size()));
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }
    // Throws DatabaseException unless exactly one row matches.
    typename T::Row getSingle() const
    {
        auto row = getSingleOrNull();
        if (!row)
            throw DatabaseException(QStringLiteral("Expected one row, got none"));
        return std::move(*row);
    }
    // Delivers the rows now and after every commit that touched the table.
    WatchSubscription watch(std::function<void(const std::vector<typename T::Row>&)> onRows) const
    {
        // The text is built once for the life of the watch.
        auto built = std::make_shared<const SelectPlan::Built>(m_engine->buildSelect(m_plan, false));
        auto run = [engine = m_engine, table = m_table, built, onRows] {
            QueryResult r = engine->runBuilt(*built);
            std::vector<typename T::Row> rows;
            rows.reserve(r.rows.size());
            for (const auto& row : r.rows)
                rows.push_back(table.map(row));
            onRows(rows);
        };
        run();
        return m_engine->watchTables(m_plan.readTables(), run);
    }

private:
    DatabaseEngine* m_engine;
    T m_table;
};

// A select over a table with joined tables (each under its effective name); rows come back as
// JoinedRow, read with the same table objects (or equal alias copies).
class JoinedSelect : public SelectClauses<JoinedSelect> {
public:
    JoinedSelect(DatabaseEngine* engine, const TableBase& from)
        : m_engine(engine)
    {
        m_plan.from = std::make_shared<TableBase>(from);
    }
    JoinedSelect& join(JoinKind kind, const TableBase& table, const Expr& on)
    {
        m_plan.joins.push_back({kind, std::make_shared<TableBase>(table), on});
        return *this;
    }
    JoinedSelect& leftJoin(const TableBase& table, const Expr& on) { return join(JoinKind::Left, table, on); }
    JoinedSelect& innerJoin(const TableBase& table, const Expr& on) { return join(JoinKind::Inner, table, on); }
    // An extra result column (an aggregate, say), read back with JoinedRow::value(name).
    JoinedSelect& addColumn(const Expr& e, const QString& name)
    {
        m_plan.extraColumns.emplace_back(e, name);
        return *this;
    }
    JoinedSelect& groupBy(std::vector<Expr> terms)
    {
        m_plan.groupBy = std::move(terms);
        return *this;
    }
    std::vector<JoinedRow> get() const;
    WatchSubscription watch(std::function<void(const std::vector<JoinedRow>&)> onRows) const;
    // The tables its rows come from (its own and the joined ones): a commit touching one of them
    // is what its watch hears.
    QStringList readTables() const { return m_plan.readTables(); }

private:
    DatabaseEngine* m_engine;
};

template <typename T>
SimpleSelect<T> DatabaseEngine::select(const T& table)
{
    return SimpleSelect<T>(this, table);
}

inline JoinedSelect DatabaseEngine::selectJoined(const TableBase& from)
{
    return JoinedSelect(this, from);
}

} // namespace db
