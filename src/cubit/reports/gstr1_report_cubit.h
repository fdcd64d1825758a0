#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "db/repositories/gstr1_report_repository.h"
#include "models/report_models/gstr1_report.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

struct Gstr1ReportInitial {
    bool operator==(const Gstr1ReportInitial&) const = default;
};
struct Gstr1ReportLoading {
    bool operator==(const Gstr1ReportLoading&) const = default;
};
struct Gstr1ReportLoaded {
    Gstr1Report report;
    std::optional<QString> customerId;   // the customer the report was loaded for; none: all
    std::optional<QString> customerName; // that customer's display name
    bool operator==(const Gstr1ReportLoaded&) const = default;
};
struct Gstr1ReportError {
    QString message;
    bool operator==(const Gstr1ReportError&) const = default;
};
using Gstr1ReportState = std::variant<Gstr1ReportInitial, Gstr1ReportLoading, Gstr1ReportLoaded, Gstr1ReportError>;

// The GSTR-1 report of the session's company for a range of whole months, optionally one
// customer's. A load needs the right of the GST reports (or of all reports); the latest load
// wins. Refused without loading: no company ("Company not found"), a month outside 1 to 12, a
// first month after the last one, a customer not of the company.
class Gstr1ReportCubit : public Cubit<Gstr1ReportState> {
public:
    explicit Gstr1ReportCubit(std::shared_ptr<Gstr1ReportRepository> repository, QObject* parent = nullptr);

    QCoro::Task<void> fetchReport(std::optional<QString> customerId, int fromMonth, int fromYear, int toMonth, int toYear);
    // Writes the loaded report (PDF, saved or printed, XLSX or CSV) through the report file writer.
    QCoro::Task<void> generateExport(reports::ExportScreen screen = {}, bool isCsv = false, bool isPrint = false, bool isXlsx = false);

    // The loaded report as its files show it (every row, the totals); none before a load.
    std::optional<reports::ReportDocument> exportDocument() const;
    static reports::ReportDocument documentOf(const Gstr1ReportLoaded& loaded);

private:
    std::shared_ptr<Gstr1ReportRepository> m_repository;
    reports::LoadSequence m_loads;
};

// The GSTR-3B report is not built yet: the state holder only has its initial state.
struct Gstr3bReportInitial {
    bool operator==(const Gstr3bReportInitial&) const = default;
};
using Gstr3bReportState = std::variant<Gstr3bReportInitial>;

class Gstr3bReportCubit : public Cubit<Gstr3bReportState> {
public:
    explicit Gstr3bReportCubit(std::shared_ptr<Gstr3bReportRepository>, QObject* parent = nullptr)
        : Cubit(Gstr3bReportInitial{}, parent)
    {
    }
};
