#include "pos/pos_fixture.h"

#include "sync/record_sync_payloads.h"
#include "repositories/sale_additional_charge_repository.h"
#include "db/warehouse_stock_sums.h"
#include "models/json_text.h"
#include "utils/bounded_json.h"

// The queue row a document save writes holds, byte for byte, the compact text of the body the
// records give (SaleOrderRequest / PurchaseOrderRequest::buildPayload of the records in the row),
// read back from the encrypted file; the send after the commit posts exactly that text.
class DocumentBodyText : public PosTest {
protected:
    struct Row {
        QString id;
        QString payload;
    };

    std::vector<Row> queueRows(const QString& type, const QString& recordId)
    {
        std::vector<Row> out;
        for (const auto& r : rows(QStringLiteral("SELECT id, payload FROM sync_queue WHERE type = ? AND record_id = ? ORDER BY rowid"),
                                  {db::toSql(type), db::toSql(recordId)}))
            out.push_back({r.readText(QStringLiteral("id")), r.readText(QStringLiteral("payload"))});
        return out;
    }

    template <typename Model>
    static std::vector<Model> listOf(const Json& body, const char* key)
    {
        std::vector<Model> out;
        if (body.contains(key))
            for (const Json& j : body[key])
                out.push_back(Model::fromJson(j));
        return out;
    }

    static std::optional<QDateTime> dateOf(const Json& j, const char* key)
    {
        return j[key].is_string() ? json_rules::parseIsoDateTime(QString::fromStdString(j[key].get<std::string>())) : std::nullopt;
    }

    // The sale body the records of a queued text give, built as the outbox built it from the
    // records before it wrote the text straight.
    static std::string saleRecipe(const Json& b) { return json_text::compact(saleTree(b)); }

    static Json saleTree(const Json& b)
    {
        SaleOrderRequest::Inputs in{.sale = SaleModel::fromJson(b),
                                    .items = listOf<SaleItemModel>(b, "items"),
                                    .stockTransactions = listOf<StockTransactionModel>(b, "stock_transactions"),
                                    .transaction = TransactionModel::fromJson(b["transaction"]),
                                    .payments = listOf<TransactionPaymentModel>(b, "payments"),
                                    .accountTransactions = listOf<AccountTransactionModel>(b, "account_transactions"),
                                    .linkedPayments = b["linked_payments"],
                                    .additionalCharges = listOf<AdditionalChargeModel>(b, "additional_charges")};
        if (b.contains("updated_party"))
            in.updatedParty = PartyModel::fromJson(b["updated_party"]);
        in.warehouseItemUpdates = b["warehouse_item_updates"];
        if (b.contains("sale_batch_items"))
            in.saleItemBatches = listOf<SaleItemBatchModel>(b, "sale_batch_items");
        if (b.contains("batches")) {
            std::vector<BatchModel> batches;
            for (const Json& j : b["batches"])
                batches.push_back(BatchModel{.id = QString::fromStdString(j["id"].get<std::string>()),
                                             .itemId = QString::fromStdString(j["item_id"].get<std::string>()),
                                             .quantity = j["quantity"].get<double>(),
                                             .updatedAt = dateOf(j, "updated_at"),
                                             .deletedAt = dateOf(j, "deleted_at")});
            in.batches = std::move(batches);
        }
        return SaleOrderRequest::buildPayload(in);
    }

    static std::string purchaseRecipe(const Json& b) { return json_text::compact(purchaseTree(b)); }

    static Json purchaseTree(const Json& b)
    {
        PurchaseOrderRequest::Inputs in{.purchase = PurchaseModel::fromJson(b),
                                        .items = listOf<PurchaseItemModel>(b, "items"),
                                        .stockTransactions = listOf<StockTransactionModel>(b, "stock_transactions"),
                                        .transaction = TransactionModel::fromJson(b["transaction"])};
        if (b.contains("payment_transaction"))
            in.paymentTransaction = TransactionModel::fromJson(b["payment_transaction"]);
        in.payments = listOf<TransactionPaymentModel>(b, "payments");
        in.accountTransactions = listOf<AccountTransactionModel>(b, "account_transactions");
        in.linkedPayments = b["linked_payments"];
        if (b.contains("updated_party"))
            in.updatedParty = PartyModel::fromJson(b["updated_party"]);
        in.warehouseItemUpdates = b["warehouse_item_updates"];
        in.additionalCharges = listOf<AdditionalChargeModel>(b, "additional_charges");
        if (b.contains("batches"))
            in.batches = listOf<BatchModel>(b, "batches");
        if (b.contains("purchase_batch_items"))
            in.purchaseItemBatches = listOf<PurchaseItemBatchModel>(b, "purchase_batch_items");
        return PurchaseOrderRequest::buildPayload(in);
    }

