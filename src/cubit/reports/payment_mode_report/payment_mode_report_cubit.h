#pragma once

#include "cubit/reports/payment_mode_report/payment_mode_report_state.h"
#include "cubit/reports/pos_day_report_cubit.h"
#include "cubit/reports/report_support.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

class AccountTransactionRepository;

// The account entries of one day that belong to point-of-sale bills or to no document, with the
// way the money moved (cash, UPI, cheque), the amount collected or refunded and the reference.
// Loads and exports need the right to the point-of-sale reports; nothing throws out of an operation.
class PaymentModeReportCubit : public PosDayReportCubit<PaymentModeReportState, AccountTransactionRepository> {
public:
    explicit PaymentModeReportCubit(std::shared_ptr<AccountTransactionRepository> repository, QObject* parent = nullptr);

    // Loading, then Loaded or Error ("Company not found" without a company, nothing read; a failed
    // read: "Failed to load payment mode report: " and the error). An overtaken load publishes
    // nothing more.
    QCoro::Task<void> fetchPaymentModeReport();
    // Exports the rows as loaded when the export starts (none: "No data available to generate report").
    QCoro::Task<void> generateExport(reports::ExportFlags flags = {}, reports::ExportScreen screen = {});

    static reports::ReportDocument documentOf(const PaymentModeReportLoaded& loaded);
    std::optional<reports::ReportDocument> document() const;

protected:
    QCoro::Task<void> fetchDay() override { return fetchPaymentModeReport(); }
};
