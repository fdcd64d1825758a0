#include "db/gst_report_sums.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/document_line_sums.h"
#include "db/document_line_totals.h"
#include "db/gst_report_sums_tables.h"
#include "db/stock_movement_totals.h"
#include "db/tax_split_sql.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gst_report_sums {

namespace {

using db::SqlValue;
using db::toSql;
using namespace tables;

// The tables of one side of the books.
struct Books {
    Side side;
    const char* documents; // "sales"
    const char* lines;     // "sale_items"
    const char* link;      // the column of lines and charges naming the document
    const char* party;     // the document's party column
};
const Books kSales{Side::sale, "sales", "sale_items", "sale_id", "customer_id"};
const Books kPurchases{Side::purchase, "purchases", "purchase_items", "purchase_id", "vendor_id"};

const Books& books(Side side)
{
    return side == Side::sale ? kSales : kPurchases;
}

// The column definitions of the bill figures (the stored total is a real, as the documents keep it).
QString billColumnDefinitions()
{
    QStringList out;
    for (const QString& c : billFigures())
        out << c + (c == QLatin1String("total_amount") ? QStringLiteral(" REAL NOT NULL DEFAULT 0") : QStringLiteral(" INTEGER NOT NULL DEFAULT 0"));
    return out.join(QStringLiteral(", "));
}

// The line sums of a document joined under `alias` (none for a document without lines or charges).
QString storedLineSums(const QString& alias)
{
    QStringList out;
    for (const QString& c : document_line_sums::columnNames())
        out << QStringLiteral("COALESCE(%1.%2, 0)").arg(alias, c);
    return out.join(QStringLiteral(", "));
}

QStringList createSql()
{
    const QString figures = figureList(QString(), QStringLiteral("%1 INTEGER NOT NULL DEFAULT 0"));
    return {
        QStringLiteral("CREATE TABLE %1 (side INTEGER NOT NULL, document_id TEXT NOT NULL, company_id TEXT NOT NULL, kind INTEGER NOT NULL, "
                       "order_date INTEGER NOT NULL, month_start INTEGER NOT NULL, party_id TEXT NOT NULL, doc_key INTEGER NOT NULL, "
                       "order_no TEXT, prefix_id TEXT, value_p INTEGER NOT NULL, %2, shown_rows INTEGER NOT NULL DEFAULT 0, "
                       "PRIMARY KEY (side, document_id)) WITHOUT ROWID")
            .arg(kDocuments, billColumnDefinitions()),
        // In date order with what a page of GSTR-1 rows is found by (its party and rows), without the table.
        QStringLiteral("CREATE INDEX %1 ON %2 (side, company_id, kind, order_date, doc_key, party_id, shown_rows)").arg(kByDate, kDocuments),
        QStringLiteral("CREATE INDEX %1 ON %2 (side, doc_key)").arg(kByKey, kDocuments),
        QStringLiteral("CREATE TABLE %1 (side INTEGER NOT NULL, document_id TEXT NOT NULL, rate_key INTEGER NOT NULL, %2, "
                       "PRIMARY KEY (side, document_id, rate_key)) WITHOUT ROWID")
            .arg(kRates, figures),
        QStringLiteral("CREATE TABLE %1 (side INTEGER NOT NULL, company_id TEXT NOT NULL, kind INTEGER NOT NULL, month_start INTEGER NOT NULL, "
                       "party_id TEXT NOT NULL, rate_key INTEGER NOT NULL, %2, "
                       "PRIMARY KEY (side, company_id, kind, month_start, party_id, rate_key)) WITHOUT ROWID")
            .arg(kMonths, figures),
        QStringLiteral("CREATE TABLE %1 (side INTEGER NOT NULL, company_id TEXT NOT NULL, kind INTEGER NOT NULL, month_start INTEGER NOT NULL, "
                       "party_id TEXT NOT NULL, documents INTEGER NOT NULL DEFAULT 0, %2, shown_rows INTEGER NOT NULL DEFAULT 0, "
                       "PRIMARY KEY (side, company_id, kind, month_start, party_id)) WITHOUT ROWID")
            .arg(kBillMonths, billColumnDefinitions()),
        QStringLiteral("CREATE TABLE %1 (bucket_offset INTEGER NOT NULL, layout TEXT NOT NULL)").arg(kMeta),
    };
}

// A document that counts: live, a bill or a return, dated.
QString countsSql(const QString& s)
{
    return QStringLiteral("%1.deleted_at IS NULL AND (%1.type = 2 OR %1.type = 3) AND %1.order_date IS NOT NULL").arg(s);
}

// Lists the counted documents of `b` (one when `one`) with their own rows.
QStringList listSql(const Books& b, int offset, bool one)
{
    const QString side = QString::number(int(b.side));
    const QString only = one ? QStringLiteral(" AND s.id = ?") : QString();
    return {
        QStringLiteral("INSERT INTO %1 (side, document_id, company_id, kind, order_date, month_start, party_id, doc_key, order_no, prefix_id, value_p, "
                       "%9) SELECT %2, s.id, COALESCE(s.company_id, ''), s.type, s.order_date, "
                       "(unixepoch(s.order_date + %3, 'unixepoch', 'start of month') - %3), COALESCE(s.%4, ''), s.rowid, s.order_no, "
                       "s.prefix_id, %5, COALESCE(s.total_amount, 0), %10 FROM %6 s LEFT JOIN %11 ls ON ls.document_id = s.id WHERE %7%8")
            .arg(kDocuments, side, QString::number(offset), QLatin1String(b.party), tax_split_sql::paise(QStringLiteral("s.total_amount_with_tax")),
                 QLatin1String(b.documents), countsSql(QStringLiteral("s")), only, billColumns())
            .arg(storedLineSums(QStringLiteral("ls")), document_line_sums::kTable),
        QStringLiteral("INSERT INTO %1 (side, document_id, rate_key, documents, value_p) SELECT side, document_id, %2, 1, value_p FROM %3 "
                       "WHERE side = %4%5")
            .arg(kRates, QString::number(kDocumentRow), kDocuments, side, one ? QStringLiteral(" AND document_id = ?") : QString()),
    };
}

// Adds (sign 1) or takes away (sign -1) the rows of the documents of `b` (one when `one`) to the month sums.
QString monthsSql(const Books& b, int sign, bool one)
{
    QStringList sums;
    QStringList updates;
    for (const char* c : kFigures) {
        sums << QStringLiteral("%1SUM(r.%2)").arg(sign < 0 ? QStringLiteral("-") : QString(), QLatin1String(c));
        updates << QStringLiteral("%1 = %1 + excluded.%1").arg(QLatin1String(c));
    }
    return QStringLiteral("INSERT INTO %1 (side, company_id, kind, month_start, party_id, rate_key, %2) "
                          "SELECT d.side, d.company_id, d.kind, d.month_start, d.party_id, r.rate_key, %3 FROM %4 d "
                          "JOIN %5 r ON r.side = d.side AND r.document_id = d.document_id WHERE d.side = %6%7 "
                          "GROUP BY d.side, d.company_id, d.kind, d.month_start, d.party_id, r.rate_key "
                          "ON CONFLICT (side, company_id, kind, month_start, party_id, rate_key) DO UPDATE SET %8")
        .arg(kMonths, figureList(), sums.join(QStringLiteral(", ")), kDocuments, kRates, QString::number(int(b.side)),
             one ? QStringLiteral(" AND d.document_id = ?") : QString(), updates.join(QStringLiteral(", ")));
}

// Adds (sign 1) or takes away (sign -1) the bill figures of the documents of `b` (one when `one`)
// to the bill month sums.
QString billMonthsSql(const Books& b, int sign, bool one)
{
    const QString minus = sign < 0 ? QStringLiteral("-") : QString();
    QStringList updates{QStringLiteral("documents = documents + excluded.documents")};
    for (const QString& c : billFigures() + QStringList{QStringLiteral("shown_rows")})
        updates << QStringLiteral("%1 = %1 + excluded.%1").arg(c);
    return QStringLiteral("INSERT INTO %1 (side, company_id, kind, month_start, party_id, documents, %2, shown_rows) "
                          "SELECT side, company_id, kind, month_start, party_id, %3COUNT(*), %4, %3SUM(shown_rows) FROM %5 WHERE side = %6%7 "
                          "GROUP BY side, company_id, kind, month_start, party_id "
                          "ON CONFLICT (side, company_id, kind, month_start, party_id) DO UPDATE SET %8")
        .arg(kBillMonths, billColumns(), minus, billColumns(QString(), minus + QStringLiteral("SUM(%1)")), kDocuments,
             QString::number(int(b.side)), one ? QStringLiteral(" AND document_id = ?") : QString(), updates.join(QStringLiteral(", ")));
}

// The GSTR-1 rows of the documents of `b` (one when `one`), once their rate rows are written: each
// live line, one row for a document without any, then each live charge.
QString shownRowsSql(const Books& b, bool one)
{
    return QStringLiteral("UPDATE %1 SET shown_rows = MAX(1, COALESCE((SELECT SUM(r.lines) FROM %2 r WHERE r.side = %1.side "
                          "AND r.document_id = %1.document_id), 0)) + (SELECT COUNT(*) FROM additional_charges c WHERE c.%3 = %1.document_id "
                          "AND c.deleted_at IS NULL) WHERE side = %4%5")
        .arg(kDocuments, kRates, QLatin1String(b.link), QString::number(int(b.side)), one ? QStringLiteral(" AND document_id = ?") : QString());
}

// Each distinct stored split is parsed once.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
};
using ParsedTexts = std::unordered_map<std::string, std::optional<tax_split_sql::Split>, TextHash, std::equal_to<>>;

