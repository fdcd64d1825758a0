#include "api/requests/item_sync_payload.h"
#include "sync/record_sync_payloads.h"
#include "utils/bounded_json.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <limits>

namespace {

OrderedJson payloadJson(const char* text)
{
    return OrderedJson::parse(text);
}

// A record's JSON with the keys the readers insist on filled in where the case does not set them.
OrderedJson rec(const char* text)
{
    OrderedJson j = payloadJson(text);
    for (const char* key : {"created_at", "updated_at", "issue_date", "initial_balance_date", "transaction_date", "transfer_date", "date"})
        if (!j.contains(key))
            j[key] = "2026-02-01T10:00:00.000";
    for (const char* key : {"company_id", "name", "item_id", "warehouse_id", "from_warehouse_id", "to_warehouse_id", "created_by"})
        if (!j.contains(key))
            j[key] = "x";
    return j;
}

std::vector<std::string> payloadKeysOf(const OrderedJson& j)
{
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

SaleOrderRequest::Inputs plainSale()
{
    SaleOrderRequest::Inputs in{
        .sale = SaleModel::fromJson(rec(R"({"id":"sale-1","invoice_no":"INV-1","is_synced":true,"has_conflict":false})")),
        .items = {SaleItemModel::fromJson(rec(R"({"id":"line-1","sale_id":"sale-1","is_synced":false})"))},
        .stockTransactions = {},
        .transaction = TransactionModel::fromJson(rec(R"({"id":"txn-1","is_synced":false})")),
    };
    return in;
}

} // namespace

TEST(SaleOrderRequest, APlainSaleSendsEmptyListsAndNoOptionalKeys)
{
    const OrderedJson body = SaleOrderRequest::buildPayload(plainSale());
    EXPECT_FALSE(body.contains("is_synced"));
    EXPECT_FALSE(body.contains("has_conflict"));
    EXPECT_EQ(body["id"], "sale-1");
    for (const char* key : {"payments", "account_transactions", "linked_payments", "additional_charges", "warehouse_item_updates"})
        EXPECT_EQ(body[key], OrderedJson::array()) << key;
    for (const char* key : {"updated_party", "sale_batch_items", "batches"})
        EXPECT_FALSE(body.contains(key)) << key;
    EXPECT_FALSE(body["items"][0].contains("is_synced"));
    EXPECT_FALSE(body["transaction"].contains("is_synced"));
    EXPECT_EQ(body["is_conversion"], false);

    // The added keys follow the sale's own keys in this order.
    const auto keys = payloadKeysOf(body);
    const std::vector<std::string> tail(keys.end() - 9, keys.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"items", "stock_transactions", "transaction", "payments", "account_transactions",
                                              "linked_payments", "additional_charges", "warehouse_item_updates", "is_conversion"}));
}

TEST(SaleOrderRequest, ChargesGetTheSaleIdOnlyWhereTheyHaveNone)
{
    auto in = plainSale();
    in.additionalCharges = {AdditionalChargeModel::fromJson(rec(R"({"id":"c1","sale_id":"other-sale","name":"Freight"})")),
                            AdditionalChargeModel::fromJson(rec(R"({"id":"c2","sale_id":null,"name":"Packing"})"))};
    const OrderedJson charges = SaleOrderRequest::buildPayload(in)["additional_charges"];
    ASSERT_EQ(charges.size(), 2u);
    EXPECT_EQ(charges[0]["sale_id"], "other-sale");
    EXPECT_EQ(charges[1]["sale_id"], "sale-1");
}

TEST(SaleOrderRequest, BatchesTravelAsFiveKeyObjectsAfterThePicks)
{
    auto in = plainSale();
    in.saleItemBatches = std::vector{SaleItemBatchModel::fromJson(rec(R"({"id":"pick-1","batch_id":"b1","quantity":2,"is_synced":false})"))};
    BatchModel batch = BatchModel::fromJson(rec(R"({"id":"b1","item_id":"item-1","batch_number":"B-7","quantity":8.0})"));
    batch = batch.copyWith({.updatedAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))});
    in.batches = std::vector{batch};
    in.updatedParty = PartyModel::fromJson(rec(R"({"id":"p1","name":"Ravi","is_synced":false,"has_conflict":true})"));

    const OrderedJson body = SaleOrderRequest::buildPayload(in);
    const auto keys = payloadKeysOf(body);
    const auto pos = [&](const std::string& k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    EXPECT_LT(pos("updated_party"), pos("warehouse_item_updates"));
    EXPECT_LT(pos("sale_batch_items"), pos("batches"));
    EXPECT_FALSE(body["updated_party"].contains("has_conflict"));
    EXPECT_FALSE(body["sale_batch_items"][0].contains("is_synced"));
    const OrderedJson& b = body["batches"][0];
    EXPECT_EQ(payloadKeysOf(b), (std::vector<std::string>{"id", "item_id", "quantity", "updated_at", "deleted_at"}));
    EXPECT_EQ(b["quantity"], 8.0);
    EXPECT_EQ(b["updated_at"], "2026-03-04T05:06:07.000");
    EXPECT_TRUE(b["deleted_at"].is_null());
}

