#pragma once

#include "models/reports_model/product_pl_report_row.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The product-wise profit and loss report: per product, its sale bills less its sale returns
// (amount, discount, tax, quantity in base units) against its purchase bills less its purchase
// returns (amount) within a period, by document date; its current stock (every stock-moving
// movement, base units). Orders and quotations never count; deleted lines and documents neither.
// Sorted by name as stored (character codes).
class ProductPLReportRepository {
public:
    explicit ProductPLReportRepository(std::shared_ptr<AppDatabase> database);

    std::vector<ProductPLReportRow> getProductPLReport(const std::optional<QString>& categoryId, const QString& companyId,
                                                       const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);

private:
    std::shared_ptr<AppDatabase> m_db;
};
