#pragma once

#include "repositories/reports/report_support.h"
#include "db/app_database.h"
#include "models/reports_model/sale_return_report_row.h"

#include <memory>
#include <vector>

// The lines of a company's sale returns in a period, oldest first, each with the bill it returns.
// Removed lines do not count. One statement; database errors propagate.
class SaleReturnReportRepository {
public:
    explicit SaleReturnReportRepository(std::shared_ptr<AppDatabase> database);

    // The end of the period covers its whole day.
    std::vector<SaleReturnReportRow> getSalesReturnReport(const QString& companyId, const reports::ReportPeriod& period);

private:
    std::shared_ptr<AppDatabase> m_db;
};