using RateFigures = std::map<qint64, Figures>;

void addLine(RateFigures& rates, qint64 taxableP, const std::optional<tax_split_sql::Split>& split, double tax, double percentage)
{
    const tax_split_sql::LineTax within = tax_split_sql::resolveParsed(split, tax, percentage, false);
    Figures& f = rates[rateKey(within.rate)];
    f.lines += 1;
    f.taxableP += taxableP;
    if (within.readable) {
        f.igstP += tax_split_sql::paiseOf(within.igst);
        f.cgstP += tax_split_sql::paiseOf(within.cgst);
        f.sgstP += tax_split_sql::paiseOf(within.sgst);
        f.cessP += tax_split_sql::paiseOf(within.cess);
        return;
    }
    const tax_split_sql::LineTax between = tax_split_sql::resolveParsed(split, tax, percentage, true);
    f.unreadableLines += 1;
    f.otherTaxP += tax_split_sql::paiseOf(between.igst);
    f.otherCgstP += tax_split_sql::paiseOf(within.cgst);
    f.otherSgstP += tax_split_sql::paiseOf(within.sgst);
}

void addCharge(RateFigures& rates, qint64 taxableP, double rate, double tax)
{
    Figures& f = rates[rateKey(rate)];
    f.taxableP += taxableP;
    const tax_split_sql::LineTax between = tax_split_sql::fallback(tax, true);
    const tax_split_sql::LineTax within = tax_split_sql::fallback(tax, false);
    f.otherTaxP += tax_split_sql::paiseOf(between.igst);
    f.otherCgstP += tax_split_sql::paiseOf(within.cgst);
    f.otherSgstP += tax_split_sql::paiseOf(within.sgst);
}

