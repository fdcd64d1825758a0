#include "db/insert_follow_ups.h"

#include "db/database_engine.h"

#include <QStringView>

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

namespace {

// The white space of a statement's text as the library reads it (ASCII only).
bool isBlank(char16_t u)
{
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isLetter(char16_t u)
{
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool isNameUnit(char16_t u)
{
    return isLetter(u) || (u >= u'0' && u <= u'9') || u == u'_';
}

qsizetype skipBlanks(QStringView s, qsizetype at)
{
    while (at < s.size() && isBlank(s[at].unicode()))
        ++at;
    return at;
}

// Whether the upper-case ASCII `word` stands at `at`, in any case.
bool wordAt(QStringView s, qsizetype at, QLatin1StringView word)
{
    return at + word.size() <= s.size() && s.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The name after `INTO` at `at` (blanks, INTO, blanks, an optional `main.` and an optional quote,
// then letters, digits and underscores); empty when the text does not go on so.
QString nameAfterInto(QStringView s, qsizetype at)
{
    const qsizetype into = skipBlanks(s, at);
    if (into == at || !wordAt(s, into, QLatin1StringView("INTO")))
        return QString();
    const qsizetype name = skipBlanks(s, into + 4);
    if (name == into + 4)
        return QString();
    const auto nameFrom = [&](qsizetype from) {
        if (from < s.size() && s[from] == u'"')
            ++from;
        qsizetype to = from;
        while (to < s.size() && isNameUnit(s[to].unicode()))
            ++to;
        return s.mid(from, to - from).toString();
    };
    if (wordAt(s, name, QLatin1StringView("MAIN.")))
        if (QString table = nameFrom(name + 5); !table.isEmpty())
            return table;
    return nameFrom(name);
}

} // namespace

QString insertTarget(const QString& sql)
{
    // Read from the text's first words, as "INSERT|REPLACE [OR word] INTO [main.]["]name": a
    // statement's text is not read further (a save's insert texts run to thousands of units, and
    // a look-up by the whole text cost more than this).
    const QStringView s(sql);
    const qsizetype verb = skipBlanks(s, 0);
    qsizetype at = verb;
    if (wordAt(s, verb, QLatin1StringView("INSERT")))
        at += 6;
    else if (wordAt(s, verb, QLatin1StringView("REPLACE")))
        at += 7;
    else
        return QString();
    // "OR word" before INTO, when the text has it; else INTO at once.
    const qsizetype orAt = skipBlanks(s, at);
    if (orAt > at && wordAt(s, orAt, QLatin1StringView("OR"))) {
        const qsizetype word = skipBlanks(s, orAt + 2);
        qsizetype end = word;
        while (end < s.size() && isLetter(s[end].unicode()))
            ++end;
        if (word > orAt + 2 && end > word)
            if (QString table = nameAfterInto(s, end); !table.isEmpty())
                return table;
    }
    return nameAfterInto(s, at);
}

} // namespace db::insert_follow_ups
