#pragma once

#include "repositories/reports/report_support.h"
#include "db/app_database.h"
#include "models/reports_model/expanse_transaction_report_row.h"

#include <memory>
#include <vector>

// The expenses of a company in a period, one row each, newest first. One statement; database
// errors propagate.
class ExpanseTransactionReportRepository {
public:
    explicit ExpanseTransactionReportRepository(std::shared_ptr<AppDatabase> database);

    // The end of the period covers its whole day.
    std::vector<ExpanseTransactionReportRow> getExpanseTransactionReport(const QString& companyId,
                                                                         const reports::ReportPeriod& period);

private:
    std::shared_ptr<AppDatabase> m_db;
};
