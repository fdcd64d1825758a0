/*
 * Feeds records in the shape of pulled JSON to the registered handlers and checks what ends up in
 * the local tables. The fixture registers the sync and master data services, and its store() looks
 * a company handler up by key and runs it; the reference pull and the conflict handlers sit in
 * registries of their own and are called directly. Results are read back through the repositories
 * or plain SQL. The checks cover the nested lists of a document, the synced mark of pulled rows
 * and a local change that has not been sent yet.
 */
#include "txn_fixture.h"

#include "api/api_client.h"
#include "repositories/account_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/transaction_type_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_repository.h"
#include "composition/master_data_registrations.h"
#include "composition/sync_services.h"

namespace {

using json = nlohmann::ordered_json;

class CompanyPullTest : public TxnTest {
protected:
    void SetUp() override
    {
        TxnTest::SetUp();
        // The client the sending repositories are built with (nothing is sent here).
        if (!getIt().isRegistered<ApiClient>())
            getIt().registerLazySingleton<ApiClient>([] { return std::make_shared<ApiClient>(); });
        registerSyncServices(getIt());
        // A pulled document is stored through the document stores, the master data's among them.
        registerMasterDataServices(getIt());
        // A pulled document's movements follow its lines.
        if (!getIt().isRegistered<StockTransactionRepository>())
            getIt().registerLazySingleton<StockTransactionRepository>(
                [] { return std::make_shared<StockTransactionRepository>(*getIt().get<AppDatabase>()); });
    }
    // Passes one record to the handler registered under the key and stops at the first match.
    void store(const char* key, const json& record)
    {
        for (const auto& h : CompanyPullRegistry::instance().ordered())
            if (h.key == QString::fromLatin1(key)) {
                h.store(record);
                return;
            }
        // FAIL returns from this helper alone; the calling test goes on, and its own checks still
        // run.
        FAIL() << "no handler for " << key;
    }
};

TEST_F(CompanyPullTest, APulledSaleBringsItsLinesPicksAndLiveCharges)
{
    const json pick = {{"id", "line-1"}, {"sale_id", "s1"}, {"batch_id", "b1"}, {"item_id", "i1"}, {"quantity", 2},
                       {"batch_number", "L1"}, {"item_name", "Rice"}};
    // The same sale line taken from another batch; nothing but the batch id differs.
    json second = pick;
    second["batch_id"] = "b2";
    // Two of the three picks are the same, and the charge c2 arrives already deleted, so the
    // record has more rows than the sale should show afterwards.
    const json record = {
        {"id", "s1"}, {"company_id", "company-1"}, {"type", 2}, {"order_date", "2026-04-01T10:00:00Z"},
        {"customer_id", "p1"}, {"warehouse_id", "w1"}, {"financial_year_id", "fy-1"}, {"created_by", "u"},
        {"created_at", "2026-04-01T10:00:00Z"}, {"version", 3},
        {"sale_items", json::array({{{"id", "line-1"}, {"sale_id", "s1"}, {"product_id", "i1"}, {"unit_id", "u1"},
                                     {"quantity", 2}, {"created_at", "2026-04-01T10:00:00Z"}}})},
        {"sale_item_batches", json::array({pick, second, pick})},
        {"additional_charges", json::array({{{"id", "c1"}, {"name", "Freight"}, {"amount", 10}},
                                            {{"id", "c2"}, {"name", "Old"}, {"amount", 5}, {"deleted_at", "2026-04-02T00:00:00Z"}}})}};
    store("saleUpdated", record);
    EXPECT_EQ(repo<SaleRepository>()->getById(QStringLiteral("s1"))->version, 3);
    EXPECT_EQ(repo<SaleItemRepository>()->getBySaleId(QStringLiteral("s1")).size(), 1u);
    // The picks b1, b2 and b1 again give 2, not 3: the repeated pair of line and batch is stored
    // once.
    EXPECT_EQ(repo<SaleItemBatchRepository>()->getBatchesForSale(QStringLiteral("s1")).size(), 2u);
    const auto charges = repo<SaleAdditionalChargeRepository>()->getBySaleId(QStringLiteral("s1"));
    // An assert, since charges[0] is read next. c2 has a deleted_at and must not be returned.
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].id, QStringLiteral("c1"));
}

