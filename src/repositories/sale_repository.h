#pragma once

#include "sync/sync_outbox.h"

#include "db/app_database.h"
#include "db/deferred_watch.h"
#include "repositories/transaction_repository_support.h"
#include "models/sale_model.h"
#include "models/stored_codes.h"
#include "models/transaction_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct Sale;

// One row of a sale list: the header with its customer, prefix and live ledger transaction.
struct SaleOrderListItem {
    SaleModel sale;
    QString partyName;
    std::optional<QString> businessName;
    QString partyMobile;
    QString prefixName;
    std::optional<TransactionModel> transaction;

    // "# " + prefix + number when both are there, else "# " + number ("N/A" without one).
    QString formattedSoNumber() const;
};

// The filters shared by a sale list page, its count and its live query.
struct SaleListFilter {
    QString companyId;               // the current company (its firms are included)
    std::optional<QString> companyFilter; // one company or firm instead of the company and its firms
    std::optional<QString> warehouseFilter;
    std::optional<QDateTime> fromDate; // order dates from this instant (inclusive)
    std::optional<QDateTime> toDate;   // up to this instant (inclusive)
    std::optional<QString> searchText;
    std::optional<qint64> status;
    DocumentType type = DocumentType::bill;

    bool operator==(const SaleListFilter&) const = default;
};

// Data access of `sales`: document headers of orders, bills, returns and quotations, their number
// series, the paged lists, the bill totals, the point-of-sale day reports and the sync-state marks.
// Database errors propagate as db::DatabaseException; nothing opens a transaction of its own.
class SaleRepository {
public:
    SaleRepository(std::shared_ptr<AppDatabase> database, txn_support::CompanyIdsFn companyAndChildIds);

    static SaleModel map(const Sale& row);

    // --- single documents ---
    std::optional<SaleModel> getById(const QString& id);
    // Any company, type or year; throws when more than one live sale has the number.
    std::optional<SaleModel> getSaleByOrderNo(const QString& orderNo);
    // Insert-or-replace of the whole row (record_id not written); returns the id. Throws
    // std::invalid_argument for a model without id.
    QString insert(const SaleModel& model);
    // A bill whose id no stored row has (one a save has just made): refused, not replaced, if one has.
    QString insertFresh(const SaleModel& model);
    // Update by id (deleted or not) keeping the larger version, created_at and record_id; inserts
    // when no row has the id. Throws std::invalid_argument for a model without id.
    void upsert(const SaleModel& model);
    void softDelete(const QString& id, const QDateTime& deletedAt);
    // The sale's open balance, set to what its ledger transaction now has open. Nothing else of
    // the row changes: not its edit time, so the lists keep their order.
    void setBalanceAmount(const QString& id, double balance);

    // --- number series ---
    std::optional<SaleModel> getLastRecord(const QString& financialYearId, const std::vector<QString>& companyIds,
                                           const std::optional<QString>& prefixId, DocumentType type);
    // The order numbers of the live documents of a series (companies, year, type, prefix or
    // none) that can hold its largest numeric part (txn_support::seriesNumberCandidates), empty
    // ones left out: read from the series index alone, whatever else the file holds.
    std::vector<QString> getSeriesOrderNumbers(const std::vector<QString>& companyIds, const QString& financialYearId,
                                               const std::optional<QString>& prefixId, DocumentType type);
    std::vector<SaleModel> getAllSalesByType(const std::vector<QString>& companyIds, const QString& financialYearId,
                                             const std::optional<QString>& prefixId, DocumentType type);
    // Throws when more than one live sale matches.
    bool isOrderNumberExists(const QString& companyId, const std::optional<QString>& excludeId,
                             const QString& financialYearId, const QString& orderNo,
                             const std::optional<QString>& prefixId, DocumentType type);
    // The latest creation time of the live sales (all companies), leaving out excludeId.
    std::optional<QDateTime> getMaxCreatedAt(const std::optional<QString>& excludeId = std::nullopt);
    // Moves the sale to the top of the lists: its edit time (updated_at) becomes now, or one
    // millisecond after the newest edit time of the other live sales when that is later. The
    // creation time stays, so the previous balance of later bills is not disturbed.
    void bumpCreatedAt(const QString& id);