    // The one queued body of the record: its text is the recipe's text of its records.
    Json expectQueuedAsRecipe(const QString& type, const QString& id)
    {
        const auto queued = queueRows(type, id);
        EXPECT_EQ(queued.size(), 1u);
        if (queued.empty())
            return {};
        const std::string text = queued.back().payload.toStdString();
        const auto body = bounded_json::parse(text);
        EXPECT_TRUE(body && body->is_object()) << text;
        if (!body)
            return {};
        EXPECT_EQ(type == QLatin1String("sale_order") ? saleRecipe(*body) : purchaseRecipe(*body), text);
        return *body;
    }

    // A bill's deletion, `type` ("sale_order" or "purchase_order") of the record `id` stored at
    // `storedVersion`, made between `before` and `after`: one deletion row in place of the bill's
    // waiting body, with the version above both; the deletion time on the header and on everything
    // the bill removed; and the text the old tree's (the records' body, "deleted_at" set), dumped.
    // Answers the queued body.
    Json expectDeletionBody(const QString& type, const QString& id, qint64 storedVersion, std::optional<qint64> waitingVersion,
                            const QDateTime& before, const QDateTime& after)
    {
        EXPECT_TRUE(queueRows(type, id).empty()) << "the deletion replaces the waiting body";
        const auto queued = queueRows(type + QStringLiteral("_delete"), id);
        EXPECT_EQ(queued.size(), 1u);
        if (queued.empty())
            return {};
        const std::string text = queued.front().payload.toStdString();
        const auto body = bounded_json::parse(text);
        EXPECT_TRUE(body && body->is_object()) << text;
        const auto deletedAt = body ? dateOf(*body, "deleted_at") : std::nullopt;
        EXPECT_TRUE(deletedAt.has_value()) << text;
        if (!deletedAt)
            return {};
        EXPECT_GE(*deletedAt, before.addMSecs(-1));
        EXPECT_LE(*deletedAt, after);
        const Json& at = (*body)["deleted_at"];
        for (const char* list : {"items", "stock_transactions", "payments"})
            for (const Json& j : (*body)[list])
                EXPECT_EQ(j["deleted_at"], at) << list;
        EXPECT_EQ((*body)["transaction"]["deleted_at"], at);
        EXPECT_EQ((*body)["version"], std::max(storedVersion + 1, waitingVersion.value_or(0) + 1));
        Json built = type == QLatin1String("sale_order") ? saleTree(*body) : purchaseTree(*body);
        built["deleted_at"] = deletedAt->toUTC().toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(json_text::compact(built), text);
        return *body;
    }

    std::vector<QByteArray> postedTo(const QString& path) const
    {
        std::vector<QByteArray> out;
        for (const auto& r : server->requests())
            if (r.path == QStringLiteral("/api") + path)
                out.push_back(r.body);
        return out;
    }

    // Texts that take every way of writing: plain ASCII, escapes, control characters, Indian
    // scripts and a character outside the basic plane.
    static inline const QString kTexts[] = {QStringLiteral("Plain soap 500g"),
                                            QStringLiteral("Quote \" back\\slash / tab\tnew\nline \u0001 del\u007f"),
                                            QStringLiteral("ગોળ 😀 राम किराना — ताज़ा"),
                                            QString()};
};

// Sale bills of every kind of value, saved through the holder online: the row holds the recipe's
// text, and the send after the commit posts that text and removes the row.
TEST_F(DocumentBodyText, ASaleBillsQueuedTextIsItsRecordsBodyAndIsWhatTheSendPosts)
{
    goOnline();
    const struct {
        const char* number;
        double qty;
        double price;
        int text;
        bool utc;
        bool paid;
        bool picked;
    } cases[] = {
        {"TXT-1", 2, 100, 0, true, true, true},      // whole money, a bank payment, a batch pick
        {"TXT-2", 0.125, 33.33, 1, false, false, false}, // fractions, a local date, escapes
        {"TXT-3", 3, 0, 2, true, false, false},        // zero money, unicode
        {"TXT-4", 1, 0.01, 3, false, true, false},     // the smallest amount, an empty text
    };
    SaleCubit& cubit = sales();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QString line = QStringLiteral("line-") + QString::fromLatin1(c.number);
        SaleItemModel l = saleLine(QStringLiteral("item-a"), c.qty, c.price, QStringLiteral("u-box"), line);
        l.description = kTexts[c.text].isNull() ? std::optional<QString>() : std::optional<QString>(kTexts[c.text]);
        SaleModel header = saleHeader(2, c.qty * c.price, QString::fromLatin1(c.number));
        header.description = kTexts[c.text];
        header.orderDate = c.utc ? QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC) : QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59, 1));
        std::vector<TransactionPaymentModel> payments;
        if (c.paid)
            payments.push_back(pay(3, c.qty * c.price, QStringLiteral("acc-bank")));
        std::optional<BatchSelections> picks;
        if (c.picked)
            picks = BatchSelections{{line, {pick(QStringLiteral("batch-1"), c.qty)}}};
        const bool linked = !c.paid && c.qty * c.price >= 1.5;
        waitForTask(cubit.createSaleOrder({l}, linked ? links({{"pay-in-1", 1.5}}) : Json::array(), payments, header,
                                          std::vector<AdditionalChargeModel>{}, picks));
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
        const QString id = *cubit.lastSavedId();
        const auto queued = queueRows(QStringLiteral("sale_order"), id);
        ASSERT_EQ(queued.size(), 1u);
        expectQueuedAsRecipe(QStringLiteral("sale_order"), id);

        const std::size_t before = postedTo(QStringLiteral("/sales/sync")).size();
        ASSERT_TRUE(test_support::documentSendsEnded());
        const auto posted = postedTo(QStringLiteral("/sales/sync"));
        ASSERT_EQ(posted.size(), before + 1);
        EXPECT_EQ(posted.back().toStdString(), queued.front().payload.toStdString());
        EXPECT_TRUE(queueRows(QStringLiteral("sale_order"), id).empty()) << "the accepted send leaves the row";
    }
}

