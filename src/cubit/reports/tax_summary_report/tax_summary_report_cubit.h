#pragma once

#include "cubit/reports/pos_day_report_cubit.h"
#include "cubit/reports/report_support.h"
#include "cubit/reports/tax_summary_report/tax_summary_report_state.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

class SaleRepository;

// The tax of each point-of-sale bill of one day: its amount, its highest rate and that line's
// tax type, the tax collected, the exempt and the total sales. Loads and exports need the right
// to the point-of-sale reports; nothing throws out of an operation.
class TaxSummaryReportCubit : public PosDayReportCubit<TaxSummaryReportState, SaleRepository> {
public:
    explicit TaxSummaryReportCubit(std::shared_ptr<SaleRepository> repository, QObject* parent = nullptr);

    // Loading, then Loaded or Error ("Company ID not found" without a company; a failed read:
    // "Failed to fetch tax summary report: " and the error). An overtaken load publishes nothing more.
    QCoro::Task<void> fetchTaxSummaryReport();
    // Exports the rows as loaded when the export starts (none: "No data available to generate report").
    QCoro::Task<void> generateExport(reports::ExportFlags flags = {}, reports::ExportScreen screen = {});

    static reports::ReportDocument documentOf(const TaxSummaryReportLoaded& loaded);
    std::optional<reports::ReportDocument> document() const;

protected:
    QCoro::Task<void> fetchDay() override { return fetchTaxSummaryReport(); }
};
