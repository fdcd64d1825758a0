/*
 * Answers each picker read by building a short-lived ReportPickListRepository over the shared
 * database and returning its result. No list is kept here, so a repeated call reads again, and the
 * held pointer keeps the database alive as long as this object.
 */
#include "cubit/reports/report_pick_choices.h"

#include "db/app_database.h"
#include "repositories/reports/report_pick_list_repository.h"

ReportPickChoices::ReportPickChoices(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database))
{
}

std::vector<ReportPickChoices::Choice> ReportPickChoices::parties(const QString& companyId, std::optional<qint64> type) const
{
    return ReportPickListRepository(m_database).parties(companyId, type);
}

std::vector<ReportPickChoices::Choice> ReportPickChoices::items(const QString& companyId) const
{
    return ReportPickListRepository(m_database).items(companyId);
}

std::vector<ReportPickChoices::Choice> ReportPickChoices::activeTerminals(const QString& companyId) const
{
    return ReportPickListRepository(m_database).activeTerminals(companyId);
}
