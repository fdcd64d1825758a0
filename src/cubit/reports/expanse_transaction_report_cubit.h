#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "repositories/reports/expanse_transaction_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

struct ExpanseTransactionReportInitial {
    bool operator==(const ExpanseTransactionReportInitial&) const = default;
};
struct ExpanseTransactionReportLoading {
    bool operator==(const ExpanseTransactionReportLoading&) const = default;
};
// Every expense of the period, newest first, with the period loaded.
struct ExpanseTransactionReportLoaded {
    std::vector<ExpanseTransactionReportRow> rows;
    reports::ReportPeriod period;
    bool operator==(const ExpanseTransactionReportLoaded&) const = default;
};
struct ExpanseTransactionReportFailure {
    QString message;
    bool operator==(const ExpanseTransactionReportFailure&) const = default;
};
using ExpanseTransactionReportState =
    std::variant<ExpanseTransactionReportInitial, ExpanseTransactionReportLoading, ExpanseTransactionReportLoaded, ExpanseTransactionReportFailure>;

// Loads the expense transaction report of the session's company and exports it. Needs the right
// `expenses_reports` (or `reports`); the latest load wins.
class ExpanseTransactionReportCubit : public Cubit<ExpanseTransactionReportState> {
public:
    explicit ExpanseTransactionReportCubit(std::shared_ptr<ExpanseTransactionReportRepository> repository, QObject* parent = nullptr);

    // A period that ends before it starts is refused without a query.
    QCoro::Task<void> fetchExpanseTransactionReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate);
    QCoro::Task<void> generatePdf(reports::ExportFlags flags, reports::ExportScreen screen = {});
    // The report as loaded; none before a load.
    std::optional<reports::ReportDocument> document() const;

private:
    std::shared_ptr<ExpanseTransactionReportRepository> m_repository;
    reports::LoadSequence m_loads;
};