TEST(PurchaseOrderRequest, SendsWholeBatchesBeforeThePicksAndThePaymentTransaction)
{
    PurchaseOrderRequest::Inputs in{
        .purchase = PurchaseModel::fromJson(rec(R"({"id":"pur-1","is_synced":false,"has_conflict":false})")),
        .items = {},
        .stockTransactions = {},
        .transaction = TransactionModel::fromJson(rec(R"({"id":"txn-1"})")),
        .paymentTransaction = TransactionModel::fromJson(rec(R"({"id":"txn-2","is_synced":true})")),
    };
    in.additionalCharges = std::vector{AdditionalChargeModel::fromJson(rec(R"({"id":"c1","name":"Loading"})"))};
    in.batches = std::vector{BatchModel::fromJson(rec(R"({"id":"b1","item_id":"i1","batch_number":"B-1","is_synced":false})"))};
    in.purchaseItemBatches = std::vector{PurchaseItemBatchModel::fromJson(rec(R"({"id":"pb1","batch_id":"b1"})"))};

    const OrderedJson body = PurchaseOrderRequest::buildPayload(in);
    EXPECT_FALSE(body["payment_transaction"].contains("is_synced"));
    EXPECT_EQ(body["additional_charges"][0]["purchase_id"], "pur-1");
    EXPECT_EQ(body["batches"][0]["batch_number"], "B-1");
    EXPECT_FALSE(body["batches"][0].contains("is_synced"));
    const auto keys = payloadKeysOf(body);
    const auto pos = [&](const std::string& k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    EXPECT_LT(pos("transaction"), pos("payment_transaction"));
    EXPECT_LT(pos("payment_transaction"), pos("payments"));
    EXPECT_LT(pos("batches"), pos("purchase_batch_items"));
    EXPECT_EQ(keys.back(), "is_conversion");
}

TEST(PaymentRequest, APartyTravelsWithBothBalanceNames)
{
    const auto txn = TransactionModel::fromJson(rec(R"({"id":"pay-1","is_synced":false,"has_conflict":false})"));
    const auto party = PartyModel::fromJson(rec(R"({"id":"p1","name":"Ravi","total_balance":1250.5,"is_synced":false,"has_conflict":true})"));
    const OrderedJson links = payloadJson(R"([{"transaction_id":"inv-1","amount":100.0,"is_synced":false}])");

    const OrderedJson body = PaymentRequest::buildPayload({}, {}, txn, links, party);
    EXPECT_FALSE(body.contains("is_synced"));
    EXPECT_EQ(body["payment_entries"], OrderedJson::array());
    EXPECT_EQ(body["account_transactions"], OrderedJson::array());
    EXPECT_EQ(body["linked_payments"], payloadJson(R"([{"transaction_id":"inv-1","amount":100.0}])"));
    EXPECT_EQ(body["updated_party"]["has_conflict"], true);
    EXPECT_FALSE(body["updated_party"].contains("is_synced"));
    EXPECT_EQ(body["updated_party"]["total_balance"], 1250.5);
    EXPECT_EQ(body["updated_party"]["current_balance"], 1250.5);
    EXPECT_EQ(payloadKeysOf(body["updated_party"]).back(), "current_balance");

    EXPECT_FALSE(PaymentRequest::buildPayload({}, {}, txn).contains("updated_party"));
}

TEST(ChequeSyncRequest, AnEmptyAccountIsSentAsNull)
{
    const OrderedJson withEmpty = ChequeSyncRequest::buildPayload(ChequeModel::fromJson(rec(R"({"id":"ch1","account_id":""})")));
    ASSERT_TRUE(withEmpty.contains("cheque"));
    EXPECT_TRUE(withEmpty["cheque"]["account_id"].is_null());
    EXPECT_FALSE(withEmpty["cheque"].contains("is_synced"));
    const OrderedJson withAccount = ChequeSyncRequest::buildPayload(ChequeModel::fromJson(rec(R"({"id":"ch1","account_id":"acc-9"})")));
    EXPECT_EQ(withAccount["cheque"]["account_id"], "acc-9");
}

TEST(CompanySyncRequest, DateTimesBecomeTextAndTheLogoStays)
{
    CompanyModel company{.id = QStringLiteral("co-1"), .businessName = QStringLiteral("Shree Traders"),
                         .logo = QStringLiteral("/data/attachments/logo.png"), .isSynced = true,
                         .createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                         .updatedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)};

    const auto warehouse = WarehouseModel::fromJson(rec(R"({"id":"wh-1","name":"Main","type":1,"is_synced":false})"));
    const OrderedJson body = CompanySyncRequest::buildPayload(company, warehouse);
    EXPECT_FALSE(body.contains("is_synced"));
    EXPECT_EQ(body["created_at"], "2026-01-02T03:04:05.000");
    EXPECT_EQ(body["updated_at"], "2026-01-02T03:04:05.000Z");
    EXPECT_TRUE(body["deleted_at"].is_null());
    EXPECT_EQ(body["logo"], "/data/attachments/logo.png");
    EXPECT_FALSE(body["warehouse"].contains("is_synced"));
    EXPECT_FALSE(body.contains("account"));
    EXPECT_EQ(payloadKeysOf(body).back(), "warehouse");

    const OrderedJson deletion = CompanySyncRequest::buildDeletionPayload(QStringLiteral("co-1"));
    EXPECT_EQ(payloadKeysOf(deletion), (std::vector<std::string>{"id", "deleted_at"}));
    const QString deletedAt = QString::fromStdString(deletion["deleted_at"].get<std::string>());
    EXPECT_FALSE(deletedAt.endsWith(QLatin1Char('Z')));
    EXPECT_LE(qAbs(QDateTime::fromString(deletedAt, Qt::ISODateWithMs).secsTo(QDateTime::currentDateTime())), 5);
}

