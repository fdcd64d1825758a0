/*
 * Builds one SQL statement step by step, appending optional filters and their bound values side by
 * side, and reads the grouped result into rows. Placeholders are positional, so the values must be
 * pushed in the order their question marks appear in the text. A separate lookup resolves a
 * category's name within one company.
 */
#include "repositories/reports/expanse_category_report_repository.h"

#include "repositories/reports/report_sql.h"
#include "generated/app_localizations.h"

ExpanseCategoryReportRepository::ExpanseCategoryReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<ExpanseCategoryReportRow> ExpanseCategoryReportRepository::getExpanseCategoryReport(
    const QString& categoryType, const QString& companyId, const reports::ReportPeriod& period,
    const std::optional<QString>& categoryId)
{
    // The top-level branch of an expense's category, among the company's categories: a top-level
    // category names itself when it is one of the two system branches; a sub-category names its
    // parent.
    std::vector<db::SqlValue> args{db::toSql(loc("rsUncategorized")), db::toSql(companyId), db::toSql(companyId)};
    // Both joins are outer, so an expense whose category id is null or matches no row survives
    // with a null name and takes the localized label, the first bound value.
    QString sql = QStringLiteral(
        "SELECT COALESCE(c.name, ?) AS name, SUM(e.total_amount) AS total, MIN(e.rowid) AS first_seen "
        "FROM expenses e "
        "LEFT JOIN expense_categories c ON c.id = e.expense_category_id "
        "LEFT JOIN expense_categories pc ON pc.id = c.parent_category_id AND pc.company_id = ? "
        "WHERE e.deleted_at IS NULL AND e.company_id = ?");
    sql += report_sql::periodCondition(QStringLiteral("e.expense_date"), period, args, true);
    QString branch;
    if (categoryType == QLatin1String("Direct"))
        branch = QStringLiteral("Direct Expense");
    else if (categoryType == QLatin1String("Indirect"))
        branch = QStringLiteral("Indirect Expense");
    // With a branch set, uncategorized expenses drop out, since a null company or name never
    // equals a bound value.
    if (!branch.isEmpty()) {
        sql += QStringLiteral(
            " AND c.company_id = ? AND (CASE WHEN c.parent_category_id IS NULL THEN c.name ELSE pc.name END) = ?");
        args.push_back(db::toSql(companyId));
        args.push_back(db::toSql(branch));
    }
    if (categoryId) {
        sql += QStringLiteral(" AND (c.id = ? OR c.parent_category_id = ?)");
        args.push_back(db::toSql(*categoryId));
        args.push_back(db::toSql(*categoryId));
    }
    // Grouping is by the displayed name after COALESCE, so a category named like the label merges
    // with the uncategorized expenses. Equal totals are ordered by their group's lowest expense
    // rowid, which keeps the order repeatable.
    sql += QStringLiteral(" GROUP BY 1 ORDER BY total DESC, first_seen");
    std::vector<ExpanseCategoryReportRow> rows;
    for (const auto& r : m_db->customSelect(sql, args))
        rows.push_back({r.readText(QStringLiteral("name")), report_sql::paise(r.readReal(QStringLiteral("total")))});
    return rows;
}

std::optional<QString> ExpanseCategoryReportRepository::companyCategoryName(const QString& companyId, const QString& categoryId)
{
    const auto rows = m_db->customSelect(QStringLiteral("SELECT name FROM expense_categories WHERE id = ? AND company_id = ?"),
                                         {db::toSql(categoryId), db::toSql(companyId)});
    if (rows.empty())
        return std::nullopt;
    return rows.front().readText(QStringLiteral("name"));
}