// The statements reading the lines and the charges of documents of `b` that `linesFrom` and
// `chargesFrom` select (SQL over the line alias l or the charge alias c).
QString linesSelect(const Books& b, const QString& linesFrom)
{
    return QStringLiteral("SELECT l.%1 AS doc, %2 AS taxable_p, l.tax_rate, l.total_tax, l.tax_percentage %3")
        .arg(QLatin1String(b.link), tax_split_sql::paise(QStringLiteral("l.taxable_amount")), linesFrom);
}

QString chargesSelect(const Books& b, const QString& chargesFrom)
{
    return QStringLiteral("SELECT c.%1 AS doc, %2 AS taxable_p, (CASE WHEN c.is_taxable THEN c.tax_rate ELSE 0 END) AS rate, "
                          "(CASE WHEN c.is_taxable THEN c.tax_amount ELSE 0 END) AS tax %3")
        .arg(QLatin1String(b.link), tax_split_sql::paise(QStringLiteral("c.amount")), chargesFrom);
}

// Per document id, its figures per rate, from the lines `linesSql` and the charges `chargesSql`
// read (each naming the document's id as its first column).
void readFigures(AppDatabase& db, const QString& linesSql, const QString& chargesSql, const std::vector<SqlValue>& args,
                 std::unordered_map<QString, RateFigures>& out)
{
    ParsedTexts parsed;
    QString lastDocument;
    RateFigures* current = nullptr;
    const auto documentOf = [&](std::string_view id) -> RateFigures& {
        const QString key = QString::fromUtf8(id.data(), qsizetype(id.size()));
        if (!current || key != lastDocument) {
            lastDocument = key;
            current = &out[key];
        }
        return *current;
    };
    db.customSelectEach(linesSql, args, [&](const db::RowView& r) {
        RateFigures& rates = documentOf(r.utf8(0));
        const std::string_view text = r.utf8(2);
        auto it = parsed.find(text);
        if (it == parsed.end())
            it = parsed.emplace(std::string(text), tax_split_sql::parse(QString::fromUtf8(text.data(), qsizetype(text.size())))).first;
        addLine(rates, r.integer(1), it->second, r.real(3), r.real(4));
    });
    current = nullptr;
    db.customSelectEach(chargesSql, args, [&](const db::RowView& r) { addCharge(documentOf(r.utf8(0)), r.integer(1), r.real(2), r.real(3)); });
}