TEST(RoleSyncRequest, RemovedPermissionsComeLastAndInactive)
{
    RoleModel role;
    role.roleId = QStringLiteral("role-1");
    role.companyId = QStringLiteral("co-1");
    role.name = QStringLiteral("Cashier");
    role.isActive = true;
    role.createdAt = role.updatedAt = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
    auto permission = [](const char* id, bool active) {
        RolePermissionModel p;
        p.rolePermissionId = QString::fromLatin1(id);
        p.roleId = QStringLiteral("role-1");
        p.moduleId = QStringLiteral("module-") + QString::fromLatin1(id);
        p.isActive = active;
        p.createdAt = p.updatedAt = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
        return p;
    };

    const OrderedJson body = RoleSyncRequest::buildPayload(role, {permission("a", true), permission("b", true)}, {permission("c", true)});
    EXPECT_EQ(payloadKeysOf(body["role"]), (std::vector<std::string>{"id", "company_id", "name", "description", "is_active", "created_at",
                                                              "updated_at", "deleted_at"}));
    EXPECT_TRUE(body["role"]["description"].is_null());
    const OrderedJson& list = body["role_permissions"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]["id"], "c");
    EXPECT_EQ(list[2]["is_active"], false);
    EXPECT_EQ(list[0]["is_active"], true);
    for (const auto& p : list)
        for (const char* flag : {"can_view", "can_create", "can_edit", "can_delete"})
            EXPECT_EQ(p[flag], true) << flag;
    EXPECT_EQ(list[0]["updated_at"], "2026-05-06T07:08:09.000");
}

TEST(StaffSyncRequest, CompanyIdsOnlyWhenThereAreSome)
{
    StaffModel staff;
    staff.staffId = QStringLiteral("st-1");
    staff.name = QStringLiteral("Meena");
    staff.phone = QStringLiteral("9876543210");
    staff.companyId = QStringLiteral("co-1");
    staff.createdAt = staff.updatedAt = QDateTime::currentDateTime();

    const OrderedJson without = StaffSyncRequest::buildPayload(staff, {});
    EXPECT_FALSE(without.contains("company_ids"));
    EXPECT_EQ(payloadKeysOf(without["staff"]), (std::vector<std::string>{"id", "user_id", "name", "phone", "role_id", "company_id",
                                                                  "is_active", "created_at", "updated_at", "deleted_at"}));
    const OrderedJson with = StaffSyncRequest::buildPayload(staff, {QStringLiteral("co-1"), QStringLiteral("co-2")});
    EXPECT_EQ(with["company_ids"], payloadJson(R"(["co-1","co-2"])"));
}

