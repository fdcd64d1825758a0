#include "db/gst_report_sums.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/document_line_sums.h"
#include "db/gst_report_sums_tables.h"
#include "db/stock_movement_totals.h"
#include "db/tax_split_sql.h"

#include <nlohmann/json.hpp>

#include <QSet>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

// Reading the GST sums: a period's groups, the bill reports' party sums and the documents' rows.

namespace gst_report_sums {

using db::SqlValue;
using db::toSql;
using namespace tables;

namespace {

// A period split into the whole months the month sums give (month starts from `wholeFrom` to
// `wholeTo`; none when `wholeFrom` > `wholeTo`) and the part-months at its ends, which the
// documents' own rows give.
struct Span {
    qint64 wholeFrom = 1;
    qint64 wholeTo = 0;
    std::vector<std::pair<qint64, qint64>> parts;
    int offset = 0; // the sums' month offset the split was made with
};

Span spanOf(qint64 first, qint64 last, int offset)
{
    const qint64 firstMonth = stock_totals::bucketStart(first, offset);
    const qint64 lastMonth = stock_totals::bucketStart(last, offset);
    const bool headWhole = first == firstMonth;
    const bool tailWhole = last == stock_totals::nextBucketStart(lastMonth, offset) - 1;
    Span span;
    span.offset = offset;
    span.wholeFrom = headWhole ? firstMonth : stock_totals::nextBucketStart(firstMonth, offset);
    span.wholeTo = tailWhole ? lastMonth : lastMonth - 1;
    if (firstMonth == lastMonth) {
        if (!(headWhole && tailWhole)) {
            span.parts.emplace_back(first, last);
            span.wholeFrom = 1;
            span.wholeTo = 0;
        }
    } else {
        if (!headWhole)
            span.parts.emplace_back(first, stock_totals::nextBucketStart(firstMonth, offset) - 1);
        if (!tailWhole)
            span.parts.emplace_back(lastMonth, last);
    }
    return span;
}

// The sums' month offset, the sums made first when the file lacks them; none when they cannot be
// made (no documents' tables).
std::optional<int> madeOffset(AppDatabase& database)
{
    if (const std::optional<int> stored = derived_store::storedOffset(database, store()))
        return stored;
    ensure(database);
    return derived_store::storedOffset(database, store());
}

// The split of [first, last] over the sums (made first when the file lacks them); none when the
// period is empty or the sums cannot be made (no documents' tables).
std::optional<Span> madeSpan(AppDatabase& database, qint64 first, qint64 last)
{
    if (first > last)
        return std::nullopt;
    const std::optional<int> stored = madeOffset(database);
    if (!stored)
        return std::nullopt;
    return spanOf(first, last, *stored);
}

// Groups in party (by its bytes), then rate key order.
struct GroupOrder {
    template <typename A, typename B>
    bool operator()(const std::pair<A, qint64>& a, const std::pair<B, qint64>& b) const
    {
        const int c = std::string_view(a.first).compare(std::string_view(b.first));
        return c < 0 || (c == 0 && a.second < b.second);
    }
};

struct GroupHash {
    using is_transparent = void;
    template <typename A>
    std::size_t operator()(const std::pair<A, qint64>& key) const
    {
        return std::hash<std::string_view>{}(std::string_view(key.first)) ^ (std::hash<qint64>{}(key.second) * 0x9e3779b97f4a7c15ULL);
    }
};

struct GroupEqual {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const std::pair<A, qint64>& a, const std::pair<B, qint64>& b) const
    {
        return a.second == b.second && std::string_view(a.first) == std::string_view(b.first);
    }
};

// The values of a statement over one side, company and kind of documents dated within [first,
// last], then the party when one is asked for.
std::vector<SqlValue> periodArgs(Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last, const std::optional<QString>& partyId)
{
    std::vector<SqlValue> args{qint64(int(side)), toSql(companyId), kind, first, last};
    if (partyId)
        args.push_back(toSql(*partyId));
    return args;
}

} // namespace

qint64 storedSeconds(const QDateTime& moment)
{
    return moment.toMSecsSinceEpoch() / 1000;
}