// An edit saved while the bill's first body still waits replaces that body: one row, the
// recipe's text of the edited records, its version above the replaced one's, built into the text.
TEST_F(DocumentBodyText, AnEditWhileTheFirstBodyWaitsQueuesOneBodyWithTheVersionRaised)
{
    SaleCubit& cubit = sales();
    const QString line = QStringLiteral("line-e");
    waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line)}, Json::array(),
                                      {pay(3, 200, QStringLiteral("acc-bank"))}, saleHeader(2, 200, QStringLiteral("EDIT-1")),
                                      std::vector<AdditionalChargeModel>{}, std::nullopt));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    const QString id = *cubit.lastSavedId();
    const Json first = expectQueuedAsRecipe(QStringLiteral("sale_order"), id);
    ASSERT_TRUE(first.contains("version"));

    // The queued body says a version the stored bill is not above: the edit's goes one higher.
    database->customStatement(QStringLiteral("UPDATE sync_queue SET payload = replace(payload, '\"version\":' || ?, '\"version\":7') WHERE record_id = ?"),
                              {db::toSql(QString::number(first["version"].get<qint64>())), db::toSql(id)}, {QStringLiteral("sync_queue")});
    SaleModel header = *repo<SaleRepository>()->getById(id);
    header.description = kTexts[2];
    header.totalAmount = header.totalAmountWithTax = 150;
    waitForTask(cubit.updateSale(header, {saleLine(QStringLiteral("item-a"), 1.5, 100, QStringLiteral("u-box"), line)},
                                 {pay(3, 150, QStringLiteral("acc-bank"))}, Json::array(), {}, std::nullopt));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    const Json edited = expectQueuedAsRecipe(QStringLiteral("sale_order"), id);
    EXPECT_EQ(edited["version"], 8);
    EXPECT_EQ(edited["description"], kTexts[2].toStdString());
}

// Purchase bills, with and without new batches and a payment, are queued as their records' body
// and posted as queued.
TEST_F(DocumentBodyText, APurchaseBillsQueuedTextIsItsRecordsBodyAndIsWhatTheSendPosts)
{
    goOnline();
    PurchaseCubit& cubit = purchases();
    for (const bool batches : {false, true}) {
        SCOPED_TRACE(batches ? "new batches" : "plain");
        const QString number = batches ? QStringLiteral("PB-2") : QStringLiteral("PB-1");
        const QString line = QStringLiteral("pline-") + number;
        PurchaseItemModel l = purchaseLine(QStringLiteral("item-a"), batches ? 5 : 0.5, batches ? 99.99 : 0, QStringLiteral("u-box"), line);
        l.description = kTexts[batches ? 2 : 1];
        PurchaseModel header = purchaseHeader(2, batches ? 499.95 : 0, number);
        header.description = kTexts[batches ? 1 : 2];
        BatchSelections picks;
        if (batches)
            picks = {{line, {pick(QStringLiteral("batch-new"), 5, QStringLiteral("NEW-१"))}}};
        std::vector<TransactionPaymentModel> payments;
        if (batches)
            payments.push_back(pay(1, 100, QStringLiteral("acc-cash")));
        waitForTask(cubit.createPurchaseOrder({}, picks, {l}, batches ? links({{"pay-out-1", 50}}) : Json::array(), payments, header));
        ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(cubit.state())) << failureOfPurchase(cubit).toStdString();
        const QString id = *cubit.lastSavedId();
        const auto queued = queueRows(QStringLiteral("purchase_order"), id);
        ASSERT_EQ(queued.size(), 1u);
        const Json body = expectQueuedAsRecipe(QStringLiteral("purchase_order"), id);
        EXPECT_EQ(body.contains("purchase_batch_items"), batches);

        const std::size_t before = postedTo(QStringLiteral("/purchases/sync")).size();
        ASSERT_TRUE(test_support::documentSendsEnded());
        const auto posted = postedTo(QStringLiteral("/purchases/sync"));
        ASSERT_EQ(posted.size(), before + 1);
        EXPECT_EQ(posted.back().toStdString(), queued.front().payload.toStdString());
    }
}

