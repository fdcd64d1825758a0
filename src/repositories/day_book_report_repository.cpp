/*
 * Builds one company's day book for a calendar day from a single UNION ALL statement over sales,
 * purchases, payment entries and expenses. The helpers in the anonymous namespace assemble the SQL
 * text once, and each part tags its rows with a Kind number. fetchDayBookReport binds the company
 * and the day's bounds, turns rows into entries, puts each amount in or out by its kind, sums the
 * per-kind totals and sorts. It then hands the full report to narrowed(), which applies the search
 * and fills the totals over the entries kept.
 */
#include "repositories/day_book_report_repository.h"

#include "repositories/bounced_cheque_sql.h"

#include "repositories/report_amounts.h"
#include "platform/logger/logger.h"

#include <QTime>

#include <algorithm>
#include <exception>

namespace {

// What each part of the statement reads. The money-in side comes first in the list.
enum Kind : qint64 {
    // Each number goes into the statement as a literal and comes back in the kind column, so the
    // SQL and the code that reads it agree through this enum. A new kind also needs a name in
    // voucherTypeOf and a place in fetchDayBookReport, where an unlisted kind ends up as money out
    // among the purchase payments.
    salePaidOnDocument = 2,
    saleReturn = 3,
    paymentIn = 4,
    purchasePaidOnDocument = 6,
    purchaseReturn = 7,
    paymentOut = 8,
    expense = 9,
};

// The two faces of a document: its table, its party column and the ledger's link to it.
struct Side {
    // These strings are pasted into the SQL as table and column names, which cannot be bound as
    // parameters, so they have to stay fixed names and never come from input.
    const char* documents;
    const char* party;
    const char* ledgerLink;
    // The column by which a return points to the bill it returns, a row of the same table.
    const char* original;
    Kind onDocument;
    Kind returned;
};

constexpr Side kSale{"sales", "customer_id", "sale_id", "sale_bill_id", salePaidOnDocument, saleReturn};
constexpr Side kPurchase{"purchases", "vendor_id", "purchase_id", "purchase_bill_id", purchasePaidOnDocument, purchaseReturn};

// A payment line `tp` with its document's ledger transaction `dt`, the document `d` (table %2,
// named by the ledger's link column %4), its party (column %3) and prefix, and the line's account.
const QLatin1String kPaymentLineDocument("JOIN transactions dt ON dt.id = tp.transaction_id "
                                         "JOIN %2 d ON d.id = dt.%4 "
                                         "LEFT JOIN parties p ON p.id = d.%3 "
                                         "LEFT JOIN prefix_settings pf ON pf.id = d.prefix_id "
                                         "LEFT JOIN accounts a ON a.id = tp.account_id ");

// Every part gives the same columns: kind, source_id, party_name, business_name, number, prefix,
// original_number, original_prefix, bill_amount, open_amount, amount, day, pay_type, account_name,
// expense_mode, title. ?1 is the company, ?2 and ?3 the day's start and the next day's start.
QString documentParts(const Side& s)
{
    const QString docs = QString::fromLatin1(s.documents);
    const QString party = QString::fromLatin1(s.party);
    const QString link = QString::fromLatin1(s.ledgerLink);
    // The two selects split on type 3: the payment lines leave returns out because the second
    // select counts them whole. Lines with a payment_transaction_id are skipped too, as
    // paymentEntryPart lists that payment once itself. The unary plus keeps SQLite from using an
    // index for its term. arg() fills the lowest placeholder first, so the kind must be given
    // before the three names.
    QString sql;
    // Payments made on the document itself, by their own date.
    sql += QString(QStringLiteral(
               "SELECT %1 AS kind, d.id AS source_id, p.name AS party_name, p.business_name AS business_name, "
               "d.order_no AS number, pf.prefix AS prefix, NULL AS original_number, NULL AS original_prefix, "
               "d.total_amount_with_tax AS bill_amount, dt.balance_amount AS open_amount, tp.amount AS amount, "
               "tp.payment_date AS day, tp.payment_type AS pay_type, a.name AS account_name, NULL AS expense_mode, NULL AS title "
               "FROM transaction_payments tp ")
           + kPaymentLineDocument
           + QStringLiteral(
               "WHERE tp.payment_date >= ?2 AND tp.payment_date < ?3 AND tp.deleted_at IS NULL AND +tp.payment_transaction_id IS NULL "
               "AND dt.deleted_at IS NULL AND d.deleted_at IS NULL AND +d.company_id = ?1 AND d.type <> 3 ")
               + QStringLiteral("AND NOT ") + bounced_cheque_sql::line(QStringLiteral("tp.id")) + QLatin1Char(' '))
               .arg(qint64(s.onDocument))
               .arg(docs, party, link);
    // Returns of the day, whatever was refunded.
    sql += QStringLiteral(
               "UNION ALL SELECT %1, d.id, p.name, p.business_name, d.order_no, pf.prefix, o.order_no, opf.prefix, "
               "d.total_amount_with_tax, d.total_amount_with_tax, d.total_amount_with_tax, d.order_date, NULL, NULL, NULL, NULL "
               "FROM %2 d "
               "LEFT JOIN parties p ON p.id = d.%3 "
               "LEFT JOIN prefix_settings pf ON pf.id = d.prefix_id "
               "LEFT JOIN %2 o ON o.id = d.%4 "
               "LEFT JOIN prefix_settings opf ON opf.id = o.prefix_id "
               "WHERE d.company_id = ?1 AND d.order_date >= ?2 AND d.order_date < ?3 AND d.deleted_at IS NULL AND d.type = 3 ")
               .arg(qint64(s.returned))
               .arg(docs, party, QString::fromLatin1(s.original));
    return sql;
}

// Payments in and out of the day, each one entry under its own receipt number, whatever bills it
// settled: what was paid, and in the balance what no document has taken up yet. What a payment
// settled of a return is left out: the return counts its whole total on its own date.
QString paymentEntryPart()
{
    // TOTAL gives 0 where SUM would give NULL, so a payment that settled no return keeps its full
    // amount: 500 with 200 used on a return leaves 300, with nothing used 500. The MIN(rowid)
    // subquery picks one of the payment's own lines for the type and account, so the join cannot
    // multiply the payment into several rows. Requiring sale_id and purchase_id to be NULL keeps
    // the documents' own ledger transactions out.
    return QStringLiteral(
        "UNION ALL SELECT CASE tt.module_type WHEN 9 THEN %1 ELSE %2 END, pt.id, p.name, p.business_name, pt.receipt_no, pf.prefix, "
        "NULL, NULL, pt.amount, pt.balance_amount, "
        "pt.amount - (SELECT TOTAL(l.amount) FROM transaction_payments l JOIN transactions lt ON lt.id = l.transaction_id "
        "LEFT JOIN sales ls ON ls.id = lt.sale_id LEFT JOIN purchases lp ON lp.id = lt.purchase_id "
        "WHERE l.payment_transaction_id = pt.id AND l.deleted_at IS NULL AND lt.deleted_at IS NULL "
        "AND ((ls.type = 3 AND ls.deleted_at IS NULL) OR (lp.type = 3 AND lp.deleted_at IS NULL))), "
        "pt.transaction_date, ml.payment_type, a.name, NULL, NULL "
        "FROM transactions pt "
        "JOIN transaction_types tt ON tt.id = pt.transaction_type_id "
        "LEFT JOIN parties p ON p.id = pt.party_id "
        "LEFT JOIN prefix_settings pf ON pf.id = pt.prefix_id "
        "LEFT JOIN transaction_payments ml ON ml.rowid = (SELECT MIN(m.rowid) FROM transaction_payments m WHERE m.transaction_id = pt.id "
        "AND +m.payment_transaction_id IS NULL AND m.deleted_at IS NULL) "
        "LEFT JOIN accounts a ON a.id = ml.account_id "
        "WHERE pt.company_id = ?1 AND pt.transaction_date >= ?2 AND pt.transaction_date < ?3 AND pt.deleted_at IS NULL "
        "AND pt.sale_id IS NULL AND pt.purchase_id IS NULL AND tt.module_type IN (9, 10) AND NOT %3 ")
        .arg(qint64(paymentIn))
        .arg(qint64(paymentOut))
        .arg(bounced_cheque_sql::payment(QStringLiteral("pt.id")));
}

QString expensePart()
{
    // The category's name travels in the business_name column, and the whole total fills the bill,
    // open and paid amounts alike. UNION ALL matches columns by position, so the order here must
    // stay that of the other parts.
    return QStringLiteral(
               "UNION ALL SELECT %1, e.id, v.name, ec.name, e.expense_no, NULL, NULL, NULL, "
               "e.total_amount, e.total_amount, e.total_amount, e.expense_date, NULL, NULL, e.payment_mode, e.title "
               "FROM expenses e "
               "LEFT JOIN expense_categories ec ON ec.id = e.expense_category_id "
               "LEFT JOIN parties v ON v.id = e.vendor_id "
               "WHERE e.company_id = ?1 AND e.expense_date >= ?2 AND e.expense_date < ?3 AND e.deleted_at IS NULL ")
        .arg(qint64(expense));
}

// Sorted by the caller: a sort inside the statement allocates per row, which the cipher's locked
// memory makes dear.
const QString& dayStatement()
{
    // The result takes its column names from the first select, so a documentParts text has to
    // lead: the last two parts carry no aliases. Those two begin with their own UNION ALL, while
    // documentParts does not, hence the one added between the two sides.
    static const QString sql = documentParts(kSale) + QStringLiteral("UNION ALL ") + documentParts(kPurchase) + paymentEntryPart()
                               + expensePart();
    return sql;
}

// The prefix goes in front of the number when it is not blank.
QString withPrefix(const QString& prefix, const QString& number)
{
    // Trimming serves the blank test alone; a prefix that is used keeps its spaces. "A-" and "12"
    // give "A-12", while "  " and "12" give "12".
    return prefix.trimmed().isEmpty() ? number : prefix + number;
}

// The names are more than labels: moneyInGroup compares them and the sort orders by them, so a
// spelling changed here has to change there too.
QString voucherTypeOf(qint64 kind)
{
    switch (kind) {
    case salePaidOnDocument:
        return QStringLiteral("Sale");
    case saleReturn:
        return QStringLiteral("Sale Return");
    case paymentIn:
        return QStringLiteral("Payment In");
    case purchasePaidOnDocument:
        return QStringLiteral("Purchase");
    case purchaseReturn:
        return QStringLiteral("Purchase Return");
    case paymentOut:
        return QStringLiteral("Payment Out");
    default:
        return QStringLiteral("Expense");
    }
}

// True for the sale side of the book, which is not the direction of the money: a sale return
// belongs here though its amount goes into moneyOut, and a purchase return does not though its
// amount goes into moneyIn.
bool moneyInGroup(const QString& voucherType)
{
    return voucherType == QLatin1String("Sale") || voucherType == QLatin1String("Sale Return") || voucherType == QLatin1String("Payment In");
}

std::optional<QString> optionalText(const db::ResultRow& r, const QString& column)
{
    // Keeps a NULL column apart from a stored empty text.
    return r.isNull(column) ? std::nullopt : std::optional<QString>(r.readText(column));
}

} // namespace

