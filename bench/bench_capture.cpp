// The statements the data layer runs while some work is done, made ready for their replay as
// plain statements: fresh ids and numbers, and the rowids and times moved to the replay's own.
#include "bench_paths.h"
#include "bench_replay.h"

#include "db/insert_follow_ups.h"
#include "db/stock_movement_rule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <map>
#include <set>

namespace benchpaths {

namespace {

bool isUuid(const QString& text)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return text.size() == 36 && uuid.match(text).hasMatch();
}

// The tables of a document's own rows, whose rowids the derived sums read (a replay's rows get
// rowids of their own). Their rowids run into the hundreds of thousands in the shop, far from the
// small whole numbers a statement binds otherwise (codes, counts).
const QSet<QString> kDocumentTables{QStringLiteral("sales"),           QStringLiteral("sale_items"),     QStringLiteral("sale_item_batches"),
                                    QStringLiteral("stock_transaction"), QStringLiteral("transactions"), QStringLiteral("additional_charges"),
                                    QStringLiteral("purchases"),       QStringLiteral("purchase_items"), QStringLiteral("purchase_item_batches")};

bool isInsert(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
}

} // namespace

std::vector<CapturedStatement> capture(AppDatabase& db, const std::function<void()>& work)
{
    pauseBetweenRuns();
    std::vector<CapturedStatement> seen;
    // An insert of a document's rows notes the rowids it wrote, read once it has run: the
    // derived sums' follow-ups and row hook name those rows by rowid, and a replay names its own.
    const auto noteRowids = [&] {
        if (seen.empty())
            return;
        CapturedStatement& last = seen.back();
        if (!kDocumentTables.contains(db::insert_follow_ups::insertTarget(last.sql)))
            return;
        const int changed = db.connection().library()->api().changes(db.connection().handle());
        if (changed <= 0)
            return;
        last.lastRowid = db.connection().lastInsertRowId();
        last.firstRowid = last.lastRowid - changed + 1;
    };
    db.connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>& args) {
        noteRowids();
        seen.push_back({sql, args});
    });
    work();
    noteRowids();
    db.connection().setStatementObserver({});
    // The sends a change hands over run after its caller has moved on: not part of its statements.
    endHandedSends();
    return seen;
}