// A bill's deletion queues the sale's body of what it removed, as the outbox built it before it
// wrote the text straight (the records' body, its "deleted_at" set to the deletion time), in place
// of the bill's waiting body and with its version above it; the send posts that text.
TEST_F(DocumentBodyText, ADeletedBillsQueuedTextIsTheBodyOfWhatItRemoved)
{
    const struct {
        const char* number;
        bool paid;
        bool picked;
        bool linked;
        std::optional<qint64> waitingVersion; // the waiting body's version, set higher than the bill's
    } cases[] = {
        {"DEL-1", true, true, false, std::nullopt}, // a bank payment and a batch pick
        {"DEL-2", false, false, true, 7},           // a linked payment; the waiting body says version 7
        {"DEL-3", false, false, false, std::nullopt},
    };
    SaleCubit& cubit = sales();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QString line = QStringLiteral("line-") + QString::fromLatin1(c.number);
        std::vector<TransactionPaymentModel> payments;
        if (c.paid)
            payments.push_back(pay(3, 200, QStringLiteral("acc-bank")));
        std::optional<BatchSelections> picks;
        if (c.picked)
            picks = BatchSelections{{line, {pick(QStringLiteral("batch-1"), 2)}}};
        SaleItemModel l = saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line);
        l.description = kTexts[1];
        waitForTask(cubit.createSaleOrder({l}, c.linked ? links({{"pay-in-1", 50}}) : Json::array(), payments,
                                          saleHeader(2, 200, QString::fromLatin1(c.number)), std::vector<AdditionalChargeModel>{}, picks));
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
        const QString id = *cubit.lastSavedId();
        ASSERT_EQ(queueRows(QStringLiteral("sale_order"), id).size(), 1u);
        if (c.waitingVersion)
            database->customStatement(QStringLiteral("UPDATE sync_queue SET payload = replace(payload, '\"version\":1,', '\"version\":' || ? || ',') "
                                                     "WHERE record_id = ? AND type = 'sale_order'"),
                                      {db::toSql(QString::number(*c.waitingVersion)), db::toSql(id)}, {QStringLiteral("sync_queue")});
        const qint64 storedVersion = repo<SaleRepository>()->getById(id)->version;

        const QDateTime before = QDateTime::currentDateTimeUtc();
        ASSERT_TRUE(waitForTask(cubit.deleteSaleOrder(id)).has_value());
        const QDateTime after = QDateTime::currentDateTimeUtc();
        Json body = expectDeletionBody(QStringLiteral("sale_order"), id, storedVersion, c.waitingVersion, before, after);
        EXPECT_EQ(body.contains("sale_batch_items"), c.picked);
        EXPECT_EQ(body["payments"].empty(), !c.paid && !c.linked);
    }

    goOnline();
    const std::size_t before = postedTo(QStringLiteral("/sales/sync-delete")).size();
    const auto waiting = rows(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'sale_order_delete' ORDER BY rowid"));
    ASSERT_EQ(waiting.size(), std::size(cases));
    // A fresh bill deleted online: its own body and its deletion go one after the other.
    waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100, QStringLiteral("u-box"), QStringLiteral("line-on"))},
                                      Json::array(), {}, saleHeader(2, 100, QStringLiteral("DEL-ON")), std::vector<AdditionalChargeModel>{},
                                      std::nullopt));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    const QString online = *cubit.lastSavedId();
    ASSERT_TRUE(test_support::documentSendsEnded());
    ASSERT_TRUE(waitForTask(cubit.deleteSaleOrder(online)).has_value());
    const auto queued = queueRows(QStringLiteral("sale_order_delete"), online);
    const auto posted = postedTo(QStringLiteral("/sales/sync-delete"));
    ASSERT_EQ(posted.size(), before + 1);
    EXPECT_TRUE(queued.empty()) << "the accepted send leaves the row";
    const auto sentBody = bounded_json::parse(posted.back().toStdString());
    ASSERT_TRUE(sentBody && sentBody->is_object());
    EXPECT_EQ((*sentBody)["id"], online.toStdString());
    Json built = saleTree(*sentBody);
    built["deleted_at"] = (*sentBody)["deleted_at"];
    EXPECT_EQ(json_text::compact(built), posted.back().toStdString());
}

