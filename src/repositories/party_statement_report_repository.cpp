/*
 * Builds one party's account statement for a company and an optional period: dated rows with
 * debit, credit and a running balance, where a positive balance means the party owes. SQL turns
 * bills, returns, payments, opening balances and bounced cheques into events of one shape, each
 * carrying a signed amount. What lies before the period is summed in the database into a single
 * opening row; the events within it are read unsorted, ordered in memory and then walked once,
 * adding each signed amount to the balance. Both queries share the same event definition, so the
 * opening figure and the listed rows follow the same rules.
 */
#include "repositories/party_statement_report_repository.h"

#include "repositories/day_book_report_repository.h"
#include "repositories/report_amounts.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <exception>
#include <tuple>

namespace {

// The party's events, each with the amount it adds to what the party owes (`signed`).
// ?1 the party, ?2 the company.
const QString kEvents = QStringLiteral(
    "WITH ledger AS ("
    " SELECT t.id, t.amount, t.receipt_no, t.details, COALESCE(t.transaction_date, t.created_at) AS txn_day, t.created_at,"
    " t.sale_id, t.purchase_id, t.prefix_id, tt.module_type, tt.name AS type_name"
    " FROM transactions t JOIN transaction_types tt ON tt.id = t.transaction_type_id"
    " WHERE t.party_id = ?1 AND +t.company_id = ?2 AND t.deleted_at IS NULL AND tt.module_type IN (2, 3, 5, 6, 7, 8, 9, 10)),"
    " docs AS ("
    " SELECT l.id, l.module_type, l.amount, l.created_at,"
    " COALESCE(s.order_date, pu.order_date, l.txn_day) AS day,"
    " CASE WHEN s.id IS NOT NULL THEN s.order_no WHEN pu.id IS NOT NULL THEN pu.order_no ELSE l.receipt_no END AS number,"
    " CASE WHEN s.id IS NOT NULL THEN spf.prefix WHEN pu.id IS NOT NULL THEN ppf.prefix ELSE lpf.prefix END AS prefix,"
    " COALESCE(os.order_no, op.order_no) AS original_number, COALESCE(ospf.prefix, oppf.prefix) AS original_prefix"
    " FROM ledger l"
    " LEFT JOIN sales s ON s.id = l.sale_id LEFT JOIN prefix_settings spf ON spf.id = s.prefix_id"
    " LEFT JOIN sales os ON os.id = s.sale_bill_id LEFT JOIN prefix_settings ospf ON ospf.id = os.prefix_id"
    " LEFT JOIN purchases pu ON pu.id = l.purchase_id LEFT JOIN prefix_settings ppf ON ppf.id = pu.prefix_id"
    " LEFT JOIN purchases op ON op.id = pu.purchase_bill_id LEFT JOIN prefix_settings oppf ON oppf.id = op.prefix_id"
    " LEFT JOIN prefix_settings lpf ON lpf.id = l.prefix_id"
    " WHERE l.module_type IN (2, 3, 5, 6) AND s.deleted_at IS NULL AND pu.deleted_at IS NULL),"
    " events AS ("
    // The bills and returns.
    " SELECT 1 AS part, d.id AS ref_id, d.module_type, d.day, d.created_at, d.amount,"
    " CASE WHEN d.module_type IN (3, 5) THEN d.amount ELSE -d.amount END AS signed,"
    " d.number, d.prefix, d.original_number, d.original_prefix,"
    " NULL AS type_name, NULL AS details, NULL AS pay_type, NULL AS account_name, NULL AS ref_no"
    " FROM docs d"
    // The money paid with them.
    " UNION ALL SELECT 2, tp.id, d.module_type, tp.payment_date, tp.created_at, tp.amount,"
    " CASE WHEN d.module_type IN (3, 5) THEN -tp.amount ELSE tp.amount END,"
    " d.number, d.prefix, d.original_number, d.original_prefix, NULL, NULL, tp.payment_type, a.name, tp.ref_no"
    " FROM docs d JOIN transaction_payments tp ON tp.transaction_id = d.id"
    " LEFT JOIN accounts a ON a.id = tp.account_id"
    " WHERE tp.deleted_at IS NULL AND +tp.payment_transaction_id IS NULL AND tp.payment_type <> 4"
    " AND NOT EXISTS (SELECT 1 FROM cheques c WHERE c.transaction_payment_id = tp.id AND c.deleted_at IS NULL AND c.cheque_status = 3)"
    // Opening balances and payments in and out.
    " UNION ALL SELECT 3, l.id, l.module_type, l.txn_day, l.created_at, l.amount,"
    " CASE WHEN l.module_type IN (7, 10) THEN l.amount ELSE -l.amount END,"
    " l.receipt_no, lpf.prefix, NULL, NULL, l.type_name, l.details, ml.payment_type, a.name, ml.ref_no"
    " FROM ledger l LEFT JOIN prefix_settings lpf ON lpf.id = l.prefix_id"
    " LEFT JOIN transaction_payments ml ON ml.rowid = (SELECT MIN(m.rowid) FROM transaction_payments m WHERE m.transaction_id = l.id"
    " AND +m.payment_transaction_id IS NULL AND m.deleted_at IS NULL)"
    " LEFT JOIN accounts a ON a.id = ml.account_id"
    " WHERE l.module_type IN (7, 8, 9, 10)"
    // A payment's cheque that bounced gives the payment back, on the payment's own day: a bounced
    // cheque paid nothing, so no period holds the payment without its undoing.
    " UNION ALL SELECT 4, c.id, l.module_type, l.txn_day, l.created_at, c.amount,"
    " CASE WHEN l.module_type = 9 THEN c.amount ELSE -c.amount END,"
    " c.cheque_no, NULL, NULL, NULL, NULL, NULL, 2, NULL, tp.ref_no"
    " FROM ledger l JOIN transaction_payments tp ON tp.transaction_id = l.id AND +tp.payment_transaction_id IS NULL"
    " AND tp.deleted_at IS NULL AND tp.payment_type = 2"
    " JOIN cheques c ON c.transaction_payment_id = tp.id AND c.deleted_at IS NULL AND c.cheque_status = 3"
    " WHERE l.module_type IN (9, 10)) ");

// ?3 the start (or NULL), ?4 the end (or NULL).
// Sorted by the caller (a sort inside the statement allocates per row, which the cipher's locked
// memory makes dear).
const QString kRows = kEvents + QStringLiteral("SELECT * FROM events WHERE (?3 IS NULL OR day >= ?3) AND (?4 IS NULL OR day <= ?4)");
// What lies before the start: how many events, and their sum in paise.
const QString kBroughtForward =
    kEvents + QStringLiteral("SELECT COUNT(*) AS events, TOTAL(CAST(ROUND(signed * 100) AS INTEGER)) AS paise FROM events WHERE day < ?3");

// These numbers are the literals the event query writes in its `part` column, so the two must
// change together. They also rank events that share one day value, which puts a bounced cheque (4)
// after the payment it undoes (3).
enum Part : qint64 { document = 1, paidWithDocument = 2, ledgerEntry = 3, bouncedCheque = 4 };

// A blank prefix is dropped, while any other is joined as stored, without trimming: "INV-" and
// "12" give "INV-12", and " " and "12" give "12".
QString withPrefix(const QString& prefix, const QString& number)
{
    return prefix.trimmed().isEmpty() ? number : prefix + number;
}

// Called for bills and for money paid with them, whose module types the query limits to 2, 3, 5
// and 6; the default branch therefore stands for 3.
QString documentKind(qint64 moduleType)
{
    switch (moduleType) {
    case 5:
        return QStringLiteral("Sale");
    case 6:
        return QStringLiteral("Sale Return");
    case 2:
        return QStringLiteral("Purchase");
    default:
        return QStringLiteral("Purchase Return");
    }
}

// Keeps a database NULL apart from an empty text: the first becomes nullopt, the second an empty
// string. Callers that treat both alike test for emptiness themselves.
std::optional<QString> optionalText(const db::ResultRow& r, const QString& column)
{
    return r.isNull(column) ? std::nullopt : std::optional<QString>(r.readText(column));
}

} // namespace

