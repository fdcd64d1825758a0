#pragma once

#include "cubit/document/document_cubit.h"
#include "cubit/document/document_side.h"
#include "cubit/document/document_state.h"
#include "cubit/sale/sale_cubit.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "models/additional_charge_model.h"
#include "models/batch_model.h"
#include "services/documents/document_stock.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// What the shared document holder needs to know of the purchase side.
struct PurchaseSide : DocumentSideBase<false, PurchaseOrderListItem> {
    using Model = PurchaseModel;
    using Line = PurchaseItemModel;
    using Repository = PurchaseRepository;
    using LineRepository = PurchaseItemRepository;
    using ListItem = PurchaseOrderListItem;
    using ListFilter = PurchaseListFilter;
    static constexpr const char* logTag = "[Purchase]";
    static constexpr const char* typeNotFound = "Transaction type for Purchase Order not found";
    static QString notFound(const QString&) { return QStringLiteral("Purchase order not found"); }
    static constexpr auto watchRecent = &PurchaseRepository::watchRecentPurchasesDeferred;
    static void logPage(int page, std::size_t rows, qint64 count);
    struct Log {
        static constexpr const char* listFailed = "[Purchase] Failed to load paginated purchases: ";
        static constexpr const char* readFailed = "[Purchase] Failed to get purchase order by ID: ";
        static constexpr const char* linesFailed = "[Purchase] Failed to get purchase order items by purchase ID: ";
        static constexpr const char* paymentsFailed = "[Purchase] Failed to get purchase order payments by purchase ID: ";
        static constexpr const char* linksFailed = "[Purchase] Failed to get linked purchase payment transaction outer: ";
    };
    static constexpr auto store = &DocumentStores::purchases;
    static constexpr auto lineStore = &DocumentStores::purchaseLines;
    static constexpr bool clearsItemsOnClose = true;
    static constexpr auto movementsOf = &DocumentStock::preparePurchaseMovements;
    static constexpr auto softDeleteLines = &PurchaseItemRepository::softDeleteByPurchaseId;
    static constexpr auto storedLines = &PurchaseItemRepository::getByPurchaseId;
};

// States of PurchaseCubit.
using PurchaseState = PurchaseSide::States::State;
using PurchaseSuccess = PurchaseSide::States::Success;
using PurchaseFailure = PurchaseSide::States::Failure;

// A purchase as it is handed over to be stored: the header, the lines, the payment lines, the
// links to earlier payments, the charges and the batch selections by line id.
struct PurchaseWrite {
    PurchaseModel purchase;
    std::vector<PurchaseItemModel> lines;
    std::vector<TransactionPaymentModel> payments;
    OrderedJson linkedPaymentData = OrderedJson::array();
    std::vector<AdditionalChargeModel> additionalCharges;
    BatchSelections batchSelections;
};

// The service of purchase documents (1 order, 2 bill, 3 return) and the state holder of their
// paged lists; the supplier-side twin of SaleCubit with the same one-transaction rule. The batch
// selections of a bill are the batches the goods arrive in, each with the quantity received (in
// the line's unit): the save creates a batch that does not exist yet and adds the quantities; a
// return takes its quantities out of the named batches.
class PurchaseCubit : public DocumentCubit<PurchaseSide> {
public:
    explicit PurchaseCubit(DocumentHolderStores stores, QObject* parent = nullptr);

    QCoro::Task<void> createPurchaseOrder(std::vector<AdditionalChargeModel> additionalCharges, BatchSelections batchSelections,
                                          std::vector<PurchaseItemModel> lines, OrderedJson linkedPaymentData,
                                          std::vector<TransactionPaymentModel> payments, PurchaseModel purchase);
    // The batch selections replace the stored batch rows (an empty map removes them).
    QCoro::Task<void> updatePurchaseOrder(PurchaseModel purchase, std::vector<PurchaseItemModel> lines,
                                          std::vector<TransactionPaymentModel> payments, OrderedJson linkedPaymentData,
                                          std::vector<AdditionalChargeModel> additionalCharges, BatchSelections batchSelections);
    // The same saves for a caller that awaits their outcome instead of listening: nothing is
    // published; the id of the stored purchase, or DocumentWriteRefused / the failure thrown with
    // nothing stored. `first` runs first inside the purchase's transaction (see FirstWrites).
    QCoro::Task<QString> saveNewPurchase(PurchaseWrite purchase, FirstWrites first = {});
    QCoro::Task<QString> saveEditedPurchase(PurchaseWrite purchase, FirstWrites first = {});
    QCoro::Task<std::optional<PurchaseModel>> deletePurchaseOrder(QString id);
    // The stored document, soft-deleted or not, read on the window's thread and published
    // nowhere; throws what the database throws.
    std::optional<PurchaseModel> storedPurchase(const QString& id) const;

    QCoro::Task<void> loadPaginatedPurchases(int page, int pageSize, std::optional<QString> searchText, DocumentType type,
                                             bool appendToExisting = true, std::optional<QString> companyFilter = std::nullopt,
                                             std::optional<QDateTime> fromDate = std::nullopt,
                                             std::optional<QDateTime> toDate = std::nullopt,
                                             std::optional<QString> warehouseFilter = std::nullopt,
                                             std::optional<qint64> statusFilter = std::nullopt)
    {
        return loadList(page, pageSize, searchText, statusFilter, type, appendToExisting, companyFilter, fromDate, toDate,
                        warehouseFilter);
    }
    std::optional<PurchaseModel> getPurchaseById(const QString& id) { return documentById(id); }
    std::optional<std::vector<PurchaseItemModel>> getPurchaseItems(const QString& purchaseId) { return documentLines(purchaseId); }
    std::optional<std::vector<TransactionPaymentModel>> getPurchasePayments(const QString& purchaseId)
    {
        return documentPayments(purchaseId);
    }
    std::optional<OrderedJson> getLinkedPurchasePaymentTran(const QString& purchaseId) { return documentLinks(purchaseId); }

private:
    // The writes of a save in one transaction (synchronous); the id stored. Throw as saveNewPurchase.
    QString writeNew(PurchaseWrite& w, Written& written);
    QString writeEdited(PurchaseWrite& w, Written& written);
};