// Writes the rate rows of the documents (their own rows are already listed).
void writeRates(AppDatabase& db, Side side, const std::unordered_map<QString, RateFigures>& figures)
{
    static const QString head = QStringLiteral("INSERT INTO %1 (side, document_id, rate_key, %2) VALUES ").arg(kRates, figureList());
    static const QString one = [] {
        QString t = QStringLiteral("(?, ?, ?");
        for (int i = 0; i < kFigureCount; ++i)
            t += QStringLiteral(", ?");
        return t + QLatin1Char(')');
    }();
    constexpr int kRowsPerStatement = 200;
    std::vector<SqlValue> args;
    int rows = 0;
    QString sql;
    const auto flush = [&] {
        if (!rows)
            return;
        db.customStatement(sql, args);
        args.clear();
        rows = 0;
    };
    for (const auto& [document, rates] : figures) {
        for (const auto& [key, f] : rates) {
            if (rows == 0)
                sql = head;
            else
                sql += QLatin1Char(',');
            sql += one;
            args.push_back(qint64(int(side)));
            args.push_back(toSql(document));
            args.push_back(key);
            Figures copy = f;
            for (int i = 0; i < kFigureCount; ++i)
                args.push_back(*figureAt(copy, i));
            if (++rows == kRowsPerStatement)
                flush();
        }
    }
    flush();
}

int monthOffset(AppDatabase& database)
{
    if (const auto o = line_totals::bucketOffset(database))
        return *o;
    if (const auto o = stock_totals::bucketOffset(database))
        return *o;
    return QDateTime::currentDateTime().offsetFromUtc();
}