TEST(AccountAndTransferRequests, WrapAndCleanTheirRecords)
{
    const auto account = AccountModel::fromJson(rec(R"({"id":"acc-1","name":"Cash","is_synced":false,"has_conflict":true})"));
    const OrderedJson accountBody = AccountSyncRequest::buildPayload(account, {});
    EXPECT_EQ(payloadKeysOf(accountBody), (std::vector<std::string>{"account", "account_transactions"}));
    EXPECT_FALSE(accountBody["account"].contains("is_synced"));
    EXPECT_FALSE(accountBody["account"].contains("has_conflict"));

    const auto transfer = StockInternalTransferModel::fromJson(rec(R"({"id":"tr-1","is_synced":false})"));
    const OrderedJson transferBody = StockInternalTransferSyncRequest::buildPayload(transfer, {}, {}, {}, {});
    EXPECT_FALSE(transferBody.contains("is_synced"));
    for (const char* key : {"transfer_items", "stock_transactions", "warehouse_items", "batches"})
        EXPECT_EQ(transferBody[key], OrderedJson::array()) << key;
}

TEST(SyncPayloadDates, ConversionWalksMapsAndListsAndLeavesOtherValues)
{
    const QDateTime local(QDate(2026, 7, 8), QTime(9, 10, 11, 120));
    const QDateTime utc(QDate(2026, 7, 8), QTime(9, 10, 11), Qt::UTC);
    const QVariantMap input{{QStringLiteral("a"), local},
                            {QStringLiteral("n"), 5},
                            {QStringLiteral("nested"), QVariantMap{{QStringLiteral("at"), utc}}},
                            {QStringLiteral("list"), QVariantList{utc, QStringLiteral("x")}}};
    const QVariantMap out = sync_payload::convertDateTimes(input).toMap();
    EXPECT_EQ(out.value(QStringLiteral("a")).toString(), QStringLiteral("2026-07-08T09:10:11.120"));
    EXPECT_EQ(out.value(QStringLiteral("n")).toInt(), 5);
    EXPECT_EQ(out.value(QStringLiteral("nested")).toMap().value(QStringLiteral("at")).toString(),
              QStringLiteral("2026-07-08T09:10:11.000Z"));
    EXPECT_EQ(out.value(QStringLiteral("list")).toList().at(1).toString(), QStringLiteral("x"));
    EXPECT_EQ(out.keys(), input.keys());
}

namespace {

// The document bodies as they were built before the builders read their parts in place: each
// record's JSON without the device-only keys, the lists after the document's keys. Kept as the
// reference the builders' texts are held to.
OrderedJson referenceCleaned(OrderedJson j)
{
    j.erase("is_synced");
    j.erase("has_conflict");
    return j;
}

template <typename Model>
OrderedJson referenceList(const std::vector<Model>& models)
{
    OrderedJson list = OrderedJson::array();
    for (const Model& m : models)
        list.push_back(referenceCleaned(m.toJson()));
    return list;
}

OrderedJson referenceCharges(const std::vector<AdditionalChargeModel>& charges, const char* key, const std::optional<QString>& id)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& c : charges) {
        OrderedJson j = c.toJson();
        if (!j.contains(key) || j[key].is_null())
            j[key] = id ? OrderedJson(id->toStdString()) : OrderedJson(nullptr);
        list.push_back(j);
    }
    return list;
}

OrderedJson referencePassed(const std::optional<OrderedJson>& list)
{
    return list && list->is_array() && !list->empty() ? *list : OrderedJson::array();
}

OrderedJson referenceSaleBody(const SaleOrderRequest::Inputs& in)
{
    OrderedJson body = referenceCleaned(in.sale.toJson());
    body["items"] = referenceList(in.items);
    body["stock_transactions"] = referenceList(in.stockTransactions);
    body["transaction"] = referenceCleaned(in.transaction.toJson());
    body["payments"] = referenceList(in.payments);
    body["account_transactions"] = referenceList(in.accountTransactions);
    body["linked_payments"] = referencePassed(in.linkedPayments);
    body["additional_charges"] = referenceCharges(in.additionalCharges, "sale_id", in.sale.id);
    if (in.updatedParty)
        body["updated_party"] = referenceCleaned(in.updatedParty->toJson());
    body["warehouse_item_updates"] = referencePassed(in.warehouseItemUpdates);
    if (in.saleItemBatches && !in.saleItemBatches->empty())
        body["sale_batch_items"] = referenceList(*in.saleItemBatches);
    if (in.batches && !in.batches->empty()) {
        OrderedJson list = OrderedJson::array();
        for (const BatchModel& b : *in.batches) {
            OrderedJson j;
            j["id"] = b.id.toStdString();
            j["item_id"] = b.itemId.toStdString();
            j["quantity"] = b.quantity;
            j["updated_at"] = b.updatedAt ? OrderedJson(json_rules::isoText(*b.updatedAt).toStdString()) : OrderedJson(nullptr);
            j["deleted_at"] = b.deletedAt ? OrderedJson(json_rules::isoText(*b.deletedAt).toStdString()) : OrderedJson(nullptr);
            list.push_back(j);
        }
        body["batches"] = list;
    }
    body["is_conversion"] = false;
    return body;
}

