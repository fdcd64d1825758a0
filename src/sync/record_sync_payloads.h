#pragma once

#include "models/account_model.h"
#include "models/additional_charge_model.h"
#include "models/auth/role_model.h"
#include "models/auth/role_permission_model.h"
#include "models/auth/staff_model.h"
#include "models/batch_model.h"
#include "models/company_model.h"
#include "models/party_model.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "models/stock_transaction_model.h"
#include "models/transaction_model.h"
#include "models/warehouse_model.h"
#include "sync/sync_outbox_stage.h"

#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// Upload bodies of the record sync endpoints. Each builder copies the records' JSON, drops the
// device-only keys ("is_synced", and for some "has_conflict") and adds the records that travel with
// it, in the order the server reads them. No builder does any input or output.
namespace sync_payload {

// Date-time values anywhere inside `value` (maps and lists walked) become their ISO text; every
// other value and every key stays as it is.
QVariant convertDateTimes(const QVariant& value);
// The JSON form of a variant tree (date-times written as ISO text, absent values as null).
OrderedJson variantJson(const QVariant& value);
// The JSON of an absent value (null), a flag, a whole number or a double; none for any other kind
// (texts, dates, floats, maps and lists), which each reader writes in its own way.
std::optional<OrderedJson> scalarJson(const QVariant& value);

} // namespace sync_payload

struct SaleOrderRequest {
    struct Inputs {
        SaleModel sale;
        std::vector<SaleItemModel> items;
        std::vector<StockTransactionModel> stockTransactions;
        TransactionModel transaction;
        std::vector<TransactionPaymentModel> payments;
        std::vector<AccountTransactionModel> accountTransactions;
        std::optional<OrderedJson> linkedPayments;          // a JSON array of link objects
        std::vector<AdditionalChargeModel> additionalCharges;
        std::optional<PartyModel> updatedParty;
        std::optional<OrderedJson> warehouseItemUpdates;    // a JSON array, passed through
        std::optional<std::vector<SaleItemBatchModel>> saleItemBatches;
        std::optional<std::vector<BatchModel>> batches;
    };
    // The same parts read where the caller holds them, nothing copied first: a null pointer is
    // what an empty optional of Inputs is.
    struct Parts {
        const SaleModel& sale;
        const std::vector<SaleItemModel>& items;
        const std::vector<StockTransactionModel>& stockTransactions;
        const TransactionModel& transaction;
        const std::vector<TransactionPaymentModel>& payments;
        const std::vector<AccountTransactionModel>& accountTransactions;
        const OrderedJson* linkedPayments = nullptr;
        const std::vector<AdditionalChargeModel>& additionalCharges;
        const PartyModel* updatedParty = nullptr;
        const OrderedJson* warehouseItemUpdates = nullptr;
        const std::vector<SaleItemBatchModel>* saleItemBatches = nullptr;
        const std::vector<BatchModel>* batches = nullptr;
    };
    // The parts of `in`, read where they stand (`in` outlives them).
    static Parts partsOf(const Inputs& in);
    static OrderedJson buildPayload(const Inputs& in);
    static OrderedJson buildPayload(Parts in);
    // The compact text of buildPayload(in), byte for byte, written without building the body;
    // with `version`, the sale's version in it is that one. With `depth`, sets it to how deep the
    // text nests (bounded_json::nestingDepth of it).
    static std::string bodyText(const Parts& in, std::optional<qint64> version = std::nullopt, int* depth = nullptr);
    // The body for sync_outbox::stageWritten: the parts are read when the outbox writes the text,
    // inside the staging call (what they refer to must outlive it).
    static sync_outbox::WrittenBody written(Parts in);
};