DayBookReportRepository::DayBookReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

QString DayBookReportRepository::paymentModeName(qint64 paymentType, const std::optional<QString>& accountName)
{
    switch (paymentType) {
    case 1:
        return QStringLiteral("Cash");
    case 2:
        return QStringLiteral("Cheque");
    case 3:
        // A name of spaces alone counts as none. A real name is returned with its own spacing
        // here, unlike in the next case.
        return accountName && !accountName->trimmed().isEmpty() ? *accountName : QStringLiteral("Bank Transfer");
    case 4:
        return accountName && !accountName->trimmed().isEmpty() ? accountName->trimmed() : QStringLiteral("Internal");
    default:
        return QStringLiteral("Credit");
    }
}

QString DayBookReportRepository::expensePaymentModeName(qint64 paymentMode)
{
    switch (paymentMode) {
    case 1:
        return QStringLiteral("Cash");
    case 2:
        return QStringLiteral("Bank");
    case 3:
        return QStringLiteral("Cheque");
    case 4:
        return QStringLiteral("UPI");
    case 5:
        return QStringLiteral("Card");
    default:
        return QStringLiteral("Unknown");
    }
}

bool DayBookReportRepository::matches(const DayBookTransactionItem& entry, const QString& search)
{
    if (search.isEmpty())
        return true;
    // A missing business name is searched as empty text, which no non-empty search matches.
    return entry.partyName.contains(search, Qt::CaseInsensitive) || entry.businessName.value_or(QString()).contains(search, Qt::CaseInsensitive)
           || entry.voucherNo.contains(search, Qt::CaseInsensitive);
}

