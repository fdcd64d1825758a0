#include "db/document_line_sums.h"

#include "db/app_database.h"
#include "db/derived_store.h"
#include "db/tax_split_sql.h"

#include <QStringList>

#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace document_line_sums {

namespace {

// A table whose rows add to their document's sums.
struct LineTable {
    const char* name;     // sale_items / purchase_items / additional_charges
    const char* link;     // the column naming the document
    const char* watched;  // the columns an update of which changes the sums
    bool charges = false; // additional charges (link: a sale or a purchase)
    // The lines' inserts are followed up by the program (linesAdded) instead of a trigger per row.
    bool followedUp = true;
};

const LineTable kLineTables[] = {
    {"sale_items", "sale_id", "sale_id, quantity, taxable_amount, total_discount, total_amount, tax_rate, total_tax, deleted_at"},
    {"purchase_items", "purchase_id", "purchase_id, quantity, taxable_amount, total_discount, total_amount, tax_rate, total_tax, deleted_at"},
    {"additional_charges", "sale_id", "sale_id, purchase_id, amount, is_taxable, tax_amount, deleted_at", true, false},
};

const char* const kColumns[] = {"lines",         "quantity_milli", "taxable_p",     "discount_p", "total_p",
                                "igst_p",        "cgst_p",         "sgst_p",        "cess_p",     "fallback_tax_p",
                                "fallback_cgst_p", "charges_p",    "charge_tax_p",  "charge_cgst_p"};

// The document a row of `t` (alias `r`) belongs to.
QString documentOf(const LineTable& t, const QString& r)
{
    if (t.charges)
        return QStringLiteral("COALESCE(%1.sale_id, %1.purchase_id)").arg(r);
    return r + QLatin1Char('.') + QLatin1String(t.link);
}

// The columns a row of `t` (alias `r`: a table alias, NEW or OLD) gives the subquery `x` its
// contribution is read from; a line's stored split is read there once.
QString selectedColumns(const LineTable& t, const QString& r)
{
    if (t.charges)
        return QStringLiteral("%1 AS doc, %2.amount AS amount, %2.is_taxable AS is_taxable, %2.tax_amount AS tax_amount")
            .arg(documentOf(t, r), r);
    return QStringLiteral("%1 AS doc, %2.quantity AS quantity, %2.taxable_amount AS taxable_amount, %2.total_discount AS total_discount, "
                          "%2.total_amount AS total_amount, %3")
        .arg(documentOf(t, r), r, tax_split_sql::lineColumns(r));
}

// The contribution of one charge selected under `x` to each column, in kColumns order.
QStringList chargeContribution()
{
    const QString tax = QStringLiteral("(CASE WHEN x.is_taxable THEN x.tax_amount ELSE 0 END)");
    QStringList values;
    for (std::size_t i = 0; i < std::size(kColumns) - 3; ++i)
        values << QStringLiteral("0");
    values << tax_split_sql::paise(QStringLiteral("x.amount")) << tax_split_sql::paise(tax)
           << tax_split_sql::paise(tax_split_sql::fallbackAmount(tax, QStringLiteral("cgst"), QStringLiteral("0")));
    return values;
}

// The contribution of one line selected under `x` to each column, in kColumns order.
QStringList lineContribution()
{
    const tax_split_sql::Selected x{QStringLiteral("x")};
    const QString ok = tax_split_sql::readable(x);
    const auto stored = [&](const char* part) {
        return QStringLiteral("(CASE WHEN %1 = 1 THEN %2 ELSE 0 END)").arg(ok, tax_split_sql::paise(tax_split_sql::partAmount(x, QString::fromLatin1(part))));
    };
    const QString tax = QStringLiteral("x.split_tax");
    return {QStringLiteral("1"),
            QStringLiteral("CAST(ROUND(COALESCE(x.quantity, 0) * 1000) AS INTEGER)"),
            tax_split_sql::paise(QStringLiteral("x.taxable_amount")),
            tax_split_sql::paise(QStringLiteral("x.total_discount")),
            tax_split_sql::paise(QStringLiteral("x.total_amount")),
            stored("igst"),
            stored("cgst"),
            stored("sgst"),
            stored("other"),
            QStringLiteral("(CASE WHEN %1 = 1 THEN 0 ELSE %2 END)").arg(ok, tax_split_sql::paise(tax)),
            QStringLiteral("(CASE WHEN %1 = 1 THEN 0 ELSE %2 END)")
                .arg(ok, tax_split_sql::paise(tax_split_sql::fallbackAmount(tax, QStringLiteral("cgst"), QStringLiteral("0")))),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("0")};
}

QStringList contribution(const LineTable& t)
{
    return t.charges ? chargeContribution() : lineContribution();
}

QString columnList()
{
    return columnNames().join(QStringLiteral(", "));
}

QString addedOnConflict()
{
    QStringList updates;
    for (const char* c : kColumns)
        updates << QStringLiteral("%1 = %1 + excluded.%1").arg(QLatin1String(c));
    return QStringLiteral(" ON CONFLICT(document_id) DO UPDATE SET ") + updates.join(QStringLiteral(", "));
}

// Adds (sign 1) or takes away (sign -1) the row `r` (NEW or OLD) of `t` when `condition` holds.
QString apply(const LineTable& t, const QString& r, int sign, const QString& condition)
{
    QStringList signedValues;
    for (const QString& v : contribution(t))
        signedValues << (sign > 0 ? v : QStringLiteral("-") + v);
    return QStringLiteral("INSERT INTO %1 (document_id, %2) SELECT x.doc, %3 FROM (SELECT %4 LIMIT -1 OFFSET 0) x WHERE %5 AND x.doc IS NOT NULL")
               .arg(kTable, columnList(), signedValues.join(QStringLiteral(", ")), selectedColumns(t, r), condition)
        + addedOnConflict() + QLatin1Char(';');
}

// The kinds of trigger a table has: the lines' inserts have none (see linesAdded).
QStringList triggerKinds(const LineTable& t)
{
    if (t.followedUp)
        return {QStringLiteral("delete"), QStringLiteral("update")};
    return {QStringLiteral("insert"), QStringLiteral("delete"), QStringLiteral("update")};
}

QStringList triggerSql(const LineTable& t)
{
    const QString name = QString::fromLatin1(t.name);
    const QString watched = QString::fromLatin1(t.watched);
    QStringList out;
    if (!t.followedUp)
        out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_line_sums_insert AFTER INSERT ON %1 BEGIN %2 END")
                   .arg(name, apply(t, QStringLiteral("NEW"), 1, QStringLiteral("NEW.deleted_at IS NULL")));
    return out + QStringList{
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_line_sums_delete AFTER DELETE ON %1 BEGIN %2 END")
            .arg(name, apply(t, QStringLiteral("OLD"), -1, QStringLiteral("OLD.deleted_at IS NULL"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_line_sums_update AFTER UPDATE OF %2 ON %1 BEGIN %3 %4 END")
            .arg(name, watched, apply(t, QStringLiteral("OLD"), -1, QStringLiteral("OLD.deleted_at IS NULL")),
                 apply(t, QStringLiteral("NEW"), 1, QStringLiteral("NEW.deleted_at IS NULL"))),
    };
}

// The sums of the rows of `t` whose rowids lie between ?1 and ?2, added to their documents'.
QString addedSql(const LineTable& t)
{
    QStringList sums;
    for (const QString& value : contribution(t))
        sums << QStringLiteral("SUM(%1)").arg(value);
    return QStringLiteral("INSERT INTO %1 (document_id, %2) SELECT x.doc, %3 FROM (SELECT %4 FROM %5 l WHERE l.rowid BETWEEN ?1 AND ?2 "
                          "AND l.deleted_at IS NULL LIMIT -1 OFFSET 0) x WHERE x.doc IS NOT NULL GROUP BY x.doc")
               .arg(kTable, columnList(), sums.join(QStringLiteral(", ")), selectedColumns(t, QStringLiteral("l")), QLatin1String(t.name))
        + addedOnConflict();
}

QString createTable()
{
    QStringList columns;
    for (const char* c : kColumns)
        columns << QStringLiteral("%1 INTEGER NOT NULL DEFAULT 0").arg(QLatin1String(c));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (document_id TEXT PRIMARY KEY NOT NULL, %2)")
        .arg(kTable, columns.join(QStringLiteral(", ")));
}

void fill(AppDatabase& db)
{
    db.customStatement(QStringLiteral("DELETE FROM ") + kTable, {}, {kTable});
    for (const LineTable& t : kLineTables) {
        QStringList sums;
        for (const QString& value : contribution(t))
            sums << QStringLiteral("SUM(%1)").arg(value);
        db.customStatement(QStringLiteral("INSERT INTO %1 (document_id, %2) SELECT x.doc, %3 FROM (SELECT %4 FROM %5 l WHERE l.deleted_at IS NULL "
                                          "LIMIT -1 OFFSET 0) x WHERE x.doc IS NOT NULL GROUP BY x.doc")
                                   .arg(kTable, columnList(), sums.join(QStringLiteral(", ")), selectedColumns(t, QStringLiteral("l")),
                                        QLatin1String(t.name))
                               + addedOnConflict(),
                           {}, {kTable});
    }
}

} // namespace

void Sums::add(const Sums& o)
{
    Sums copy = o;
    for (std::size_t i = 0; i < std::size(kColumns); ++i)
        figure(*this, int(i)) += figure(copy, int(i));
}

qint64& figure(Sums& s, int i)
{
    qint64* all[] = {&s.lines,  &s.quantityMilli, &s.taxableP, &s.discountP,    &s.totalP,      &s.igstP,      &s.cgstP,
                     &s.sgstP,  &s.cessP,         &s.fallbackTaxP, &s.fallbackCgstP, &s.chargesP, &s.chargeTaxP, &s.chargeCgstP};
    static_assert(std::size(all) == std::size(kColumns));
    return *all[i];
}

// The twins of the SQL parts below, over rows already added up (the parts are linear in them).
Parts partsOf(const Sums& s, bool interState)
{
    Parts p;
    p.cgstP = s.cgstP + (interState ? 0 : s.fallbackCgstP);
    p.sgstP = s.sgstP + (interState ? 0 : s.fallbackTaxP - s.fallbackCgstP);
    p.igstP = s.igstP + (interState ? s.fallbackTaxP : 0);
    p.cessP = s.cessP;
    p.chargesCgstP = interState ? 0 : s.chargeCgstP;
    p.chargesSgstP = interState ? 0 : s.chargeTaxP - s.chargeCgstP;
    p.chargesIgstP = interState ? s.chargeTaxP : 0;
    return p;
}

QStringList columnNames()
{
    QStringList names;
    for (const char* c : kColumns)
        names << QString::fromLatin1(c);
    return names;
}

void rebuild(AppDatabase& database)
{
    database.transaction([&] { fill(database); });
}

void ensure(AppDatabase& database)
{
    static const derived_store::Store store = [] {
        derived_store::Store s;
        s.logName = QStringLiteral("LineSums");
        s.tables = QStringList{kTable};
        s.triggerMark = QStringLiteral("_line_sums_");
        for (const LineTable& t : kLineTables) {
            s.sources << QString::fromLatin1(t.name);
            for (const QString& kind : triggerKinds(t))
                s.triggers << QStringLiteral("%1_line_sums_%2").arg(QLatin1String(t.name), kind);
        }
        return s;
    }();
    const derived_store::Check state = derived_store::check(database, store);
    if (state == derived_store::Check::noSources)
        return;
    if (state == derived_store::Check::complete) {
        // A file of the earlier form kept the lines' inserts by triggers, which the follow-ups
        // now do: with such a trigger still there its sums are made again without it.
        bool earlierForm = false;
        const QSet<QString> triggers = derived_store::schemaNames(database, QStringLiteral("trigger"));
        for (const LineTable& t : kLineTables)
            earlierForm = earlierForm || (t.followedUp && triggers.contains(QStringLiteral("%1_line_sums_insert").arg(QLatin1String(t.name))));
        if (!earlierForm)
            return;
    }
    // Whatever part of an older form is there goes, and all is made again.
    derived_store::remake(database, store, 0, {createTable()}, [&] {
        for (const LineTable& t : kLineTables)
            for (const QString& sql : triggerSql(t))
                database.customStatement(sql);
        fill(database);
    });
}

namespace {

// The contributions of each live line from ?1 to ?2 to its document's sums (at most kFewRows + 1
// lines), and whether its document is named by a text.
QString fewAddedSql(const LineTable& t)
{
    return QStringLiteral("SELECT x.doc, typeof(x.doc) = 'text', %1 FROM (SELECT %2 FROM %3 l WHERE l.rowid BETWEEN ?1 AND ?2 AND l.deleted_at IS NULL "
                          "LIMIT -1 OFFSET 0) x WHERE x.doc IS NOT NULL LIMIT %4")
        .arg(contribution(t).join(QStringLiteral(", ")), selectedColumns(t, QStringLiteral("l")), QLatin1String(t.name))
        .arg(derived_store::kFewRows + 1);
}

QString addOneSql()
{
    QStringList values;
    for (std::size_t i = 0; i < std::size(kColumns); ++i)
        values << QStringLiteral("?%1").arg(i + 2);
    return QStringLiteral("INSERT INTO %1 (document_id, %2) VALUES (?1, %3)").arg(kTable, columnList(), values.join(QStringLiteral(", ")))
        + addedOnConflict();
}

// The lines' sums (whole paise and millis: exact) added here per document and written a document
// to a statement, when the lines are few: the statement over the range groups them in a scratch
// table. False (nothing written) otherwise.
bool fewLinesAdded(AppDatabase& database, const QString& readSql, qint64 first, qint64 last)
{
    constexpr std::size_t n = std::size(kColumns);
    // By the document's bytes, the order the grouping gives.
    std::map<std::string, std::pair<QString, std::array<qint64, n>>> documents;
    bool plain = true;
    int rows = 0;
    database.customSelectEach(readSql, {db::SqlValue(first), db::SqlValue(last)}, [&](const db::RowView& r) {
        std::optional<QString> doc;
        plain = plain && ++rows <= derived_store::kFewRows && r.integer(1) == 1 && derived_store::readKeyText(r, 0, doc) && doc;
        if (!plain)
            return;
        const std::string_view bytes = r.utf8(0);
        auto& entry = documents[std::string(bytes)];
        entry.first = *doc;
        for (std::size_t i = 0; i < n; ++i)
            plain = plain && !__builtin_add_overflow(entry.second[i], r.integer(int(i) + 2), &entry.second[i]);
    });
    if (!plain)
        return false;
    static const QString addOne = addOneSql();
    for (const auto& [bytes, entry] : documents) {
        std::vector<db::SqlValue> args{db::toSql(entry.first)};
        for (qint64 v : entry.second)
            args.push_back(db::SqlValue(v));
        database.customStatement(addOne, args, {kTable});
    }
    return true;
}

} // namespace

void linesAdded(AppDatabase& database, const QString& table, qint64 firstRowid, qint64 lastRowid)
{
    for (const LineTable& t : kLineTables) {
        if (!t.followedUp || table != QLatin1String(t.name))
            continue;
        static const QString sale = addedSql(kLineTables[0]);
        static const QString purchase = addedSql(kLineTables[1]);
        static const QString saleFew = fewAddedSql(kLineTables[0]);
        static const QString purchaseFew = fewAddedSql(kLineTables[1]);
        const bool isSale = &t == &kLineTables[0];
        derived_store::followUp(database, [&] {
            if (fewLinesAdded(database, isSale ? saleFew : purchaseFew, firstRowid, lastRowid))
                return;
            database.customStatement(isSale ? sale : purchase, {db::SqlValue(firstRowid), db::SqlValue(lastRowid)}, {kTable});
        });
    }
}

QString cgstPaise(const QString& alias, const QString& interStateSql)
{
    return QStringLiteral("(%1.cgst_p + (CASE WHEN %2 THEN 0 ELSE %1.fallback_cgst_p END))").arg(alias, interStateSql);
}

QString sgstPaise(const QString& alias, const QString& interStateSql)
{
    return QStringLiteral("(%1.sgst_p + (CASE WHEN %2 THEN 0 ELSE %1.fallback_tax_p - %1.fallback_cgst_p END))").arg(alias, interStateSql);
}

QString igstPaise(const QString& alias, const QString& interStateSql)
{
    return QStringLiteral("(%1.igst_p + (CASE WHEN %2 THEN %1.fallback_tax_p ELSE 0 END))").arg(alias, interStateSql);
}

QString chargesCgstPaise(const QString& alias, const QString& interStateSql)
{
    return QStringLiteral("(CASE WHEN %2 THEN 0 ELSE %1.charge_cgst_p END)").arg(alias, interStateSql);
}

QString chargesSgstPaise(const QString& alias, const QString& interStateSql)
{
    return QStringLiteral("(CASE WHEN %2 THEN 0 ELSE %1.charge_tax_p - %1.charge_cgst_p END)").arg(alias, interStateSql);
}

QString chargesIgstPaise(const QString& alias, const QString& interStateSql)
{
    return QStringLiteral("(CASE WHEN %2 THEN %1.charge_tax_p ELSE 0 END)").arg(alias, interStateSql);
}

QString cessPaise(const QString& alias)
{
    return alias + QStringLiteral(".cess_p");
}

} // namespace document_line_sums
