/*
 * Sets up a signed-in offline shop for document tests, builds the lines, headers, payments, links
 * and batch picks they save, and reads the resulting books back. A test builds its input with the
 * static helpers, saves it through a sale or purchase cubit whose stores come from the shared
 * registry, then calls expectBooksConsistent after each step. That check recomputes stock,
 * batches, ledger balances, account entries and party balances from the detail rows and compares
 * them with the stored totals. It relies on the seed starting from known figures: initialBatch for
 * batches, and zero for parties.
 */
#pragma once

#include "utils/startup_wait.h"
#include "support/document_lines.h"
#include "support/qstring_print.h"
#include "composition/api_registrations.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/batch_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/item_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "db/tables/transaction_types_table.h"
#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "composition/document_stores_lookup.h"
#include "composition/service_locator.h"
#include "services/documents/document_ledger.h"
#include "composition/document_registrations.h"
#include "composition/master_data_registrations.h"
#include "services/order_number_generator.h"
#include "session/session_manager.h"
#include "sync/sync_registry.h"
#include "composition/sync_services.h"
#include "composition/transaction_registrations.h"
#include "support/fresh_state.h"
#include "support/offline_shop.h"
#include "support/shop_seed.h"
#include "support/temp_app_folders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

// A signed-in device with a real encrypted database, the master data a document needs (units
// with a box of 12, a product, a service, two warehouses, batches, a cash and a bank account, a
// customer and a supplier with earlier payments) and the document holders in the registry.
class DocumentTest : public test_support::OfflineShopTest {
protected:
    // Both header builders stamp this id on the documents they make, so sales and purchases of one
    // test fall in the same year.
    static inline const QString kYear = QStringLiteral("fy-1");

    void SetUp() override
    {
        // The shop is opened first because the registrations below work on its registry and the
        // lambda copies its database handle. seed() comes last since it writes through
        // repositories looked up in that registry.
        openShop(QStringLiteral("Test Co"));
        registerTransactionServices(getIt());
        // Registered just when absent, so a registration already made by an earlier call stays in
        // place instead of being made twice.
        if (!getIt().isRegistered<FinancialYearRepository>())
            getIt().registerLazySingleton<FinancialYearRepository>([db = database] { return std::make_shared<FinancialYearRepository>(db); });
        registerDocumentServices(getIt());
        seed();
    }

    void TearDown() override
    {
        // The cubits were built from stores taken out of the registry, so they are released before
        // the shop behind those stores is closed.
        m_sales.reset();
        m_purchases.reset();
        closeShop();
    }

    void seed()
    {
        // One day back, so the seeded rows predate the documents of a test, whose headers and
        // payments are dated at the moment they are built.
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-1);
        // Sale 1..4 -> codes 4, 5, 6, 11; purchase 1..3 -> 1, 2, 3; payments 9, 10.
        test_support::seedDocumentTypes(*database);

        // The short name is the first three letters, so "Pieces" becomes "Pie" while "Box" stays
        // whole.
        for (auto [id, name] : {std::pair{"u-box", "Box"}, std::pair{"u-pcs", "Pieces"}})
            test_support::seedUnit({.id = QString::fromLatin1(id), .name = QString::fromLatin1(name), .shortName = QString::fromLatin1(name).left(3), .createdAt = t0});
        // One primary unit equals 12 secondary ones. A line of 24 in u-pcs therefore counts as 24
        // / 12 = 2 boxes wherever stock is compared in base units.
        test_support::seedUnitConversion({.id = QStringLiteral("conv-1"), .primaryUnitId = QStringLiteral("u-box"), .secondaryUnitId = QStringLiteral("u-pcs"),
                                          .conversationRate = 12, .createdAt = t0});

        // Type 1 makes a product and type 2 a service. All three items share the box unit and its
        // conversion, so a line may be written in boxes or in pieces without further setup.
        auto item = [&](const QString& id, qint64 type) {
            ItemModel i{.id = id, .companyId = kCompany, .itemType = type, .name = id, .serialNo = id + QStringLiteral("-code"),
                        .sellingPrice = 100, .unitId = QStringLiteral("u-box"), .unitConversationId = QStringLiteral("conv-1"),
                        .createdAt = t0};
            repo<ItemRepository>()->insertItem(i);
        };
        item(QStringLiteral("item-a"), 1);
        item(QStringLiteral("item-b"), 1);
        item(QStringLiteral("svc"), 2);

