#pragma once

#include "cubit/document/document_cubit.h"
#include "cubit/document/document_side.h"
#include "cubit/document/document_state.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "models/additional_charge_model.h"
#include "models/batch_model.h"
#include "models/party_model.h"
#include "services/documents/document_stock.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// What the shared document holder needs to know of the sale side.
struct SaleSide : DocumentSideBase<true, SaleOrderListItem> {
    using Model = SaleModel;
    using Line = SaleItemModel;
    using Repository = SaleRepository;
    using LineRepository = SaleItemRepository;
    using ListItem = SaleOrderListItem;
    using ListFilter = SaleListFilter;
    static constexpr const char* logTag = "[Sale]";
    static constexpr const char* typeNotFound = "Transaction type for Sale Order not found";
    static QString notFound(const QString& id) { return QStringLiteral("Sale %1 not found").arg(id); }
    static constexpr auto watchRecent = &SaleRepository::watchRecentSalesDeferred;
    static void logPage(int page, std::size_t rows, qint64 count);
    struct Log {
        static constexpr const char* listFailed = "[Sale] Error loading paginated sales: ";
        static constexpr const char* readFailed = "[Sale] Error getting sale by ID: ";
        static constexpr const char* linesFailed = "[Sale] Error getting sale items by sale ID: ";
        static constexpr const char* paymentsFailed = "[Sale] Error getting sale payments by sale ID: ";
        static constexpr const char* linksFailed = "[Sale] Error getting linked sale payments outer: ";
    };
    static constexpr auto store = &DocumentStores::sales;
    static constexpr auto lineStore = &DocumentStores::saleLines;
    static constexpr bool clearsItemsOnClose = false;
    static constexpr auto movementsOf = &DocumentStock::prepareSaleMovements;
    static constexpr auto softDeleteLines = &SaleItemRepository::softDeleteBySaleId;
    static constexpr auto storedLines = &SaleItemRepository::getBySaleId;
};

// States of SaleCubit.
using SaleState = SaleSide::States::State;
using SaleSuccess = SaleSide::States::Success;
using SaleFailure = SaleSide::States::Failure;
using SaleListLoaded = SaleSide::States::ListLoaded;

// A sale as it is handed over to be stored: the header, the lines, the payment lines, the links to
// earlier payments (a JSON array of {"transactionId", "amount"}), the charges, the batch picks by
// line id (absent on an edit: the stored picks stay), for a bill made of sale orders the orders it
// combines, and the quotation a new document (not a bill, which names it as its sale order) is
// converted from.
struct SaleWrite {
    SaleModel sale;
    std::vector<SaleItemModel> lines;
    std::vector<TransactionPaymentModel> payments;
    OrderedJson linkedPaymentData = OrderedJson::array();
    std::optional<std::vector<AdditionalChargeModel>> additionalCharges;
    std::optional<BatchSelections> batchSelections;
    std::optional<std::vector<QString>> consolidatedSourceOrderIds;
    std::optional<QString> convertedQuotationId;
};

// The service of sale documents (1 order, 2 bill, 3 return, 4 quotation) and the state holder of
// their paged lists. Every change of a document (creation, edit, conversion, deletion) writes all
// its effects in one database transaction: header and lines, batch picks and batch quantities,
// the converted source's status (an order completed, a quotation converted), stock movements and per-warehouse stock, the ledger
// transaction, payment lines with account entries and cheques, the customer's balance, links to
// earlier payments, additional charges, the sync-queue rows and the activity-log row. The send to
// the server and the list refresh follow the commit. Failures publish SaleFailure with the text;
// nothing of a failed change stays stored.
class SaleCubit : public DocumentCubit<SaleSide> {
public:
    explicit SaleCubit(DocumentHolderStores stores, QObject* parent = nullptr);

