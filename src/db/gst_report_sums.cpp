#include "db/gst_report_sums.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/document_line_sums.h"
#include "db/document_line_totals.h"
#include "db/stock_movement_totals.h"
#include "db/tax_split_sql.h"

#include <nlohmann/json.hpp>

#include <QSet>


#include <algorithm>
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

// The figure columns, in the order of Figures' members.
const char* const kFigures[] = {"documents", "value_p", "lines", "unreadable", "taxable_p", "igst_p",
                                "cgst_p",    "sgst_p",  "cess_p", "other_tax_p", "other_cgst_p", "other_sgst_p"};
constexpr int kFigureCount = int(std::size(kFigures));

qint64* figureAt(Figures& f, int i)
{
    qint64* all[] = {&f.documents, &f.valueP,  &f.lines,    &f.unreadableLines, &f.taxableP,   &f.igstP,
                     &f.cgstP,     &f.sgstP,   &f.cessP,    &f.otherTaxP,       &f.otherCgstP, &f.otherSgstP};
    return all[i];
}

QString figureList(const QString& prefix = QString(), const QString& wrap = QStringLiteral("%1"))
{
    QStringList out;
    for (const char* c : kFigures)
        out << wrap.arg(prefix + QLatin1String(c));
    return out.join(QStringLiteral(", "));
}

// The bill reports' figures each counted document keeps beside its GST rows: its stored total and
// a copy of its line sums (document_line_sums' columns, under the same names), so that a document
// changed or gone takes away from the month sums exactly what it added.
QStringList billFigures()
{
    return QStringList{QStringLiteral("total_amount")} + document_line_sums::columnNames();
}