        for (const QString& id : {QStringLiteral("wh-1"), QStringLiteral("wh-2")})
            test_support::seedWarehouse({.id = id, .name = id, .createdAt = t0});
        // Both batches belong to item-a in wh-1, with 50 and 3 boxes. item-b gets no batch, which
        // lets a test move a product without picks.
        for (const auto& [id, qty] : std::vector<std::pair<QString, double>>{{QStringLiteral("batch-1"), 50}, {QStringLiteral("batch-2"), 3}}) {
            BatchModel b{.id = id, .companyId = kCompany, .itemId = QStringLiteral("item-a"), .batchNumber = id.toUpper(), .quantity = qty,
                         .warehouseId = QStringLiteral("wh-1"), .createdAt = t0, .updatedAt = t0};
            repo<BatchRepository>()->insert(b);
            // The starting point for the batch check. A batch seeded without an entry here would
            // be expected to start from 0 and would fail the comparison by its whole opening
            // quantity.
            initialBatch[id] = qty;
        }

        // Neither account is given an opening balance. The account check expects the stored
        // balance to equal the sum of account entries, so an opening amount would need an entry of
        // its own.
        for (auto [id, type] : {std::pair{"acc-cash", 2}, std::pair{"acc-bank", 1}})
            test_support::seedAccount({.id = QString::fromLatin1(id), .type = type, .name = QString::fromLatin1(id), .createdAt = t0});
        // Type 1 is a customer and type 2 a supplier. The balances start at 0 because the party
        // check adds up bills and returns from zero and has no room for an opening balance.
        for (auto [id, type] : {std::pair{"cust-1", 1}, std::pair{"cust-2", 1}, std::pair{"supp-1", 2}})
            test_support::seedParty({.id = QString::fromLatin1(id), .name = QString::fromLatin1(id), .type = type, .totalBalance = 0, .typeOfBalance = 1,
                                     .createdAt = t0});

