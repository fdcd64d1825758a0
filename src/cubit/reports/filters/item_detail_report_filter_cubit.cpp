/*
 * Builds changed copies of the item detail filter state and publishes them through the shared
 * period base. Both start rules are off, so picked dates, presets and the option take effect only
 * once initializeDefaultFilter has made an updated state.
 */
#include "cubit/reports/filters/item_detail_report_filter_cubit.h"

ItemDetailReportFilterUpdated ItemDetailReportFilterUpdated::copyWith(std::optional<QString> selectedDateFilter,
                                                                      std::optional<QDateTime> startDate,
                                                                      std::optional<QDateTime> endDate,
                                                                      std::optional<bool> hideInactiveDates) const
{
    ItemDetailReportFilterUpdated next = *this;
    reports::setPeriod(next, startDate, endDate, selectedDateFilter);
    // Tests presence, not the bool itself, so a given false is written too and shows the inactive
    // days again.
    if (hideInactiveDates)
        next.hideInactiveDates = *hideInactiveDates;
    return next;
}

ItemDetailReportFilterCubit::ItemDetailReportFilterCubit(reports::TodayFn today)
    : PeriodFilterCubit({QStringLiteral("ItemDetailReportFilterCubit"), false, false}, std::move(today))
{
}

void ItemDetailReportFilterCubit::toggleHideInactiveDates(std::optional<bool> hide)
{
    const ItemDetailReportFilterUpdated* current = updated();
    if (!current || !hide)
        return;
    publish(current->copyWith(std::nullopt, std::nullopt, std::nullopt, hide));
}
