/*
 * Builds a report of sale and purchase amounts grouped by tax rate, for one company and period.
 * For each side the documents are read first, because their order and kind of supply are needed to
 * place the lines and charges that follow. Both sides add into one map of rates, which is turned
 * into report items and totals at the end. Amounts stay integers until then.
 */
#include "db/repositories/gst_rate_report_repository.h"

#include "db/repositories/gst_report_sql.h"
#include "db/tax_split_sql.h"
#include "generated/app_localizations.h"
#include "utils/logger/logger.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using db::toSql;
using gst_report_sql::DocumentFilter;

// Sums in hundredths as integers, so adding many lines brings no rounding drift. Only side()
// converts: a taxable sum of 123456 is reported as 1234.56.
struct Sum {
    qint64 taxable = 0;
    qint64 igst = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;
    qint64 cess = 0;
    void add(qint64 t, qint64 i, qint64 c, qint64 s, qint64 x)
    {
        taxable += t;
        igst += i;
        cgst += c;
        sgst += s;
        cess += x;
    }
    // Tests the sums and not whether anything was added, so amounts that cancel out, such as 500
    // and -500, count as empty too.
    bool empty() const { return !taxable && !igst && !cgst && !sgst && !cess; }
    GstRateSide side() const
    {
        return {double(taxable) / 100.0, double(igst) / 100.0, double(cgst) / 100.0, double(sgst) / 100.0, double(cess) / 100.0};
    }
};

// One rate's amounts from both sides. The set keeps a bill once however many of its lines have
// this rate, and in date order because positions follow that order.
struct RateRow {
    Sum sale;
    Sum purchase;
    std::set<std::size_t> bills; // positions of the sale bills in date order
};

// Rates are kept to a thousandth of a percent.
qint64 rateKey(double rate)
{
    // An integer key lets rates that differ only by floating-point noise share a row: 18.0 and
    // 17.9999999 both give 18000, and 0.25 gives 250.
    return std::llround(rate * 1000.0);
}

struct Documents {
    std::vector<QString> numbers; // in date order
    std::unordered_map<qint64, std::size_t> position;
    gst_report_sql::InterStates inter;
};

