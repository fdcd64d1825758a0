#include "db/repositories/gst_rate_report_repository.h"

#include "db/repositories/gst_report_sql.h"
#include "db/repositories/reports/tax_split_sql.h"
#include "generated/app_localizations.h"
#include "utils/logger/logger.h"

#include <QSet>

#include <map>

namespace {

using db::toSql;

// The tables of one side of the report.
struct Side {
    const char* documents;
    const char* lines;
    const char* lineLink;
    const char* chargeLink;
    const char* party;
};

const Side kSales{"sales", "sale_items", "sale_id", "sale_id", "customer_id"};
const Side kPurchases{"purchases", "purchase_items", "purchase_id", "purchase_id", "vendor_id"};

// Rates are grouped to a thousandth of a percent.
QString rateKey(const QString& rateSql)
{
    return QStringLiteral("CAST(ROUND((%1) * 1000) AS INTEGER)").arg(rateSql);
}

// One row per document and rate: the document's number and date, the taxable amount and the tax
// parts in paise, and whether every line's split could be read.
QString sideStatement(const Side& side)
{
    const QString docs = QString::fromLatin1(side.documents);
    const QString filter = QStringLiteral("s.company_id = ? AND s.type = 2 AND s.deleted_at IS NULL AND s.order_date >= ? AND s.order_date <= ?");
    const QString inter = tax_split_sql::interState(QStringLiteral("ba.state_id"), QStringLiteral("co.state"));
    const QString from = QStringLiteral("FROM %1 s CROSS JOIN (SELECT ? AS state) co ").arg(docs);
    const QString joins = QStringLiteral("LEFT JOIN prefix_settings pf ON pf.id = s.prefix_id LEFT JOIN %1 ba ON ba.party_id = s.%2 WHERE %3")
                              .arg(gst_report_sql::billingStates(), QLatin1String(side.party), filter);

    const tax_split_sql::Selected x{QStringLiteral("x")};
    const auto linePart = [&](const char* key) {
        return tax_split_sql::paise(tax_split_sql::amount(x, QString::fromLatin1(key), QStringLiteral("x.inter")));
    };
    const QString lines =
        QStringLiteral("SELECT x.doc_key, x.order_date, x.order_no, x.prefix, %1 AS rate_key, x.taxable_p, %2 AS igst_p, %3 AS cgst_p, "
                       "%4 AS sgst_p, %5 AS cess_p, %6 AS readable FROM (SELECT s.rowid AS doc_key, s.order_date, s.order_no, pf.prefix, "
                       "%7 AS taxable_p, %8, %9 AS inter %10JOIN %11 l ON l.%12 = s.id AND l.deleted_at IS NULL %13 LIMIT -1 OFFSET 0) x")
            .arg(rateKey(tax_split_sql::lineRate(x)), linePart("igst"), linePart("cgst"), linePart("sgst"), linePart("other"),
                 tax_split_sql::readable(x), tax_split_sql::paise(QStringLiteral("l.taxable_amount")), tax_split_sql::lineColumns(QStringLiteral("l")),
                 inter, from, QLatin1String(side.lines), QLatin1String(side.lineLink), joins);

    const QString tax = QStringLiteral("(CASE WHEN c.is_taxable THEN c.tax_amount ELSE 0 END)");
    const auto chargePart = [&](const char* key) { return tax_split_sql::paise(tax_split_sql::fallbackAmount(tax, QString::fromLatin1(key), inter)); };
    const QString charges =
        QStringLiteral("SELECT s.rowid, s.order_date, s.order_no, pf.prefix, %1, %2, %3, %4, %5, 0, 1 %6JOIN additional_charges c "
                       "ON c.%7 = s.id AND c.deleted_at IS NULL %8")
            .arg(rateKey(QStringLiteral("CASE WHEN c.is_taxable THEN c.tax_rate ELSE 0 END")), tax_split_sql::paise(QStringLiteral("c.amount")),
                 chargePart("igst"), chargePart("cgst"), chargePart("sgst"), from, QLatin1String(side.chargeLink), joins);

    return QStringLiteral("SELECT y.doc_key, y.rate_key, MIN(y.order_date) AS order_date, MIN(y.order_no) AS order_no, MIN(y.prefix) AS prefix, "
                          "SUM(y.taxable_p) AS taxable_p, SUM(y.igst_p) AS igst_p, SUM(y.cgst_p) AS cgst_p, SUM(y.sgst_p) AS sgst_p, "
                          "SUM(y.cess_p) AS cess_p, MIN(y.readable) AS readable FROM (%1 UNION ALL %2) y GROUP BY y.doc_key, y.rate_key "
                          "ORDER BY MIN(y.order_date), y.doc_key, y.rate_key")
        .arg(lines, charges);
}

struct Sum {
    qint64 taxable = 0;
    qint64 igst = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;
    qint64 cess = 0;
    void add(const db::ResultRow& r)
    {
        taxable += r.readInt(QStringLiteral("taxable_p"));
        igst += r.readInt(QStringLiteral("igst_p"));
        cgst += r.readInt(QStringLiteral("cgst_p"));
        sgst += r.readInt(QStringLiteral("sgst_p"));
        cess += r.readInt(QStringLiteral("cess_p"));
    }
    void add(const Sum& o)
    {
        taxable += o.taxable;
        igst += o.igst;
        cgst += o.cgst;
        sgst += o.sgst;
        cess += o.cess;
    }
    GstRateSide side() const
    {
        return {double(taxable) / 100.0, double(igst) / 100.0, double(cgst) / 100.0, double(sgst) / 100.0, double(cess) / 100.0};
    }
};

struct RateRow {
    Sum sale;
    Sum purchase;
    QStringList numbers;
    QSet<QString> seen;
};

} // namespace