OrderedJson referencePurchaseBody(const PurchaseOrderRequest::Inputs& in)
{
    OrderedJson body = referenceCleaned(in.purchase.toJson());
    body["items"] = referenceList(in.items);
    body["stock_transactions"] = referenceList(in.stockTransactions);
    body["transaction"] = referenceCleaned(in.transaction.toJson());
    if (in.paymentTransaction)
        body["payment_transaction"] = referenceCleaned(in.paymentTransaction->toJson());
    body["payments"] = referenceList(in.payments);
    body["account_transactions"] = referenceList(in.accountTransactions);
    body["linked_payments"] = referencePassed(in.linkedPayments);
    body["additional_charges"] =
        in.additionalCharges ? referenceCharges(*in.additionalCharges, "purchase_id", in.purchase.id) : OrderedJson::array();
    if (in.updatedParty)
        body["updated_party"] = referenceCleaned(in.updatedParty->toJson());
    body["warehouse_item_updates"] = referencePassed(in.warehouseItemUpdates);
    if (in.batches && !in.batches->empty())
        body["batches"] = referenceList(*in.batches);
    if (in.purchaseItemBatches && !in.purchaseItemBatches->empty())
        body["purchase_batch_items"] = referenceList(*in.purchaseItemBatches);
    body["is_conversion"] = false;
    return body;
}

// Records with every kind of value the bodies carry: unicode text, zero, negative and fractional
// money, local and UTC times with milliseconds and with the server's microseconds, nulls.
const char* kHeader =
    R"({"id":"sale-7","invoice_no":"INV/७/25-26","company_id":"co-1","type":2,"order_no":"S-0007","order_date":"2026-03-04T05:06:07.890Z",
        "customer_id":"p-1","warehouse_id":"wh-1","due_date":null,"total_amount":-1234.56,"total_tax":0.0,"total_discount":0.1,
        "total_amount_with_tax":1e-7,"advance_amount":99999999.99,"balance_amount":-0.005,"description":"राम किराना — \"ताज़ा\"",
        "reference_notes":null,"terms_and_conditions":"Line one\nLine two\ttab","financial_year_id":"fy-1","status":1,"price_tax_type":2,
        "created_by":"u-1","created_at":"2026-03-04T05:06:07.123456Z","updated_at":"2026-03-04T10:36:07.5","deleted_at":null,"version":3,
        "has_conflict":true,"is_synced":true,"is_pos_entry":false,"terminal_id":null})";