TEST_F(CompanyPullTest, AChequeChangedLocallyIsNotOverwrittenAndAPulledOneEndsSynced)
{
    auto cheques = repo<ChequeRepository>();
    const json incoming = {{"id", "ch1"}, {"company_id", "company-1"}, {"transaction_payment_id", "tp"}, {"amount", 10},
                           {"cheque_no", "001"}, {"issue_date", "2026-04-01T00:00:00Z"}, {"account_id", "a"},
                           {"cheque_status", 2}, {"created_at", "2026-04-01T00:00:00Z"}, {"updated_at", "2030-01-01T00:00:00Z"}};
    store("chequeUpdated", incoming);
    // Nothing has been changed here yet, so the pulled cheque has nothing to send. This is the
    // starting point for the local change below.
    EXPECT_TRUE(cheques->getById(QStringLiteral("ch1"))->isSynced);
    cheques->updateStatus(QStringLiteral("ch1"), 3);  // a local change, not yet sent
    json later = incoming;
    // A later date than in the first pull, so the record can't be turned down as a repeat of it;
    // the unsent local change is what has to hold it off.
    later["updated_at"] = "2031-01-01T00:00:00Z";
    store("chequeUpdated", later);
    // 3 is the local status and 2 the pulled one, so a 2 here would mean that the pull wrote over
    // the change.
    EXPECT_EQ(cheques->getById(QStringLiteral("ch1"))->chequeStatus, 3);
}

TEST_F(CompanyPullTest, APulledLedgerRowIsStoredSynced)
{
    // The record itself says is_synced 0, which must not be taken over: a row that comes from a
    // pull has nothing to send back.
    store("transactionUpdated", {{"id", "t1"}, {"company_id", "company-1"}, {"transaction_type_id", "tt"}, {"amount", 5},
                                 {"balance_amount", 5}, {"created_at", "2026-04-01T00:00:00Z"}, {"is_synced", 0}});
    // Plain SQL shows the stored column itself, not what a model makes of it.
    const auto rows = database->customSelect(QStringLiteral("SELECT is_synced AS v FROM transactions WHERE id = ?"), {QStringLiteral("t1")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].readInt(QStringLiteral("v")), 1);
}

}  // namespace

namespace {

TEST_F(CompanyPullTest, TransactionTypesArriveThroughTheReferencePull)
{
    // Transaction types are handled by the reference registry, not the company one that store()
    // searches, so the handler is looked up here.
    const auto handlers = ReferencePullRegistry::instance().ordered();
    const auto it = std::find_if(handlers.begin(), handlers.end(), [](const PullListHandler& h) { return h.key == QStringLiteral("transactionTypes"); });
    // Must hold before the iterator is used on the next line.
    ASSERT_NE(it, handlers.end());
    // The created_at is not a date, and the row has to be stored all the same.
    it->store({{"id", "tt-9"}, {"name", "Payment In"}, {"type", 1}, {"module_type", 9}, {"created_at", "bad"}});
    // "payment" finds the type named "Payment In", so a lookup does not need the full name or its
    // capitals.
    const auto type = repo<TransactionTypeRepository>()->getTransactionType(1, QStringLiteral("payment"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->id, QStringLiteral("tt-9"));
    // The same name under type 3 must give nothing and not fall back to the row stored under type
    // 1.
    EXPECT_FALSE(repo<TransactionTypeRepository>()->getTransactionType(3, QStringLiteral("payment")));
}

TEST_F(CompanyPullTest, AResolvedAccountConflictStoresTheWinnerSynced)
{
    const ConflictTypeHandler* handler = ConflictTypeRegistry::instance().find(QStringLiteral("account"));
    // The handler may be missing and its two functions unset, so all three are checked before they
    // are called.
    ASSERT_TRUE(handler && handler->applyResolved && handler->applySyncSuccess);
    // The winner's JSON still has has_conflict set and holds no version, so the cleared flag and
    // the version 6 checked below can't simply be copied from it.
    handler->applyResolved({{"id", "acc-1"}, {"company_id", "company-1"}, {"type", 1}, {"name", "SBI"}, {"opening_balance", 0},
                            {"initial_balance_date", "2026-04-01T00:00:00Z"}, {"current_balance", 0},
                            {"created_at", "2026-04-01T00:00:00Z"}, {"has_conflict", true}},
                           6);
    // Comes second because applyResolved is what creates acc-1 in this test. The account is read
    // after both calls, so the checks hold for the pair and not for either one alone.
    handler->applySyncSuccess(QStringLiteral("acc-1"), 6);
    const auto account = repo<AccountRepository>()->getById(QStringLiteral("acc-1"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->version, 6);
    EXPECT_FALSE(account->hasConflict);
    EXPECT_TRUE(account->isSynced);
}

}  // namespace
