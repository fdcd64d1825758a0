#include "cubit/reports/report_pick_choices.h"

#include "db/app_database.h"
#include "repositories/reports/report_pick_list_repository.h"
#include "service_locator.h"

namespace {

ReportPickListRepository reportPickLists()
{
    return ReportPickListRepository(getIt().get<AppDatabase>());
}

} // namespace

std::vector<ReportPickChoices::Choice> ReportPickChoices::parties(const QString& companyId, std::optional<qint64> type)
{
    return reportPickLists().parties(companyId, type);
}

std::vector<ReportPickChoices::Choice> ReportPickChoices::items(const QString& companyId)
{
    return reportPickLists().items(companyId);
}

std::vector<ReportPickChoices::Choice> ReportPickChoices::activeTerminals(const QString& companyId)
{
    return reportPickLists().activeTerminals(companyId);
}