std::vector<SaleItemModel> saleLines()
{
    return {SaleItemModel::fromJson(rec(R"({"id":"l-1","sale_id":"sale-7","product_id":"i-1","quantity":2.5,"unit_id":"u-1","price_per_unit":40.0,
                                            "discount_percentage":-0.0,"sub_total":100.0,"total_discount":0.0,"taxable_amount":100.0,"tax_rate":"18",
                                            "total_tax":18.0,"additional_cess":null,"total_amount":118.0,"tax_percentage":18.0,
                                            "description":"ગોળ 😀","is_synced":false,"created_at":"2026-03-04T05:06:07.000"})")),
            SaleItemModel::fromJson(rec(R"({"id":"l-2","sale_id":"sale-7","product_id":"i-2","quantity":-1,"unit_id":"u-1","price_per_unit":0.33,
                                            "additional_cess":1.25,"total_amount":-0.33,"description":null,"group_date":"2026-03","has_conflict":false})"))};
}


SaleOrderRequest::Inputs fullSale()
{
    auto in = plainSale();
    in.sale = SaleModel::fromJson(payloadJson(kHeader));
    in.items = saleLines();
    in.stockTransactions = {StockTransactionModel::fromJson(
        rec(R"({"id":"st-1","item_id":"i-1","quantity":-2.5,"type":"out","stock_value":-100.25,"price_per_unit":40.1,"transaction_type":"sale",
               "sale_id":"sale-7","is_synced":false,"updated_at":"2026-03-04T05:06:07.000Z"})"))};
    in.transaction = TransactionModel::fromJson(rec(R"({"id":"txn-7","sale_id":"sale-7","amount":-1234.56,"balance_amount":0,"has_conflict":true})"));
    in.payments = {TransactionPaymentModel::fromJson(rec(R"({"id":"tp-1","transaction_id":"txn-7","amount":0.01,"payment_date":"2026-03-04T05:06:07.000","is_synced":true})"))};
    in.accountTransactions = {AccountTransactionModel::fromJson(rec(R"({"id":"at-1","account_id":"acc-1","type":1,"amount":-0.5,"narration":"नक़द"})"))};
    in.linkedPayments = payloadJson(R"([{"transaction_id":"inv-1","amount":100.0,"note":"ü"}])");
    in.additionalCharges = {AdditionalChargeModel::fromJson(rec(R"({"id":"c1","sale_id":null,"name":"भाड़ा","amount":12.5})")),
                            AdditionalChargeModel::fromJson(rec(R"({"id":"c2","sale_id":"other","name":"Packing","amount":0})"))};
    in.updatedParty = PartyModel::fromJson(rec(R"({"id":"p-1","name":"શ્રી ગણેશ","total_balance":-250.75,"is_synced":false,"has_conflict":true})"));
    in.warehouseItemUpdates = payloadJson(R"([{"item_id":"i-1","warehouse_id":"wh-1","quantity":-2.5}])");
    in.saleItemBatches = std::vector{SaleItemBatchModel::fromJson(rec(R"({"id":"l-1","batch_id":"b1","quantity":2.5,"item_name":"ગોળ","is_synced":false})"))};
    BatchModel batch = BatchModel::fromJson(rec(R"({"id":"b1","item_id":"i-1","batch_number":"B-7","quantity":-0.25})"));
    in.batches = std::vector{batch.copyWith({.updatedAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 8), Qt::UTC)})};
    return in;
}

// Values each way of writing text meets: escapes and control characters, scripts outside ASCII,
// numbers a text writer could get wrong (negative zero, tiny, huge, whole, not finite), local and
// UTC times, a year the fast date writer leaves to the formatter, absent values.
SaleOrderRequest::Inputs awkwardSale()
{
    auto in = plainSale();
    in.sale.description = QStringLiteral("tab\t new\nline \u0001 \\ \"q\" del\u007f / é");
    in.sale.referenceNotes = QString();
    in.sale.totalAmount = -0.0;
    in.sale.totalTax = 5e-324;
    in.sale.advanceAmount = 1e300;
    in.sale.balanceAmount = std::numeric_limits<double>::infinity();
    in.sale.orderDate = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    in.sale.dueDate = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
    in.sale.updatedAt = QDateTime();
    in.sale.version = -3;
    SaleItemModel line = in.items.front();
    line.description = QStringLiteral("😀");
    line.quantity = std::numeric_limits<double>::quiet_NaN();
    line.pricePerUnit = 1.0;
    line.additionalCess = 0.1 + 0.2;
    line.taxRate = QStringLiteral("");
    in.items = {line, line, line};
    in.linkedPayments = payloadJson(R"([[[[{"deep":[1,-2,3.5,"x"]}]]]])");
    return in;
}

