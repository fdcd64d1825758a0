#pragma once

#include "models/document_list_filters.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class AppDatabase;

// The figures of the three summary cards of a bills list. Each card's count and amount speak of
// the same bills: the paid bills and what they came to, the unpaid (also partly paid) bills and
// what is still open on them, and all bills with their total.
struct BillsTotals {
    double paidAmount = 0;
    double unpaidAmount = 0;
    qint64 paidCount = 0;
    qint64 unpaidCount = 0;
    double totalAmount = 0;
    qint64 totalCount = 0;

    QVariantMap toMap() const;
};

// The totals of the sale or purchase bills that a list shows, over exactly the rows' filters
// (firm or company with its firms, warehouse, the two days, and the search text), in one
// set-based query. A sale bill is unpaid while its ledger balance (negative counts as 0) is above
// 0.01; a purchase bill while its ledger amount exceeds its live payment lines by more than 0.01.
// Only bills with a live ledger transaction count. Database errors are thrown.
class DocumentListTotals {
public:
    explicit DocumentListTotals(std::shared_ptr<AppDatabase> database);

    BillsTotals saleBills(const QString& companyId, const DocumentListFilters& filters);
    BillsTotals purchaseBills(const QString& companyId, const DocumentListFilters& filters);

private:
    std::shared_ptr<AppDatabase> m_db;
};