QString layout()
{
    static const QString text = [] {
        QStringList all = createSql();
        for (const Books* b : {&kSales, &kPurchases})
            all << listSql(*b, 0, false) << monthsSql(*b, 1, false) << shownRowsSql(*b, false) << billMonthsSql(*b, 1, false);
        all << QStringLiteral("figures v1: lines by tax_split_sql::resolveParsed, charges by tax_split_sql::fallback");
        return derived_store::digest(all);
    }();
    return text;
}


void fill(AppDatabase& db, int offset)
{
    for (const QString& table : {kBillMonths, kMonths, kRates, kDocuments})
        db.customStatement(QStringLiteral("DELETE FROM ") + table);
    for (const Books* b : {&kSales, &kPurchases}) {
        for (const QString& sql : listSql(*b, offset, false))
            db.customStatement(sql);
        const QString side = QString::number(int(b->side));
        std::unordered_map<QString, RateFigures> figures;
        readFigures(db,
                    linesSelect(*b, QStringLiteral("FROM %1 d JOIN %2 l ON l.%3 = d.document_id AND l.deleted_at IS NULL WHERE d.side = %4")
                                        .arg(kDocuments, QLatin1String(b->lines), QLatin1String(b->link), side)),
                    chargesSelect(*b, QStringLiteral("FROM %1 d JOIN additional_charges c ON c.%2 = d.document_id AND c.deleted_at IS NULL WHERE d.side = %3")
                                          .arg(kDocuments, QLatin1String(b->link), side)),
                    {}, figures);
        writeRates(db, b->side, figures);
        db.customStatement(shownRowsSql(*b, false));
        db.customStatement(monthsSql(*b, 1, false));
        db.customStatement(billMonthsSql(*b, 1, false));
    }
}

// The stored month offset, read in one statement (a write asks at every commit): none when the
// sums are missing or of another layout.
std::optional<int> offsetOf(AppDatabase& database)
{
    try {
        const auto rows = database.customSelect(QStringLiteral("SELECT bucket_offset, layout FROM %1 LIMIT 1").arg(kMeta));
        if (rows.empty() || rows.front().readText(QStringLiteral("layout")) != layout())
            return std::nullopt;
        return int(rows.front().readInt(QStringLiteral("bucket_offset")));
    } catch (const db::DatabaseException&) {
        return std::nullopt; // no such table
    }
}

// A batch of more than this many changed rows may make the sums again in one pass instead of
// refreshing its documents one by one.
constexpr std::size_t kRebuildAbove = 20000;

// Whether a batch of `changed` rows is a large share (a quarter or more) of the rows the sums are
// made from: a bulk load into a small file. A batch of the same size into a big file (another
// month of a busy shop) refreshes its own documents, whose cost follows the batch, not the file.
// The rows are counted by the greatest rowid of each table, which the tables' b-trees give at once.
bool rebuildsWhole(AppDatabase& database, std::size_t changed)
{
    if (changed <= kRebuildAbove)
        return false;
    const auto rows = database.customSelect(
        QStringLiteral("SELECT (SELECT coalesce(max(rowid), 0) FROM sales) + (SELECT coalesce(max(rowid), 0) FROM sale_items) "
                       "+ (SELECT coalesce(max(rowid), 0) FROM purchases) + (SELECT coalesce(max(rowid), 0) FROM purchase_items) "
                       "+ (SELECT coalesce(max(rowid), 0) FROM additional_charges) AS n"));
    const qint64 total = rows.empty() ? 0 : rows.front().readInt(QStringLiteral("n"));
    return qint64(changed) * 4 >= total;
}

void remakeAll(AppDatabase& database)
{
    const std::optional<int> offset = derived_store::storedOffset(database, store());
    if (offset)
        database.transaction([&] { fill(database, *offset); });
}

// refresh with the stored month offset as the caller read it.
void refreshAt(AppDatabase& database, Side side, const std::vector<QString>& documentIds, int offset);

