#include "cubit/reports/filters/sale_report_filter_cubit.h"

SaleReportFilterUpdated SaleReportFilterUpdated::copyWith(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                                          std::optional<QString> selectedDateFilter, std::optional<int> paymentMode,
                                                          bool clearPaymentMode) const
{
    SaleReportFilterUpdated next = *this;
    if (startDate)
        next.startDate = startDate;
    if (endDate)
        next.endDate = endDate;
    if (selectedDateFilter)
        next.selectedDateFilter = *selectedDateFilter;
    if (clearPaymentMode)
        next.paymentMode.reset();
    else if (paymentMode)
        next.paymentMode = paymentMode;
    return next;
}

SaleReportFilterCubit::SaleReportFilterCubit(reports::TodayFn today)
    : PeriodFilterCubit({QStringLiteral("SaleReportFilterCubit"), true, true}, std::move(today))
{
}

void SaleReportFilterCubit::updatePaymentMode(std::optional<int> paymentMode)
{
    if (!reports::isPaymentMode(paymentMode, QStringLiteral("SaleReportFilterCubit")))
        return;
    if (const SaleReportFilterUpdated* current = updated()) {
        publish(current->copyWith(std::nullopt, std::nullopt, std::nullopt, paymentMode, !paymentMode));
        return;
    }
    SaleReportFilterUpdated next{};
    next.selectedDateFilter = reports::datePresetLabel(reports::DatePreset::thisMonth);
    next.paymentMode = paymentMode;
    publish(std::move(next));
}
