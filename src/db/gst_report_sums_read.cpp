#include "db/gst_report_sums.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/document_line_sums.h"
#include "db/gst_report_sums_tables.h"
#include "db/stock_movement_totals.h"
#include "db/tax_split_sql.h"
#include "models/json_text.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory_resource>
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

// Texts found by their bytes (a row's own bytes look up a kept text).
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
};
template <typename Value>
using ByText = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// A group's key: the place of its party (among those met) and its rate key.
struct GroupKey {
    std::uint32_t party = 0;
    qint64 rateKey = 0;
    bool operator==(const GroupKey&) const = default;
};
struct GroupKeyHash {
    std::size_t operator()(const GroupKey& k) const { return std::hash<qint64>{}(k.rateKey) * 0x9e3779b97f4a7c15ULL ^ k.party; }
};

// ASCII text's bytes appended to `out` (true), or nothing (false).
bool appendAscii(QStringView text, std::string& out)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    const std::size_t at = out.size();
    out.resize(at + std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        out[at + std::size_t(i)] = char(text[i].unicode());
    return true;
}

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
    if (const std::optional<qsizetype> missing = derived_store::firstMissingTable(database, store().sources))
        throw db::DatabaseException(QStringLiteral("no such table: ") + store().sources[*missing]);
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
    // cipher's memory security. A party is kept once, found by the row's own bytes, and a group
    // by its party's place and rate; the groups are put in order once, at the end.
    // Each month's rows come in party and rate order, mostly the same groups month after month:
    // a group remembers the one that followed it last, and a row of that group is taken without
    // looking it up.
    struct Sums {
        Figures figures;
        std::pair<const GroupKey, Sums>* next = nullptr;
    };
    using Entry = std::pair<const GroupKey, Sums>;
    // The parties and groups of one read are kept in blocks let go together, not a block each.
    std::pmr::monotonic_buffer_resource kept(std::size_t(64) << 10);
    std::pmr::unordered_map<std::pmr::string, std::uint32_t, TextHash, std::equal_to<>> partyAt(&kept);
    std::vector<std::string_view> partyBytes; // by place, the keys of partyAt
    std::pmr::unordered_map<GroupKey, Sums, GroupKeyHash> groups(&kept);
    Entry* previous = nullptr;
    database.customSelectEach(inner, args, [&](const db::RowView& r) {
        const std::string_view party = r.utf8(0);
        const qint64 rate = r.integer(1);
        Entry* entry = previous ? previous->second.next : nullptr;
        if (!entry || entry->first.rateKey != rate || partyBytes[entry->first.party] != party) {
            auto at = partyAt.find(party);
            if (at == partyAt.end()) {
                at = partyAt.emplace(party, std::uint32_t(partyBytes.size())).first;
                partyBytes.push_back(at->first);
            }
            entry = &*groups.try_emplace(GroupKey{at->second, rate}).first;
            if (previous)
                previous->second.next = entry;
        }
        previous = entry;
        const auto figures = figuresOf(entry->second.figures);
        for (int i = 0; i < kFigureCount; ++i)
            *figures[std::size_t(i)] += r.integer(2 + i);
    });
    // The parties in the order of their bytes, each made a text once (its groups share it).
    std::vector<std::uint32_t> byBytes(partyBytes.size());
    for (std::uint32_t i = 0; i < byBytes.size(); ++i)
        byBytes[i] = i;
    std::sort(byBytes.begin(), byBytes.end(), [&](std::uint32_t a, std::uint32_t b) { return partyBytes[a] < partyBytes[b]; });
    std::vector<std::uint32_t> rank(partyBytes.size());
    std::vector<QString> partyTexts(partyBytes.size());
    for (std::uint32_t i = 0; i < byBytes.size(); ++i) {
        rank[byBytes[i]] = i;
        const std::string_view bytes = partyBytes[byBytes[i]];
        partyTexts[byBytes[i]] = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    std::vector<const Entry*> ordered;
    ordered.reserve(groups.size());
    for (const auto& entry : groups)
        ordered.push_back(&entry);
    std::sort(ordered.begin(), ordered.end(), [&](const Entry* a, const Entry* b) {
        const std::uint32_t ra = rank[a->first.party];
        const std::uint32_t rb = rank[b->first.party];
        return ra < rb || (ra == rb && a->first.rateKey < b->first.rateKey);
    });
    out.reserve(ordered.size());
    for (const Entry* entry : ordered)
        out.push_back(Group{partyTexts[entry->first.party], entry->first.rateKey, entry->second.figures});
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
    // Each party once (the callers' lists repeat a party over its rates, next to each other), its
    // UTF-8 bytes kept in one buffer and the JSON list of them written out as the tree's dump
    // writes it.
    std::vector<std::size_t> distinctOf(partyIds.size());
    QHash<QStringView, std::size_t> seen;
    std::string bytes;
    std::vector<std::size_t> ends; // of each distinct party's bytes
    std::string ids = "[";
    for (std::size_t i = 0; i < partyIds.size(); ++i) {
        const QString& id = partyIds[i];
        if (id.isEmpty()) {
            distinctOf[i] = std::size_t(-1);
            continue;
        }
        if (i > 0 && distinctOf[i - 1] != std::size_t(-1) && partyIds[i - 1] == id) {
            distinctOf[i] = distinctOf[i - 1];
            continue;
        }
        const auto found = seen.constFind(QStringView(id));
        if (found != seen.constEnd()) {
            distinctOf[i] = *found;
            continue;
        }
        distinctOf[i] = ends.size();
        seen.insert(QStringView(id), ends.size());
        if (!appendAscii(id, bytes))
            bytes += id.toStdString();
        ends.push_back(bytes.size());
        if (ends.size() > 1)
            ids += ',';
        json_text::appendText(ids, id);
    }
    if (ends.empty())
        return out;
    ids += ']';
    // The distinct parties by their bytes, to find a result row's party without a text of it.
    std::vector<std::pair<std::string_view, std::size_t>> byBytes;
    byBytes.reserve(ends.size());
    for (std::size_t k = 0, from = 0; k < ends.size(); from = ends[k], ++k)
        byBytes.emplace_back(std::string_view(bytes.data() + from, ends[k] - from), k);
    std::sort(byBytes.begin(), byBytes.end());
    std::vector<char> inter(ends.size(), 0);
    // Whether a state (by its bytes; NULL reads as empty) is another than the company's, each state once.
    ByText<bool> interByState;
    const QString sql = QStringLiteral("SELECT pa.id, (SELECT a.state_id FROM party_addresses a WHERE a.party_id = pa.id AND a.address_type = 1 "
                                       "AND a.deleted_at IS NULL AND TRIM(COALESCE(a.state_id, '')) <> '' ORDER BY a.rowid LIMIT 1) AS state_id "
                                       "FROM parties pa WHERE pa.id IN (SELECT value FROM json_each(?))");
    database.customSelectEach(sql, {toSql(QString::fromStdString(ids))}, [&](const db::RowView& r) {
        const std::string_view id = r.utf8(0);
        const auto it = std::lower_bound(byBytes.begin(), byBytes.end(), id, [](const auto& e, std::string_view v) { return e.first < v; });
        if (it == byBytes.end() || it->first != id)
            return;
        const std::string_view state = r.utf8(1);
        auto known = interByState.find(state);
        if (known == interByState.end())
            known = interByState.emplace(std::string(state), tax_split_sql::isInterState(r.text(1), companyState)).first;
        inter[it->second] = known->second ? 1 : 0;
    });
    for (std::size_t i = 0; i < partyIds.size(); ++i)
        if (distinctOf[i] != std::size_t(-1))
            out[i] = inter[distinctOf[i]] != 0;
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
    ByText<std::string> prefixes;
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
    // A document's rows come together: its prefix is found once, for its first. The number's bytes
    // are the row's own (a column's text stays put while the others are read).
    DocumentRow row;
    bool any = false;
    database.customSelectEach(sql, periodArgs(side, companyId, kind, first, last, partyId), [&](const db::RowView& r) {
        const qint64 documentKey = r.integer(4);
        if (!any || row.documentKey != documentKey) {
            any = true;
            row.documentKey = documentKey;
            const auto found = r.isNull(1) ? prefixes.end() : prefixes.find(r.utf8(1));
            row.prefix = found == prefixes.end() ? std::string_view() : std::string_view(found->second);
        }
        row.orderNo = r.utf8(0);
        row.rateKey = r.integer(2);
        row.unreadableLines = r.integer(3);
        onRow(row);
    });
}

QString DocumentRow::number() const
{
    if (prefix.empty())
        return QString::fromUtf8(orderNo.data(), qsizetype(orderNo.size()));
    std::string bytes;
    bytes.reserve(prefix.size() + orderNo.size());
    bytes.append(prefix).append(orderNo);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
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
    if (derived_store::firstMissingTable(database, store().sources))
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