DayBookReport DayBookReportRepository::narrowed(const DayBookReport& report, const QString& search)
{
    // Copying the whole report carries over the date and the per-kind totals. Entries dropped by
    // an earlier search are gone from `report`, so a new search has to start from the report of
    // the full day.
    DayBookReport out = report;
    out.entries.clear();
    out.entries.reserve(report.entries.size());
    const QString text = search.trimmed();
    report_amounts::Paise in, outgoing;
    for (const DayBookTransactionItem& e : report.entries) {
        if (!matches(e, text))
            continue;
        in += e.moneyIn;
        outgoing += e.moneyOut;
        out.entries.push_back(e);
    }
    out.totalMoneyIn = in.rupees();
    out.totalMoneyOut = outgoing.rupees();
    out.totalAmount = (in - outgoing).rupees();
    return out;
}

DayBookReport DayBookReportRepository::fetchDayBookReport(const QString& companyId, const QDateTime& day, const QString& searchQuery)
{
    try {
        // Both bounds are local midnights, and the statement takes the start but not the end. The
        // next day comes from the calendar, not from adding 24 hours, so a day with a clock change
        // is still covered exactly.
        const QDateTime start(day.date(), QTime(0, 0));
        const QDateTime next(day.date().addDays(1), QTime(0, 0));
        DayBookReport report;
        report.date = day;
        report_amounts::Paise salePayments, saleReturns, purchaseReturns, purchasePayments;
        // The values bind to ?1, ?2 and ?3 in this order; the numbered parameters let every part
        // reuse them.
        for (const db::ResultRow& r : m_db->customSelect(dayStatement(), {db::toSql(companyId), db::toSql(start), db::toSql(next)})) {
            const qint64 kind = r.readInt(QStringLiteral("kind"));
            DayBookTransactionItem e;
            // The id of the document, payment or expense. Several payments on one document give
            // several entries with the same id.
            e.sourceId = r.readText(QStringLiteral("source_id"));
            e.voucherType = voucherTypeOf(kind);
            e.date = r.readDateTime(QStringLiteral("day"));
            e.billAmount = r.readReal(QStringLiteral("bill_amount"));
            // What is open depends on the part: the ledger balance for a payment on a document,
            // the unused balance for a payment entry, the full total for a return or an expense.
            e.totalAmount = r.readReal(QStringLiteral("open_amount"));
            const double amount = r.readReal(QStringLiteral("amount"));
            if (kind == expense) {
                // An expense without a vendor is shown under its title.
                e.partyName = r.isNull(QStringLiteral("party_name")) ? r.readText(QStringLiteral("title")) : r.readText(QStringLiteral("party_name"));
                // Holds the expense category, so a search also finds expenses by category.
                e.businessName = optionalText(r, QStringLiteral("business_name"));
                e.voucherNo = r.readText(QStringLiteral("number"));
                e.paymentMode = expensePaymentModeName(r.readInt(QStringLiteral("expense_mode")));
            } else {
                e.partyName = r.isNull(QStringLiteral("party_name")) ? QStringLiteral("Unknown") : r.readText(QStringLiteral("party_name"));
                e.businessName = optionalText(r, QStringLiteral("business_name"));
                const QString own = r.readText(QStringLiteral("number"));
                const bool returned = kind == saleReturn || kind == purchaseReturn;
                // A return without a number of its own goes under the bill it returns: prefix "S-"
                // and number "12" of that bill give "S-12".
                if (returned && own.trimmed().isEmpty())
                    e.voucherNo = withPrefix(r.readText(QStringLiteral("original_prefix")), r.readText(QStringLiteral("original_number")));
                else
                    e.voucherNo = withPrefix(r.readText(QStringLiteral("prefix")), own);
                // The statement gives returns no payment type, so their mode stays unset.
                if (!returned)
                    e.paymentMode = paymentModeName(r.readInt(QStringLiteral("pay_type")), optionalText(r, QStringLiteral("account_name")));
            }
            // Skipped before the totals and the list, so such a payment leaves no trace in either.
            // A payment of 500 that settled a return of 500 arrives here as 0.
            if (kind == paymentIn || kind == paymentOut) {
                // A payment that went wholly to refund returns moved no money of its own here.
                if (report_amounts::Paise(amount).isZero() || amount < 0)
                    continue;
            }
            // Money comes back from a vendor on a purchase return and goes out to a customer on a
            // sale return, so the returns run against their side.
            const bool received = kind == salePaidOnDocument || kind == paymentIn || kind == purchaseReturn;
            (received ? e.moneyIn : e.moneyOut) = amount;
            switch (kind) {
            case saleReturn:
                saleReturns += e.billAmount;
                break;
            case purchaseReturn:
                purchaseReturns += e.billAmount;
                break;
            case salePaidOnDocument:
            case paymentIn:
                salePayments += e.moneyIn;
                break;
            // Takes purchase payments, payments out and expenses, so purchasePaymentTotal includes
            // the day's expenses.
            default:
                purchasePayments += e.moneyOut;
                break;
            }
            report.entries.push_back(std::move(e));
        }
        // Money in first, then money out, each newest first.
        std::sort(report.entries.begin(), report.entries.end(), [](const DayBookTransactionItem& a, const DayBookTransactionItem& b) {
            const bool aIn = moneyInGroup(a.voucherType), bIn = moneyInGroup(b.voucherType);
            if (aIn != bIn)
                return aIn;
            if (a.date != b.date)
                return a.date > b.date;
            if (a.voucherType != b.voucherType)
                return a.voucherType < b.voucherType;
            // The last key gives entries from different sources a fixed order when side, date and
            // type are equal.
            return a.sourceId < b.sourceId;
        });
        report.salePaymentTotal = salePayments.rupees();
        report.saleReturnTotal = saleReturns.rupees();
        // Returns are added to the payments, not taken off: 500 paid and 100 returned give 600.
        report.saleSideTotal = (salePayments + saleReturns).rupees();
        report.purchasePaymentTotal = purchasePayments.rupees();
        report.purchaseReturnTotal = purchaseReturns.rupees();
        report.purchaseSideTotal = (purchasePayments + purchaseReturns).rupees();
        // Needed even with an empty search, because the money-in, money-out and net totals are set
        // only there.
        return narrowed(report, searchQuery);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[DayBookReportRepository] Error fetching day book report: ") + QString::fromUtf8(e.what()));
        // Rethrows the same exception with its own type, so callers can still catch the
        // database's.
        throw;
    }
}