std::vector<Group> read(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last,
                        const std::optional<QString>& partyId)
{
    std::vector<Group> out;
    // The sums stand for their sources: a file without one of them cannot give its figures.
    const QSet<QString> tables = derived_store::schemaNames(database, QStringLiteral("table"));
    for (const QString& source : store().sources)
        if (!tables.contains(source))
            throw db::DatabaseException(QStringLiteral("no such table: ") + source);
    const std::optional<Span> span = madeSpan(database, first, last);
    if (!span)
        return out;
    const auto& [wholeFrom, wholeTo, parts, offset] = *span;

    const SqlValue sideValue = qint64(int(side));
    // The one party's condition on the party column of `alias` (none for every party).
    const auto party = [&](const QString& alias) { return partyId ? QStringLiteral(" AND %1party_id = ?").arg(alias) : QString(); };
    std::vector<SqlValue> args{sideValue, toSql(companyId), kind, wholeFrom, wholeTo};
    if (partyId)
        args.push_back(toSql(*partyId));
    QString inner = QStringLiteral("SELECT party_id, rate_key, %1 FROM %2 WHERE side = ? AND company_id = ? AND kind = ? AND month_start >= ? "
                                   "AND month_start <= ?%3")
                        .arg(figureList(), kMonths, party(QString()));
    for (const auto& [from, to] : parts) {
        inner += QStringLiteral(" UNION ALL SELECT d.party_id, r.rate_key, %1 FROM %2 d JOIN %3 r ON r.side = d.side AND r.document_id = d.document_id "
                                "WHERE d.side = ? AND d.company_id = ? AND d.kind = ? AND d.order_date >= ? AND d.order_date <= ?%4")
                     .arg(figureList(QStringLiteral("r.")), kDocuments, kRates, party(QStringLiteral("d.")));
        args.insert(args.end(), {sideValue, toSql(companyId), kind, from, to});
        if (partyId)
            args.push_back(toSql(*partyId));
    }
    // Added up here, in party (as the file orders text: by its bytes) and rate order: a grouping
    // in the statement sorts every row through a temporary b-tree, an allocation a row under the
    // cipher's memory security. A group already met is found by the row's own bytes; the groups
    // are put in order once, at the end.
    // Each month's rows come in party and rate order, mostly the same groups month after month:
    // a group remembers the one that followed it last, and a row of that group is taken without
    // looking it up.
    struct Sums {
        Figures figures;
        std::pair<const std::pair<std::string, qint64>, Sums>* next = nullptr;
    };
    using Entry = std::pair<const std::pair<std::string, qint64>, Sums>;
    std::unordered_map<std::pair<std::string, qint64>, Sums, GroupHash, GroupEqual> groups;
    Entry* previous = nullptr;
    database.customSelectEach(inner, args, [&](const db::RowView& r) {
        const std::pair<std::string_view, qint64> key{r.utf8(0), r.integer(1)};
        Entry* entry = previous && previous->second.next && GroupEqual{}(previous->second.next->first, key) ? previous->second.next : nullptr;
        if (!entry) {
            auto it = groups.find(key);
            if (it == groups.end())
                it = groups.emplace(std::pair<std::string, qint64>{std::string(key.first), key.second}, Sums{}).first;
            entry = &*it;
            if (previous)
                previous->second.next = entry;
        }
        previous = entry;
        const auto figures = figuresOf(entry->second.figures);
        for (int i = 0; i < kFigureCount; ++i)
            *figures[std::size_t(i)] += r.integer(2 + i);
    });
    std::vector<const Entry*> ordered;
    ordered.reserve(groups.size());
    for (const auto& entry : groups)
        ordered.push_back(&entry);
    std::sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return GroupOrder{}(a->first, b->first); });
    out.reserve(ordered.size());
    for (const auto* entry : ordered) {
        Group g;
        g.partyId = QString::fromStdString(entry->first.first);
        g.rateKey = entry->first.second;
        g.figures = entry->second.figures;
        out.push_back(std::move(g));
    }
    return out;
}

Tax taxOf(const Figures& f, bool interState)
{
    Tax t;
    t.igstP = f.igstP + (interState ? f.otherTaxP : 0);
    t.cgstP = f.cgstP + (interState ? 0 : f.otherCgstP);
    t.sgstP = f.sgstP + (interState ? 0 : f.otherSgstP);
    t.cessP = f.cessP;
    return t;
}

