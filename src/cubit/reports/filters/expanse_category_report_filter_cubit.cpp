/*
 * Adds a category type to the shared period filter. An update changes a copy of the current state
 * and publishes it, so the period is carried over.
 */
#include "cubit/reports/filters/expanse_category_report_filter_cubit.h"

ExpanseCategoryReportFilterCubit::ExpanseCategoryReportFilterCubit(reports::TodayFn today)
    : PeriodFilterCubit({QStringLiteral("ExpanseCategoryReportFilterCubit"), false, true}, std::move(today))
{
}

void ExpanseCategoryReportFilterCubit::updateCategoryTypeFilter(const QString& categoryType)
{
    ExpanseCategoryReportFilterUpdated next = currentOrThisMonth();
    next.categoryType = categoryType;
    publish(std::move(next));
}

QString ExpanseCategoryReportFilterCubit::currentCategoryType() const
{
    // updated() gives null while the filter is still in its initial state.
    if (const ExpanseCategoryReportFilterUpdated* current = updated())
        return current->categoryType;
    return QStringLiteral("All");
}
