/*
 * Reads the lines and charges of sale or purchase documents for the GST reports and hands them
 * over with their tax resolved into paise of IGST, CGST, SGST and, for lines, cess. Documents are
 * chosen by a DocumentFilter over a period or by their rowids; both ways meet in eachLine for
 * lines and in chargesOf for charges. The caller brings the InterStates map, which settles the
 * kind of tax where no stored split does. The conditions call the documents table `s`, and their
 * values must be bound in the order of the question marks.
 */
#include "repositories/gst_report_sql.h"

#include "db/tax_split_sql.h"

#include <QHash>

#include <string>
#include <string_view>

#include <algorithm>

namespace gst_report_sql {

const Side kSales{"sales", "sale_items", "sale_id", "customer_id"};
const Side kPurchases{"purchases", "purchase_items", "purchase_id", "vendor_id"};

QString DocumentFilter::sql() const
{
    QString f = QStringLiteral("s.company_id = ? AND s.type = ? AND s.deleted_at IS NULL AND s.order_date >= ? AND s.order_date <= ?");
    if (partyId)
        f += QStringLiteral(" AND s.%1 = ?").arg(QLatin1String(side.party));
    return f;
}

std::vector<db::SqlValue> DocumentFilter::args(const QDateTime& from, const QDateTime& to) const
{
    // Follows the order of the placeholders in sql(): company, type, the two dates, then the party
    // if there is one. A change to one needs the same change in the other.
    std::vector<db::SqlValue> a{db::toSql(companyId), db::toSql(type), db::toSql(from), db::toSql(to)};
    if (partyId)
        a.push_back(db::toSql(*partyId));
    return a;
}

// For reading on from a known document in order of date, then rowid; its values come from
// argsAfter. After date 100 and rowid 7, rowid 8 of date 100 and rowid 3 of date 101 are still to
// come, while rowid 7 of date 100 is not read twice.
QString DocumentFilter::sqlAfter() const
{
    // The date bound keeps the read a range of the date index; the rowid settles the one date.
    return sql() + QStringLiteral(" AND (s.order_date > ? OR s.rowid > ?)");
}

std::vector<db::SqlValue> DocumentFilter::argsAfter(const db::SqlValue& afterDate, qint64 afterKey, const QDateTime& to) const
{
    // The last date read takes the place of the period's start, and comes again behind the
    // optional party for the condition that sqlAfter appends.
    std::vector<db::SqlValue> a{db::toSql(companyId), db::toSql(type), afterDate, db::toSql(to)};
    if (partyId)
        a.push_back(db::toSql(*partyId));
    a.push_back(afterDate);
    a.push_back(afterKey);
    return a;
}

// One row for each party with a live address of type 1: a filled state ranks before a blank one,
// then the lowest rowid wins. Of rowid 4 with a blank state and rowid 9 with a filled one, 9 is
// taken.
QString billingStates()
{
    return QStringLiteral(
        "(SELECT party_id, state_id FROM (SELECT a.party_id, a.state_id, ROW_NUMBER() OVER (PARTITION BY a.party_id "
        "ORDER BY CASE WHEN TRIM(COALESCE(a.state_id, '')) <> '' THEN 0 ELSE 1 END, a.rowid) AS n "
        "FROM party_addresses a WHERE a.address_type = 1 AND a.deleted_at IS NULL) WHERE n = 1)");
}

// The same choice for a single party, as a subquery that gives NULL where no state is filled.
// partySql is pasted into the text, so it must be an SQL expression such as pa.id, not a value.
QString billingStateOf(const QString& partySql)
{
    return QStringLiteral("(SELECT a.state_id FROM party_addresses a WHERE a.party_id = %1 AND a.address_type = 1 AND a.deleted_at IS NULL "
                          "AND TRIM(COALESCE(a.state_id, '')) <> '' ORDER BY a.rowid LIMIT 1)")
        .arg(partySql);
}

std::unordered_map<qint64, Party> readParties(AppDatabase& db, const std::vector<qint64>& keys)
{
    std::unordered_map<qint64, Party> out;
    if (keys.empty())
        return out;
    // The keys travel as one JSON text, so the statement has one placeholder for any number of
    // them. The left join keeps a party without a known state; a key without a party gets no entry
    // in the map.
    const QString sql = QStringLiteral("SELECT p.party_key, p.name, p.business_name, p.gstin, p.state_id, st.name AS state_name FROM "
                                       "(SELECT pa.rowid AS party_key, pa.name, pa.business_name, pa.gstin, %1 AS state_id FROM parties pa "
                                       "WHERE pa.rowid IN (SELECT value FROM json_each(?))) p LEFT JOIN states st ON st.id = p.state_id")
                            .arg(billingStateOf(QStringLiteral("pa.id")));
    for (const db::ResultRow& r : db.customSelect(sql, {db::toSql(keyList(keys))})) {
        Party party;
        party.name = r.readText(QStringLiteral("name"));
        if (!r.isNull(QStringLiteral("business_name")))
            party.businessName = r.readText(QStringLiteral("business_name"));
        party.gstin = r.readText(QStringLiteral("gstin"));
        party.stateId = r.readText(QStringLiteral("state_id"));
        party.stateName = r.readText(QStringLiteral("state_name"));
        out.emplace(r.readInt(QStringLiteral("party_key")), std::move(party));
    }
    return out;
}

QString documentNumber(const QString& prefix, const QString& orderNo)
{
    // A prefix of spaces alone is dropped, any other is kept as written: "INV-" and "12" give
    // "INV-12".
    return prefix.trimmed().isEmpty() ? orderNo : prefix + orderNo;
}

// Writes the keys as a JSON array for json_each: 3 and 17 give [3,17], no keys give [].
QString keyList(const std::vector<qint64>& keys)
{
    QString out;
    out.reserve(int(keys.size()) * 8 + 2);
    out += QLatin1Char('[');
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += QString::number(keys[i]);
    }
    out += QLatin1Char(']');
    return out;
}