QString billColumns(const QString& prefix = QString(), const QString& wrap = QStringLiteral("%1"))
{
    QStringList out;
    for (const QString& c : billFigures())
        out << wrap.arg(prefix + c);
    return out.join(QStringLiteral(", "));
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

const QString kDocuments = QStringLiteral("gst_sum_documents");
const QString kRates = QStringLiteral("gst_sum_document_rates");
const QString kMonths = QStringLiteral("gst_sum_months");
const QString kBillMonths = QStringLiteral("gst_sum_bill_months");
const QString kMeta = QStringLiteral("gst_sum_meta");
const QString kByDate = QStringLiteral("gst_sum_documents_by_date");
const QString kByKey = QStringLiteral("gst_sum_documents_by_key");

QStringList createSql()
{
    const QString figures = figureList(QString(), QStringLiteral("%1 INTEGER NOT NULL DEFAULT 0"));
    return {
        QStringLiteral("CREATE TABLE %1 (side INTEGER NOT NULL, document_id TEXT NOT NULL, company_id TEXT NOT NULL, kind INTEGER NOT NULL, "
                       "order_date INTEGER NOT NULL, month_start INTEGER NOT NULL, party_id TEXT NOT NULL, doc_key INTEGER NOT NULL, "
                       "order_no TEXT, prefix_id TEXT, value_p INTEGER NOT NULL, %2, PRIMARY KEY (side, document_id)) WITHOUT ROWID")
            .arg(kDocuments, billColumnDefinitions()),
        QStringLiteral("CREATE INDEX %1 ON %2 (side, company_id, kind, order_date, doc_key)").arg(kByDate, kDocuments),
        QStringLiteral("CREATE INDEX %1 ON %2 (side, doc_key)").arg(kByKey, kDocuments),
        QStringLiteral("CREATE TABLE %1 (side INTEGER NOT NULL, document_id TEXT NOT NULL, rate_key INTEGER NOT NULL, %2, "
                       "PRIMARY KEY (side, document_id, rate_key)) WITHOUT ROWID")
            .arg(kRates, figures),
        QStringLiteral("CREATE TABLE %1 (side INTEGER NOT NULL, company_id TEXT NOT NULL, kind INTEGER NOT NULL, month_start INTEGER NOT NULL, "
                       "party_id TEXT NOT NULL, rate_key INTEGER NOT NULL, %2, "
                       "PRIMARY KEY (side, company_id, kind, month_start, party_id, rate_key)) WITHOUT ROWID")
            .arg(kMonths, figures),
        QStringLiteral("CREATE TABLE %1 (side INTEGER NOT NULL, company_id TEXT NOT NULL, kind INTEGER NOT NULL, month_start INTEGER NOT NULL, "
                       "party_id TEXT NOT NULL, documents INTEGER NOT NULL DEFAULT 0, %2, "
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
    for (const QString& c : billFigures())
        updates << QStringLiteral("%1 = %1 + excluded.%1").arg(c);
    return QStringLiteral("INSERT INTO %1 (side, company_id, kind, month_start, party_id, documents, %2) "
                          "SELECT side, company_id, kind, month_start, party_id, %3COUNT(*), %4 FROM %5 WHERE side = %6%7 "
                          "GROUP BY side, company_id, kind, month_start, party_id "
                          "ON CONFLICT (side, company_id, kind, month_start, party_id) DO UPDATE SET %8")
        .arg(kBillMonths, billColumns(), minus, billColumns(QString(), minus + QStringLiteral("SUM(%1)")), kDocuments,
             QString::number(int(b.side)), one ? QStringLiteral(" AND document_id = ?") : QString(), updates.join(QStringLiteral(", ")));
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

// Per document id, its figures per rate, from the lines and charges `where` selects (SQL over the
// line alias l or the charge alias c naming the document's id as `doc`).
void readFigures(AppDatabase& db, const Books& b, const QString& linesFrom, const QString& chargesFrom, const std::vector<SqlValue>& args,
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
    db.customSelectEach(QStringLiteral("SELECT l.%1 AS doc, %2 AS taxable_p, l.tax_rate, l.total_tax, l.tax_percentage %3")
                            .arg(QLatin1String(b.link), tax_split_sql::paise(QStringLiteral("l.taxable_amount")), linesFrom),
                        args, [&](const db::RowView& r) {
                            RateFigures& rates = documentOf(r.utf8(0));
                            const std::string_view text = r.utf8(2);
                            auto it = parsed.find(text);
                            if (it == parsed.end())
                                it = parsed.emplace(std::string(text), tax_split_sql::parse(QString::fromUtf8(text.data(), qsizetype(text.size()))))
                                         .first;
                            addLine(rates, r.integer(1), it->second, r.real(3), r.real(4));
                        });
    current = nullptr;
    db.customSelectEach(QStringLiteral("SELECT c.%1 AS doc, %2 AS taxable_p, (CASE WHEN c.is_taxable THEN c.tax_rate ELSE 0 END) AS rate, "
                                       "(CASE WHEN c.is_taxable THEN c.tax_amount ELSE 0 END) AS tax %3")
                            .arg(QLatin1String(b.link), tax_split_sql::paise(QStringLiteral("c.amount")), chargesFrom),
                        args, [&](const db::RowView& r) { addCharge(documentOf(r.utf8(0)), r.integer(1), r.real(2), r.real(3)); });
}

// Writes the rate rows of the documents (their own rows are already listed).
void writeRates(AppDatabase& db, Side side, const std::unordered_map<QString, RateFigures>& figures)
{
    const QString head = QStringLiteral("INSERT INTO %1 (side, document_id, rate_key, %2) VALUES ").arg(kRates, figureList());
    QString one = QStringLiteral("(?, ?, ?");
    for (int i = 0; i < kFigureCount; ++i)
        one += QStringLiteral(", ?");
    one += QLatin1Char(')');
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
            all << listSql(*b, 0, false) << monthsSql(*b, 1, false) << billMonthsSql(*b, 1, false);
        all << QStringLiteral("figures v1: lines by tax_split_sql::resolveParsed, charges by tax_split_sql::fallback");
        return derived_store::digest(all);
    }();
    return text;
}

const derived_store::Store& store()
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

void fill(AppDatabase& db, int offset)
{
    for (const QString& table : {kBillMonths, kMonths, kRates, kDocuments})
        db.customStatement(QStringLiteral("DELETE FROM ") + table);
    for (const Books* b : {&kSales, &kPurchases}) {
        for (const QString& sql : listSql(*b, offset, false))
            db.customStatement(sql);
        const QString side = QString::number(int(b->side));
        std::unordered_map<QString, RateFigures> figures;
        readFigures(db, *b,
                    QStringLiteral("FROM %1 d JOIN %2 l ON l.%3 = d.document_id AND l.deleted_at IS NULL WHERE d.side = %4")
                        .arg(kDocuments, QLatin1String(b->lines), QLatin1String(b->link), side),
                    QStringLiteral("FROM %1 d JOIN additional_charges c ON c.%2 = d.document_id AND c.deleted_at IS NULL WHERE d.side = %3")
                        .arg(kDocuments, QLatin1String(b->link), side),
                    {}, figures);
        writeRates(db, b->side, figures);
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

// The documents whose rows the batch changed, made again. A line or charge deleted outside the
// program's own writes names no document any more: the documents of the batch are made again,
// or, when it names none, all of them.
void onChanges(AppDatabase& database, const std::vector<db::DatabaseEngine::RowChange>& changes)
{
    if (!offsetOf(database))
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
    for (const db::DatabaseEngine::RowChange& c : changes) {
        if (!seen.insert({c.table, c.rowid}).second && c.op != 9)
            continue;
        constexpr int kDelete = 9;
        if (c.table == QLatin1String("sales") || c.table == QLatin1String("purchases")) {
            const bool sale = c.table == QLatin1String("sales");
            std::optional<QString> id = first(QStringLiteral("SELECT id FROM %1 WHERE rowid = ?").arg(c.table), c.rowid);
            if (!id && c.op == kDelete)
                id = first(QStringLiteral("SELECT document_id FROM %1 WHERE side = %2 AND doc_key = ?").arg(kDocuments).arg(sale ? 1 : 2), c.rowid);
            if (id)
                (sale ? sales : purchases).insert(*id);
        } else if (c.table == QLatin1String("additional_charges")) {
            bool found = false;
            database.customSelectEach(QStringLiteral("SELECT sale_id, purchase_id FROM additional_charges WHERE rowid = ?"), {c.rowid},
                                      [&](const db::RowView& r) {
                                          found = true;
                                          if (!r.isNull(0))
                                              sales.insert(r.text(0));
                                          if (!r.isNull(1))
                                              purchases.insert(r.text(1));
                                      });
            lost = lost || (!found && c.op == kDelete);
        } else {
            const bool sale = c.table == QLatin1String("sale_items");
            const std::optional<QString> id =
                first(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(sale ? QStringLiteral("sale_id") : QStringLiteral("purchase_id"), c.table), c.rowid);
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
        refresh(database, Side::sale, std::vector<QString>(sales.begin(), sales.end()));
    if (!purchases.empty())
        refresh(database, Side::purchase, std::vector<QString>(purchases.begin(), purchases.end()));
}

void listen(AppDatabase& database)
{
    database.onRowChanges({QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("purchases"), QStringLiteral("purchase_items"),
                           QStringLiteral("additional_charges")},
                          [&database](std::vector<db::DatabaseEngine::RowChange> changes) { onChanges(database, changes); });
}

} // namespace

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

void refresh(AppDatabase& database, Side side, const std::vector<QString>& documentIds)
{
    const std::optional<int> offset = offsetOf(database);
    if (!offset)
        return; // no sums in this file (yet): the opening makes them from the documents
    const Books& b = books(side);
    const SqlValue sideValue = qint64(int(side));
    const QString cleanup = QStringLiteral("DELETE FROM %1 WHERE side = ? AND company_id = ? AND kind = ? AND month_start = ? AND party_id = ? AND %2")
                                .arg(kMonths, figureList(QString(), QStringLiteral("%1 = 0")).replace(QStringLiteral(", "), QStringLiteral(" AND ")));
    const QString billCleanup =
        QStringLiteral("DELETE FROM %1 WHERE side = ? AND company_id = ? AND kind = ? AND month_start = ? AND party_id = ? AND documents = 0").arg(kBillMonths);
    const QStringList list = listSql(b, *offset, true);
    database.transaction([&] {
        for (const QString& id : documentIds) {
            const SqlValue idValue = toSql(id);
            const auto old = database.customSelect(
                QStringLiteral("SELECT company_id, kind, month_start, party_id FROM %1 WHERE side = ? AND document_id = ?").arg(kDocuments),
                {sideValue, idValue});
            if (!old.empty()) {
                database.customStatement(monthsSql(b, -1, true), {idValue});
                database.customStatement(billMonthsSql(b, -1, true), {idValue});
                database.customStatement(QStringLiteral("DELETE FROM %1 WHERE side = ? AND document_id = ?").arg(kRates), {sideValue, idValue});
                database.customStatement(QStringLiteral("DELETE FROM %1 WHERE side = ? AND document_id = ?").arg(kDocuments), {sideValue, idValue});
                const db::ResultRow& o = old.front();
                const std::vector<SqlValue> oldKey{sideValue, toSql(o.readText(QStringLiteral("company_id"))), o.readInt(QStringLiteral("kind")),
                                                   o.readInt(QStringLiteral("month_start")), toSql(o.readText(QStringLiteral("party_id")))};
                database.customStatement(cleanup, oldKey);
                database.customStatement(billCleanup, oldKey);
            }
            if (database.customStatement(list[0], {idValue}) == 0)
                continue; // not counted (deleted, another kind, undated)
            database.customStatement(list[1], {idValue});
            std::unordered_map<QString, RateFigures> figures;
            readFigures(database, b,
                        QStringLiteral("FROM %1 l WHERE l.%2 = ? AND l.deleted_at IS NULL").arg(QLatin1String(b.lines), QLatin1String(b.link)),
                        QStringLiteral("FROM additional_charges c WHERE c.%1 = ? AND c.deleted_at IS NULL").arg(QLatin1String(b.link)), {idValue},
                        figures);
            writeRates(database, side, figures);
            database.customStatement(monthsSql(b, 1, true), {idValue});
            database.customStatement(billMonthsSql(b, 1, true), {idValue});
        }
    });
}

namespace {

// A period split into the whole months the month sums give (month starts from `wholeFrom` to
// `wholeTo`; none when `wholeFrom` > `wholeTo`) and the part-months at its ends, which the
// documents' own rows give.
struct Span {
    qint64 wholeFrom = 1;
    qint64 wholeTo = 0;
    std::vector<std::pair<qint64, qint64>> parts;
};

Span spanOf(qint64 first, qint64 last, int offset)
{
    const qint64 firstMonth = stock_totals::bucketStart(first, offset);
    const qint64 lastMonth = stock_totals::bucketStart(last, offset);
    const bool headWhole = first == firstMonth;
    const bool tailWhole = last == stock_totals::nextBucketStart(lastMonth, offset) - 1;
    Span span;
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
    if (first > last)
        return out;
    std::optional<int> stored = derived_store::storedOffset(database, store());
    if (!stored) {
        ensure(database);
        stored = derived_store::storedOffset(database, store());
        if (!stored)
            return out; // no documents' tables in this file
    }
    const auto [wholeFrom, wholeTo, parts] = spanOf(first, last, *stored);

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
    // cipher's memory security.
    std::map<std::pair<std::string, qint64>, Figures> groups;
    database.customSelectEach(inner, args, [&](const db::RowView& r) {
        Figures& f = groups[{std::string(r.utf8(0)), r.integer(1)}];
        for (int i = 0; i < kFigureCount; ++i)
            *figureAt(f, i) += r.integer(2 + i);
    });
    out.reserve(groups.size());
    for (const auto& [key, figures] : groups) {
        Group g;
        g.partyId = QString::fromStdString(key.first);
        g.rateKey = key.second;
        g.figures = figures;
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

std::vector<DocumentRow> documentRates(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first, qint64 last,
                                       bool unreadableOnly)
{
    std::vector<DocumentRow> out;
    if (first > last)
        return out;
    if (!derived_store::storedOffset(database, store()))
        ensure(database);
    const QString sql = QStringLiteral("SELECT d.order_no, pf.prefix, r.rate_key, r.unreadable, d.doc_key FROM %1 d INDEXED BY %2 "
                                       "JOIN %3 r ON r.side = d.side AND r.document_id = d.document_id "
                                       "LEFT JOIN prefix_settings pf ON pf.id = d.prefix_id WHERE d.side = ? AND d.company_id = ? AND d.kind = ? "
                                       "AND d.order_date >= ? AND d.order_date <= ? AND r.rate_key <> %4%5 ORDER BY d.order_date, d.doc_key")
                            .arg(kDocuments, kByDate, kRates, QString::number(kDocumentRow),
                                 unreadableOnly ? QStringLiteral(" AND r.unreadable > 0") : QString());
    database.customSelectEach(sql, {qint64(int(side)), toSql(companyId), kind, first, last}, [&](const db::RowView& r) {
        DocumentRow row;
        const QString orderNo = r.text(0);
        const QString prefix = r.text(1);
        row.number = prefix.trimmed().isEmpty() ? orderNo : prefix + orderNo;
        row.rateKey = r.integer(2);
        row.unreadableLines = r.integer(3);
        row.documentKey = r.integer(4);
        out.push_back(std::move(row));
    });
    // Each document's rates in rate order: sorted here, a document at a time, since a sort by the
    // rate in the statement costs a sort per document.
    for (auto run = out.begin(); run != out.end();) {
        const auto end = std::find_if(run, out.end(), [&](const DocumentRow& d) { return d.documentKey != run->documentKey; });
        std::sort(run, end, [](const DocumentRow& a, const DocumentRow& b) { return a.rateKey < b.rateKey; });
        run = end;
    }
    return out;
}

std::vector<std::pair<qint64, qint64>> documentLines(AppDatabase& database, Side side, const QString& companyId, qint64 kind, qint64 first,
                                                    qint64 last, const std::optional<QString>& partyId)
{
    std::vector<std::pair<qint64, qint64>> out;
    if (first > last)
        return out;
    if (!derived_store::storedOffset(database, store()))
        ensure(database);
    // Added up here: a document's rates come one after another in the date order of the index,
    // where a grouping in the statement would sort them all again.
    const QString sql = QStringLiteral("SELECT d.doc_key, r.lines FROM %1 d INDEXED BY %2 "
                                       "JOIN %3 r ON r.side = d.side AND r.document_id = d.document_id "
                                       "WHERE d.side = ? AND d.company_id = ? AND d.kind = ? AND d.order_date >= ? AND d.order_date <= ?%4 "
                                       "AND r.lines > 0")
                            .arg(kDocuments, kByDate, kRates, partyId ? QStringLiteral(" AND d.party_id = ?") : QString());
    std::vector<SqlValue> args{qint64(int(side)), toSql(companyId), kind, first, last};
    if (partyId)
        args.push_back(toSql(*partyId));
    database.customSelectEach(sql, args, [&](const db::RowView& r) {
        const qint64 key = r.integer(0);
        if (!out.empty() && out.back().first == key)
            out.back().second += r.integer(1);
        else
            out.emplace_back(key, r.integer(1));
    });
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
    std::optional<int> stored = derived_store::storedOffset(database, store());
    if (!stored) {
        ensure(database);
        stored = derived_store::storedOffset(database, store());
        if (!stored)
            return std::nullopt;
    }
    std::vector<PartyBills> out;
    if (first > last)
        return out;
    const auto [wholeFrom, wholeTo, parts] = spanOf(first, last, *stored);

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