    // --- lists (newest edit first) ---
    std::vector<SaleOrderListItem> getPaginatedWithDetails(const SaleListFilter& filter, int page, int pageSize);
    qint64 getTotalCount(const SaleListFilter& filter);
    // Delivers the newest `limit` rows now and after every commit touching sales, parties,
    // warehouses, prefix_settings or transactions. A failing read goes to onError when given.
    db::WatchSubscription watchRecentSales(const SaleListFilter& filter, int limit,
                                           std::function<void(const std::vector<SaleOrderListItem>&)> onList,
                                           std::function<void(const QString&)> onError = {});
    // The same rows read only when asked: `onChange` hears of every commit touching those tables.
    db::DeferredWatch<SaleOrderListItem> watchRecentSalesDeferred(const SaleListFilter& filter, std::function<void()> onChange);
    // paidAmount, unpaidAmount, paidCount, unpaidCount, totalAmount, totalCount of the sale bills.
    QVariantMap getSaleBillsSummary(const std::optional<QString>& companyFilter, const QString& companyId,
                                    const std::optional<QDateTime>& fromDate, const std::optional<QDateTime>& toDate,
                                    const std::optional<QString>& warehouseFilter);
    // The open (not converted) sale orders of a customer in the date range, oldest first.
    std::vector<SaleModel> getSalesByPartyAndDateRange(const QString& companyId, const QString& partyId,
                                                       const QDateTime& fromDate, const QDateTime& toDate);

    // --- point-of-sale day reports ---
    // The day is the local calendar day of `date` (its 00:00 up to the next day's 00:00). Only
    // live point-of-sale bills (type 2) are sales and their returns (type 3) refunds; deleted
    // documents and lines never count. Amounts are rounded to the paisa. Throws
    // std::invalid_argument for an invalid date, db::DatabaseException on database failures.
    //
    // One row per terminal (sales without one under the empty id), in the order of each
    // terminal's first sale of the day; only that terminal's when `terminalId` is given.
    std::vector<QVariantMap> getCounterWiseSalesReport(const QString& companyId, const QDateTime& date,
                                                       const std::optional<QString>& terminalId = std::nullopt);
    // The day's summary over the company and its firms: bills, the summed quantities of their
    // lines, gross (before discounts), discounts, net, tax, returns and the final total.
    QVariantMap getPosSalesDataForDate(const QString& companyId, const QDateTime& date);
    // One row per bill of the day that has a live line, in bill order.
    std::vector<QVariantMap> getTaxSummaryReport(const QString& companyId, const QDateTime& date);
    // Whether `terminalId` is a terminal of the company (a deleted one included).
    bool isTerminalOfCompany(const QString& terminalId, const QString& companyId);

    // --- sync state (sales keep no synced column) ---
    void applySyncSuccess(const QString& id, std::optional<qint64> version);
    void markSynced(const QString& id);
    void setConflictState(const QString& id, bool hasConflict);
    // The body of "/sales/sync" for a quotation with its lines, its version raised by one.
    static nlohmann::ordered_json buildQuotationPayload(const std::vector<SaleItemModel>& lines, const SaleModel& sale);

private:
    db::Expr listCondition(const SaleListFilter& filter, bool withSearch) const;
    db::JoinedSelect listSelect(const SaleListFilter& filter) const;
    std::vector<SaleOrderListItem> mapList(const std::vector<db::JoinedRow>& rows) const;
    db::Expr seriesCondition(const std::vector<QString>& companyIds, const QString& financialYearId,
                             const std::optional<QString>& prefixId, DocumentType type) const;

    std::shared_ptr<AppDatabase> m_db;
    txn_support::CompanyIdsFn m_companyAndChildIds;
};