// A purchase with only its header and transaction, and one with every part, its header and its
// payment read from `purchase` and `payment`.
std::pair<PurchaseOrderRequest::Inputs, PurchaseOrderRequest::Inputs> purchaseCases(const char* purchase, const char* payment)
{
    PurchaseOrderRequest::Inputs plain{
        .purchase = PurchaseModel::fromJson(rec(R"({"id":"pur-1","is_synced":false,"has_conflict":false})")),
        .items = {},
        .stockTransactions = {},
        .transaction = TransactionModel::fromJson(rec(R"({"id":"txn-1"})")),
    };
    PurchaseOrderRequest::Inputs full = plain;
    full.purchase = PurchaseModel::fromJson(rec(purchase));
    full.items = {PurchaseItemModel::fromJson(rec(R"({"id":"pl-1","purchase_id":"pur-2","product_id":"i-1","quantity":0.125,"unit_id":"u-1",
                                                     "price_per_unit":-3.0,"description":"ü","is_synced":false})"))};
    full.paymentTransaction = TransactionModel::fromJson(rec(R"({"id":"txn-2","amount":0.0,"is_synced":true})"));
    full.payments = {TransactionPaymentModel::fromJson(rec(payment))};
    full.linkedPayments = payloadJson(R"([{"transaction_id":"inv-2","amount":-1.0}])");
    full.updatedParty = PartyModel::fromJson(rec(R"({"id":"p-9","name":"Ravi & Sons","total_balance":0.3,"has_conflict":true})"));
    full.warehouseItemUpdates = payloadJson(R"([{"item_id":"i-1","quantity":0.125}])");
    full.additionalCharges = std::vector{AdditionalChargeModel::fromJson(rec(R"({"id":"c1","name":"Loading","amount":-2})"))};
    full.batches = std::vector{BatchModel::fromJson(rec(R"({"id":"b1","item_id":"i1","batch_number":"B-१","is_synced":false})"))};
    full.purchaseItemBatches = std::vector{PurchaseItemBatchModel::fromJson(rec(R"({"id":"pb1","batch_id":"b1","quantity":0.125})"))};
    return {plain, full};
}
} // namespace