// The documents whose rows the batch changed, made again. A line or charge deleted outside the
// program's own writes names no document any more: the documents of the batch are made again,
// or, when it names none, all of them. The offset read first serves the refresh too: nothing
// between writes it.
void onChanges(AppDatabase& database, const std::vector<db::DatabaseEngine::RowChange>& changes)
{
    const std::optional<int> offset = offsetOf(database);
    if (!offset)
        return;
    if (rebuildsWhole(database, changes.size())) {
        remakeAll(database);
        return;
    }
    std::set<QString> sales;
    std::set<QString> purchases;
    bool lost = false;
    std::set<std::pair<QString, qint64>> seen;
    const auto first = [&](const QString& sql, qint64 rowid) -> std::optional<QString> {
        std::optional<QString> out;
        database.customSelectEach(sql, {rowid}, [&](const db::RowView& r) {
            if (!r.isNull(0))
                out = r.text(0);
        });
        return out;
    };
    // The document of each changed line, read for all lines of a table in one statement (a
    // document's 20 lines are 20 changes): rowid -> its document id (none when NULL); a rowid
    // missing from the map is a line no longer there. Each rowid is looked up in turn, driven by
    // their JSON array (`rowid IN (SELECT ...)` would copy them into a scratch b-tree first).
    // The statements are written once: a save's commit asks them every time.
    static const QString kLineDocumentsOf[2] = {
        QStringLiteral("SELECT l.rowid, l.sale_id FROM json_each(?) j CROSS JOIN sale_items l ON l.rowid = j.value"),
        QStringLiteral("SELECT l.rowid, l.purchase_id FROM json_each(?) j CROSS JOIN purchase_items l ON l.rowid = j.value")};
    static const QString kIdOf[2] = {QStringLiteral("SELECT id FROM sales WHERE rowid = ?"), QStringLiteral("SELECT id FROM purchases WHERE rowid = ?")};
    static const QString kListedIdOf[2] = {
        QStringLiteral("SELECT document_id FROM %1 WHERE side = %2 AND doc_key = ?").arg(kDocuments).arg(1),
        QStringLiteral("SELECT document_id FROM %1 WHERE side = %2 AND doc_key = ?").arg(kDocuments).arg(2)};
    static const QString kChargeDocuments = QStringLiteral("SELECT sale_id, purchase_id FROM additional_charges WHERE rowid = ?");
    std::map<QString, std::map<qint64, std::optional<QString>>> lineDocuments;
    for (const int side : {0, 1}) {
        const QLatin1String table = side == 0 ? QLatin1String("sale_items") : QLatin1String("purchase_items");
        // Each line once (an insert and an update of the same line are two changes).
        std::set<qint64> lines;
        for (const db::DatabaseEngine::RowChange& c : changes)
            if (c.table == table)
                lines.insert(c.rowid);
        QString rowids;
        for (const qint64 rowid : lines) {
            rowids += rowids.isEmpty() ? QLatin1Char('[') : QLatin1Char(',');
            rowids += QString::number(rowid);
        }
        if (rowids.isEmpty())
            continue;
        rowids += QLatin1Char(']');
        auto& documents = lineDocuments[table];
        database.customSelectEach(kLineDocumentsOf[side], {rowids}, [&](const db::RowView& r) {
            documents[r.integer(0)] = r.isNull(1) ? std::nullopt : std::optional<QString>(r.text(1));
        });
    }
    for (const db::DatabaseEngine::RowChange& c : changes) {
        if (!seen.insert({c.table, c.rowid}).second && c.op != 9)
            continue;
        constexpr int kDelete = 9;
        if (c.table == QLatin1String("sales") || c.table == QLatin1String("purchases")) {
            const bool sale = c.table == QLatin1String("sales");
            std::optional<QString> id = first(kIdOf[sale ? 0 : 1], c.rowid);
            if (!id && c.op == kDelete)
                id = first(kListedIdOf[sale ? 0 : 1], c.rowid);
            if (id)
                (sale ? sales : purchases).insert(*id);
        } else if (c.table == QLatin1String("additional_charges")) {
            bool found = false;
            database.customSelectEach(kChargeDocuments, {c.rowid}, [&](const db::RowView& r) {
                found = true;
                if (!r.isNull(0))
                    sales.insert(r.text(0));
                if (!r.isNull(1))
                    purchases.insert(r.text(1));
            });
            lost = lost || (!found && c.op == kDelete);
        } else {
            const bool sale = c.table == QLatin1String("sale_items");
            const auto& documents = lineDocuments[c.table];
            const auto found = documents.find(c.rowid);
            const std::optional<QString> id = found != documents.end() ? found->second : std::nullopt;
            if (id)
                (sale ? sales : purchases).insert(*id);
            lost = lost || (!id && c.op == kDelete);
        }
    }
    if (lost && sales.empty() && purchases.empty()) {
        remakeAll(database);
        return;
    }
    if (!sales.empty())
        refreshAt(database, Side::sale, std::vector<QString>(sales.begin(), sales.end()), *offset);
    if (!purchases.empty())
        refreshAt(database, Side::purchase, std::vector<QString>(purchases.begin(), purchases.end()), *offset);
}