        // Earlier payments with money left to link (their own party movement happened then).
        auto payment = [&](const QString& id, const QString& typeId, const QString& partyId, qint64 direction, double amount) {
            // The open balance equals the full amount because nothing is linked yet. No payment
            // lines are added either, so the ledger check sees amount less 0 and accepts the row.
            TransactionModel t{.id = id, .companyId = kCompany, .transactionTypeId = typeId, .partyId = partyId,
                               .transactionType = direction, .amount = amount, .balanceAmount = amount, .paymentStatus = 1,
                               .transactionDate = t0, .createdAt = t0};
            repo<TransactionRepository>()->insert(t);
        };
        // Direction 1 is money in and 2 is money out. cust-1 has 500 and 200 left to link, supp-1
        // has 400, so links beyond those figures have no money behind them.
        payment(QStringLiteral("pay-in-1"), QStringLiteral("tt-pin"), QStringLiteral("cust-1"), 1, 500);
        payment(QStringLiteral("pay-in-2"), QStringLiteral("tt-pin"), QStringLiteral("cust-1"), 1, 200);
        payment(QStringLiteral("pay-out-1"), QStringLiteral("tt-pout"), QStringLiteral("supp-1"), 2, 400);
    }

    // --- building documents ---------------------------------------------------------------
    static SaleItemModel saleLine(const QString& item, double qty, double price, const QString& unit = QStringLiteral("u-box"),
                                  std::optional<QString> id = std::nullopt)
    {
        // The optional id matters for lines that pick batches: the picks are keyed by line id, so
        // the line has to carry the same id as its entry in the selections.
        return test_support::untaxedLine<SaleItemModel>(item, qty, price, unit, std::move(id));
    }
    static PurchaseItemModel purchaseLine(const QString& item, double qty, double price, const QString& unit = QStringLiteral("u-box"),
                                          std::optional<QString> id = std::nullopt)
    {
        return test_support::untaxedLine<PurchaseItemModel>(item, qty, price, unit, std::move(id));
    }
    // Type 2 is a cheque, for which ref holds the cheque number. Type 4 marks link halves in the
    // stored rows; a test asks for those through links() instead.
    static TransactionPaymentModel pay(qint64 type, double amount, std::optional<QString> account, std::optional<QString> ref = std::nullopt)
    {
        TransactionPaymentModel p;
        p.paymentType = type;
        p.amount = amount;
        p.accountId = std::move(account);
        p.refNo = std::move(ref);
        p.paymentDate = QDateTime::currentDateTimeUtc();
        // A cheque starts with status 1 and the other types with 2. The cheque's money reaches an
        // account later, when it is deposited, and expectBooksConsistent follows the same rule.
        p.paymentStatus = type == 2 ? 1 : 2;
        return p;
    }
    static Json links(std::initializer_list<std::pair<const char*, double>> entries)
    {
        // For example links({{"pay-in-1", 300}}) gives an array with one object holding
        // transactionId "pay-in-1" and amount 300. An empty list still gives an array, not null.
        Json a = Json::array();
        // Each id is copied into the Json text here, so the character pointer has to stay valid
        // just until this call returns.
        for (const auto& [id, amount] : entries)
            a.push_back(Json{{"transactionId", id}, {"amount", amount}});
        return a;
    }
    static BatchModel pick(const QString& batchId, double qty, const QString& number = {})
    {
        // With no number given, the id in capitals is used: "batch-1" becomes "BATCH-1", the
        // number seed() stored for that batch. The item is fixed to item-a, the one product with
        // seeded batches.
        BatchModel b{.id = batchId, .itemId = QStringLiteral("item-a"), .batchNumber = number.isEmpty() ? batchId.toUpper() : number,
                     .quantity = qty};
        return b;
    }
    SaleModel saleHeader(qint64 type, double total, const QString& number, const QString& customer = QStringLiteral("cust-1"),
                         const QString& warehouse = QStringLiteral("wh-1"))
    {
        auto s = test_support::documentHeader<SaleModel>({kCompany, type, number, QDateTime::currentDateTimeUtc(), warehouse, kUser});
        // A quotation starts as a draft and the other sale types as active. The status is set
        // after the header is built, since it depends on the type that went into it.
        s.status = s.type == DocumentType::quotation ? DocumentStatus::draft : DocumentStatus::active;
        s.customerId = customer;
        // Both totals get the same figure because the lines from saleLine carry no tax. The total
        // is taken as passed and is not checked against the lines, so a test chooses it freely.
        s.totalAmount = s.totalAmountWithTax = total;
        s.financialYearId = kYear;
        return s;
    }
    PurchaseModel purchaseHeader(qint64 type, double total, const QString& number, const QString& vendor = QStringLiteral("supp-1"),
                                 const QString& warehouse = QStringLiteral("wh-1"))
    {
        // Unlike the sale header, the status is left as documentHeader set it.
        auto p = test_support::documentHeader<PurchaseModel>({kCompany, type, number, QDateTime::currentDateTimeUtc(), warehouse, kUser});
        p.vendorId = vendor;
        p.totalAmount = p.totalAmountWithTax = total;
        p.financialYearId = kYear;
        return p;
    }

    // One sale and one purchase holder for the test, made when first asked for.
    SaleCubit& sales()
    {
        // The holder is kept for the rest of the test, so its state carries over from one call to
        // the next. A test that wants a fresh state builds its own cubit from the same stores.
        if (!m_sales)
            m_sales = std::make_unique<SaleCubit>(documentHolderStoresOf(getIt()));
        return *m_sales;
    }
    PurchaseCubit& purchases()
    {
        if (!m_purchases)
            m_purchases = std::make_unique<PurchaseCubit>(documentHolderStoresOf(getIt()));
        return *m_purchases;
    }

    template <typename C>
    static QString failureOf(const C& cubit)
    {
        // Gives the error text while the cubit's state is a failure and an empty string otherwise.
        // The tests stream it into assertion messages, where it explains why a save did not
        // succeed.
        if (const auto* f = std::get_if<SaleFailure>(&cubit.state()))
            return f->error;
        return {};
    }
    static QString failureOfPurchase(const PurchaseCubit& cubit)
    {
        // The purchase side has a failure type of its own, so it needs a separate method beside
        // the template above.
        if (const auto* f = std::get_if<PurchaseFailure>(&cubit.state()))
            return f->error;
        return {};
    }

    // --- reading the books ------------------------------------------------------------------
    std::vector<db::ResultRow> rows(const QString& sql, const std::vector<db::SqlValue>& args = {})
    {
        // The values in args fill the question marks of the statement in order.
        return database->customSelect(sql, args);
    }
    double scalar(const QString& sql, const std::vector<db::SqlValue>& args = {})
    {
        const auto r = rows(sql, args);
        // Reads the first column of the first row. No rows gives 0, so a mistyped condition looks
        // the same as a true zero.
        return r.empty() ? 0.0 : db::realFromSql(r.front().values().front());
    }
    double stockOf(const QString& item, const QString& warehouse)
    {
        // A missing stock row and a row with 0 both read as 0 here. expectBooksConsistent is the
        // place where the two are told apart by their movements.
        return scalar(QStringLiteral("SELECT COALESCE(SUM(available_quantity), 0) FROM warehouses_items WHERE item_id = ? AND warehouse_id = ? AND deleted_at IS NULL"),
                      {db::toSql(item), db::toSql(warehouse)});
    }
    // The result is dereferenced without a check, so the batch must exist. The same holds for the
    // party and account readers below.
    double batchOf(const QString& id) { return repo<BatchRepository>()->getById(id)->quantity; }
    double partyBalance(const QString& id)
    {
        const auto p = repo<PartyRepository>()->getById(id);
        // The stored balance has its sign in a separate field: type 2 turns it negative, so 650
        // with type 2 reads as -650. This gives one signed number that can be compared with the
        // sum of ledger directions.
        const double v = p->totalBalance.value_or(0);
        return p->typeOfBalance == 2 ? -v : v;
    }
    double accountBalance(const QString& id) { return repo<AccountRepository>()->getById(id)->currentBalance; }
    int queueRows(const QString& type = {})
    {
        int n = 0;
        // An empty type counts the whole queue. The condition groups as (empty or same type) ? 1 :
        // 0, so each matching row adds one.
        for (const auto& r : repo<SyncQueueRepository>()->getAll())
            n += type.isEmpty() || r.type == type ? 1 : 0;
        return n;
    }

    // Every invariant of the books, checked over the whole database.
    void expectBooksConsistent(const char* where)
    {
        // Adds the step name to each failure reported below, which tells apart several calls from
        // one test.
        SCOPED_TRACE(where);
        // Per-warehouse stock = the live stock-moving movements in base units.
        std::map<std::pair<QString, QString>, double> expected;
        // The same conversion code the documents use turns movements into base units, so lines
        // written in boxes and in pieces can be added up together.
        const DocumentStores stores = documentStoresOf(getIt());
        ItemCache cache(stores.items, QStringLiteral("[Test]"));
        DocumentStock stock(cache, stores);
        for (const auto& r : rows(QStringLiteral("SELECT id FROM stock_transaction WHERE deleted_at IS NULL"))) {
            const auto m = repo<StockTransactionRepository>()->getStockTransactionById(r.readText(QStringLiteral("id")));
            // A failed ASSERT leaves just this method. The calling test goes on, with the
            // remaining checks of this call skipped.
            ASSERT_TRUE(m.has_value());
            // Movements of types that do not touch stock are recorded too, for example by
            // documents that only reserve or announce goods, and must not enter the sum.
            if (!StockTransactionRepository::movesStock(m->transactionType))
                continue;
            const double q = stock.baseQuantity(*m);
            expected[{m->itemId, m->warehouseId}] += m->type == QLatin1String("in") ? q : -q;
        }
        for (const auto& r : rows(QStringLiteral("SELECT item_id, warehouse_id, available_quantity FROM warehouses_items WHERE deleted_at IS NULL"))) {
            const auto key = std::make_pair(r.readText(QStringLiteral("item_id")), r.readText(QStringLiteral("warehouse_id")));
            // Looking up a missing key yields 0, so a stock row without any movement has to hold
            // 0.
            EXPECT_NEAR(r.readReal(QStringLiteral("available_quantity")), expected[key], 1e-6)
                << "stock of " << key.first.toStdString() << " in " << key.second.toStdString();
            // Removing the matched pairs leaves those that have movements but no live stock row.
            // They pass below if their movements cancel out, such as 2 in and 2 out.
            expected.erase(key);
        }
        for (const auto& [key, q] : expected)
            EXPECT_NEAR(q, 0.0, 1e-6) << "no stock row for " << key.first.toStdString();

        // Batches = initial quantity less live sale-bill picks plus sale-return picks plus
        // purchase-bill rows less purchase-return rows.
        std::map<QString, double> batch = initialBatch;
        // Both the pick and its document must be live, so deleting either takes its effect out of
        // the expected quantity.
        for (const auto& r : rows(QStringLiteral("SELECT b.batch_id, b.quantity, s.type FROM sale_item_batches b JOIN sales s ON s.id = b.sale_id "
                                                 "WHERE b.deleted_at IS NULL AND s.deleted_at IS NULL"))) {
            const qint64 t = r.readInt(QStringLiteral("type"));
            // Type 2 takes out and type 3 puts back; orders and quotations count 0 although they
            // may hold picks. From 50, a purchase bill of 10 and a sale bill of 2 leave 50 + 10 -
            // 2 = 58.
            batch[r.readText(QStringLiteral("batch_id"))] += (t == 2 ? -1 : t == 3 ? 1 : 0) * r.readReal(QStringLiteral("quantity"));
        }
        for (const auto& r : rows(QStringLiteral("SELECT b.batch_id, b.quantity, p.type FROM purchase_item_batches b JOIN purchases p ON p.id = b.purchase_id "
                                                 "WHERE b.deleted_at IS NULL AND p.deleted_at IS NULL"))) {
            const qint64 t = r.readInt(QStringLiteral("type"));
            batch[r.readText(QStringLiteral("batch_id"))] += (t == 2 ? 1 : t == 3 ? -1 : 0) * r.readReal(QStringLiteral("quantity"));
        }
        // A batch that is not in initialBatch starts from 0 here, so its quantity has to come
        // wholly from document rows.
        for (const auto& r : rows(QStringLiteral("SELECT id, quantity FROM batches WHERE deleted_at IS NULL")))
            EXPECT_NEAR(r.readReal(QStringLiteral("quantity")), batch[r.readText(QStringLiteral("id"))], 1e-6)
                << "batch " << r.readText(QStringLiteral("id")).toStdString();

        // Ledger balances, links and account entries.
        for (const auto& t : rows(QStringLiteral("SELECT t.id, t.amount, t.balance_amount, t.sale_id, t.purchase_id, "
                                                 "COALESCE(s.status, p.status) AS doc_status, COALESCE(s.type, p.type) AS doc_type "
                                                 "FROM transactions t LEFT JOIN sales s ON s.id = t.sale_id LEFT JOIN purchases p ON p.id = t.purchase_id "
                                                 "WHERE t.deleted_at IS NULL"))) {
            const QString id = t.readText(QStringLiteral("id"));
            const bool document = !t.isNull(QStringLiteral("sale_id")) || !t.isNull(QStringLiteral("purchase_id"));
            double lines = 0.0;
            std::map<QString, double> byAccount;
            for (const auto& l : repo<TransactionPaymentRepository>()->listByTransaction(id)) {
                // Links count on both sides, on the bill and on the payment it draws from. With
                // 300 linked, a bill has 300 less to pay and pay-in-1 has 500 - 300 = 200 left.
                if (l.paymentType == 4) {
                    lines += l.amount;
                    // The other half exists with the same amount.
                    bool mirrored = false;
                    // The mirror must be a link line on the other transaction that points back to
                    // this one with the same amount. Without the way back, deleting one side would
                    // leave the other's balance short.
                    for (const auto& o : repo<TransactionPaymentRepository>()->listByTransaction(l.paymentTransactionId.value_or(QString())))
                        mirrored = mirrored || (o.paymentType == 4 && o.paymentTransactionId == id && std::abs(o.amount - l.amount) < 1e-6);
                    EXPECT_TRUE(mirrored) << "link half without its mirror on " << id.toStdString();
                    continue;
                }
                // Direct money lines lower the open balance of a document but not of a plain
                // payment, whose amount is that money already. A bounced cheque settles nothing,
                // so its amount stays open.
                if (document && !DocumentLedger::isBouncedCheque(*repo<ChequeRepository>(), l))
                    lines += l.amount;
                // Amounts are added per account because two lines may go to the same one, such as
                // cash of 200 and 150 giving a single expected 350.
                if (l.paymentType != 2 && l.accountId)
                    byAccount[*l.accountId] += l.amount;
                // A deposited cheque has its deposit on the account it went into.
                if (l.paymentType == 2 && l.id)
                    if (const auto c = repo<ChequeRepository>()->getByTransactionPaymentId(*l.id); c && c->chequeStatus == 2 && !c->accountId.isEmpty())
                        byAccount[c->accountId] += l.amount;
            }
            // Example: a bill of 1000 with 350 in money and 300 linked has lines of 650 and must
            // show 350 open.
            EXPECT_NEAR(t.readReal(QStringLiteral("balance_amount")), t.readReal(QStringLiteral("amount")) - lines, 1e-6)
                << "ledger balance of " << id.toStdString();
            // An order (type 1) with status 2 is left out of the account comparison. Its ledger
            // balance has been checked above all the same.
            const bool convertedOrder = t.readInt(QStringLiteral("doc_type")) == 1 && t.readInt(QStringLiteral("doc_status")) == 2;
            if (!document || convertedOrder)
                continue;
            std::map<QString, double> entries;
            for (const auto& e : repo<AccountTransactionRepository>()->getByTransactionId(id))
                entries[e.accountId] += e.amount;
            // The sizes are compared before the loop, because looking up a missing account in
            // entries adds it with 0. The size check also catches an entry on an account no
            // payment line names.
            EXPECT_EQ(entries.size(), byAccount.size()) << "account entries of " << id.toStdString();
            for (const auto& [acc, amount] : byAccount)
                EXPECT_NEAR(entries[acc], amount, 1e-6) << "entry of " << acc.toStdString();
        }
        for (const auto& a : rows(QStringLiteral("SELECT id, current_balance FROM accounts WHERE deleted_at IS NULL"))) {
            // Type 1 entries add and the others subtract. Deleted entries are left out, so
            // removing a document has to bring the stored balance back as well.
            const double sum = scalar(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN type = 1 THEN amount ELSE -amount END), 0) FROM account_transactions "
                                                     "WHERE account_id = ? AND deleted_at IS NULL"),
                                      {db::toSql(a.readText(QStringLiteral("id")))});
            EXPECT_NEAR(a.readReal(QStringLiteral("current_balance")), sum, 1e-6) << "account " << a.readText(QStringLiteral("id")).toStdString();
        }

        // Party balances: each live bill or return moves its party by its amount less the money
        // paid with it (a bounced cheque paid nothing), in its ledger direction.
        for (const QString& party : {QStringLiteral("cust-1"), QStringLiteral("cust-2"), QStringLiteral("supp-1")}) {
            double owed = 0.0;
            // The type filter keeps bills and returns. Orders and quotations do not move a party,
            // and plain payments drop out because their document type is null.
            for (const auto& t : rows(QStringLiteral("SELECT t.id, t.amount, t.transaction_type FROM transactions t "
                                                     "LEFT JOIN sales s ON s.id = t.sale_id LEFT JOIN purchases p ON p.id = t.purchase_id "
                                                     "WHERE t.deleted_at IS NULL AND t.party_id = ? AND COALESCE(s.type, p.type) IN (2, 3)"),
                                      {db::toSql(party)})) {
                double paid = 0.0;
                for (const auto& l : repo<TransactionPaymentRepository>()->listByTransaction(t.readText(QStringLiteral("id"))))
                    if (l.paymentType != 4 && !DocumentLedger::isBouncedCheque(*repo<ChequeRepository>(), l))
                        paid += l.amount;
                const double amount = t.readReal(QStringLiteral("amount")) - paid;
                owed += t.readInt(QStringLiteral("transaction_type")) == 1 ? amount : -amount;
            }
            EXPECT_NEAR(partyBalance(party), owed, 1e-6) << "party " << party.toStdString();
        }

        // Every live or deleted document has a queue row of its own.
        for (const auto& r : rows(QStringLiteral("SELECT id FROM sales UNION ALL SELECT id FROM purchases"))) {
            const QString id = r.readText(QStringLiteral("id"));
            bool queued = false;
            // The search text includes the quotes around the key, so "sale_id" does not match, and
            // the closing quote stops one id from matching a longer one. It relies on payloads
            // written without spaces after the colon.
            for (const auto& q : repo<SyncQueueRepository>()->getAll())
                queued = queued || q.payload.contains(QStringLiteral("\"id\":\"") + id + QLatin1Char('"'));
            EXPECT_TRUE(queued) << "no queue row for " << id.toStdString();
        }
    }

    // Constructed with the fixture before SetUp opens the shop, and destroyed after TearDown has
    // closed it.
    TempAppFolders folders;
    std::map<QString, double> initialBatch;

private:
    std::unique_ptr<SaleCubit> m_sales;
    std::unique_ptr<PurchaseCubit> m_purchases;
};