namespace {

bool interOf(const InterStates& interStates, qint64 documentKey)
{
    const auto it = interStates.find(documentKey);
    // A document missing from the map counts as supply within the state.
    return it != interStates.end() && it->second;
}

} // namespace

namespace {

// The columns and joins every read of lines shares: doc_key, [item_key,] quantity, taxable_p, t,
// tax, pct, ordered by document (date, then rowid) and the lines' order.
QString lineSql(const Side& side, bool withItems, const QString& condition)
{
    // The item join is a left one, so a line whose product has no item is still read.
    return QStringLiteral("SELECT s.rowid AS doc_key%1, l.quantity AS quantity, %2 AS taxable_p, l.tax_rate AS t, "
                          "l.total_tax AS tax, l.tax_percentage AS pct FROM %3 s JOIN %4 l ON l.%5 = s.id AND l.deleted_at IS NULL%6 "
                          "WHERE %7 ORDER BY s.order_date, s.rowid, l.rowid")
        .arg(withItems ? QStringLiteral(", i.rowid AS item_key") : QString(), tax_split_sql::paise(QStringLiteral("l.taxable_amount")),
             QLatin1String(side.documents), QLatin1String(side.lines), QLatin1String(side.link),
             withItems ? QStringLiteral(" LEFT JOIN items i ON i.id = l.product_id") : QString(), condition);
}

// Runs the line statement once per set of values and hands over each line, its tax resolved.
void eachLine(AppDatabase& db, const QString& sql, const std::vector<std::vector<db::SqlValue>>& runs, bool withItems,
              const InterStates& interStates, const std::function<void(const Line&)>& onLine)
{
    // Parsed once per distinct text (NULL reads as the empty text, which is no more readable).
    struct TextHash {
        using is_transparent = void;
        // Together with is_transparent and equal_to, lets the map be searched with a view, so no
        // string is made for a text already parsed.
        std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
    };
    std::unordered_map<std::string, std::optional<tax_split_sql::Split>, TextHash, std::equal_to<>> parsed;
    // With items, item_key takes position 1 and moves the later columns up by one: quantity is at
    // 2 instead of 1.
    const int o = withItems ? 1 : 0;
    // The lines come in document order: each document's supply is looked up once.
    std::optional<qint64> lastDocument;
    bool lastInter = false;
    // By position: doc_key, [item_key,] quantity, taxable_p, t, tax, pct.
    const auto onRow = [&](const db::RowView& r) {
        Line l;
        l.documentKey = r.integer(0);
        if (lastDocument != l.documentKey) {
            lastDocument = l.documentKey;
            lastInter = interOf(interStates, l.documentKey);
        }
        if (withItems && !r.isNull(1))
            l.itemKey = r.integer(1);
        l.quantity = r.real(1 + o);
        l.taxableP = r.integer(2 + o);
        const std::string_view text = r.utf8(3 + o);
        auto it = parsed.find(text);
        if (it == parsed.end())
            it = parsed.emplace(std::string(text), tax_split_sql::parse(QString::fromUtf8(text.data(), qsizetype(text.size())))).first;
        const tax_split_sql::LineTax tax = tax_split_sql::resolveParsed(it->second, r.real(4 + o), r.real(5 + o), lastInter);
        l.rate = tax.rate;
        l.igstP = tax_split_sql::paiseOf(tax.igst);
        l.cgstP = tax_split_sql::paiseOf(tax.cgst);
        l.sgstP = tax_split_sql::paiseOf(tax.sgst);
        l.cessP = tax_split_sql::paiseOf(tax.cess);
        l.readable = tax.readable;
        onLine(l);
    };
    for (const std::vector<db::SqlValue>& args : runs)
        db.customSelectEach(sql, args, onRow);
}

// Tests nothing but the rowid: company, type and deletion must have been settled when the keys
// were chosen.
const QString kKeyCondition = QStringLiteral("s.rowid IN (SELECT value FROM json_each(?))");

} // namespace

