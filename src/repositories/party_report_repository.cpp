#include "repositories/party_report_repository.h"
#include "utils/search_text.h"

#include "repositories/reports/report_support.h"
#include "repositories/report_amounts.h"

#include <algorithm>

namespace {

// The filter's WHERE text over `parties p` and its bound values.
struct Where {
    QString sql;
    std::vector<db::SqlValue> args;
};

Where whereOf(const PartyReportRepository::Filter& filter)
{
    Where w;
    w.sql = QStringLiteral("p.company_id = ? AND p.deleted_at IS NULL");
    w.args.push_back(db::toSql(filter.companyId));
    if (filter.partyType) {
        w.sql += QStringLiteral(" AND p.type = ?");
        w.args.push_back(db::toSql(*filter.partyType));
    }
    const QString search = SearchText::bounded(filter.search).text.trimmed();
    if (!search.isEmpty()) {
        w.sql += QStringLiteral(" AND (p.name LIKE ? ESCAPE '\\' OR p.business_name LIKE ? ESCAPE '\\' "
                                "OR p.mobile_no LIKE ? ESCAPE '\\' OR p.gstin LIKE ? ESCAPE '\\')");
        const db::SqlValue pattern = db::toSql(reports::likeContains(search));
        for (int i = 0; i < 4; ++i)
            w.args.push_back(pattern);
    }
    return w;
}

std::optional<QString> optionalText(const db::ResultRow& r, const QString& column)
{
    return r.isNull(column) ? std::nullopt : std::optional<QString>(r.readText(column));
}

} // namespace

PartyReportRepository::PartyReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<PartyReport> PartyReportRepository::fetch(const Filter& filter, std::optional<qint64> limit, qint64 offset)
{
    const Where w = whereOf(filter);
    std::vector<db::SqlValue> args = w.args;
    QString page = QStringLiteral("SELECT p.* FROM parties p WHERE ") + w.sql + QStringLiteral(" ORDER BY p.name, p.id");
    if (limit) {
        page += QStringLiteral(" LIMIT ? OFFSET ?");
        args.push_back(db::toSql(*limit));
        args.push_back(db::toSql(offset));
    }
    // The ledger figures of the page's parties only; sales and purchases net of their returns.
    const QString sql = QStringLiteral(
                            "WITH page AS (%1), "
                            "stats AS (SELECT t.party_id, COUNT(*) AS n, "
                            "TOTAL(CASE tt.module_type WHEN 5 THEN t.amount WHEN 6 THEN -t.amount END) AS sales, "
                            "TOTAL(CASE tt.module_type WHEN 2 THEN t.amount WHEN 3 THEN -t.amount END) AS purchases "
                            "FROM transactions t JOIN transaction_types tt ON tt.id = t.transaction_type_id "
                            "WHERE t.deleted_at IS NULL AND t.party_id IN (SELECT id FROM page) GROUP BY t.party_id) "
                            "SELECT page.*, g.name AS group_name, COALESCE(stats.n, 0) AS n, COALESCE(stats.sales, 0) AS sales, "
                            "COALESCE(stats.purchases, 0) AS purchases "
                            "FROM page LEFT JOIN party_groups g ON g.id = page.party_group_id "
                            "LEFT JOIN stats ON stats.party_id = page.id")
                            .arg(page);
    const std::vector<db::ResultRow> read = m_db->customSelect(sql, args);
    // By name as SQLite orders text (its bytes), then id; sorted here, where it allocates nothing locked.
    std::vector<std::pair<QByteArray, const db::ResultRow*>> order;
    order.reserve(read.size());
    for (const db::ResultRow& r : read)
        order.emplace_back(r.readText(QStringLiteral("name")).toUtf8() + '\0' + r.readText(QStringLiteral("id")).toUtf8(), &r);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PartyReport> out;
    out.reserve(read.size());
    for (const auto& [key, row] : order) {
        const db::ResultRow& r = *row;
        PartyReport p;
        p.id = r.readText(QStringLiteral("id"));
        p.name = r.readText(QStringLiteral("name"));
        p.businessName = optionalText(r, QStringLiteral("business_name"));
        p.mobileNo = r.readText(QStringLiteral("mobile_no"));
        p.type = r.readInt(QStringLiteral("type"));
        p.groupName = r.readText(QStringLiteral("group_name"));
        p.totalBalance = r.readReal(QStringLiteral("total_balance"));
        p.typeOfBalance = r.isNull(QStringLiteral("type_of_balance")) ? 1 : r.readInt(QStringLiteral("type_of_balance"));
        p.creditLimit = r.readReal(QStringLiteral("credit_limit"));
        p.gstin = r.readText(QStringLiteral("gstin"));
        if (!r.isNull(QStringLiteral("gst_type")))
            p.gstType = r.readInt(QStringLiteral("gst_type"));
        p.createdAt = r.readDateTime(QStringLiteral("created_at"));
        p.totalTransactions = r.readInt(QStringLiteral("n"));
        p.totalSales = report_amounts::Paise(r.readReal(QStringLiteral("sales"))).rupees();
        p.totalPurchases = report_amounts::Paise(r.readReal(QStringLiteral("purchases"))).rupees();
        out.push_back(std::move(p));
    }
    return out;
}

PartyReportSummary PartyReportRepository::getPartySummary(const Filter& filter)
{
    const Where w = whereOf(filter);
    const auto rows = m_db->customSelect(
        QStringLiteral("SELECT COUNT(*) AS n, "
                       "TOTAL(CASE WHEN COALESCE(p.type_of_balance, 1) = 1 THEN CAST(ROUND(COALESCE(p.total_balance, 0) * 100) AS INTEGER) END) AS receivable, "
                       "TOTAL(CASE WHEN COALESCE(p.type_of_balance, 1) <> 1 THEN CAST(ROUND(COALESCE(p.total_balance, 0) * 100) AS INTEGER) END) AS payable, "
                       "TOTAL(p.type = 1) AS customers, TOTAL(p.type = 2) AS suppliers "
                       "FROM parties p WHERE ")
            + w.sql,
        w.args);
    PartyReportSummary s;
    if (rows.empty())
        return s;
    const db::ResultRow& r = rows.front();
    s.totalParties = r.readInt(QStringLiteral("n"));
    s.totalReceivable = report_amounts::Paise::fromPaise(r.readInt(QStringLiteral("receivable"))).rupees();
    s.totalPayable = report_amounts::Paise::fromPaise(r.readInt(QStringLiteral("payable"))).rupees();
    s.totalCustomers = r.readInt(QStringLiteral("customers"));
    s.totalSuppliers = r.readInt(QStringLiteral("suppliers"));
    return s;
}

PartyReportRepository::Page PartyReportRepository::fetchPage(const Filter& filter, qint64 offset)
{
    Page page;
    // One read: what a write between the page and its figures could split is read in one go.
    m_db->transaction([&] {
        page.parties = fetch(filter, kPageSize, std::max<qint64>(0, offset));
        page.summary = getPartySummary(filter);
        page.totalCount = page.summary.totalParties;
    });
    return page;
}

std::vector<PartyReport> PartyReportRepository::fetchAll(const Filter& filter)
{
    return fetch(filter, std::nullopt, 0);
}
