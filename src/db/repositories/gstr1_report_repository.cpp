/*
 * Builds the GSTR-1 report of one company and period from the sales table, bills first and then
 * returns, each as a section of its own. For a section, readSection gathers documents, lines,
 * charges, parties and items with separate queries, and buildRows joins them in memory while
 * adding up the totals. The documents have to be read first, because their interstate flags are
 * handed to the reading of lines and charges. Money stays in whole paise until it enters a row or
 * a total of the report.
 */
#include "db/repositories/gstr1_report_repository.h"

#include "db/repositories/gst_report_sql.h"
#include "db/repositories/reports/tax_split_sql.h"
#include "generated/app_localizations.h"
#include "utils/logger/logger.h"

#include <QDate>
#include <QSet>
#include <QTime>

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace {

using db::SqlValue;
using db::toSql;

constexpr qint64 kSaleBill = 2;
constexpr qint64 kSaleReturn = 3;

using gst_report_sql::Charge;
using gst_report_sql::Line;

// One document of a section (a bill or a return), as the rows of its lines repeat it.
struct Document {
    // The rowid of the sale, not its id column; lines and charges are matched to the document by
    // this key.
    qint64 key = 0;
    QString number; // the bill's number; for a return its own number, else its bill's
    QDateTime date;
    qint64 valueP = 0;
    // Empty when the sale's customer matches no row in parties, since that table is left-joined.
    std::optional<qint64> partyKey;
    bool interState = false;
    QString invoiceNo;     // returns: the bill it refers to
    QDateTime invoiceDate; // returns: that bill's date, else its own
};

// Receiver details held once per party, however many documents name it; the state is the name
// found for the party's billing state.
struct Party {
    QString name;
    std::optional<QString> businessName;
    QString gstin;
    QString state;
};


// 12345 paise become 123.45. Add amounts up in paise and convert the sum, so that no
// floating-point rounding gathers in the totals.
double rupees(qint64 paise)
{
    return double(paise) / 100.0;
}

// Keeps a NULL column apart from an empty text, which comes back as a set but empty value.
std::optional<QString> optionalText(const db::ResultRow& r, const QString& name)
{
    return r.isNull(name) ? std::nullopt : std::optional<QString>(r.readText(name));
}

std::optional<qint64> optionalKey(const db::ResultRow& r, const QString& name)
{
    return r.isNull(name) ? std::nullopt : std::optional<qint64>(r.readInt(name));
}

// Reads the documents of one type, oldest first, with the rowid settling equal dates. Both types
// share one statement; for returns it gains a second join to sales, which fetches the bill the
// return refers to.
std::vector<Document> readDocuments(AppDatabase& db, const gst_report_sql::DocumentFilter& filter, const QString& companyState,
                                    const QDateTime& from, const QDateTime& to)
{
    const bool returns = filter.type == kSaleReturn;
    const QString sql =
        QStringLiteral("SELECT s.rowid AS doc_key, s.order_no, s.order_date, %1 AS value_p, pf.prefix AS prefix, pa.rowid AS party_key, "
                       "%2 AS inter%3 FROM sales s%4 LEFT JOIN prefix_settings pf ON pf.id = s.prefix_id LEFT JOIN parties pa ON pa.id = s.customer_id"
                       "%5%6 WHERE %7 ORDER BY s.order_date, s.rowid")
            .arg(tax_split_sql::paise(QStringLiteral("s.total_amount_with_tax")), gst_report_sql::interStateSql(gst_report_sql::kSales),
                 returns ? QStringLiteral(", o.rowid AS original_key, o.order_no AS original_no, o.order_date AS original_date, "
                                          "opf.prefix AS original_prefix")
                         : QString(),
                 gst_report_sql::companyStateJoin(), QString(),
                 returns ? QStringLiteral(" LEFT JOIN sales o ON o.id = s.sale_bill_id LEFT JOIN prefix_settings opf ON opf.id = o.prefix_id")
                         : QString(),
                 filter.sql());
    // Bindings are positional: the company state goes first because the filter's placeholders
    // stand in the WHERE clause, at the end of the statement. Moving either part of the SQL means
    // reordering this list.
    std::vector<SqlValue> args{toSql(companyState)};
    for (SqlValue& v : filter.args(from, to))
        args.push_back(std::move(v));
    std::vector<Document> out;
    const auto rows = db.customSelect(sql, args);
    out.reserve(rows.size());
    for (const db::ResultRow& r : rows) {
        Document d;
        d.key = r.readInt(QStringLiteral("doc_key"));
        d.date = r.readDateTime(QStringLiteral("order_date"));
        d.valueP = r.readInt(QStringLiteral("value_p"));
        d.partyKey = optionalKey(r, QStringLiteral("party_key"));
        d.interState = r.readInt(QStringLiteral("inter")) == 1;
        const QString own = gst_report_sql::documentNumber(r.readText(QStringLiteral("prefix")), r.readText(QStringLiteral("order_no")));
        if (!returns) {
            d.number = own;
        } else {
            // The bill is left-joined, so a return whose sale_bill_id matches no sale has a NULL
            // original_key. It is still listed, with an empty bill number and its own date as the
            // bill date.
            const bool hasBill = !r.isNull(QStringLiteral("original_key"));
            d.invoiceNo = hasBill ? gst_report_sql::documentNumber(r.readText(QStringLiteral("original_prefix")),
                                                                   r.readText(QStringLiteral("original_no")))
                                  : QString();
            d.invoiceDate = hasBill ? r.readDateTime(QStringLiteral("original_date")) : d.date;
            // Tests the raw order number, not the composed one: a blank number with prefix "CN-"
            // composes to "CN-", which would look filled in. Such a return takes its bill's number
            // instead.
            d.number = r.readText(QStringLiteral("order_no")).trimmed().isEmpty() ? d.invoiceNo : own;
        }
        out.push_back(std::move(d));
    }
    return out;
}

// Loads each party named by the documents once. The keys travel as one JSON array in a single
// bound value, so the statement text does not grow with the number of parties.
std::unordered_map<qint64, Party> readParties(AppDatabase& db, const std::vector<Document>& documents)
{
    QSet<qint64> seen;
    std::vector<qint64> keys;
    for (const Document& d : documents)
        if (d.partyKey && !seen.contains(*d.partyKey)) {
            seen.insert(*d.partyKey);
            keys.push_back(*d.partyKey);
        }
    std::unordered_map<qint64, Party> out;
    // Without keys there is nothing to look up, so the query is spared.
    if (keys.empty())
        return out;
    const QString sql = QStringLiteral("SELECT pa.rowid AS party_key, pa.name, pa.business_name, pa.gstin, st.name AS state_name FROM parties pa "
                                       "LEFT JOIN states st ON st.id = %1 WHERE pa.rowid IN (SELECT value FROM json_each(?))")
                            .arg(gst_report_sql::billingStateOf(QStringLiteral("pa.id")));
    for (const db::ResultRow& r : db.customSelect(sql, {toSql(gst_report_sql::keyList(keys))})) {
        Party p;
        p.name = r.readText(QStringLiteral("name"));
        p.businessName = optionalText(r, QStringLiteral("business_name"));
        p.gstin = r.readText(QStringLiteral("gstin"));
        p.state = r.readText(QStringLiteral("state_name"));
        out.emplace(r.readInt(QStringLiteral("party_key")), std::move(p));
    }
    return out;
}

// Works like readParties, but for the items of the lines. The values are shared pointers, so rows
// that sell the same item point to one object instead of copying its texts.
std::unordered_map<qint64, std::shared_ptr<const Gstr1ItemInfo>> readItems(AppDatabase& db, const std::vector<Line>& lines)
{
    QSet<qint64> seen;
    std::vector<qint64> keys;
    for (const Line& l : lines)
        if (l.itemKey && !seen.contains(*l.itemKey)) {
            seen.insert(*l.itemKey);
            keys.push_back(*l.itemKey);
        }
    std::unordered_map<qint64, std::shared_ptr<const Gstr1ItemInfo>> out;
    if (keys.empty())
        return out;
    const QString sql = QStringLiteral("SELECT i.rowid AS item_key, i.name, i.hsn_code, i.description, u.name AS unit_name FROM items i "
                                       "LEFT JOIN units u ON u.id = i.unit_id WHERE i.rowid IN (SELECT value FROM json_each(?))");
    for (const db::ResultRow& r : db.customSelect(sql, {toSql(gst_report_sql::keyList(keys))})) {
        auto i = std::make_shared<Gstr1ItemInfo>();
        i->itemName = r.readText(QStringLiteral("name"));
        i->hsnCode = r.readText(QStringLiteral("hsn_code"));
        i->description = optionalText(r, QStringLiteral("description"));
        i->unitName = r.readText(QStringLiteral("unit_name"));
        out.emplace(r.readInt(QStringLiteral("item_key")), std::move(i));
    }
    return out;
}

// Everything one section reads, before it becomes rows.
struct Section {
    std::vector<Document> documents;
    std::vector<Line> lines; // in document order
    // Keyed by document key; a document without charges has no entry.
    std::unordered_map<qint64, std::vector<Charge>> charges;
    std::unordered_map<qint64, Party> parties;
    std::unordered_map<qint64, std::shared_ptr<const Gstr1ItemInfo>> items;
};

// Runs the reads in the order they depend on each other: documents give the interstate map and the
// party keys, lines give the item keys. The same filter and period go to documents, lines and
// charges, so that all three describe the same set of sales.
Section readSection(AppDatabase& db, const gst_report_sql::DocumentFilter& filter, const QString& companyState, const QDateTime& from,
                    const QDateTime& to)
{
    Section s;
    s.documents = readDocuments(db, filter, companyState, from, to);
    gst_report_sql::InterStates inter;
    inter.reserve(s.documents.size());
    // Lines and charges take the interstate decision from this map, so a document has one answer
    // for both.
    for (const Document& d : s.documents)
        inter.emplace(d.key, d.interState);
    s.lines = gst_report_sql::readLines(db, filter, from, to, true, inter);
    // Groups the charges by document while keeping the order in which they were read.
    for (Charge& c : gst_report_sql::readCharges(db, filter, from, to, inter))
        s.charges[c.documentKey].push_back(std::move(c));
    s.parties = readParties(db, s.documents);
    s.items = readItems(db, s.lines);
    return s;
}

// A template because sale rows and return rows are separate types with the same field names; a
// field renamed in one of them stops this from compiling.
template <typename Row>
void fillLine(Row& row, const Line& l)
{
    row.quantity = l.quantity;
    row.taxableValue = rupees(l.taxableP);
    row.rate = l.rate;
    row.igst = rupees(l.igstP);
    row.cgst = rupees(l.cgstP);
    row.sgst = rupees(l.sgstP);
    row.cess = rupees(l.cessP);
}

// Running totals of one section in paise. Lines and charges both feed them, while the document
// value is added once per document.
struct Sums {
    qint64 valueP = 0;
    qint64 taxableP = 0;
    qint64 igstP = 0;
    qint64 cgstP = 0;
    qint64 sgstP = 0;
    qint64 cessP = 0;
    Gstr1TaxTotals tax() const { return {rupees(igstP), rupees(cgstP), rupees(sgstP), rupees(cessP)}; }
};

// The shared document part of a document's rows.
std::shared_ptr<const Gstr1Document> documentPart(const Document& d, const Party* party)
{
    auto doc = std::make_shared<Gstr1Document>();
    // Without a party the receiver's fields keep their defaults, and the document is still
    // reported.
    if (party) {
        doc->customerName = party->name;
        doc->customerBusinessName = party->businessName;
        doc->gstin = party->gstin;
        doc->placeOfSupply = party->state;
    }
    doc->number = d.number;
    doc->date = d.date;
    doc->value = rupees(d.valueP);
    doc->invoiceNo = d.invoiceNo;
    doc->invoiceDate = d.invoiceDate;
    return doc;
}

// Builds a section's rows: each document's lines (one empty row without lines), then its charges.
template <typename Row>
std::vector<Row> buildRows(const Section& s, Sums& sums, QStringList& unreadable)
{
    // One empty item shared by rows that have none, so that row.item is never a null pointer.
    const auto noItem = std::make_shared<const Gstr1ItemInfo>();
    std::vector<Row> rows;
    rows.reserve(s.lines.size() + s.documents.size());
    // Position in s.lines, carried across documents and never reset. This works only while lines
    // follow the order of s.documents: with documents A, B and lines A1, A2, B1, A takes two lines
    // and leaves the position at B1. A line whose document is absent from the list would hold the
    // position there, and the documents after it would get no lines.
    std::size_t next = 0;
    for (const Document& d : s.documents) {
        const Party* party = nullptr;
        if (d.partyKey)
            if (const auto it = s.parties.find(*d.partyKey); it != s.parties.end())
                party = &it->second;
        // Holds what the rows of this document have in common. Copies of it share the document
        // object, so the texts are not duplicated per line.
        Row base;
        base.document = documentPart(d, party);
        base.item = noItem;
        // Added here and not per row: a bill with three lines repeats its value on three rows but
        // counts once in the total.
        sums.valueP += d.valueP;
        bool anyLine = false;
        bool warned = false;
        // Lines come in document order.
        while (next < s.lines.size() && s.lines[next].documentKey == d.key) {
            const Line& l = s.lines[next++];
            Row& row = rows.emplace_back(base);
            // A line without an item key, or whose item was not found, keeps the empty item from
            // base.
            if (l.itemKey)
                if (const auto it = s.items.find(*l.itemKey); it != s.items.end())
                    row.item = it->second;
            fillLine(row, l);
            sums.taxableP += l.taxableP;
            sums.igstP += l.igstP;
            sums.cgstP += l.cgstP;
            sums.sgstP += l.sgstP;
            sums.cessP += l.cessP;
            // One warning per document is enough, even when several of its lines have an
            // unreadable split.
            if (!l.readable && !warned) {
                unreadable << d.number;
                warned = true;
            }
            anyLine = true;
        }
        // Keeps a document without lines visible. The row is added even if charges follow, and it
        // carries no tax amounts of its own.
        if (!anyLine)
            rows.push_back(base);
        // A charge becomes a row like a line, with an item that holds only the charge's name. It
        // sets no quantity and no cess, so the cess total comes from lines alone.
        if (const auto it = s.charges.find(d.key); it != s.charges.end())
            for (const Charge& c : it->second) {
                Row& row = rows.emplace_back(base);
                auto name = std::make_shared<Gstr1ItemInfo>();
                name->itemName = c.name;
                row.item = std::move(name);
                row.taxableValue = rupees(c.taxableP);
                row.rate = c.rate;
                row.igst = rupees(c.igstP);
                row.cgst = rupees(c.cgstP);
                row.sgst = rupees(c.sgstP);
                row.isAdditionalCharge = true;
                sums.taxableP += c.taxableP;
                sums.igstP += c.igstP;
                sums.cgstP += c.cgstP;
                sums.sgstP += c.sgstP;
            }
    }
    return rows;
}

} // namespace