std::vector<CapturedStatement> withFreshIds(const std::vector<CapturedStatement>& statements, const std::vector<QString>& madeIds)
{
    std::set<QString> existing;
    std::map<QString, QString> fresh;
    for (const QString& id : madeIds)
        if (!id.isEmpty())
            fresh.emplace(id, QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::vector<CapturedStatement> out = statements;
    for (auto& s : out) {
        const bool insert = isInsert(s.sql);
        for (auto& v : s.args) {
            const auto* text = std::get_if<QString>(&v);
            if (text && text->startsWith(QLatin1Char('['))) {
                // A list of ids (read by json_each) names the fresh rows too.
                const QJsonDocument list = QJsonDocument::fromJson(text->toUtf8());
                if (list.isArray()) {
                    QJsonArray renamed;
                    for (const QJsonValue& e : list.array()) {
                        const auto it = fresh.find(e.toString());
                        renamed.append(e.isString() && it != fresh.end() ? QJsonValue(it->second) : e);
                    }
                    v = QString::fromUtf8(QJsonDocument(renamed).toJson(QJsonDocument::Compact));
                }
                continue;
            }
            if (!text || !isUuid(*text) || existing.count(*text))
                continue;
            auto it = fresh.find(*text);
            if (it == fresh.end()) {
                if (!insert) {
                    existing.insert(*text);
                    continue;
                }
                it = fresh.emplace(*text, QUuid::createUuid().toString(QUuid::WithoutBraces)).first;
            }
            v = it->second;
        }
    }
    return out;
}

std::vector<CapturedStatement> withFreshText(std::vector<CapturedStatement> statements, const QString& made)
{
    if (made.isEmpty())
        return statements;
    static int replays = 0;
    const QString fresh = made + QStringLiteral("-R%1").arg(++replays);
    for (auto& s : statements)
        for (auto& v : s.args)
            if (const auto* text = std::get_if<QString>(&v); text && *text == made)
                v = fresh;
    return statements;
}

QString saleNumberOf(AppDatabase& db, const QString& saleId)
{
    const auto rows = db.customSelect(QStringLiteral("SELECT order_no FROM sales WHERE id = ?"), {db::toSql(saleId)});
    return rows.empty() ? QString() : rows.front().readText(QStringLiteral("order_no"));
}

RowidMoves::RowidMoves(qint64 timesFrom, qint64 timesUntil, qint64 timesBy)
    : m_timesFrom(timesFrom)
    , m_timesUntil(timesUntil)
    , m_timesBy(timesBy)
{
}

void RowidMoves::apply(CapturedStatement& s) const
{
    for (auto& v : s.args) {
        if (auto* n = std::get_if<qint64>(&v)) {
            *n = moved(*n);
            continue;
        }
        auto* text = std::get_if<QString>(&v);
        if (!text || !text->startsWith(QLatin1Char('[')))
            continue;
        const QJsonDocument list = QJsonDocument::fromJson(text->toUtf8());
        if (!list.isArray())
            continue;
        QJsonArray out;
        bool changed = false;
        for (const QJsonValue& e : list.array()) {
            if (e.isDouble() && e.toDouble() == double(qint64(e.toDouble()))) {
                const qint64 m = moved(qint64(e.toDouble()));
                changed = changed || m != qint64(e.toDouble());
                out.append(QJsonValue(m));
            } else {
                out.append(e);
            }
        }
        if (changed)
            v = QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
    }
}

std::map<QString, qint64> RowidMoves::foresee(PlainSql& plain, const std::vector<CapturedStatement>& part)
{
    std::map<QString, qint64> by;
    std::map<QString, qint64> leaves;
    for (const auto& s : part) {
        if (s.lastRowid < s.firstRowid)
            continue;
        const QString table = db::insert_follow_ups::insertTarget(s.sql);
        auto it = by.find(table);
        if (it == by.end()) {
            const qint64 next = plain.greatestRowid(table) + 1;
            it = by.emplace(table, next - s.firstRowid).first;
        }
        m_ranges.push_back({s.firstRowid, s.lastRowid, it->second});
        leaves[table] = s.lastRowid + it->second;
    }
    return leaves;
}

void RowidMoves::note(PlainSql& plain, const CapturedStatement& s)
{
    if (s.lastRowid < s.firstRowid)
        return;
    const qint64 last = plain.lastRowid();
    const qint64 count = plain.lastChanges();
    if (count != s.lastRowid - s.firstRowid + 1)
        return;
    m_ranges.push_back({s.firstRowid, s.lastRowid, last - count + 1 - s.firstRowid});
}

qint64 RowidMoves::movedRowid(qint64 n) const
{
    for (const Range& r : m_ranges)
        if (n >= r.first && n <= r.last)
            return n + r.by;
    return n;
}

qint64 RowidMoves::moved(qint64 n) const
{
    if (n <= stock_rule::kOrderKeyRowids)
        return movedRowid(n);
    const qint64 date = n / stock_rule::kOrderKeyRowids + stock_rule::kOrderKeyEpoch;
    const qint64 rowid = n % stock_rule::kOrderKeyRowids;
    if (date < m_timesFrom || date > m_timesUntil)
        return n;
    return (date + m_timesBy - stock_rule::kOrderKeyEpoch) * stock_rule::kOrderKeyRowids + movedRowid(rowid);
}

void moveTimes(std::vector<CapturedStatement>& statements, qint64 from, qint64 until, qint64 by)
{
    for (auto& s : statements)
        for (auto& v : s.args)
            if (auto* n = std::get_if<qint64>(&v); n && *n >= from && *n <= until)
                *n += by;
}

} // namespace benchpaths
