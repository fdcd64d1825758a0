/*
 * Answers two questions for reports with direct SQL: whether a record is live in a company, and
 * what an item is called.
 */
#include "repositories/report_record_checks.h"

#include "db/app_database.h"

namespace report_record_checks {

// Any table name other than exactly "items" checks categories.
bool isLiveOfCompany(AppDatabase& database, const QString& table, const QString& id, const QString& companyId)
{
    // Only the two tables below are ever named; the text never comes from the user.
    const QString sql = table == QLatin1String("items")
        ? QStringLiteral("SELECT 1 FROM items WHERE id = ? AND company_id = ? AND deleted_at IS NULL")
        : QStringLiteral("SELECT 1 FROM categories WHERE id = ? AND company_id = ? AND deleted_at IS NULL");
    // The ids are bound as parameters, and one returned row is enough for a yes.
    return !database.customSelect(sql, {db::toSql(id), db::toSql(companyId)}).empty();
}

std::optional<ItemName> itemName(AppDatabase& database, const QString& itemId)
{
    // No deletedAt condition, so a report can still name a deleted item.
    const auto item = database.customSelect(QStringLiteral("SELECT name, serial_no FROM items WHERE id = ?"), {db::toSql(itemId)});
    if (item.empty())
        return std::nullopt;
    return ItemName{item.front().readText(QStringLiteral("name")), item.front().readText(QStringLiteral("serial_no"))};
}

} // namespace report_record_checks
