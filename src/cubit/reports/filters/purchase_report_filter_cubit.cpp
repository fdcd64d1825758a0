#include "cubit/reports/filters/purchase_report_filter_cubit.h"

PurchaseReportFilterUpdated PurchaseReportFilterUpdated::copyWith(std::optional<QString> selectedDateFilter,
                                                                  std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                                                  std::optional<int> selectedPaymentMode, bool clearPaymentMode) const
{
    PurchaseReportFilterUpdated next = *this;
    if (selectedDateFilter)
        next.selectedDateFilter = *selectedDateFilter;
    if (startDate)
        next.startDate = startDate;
    if (endDate)
        next.endDate = endDate;
    if (clearPaymentMode)
        next.selectedPaymentMode.reset();
    else if (selectedPaymentMode)
        next.selectedPaymentMode = selectedPaymentMode;
    return next;
}

PurchaseReportFilterCubit::PurchaseReportFilterCubit(reports::TodayFn today)
    : PeriodFilterCubit({QStringLiteral("PurchaseReportFilterCubit"), false, true}, std::move(today))
{
}

void PurchaseReportFilterCubit::updatePaymentMode(std::optional<int> paymentMode)
{
    if (!reports::isPaymentMode(paymentMode, QStringLiteral("PurchaseReportFilterCubit")))
        return;
    if (const PurchaseReportFilterUpdated* current = updated())
        publish(current->copyWith(std::nullopt, std::nullopt, std::nullopt, paymentMode, !paymentMode));
}