// The filter's documents in date order, with their numbers and the kind of supply (by the
// party's billing state against the company's).
Documents readDocuments(AppDatabase& db, const DocumentFilter& filter, const QString& companyState, const QDateTime& from, const QDateTime& to)
{
    // The left joins keep documents that have no prefix or party. The rowid settles the order of
    // documents with the same date.
    const QString sql = QStringLiteral("SELECT s.rowid AS doc_key, s.order_no, pf.prefix AS prefix, pa.rowid AS party_key FROM %1 s "
                                       "LEFT JOIN prefix_settings pf ON pf.id = s.prefix_id LEFT JOIN parties pa ON pa.id = s.%2 "
                                       "WHERE %3 ORDER BY s.order_date, s.rowid")
                            .arg(QLatin1String(filter.side.documents), QLatin1String(filter.side.party), filter.sql());
    Documents d;
    std::vector<std::pair<qint64, std::optional<qint64>>> parties; // document, party
    std::vector<qint64> partyKeys;
    QSet<qint64> seen;
    for (const db::ResultRow& r : db.customSelect(sql, filter.args(from, to))) {
        const qint64 key = r.readInt(QStringLiteral("doc_key"));
        // The size is taken before the number is added, so it is the index that number will get: 0
        // for the first document. Swapping these two lines would shift every position by one.
        d.position.emplace(key, d.numbers.size());
        d.numbers.push_back(gst_report_sql::documentNumber(r.readText(QStringLiteral("prefix")), r.readText(QStringLiteral("order_no"))));
        std::optional<qint64> party;
        if (!r.isNull(QStringLiteral("party_key"))) {
            party = r.readInt(QStringLiteral("party_key"));
            // Each party is listed once, so the states of all of them can be read in a single call
            // after the loop.
            if (!seen.contains(*party)) {
                seen.insert(*party);
                partyKeys.push_back(*party);
            }
        }
        parties.emplace_back(key, party);
    }
    const auto states = gst_report_sql::readParties(db, partyKeys);
    for (const auto& [key, party] : parties) {
        // Stays empty when the document has no party or the party was not found; isInterState then
        // decides without a party state.
        std::optional<QString> state;
        if (party)
            if (const auto it = states.find(*party); it != states.end())
                state = it->second.stateId;
        d.inter.emplace(key, tax_split_sql::isInterState(state, companyState));
    }
    return d;
}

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

    // Declared outside the loop so that a sale and a purchase at the same rate meet in one row.
    std::map<qint64, RateRow> rates;
    QStringList unreadable;
    std::vector<QString> saleNumbers;
    for (const gst_report_sql::Side* side : {&gst_report_sql::kSales, &gst_report_sql::kPurchases}) {
        const bool sale = side == &gst_report_sql::kSales;
        const DocumentFilter filter{*side, companyId, 2, std::nullopt};
        Documents documents = readDocuments(*m_db, filter, companyState, from, to);
        // A set, so a document with several unreadable lines gives one warning.
        std::set<std::size_t> unreadableDocuments;
        // Finds or creates the row of a rate. Bills are noted for sales only, since their
        // positions are later looked up in the sale numbers and a purchase's position would point
        // at the wrong document.
        const auto place = [&](qint64 documentKey, double rate) -> RateRow& {
            RateRow& row = rates[rateKey(rate)];
            if (sale)
                if (const auto it = documents.position.find(documentKey); it != documents.position.end())
                    row.bills.insert(it->second);
            return row;
        };
        gst_report_sql::forEachLine(*m_db, filter, from, to, false, documents.inter, [&](const gst_report_sql::Line& l) {
            RateRow& row = place(l.documentKey, l.rate);
            (sale ? row.sale : row.purchase).add(l.taxableP, l.igstP, l.cgstP, l.sgstP, l.cessP);
            // An unreadable line has already been added to the sums above; here its document is
            // only noted for the warning.
            if (!l.readable)
                if (const auto it = documents.position.find(l.documentKey); it != documents.position.end())
                    unreadableDocuments.insert(it->second);
        });
        for (const gst_report_sql::Charge& c : gst_report_sql::readCharges(*m_db, filter, from, to, documents.inter)) {
            // A charge goes into the row of its own rate, which may be one that no line has. It
            // adds nothing to the cess.
            RateRow& row = place(c.documentKey, c.rate);
            (sale ? row.sale : row.purchase).add(c.taxableP, c.igstP, c.cgstP, c.sgstP, 0);
        }
        // Must come before the move below, which empties the sale numbers.
        for (std::size_t position : unreadableDocuments)
            unreadable << documents.numbers[position];
        if (sale)
            saleNumbers = std::move(documents.numbers);
    }

    Sum totalSale;
    Sum totalPurchase;
    // The map is ordered by key, so the items come out from the lowest rate to the highest.
    for (auto& [key, row] : rates) {
        // A rate with nothing to report (lines of no value and no tax) gives no row.
        if (row.sale.empty() && row.purchase.empty())
            continue;
        GstRateItem item;
        // Reverses rateKey: 18000 becomes 18.0.
        item.rate = double(key) / 1000.0;
        item.taxName = gstRateName(item.rate);
        item.sale = row.sale.side();
        item.purchase = row.purchase.side();
        QSet<QString> seen;
        for (std::size_t position : row.bills) {
            const QString& number = saleNumbers[position];
            // Different bills can carry the same number, so repeats are dropped by text here, and
            // blank numbers are left out.
            if (!number.isEmpty() && !seen.contains(number)) {
                seen.insert(number);
                item.invoiceNumbers << number;
            }
        }
        // Totals add the integer sums and not the converted amounts, so they match the rows
        // exactly. The rows skipped above are all zeros and would change nothing.
        totalSale.add(row.sale.taxable, row.sale.igst, row.sale.cgst, row.sale.sgst, row.sale.cess);
        totalPurchase.add(row.purchase.taxable, row.purchase.igst, row.purchase.cgst, row.purchase.sgst, row.purchase.cess);
        report.rateItems.push_back(std::move(item));
    }
    report.totalSale = totalSale.side();
    report.totalPurchase = totalPurchase.side();
    // Sale documents come before purchases, as the sides were read in that order.
    for (const QString& number : unreadable) {
        loggerDavuveZaz().warning(QStringLiteral("[GST_RATE_REPORT] Tax split of document %1 could not be read; shown by the billing state").arg(number));
        report.warnings << locFormat("gstTaxSplitUnreadable", {number});
    }
    return report;
}
