#include "cubit/reports/filters/product_pl_report_filter_cubit.h"

ProductPLReportFilterUpdated ProductPLReportFilterUpdated::copyWith(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                                                    std::optional<QString> selectedDateFilter,
                                                                    std::optional<QString> categoryId, bool clearCategoryId) const
{
    ProductPLReportFilterUpdated next = *this;
    if (startDate)
        next.startDate = startDate;
    if (endDate)
        next.endDate = endDate;
    if (selectedDateFilter)
        next.selectedDateFilter = *selectedDateFilter;
    if (clearCategoryId)
        next.categoryId.reset();
    else if (categoryId)
        next.categoryId = categoryId;
    return next;
}

ProductPLReportFilterCubit::ProductPLReportFilterCubit(reports::TodayFn today)
    : PeriodFilterCubit({QStringLiteral("ProductPLReportFilterCubit"), true, true}, std::move(today))
{
}

void ProductPLReportFilterCubit::updateCategoryId(std::optional<QString> categoryId)
{
    const bool clear = !categoryId || categoryId->isEmpty();
    if (const ProductPLReportFilterUpdated* current = updated()) {
        publish(current->copyWith(std::nullopt, std::nullopt, std::nullopt, clear ? std::nullopt : categoryId, clear));
        return;
    }
    ProductPLReportFilterUpdated next{};
    next.selectedDateFilter = reports::datePresetLabel(reports::DatePreset::thisMonth);
    if (!clear)
        next.categoryId = categoryId;
    publish(std::move(next));
}
