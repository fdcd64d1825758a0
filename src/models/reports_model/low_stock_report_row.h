#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A product whose stock at the end of the period is at or under its minimum, or below zero.
struct LowStockReportRow {
    int srNo = 0;
    QString itemId;
    QString itemName;
    QString description;
    QString category; // "Uncategorized" when none
    double currentStock = 0.0;
    double minStockLevel = 0.0;
    double shortage = 0.0; // minStockLevel - currentStock
    QString unit;          // "Unit" when none
    double lastPurchaseRate = 0.0;
    std::optional<QDateTime> lastPurchaseDate;
    bool operator==(const LowStockReportRow&) const = default;
};
