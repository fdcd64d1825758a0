#pragma once

#include "models/reports_model/low_stock_report_row.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The low stock report: the company's products whose stock at the end of the period (every
// stock-moving movement up to the end of its last day, in base units) is at or under their
// minimum stock, or below zero; with the shortage and the rate and date of the latest purchase
// line of the product (any document type, deleted lines and documents left out).
class LowStockReportRepository {
public:
    explicit LowStockReportRepository(std::shared_ptr<AppDatabase> database);

    std::vector<LowStockReportRow> getLowStockReport(const QString& companyId, const std::optional<QDateTime>& from,
                                                     const std::optional<QDateTime>& to);

private:
    std::shared_ptr<AppDatabase> m_db;
};
