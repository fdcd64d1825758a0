#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "repositories/reports/expanse_category_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

// The states of the expense category report are compared by identity: every one is published.
struct ExpanseCategoryReportInitial {
    bool operator==(const ExpanseCategoryReportInitial& other) const { return this == &other; }
};
struct ExpanseCategoryReportLoading {
    bool operator==(const ExpanseCategoryReportLoading& other) const { return this == &other; }
};
// The totals per category name of the period, with the filter loaded.
struct ExpanseCategoryReportLoaded {
    std::vector<ExpanseCategoryReportRow> rows;
    reports::ReportPeriod period;
    QString categoryType; // "All", "Direct" or "Indirect"
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    bool operator==(const ExpanseCategoryReportLoaded& other) const { return this == &other; }
};
struct ExpanseCategoryReportFailure {
    QString message;
    bool operator==(const ExpanseCategoryReportFailure& other) const { return this == &other; }
};
using ExpanseCategoryReportState = std::variant<ExpanseCategoryReportInitial, ExpanseCategoryReportLoading,
                                                ExpanseCategoryReportLoaded, ExpanseCategoryReportFailure>;

// Loads the expense category report of the session's company and exports it. Needs the right
// `expenses_reports` (or `reports`); the latest load wins.
class ExpanseCategoryReportCubit : public Cubit<ExpanseCategoryReportState> {
public:
    explicit ExpanseCategoryReportCubit(std::shared_ptr<ExpanseCategoryReportRepository> repository, QObject* parent = nullptr);

    // `categoryType`: "All" (or empty), "Direct" or "Indirect", or the id of one of the company's
    // expense categories (that category and its sub-categories). An id of no category of the
    // company, or a period that ends before it starts, is refused without a report query.
    QCoro::Task<void> fetchExpanseCategoryReports(QString categoryType, std::optional<QDateTime> fromDate,
                                                  std::optional<QDateTime> toDate);
    // An empty report has nothing to export.
    QCoro::Task<void> generatePdf(reports::ExportFlags flags, reports::ExportScreen screen = {});
    std::optional<reports::ReportDocument> document() const;

private:
    std::shared_ptr<ExpanseCategoryReportRepository> m_repository;
    reports::LoadSequence m_loads;
};