void forEachLine(AppDatabase& db, const DocumentFilter& filter, const QDateTime& from, const QDateTime& to, bool withItems,
                 const InterStates& interStates, const std::function<void(const Line&)>& onLine)
{
    // A month at a time keeps each statement's temporary sort small on a busy year.
    std::vector<std::vector<db::SqlValue>> runs;
    // Both bounds are included, so each run ends a second before the next begins and no document
    // is read twice; this counts on dates kept to the second. From 10 January to 5 March, each at
    // midnight, gives 10 January to 9 February 23:59:59, then 10 February to 5 March. A start
    // after the end gives no run.
    for (QDateTime start = from; start <= to; start = start.addMonths(1))
        runs.push_back(filter.args(start, std::min(start.addMonths(1).addSecs(-1), to)));
    eachLine(db, lineSql(filter.side, withItems, filter.sql()), runs, withItems, interStates, onLine);
}

void forEachLineOf(AppDatabase& db, const Side& side, const std::vector<qint64>& documentKeys, bool withItems,
                   const InterStates& interStates, const std::function<void(const Line&)>& onLine)
{
    if (documentKeys.empty())
        return;
    eachLine(db, lineSql(side, withItems, kKeyCondition), {{db::toSql(keyList(documentKeys))}}, withItems, interStates, onLine);
}

namespace {

std::vector<Charge> chargesOf(AppDatabase& db, const Side& side, const QString& condition, const std::vector<db::SqlValue>& args,
                              const InterStates& interStates)
{
    // An untaxed charge still brings its amount, but at rate 0 and without tax, whatever its row
    // holds.
    const QString sql = QStringLiteral("SELECT s.rowid AS doc_key, c.name AS name, %1 AS taxable_p, "
                                       "(CASE WHEN c.is_taxable THEN c.tax_rate ELSE 0 END) AS rate, "
                                       "(CASE WHEN c.is_taxable THEN c.tax_amount ELSE 0 END) AS tax FROM %2 s "
                                       "JOIN additional_charges c ON c.%3 = s.id AND c.deleted_at IS NULL WHERE %4 ORDER BY s.order_date, s.rowid, c.rowid")
                            .arg(tax_split_sql::paise(QStringLiteral("c.amount")), QLatin1String(side.documents),
                                 QLatin1String(side.link), condition);
    std::vector<Charge> out;
    for (const db::ResultRow& r : db.customSelect(sql, args)) {
        Charge c;
        c.documentKey = r.readInt(QStringLiteral("doc_key"));
        c.name = r.readText(QStringLiteral("name"));
        c.taxableP = r.readInt(QStringLiteral("taxable_p"));
        c.rate = r.readReal(QStringLiteral("rate"));
        // No split is read for a charge, so its tax goes by the supply alone: IGST between states,
        // CGST and SGST within one.
        const tax_split_sql::LineTax tax = tax_split_sql::fallback(r.readReal(QStringLiteral("tax")), interOf(interStates, c.documentKey));
        c.igstP = tax_split_sql::paiseOf(tax.igst);
        c.cgstP = tax_split_sql::paiseOf(tax.cgst);
        c.sgstP = tax_split_sql::paiseOf(tax.sgst);
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace

std::vector<Charge> readCharges(AppDatabase& db, const DocumentFilter& filter, const QDateTime& from, const QDateTime& to,
                                const InterStates& interStates)
{
    return chargesOf(db, filter.side, filter.sql(), filter.args(from, to), interStates);
}

std::vector<Charge> readChargesOf(AppDatabase& db, const Side& side, const std::vector<qint64>& documentKeys, const InterStates& interStates)
{
    if (documentKeys.empty())
        return {};
    return chargesOf(db, side, kKeyCondition, {db::toSql(keyList(documentKeys))}, interStates);
}

} // namespace gst_report_sql