// A sale's body read from its parts in place is, byte for byte, the body the records' JSON gave
// before: with nothing optional, and with every optional part and every kind of value.
TEST(SaleOrderRequest, BodiesAreTheReferenceTextsByteForByte)
{
    const auto full = fullSale;
    const SaleOrderRequest::Inputs cases[] = {plainSale(), full()};
    for (const auto& in : cases) {
        SCOPED_TRACE(in.sale.id.value_or(QString()).toStdString());
        const std::string reference = referenceSaleBody(in).dump();
        EXPECT_EQ(SaleOrderRequest::buildPayload(in).dump(), reference);
        EXPECT_EQ(SaleOrderRequest::buildPayload(SaleOrderRequest::partsOf(in)).dump(), reference);
    }
    // The full case really carries what it is meant to.
    const std::string text = SaleOrderRequest::buildPayload(full()).dump();
    for (const char* part : {"\"description\":\"ગોળ 😀\"", "\"total_amount\":-1234.56", "\"created_at\":\"2026-03-04T05:06:07.123456Z\"",
                             "\"sale_batch_items\":[", "\"updated_party\":{", "\"batches\":[{\"id\":\"b1\""})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(PurchaseOrderRequest, BodiesAreTheReferenceTextsByteForByte)
{
    const auto [plain, full] =
        purchaseCases(R"({"id":"pur-2","supplier_id":"p-9","total_amount":-10.5,"description":"खरीद ✓","is_synced":true})",
                      R"({"id":"tp-2","transaction_id":"txn-2","amount":-7.75,"payment_date":"2026-03-04T00:00:00.000Z"})");
    for (const auto* in : {&plain, &full}) {
        SCOPED_TRACE(in->purchase.id.value_or(QString()).toStdString());
        const std::string reference = referencePurchaseBody(*in).dump();
        EXPECT_EQ(PurchaseOrderRequest::buildPayload(*in).dump(), reference);
        PurchaseOrderRequest::Parts parts = PurchaseOrderRequest::partsOf(*in);
        EXPECT_EQ(PurchaseOrderRequest::buildPayload(std::move(parts)).dump(), reference);
    }
}

// The text written straight from a document's parts is the compact text of the body built from
// them, byte for byte, and a version given is the one in it.
TEST(SaleOrderRequest, TheWrittenTextIsTheBuiltBodysText)
{
    const SaleOrderRequest::Inputs cases[] = {plainSale(), fullSale(), awkwardSale()};
    for (const auto& in : cases) {
        SCOPED_TRACE(in.sale.id.value_or(QString()).toStdString() + " " + in.sale.description.value_or(QString()).toStdString());
        const OrderedJson built = SaleOrderRequest::buildPayload(in);
        EXPECT_EQ(SaleOrderRequest::bodyText(SaleOrderRequest::partsOf(in)), built.dump());
        OrderedJson raised = built;
        raised["version"] = 42;
        EXPECT_EQ(SaleOrderRequest::bodyText(SaleOrderRequest::partsOf(in), 42), raised.dump());
        const auto written = SaleOrderRequest::written(SaleOrderRequest::partsOf(in));
        EXPECT_EQ(written.id, in.sale.id);
        EXPECT_EQ(written.version, in.sale.version);
        int depth = 0;
        const std::string text = written.write(in.sale.version, depth);
        EXPECT_EQ(text, built.dump());
        EXPECT_EQ(depth, bounded_json::nestingDepth(text.data(), text.size(), 100));
    }
    // The awkward case really goes through the paths it is meant to.
    const std::string text = SaleOrderRequest::bodyText(SaleOrderRequest::partsOf(awkwardSale()));
    for (const char* part : {"\\u0001", "\"total_amount\":-0.0", "\"balance_amount\":null", "\"quantity\":null", "😀",
                             "\"order_date\":\"2026-12-31T23:59:59.999\"", "\"version\":-3"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(PurchaseOrderRequest, TheWrittenTextIsTheBuiltBodysText)
{
    const auto [plain, full] = purchaseCases(R"({"id":"pur-2","vendor_id":"p-9","total_amount":-10.5,"description":"खरीद ✓ \"x\"\n",
                                                 "created_at":"2026-03-04T05:06:07.123456Z","version":4,"is_synced":true})",
                                             R"({"id":"tp-2","transaction_id":"txn-2","amount":-7.75,"payment_date":"2026-03-04T23:59:59.999"})");
    for (const auto* in : {&plain, &full}) {
        SCOPED_TRACE(in->purchase.id.value_or(QString()).toStdString());
        const OrderedJson built = PurchaseOrderRequest::buildPayload(*in);
        PurchaseOrderRequest::Parts parts = PurchaseOrderRequest::partsOf(*in);
        int depth = 0;
        const std::string text = PurchaseOrderRequest::bodyText(parts, std::nullopt, &depth);
        EXPECT_EQ(text, built.dump());
        EXPECT_EQ(depth, bounded_json::nestingDepth(text.data(), text.size(), 100));
        OrderedJson raised = built;
        raised["version"] = 9;
        EXPECT_EQ(PurchaseOrderRequest::bodyText(parts, 9), raised.dump());
    }
}

TEST(ItemSyncPayload, TheWrittenTextIsTheVersionedBodysText)
{
    ItemSyncPayload bare;
    bare.item = ItemModel::fromJson(rec(R"({"id":"item-1","purchase_price":8.0,"selling_price":10.0,"version":1})"));
    ItemSyncPayload full;
    full.item = ItemModel::fromJson(rec(R"({"id":"item-2","name":"चाय \"पत्ती\" ✓\n\u0001","purchase_price":-0.0,"selling_price":1e300,
                                            "hsn_code":"0902","unit_id":"u1","tax_group_id":null,"version":7,"is_synced":true,
                                            "created_at":"2026-03-04T05:06:07.123456Z","updated_at":"2026-12-31T23:59:59.999"})"));
    full.wholesalePrices = {ItemWholesalePriceModel::fromJson(rec(R"({"id":"wp-1","min_quantity":10,"price":9.5})")),
                            ItemWholesalePriceModel::fromJson(rec(R"({"id":"wp-2","min_quantity":100.25,"price":9})"))};
    full.warehouseItem = WarehousesItemsModel::fromJson(rec(R"({"id":"wi-1","available_quantity":12.5})"));
    full.openingStockTransaction = StockTransactionModel::fromJson(rec(R"({"id":"st-1","quantity":12.5,"type":"in",
                                                                         "transaction_type":"opening_stock","price_per_unit":8,"stock_value":100})"));
    full.unitConversation = UnitConversationModel::fromJson(rec(R"({"id":"uc-1","primary_unit_id":"u1","secondary_unit_id":"u2",
                                                                  "conversation_rate":12})"));
    full.batches = {BatchModel::fromJson(rec(R"({"id":"b-1","batch_number":"B/1","quantity":3})"))};
    // The same with no server microseconds in the item's times: its text is written field by field.
    ItemSyncPayload written = full;
    written.item = ItemModel::fromJson(rec(R"({"id":"item-3","name":"चाय \"पत्ती\" ✓\n\u0001","purchase_price":-0.0,"selling_price":1e300,
                                               "description":"a\\b","version":7,"created_at":"2026-03-04T05:06:07.123"})"));
    for (const auto* p : {&bare, &full, &written}) {
        SCOPED_TRACE(p->item.id.toStdString());
        for (const qint64 version : {qint64(2), qint64(-3), std::numeric_limits<qint64>::max()}) {
            OrderedJson built = p->toJson();
            built["item"]["version"] = version;
            std::string text;
            const int depth = p->appendText(text, version);
            EXPECT_EQ(text, built.dump());
            EXPECT_EQ(depth, bounded_json::nestingDepth(text.data(), text.size(), 100));
        }
    }
}