struct PurchaseOrderRequest {
    struct Inputs {
        PurchaseModel purchase;
        std::vector<PurchaseItemModel> items;
        std::vector<StockTransactionModel> stockTransactions;
        TransactionModel transaction;
        std::optional<TransactionModel> paymentTransaction;
        std::vector<TransactionPaymentModel> payments;
        std::vector<AccountTransactionModel> accountTransactions;
        std::optional<OrderedJson> linkedPayments;
        std::optional<PartyModel> updatedParty;
        std::optional<OrderedJson> warehouseItemUpdates;
        std::optional<std::vector<AdditionalChargeModel>> additionalCharges;
        std::optional<std::vector<BatchModel>> batches;
        std::optional<std::vector<PurchaseItemBatchModel>> purchaseItemBatches;
    };
    // As SaleOrderRequest::Parts.
    struct Parts {
        const PurchaseModel& purchase;
        const std::vector<PurchaseItemModel>& items;
        const std::vector<StockTransactionModel>& stockTransactions;
        const TransactionModel& transaction;
        const TransactionModel* paymentTransaction = nullptr;
        const std::vector<TransactionPaymentModel>& payments;
        const std::vector<AccountTransactionModel>& accountTransactions;
        const OrderedJson* linkedPayments = nullptr;
        const PartyModel* updatedParty = nullptr;
        const OrderedJson* warehouseItemUpdates = nullptr;
        const std::vector<AdditionalChargeModel>* additionalCharges = nullptr;
        const std::vector<BatchModel>* batches = nullptr;
        const std::vector<PurchaseItemBatchModel>* purchaseItemBatches = nullptr;
    };
    // The parts of `in`, read where they stand (`in` outlives them).
    static Parts partsOf(const Inputs& in);
    static OrderedJson buildPayload(const Inputs& in);
    static OrderedJson buildPayload(Parts in);
    // As SaleOrderRequest::bodyText and written.
    static std::string bodyText(const Parts& in, std::optional<qint64> version = std::nullopt, int* depth = nullptr);
    static sync_outbox::WrittenBody written(Parts in);
};

struct PaymentRequest {
    static OrderedJson buildPayload(const std::vector<AccountTransactionModel>& accountTransactions,
                                    const std::vector<TransactionPaymentModel>& payments, const TransactionModel& transaction,
                                    const std::optional<OrderedJson>& linkedPaymentData = std::nullopt,
                                    const std::optional<PartyModel>& updatedParty = std::nullopt);
};

struct ChequeSyncRequest {
    // {"cheque": ...}; an empty account_id is sent as null.
    static OrderedJson buildPayload(const ChequeModel& cheque);
};

struct AccountSyncRequest {
    static OrderedJson buildPayload(const AccountModel& account, const std::vector<AccountTransactionModel>& entries);
};

struct CompanySyncRequest {
    // The company's keys (logo kept: a file path there makes the client send a multipart form), then
    // "warehouse" and "account" when given.
    static OrderedJson buildPayload(const CompanyModel& company, const std::optional<WarehouseModel>& warehouse = std::nullopt,
                                    const std::optional<AccountModel>& account = std::nullopt);
    // {"id", "deleted_at": now as local ISO text}.
    static OrderedJson buildDeletionPayload(const QString& companyId);
};

struct RoleSyncRequest {
    // Current permissions first, then the removed ones with is_active false.
    static OrderedJson buildPayload(const RoleModel& role, const std::vector<RolePermissionModel>& permissions,
                                    const std::vector<RolePermissionModel>& removedPermissions);
};

struct StaffSyncRequest {
    static OrderedJson buildPayload(const StaffModel& staff, const QStringList& companyIds);
};

// The party body of the party push: the party without is_synced, its addresses without is_synced
// and, when given, the opening-balance ledger transaction without is_synced.
struct PartyApiRequest {
    static OrderedJson buildPayload(const std::vector<PartyAddressModel>& addresses,
                                    const std::optional<TransactionModel>& openingTransaction, const PartyModel& party);
};

struct StockInternalTransferSyncRequest {
    static OrderedJson buildPayload(const StockInternalTransferModel& transfer,
                                    const std::vector<StockInternalTransferItemModel>& items,
                                    const std::vector<StockTransactionModel>& stockTransactions,
                                    const std::vector<WarehousesItemsModel>& warehouseItems, const std::vector<BatchModel>& batches);
};
