#pragma once

#include "cubit/reports/daily_sales_report/daily_sales_report_state.h"
#include "cubit/reports/pos_day_report_cubit.h"
#include "cubit/reports/report_support.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

class SaleRepository;

// The point-of-sale summary of one day over the company and its firms: bills, items sold, gross,
// discounts, net, tax, returns and the final total. Loads and exports need the right to the
// point-of-sale reports; nothing throws out of an operation.
class DailySalesReportCubit : public PosDayReportCubit<DailySalesReportState, SaleRepository> {
public:
    explicit DailySalesReportCubit(std::shared_ptr<SaleRepository> repository, QObject* parent = nullptr);

    // Loading, then Loaded or Error ("Company information not found" without a company; a failed
    // read: "Failed to load daily sales report: " and the error). An overtaken load publishes
    // nothing more.
    QCoro::Task<void> fetchDailySalesReport();
    // Exports the summary as loaded when the export starts; a day without sales is exported too.
    QCoro::Task<void> generateExport(reports::ExportFlags flags = {}, reports::ExportScreen screen = {});

    // The document of a loaded state in `format` (the spreadsheets carry a stem of their own).
    static reports::ReportDocument documentOf(const DailySalesReportLoaded& loaded,
                                              reports::ReportFileFormat format = reports::ReportFileFormat::pdf);
    std::optional<reports::ReportDocument> document(reports::ReportFileFormat format = reports::ReportFileFormat::pdf) const;

protected:
    QCoro::Task<void> fetchDay() override { return fetchDailySalesReport(); }
};
