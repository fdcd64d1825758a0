#pragma once

#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_state.h"
#include "cubit/reports/pos_day_report_cubit.h"
#include "cubit/reports/report_support.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

class SaleRepository;

// The point-of-sale sales of one day per terminal (counter): bills, sales, discounts, tax and
// refunds, for every terminal or the chosen one. Loads and exports need the right to the
// point-of-sale reports; nothing throws out of an operation.
class CounterWiseSalesReportCubit : public PosDayReportCubit<CounterWiseSalesReportState, SaleRepository> {
public:
    explicit CounterWiseSalesReportCubit(std::shared_ptr<SaleRepository> repository, QObject* parent = nullptr);
    // The terminal reported on; none: every terminal.
    const std::optional<QString>& selectedTerminalId() const { return m_selectedTerminalId; }

    // Loads the day's rows: Loading, then Loaded or Error ("Company ID not found" without a
    // company, the not-of-company text for another company's terminal, the refusal without the
    // right). A load overtaken by a later one publishes nothing more.
    QCoro::Task<void> fetchCounterWiseSalesReport();
    // An empty id means every terminal.
    QCoro::Task<void> updateTerminal(std::optional<QString> terminalId);
    // Exports the report as loaded when the export starts (an empty list: "No data available to
    // generate report").
    QCoro::Task<void> generateExport(reports::ExportFlags flags = {}, reports::ExportScreen screen = {});

    // The document of a loaded state, as the export writes it.
    static reports::ReportDocument documentOf(const CounterWiseSalesReportLoaded& loaded);
    // The document of the current state; none unless it is loaded.
    std::optional<reports::ReportDocument> document() const;

protected:
    QCoro::Task<void> fetchDay() override { return fetchCounterWiseSalesReport(); }

private:
    std::optional<QString> m_selectedTerminalId;
};