GstRateReportRepository::GstRateReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

GstRateReport GstRateReportRepository::fetchGstRateReport(const QString& companyId, const QDateTime& from, const QDateTime& to)
{
    GstRateReport report;
    report.fromDate = from;
    report.toDate = to;
    const auto company = m_db->customSelect(QStringLiteral("SELECT state FROM companies WHERE id = ?"), {toSql(companyId)});
    const QString companyState = company.empty() ? QString() : company.front().readText(QStringLiteral("state"));
    // The state and the filter, once for the lines and once for the charges.
    const std::vector<db::SqlValue> args{toSql(companyState), toSql(companyId), toSql(from), toSql(to),
                                         toSql(companyState), toSql(companyId), toSql(from), toSql(to)};

    std::map<qint64, RateRow> rates;
    QStringList unreadable;
    QSet<QString> warned;
    for (const Side* side : {&kSales, &kPurchases}) {
        const bool sale = side == &kSales;
        for (const db::ResultRow& r : m_db->customSelect(sideStatement(*side), args)) {
            RateRow& row = rates[r.readInt(QStringLiteral("rate_key"))];
            (sale ? row.sale : row.purchase).add(r);
            const QString number = gst_report_sql::documentNumber(r.readText(QStringLiteral("prefix")), r.readText(QStringLiteral("order_no")));
            if (sale && !number.isEmpty() && !row.seen.contains(number)) {
                row.seen.insert(number);
                row.numbers << number;
            }
            const QString key = QString::number(sale) + number;
            if (r.readInt(QStringLiteral("readable")) == 0 && !warned.contains(key)) {
                warned.insert(key);
                unreadable << number;
            }
        }
    }

    Sum totalSale;
    Sum totalPurchase;
    for (auto& [key, row] : rates) {
        // A rate with nothing to report (lines of no value and no tax) gives no row.
        const Sum& s = row.sale;
        const Sum& p = row.purchase;
        if (!s.taxable && !s.igst && !s.cgst && !s.sgst && !s.cess && !p.taxable && !p.igst && !p.cgst && !p.sgst && !p.cess)
            continue;
        GstRateItem item;
        item.rate = double(key) / 1000.0;
        item.taxName = gstRateName(item.rate);
        item.sale = row.sale.side();
        item.purchase = row.purchase.side();
        item.invoiceNumbers = std::move(row.numbers);
        totalSale.add(row.sale);
        totalPurchase.add(row.purchase);
        report.rateItems.push_back(std::move(item));
    }
    report.totalSale = totalSale.side();
    report.totalPurchase = totalPurchase.side();
    for (const QString& number : unreadable) {
        loggerDavuveZaz().warning(QStringLiteral("[GST_RATE_REPORT] Tax split of document %1 could not be read; shown by the billing state").arg(number));
        report.warnings << locFormat("gstTaxSplitUnreadable", {number});
    }
    return report;
}