// A bill paid by bank and linked to two earlier payments, with a charge, deleted: every payment
// row it held goes (its bank line and both halves of each link, each once), the body carries
// exactly those rows and the charge, and the earlier payments have their whole balance again.
TEST_F(DocumentBodyText, ADeletedBillsBodyCarriesEachPaymentRowItRemovedOnce)
{
    SaleCubit& cubit = sales();
    const QString line = QStringLiteral("line-DEL-LINKS");
    const AdditionalChargeModel charge{.id = QStringLiteral("charge-DEL-LINKS"), .name = QStringLiteral("Freight"), .amount = 20};
    waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line)},
                                      links({{"pay-in-1", 50}, {"pay-in-2", 30}}), {pay(3, 100, QStringLiteral("acc-bank"))},
                                      saleHeader(2, 200, QStringLiteral("DEL-LINKS")), std::vector<AdditionalChargeModel>{charge}, std::nullopt));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << failureOf(cubit).toStdString();
    const QString id = *cubit.lastSavedId();
    const qint64 storedVersion = repo<SaleRepository>()->getById(id)->version;

    const QDateTime before = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(waitForTask(cubit.deleteSaleOrder(id)).has_value());
    const Json body = expectDeletionBody(QStringLiteral("sale_order"), id, storedVersion, std::nullopt, before, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(body.is_object());
    const QString txn = QString::fromStdString(body["transaction"]["id"].get<std::string>());

    std::multiset<std::string> sent;
    for (const Json& p : body["payments"])
        sent.insert(p["id"].get<std::string>());
    std::multiset<std::string> stored;
    std::map<QString, int> halves;
    for (const auto& r : rows(QStringLiteral("SELECT id, transaction_id, payment_transaction_id, deleted_at FROM transaction_payments "
                                             "WHERE transaction_id = ? OR payment_transaction_id = ?"),
                              {db::toSql(txn), db::toSql(txn)})) {
        SCOPED_TRACE(r.readText(QStringLiteral("id")).toStdString());
        EXPECT_FALSE(r.readText(QStringLiteral("deleted_at")).isEmpty()) << "every row of the bill is soft-deleted";
        stored.insert(r.readText(QStringLiteral("id")).toStdString());
        const QString other = r.readText(QStringLiteral("transaction_id")) == txn ? r.readText(QStringLiteral("payment_transaction_id"))
                                                                                  : r.readText(QStringLiteral("transaction_id"));
        if (!other.isEmpty())
            ++halves[other];
    }
    EXPECT_EQ(sent, stored) << "the body carries each removed row once";
    EXPECT_EQ(stored.size(), 5u);
    EXPECT_EQ(halves, (std::map<QString, int>{{QStringLiteral("pay-in-1"), 2}, {QStringLiteral("pay-in-2"), 2}}));
    EXPECT_EQ(repo<TransactionRepository>()->getById(QStringLiteral("pay-in-1"))->balanceAmount, 500);
    EXPECT_EQ(repo<TransactionRepository>()->getById(QStringLiteral("pay-in-2"))->balanceAmount, 200);

    ASSERT_EQ(body["additional_charges"].size(), 1u);
    EXPECT_EQ(body["additional_charges"][0]["id"], "charge-DEL-LINKS");
    EXPECT_TRUE(repo<SaleAdditionalChargeRepository>()->getBySaleId(id).empty()) << "the charge is soft-deleted";
    EXPECT_EQ(rows(QStringLiteral("SELECT id FROM additional_charges WHERE sale_id = ? AND deleted_at IS NOT NULL"), {db::toSql(id)}).size(), 1u);
}

