#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "repositories/gstr1_report_repository.h"
#include "models/report_models/gstr1_report.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class AppDatabase;

struct Gstr1ReportInitial {
    bool operator==(const Gstr1ReportInitial&) const = default;
};
struct Gstr1ReportLoading {
    bool operator==(const Gstr1ReportLoading&) const = default;
};
// The report's totals over the whole filter, with the rows of one page of each tab: `report`'s
// saleLines and saleReturnLines hold the shown pages, never a year's rows.
struct Gstr1ReportLoaded {
    Gstr1Report report;
    std::optional<QString> customerId;   // the customer the report was loaded for; none: all
    std::optional<QString> customerName; // that customer's display name
    std::int64_t saleRows = 0;   // the rows of each tab over the whole filter
    std::int64_t returnRows = 0;
    int salePage = 0; // the shown page of each tab (from 0, reports::kReportPageSize rows)
    int returnPage = 0;
    int turned = 0; // the tab whose page was read last (0 sales, 1 returns)
    // The period's documents, from which another page is read.
    std::shared_ptr<Gstr1RowPages> pages;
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
    // The registry's report file writer, asked for at each export (tests put their own in after
    // the holder is made); it may give none (then every export reads its rows whole).
    using WriterSource = std::function<std::shared_ptr<reports::ReportFileWriter>()>;

    Gstr1ReportCubit(std::shared_ptr<Gstr1ReportRepository> repository, std::shared_ptr<AppDatabase> database, WriterSource writer,
                     QObject* parent = nullptr);

    // Loads the totals and the first page of each tab.
    QCoro::Task<void> fetchReport(std::optional<QString> customerId, int fromMonth, int fromYear, int toMonth, int toYear);
    // Loads `page` (from 0) of one tab (0 sales, 1 returns) of the report loaded, the other tab's
    // page kept; nothing before a load.
    QCoro::Task<void> loadPage(int tab, int page);
    // Writes the loaded report (PDF, saved or printed, XLSX or CSV) through the report file writer:
    // streamed where the file's design can, else every row read again for the loaded filter.
    QCoro::Task<void> generateExport(reports::ExportScreen screen = {}, bool isCsv = false, bool isPrint = false, bool isXlsx = false);

    // The loaded report as its files show it (every row read again, the totals); none before a load.
    std::optional<reports::ReportDocument> exportDocument() const;
    // The document of what `loaded` holds (the shown pages' rows, the totals).
    static reports::ReportDocument documentOf(const Gstr1ReportLoaded& loaded);

private:
    const std::shared_ptr<Gstr1ReportRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    const WriterSource m_writer;
    reports::LoadSequence m_loads;
    QString m_companyId; // the company of the report loaded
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
