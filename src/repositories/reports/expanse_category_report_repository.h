#pragma once

#include "repositories/reports/report_support.h"
#include "db/app_database.h"
#include "models/reports_model/expanse_category_report_row.h"

#include <memory>
#include <vector>

// The expenses of a company in a period, totalled per category name, largest total first. One
// statement; database errors propagate.
class ExpanseCategoryReportRepository {
public:
    explicit ExpanseCategoryReportRepository(std::shared_ptr<AppDatabase> database);

    // `categoryType`: "Direct" or "Indirect" keep the expenses under that top-level category (or
    // on it); "All", an empty text or any other type keeps every expense. `categoryId`, when
    // given, keeps the expenses on that category and its sub-categories. The end of the period
    // covers its whole day. Expenses without a category share the "Uncategorized" row; two
    // categories of one name share a row.
    std::vector<ExpanseCategoryReportRow> getExpanseCategoryReport(const QString& categoryType, const QString& companyId,
                                                                   const reports::ReportPeriod& period,
                                                                   const std::optional<QString>& categoryId = std::nullopt);
    // The name of the company's expense category `categoryId`; none when it is no category of the
    // company.
    std::optional<QString> companyCategoryName(const QString& companyId, const QString& categoryId);

private:
    std::shared_ptr<AppDatabase> m_db;
};