// A purchase bill's deletion queues the purchase's body of what it removed, as the outbox built it
// before it wrote the text straight (the records' body, its "deleted_at" set to the deletion time),
// in place of the bill's waiting body and with its version above it; the send posts that text.
TEST_F(DocumentBodyText, ADeletedPurchaseBillsQueuedTextIsTheBodyOfWhatItRemoved)
{
    const struct {
        const char* number;
        bool batches; // a new batch, a cash payment and a link to an earlier payment
        std::optional<qint64> waitingVersion;
    } cases[] = {
        {"PDEL-1", true, std::nullopt},
        {"PDEL-2", false, 7},
    };
    PurchaseCubit& cubit = purchases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromLatin1(c.number);
        const QString line = QStringLiteral("pline-") + number;
        PurchaseItemModel l = purchaseLine(QStringLiteral("item-a"), c.batches ? 5 : 2, c.batches ? 99.99 : 100, QStringLiteral("u-box"), line);
        l.description = kTexts[c.batches ? 2 : 1];
        const double total = c.batches ? 499.95 : 200;
        BatchSelections picks;
        std::vector<TransactionPaymentModel> payments;
        if (c.batches) {
            picks = {{line, {pick(QStringLiteral("batch-") + number, 5, QStringLiteral("NEW-१"))}}};
            payments.push_back(pay(1, 100, QStringLiteral("acc-cash")));
        }
        waitForTask(cubit.createPurchaseOrder({}, picks, {l}, c.batches ? links({{"pay-out-1", 50}}) : Json::array(), payments,
                                              purchaseHeader(2, total, number)));
        ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(cubit.state())) << failureOfPurchase(cubit).toStdString();
        const QString id = *cubit.lastSavedId();
        ASSERT_EQ(queueRows(QStringLiteral("purchase_order"), id).size(), 1u);
        if (c.waitingVersion)
            database->customStatement(QStringLiteral("UPDATE sync_queue SET payload = replace(payload, '\"version\":1,', '\"version\":' || ? || ',') "
                                                     "WHERE record_id = ? AND type = 'purchase_order'"),
                                      {db::toSql(QString::number(*c.waitingVersion)), db::toSql(id)}, {QStringLiteral("sync_queue")});
        const qint64 storedVersion = repo<PurchaseRepository>()->getById(id)->version;

        const QDateTime before = QDateTime::currentDateTimeUtc();
        ASSERT_TRUE(waitForTask(cubit.deletePurchaseOrder(id)).has_value());
        const QDateTime after = QDateTime::currentDateTimeUtc();
        Json body = expectDeletionBody(QStringLiteral("purchase_order"), id, storedVersion, c.waitingVersion, before, after);
        EXPECT_EQ(body.contains("purchase_batch_items"), c.batches);
        EXPECT_EQ(body["payments"].empty(), !c.batches);
    }

    // A bill deleted online: the send posts the queued text and the accepted send leaves no row.
    goOnline();
    waitForTask(cubit.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 1, 100, QStringLiteral("u-box"), QStringLiteral("pline-on"))},
                                          Json::array(), {}, purchaseHeader(2, 100, QStringLiteral("PDEL-ON"))));
    ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(cubit.state())) << failureOfPurchase(cubit).toStdString();
    const QString online = *cubit.lastSavedId();
    ASSERT_TRUE(test_support::documentSendsEnded());
    const std::size_t before = postedTo(QStringLiteral("/purchases/sync-delete")).size();
    ASSERT_TRUE(waitForTask(cubit.deletePurchaseOrder(online)).has_value());
    EXPECT_TRUE(queueRows(QStringLiteral("purchase_order_delete"), online).empty()) << "the accepted send leaves the row";
    const auto posted = postedTo(QStringLiteral("/purchases/sync-delete"));
    ASSERT_EQ(posted.size(), before + 1);
    const auto sentBody = bounded_json::parse(posted.back().toStdString());
    ASSERT_TRUE(sentBody && sentBody->is_object());
    EXPECT_EQ((*sentBody)["id"], online.toStdString());
    Json built = purchaseTree(*sentBody);
    built["deleted_at"] = (*sentBody)["deleted_at"];
    EXPECT_EQ(json_text::compact(built), posted.back().toStdString());
}

// A deleted bill's body lists the movements it removed group by group (item and warehouse), the
// groups in the order they are read, each group's oldest first, and its stock maps carry each
// item's stock as it stands after: a sale and a purchase, with an item on two lines whose later
// movement is made the older one.
TEST_F(DocumentBodyText, ADeletedBillsMovementsGoGroupByGroupOldestFirst)
{
    for (const bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sale" : "purchase");
        QString id;
        if (sale) {
            waitForTask(sales().createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), QStringLiteral("gl-1")),
                                                 saleLine(QStringLiteral("item-b"), 1, 60, QStringLiteral("u-box"), QStringLiteral("gl-2")),
                                                 saleLine(QStringLiteral("item-a"), 3, 100, QStringLiteral("u-box"), QStringLiteral("gl-3"))},
                                                Json::array(), {}, saleHeader(2, 560, QStringLiteral("GRP-S")), std::vector<AdditionalChargeModel>{},
                                                std::nullopt));
            ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales().state())) << failureOf(sales()).toStdString();
            id = *sales().lastSavedId();
        } else {
            waitForTask(purchases().createPurchaseOrder(
                {}, {},
                {purchaseLine(QStringLiteral("item-a"), 4, 90, QStringLiteral("u-box"), QStringLiteral("gp-1")),
                 purchaseLine(QStringLiteral("item-b"), 2, 50, QStringLiteral("u-box"), QStringLiteral("gp-2")),
                 purchaseLine(QStringLiteral("item-a"), 1, 90, QStringLiteral("u-box"), QStringLiteral("gp-3"))},
                Json::array(), {}, purchaseHeader(2, 550, QStringLiteral("GRP-P"))));
            ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases().state())) << failureOfPurchase(purchases()).toStdString();
            id = *purchases().lastSavedId();
        }
        auto movements = repo<StockTransactionRepository>();
        auto stored = sale ? movements->getBySaleId(id) : movements->getByPurchaseId(id);
        ASSERT_EQ(stored.size(), 3u);
        // The last movement of item-a becomes the older of its two.
        const auto last = std::find_if(stored.rbegin(), stored.rend(), [](const auto& m) { return m.itemId == QLatin1String("item-a"); });
        database->customStatement(QStringLiteral("UPDATE stock_transaction SET created_at = created_at - 60 WHERE id = ?"), {db::toSql(last->id)},
                                  {QStringLiteral("stock_transaction")});
        stored = sale ? movements->getBySaleId(id) : movements->getByPurchaseId(id);
        std::vector<std::string> expected;
        for (const QString& item : {stored.front().itemId, stored.front().itemId == QLatin1String("item-a") ? QStringLiteral("item-b") : QStringLiteral("item-a")}) {
            std::vector<StockTransactionModel> group;
            for (const auto& m : stored)
                if (m.itemId == item)
                    group.push_back(m);
            std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) { return a.createdAt < b.createdAt; });
            for (const auto& m : group)
                expected.push_back(m.id.toStdString());
        }

        ASSERT_TRUE(sale ? waitForTask(sales().deleteSaleOrder(id)).has_value() : waitForTask(purchases().deletePurchaseOrder(id)).has_value());
        const auto queued = queueRows(sale ? QStringLiteral("sale_order_delete") : QStringLiteral("purchase_order_delete"), id);
        ASSERT_EQ(queued.size(), 1u);
        const auto body = bounded_json::parse(queued.front().payload.toStdString());
        ASSERT_TRUE(body && body->is_object());
        std::vector<std::string> sent;
        for (const Json& m : (*body)["stock_transactions"])
            sent.push_back(m["id"].get<std::string>());
        EXPECT_EQ(sent, expected);
        for (const auto& m : movements->getBySaleId(id))
            ADD_FAILURE() << "a movement left live: " << m.id.toStdString();
        for (const auto& m : movements->getByPurchaseId(id))
            ADD_FAILURE() << "a movement left live: " << m.id.toStdString();
        const auto stock = warehouse_stock_sums::stock(*database, QStringLiteral("wh-1"), {QStringLiteral("item-a"), QStringLiteral("item-b")});
        ASSERT_EQ((*body)["warehouse_item_updates"].size(), 3u);
        for (const Json& u : (*body)["warehouse_item_updates"]) {
            const QString item = QString::fromStdString(u["item_id"].get<std::string>());
            EXPECT_EQ(u["quantity_change"].get<double>(), stock.count(item) ? stock.at(item) : 0.0) << item.toStdString();
        }
        expectBooksConsistent(sale ? "after the sale's deletion" : "after the purchase's deletion");
    }
}