std::vector<bool> interStates(AppDatabase& database, const std::vector<QString>& partyIds, const QString& companyState)
{
    std::vector<bool> out(partyIds.size(), false);
    if (partyIds.empty())
        return out;
    nlohmann::json ids = nlohmann::json::array();
    std::unordered_map<QString, std::vector<std::size_t>> positions;
    for (std::size_t i = 0; i < partyIds.size(); ++i) {
        if (partyIds[i].isEmpty())
            continue;
        auto& at = positions[partyIds[i]];
        if (at.empty())
            ids.push_back(partyIds[i].toStdString());
        at.push_back(i);
    }
    if (ids.empty())
        return out;
    const QString sql = QStringLiteral("SELECT pa.id, (SELECT a.state_id FROM party_addresses a WHERE a.party_id = pa.id AND a.address_type = 1 "
                                       "AND a.deleted_at IS NULL AND TRIM(COALESCE(a.state_id, '')) <> '' ORDER BY a.rowid LIMIT 1) AS state_id "
                                       "FROM parties pa WHERE pa.id IN (SELECT value FROM json_each(?))");
    database.customSelectEach(sql, {toSql(QString::fromStdString(ids.dump()))}, [&](const db::RowView& r) {
        const auto it = positions.find(r.text(0));
        if (it == positions.end())
            return;
        const bool inter = tax_split_sql::isInterState(r.text(1), companyState);
        for (std::size_t i : it->second)
            out[i] = inter;
    });
    return out;
}

void documentRates(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last, bool unreadableOnly,
                   const std::function<void(const DocumentRow&)>& onRow, const std::optional<QString>& partyId)
{
    if (first > last)
        return;
    madeOffset(database);
    // The few number prefixes are read once rather than looked up for each of a year's documents,
    // each kept as a number shows it (none when blank) and found by a row's own bytes.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
    };
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> prefixes;
    database.customSelectEach(QStringLiteral("SELECT id, prefix FROM prefix_settings"), {}, [&](const db::RowView& r) {
        const QString prefix = r.text(1);
        prefixes.emplace(std::string(r.utf8(0)), prefix.trimmed().isEmpty() ? std::string() : prefix.toStdString());
    });
    const QString sql = QStringLiteral("SELECT d.order_no, d.prefix_id, r.rate_key, r.unreadable, d.doc_key FROM %1 d INDEXED BY %2 "
                                       "JOIN %3 r ON r.side = d.side AND r.document_id = d.document_id "
                                       "WHERE d.side = ? AND d.company_id = ? AND d.kind = ? "
                                       "AND d.order_date >= ? AND d.order_date <= ?%6 AND r.rate_key <> %4%5 ORDER BY d.order_date, d.doc_key")
                            .arg(kDocuments, kByDate, kRates, QString::number(kDocumentRow),
                                 unreadableOnly ? QStringLiteral(" AND r.unreadable > 0") : QString(),
                                 partyId ? QStringLiteral(" AND d.party_id = ?") : QString());
    // A document's rows come together: its number is made once, for its first, in one allocation
    // (the prefix's and the number's bytes put together first).
    DocumentRow row;
    bool any = false;
    std::string bytes;
    database.customSelectEach(sql, periodArgs(side, companyId, kind, first, last, partyId), [&](const db::RowView& r) {
        const qint64 documentKey = r.integer(4);
        if (!any || row.documentKey != documentKey) {
            any = true;
            row.documentKey = documentKey;
            const std::string_view orderNo = r.utf8(0);
            const auto found = r.isNull(1) ? prefixes.end() : prefixes.find(r.utf8(1));
            if (found == prefixes.end() || found->second.empty()) {
                row.number = QString::fromUtf8(orderNo.data(), qsizetype(orderNo.size()));
            } else {
                bytes.assign(found->second).append(orderNo);
                row.number = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
            }
        }
        row.rateKey = r.integer(2);
        row.unreadableLines = r.integer(3);
        onRow(row);
    });
}

