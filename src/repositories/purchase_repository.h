#pragma once

#include "db/app_database.h"
#include "db/deferred_watch.h"
#include "repositories/transaction_repository_support.h"
#include "models/purchase_model.h"
#include "models/stored_codes.h"
#include "models/transaction_model.h"

#include <QDateTime>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct Purchase;

// One row of a purchase list: the header with its supplier, warehouse, prefix and live ledger
// transaction.
struct PurchaseOrderListItem {
    PurchaseModel purchase;
    QString partyName;
    std::optional<QString> businessName;
    QString partyMobile;
    QString warehouseName;
    QString prefixName;
    std::optional<TransactionModel> transaction;

    QString formattedPoNumber() const;
    QString toString() const;
};

// The filters shared by a purchase list page, its count and its live query.
struct PurchaseListFilter {
    QString companyId;
    std::optional<QString> companyFilter;
    std::optional<QString> warehouseFilter;
    std::optional<QDateTime> fromDate;
    std::optional<QDateTime> toDate;
    std::optional<QString> searchText;
    std::optional<qint64> status;
    DocumentType type = DocumentType::bill;

    bool operator==(const PurchaseListFilter&) const = default;
};

// Data access of `purchases`: headers of purchase orders, bills and returns, the order number
// series, the paged lists, the bill totals and the sync-state marks. Database errors propagate;
// nothing opens a transaction of its own.
class PurchaseRepository {
public:
    PurchaseRepository(std::shared_ptr<AppDatabase> database, txn_support::CompanyIdsFn companyAndChildIds);
    virtual ~PurchaseRepository() = default;

    static PurchaseModel map(const Purchase& row);

    std::optional<PurchaseModel> getById(const QString& id);
    std::optional<PurchaseModel> getPurchaseByOrderNo(const QString& orderNo);
    // Plain insert: an existing id fails with the database's uniqueness error. A model without id
    // gets a new one.
    void insert(const PurchaseModel& model);
    // Update by id keeping the larger version, created_at and created_by; insert when missing.
    void upsert(const PurchaseModel& model);
    void softDelete(const QString& id, const QDateTime& deletedAt);
    // The purchase's open balance, set to what its ledger transaction now has open. Nothing else
    // of the row changes: not its edit time, so the lists keep their order.
    void setBalanceAmount(const QString& id, double balance);
    // Purchase orders (type 1) only.
    std::optional<PurchaseModel> getLastRecord(const QString& financialYearId, const std::vector<QString>& companyIds,
                                               const std::optional<QString>& prefixId);
    bool isOrderNumberExists(const QString& companyId, const std::optional<QString>& excludeId, const QString& financialYearId,
                             const QString& orderNo, const std::optional<QString>& prefixId);

    std::vector<PurchaseOrderListItem> getPaginatedWithDetails(const PurchaseListFilter& filter, int page, int pageSize);
    qint64 getTotalCount(const PurchaseListFilter& filter);
    db::WatchSubscription watchRecentPurchases(const PurchaseListFilter& filter, int limit,
                                               std::function<void(const std::vector<PurchaseOrderListItem>&)> onList,
                                               std::function<void(const QString&)> onError = {});
    // The same rows read only when asked: `onChange` hears of every commit touching those tables.
    db::DeferredWatch<PurchaseOrderListItem> watchRecentPurchasesDeferred(const PurchaseListFilter& filter,
                                                                          std::function<void()> onChange);
    // The bill totals from the live payment lines of each bill.
    QVariantMap getPurchaseBillsSummary(const std::optional<QString>& companyFilter, const QString& companyId,
                                        const std::optional<QDateTime>& fromDate, const std::optional<QDateTime>& toDate,
                                        const std::optional<QString>& warehouseFilter);

    void applySyncSuccess(const QString& id, std::optional<qint64> version);
    void markSynced(const QString& id);
    void setConflictState(const QString& id, bool hasConflict);

private:
    db::Expr listCondition(const PurchaseListFilter& filter, bool withSearch) const;
    db::JoinedSelect listSelect(const PurchaseListFilter& filter) const;
    std::vector<PurchaseOrderListItem> mapList(const std::vector<db::JoinedRow>& rows) const;
    db::Expr orderSeries(const std::vector<QString>& companyIds, const QString& financialYearId,
                         const std::optional<QString>& prefixId) const;

    std::shared_ptr<AppDatabase> m_db;
    txn_support::CompanyIdsFn m_companyAndChildIds;
};