// A deletion's body carries the batches its picks (a purchase: its batch rows) drew on as a read
// after the deletion gives them, in the order of the picks, a batch named by several lines once;
// the batches, the stock and its kept sums are back where they stood before the bill.
TEST_F(DocumentBodyText, ADeletionsBodyCarriesItsBatchesAsAReadAfterItGivesThem)
{
    const QStringList items{QStringLiteral("item-a"), QStringLiteral("item-b")};
    const auto expectBatchesAsRead = [&](const Json& body, const char* picksKey) {
        ASSERT_TRUE(body.contains(picksKey) && body.contains("batches")) << body.dump();
        std::vector<QString> picked;
        for (const Json& p : body[picksKey])
            picked.push_back(QString::fromStdString(p["batch_id"].get<std::string>()));
        const auto read = repo<BatchRepository>()->getByIds(picked);
        ASSERT_EQ(body["batches"].size(), read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            const Json& b = body["batches"][i];
            EXPECT_EQ(b["id"], read[i].id.toStdString());
            EXPECT_EQ(b["item_id"], read[i].itemId.toStdString());
            EXPECT_EQ(b["quantity"].get<double>(), read[i].quantity) << read[i].id.toStdString();
            EXPECT_EQ(dateOf(b, "updated_at"), read[i].updatedAt) << read[i].id.toStdString();
        }
    };
    const auto expectStockAsBefore = [&](const std::map<QString, double>& before, const char* where) {
        SCOPED_TRACE(where);
        expectBooksConsistent(where);
        EXPECT_EQ(warehouse_stock_sums::stock(*database, QStringLiteral("wh-1"), items), before);
        EXPECT_EQ(warehouse_stock_sums::summedStock(*database, QStringLiteral("wh-1"), items), before);
        warehouse_stock_sums::rebuild(*database);
        EXPECT_EQ(warehouse_stock_sums::stock(*database, QStringLiteral("wh-1"), items), before);
        for (const auto& [id, qty] : initialBatch)
            EXPECT_DOUBLE_EQ(batchOf(id), qty) << id.toStdString();
    };

    // A sale bill: batch-1 picked by two lines (one in boxes, one in pieces), batch-2 by one, and
    // a line of another item without picks.
    const auto beforeSale = warehouse_stock_sums::summedStock(*database, QStringLiteral("wh-1"), items);
    SaleCubit& sale = sales();
    const std::vector<SaleItemModel> saleLines{saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), QStringLiteral("sl-1")),
                                               saleLine(QStringLiteral("item-a"), 24, 10, QStringLiteral("u-pcs"), QStringLiteral("sl-2")),
                                               saleLine(QStringLiteral("item-b"), 1, 60, QStringLiteral("u-box"), QStringLiteral("sl-3"))};
    const BatchSelections salePicks{{QStringLiteral("sl-1"), {pick(QStringLiteral("batch-1"), 2)}},
                                    {QStringLiteral("sl-2"), {pick(QStringLiteral("batch-1"), 12), pick(QStringLiteral("batch-2"), 12)}}};
    waitForTask(sale.createSaleOrder(saleLines, Json::array(), {pay(3, 200, QStringLiteral("acc-bank"))}, saleHeader(2, 500, QStringLiteral("BDEL-1")),
                                     std::vector<AdditionalChargeModel>{}, salePicks));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sale.state())) << failureOf(sale).toStdString();
    const QString saleId = *sale.lastSavedId();
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), initialBatch[QStringLiteral("batch-1")] - 3);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), initialBatch[QStringLiteral("batch-2")] - 1);
    // The save's body carries them as its picks left them, as a read after the save gives them.
    const auto saleSaved = queueRows(QStringLiteral("sale_order"), saleId);
    ASSERT_EQ(saleSaved.size(), 1u);
    const auto savedBody = bounded_json::parse(saleSaved.front().payload.toStdString());
    ASSERT_TRUE(savedBody && savedBody->is_object());
    EXPECT_EQ((*savedBody)["batches"].size(), 2u) << "each batch once";
    expectBatchesAsRead(*savedBody, "sale_batch_items");
    ASSERT_TRUE(waitForTask(sale.deleteSaleOrder(saleId)).has_value());
    const auto saleQueued = queueRows(QStringLiteral("sale_order_delete"), saleId);
    ASSERT_EQ(saleQueued.size(), 1u);
    const auto saleBody = bounded_json::parse(saleQueued.front().payload.toStdString());
    ASSERT_TRUE(saleBody && saleBody->is_object());
    EXPECT_EQ((*saleBody)["sale_batch_items"].size(), 3u);
    EXPECT_EQ((*saleBody)["batches"].size(), 2u) << "each batch once";
    expectBatchesAsRead(*saleBody, "sale_batch_items");
    expectStockAsBefore(beforeSale, "after the sale's deletion");

    // A purchase bill: batch-1 brought in by two lines, a new batch by one.
    const auto beforePurchase = warehouse_stock_sums::summedStock(*database, QStringLiteral("wh-1"), items);
    PurchaseCubit& purchase = purchases();
    const std::vector<PurchaseItemModel> purchaseLines{
        purchaseLine(QStringLiteral("item-a"), 4, 90, QStringLiteral("u-box"), QStringLiteral("pl-1")),
        purchaseLine(QStringLiteral("item-a"), 36, 8, QStringLiteral("u-pcs"), QStringLiteral("pl-2")),
        purchaseLine(QStringLiteral("item-b"), 2, 50, QStringLiteral("u-box"), QStringLiteral("pl-3"))};
    const BatchSelections purchaseRows{
        {QStringLiteral("pl-1"), {pick(QStringLiteral("batch-1"), 4)}},
        {QStringLiteral("pl-2"), {pick(QStringLiteral("batch-pnew"), 24, QStringLiteral("PNEW")), pick(QStringLiteral("batch-1"), 12)}}};
    waitForTask(purchase.createPurchaseOrder({}, purchaseRows, purchaseLines, links({{"pay-out-1", 50}}), {pay(1, 100, QStringLiteral("acc-cash"))},
                                             purchaseHeader(2, 748, QStringLiteral("BDEL-P1"))));
    ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchase.state())) << failureOfPurchase(purchase).toStdString();
    const QString purchaseId = *purchase.lastSavedId();
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), initialBatch[QStringLiteral("batch-1")] + 5);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-pnew")), 2);
    ASSERT_TRUE(waitForTask(purchase.deletePurchaseOrder(purchaseId)).has_value());
    const auto purchaseQueued = queueRows(QStringLiteral("purchase_order_delete"), purchaseId);
    ASSERT_EQ(purchaseQueued.size(), 1u);
    const auto purchaseBody = bounded_json::parse(purchaseQueued.front().payload.toStdString());
    ASSERT_TRUE(purchaseBody && purchaseBody->is_object());
    EXPECT_EQ((*purchaseBody)["batches"].size(), 2u) << "each batch once";
    expectBatchesAsRead(*purchaseBody, "purchase_batch_items");
    // The new batch stays, empty again; the others stand as before the bill.
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-pnew")), 0);
    initialBatch[QStringLiteral("batch-pnew")] = 0;
    expectStockAsBefore(beforePurchase, "after the purchase's deletion");
    // The purchase's batches are written whole: as the tree the outbox built from the records.
    Json built = purchaseTree(*purchaseBody);
    built["deleted_at"] = (*purchaseBody)["deleted_at"];
    EXPECT_EQ(json_text::compact(built), purchaseQueued.front().payload.toStdString());
}
