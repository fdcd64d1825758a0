/*
 * Copies and publishes the product-wise profit and loss filter. The period operations come from
 * PeriodFilterCubit, while the category is set here on a copy of the current state.
 */
#include "cubit/reports/filters/product_pl_report_filter_cubit.h"

ProductPLReportFilterUpdated ProductPLReportFilterUpdated::copyWith(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                                                    std::optional<QString> selectedDateFilter,
                                                                    std::optional<QString> categoryId, bool clearCategoryId) const
{
    ProductPLReportFilterUpdated next = *this;
    reports::setPeriod(next, startDate, endDate, selectedDateFilter);
    // The clear flag wins when an id is given as well.
    reports::setOrClear(next.categoryId, categoryId, clearCategoryId);
    return next;
}

ProductPLReportFilterCubit::ProductPLReportFilterCubit(reports::TodayFn today)
    : PeriodFilterCubit({QStringLiteral("ProductPLReportFilterCubit"), true, true}, std::move(today))
{
}

void ProductPLReportFilterCubit::updateCategoryId(std::optional<QString> categoryId)
{
    // An empty id counts as none, so the field is reset instead of holding an empty string that
    // would compare unequal to no category.
    const bool clear = !categoryId || categoryId->isEmpty();
    ProductPLReportFilterUpdated next = currentOrThisMonth();
    reports::setOrClear(next.categoryId, categoryId, clear);
    publish(std::move(next));
}
