#pragma once

#include "cubit/cubit.h"
#include "cubit/purchase/purchase_state.h"
#include "cubit/sale/sale_cubit.h"
#include "models/additional_charge_model.h"
#include "models/batch_model.h"
#include "services/documents/document_stock.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class PurchaseRepository;

// The service of purchase documents (1 order, 2 bill, 3 return) and the state holder of their
// paged lists; the supplier-side twin of SaleCubit with the same one-transaction rule. The batch
// selections of a bill are the batches the goods arrive in, each with the quantity received (in
// the line's unit): the save creates a batch that does not exist yet and adds the quantities; a
// return takes its quantities out of the named batches.
class PurchaseCubit : public Cubit<PurchaseState> {
public:
    explicit PurchaseCubit(std::shared_ptr<PurchaseRepository> repository, QObject* parent = nullptr);
    ~PurchaseCubit() override;

    QCoro::Task<void> createPurchaseOrder(std::vector<AdditionalChargeModel> additionalCharges, BatchSelections batchSelections,
                                          std::vector<PurchaseItemModel> lines, OrderedJson linkedPaymentData,
                                          std::vector<TransactionPaymentModel> payments, PurchaseModel purchase);
    // The batch selections replace the stored batch rows (an empty map removes them).
    QCoro::Task<void> updatePurchaseOrder(PurchaseModel purchase, std::vector<PurchaseItemModel> lines,
                                          std::vector<TransactionPaymentModel> payments, OrderedJson linkedPaymentData,
                                          std::vector<AdditionalChargeModel> additionalCharges, BatchSelections batchSelections);
    QCoro::Task<std::optional<PurchaseModel>> deletePurchaseOrder(QString id);

    QCoro::Task<void> loadPaginatedPurchases(int page, int pageSize, std::optional<QString> searchText, qint64 type,
                                             bool appendToExisting = true, std::optional<QString> companyFilter = std::nullopt,
                                             std::optional<QDateTime> fromDate = std::nullopt,
                                             std::optional<QDateTime> toDate = std::nullopt,
                                             std::optional<QString> warehouseFilter = std::nullopt,
                                             std::optional<qint64> statusFilter = std::nullopt);
    std::optional<PurchaseModel> getPurchaseById(const QString& id);
    std::optional<std::vector<PurchaseItemModel>> getPurchaseItems(const QString& purchaseId);
    std::optional<std::vector<TransactionPaymentModel>> getPurchasePayments(const QString& purchaseId);
    std::optional<OrderedJson> getLinkedPurchasePaymentTran(const QString& purchaseId);

    std::optional<ItemModel> getCachedItem(const QString& itemId) { return m_items.get(itemId); }
    std::vector<PurchaseItemModel> preparePurchaseItemModel(const std::vector<PurchaseItemModel>& lines, const QDateTime& now,
                                                            const QString& purchaseId);
    static std::map<QString, double> calculateAmounts(const OrderedJson& linkedPaymentData,
                                                      const std::vector<TransactionPaymentModel>& payments,
                                                      const PurchaseModel& purchase);
    void clearItemCache() { m_items.clear(); }
    int itemCacheSize() const { return m_items.size(); }

    std::optional<QString> lastSavedId() const { return m_lastSavedId; }
    // Stops the list refresh and empties the item cache.
    void close();

    // With this on, a change of the watched rows re-reads the page on screen (with all its
    // filters) instead of merging the newest rows in front: for lists that show one page at a time.
    void setReplaceShownPageOnChange(bool on) { m_replaceShownPage = on; }

private:
    struct Written;
    QCoro::Task<void> finishWrite(std::shared_ptr<Written> written);
    void subscribeAutoRefresh(const PurchaseListFilter& filter, int pageSize);
    void mergeRecent(const std::vector<PurchaseOrderListItem>& recent);
    void fail(const QString& logText, const std::exception& e);

    std::shared_ptr<PurchaseRepository> m_purchases;
    ItemCache m_items;
    db::WatchSubscription m_subscription;
    QTimer m_debounce;
    std::optional<std::vector<PurchaseOrderListItem>> m_pendingRecent;
    std::optional<QString> m_lastSavedId;
    // False once the holder is gone: a write whose hand-off to the server outlives its editor
    // touches nothing of it afterwards.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    void rereadShownPage();
    bool m_replaceShownPage = false;
    std::optional<PurchaseListFilter> m_shownFilter;
    int m_shownPage = 0;
    int m_shownPageSize = 15;
};
