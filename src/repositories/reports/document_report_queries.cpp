#include "repositories/reports/document_report_queries.h"

#include "repositories/gst_report_sql.h"
#include "db/document_line_sums.h"
#include "db/gst_report_sums.h"
#include "repositories/reports/report_sql.h"
#include "db/tax_split_sql.h"
#include "utils/amounts/amount_text.h"

#include <utility>

namespace document_report {

namespace {

// The tables and links of one side.
struct Tables {
    QString document; // sales / purchases
    QString lines;    // sale_items / purchase_items
    QString link;     // the lines', charges' and ledger transactions' column naming the document
    QString party;    // the document's party column
};

Tables tablesOf(Side side)
{
    if (side == Side::sale)
        return {QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("sale_id"), QStringLiteral("customer_id")};
    return {QStringLiteral("purchases"), QStringLiteral("purchase_items"), QStringLiteral("purchase_id"), QStringLiteral("vendor_id")};
}

// The company's state, bound once into a statement as `co.state`.
QString companyState(AppDatabase& db, const QString& companyId)
{
    const auto rows = db.customSelect(QStringLiteral("SELECT state FROM companies WHERE id = ?"), {db::toSql(companyId)});
    return rows.empty() ? QString() : rows.front().readText(QStringLiteral("state"));
}

// The index the reports read the side's bills through: company, type, date, number and id (then
// the deletion mark), so that a page in date and number order is read in index order and stops
// after its rows.
QString billIndex(const Tables& t)
{
    return QStringLiteral("idx_%1_company_type_date_live").arg(t.document);
}

// The documents of the side with what the split's fallback needs: the company's state (`co`,
// one bound value) and the party's billing state (`ba`, one address per party). The documents
// are read in date and number order through the bill index.
QString documentsFrom(const Tables& t)
{
    return QStringLiteral(" FROM %1 d INDEXED BY %4 CROSS JOIN (SELECT ? AS state) co LEFT JOIN %2 ba ON ba.party_id = d.%3")
        .arg(t.document, gst_report_sql::billingStates(), t.party, billIndex(t));
}

// The company's state (`co`) for the documents `d` of a page.
QString stateJoins()
{
    return QStringLiteral(" CROSS JOIN (SELECT ? AS state) co");
}

// Whether the document is a supply between states.
QString interState()
{
    return tax_split_sql::interState(QStringLiteral("ba.state_id"), QStringLiteral("co.state"));
}

// The same for a document `d` of a page, its party's billing state looked up for it alone: a page
// of rows needs a few lookups where the billing states of every party take a pass over every
// address. The state found is the same (a live billing address naming a state, the first one).
QString pageInterState(const Tables& t)
{
    return tax_split_sql::interState(gst_report_sql::billingStateOf(QStringLiteral("d.") + t.party), QStringLiteral("co.state"));
}

// The conditions every report of the side puts on its bills, with their values.
QString billFilter(const QString& companyId, const reports::ReportPeriod& period, std::vector<db::SqlValue>& args)
{
    args.push_back(db::toSql(companyId));
    QString sql = QStringLiteral(" WHERE d.company_id = ? AND d.type = 2 AND d.deleted_at IS NULL");
    sql += report_sql::periodCondition(QStringLiteral("d.order_date"), period, args);
    return sql;
}

// The live payment lines of the document `doc` (an id expression) on its live ledger transactions.
QString paymentLines(const Tables& t, const QString& doc)
{
    return QStringLiteral("FROM transactions t JOIN transaction_payments tp ON tp.transaction_id = t.id AND tp.deleted_at IS NULL "
                          "WHERE t.%1 = %2 AND t.deleted_at IS NULL")
        .arg(t.link, doc);
}

QString limitClause(const reports::PageRequest& page, std::vector<db::SqlValue>& args)
{
    if (page.pageSize <= 0)
        return {};
    args.push_back(db::toSql(qint64(page.pageSize)));
    args.push_back(db::toSql(qint64(page.pageSize) * qint64(std::max(0, page.page))));
    return QStringLiteral(" LIMIT ? OFFSET ?");
}

// The GST part `part` of a line selected with its split columns under `x`, in whole paise.
QString partPaise(const QString& x, const char* part)
{
    return tax_split_sql::paise(tax_split_sql::amount(tax_split_sql::Selected{x}, QString::fromLatin1(part), x + QStringLiteral(".inter")));
}

std::optional<QString> optionalText(const db::ResultRow& r, const QString& name)
{
    if (r.isNull(name))
        return std::nullopt;
    return r.readText(name);
}

// The number, date and party of a line's or a bill's row.
template <class Read>
void readHeading(const db::ResultRow& r, Read& read)
{
    read.number = r.readText(QStringLiteral("number"));
    read.date = r.readDateTime(QStringLiteral("order_date"));
    read.partyName = r.readText(QStringLiteral("party_name"));
    read.businessName = optionalText(r, QStringLiteral("business_name"));
}

double paiseSum(const db::ResultRow& r, const QString& name)
{
    return double(r.readInt(name)) / 100.0;
}

// The count and sums of the filter's bills (live bills of the company dated within the period)
// from the month sums, each party's added up and its GST parts taken by its supply (its billing
// state against the company's `state`): the totals then read twelve months of sums instead of
// every bill of a year. None for a period open at either end or a file without the sums: the
// bills are read then.
struct SummedBills {
    qint64 documents = 0;
    double storedTotal = 0.0;
    document_line_sums::Sums sums;
    document_line_sums::Parts parts;
};

std::optional<SummedBills> summedBills(AppDatabase& db, Side side, const QString& companyId, const QString& state,
                                       const reports::ReportPeriod& period)
{
    if (!period.from || !period.to)
        return std::nullopt;
    const auto parties =
        gst_report_sums::billSums(db, side == Side::sale ? gst_report_sums::Side::sale : gst_report_sums::Side::purchase, companyId, 2,
                                  gst_report_sums::storedSeconds(*period.from), gst_report_sums::storedSeconds(*period.to));
    if (!parties)
        return std::nullopt;
    std::vector<QString> ids;
    ids.reserve(parties->size());
    for (const gst_report_sums::PartyBills& p : *parties)
        ids.push_back(p.partyId);
    const std::vector<bool> inter = gst_report_sums::interStates(db, ids, state);
    SummedBills out;
    for (std::size_t i = 0; i < parties->size(); ++i) {
        const gst_report_sums::PartyBills& p = (*parties)[i];
        out.documents += p.documents;
        out.storedTotal += p.totalAmount;
        out.sums.add(p.sums);
        const document_line_sums::Parts parts = document_line_sums::partsOf(p.sums, inter[i]);
        out.parts.cgstP += parts.cgstP;
        out.parts.sgstP += parts.sgstP;
        out.parts.igstP += parts.igstP;
        out.parts.cessP += parts.cessP;
        out.parts.chargesCgstP += parts.chargesCgstP;
        out.parts.chargesSgstP += parts.chargesSgstP;
        out.parts.chargesIgstP += parts.chargesIgstP;
    }
    return out;
}

double rupees(qint64 paise)
{
    return double(paise) / 100.0;
}

} // namespace

ItemLinePage itemLines(AppDatabase& db, Side side, const ItemLinesQuery& query)
{
    const Tables t = tablesOf(side);
    const QString state = companyState(db, query.companyId);
    std::vector<db::SqlValue> args{db::toSql(state)};
    QString where = billFilter(query.companyId, query.period, args);
    if (query.paymentType) {
        where += QStringLiteral(" AND EXISTS (SELECT 1 %1 AND tp.payment_type = ?)").arg(paymentLines(t, QStringLiteral("d.id")));
        args.push_back(db::toSql(*query.paymentType));
    }
    const QString split = tax_split_sql::lineColumns(QStringLiteral("l")) + QStringLiteral(", ") + pageInterState(t) + QStringLiteral(" AS inter");

    ItemLinePage page;
    // The count and totals over the whole filter, from the sums each bill keeps of its lines:
    // added up per month and party, or (for a payment type, which the month sums do not key, or
    // a period open at an end) bill by bill.
    const QString inter = interState();
    const QString totalsSql =
        QStringLiteral("SELECT SUM(s.lines) AS n, SUM(s.quantity_milli) AS quantity_milli, SUM(s.discount_p) AS discount_p, "
                       "SUM(s.taxable_p) AS taxable_p, SUM(%1) AS cgst, SUM(%2) AS sgst, SUM(%3) AS igst, SUM(%4) AS cess, "
                       "SUM(s.total_p) AS total_p")
            .arg(document_line_sums::cgstPaise(QStringLiteral("s"), inter), document_line_sums::sgstPaise(QStringLiteral("s"), inter),
                 document_line_sums::igstPaise(QStringLiteral("s"), inter), document_line_sums::cessPaise(QStringLiteral("s")));
    const std::optional<SummedBills> summed =
        query.known || query.paymentType ? std::nullopt : summedBills(db, side, query.companyId, state, query.period);
    if (query.known) {
        page.totalCount = query.known->totalCount;
        page.totals = query.known->totals;
    } else if (summed) {
        page.totalCount = summed->sums.lines;
        page.totals.quantity = double(summed->sums.quantityMilli) / 1000.0;
        page.totals.discount = rupees(summed->sums.discountP);
        page.totals.taxableAmount = rupees(summed->sums.taxableP);
        page.totals.cgst = rupees(summed->parts.cgstP);
        page.totals.sgst = rupees(summed->parts.sgstP);
        page.totals.igst = rupees(summed->parts.igstP);
        page.totals.cess = rupees(summed->parts.cessP);
        page.totals.totalAmount = rupees(summed->sums.totalP);
    } else if (const auto totals = db.customSelect(totalsSql + documentsFrom(t)
                                                       + QStringLiteral(" JOIN %1 s ON s.document_id = d.id").arg(document_line_sums::kTable) + where,
                                                   args);
               !totals.empty()) {
        const auto& r = totals.front();
        page.totalCount = r.readInt(QStringLiteral("n"));
        page.totals.quantity = double(r.readInt(QStringLiteral("quantity_milli"))) / 1000.0;
        page.totals.discount = paiseSum(r, QStringLiteral("discount_p"));
        page.totals.taxableAmount = paiseSum(r, QStringLiteral("taxable_p"));
        page.totals.cgst = paiseSum(r, QStringLiteral("cgst"));
        page.totals.sgst = paiseSum(r, QStringLiteral("sgst"));
        page.totals.igst = paiseSum(r, QStringLiteral("igst"));
        page.totals.cess = paiseSum(r, QStringLiteral("cess"));
        page.totals.totalAmount = paiseSum(r, QStringLiteral("total_p"));
    }
    if (query.page.pageSize > 0 && page.totalCount <= qint64(query.page.pageSize) * qint64(std::max(0, query.page.page)))
        return page;

    const QString number = query.prefixedNumber ? QStringLiteral("COALESCE(ps.prefix, '') || COALESCE(d.order_no, '')")
                                                : QStringLiteral("COALESCE(d.order_no, '')");
    const QString payment = query.paymentType
        ? QStringLiteral("NULL")
        : QStringLiteral("(SELECT tp.payment_type %1 ORDER BY tp.rowid LIMIT 1)").arg(paymentLines(t, QStringLiteral("x.doc_id")));
    const QString order = QStringLiteral(" ORDER BY %1order_date, %1order_no, %1doc_id, %1line_key");
    // The page's lines first, by key only, in the bill index's order (date, number, id; a bill's
    // lines in their order): no sort, and the page stops after its rows. Their figures and split
    // are then read for those lines alone.
    std::vector<db::SqlValue> pageArgs(args.begin() + 1, args.end());
    const QString limit = limitClause(query.page, pageArgs);
    pageArgs.push_back(args.front()); // the company's state, bound in `co`
    const QString keys =
        QStringLiteral("SELECT d.rowid AS doc_key, l.rowid AS line_key FROM %1 d INDEXED BY %2 CROSS JOIN %3 l ON l.%4 = d.id AND l.deleted_at IS NULL")
            .arg(t.document, billIndex(t), t.lines, t.link)
        + where + QStringLiteral(" ORDER BY d.order_date, d.order_no, d.id, d.rowid, l.rowid")
        + (limit.isEmpty() ? QStringLiteral(" LIMIT -1 OFFSET 0") : limit);
    const QString inner =
        QStringLiteral("SELECT d.id AS doc_id, d.order_no, l.rowid AS line_key, %1 AS number, d.order_date, pa.name AS party_name, "
                       "pa.business_name, i.name AS item_name, COALESCE(NULLIF(l.description, ''), i.description, '') AS description, "
                       "l.quantity, l.price_per_unit, l.total_discount, l.taxable_amount, l.tax_percentage, l.total_amount, %2 "
                       "FROM page k CROSS JOIN %3 d ON d.rowid = k.doc_key CROSS JOIN %4 l ON l.rowid = k.line_key")
            .arg(number, split, t.document, t.lines)
        + stateJoins()
        + QStringLiteral(" LEFT JOIN items i ON i.id = l.product_id LEFT JOIN parties pa ON pa.id = d.%1 "
                         "LEFT JOIN prefix_settings ps ON ps.id = d.prefix_id LIMIT -1 OFFSET 0")
              .arg(t.party);
    const QString sql = QStringLiteral("WITH page AS MATERIALIZED (%1) SELECT x.*, %2 AS cgst_p, %3 AS sgst_p, %4 AS igst_p, %5 AS cess_p, "
                                       "%6 AS payment_type FROM (%7) x")
                            .arg(keys, partPaise(QStringLiteral("x"), "cgst"), partPaise(QStringLiteral("x"), "sgst"),
                                 partPaise(QStringLiteral("x"), "igst"), partPaise(QStringLiteral("x"), "other"), payment, inner)
        + order.arg(QStringLiteral("x."));
    for (const auto& r : db.customSelect(sql, pageArgs)) {
        ItemLine line;
        readHeading(r, line);
        line.itemName = r.readText(QStringLiteral("item_name"));
        line.description = r.readText(QStringLiteral("description"));
        line.quantity = r.readReal(QStringLiteral("quantity"));
        line.rate = r.readReal(QStringLiteral("price_per_unit"));
        line.discount = r.readReal(QStringLiteral("total_discount"));
        line.taxableAmount = r.readReal(QStringLiteral("taxable_amount"));
        line.gstPercent = r.readReal(QStringLiteral("tax_percentage"));
        line.cgst = paiseSum(r, QStringLiteral("cgst_p"));
        line.sgst = paiseSum(r, QStringLiteral("sgst_p"));
        line.igst = paiseSum(r, QStringLiteral("igst_p"));
        line.cess = paiseSum(r, QStringLiteral("cess_p"));
        line.totalAmount = r.readReal(QStringLiteral("total_amount"));
        // The first live payment line of the bill, or the type filtered on; none without one.
        std::optional<qint64> paymentType = query.paymentType;
        if (!paymentType && !r.isNull(QStringLiteral("payment_type")))
            paymentType = r.readInt(QStringLiteral("payment_type"));
        line.paymentMode = report_sql::paymentLineTypeText(paymentType);
        page.rows.push_back(std::move(line));
    }
    return page;
}

void completeFigures(BillReportTotals& f)
{
    f.taxableValue = report_sql::paise(f.subtotal + f.additionalCharges);
    f.totalTax = report_sql::paise(f.cgst + f.sgst + f.igst + f.cess + f.chargesCgst + f.chargesSgst + f.chargesIgst);
    f.totalValue = report_sql::paise(f.taxableValue + f.totalTax);
    f.roundOff = report_sql::paise(f.grandTotal - f.totalValue);
}

namespace {

// The sums of rows of line sums under `s` (a bill's, or a month's of a party), each with the
// inter-state flag `inter`; amounts in whole paise.
QString sumColumns(const QString& inter)
{
    const QString s = QStringLiteral("s");
    return QStringLiteral("SUM(s.quantity_milli) AS quantity_milli, SUM(s.taxable_p) AS subtotal_p, SUM(s.discount_p) AS discount_p, "
                          "SUM(%1) AS cgst, SUM(%2) AS sgst, SUM(%3) AS igst, SUM(%4) AS cess, SUM(s.charges_p) AS charges_p, "
                          "SUM(%5) AS charges_cgst, SUM(%6) AS charges_sgst, SUM(%7) AS charges_igst")
        .arg(document_line_sums::cgstPaise(s, inter), document_line_sums::sgstPaise(s, inter), document_line_sums::igstPaise(s, inter),
             document_line_sums::cessPaise(s), document_line_sums::chargesCgstPaise(s, inter), document_line_sums::chargesSgstPaise(s, inter),
             document_line_sums::chargesIgstPaise(s, inter));
}

// The sums of the lines and charges (kept per bill) of the bills in `bills` (a materialized
// source with the columns id and inter), per bill (`perBill`) or over all of them.
QString sumsOf(const QString& bills, bool perBill)
{
    return QStringLiteral("SELECT %1%2 FROM %3 x JOIN ")
               .arg(perBill ? QStringLiteral("x.id AS bill_id, ") : QString(), sumColumns(QStringLiteral("x.inter")), bills)
        + document_line_sums::kTable + QStringLiteral(" s ON s.document_id = x.id") + (perBill ? QStringLiteral(" GROUP BY x.id") : QString());
}

void readSums(const db::ResultRow& r, BillReportTotals& f)
{
    f.quantity = double(r.readInt(QStringLiteral("quantity_milli"))) / 1000.0;
    f.subtotal = paiseSum(r, QStringLiteral("subtotal_p"));
    f.discount = paiseSum(r, QStringLiteral("discount_p"));
    f.cgst = paiseSum(r, QStringLiteral("cgst"));
    f.sgst = paiseSum(r, QStringLiteral("sgst"));
    f.igst = paiseSum(r, QStringLiteral("igst"));
    f.cess = paiseSum(r, QStringLiteral("cess"));
    f.additionalCharges = paiseSum(r, QStringLiteral("charges_p"));
    f.chargesCgst = paiseSum(r, QStringLiteral("charges_cgst"));
    f.chargesSgst = paiseSum(r, QStringLiteral("charges_sgst"));
    f.chargesIgst = paiseSum(r, QStringLiteral("charges_igst"));
    f.grandTotal = report_sql::paise(r.readReal(QStringLiteral("stored_total")));
    completeFigures(f);
}

} // namespace

BillPage bills(AppDatabase& db, Side side, const BillsQuery& query)
{
    const Tables t = tablesOf(side);
    const QString state = companyState(db, query.companyId);
    std::vector<db::SqlValue> filterArgs{db::toSql(state)};
    const QString where = billFilter(query.companyId, query.period, filterArgs);
    // The bills of the filter, each with whether it is a supply between states (read bill by bill
    // when the month sums cannot serve).
    const QString selected = QStringLiteral("SELECT d.id, d.order_date, d.order_no, d.prefix_id, d.%1 AS party_id, d.total_amount, %2 AS inter")
                                 .arg(t.party, interState())
        + documentsFrom(t) + where;

    BillPage page;
    if (query.known) {
        page.totalCount = query.known->totalCount;
        page.totals = query.known->totals;
    } else {
        // The count and totals from the month sums of the bills (per party); bill by bill for a
        // period open at an end.
        if (const std::optional<SummedBills> summed = summedBills(db, side, query.companyId, state, query.period)) {
            page.totalCount = summed->documents;
            BillReportTotals& f = page.totals;
            f.quantity = double(summed->sums.quantityMilli) / 1000.0;
            f.subtotal = rupees(summed->sums.taxableP);
            f.discount = rupees(summed->sums.discountP);
            f.cgst = rupees(summed->parts.cgstP);
            f.sgst = rupees(summed->parts.sgstP);
            f.igst = rupees(summed->parts.igstP);
            f.cess = rupees(summed->parts.cessP);
            f.additionalCharges = rupees(summed->sums.chargesP);
            f.chargesCgst = rupees(summed->parts.chargesCgstP);
            f.chargesSgst = rupees(summed->parts.chargesSgstP);
            f.chargesIgst = rupees(summed->parts.chargesIgstP);
            f.grandTotal = report_sql::paise(summed->storedTotal);
            completeFigures(f);
        } else if (const auto totals = db.customSelect(QStringLiteral("WITH bills AS MATERIALIZED (%1) SELECT (SELECT COUNT(*) FROM bills) AS n, "
                                                                      "(SELECT SUM(total_amount) FROM bills) AS stored_total, ls.* FROM (%2) ls")
                                                           .arg(selected, sumsOf(QStringLiteral("bills"), false)),
                                                       filterArgs);
                   !totals.empty()) {
            page.totalCount = totals.front().readInt(QStringLiteral("n"));
            readSums(totals.front(), page.totals);
        }
    }
    if (query.page.pageSize > 0 && page.totalCount <= qint64(query.page.pageSize) * qint64(std::max(0, query.page.page)))
        return page;

    std::vector<db::SqlValue> args = filterArgs;
    const QString order = QStringLiteral(" ORDER BY %1order_date DESC, %1order_no DESC, %1id DESC");
    // The bill index read backwards gives this order (the row id after the unique id lets the
    // planner see it): no sort, and the page stops after its rows.
    QString pageSql = QStringLiteral("SELECT d.id, d.order_date, d.order_no, d.prefix_id, d.%1 AS party_id, d.total_amount, %2 AS inter "
                                     "FROM %3 d INDEXED BY %4")
                          .arg(t.party, pageInterState(t), t.document, billIndex(t))
        + stateJoins() + where + order.arg(QStringLiteral("d.")) + QStringLiteral(", d.rowid DESC");
    pageSql += limitClause(query.page, args);

    const QString sql =
        QStringLiteral("WITH page AS MATERIALIZED (%1) "
                       "SELECT COALESCE(ps.prefix, '') || COALESCE(page.order_no, '') AS number, page.order_date, "
                       "pa.name AS party_name, pa.business_name, page.total_amount AS stored_total, ls.* FROM page "
                       "LEFT JOIN (%2) ls ON ls.bill_id = page.id "
                       "LEFT JOIN parties pa ON pa.id = page.party_id LEFT JOIN prefix_settings ps ON ps.id = page.prefix_id")
            .arg(pageSql, sumsOf(QStringLiteral("page"), true))
        + order.arg(QStringLiteral("page."));
    for (const auto& r : db.customSelect(sql, args)) {
        BillSums bill;
        readHeading(r, bill);
        readSums(r, bill);
        page.rows.push_back(std::move(bill));
    }
    return page;
}

} // namespace document_report
