#include "db/insert_follow_ups.h"

#include "db/database_engine.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>
#include <unordered_map>

namespace db::insert_follow_ups {

namespace {

struct InsertedRows {
    QString table;
    qint64 first;
    qint64 last;
};

struct State {
    std::unordered_map<QString, FollowUp> followUps;
    std::vector<InsertedRows> pending;
    // Tables whose inserts are not followed up now (FreshKeys), with how many hold each.
    std::unordered_map<QString, int> fresh;
    bool running = false;
};

std::unordered_map<const DatabaseEngine*, State>& states()
{
    static std::unordered_map<const DatabaseEngine*, State> s;
    return s;
}

State* stateOf(const DatabaseEngine& engine)
{
    auto& all = states();
    const auto found = all.find(&engine);
    return found == all.end() ? nullptr : &found->second;
}

} // namespace

void set(DatabaseEngine& engine, const QString& table, FollowUp followUp)
{
    State& s = states()[&engine];
    if (followUp)
        s.followUps[table] = std::move(followUp);
    else
        s.followUps.erase(table);
}

bool has(const DatabaseEngine& engine, const QString& table)
{
    const State* s = stateOf(engine);
    return s && s->followUps.count(table) > 0 && s->fresh.count(table) == 0;
}

FreshKeys::FreshKeys(DatabaseEngine& engine, QString table)
    : m_engine(engine)
    , m_table(std::move(table))
{
    ++states()[&m_engine].fresh[m_table];
}

FreshKeys::~FreshKeys()
{
    State* s = stateOf(m_engine);
    if (!s)
        return;
    const auto it = s->fresh.find(m_table);
    if (it != s->fresh.end() && --it->second <= 0)
        s->fresh.erase(it);
}

bool running(const DatabaseEngine& engine)
{
    const State* s = stateOf(engine);
    return s && s->running;
}

void noteInserted(DatabaseEngine& engine, const QString& table, qint64 first, qint64 last)
{
    State* s = stateOf(engine);
    if (!s || first > last)
        return;
    // The rows join the last range of their table when they follow it: a document written line,
    // movement, line, movement... keeps one range per table.
    for (auto r = s->pending.rbegin(); r != s->pending.rend(); ++r) {
        if (r->table != table)
            continue;
        if (r->last != std::numeric_limits<qint64>::max() && first == r->last + 1) {
            r->last = last;
            return;
        }
        break;
    }
    s->pending.push_back({table, first, last});
}

void runPending(DatabaseEngine& engine)
{
    State* s = stateOf(engine);
    if (!s || s->pending.empty() || s->running)
        return;
    // Taken first: a failing follow-up fails its transaction and is not run again.
    std::vector<InsertedRows> rows = std::move(s->pending);
    s->pending.clear();
    s->running = true;
    try {
        for (const InsertedRows& r : rows)
            if (const auto f = s->followUps.find(r.table); f != s->followUps.end())
                f->second(r.first, r.last);
    } catch (...) {
        s->running = false;
        throw;
    }
    s->running = false;
}

void beforeStatement(DatabaseEngine& engine, const QString& insertTable)
{
    State* s = stateOf(engine);
    if (!s || s->pending.empty() || s->running)
        return;
    // An insert into a followed table waits with the others: no follow-up reads or writes the
    // rows of another followed table, so their order among these inserts does not matter.
    if (!insertTable.isEmpty() && s->followUps.count(insertTable) > 0)
        return;
    runPending(engine);
}

void discardPending(DatabaseEngine& engine)
{
    if (State* s = stateOf(engine))
        s->pending.clear();
}

void forget(DatabaseEngine& engine)
{
    states().erase(&engine);
}

int executeInsert(DatabaseEngine& engine, const QString& table, const QString& sql, const std::vector<SqlValue>& args, qint64 rows)
{
    if (!has(engine, table) || !engine.inTransaction())
        return engine.customStatement(sql, args, {table});
    beforeStatement(engine, table);
    SqliteConnection& c = engine.connection();
    if (rows == 1) {
        const int changes = c.execute(sql, args);
        engine.markTablesUpdated({table});
        if (changes > 0)
            noteInserted(engine, table, c.lastInsertRowId(), c.lastInsertRowId());
        return changes;
    }
    // A statement of many rows ("OR FAIL") that fails keeps the rows before the failing one: they
    // are followed up like the others, found above the table's greatest rowid before it.
    const QString greatest = QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM \"%1\"").arg(table);
    const auto top = [&] {
        const SqlValue v = c.queryValue(greatest);
        return std::holds_alternative<qint64>(v) ? std::get<qint64>(v) : qint64(0);
    };
    const qint64 before = top();
    int changes = 0;
    try {
        changes = c.execute(sql, args);
    } catch (...) {
        engine.markTablesUpdated({table});
        noteInserted(engine, table, before + 1, top());
        throw;
    }
    engine.markTablesUpdated({table});
    if (changes > 0)
        noteInserted(engine, table, c.lastInsertRowId() - rows + 1, c.lastInsertRowId());
    return changes;
}

QString insertTarget(const QString& sql)
{
    // Most statements that come here are updates and selects: a first word that begins with a
    // plain letter other than I or R cannot be an insert, and is told without the pattern.
    for (const QChar c : sql) {
        if (c.isSpace())
            continue;
        const char16_t u = c.unicode();
        const bool letter = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (letter && u != u'I' && u != u'i' && u != u'R' && u != u'r')
            return QString();
        break;
    }
    // The same few insert texts come again and again (a save writes the same shapes): each is
    // read with the pattern once per thread.
    thread_local QHash<QString, QString> known;
    if (const auto found = known.constFind(sql); found != known.constEnd())
        return *found;
    static const QRegularExpression insert(QStringLiteral("^\\s*(?:INSERT|REPLACE)(?:\\s+OR\\s+[A-Za-z]+)?\\s+INTO\\s+(?:main\\.)?\"?([A-Za-z_0-9]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(sql);
    const QString target = m.hasMatch() ? m.captured(1) : QString();
    // Texts of many shapes (bulk inserts of varying row counts) are not all kept.
    if (known.size() >= 512)
        known.clear();
    known.insert(sql, target);
    return target;
}

} // namespace db::insert_follow_ups
