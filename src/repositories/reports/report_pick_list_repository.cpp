/*
 * Runs one small query per picker and returns pairs of id and shown name. Each query is limited to
 * one company, and each leaves out the records no longer in use, by deletion mark for parties and
 * items and by active flag for terminals. An empty result gives an empty list.
 */
#include "repositories/reports/report_pick_list_repository.h"

#include "db/app_database.h"
#include "models/reports_model/party_shown_name.h"

ReportPickListRepository::ReportPickListRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<ReportPickListRepository::Choice> ReportPickListRepository::parties(const QString& companyId,
                                                                                std::optional<qint64> type)
{
    QString sql = QStringLiteral("SELECT id, name, business_name FROM parties WHERE deleted_at IS NULL AND company_id = ?");
    std::vector<db::SqlValue> args{db::toSql(companyId)};
    // The condition and its value are added together, after the company, so that the placeholders
    // and `args` stay in the same order.
    if (type) {
        sql += QStringLiteral(" AND type = ?");
        args.push_back(db::toSql(*type));
    }
    // The order follows `name`, while the picker may show the business name, so the shown texts
    // need not look sorted.
    sql += QStringLiteral(" ORDER BY name, id");
    std::vector<Choice> out;
    for (const db::ResultRow& r : m_db->customSelect(sql, args)) {
        out.emplace_back(r.readText(QStringLiteral("id")),
                         partyShownName(r.readText(QStringLiteral("business_name")), r.readText(QStringLiteral("name"))));
    }
    return out;
}

std::vector<ReportPickListRepository::Choice> ReportPickListRepository::items(const QString& companyId)
{
    std::vector<Choice> out;
    for (const db::ResultRow& r : m_db->customSelect(
             QStringLiteral("SELECT id, name FROM items WHERE company_id = ? AND deleted_at IS NULL"), {db::toSql(companyId)}))
        out.emplace_back(r.readText(QStringLiteral("id")), r.readText(QStringLiteral("name")));
    return out;
}

std::vector<ReportPickListRepository::Choice> ReportPickListRepository::activeTerminals(const QString& companyId)
{
    std::vector<Choice> out;
    // NOCASE folds ASCII letters only; other letters compare by their bytes.
    for (const db::ResultRow& r : m_db->customSelect(
             QStringLiteral("SELECT id, name FROM pos_terminals WHERE company_id = ? AND is_active = 1 ORDER BY name COLLATE NOCASE, id"),
             {db::toSql(companyId)}))
        out.emplace_back(r.readText(QStringLiteral("id")), r.readText(QStringLiteral("name")));
    return out;
}
