#include "cubit/reports/report_pick_choices.h"

#include "db/repositories/reports/report_pick_list_repository.h"

std::vector<ReportPickChoices::Choice> ReportPickChoices::parties(const QString& companyId, std::optional<qint64> type)
{
    return ReportPickListRepository().parties(companyId, type);
}

std::vector<ReportPickChoices::Choice> ReportPickChoices::items(const QString& companyId)
{
    return ReportPickListRepository().items(companyId);
}

std::vector<ReportPickChoices::Choice> ReportPickChoices::activeTerminals(const QString& companyId)
{
    return ReportPickListRepository().activeTerminals(companyId);
}