void listen(AppDatabase& database)
{
    database.onRowChanges({QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("purchases"), QStringLiteral("purchase_items"),
                           QStringLiteral("additional_charges")},
                          [&database](std::vector<db::DatabaseEngine::RowChange> changes) { onChanges(database, changes); });
}

} // namespace

const derived_store::Store& tables::store()
{
    static const derived_store::Store s{QStringLiteral("GstReportSums"),
                                        {QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("purchases"),
                                         QStringLiteral("purchase_items"), QStringLiteral("additional_charges")},
                                        tableNames(),
                                        indexNames(),
                                        {},
                                        QStringLiteral("gst_sum_trigger_"),
                                        kMeta,
                                        layout()};
    return s;
}

qint64 rateKey(double rate)
{
    return std::llround(rate * 1000.0);
}

void Figures::add(const Figures& o)
{
    Figures copy = o;
    for (int i = 0; i < kFigureCount; ++i)
        *figureAt(*this, i) += *figureAt(copy, i);
}

QStringList tableNames()
{
    return {kDocuments, kRates, kMonths, kBillMonths, kMeta};
}

QStringList indexNames()
{
    return {kByDate, kByKey};
}

void ensure(AppDatabase& database)
{
    listen(database);
    if (derived_store::check(database, store()) != derived_store::Check::incomplete)
        return;
    const int offset = monthOffset(database);
    derived_store::remake(database, store(), offset, createSql(), [&] { fill(database, offset); });
}

void rebuild(AppDatabase& database)
{
    const std::optional<int> offset = derived_store::storedOffset(database, store());
    if (!offset) {
        ensure(database);
        return;
    }
    database.transaction([&] { fill(database, *offset); });
}

void clear(AppDatabase& database)
{
    if (!derived_store::storedOffset(database, store()))
        return;
    database.transaction([&] {
        for (const QString& table : {kBillMonths, kMonths, kRates, kDocuments})
            database.customStatement(QStringLiteral("DELETE FROM ") + table);
    });
}

