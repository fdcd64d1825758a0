#pragma once

#include "models/reports_model/todays_stock_report_row.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class AppDatabase;

// Today's stock: the company's products that moved on one local day, with the stock before it
// (opening-stock entries of that day included), what came in and what went out that day, in base
// units of the stock-moving movements. Sorted by name in any case, numbered from 1.
class TodaysStockReportRepository {
public:
    explicit TodaysStockReportRepository(std::shared_ptr<AppDatabase> database);

    std::vector<TodaysStockReportRow> getTodaysStockReport(const QString& companyId, const QDateTime& date);

private:
    std::shared_ptr<AppDatabase> m_db;
};