Gstr1ReportRepository::Gstr1ReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

// Prefers the business name and falls back to the party's name when that is empty. Returns nullopt
// if no party with this id belongs to the company.
std::optional<QString> Gstr1ReportRepository::partyDisplayName(const QString& companyId, const QString& partyId)
{
    const auto rows = m_db->customSelect(QStringLiteral("SELECT name, business_name FROM parties WHERE id = ? AND company_id = ?"),
                                         {toSql(partyId), toSql(companyId)});
    if (rows.empty())
        return std::nullopt;
    const QString business = rows.front().readText(QStringLiteral("business_name"));
    return business.isEmpty() ? rows.front().readText(QStringLiteral("name")) : business;
}

// Logs a failure and passes the same exception on; the caller still has to handle it and never
// receives a partial report.
Gstr1Report Gstr1ReportRepository::fetchGstr1Report(const QString& companyId, const std::optional<QString>& customerId, int fromMonth,
                                                    int fromYear, int toMonth, int toYear)
{
    try {
        return fetch(companyId, customerId, fromMonth, fromYear, toMonth, toYear);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[GSTR1] Error fetching report: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

// Checks company and period before reading any sales, then fills the report section by section.
// Throws if the company is unknown or the months form no valid period.
Gstr1Report Gstr1ReportRepository::fetch(const QString& companyId, const std::optional<QString>& customerId, int fromMonth, int fromYear,
                                         int toMonth, int toYear)
{
    const auto company = m_db->customSelect(QStringLiteral("SELECT buisness_name, gstin, state FROM companies WHERE id = ?"), {toSql(companyId)});
    if (company.empty())
        throw std::runtime_error("Company not found");

    Gstr1Report report;
    report.gstin = company.front().readText(QStringLiteral("gstin"));
    report.legalName = company.front().readText(QStringLiteral("buisness_name"));
    // The companies query supplies a single name, which serves as both legal and trade name.
    report.tradeName = report.legalName;
    report.fromMonth = fromMonth;
    report.fromYear = fromYear;
    report.toMonth = toMonth;
    report.toYear = toYear;
    const QDateTime start = report.periodStart();
    const QDateTime end = report.periodEnd();
    // Equal bounds are refused as well as reversed ones, for instance when the last month lies
    // before the first.
    if (!start.isValid() || !end.isValid() || start >= end)
        throw std::invalid_argument("GSTR-1: the months do not form a period");

    const QString companyState = company.front().readText(QStringLiteral("state"));
    // Steps back one second from the period's end to get the upper bound for the reads: an end of
    // 1 April 00:00:00 gives 31 March 23:59:59.
    const QDateTime last = end.addSecs(-1);
    gst_report_sql::DocumentFilter filter{gst_report_sql::kSales, companyId, kSaleBill, customerId};
    QStringList unreadable;

    Sums saleSums;
    const Section sales = readSection(*m_db, filter, companyState, start, last);
    report.saleLines = buildRows<Gstr1SaleItem>(sales, saleSums, unreadable);

    Sums returnSums;
    // The filter is reused with only its type changed, so returns cover the same company, customer
    // and period. The sales section is already read by now and is not affected.
    filter.type = kSaleReturn;
    const Section returns = readSection(*m_db, filter, companyState, start, last);
    report.saleReturnLines = buildRows<Gstr1SaleReturnItem>(returns, returnSums, unreadable);

    report.totalInvoiceValue = rupees(saleSums.valueP);
    report.totalTaxableValue = rupees(saleSums.taxableP);
    report.saleTax = saleSums.tax();
    // Returns are reported beside the sales totals and are not subtracted from them.
    report.totalReturnValue = rupees(returnSums.valueP);
    report.totalReturnTaxableValue = rupees(returnSums.taxableP);
    report.returnTax = returnSums.tax();
    // Holds the numbers of both sections, bills before returns. Each is logged and also put into
    // the report's warnings, so the reader of the report learns of it too.
    for (const QString& number : unreadable) {
        loggerDavuveZaz().warning(QStringLiteral("[GSTR1] Tax split of document %1 could not be read; shown by the receiver's state").arg(number));
        report.warnings << locFormat("gstTaxSplitUnreadable", {number});
    }
    return report;
}