namespace {

// The statements of a refresh of one document of a side, at a month offset: written once per
// side and offset (a save refreshes a document or two, each with a dozen statements). They hold
// nothing but the side and the offset, so a text kept here is right for any file.
struct RefreshTexts {
    QString oldKey;
    QString monthsOut;
    QString billMonthsOut;
    QString deleteRates;
    QString deleteDocument;
    QString cleanup;
    QString billCleanup;
    QStringList list;
    QString lines;
    QString charges;
    QString shownRows;
    QString monthsIn;
    QString billMonthsIn;
};

const RefreshTexts& refreshTexts(const Books& b, int offset)
{
    thread_local std::map<std::pair<int, int>, RefreshTexts> made;
    RefreshTexts& t = made[{int(b.side), offset}];
    if (!t.list.isEmpty())
        return t;
    t.oldKey = QStringLiteral("SELECT company_id, kind, month_start, party_id FROM %1 WHERE side = ? AND document_id = ?").arg(kDocuments);
    t.monthsOut = monthsSql(b, -1, true);
    t.billMonthsOut = billMonthsSql(b, -1, true);
    t.deleteRates = QStringLiteral("DELETE FROM %1 WHERE side = ? AND document_id = ?").arg(kRates);
    t.deleteDocument = QStringLiteral("DELETE FROM %1 WHERE side = ? AND document_id = ?").arg(kDocuments);
    t.cleanup = QStringLiteral("DELETE FROM %1 WHERE side = ? AND company_id = ? AND kind = ? AND month_start = ? AND party_id = ? AND %2")
                    .arg(kMonths, figureList(QString(), QStringLiteral("%1 = 0")).replace(QStringLiteral(", "), QStringLiteral(" AND ")));
    t.billCleanup =
        QStringLiteral("DELETE FROM %1 WHERE side = ? AND company_id = ? AND kind = ? AND month_start = ? AND party_id = ? AND documents = 0").arg(kBillMonths);
    t.lines = linesSelect(b, QStringLiteral("FROM %1 l WHERE l.%2 = ? AND l.deleted_at IS NULL").arg(QLatin1String(b.lines), QLatin1String(b.link)));
    t.charges = chargesSelect(b, QStringLiteral("FROM additional_charges c WHERE c.%1 = ? AND c.deleted_at IS NULL").arg(QLatin1String(b.link)));
    t.shownRows = shownRowsSql(b, true);
    t.monthsIn = monthsSql(b, 1, true);
    t.billMonthsIn = billMonthsSql(b, 1, true);
    t.list = listSql(b, offset, true);
    return t;
}

} // namespace

void refresh(AppDatabase& database, Side side, const std::vector<QString>& documentIds)
{
    const std::optional<int> offset = offsetOf(database);
    if (!offset)
        return; // no sums in this file (yet): the opening makes them from the documents
    refreshAt(database, side, documentIds, *offset);
}

namespace {

void refreshAt(AppDatabase& database, Side side, const std::vector<QString>& documentIds, int offset)
{
    const Books& b = books(side);
    const SqlValue sideValue = qint64(int(side));
    const RefreshTexts& t = refreshTexts(b, offset);
    database.transaction([&] {
        for (const QString& id : documentIds) {
            const SqlValue idValue = toSql(id);
            const auto old = database.customSelect(t.oldKey, {sideValue, idValue});
            if (!old.empty()) {
                database.customStatement(t.monthsOut, {idValue});
                database.customStatement(t.billMonthsOut, {idValue});
                database.customStatement(t.deleteRates, {sideValue, idValue});
                database.customStatement(t.deleteDocument, {sideValue, idValue});
                const db::ResultRow& o = old.front();
                const std::vector<SqlValue> oldKey{sideValue, toSql(o.readText(QStringLiteral("company_id"))), o.readInt(QStringLiteral("kind")),
                                                   o.readInt(QStringLiteral("month_start")), toSql(o.readText(QStringLiteral("party_id")))};
                database.customStatement(t.cleanup, oldKey);
                database.customStatement(t.billCleanup, oldKey);
            }
            if (database.customStatement(t.list[0], {idValue}) == 0)
                continue; // not counted (deleted, another kind, undated)
            database.customStatement(t.list[1], {idValue});
            std::unordered_map<QString, RateFigures> figures;
            readFigures(database, t.lines, t.charges, {idValue}, figures);
            writeRates(database, side, figures);
            database.customStatement(t.shownRows, {idValue});
            database.customStatement(t.monthsIn, {idValue});
            database.customStatement(t.billMonthsIn, {idValue});
        }
    });
}

} // namespace

} // namespace gst_report_sums