    // Saves a new document. `linkedPaymentData` is a JSON array of {"transactionId", "amount"}.
    QCoro::Task<void> createSaleOrder(std::vector<SaleItemModel> lines, OrderedJson linkedPaymentData,
                                      std::vector<TransactionPaymentModel> payments, SaleModel sale,
                                      std::optional<std::vector<AdditionalChargeModel>> additionalCharges = std::nullopt,
                                      std::optional<BatchSelections> batchSelectionsBySaleItemId = std::nullopt,
                                      std::optional<std::vector<QString>> consolidatedSourceOrderIds = std::nullopt);
    // Stores the edited version over the stored one. Absent batch selections leave the stored
    // picks as they are; an empty map removes them.
    QCoro::Task<void> updateSale(SaleModel sale, std::vector<SaleItemModel> lines, std::vector<TransactionPaymentModel> payments,
                                 OrderedJson linkedPaymentData, std::vector<AdditionalChargeModel> additionalCharges,
                                 std::optional<BatchSelections> batchSelectionsBySaleItemId = std::nullopt);
    // The same saves for a caller that awaits their outcome instead of listening: nothing is
    // published; the id of the stored sale, or DocumentWriteRefused / the failure thrown with
    // nothing stored. `first` runs first inside the sale's transaction (see FirstWrites).
    QCoro::Task<QString> saveNewSale(SaleWrite sale, FirstWrites first = {});
    QCoro::Task<QString> saveEditedSale(SaleWrite sale, FirstWrites first = {});
    // Sets a quotation's status; publishes nothing, throws on failure.
    QCoro::Task<void> updateQuotationStatus(QString id, DocumentStatus status);
    // Deletes the document with the mirror of every effect it had; the stored version, or none
    // when it was not found or the deletion failed.
    QCoro::Task<std::optional<SaleModel>> deleteSaleOrder(QString id);
    // Reads made on the window's thread, published nowhere; each throws what the database throws.
    // The stored document, soft-deleted or not.
    std::optional<SaleModel> storedSale(const QString& id) const;
    // The open (not converted) sale orders of a customer dated within [from, to], oldest first.
    std::vector<SaleModel> salesOfPartyBetween(const QString& companyId, const QString& partyId, const QDateTime& from,
                                               const QDateTime& to) const;

    // --- lists ---------------------------------------------------------------------------------
    QCoro::Task<void> loadPaginatedSales(int page, int pageSize, std::optional<QString> searchText, std::optional<qint64> status,
                                         DocumentType type, bool appendToExisting = true,
                                         std::optional<QString> companyFilter = std::nullopt,
                                         std::optional<QDateTime> fromDate = std::nullopt,
                                         std::optional<QDateTime> toDate = std::nullopt,
                                         std::optional<QString> warehouseFilter = std::nullopt)
    {
        return loadList(page, pageSize, searchText, status, type, appendToExisting, companyFilter, fromDate, toDate, warehouseFilter);
    }
    QCoro::Task<void> refreshSales(std::optional<QDateTime> fromDate = std::nullopt, std::optional<QDateTime> toDate = std::nullopt);
    std::optional<SaleModel> getSaleById(const QString& id) { return documentById(id); }
    std::optional<std::vector<SaleItemModel>> getSaleItems(const QString& saleId) { return documentLines(saleId); }
    std::optional<std::vector<TransactionPaymentModel>> getSalePayments(const QString& saleId) { return documentPayments(saleId); }
    // The current links of the document for the editor (see the link maps), none when the sale or
    // its ledger transaction does not exist.
    std::optional<OrderedJson> getLinkedSalePaymentTran(const QString& saleId) { return documentLinks(saleId); }

    // A step of the caller's that createSaleOrder runs inside its transaction, after the
    // document's own writes (the point of sale adds the bill to its cash session there). When it
    // throws, the whole save rolls back and ends in SaleFailure with its text.
    void setWithinSaveStep(std::function<void(const SaleModel& saved)> step) { m_withinSave = std::move(step); }

private:
    // The writes of a save in one transaction (synchronous); the id stored. Throw as saveNewSale.
    QString writeNew(SaleWrite& w, Written& written);
    QString writeEdited(SaleWrite& w, Written& written);
    // Inside a new document's transaction: the stored source it converts marked so (an order
    // completed and its ledger settled, a quotation converted at its next version with its
    // activity) and staged to be sent again.
    void convertSource(SaleModel source, const QDateTime& now, Written& written);

    std::function<void(const SaleModel& saved)> m_withinSave;
};

// The sale-return screens' holder: a SaleCubit of its own registration.
class SaleReturnCubit : public SaleCubit {
public:
    using SaleCubit::SaleCubit;
};
