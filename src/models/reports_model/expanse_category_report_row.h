#pragma once

#include <QString>

// The expenses of one category name in a period.
struct ExpanseCategoryReportRow {
    QString categoryName; // the category's name, or "Uncategorized"
    double totalAmount = 0.0;
    bool operator==(const ExpanseCategoryReportRow&) const = default;
};