PartyStatementReportRepository::PartyStatementReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

// Looks the party up by id without testing deleted_at, so a soft-deleted party is still found;
// none for an unknown id. The statement takes just the GST number from the result.
std::optional<PartyStatementReportRepository::Party> PartyStatementReportRepository::findParty(const QString& partyId)
{
    const auto rows = m_db->customSelect(QStringLiteral("SELECT id, company_id, name, business_name, gstin FROM parties WHERE id = ?"),
                                         {db::toSql(partyId)});
    if (rows.empty())
        return std::nullopt;
    const db::ResultRow& r = rows.front();
    // The values are matched by position, so their order here must follow the order in which Party
    // declares them.
    return Party{r.readText(QStringLiteral("id")), r.readText(QStringLiteral("company_id")), r.readText(QStringLiteral("name")),
                 optionalText(r, QStringLiteral("business_name")), optionalText(r, QStringLiteral("gstin"))};
}

// Both bounds are inclusive and either may be left out. Rows come back oldest first, each with the
// balance after it: brought forward 500, a sale of 1000 and a receipt of 300 give balances of 500,
// 1500 and 1200. The result is empty when there is neither an earlier balance nor an event in the
// period. Exceptions are logged and passed on to the caller.
std::vector<PartyStatementReportRow> PartyStatementReportRepository::getPartyStatementReport(const QString& companyId,
                                                                                             const QString& partyId,
                                                                                             const std::optional<QDateTime>& from,
                                                                                             const std::optional<QDateTime>& to)
{
    loggerDavuveZaz().info(QStringLiteral("[Report] PartyStatementReportRepository getPartyStatementReport partyId:") + partyId);
    try {
        // An unknown party is no error here: the rows merely go without a GST number, and the
        // event query decides what is listed.
        const auto party = findParty(partyId);
        std::optional<QString> gstNo = party ? party->gstin : std::nullopt;
        // An empty GST number counts as none, so rows hold either a real text or nullopt.
        if (gstNo && gstNo->isEmpty())
            gstNo.reset();
        std::vector<PartyStatementReportRow> rows;
        // The running total for the whole statement. The brought-forward query likewise rounds
        // each event to whole paise before summing, so 10.10 and 20.20 add up as 1010 + 2020 =
        // 3030 and no binary fractions pile up.
        report_amounts::Paise balance;
        if (from) {
            // This query takes days strictly before the start and the row query takes days from
            // the start on, so an event exactly at the start is listed and not counted twice.
            const auto brought = m_db->customSelect(kBroughtForward, {db::toSql(partyId), db::toSql(companyId), db::toSql(*from)});
            // A balance is brought forward only when something lies before the start; otherwise
            // the party's own opening row (or its first event) starts the statement.
            if (!brought.empty() && brought.front().readInt(QStringLiteral("events")) > 0) {
                // The test above is on the number of events, not on their sum: an earlier sale of
                // 500 settled by a receipt of 500 still gives an opening row, with a balance of 0.
                balance = report_amounts::Paise::fromPaise(brought.front().readInt(QStringLiteral("paise")));
                PartyStatementReportRow opening;
                opening.date = *from;
                opening.particulars = QStringLiteral("Opening Balance");
                opening.voucherType = QStringLiteral("Opening");
                opening.gstNo = gstNo;
                (balance.isNegative() ? opening.credit : opening.debit) = std::abs(balance.rupees());
                // The balance keeps its sign while debit and credit hold magnitudes: -25000 paise
                // shows as a credit of 250 and a balance of -250.
                opening.balance = balance.rupees();
                // Added before the events and left out of their sort, so it stays the first row.
                rows.push_back(opening);
            }
        }
        // The sort keys below point into this vector, so it must stay alive and unchanged until
        // the last row is built. A missing bound is passed as NULL, which lifts that limit in the
        // query.
        const std::vector<db::ResultRow> read =
            m_db->customSelect(kRows, {db::toSql(partyId), db::toSql(companyId), db::toSql(from), db::toSql(to)});
        // By date; at one time a document before the money paid with it, then by making.
        struct Key {
            // The sort values are read once per row, so comparisons need no column look-ups by
            // name, and the sort moves small keys instead of whole result rows.
            qint64 day, part, created;
            QString ref;
            const db::ResultRow* row;
        };
        std::vector<Key> order;
        order.reserve(read.size());
        for (const db::ResultRow& r : read)
            order.push_back({r.readInt(QStringLiteral("day")), r.readInt(QStringLiteral("part")), r.readInt(QStringLiteral("created_at")),
                             r.readText(QStringLiteral("ref_id")), &r});
        // Part is compared before creation time: with equal day values, a sale created at 200
        // precedes a separate receipt created at 100. The id comes last because std::sort does not
        // keep the order of equal elements; without it, ties could change places between runs and
        // alter the balances shown in between.
        std::sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
            return std::tie(a.day, a.part, a.created, a.ref) < std::tie(b.day, b.part, b.created, b.ref);
        });
        for (const Key& key : order) {
            const db::ResultRow& r = *key.row;
            const qint64 part = r.readInt(QStringLiteral("part"));
            const qint64 module = r.readInt(QStringLiteral("module_type"));
            // The sign was settled in the query: positive raises what the party owes and goes to
            // debit, negative goes to credit.
            const report_amounts::Paise signedAmount(r.readReal(QStringLiteral("signed")));
            PartyStatementReportRow row;
            row.date = r.readDateTime(QStringLiteral("day"));
            row.gstNo = gstNo;
            (signedAmount.isNegative() ? row.credit : row.debit) = std::abs(signedAmount.rupees());
            const QString number = r.readText(QStringLiteral("number"));
            QString documentNo = withPrefix(r.readText(QStringLiteral("prefix")), number);
            // A return without a number of its own is shown under the bill it returns: an empty
            // number with original prefix "INV-" and number "12" gives "INV-12". Ledger entries
            // and bounced cheques have other module types and are not affected.
            if ((module == 6 || module == 3) && number.trimmed().isEmpty() && !r.isNull(QStringLiteral("original_number")))
                documentNo = withPrefix(r.readText(QStringLiteral("original_prefix")), r.readText(QStringLiteral("original_number")));
            const auto account = optionalText(r, QStringLiteral("account_name"));
            const auto refNo = optionalText(r, QStringLiteral("ref_no"));
            switch (part) {
            case document:
                row.voucherType = documentKind(module);
                row.particulars = row.voucherType + QStringLiteral(" - ") + documentNo;
                row.voucherNo = documentNo;
                break;
            case paidWithDocument:
                // The sign tells the direction of the money. 300 paid with a sale arrives as -300
                // and becomes a Receipt, "Received with Sale"; money paid with a purchase or a
                // sale return is positive and becomes a Payment.
                row.voucherType = signedAmount.isNegative() ? QStringLiteral("Receipt") : QStringLiteral("Payment");
                row.particulars = (signedAmount.isNegative() ? QStringLiteral("Received with ") : QStringLiteral("Paid with "))
                                  + documentKind(module) + QStringLiteral(" - ") + documentNo;
                row.voucherNo = documentNo;
                row.paymentMode = DayBookReportRepository::paymentModeName(r.readInt(QStringLiteral("pay_type")), account);
                row.paymentRefNo = refNo;
                break;
            case ledgerEntry: {
                // Modules 7 and 8 are both opening balances and differ in sign: 7 is a debit, 8 a
                // credit. What remains after 9 is 10, a payment made to the party.
                row.voucherType = module == 7 || module == 8 ? QStringLiteral("Opening Balance")
                                  : module == 9              ? QStringLiteral("Receipt")
                                                             : QStringLiteral("Payment");
                const QString typeName = r.isNull(QStringLiteral("type_name")) ? QStringLiteral("Transaction") : r.readText(QStringLiteral("type_name"));
                // A payment without a note goes by its receipt number.
                const QString details = r.readText(QStringLiteral("details"));
                row.particulars = typeName + QStringLiteral(" - ") + (details.trimmed().isEmpty() ? documentNo : details);
                row.voucherNo = documentNo;
                // The payment type comes from the entry's first live payment line and is NULL when
                // there is none, as an outer join supplies it; the entry's note then fills the
                // payment mode.
                if (!r.isNull(QStringLiteral("pay_type")))
                    row.paymentMode = DayBookReportRepository::paymentModeName(r.readInt(QStringLiteral("pay_type")), account);
                else
                    row.paymentMode = optionalText(r, QStringLiteral("details"));
                // A missing or empty reference falls back to the receipt number as stored, without
                // its prefix.
                row.paymentRefNo = refNo && !refNo->isEmpty() ? refNo : optionalText(r, QStringLiteral("number"));
                break;
            }
            // Bounced cheques land here. Their sign is the reverse of the payment's: a receipt of
            // 500 entered as -500 comes back as +500, so it is labelled Payment, goes to debit and
            // cancels the receipt in the balance. The number is the cheque's own, which the query
            // gives no prefix.
            default:
                row.voucherType = signedAmount.isNegative() ? QStringLiteral("Receipt") : QStringLiteral("Payment");
                row.particulars = QStringLiteral("Cheque bounced - ") + number;
                row.voucherNo = number;
                row.paymentMode = QStringLiteral("Cheque");
                row.paymentRefNo = refNo;
                break;
            }
            // Added before the balance is stored, so each row shows the balance with its own
            // amount included. This depends on the loop following the sorted order.
            balance += signedAmount;
            row.balance = balance.rupees();
            rows.push_back(std::move(row));
        }
        // The count includes the brought-forward row when there is one.
        loggerDavuveZaz().info(QStringLiteral("[Report] PartyStatementReportRepository getPartyStatementReport count:")
                               + QString::number(rows.size()));
        return rows;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Report] PartyStatementReportRepository getPartyStatementReport error:")
                                + QString::fromUtf8(e.what()));
        // A bare rethrow keeps the original exception type, so callers can still catch
        // db::DatabaseException; rows built so far are discarded.
        throw;
    }
}
