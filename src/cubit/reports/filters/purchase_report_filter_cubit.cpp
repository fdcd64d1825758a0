/*
 * Carries the purchase filter's changes: a copy is taken, the given parts are replaced and the
 * result is published if it differs.
 */
#include "cubit/reports/filters/purchase_report_filter_cubit.h"

PurchaseReportFilterUpdated PurchaseReportFilterUpdated::copyWith(std::optional<QString> selectedDateFilter,
                                                                  std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                                                  std::optional<int> selectedPaymentMode, bool clearPaymentMode) const
{
    PurchaseReportFilterUpdated next = *this;
    reports::setPeriod(next, startDate, endDate, selectedDateFilter);
    reports::setOrClear(next.selectedPaymentMode, selectedPaymentMode, clearPaymentMode);
    return next;
}

PurchaseReportFilterCubit::PurchaseReportFilterCubit(reports::TodayFn today)
    : PeriodFilterCubit({QStringLiteral("PurchaseReportFilterCubit"), false, true}, std::move(today))
{
}

void PurchaseReportFilterCubit::updatePaymentMode(std::optional<int> paymentMode)
{
    // The check comes before the state is looked at, so a bad mode is logged on the initial state
    // too.
    if (!reports::isPaymentMode(paymentMode, QStringLiteral("PurchaseReportFilterCubit")))
        return;
    // copyWith reads none as keep, hence the clear flag: with 2 stored, none passes true and
    // empties the mode, while 3 passes false and replaces it.
    if (const PurchaseReportFilterUpdated* current = updated())
        publish(current->copyWith(std::nullopt, std::nullopt, std::nullopt, paymentMode, !paymentMode));
}