std::vector<RowStretch> rowStretches(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last,
                                     const std::optional<QString>& partyId)
{
    std::vector<RowStretch> out;
    const std::optional<Span> span = madeSpan(database, first, last);
    if (!span)
        return out;
    const auto& [wholeFrom, wholeTo, parts, offset] = *span;
    const QString party = partyId ? QStringLiteral(" AND party_id = ?") : QString();
    const auto argsOf = [&](qint64 from, qint64 to) { return periodArgs(side, companyId, kind, from, to, partyId); };
    // Whole months: each party's sums of the month added up here.
    std::map<qint64, RowStretch> months;
    database.customSelectEach(QStringLiteral("SELECT month_start, documents, shown_rows FROM %1 WHERE side = ? AND company_id = ? AND kind = ? "
                                             "AND month_start >= ? AND month_start <= ?%2")
                                  .arg(kBillMonths, party),
                              argsOf(wholeFrom, wholeTo), [&](const db::RowView& r) {
                                  const qint64 month = r.integer(0);
                                  // A month's end is worked out once, for its first party's row.
                                  const auto [at, fresh] = months.try_emplace(month);
                                  RowStretch& s = at->second;
                                  if (fresh) {
                                      s.first = month;
                                      s.last = stock_totals::nextBucketStart(month, offset) - 1;
                                  }
                                  s.documents += r.integer(1);
                                  s.rows += r.integer(2);
                              });
    for (const auto& [month, s] : months)
        if (s.documents > 0)
            out.push_back(s);
    // The part-months at the ends from the documents' rows (the date index holds what they need).
    for (const auto& [from, to] : parts) {
        RowStretch s{from, to, 0, 0};
        database.customSelectEach(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(shown_rows), 0) FROM %1 INDEXED BY %2 WHERE side = ? "
                                                 "AND company_id = ? AND kind = ? AND order_date >= ? AND order_date <= ?%3")
                                      .arg(kDocuments, kByDate, party),
                                  argsOf(from, to), [&](const db::RowView& r) {
                                      s.documents = r.integer(0);
                                      s.rows = r.integer(1);
                                  });
        if (s.documents > 0)
            out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const RowStretch& a, const RowStretch& b) { return a.first < b.first; });
    return out;
}

std::vector<DocumentRows> documentRows(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last,
                                       const std::optional<QString>& partyId)
{
    std::vector<DocumentRows> out;
    if (first > last)
        return out;
    madeOffset(database);
    const QString sql = QStringLiteral("SELECT doc_key, shown_rows FROM %1 INDEXED BY %2 WHERE side = ? AND company_id = ? AND kind = ? "
                                       "AND order_date >= ? AND order_date <= ?%3 ORDER BY order_date, doc_key")
                            .arg(kDocuments, kByDate, partyId ? QStringLiteral(" AND party_id = ?") : QString());
    database.customSelectEach(sql, periodArgs(side, companyId, kind, first, last, partyId), [&](const db::RowView& r) { out.push_back({r.integer(0), r.integer(1)}); });
    return out;
}

std::optional<std::vector<PartyBills>> billSums(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first,
                                                qint64 last)
{
    // A file without the documents' tables, or whose sums cannot be made, is read another way.
    const QSet<QString> tables = derived_store::schemaNames(database, QStringLiteral("table"));
    for (const QString& source : store().sources)
        if (!tables.contains(source))
            return std::nullopt;
    const std::optional<int> stored = madeOffset(database);
    if (!stored)
        return std::nullopt;
    std::vector<PartyBills> out;
    if (first > last)
        return out;
    const auto [wholeFrom, wholeTo, parts, offset] = spanOf(first, last, *stored);

    const SqlValue sideValue = qint64(int(side));
    std::vector<SqlValue> args{sideValue, toSql(companyId), kind, wholeFrom, wholeTo};
    QString sql = QStringLiteral("SELECT party_id, documents, %1 FROM %2 WHERE side = ? AND company_id = ? AND kind = ? AND month_start >= ? "
                                 "AND month_start <= ?")
                      .arg(billColumns(), kBillMonths);
    for (const auto& [from, to] : parts) {
        sql += QStringLiteral(" UNION ALL SELECT party_id, 1, %1 FROM %2 INDEXED BY %3 WHERE side = ? AND company_id = ? AND kind = ? "
                              "AND order_date >= ? AND order_date <= ?")
                   .arg(billColumns(), kDocuments, kByDate);
        args.insert(args.end(), {sideValue, toSql(companyId), kind, from, to});
    }
    // Added up per party here: a grouping in the statement sorts every row through a temporary
    // b-tree, an allocation a row under the cipher's memory security.
    std::unordered_map<QString, std::size_t> at;
    const int lineSums = int(document_line_sums::columnNames().size());
    database.customSelectEach(sql, args, [&](const db::RowView& r) {
        const QString party = r.text(0);
        auto found = at.find(party);
        if (found == at.end()) {
            found = at.emplace(party, out.size()).first;
            out.push_back(PartyBills{party, 0, 0.0, {}});
        }
        PartyBills& p = out[found->second];
        p.documents += r.integer(1);
        p.totalAmount += r.real(2);
        for (int i = 0; i < lineSums; ++i)
            document_line_sums::figure(p.sums, i) += r.integer(3 + i);
    });
    return out;
}

} // namespace gst_report_sums
