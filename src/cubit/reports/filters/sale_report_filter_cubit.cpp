/*
 * Sets the payment mode of the sales filter on top of the period handling in PeriodFilterCubit,
 * after checking the mode.
 */
#include "cubit/reports/filters/sale_report_filter_cubit.h"

SaleReportFilterUpdated SaleReportFilterUpdated::copyWith(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                                          std::optional<QString> selectedDateFilter, std::optional<int> paymentMode,
                                                          bool clearPaymentMode) const
{
    SaleReportFilterUpdated next = *this;
    reports::setPeriod(next, startDate, endDate, selectedDateFilter);
    reports::setOrClear(next.paymentMode, paymentMode, clearPaymentMode);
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
    // From the initial state this has a label but no dates, so period() stays open at both ends
    // until dates or a preset are set.
    SaleReportFilterUpdated next = currentOrThisMonth();
    // Assigned directly, so none empties the mode without a clear flag.
    next.paymentMode = paymentMode;
    publish(std::move(next));
}
