#include "txn_fixture.h"

#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "db/tables/accounts_table.h"
#include "db/tables/transactions_table.h"
#include "support/stored_columns.h"
#include "support/texts_of.h"

#include <algorithm>
#include <set>

namespace {

class MoneyRecordsTest : public TxnTest {
protected:
    TransactionModel ledger(const QString& id, const QString& type, double amount, double balance, QDateTime date = at(1))
    {
        TransactionModel t = ledgerRow(id, type, amount, balance, date);
        t.transactionDate = date;
        t.partyId = QStringLiteral("p1");
        t.receiptNo = id;
        return t;
    }

    ExpenseModel expense(const QString& id, QDateTime date, const QString& category = QStringLiteral("cat"))
    {
        ExpenseModel e;
        e.id = id;
        e.companyId = kCompany;
        e.financialYearId = kYear;
        e.expenseNo = QStringLiteral("EXP-") + id;
        e.expenseDate = date;
        e.expenseCategoryId = category;
        e.title = QStringLiteral("Rent");
        e.amount = e.totalAmount = 1500;
        e.createdBy = kUser;
        e.createdAt = date;
        return e;
    }

    double storedBalance(const QString& accountId)
    {
        auto& a = database->accounts();
        return database->select(a).where(a.id().equals(accountId)).getSingle().currentBalance;
    }
};

TEST_F(MoneyRecordsTest, ALocalUpsertStaysUnsyncedUntilTheServerAccepts)
{
    addType(QStringLiteral("pay-in"), QStringLiteral("Payment In"), 9);
    auto tr = repo<TransactionRepository>();
    auto lines = repo<TransactionPaymentRepository>();
    tr->insert(ledger(QStringLiteral("t1"), QStringLiteral("pay-in"), 100, 100));
    tr->upsert(ledger(QStringLiteral("t1"), QStringLiteral("pay-in"), 120, 0));
    EXPECT_FALSE(tr->getById(QStringLiteral("t1"))->isSynced);
    EXPECT_EQ(tr->getById(QStringLiteral("t1"))->typeName, QStringLiteral("Payment In"));
    tr->upsert(ledger(QStringLiteral("t1"), QStringLiteral("pay-in"), 120, 0).copyWith({.isSynced = true}));  // a pulled copy
    EXPECT_TRUE(tr->getById(QStringLiteral("t1"))->isSynced);

    TransactionPaymentModel line{.id = QStringLiteral("l1"), .transactionId = QStringLiteral("t1"), .amount = 120, .paymentDate = at(1),
                                 .createdAt = at(1)};
    lines->upsert(line);
    lines->upsert(line.copyWith({.amount = 130.0}));
    EXPECT_FALSE(lines->getById(QStringLiteral("l1"))->isSynced);
    lines->markPaymentSynced(QStringLiteral("l1"));
    EXPECT_TRUE(lines->getById(QStringLiteral("l1"))->isSynced);
}

TEST_F(MoneyRecordsTest, LinesInsertedTogetherAreStoredAsAnInsertOfEachStoresThemInTheirOrder)
{
    auto lines = repo<TransactionPaymentRepository>();
    // A link's two halves (no account, an empty reference) and a bank line with its account.
    const auto line = [](const QString& id, qint64 type, const QString& on, std::optional<QString> other, std::optional<QString> account) {
        TransactionPaymentModel l;
        l.id = id;
        l.transactionId = on;
        l.paymentTransactionId = std::move(other);
        l.accountId = std::move(account);
        l.paymentType = type;
        l.amount = 50.25;
        l.refNo = QString();
        l.paymentDate = at(2);
        l.paymentStatus = 2;
        l.createdAt = at(2);
        l.updatedAt = at(2);
        return l;
    };
    const auto three = [&](const QString& prefix) {
        return std::vector<TransactionPaymentModel>{line(prefix + QStringLiteral("-a"), 4, QStringLiteral("pay"), QStringLiteral("bill"), std::nullopt),
                                                    line(prefix + QStringLiteral("-b"), 4, QStringLiteral("bill"), QStringLiteral("pay"), std::nullopt),
                                                    line(prefix + QStringLiteral("-c"), 3, QStringLiteral("bill"), std::nullopt, QStringLiteral("acc"))};
    };
    for (const auto& l : three(QStringLiteral("one")))
        lines->insert(l);
    database->transaction([&] { lines->insertAll(three(QStringLiteral("all"))); });

    std::vector<qint64> rowids;
    for (const QString end : {QStringLiteral("-a"), QStringLiteral("-b"), QStringLiteral("-c")}) {
        auto one = test_support::storedColumns(*database, QStringLiteral("transaction_payments"), QStringLiteral("one") + end);
        auto all = test_support::storedColumns(*database, QStringLiteral("transaction_payments"), QStringLiteral("all") + end);
        ASSERT_FALSE(all.empty()) << qPrintable(end);
        one.erase(QStringLiteral("id"));
        all.erase(QStringLiteral("id"));
        EXPECT_EQ(one, all) << qPrintable(end);
        rowids.push_back(database->customSelect(QStringLiteral("SELECT rowid FROM transaction_payments WHERE id = ?"),
                                                {db::toSql(QStringLiteral("all") + end)})
                             .front()
                             .readInt(QStringLiteral("rowid")));
    }
    EXPECT_TRUE(std::is_sorted(rowids.begin(), rowids.end()));
}

TEST_F(MoneyRecordsTest, AStoredBalanceIsWhatTheWholeRowUpsertStoresAndAMissingRowGoesInWhole)
{
    addType(QStringLiteral("pay-in"), QStringLiteral("Payment In"), 9);
    auto tr = repo<TransactionRepository>();
    // Two like payments: one moved through storeBalance, its twin through upsert of the whole row.
    for (const QString id : {QStringLiteral("t1"), QStringLiteral("t2")}) {
        TransactionModel t = ledger(id, QStringLiteral("pay-in"), 500, 500);
        t.receiptNo = QStringLiteral("REC-7");
        t.details = QStringLiteral("Advance for April");
        t.isSynced = true;
        tr->insert(t);
    }
    const auto before = test_support::storedColumns(*database, QStringLiteral("transactions"), QStringLiteral("t1"));
    const auto moved = [&](const QString& id) {
        TransactionModel t = *tr->getById(id);
        t.balanceAmount = 180;
        t.paymentStatus = 2;
        t.updatedAt = at(3);
        t.isSynced = false;
        return t;
    };
    tr->storeBalance(moved(QStringLiteral("t1")));
    tr->upsert(moved(QStringLiteral("t2")));

    auto one = test_support::storedColumns(*database, QStringLiteral("transactions"), QStringLiteral("t1"));
    auto twin = test_support::storedColumns(*database, QStringLiteral("transactions"), QStringLiteral("t2"));
    ASSERT_EQ(one.size(), before.size());
    const std::set<QString> written{QStringLiteral("balance_amount"), QStringLiteral("payment_status"), QStringLiteral("is_synced"),
                                    QStringLiteral("updated_at")};
    for (const auto& [column, value] : before)
        if (!written.count(column))
            EXPECT_EQ(one.at(column), value) << qPrintable(column);
    // Stamped now, both (to the second, so they may differ by one).
    EXPECT_NE(one.at(QStringLiteral("updated_at")), before.at(QStringLiteral("updated_at")));
    for (auto* row : {&one, &twin})
        for (const QString column : {QStringLiteral("id"), QStringLiteral("updated_at")})
            row->erase(column);
    EXPECT_EQ(one, twin);
    EXPECT_DOUBLE_EQ(tr->getById(QStringLiteral("t1"))->balanceAmount, 180);

    // No stored row: the model goes in whole.
    TransactionModel missing = ledger(QStringLiteral("t3"), QStringLiteral("pay-in"), 90, 40);
    tr->storeBalance(missing);
    const auto stored = tr->getById(QStringLiteral("t3"));
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->amount, 90);
    EXPECT_DOUBLE_EQ(stored->balanceAmount, 40);
    EXPECT_EQ(stored->receiptNo, QStringLiteral("t3"));
}

TEST_F(MoneyRecordsTest, PaymentListPagesCountsAndTotals)
{
    addType(QStringLiteral("pay-in"), QStringLiteral("Payment In"), 9);
    addType(QStringLiteral("bill"), QStringLiteral("Sale Bill"), 5);
    addParty(QStringLiteral("p1"), QStringLiteral("Ravi"), QStringLiteral("Ravi & Sons"));
    auto tr = repo<TransactionRepository>();
    for (int i = 1; i <= 17; ++i)
        tr->insert(ledger(QStringLiteral("pay%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("pay-in"), 10, 0, at(i)));
    tr->insert(ledger(QStringLiteral("bill1"), QStringLiteral("bill"), 500, 500, at(3)));
    tr->insert(ledger(QStringLiteral("gone"), QStringLiteral("pay-in"), 99, 0, at(3)).copyWith({.deletedAt = std::optional(at(4))}));

    PaymentListFilter f;
    f.companyId = kCompany;
    f.transactionTypeIds = {QStringLiteral("pay-in")};
    EXPECT_EQ(tr->getPaymentsCount(f), 17);
    EXPECT_DOUBLE_EQ(tr->getPaymentsFigures(f).total, 170);
    EXPECT_EQ(tr->getPaymentsFigures(f).count, 17);
    const auto page2 = tr->getPaymentsPaginated(f, 2);
    ASSERT_EQ(page2.size(), 2u);
    EXPECT_EQ(page2[0].id, QStringLiteral("pay02"));
    EXPECT_EQ(page2[0].partyBusinessName, QStringLiteral("Ravi & Sons"));
    f.searchText = QStringLiteral("sons");
    f.fromDate = at(16, 0);
    EXPECT_EQ(tr->getPaymentsCount(f), 2);
    f.transactionTypeIds.clear();
    EXPECT_TRUE(tr->getPaymentsPaginated(f, 1).empty());
    EXPECT_EQ(tr->getPaymentsCount(f), 0);

    int fired = 0;
    PaymentListFilter live;
    live.companyId = kCompany;
    live.transactionTypeIds = {QStringLiteral("pay-in")};
    std::size_t last = 0;
    auto sub = tr->watchRecentPayments(live, [&](const std::vector<TransactionModel>& rows) { ++fired; last = rows.size(); });
    tr->softDelete(QStringLiteral("pay01"));
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(last, 15u);
}

TEST_F(MoneyRecordsTest, PartyLedgerLeavesOutConvertedOrdersAndTheLinkListKeepsToTheNamedTypes)
{
    addType(QStringLiteral("order"), QStringLiteral("Sale Order"), 4);
    addType(QStringLiteral("bill"), QStringLiteral("Sale Bill"), 5);
    addType(QStringLiteral("opening"), QStringLiteral("Opening"), 7);
    SaleModel order;
    order.id = QStringLiteral("so");
    order.companyId = kCompany;
    order.type = DocumentType::order;
    order.status = DocumentStatus::completed;
    order.orderDate = order.createdAt = at(1);
    order.financialYearId = kYear;
    repo<SaleRepository>()->insert(order);
    auto tr = repo<TransactionRepository>();
    tr->insert(ledger(QStringLiteral("t-order"), QStringLiteral("order"), 100, 100, at(1)).copyWith({.saleId = std::optional<QString>(QStringLiteral("so"))}));
    tr->insert(ledger(QStringLiteral("t-bill"), QStringLiteral("bill"), 12.5, 12.5, at(2)));
    tr->insert(ledger(QStringLiteral("t-open"), QStringLiteral("opening"), 300, 300, at(3)));
    tr->insert(ledger(QStringLiteral("t-paid"), QStringLiteral("bill"), 80, 0, at(4)));

    QStringList history;
    for (const auto& t : tr->listByParty(QStringLiteral("p1")))
        history << *t.id;
    EXPECT_EQ(history, (QStringList{"t-paid", "t-open", "t-bill"}));
    EXPECT_EQ(tr->searchByParty(QStringLiteral("p1"), QStringLiteral("12.50")).size(), 1u);
    EXPECT_EQ(tr->searchByParty(QStringLiteral("p1"), QStringLiteral("SALE bill")).size(), 2u);
    EXPECT_EQ(tr->searchByParty(QStringLiteral("p1"), QStringLiteral("   ")).size(), 3u);
    EXPECT_EQ(tr->getOpeningBalanceByParty(QStringLiteral("p1"))->id, QStringLiteral("t-open"));

    auto idsOf = [](const std::vector<TransactionModel>& rows) {
        QStringList out = test_support::textsOf(rows, [](const TransactionModel& t) { return *t.id; });
        out.sort();
        return out;
    };
    // Without an exception id the named types still restrict the list.
    EXPECT_EQ(idsOf(tr->listByTransactionTypes({QStringLiteral("bill")}, QStringLiteral("p1"))), (QStringList{"t-bill"}));
    EXPECT_EQ(idsOf(tr->listByTransactionTypes({QStringLiteral("bill")}, QStringLiteral("p1"), std::nullopt, QStringLiteral("t-open"))),
              (QStringList{"t-bill", "t-open"}));
    EXPECT_TRUE(tr->listByTransactionTypes({QStringLiteral("bill")}, QStringLiteral("p1"), QStringLiteral("t-bill")).empty());
    EXPECT_TRUE(tr->listByTransactionTypes({}, QStringLiteral("p1")).empty());
}

TEST_F(MoneyRecordsTest, EveryEntryWriteKeepsTheCachedBalanceAndAFailedRecomputeIsRaised)
{
    auto accounts = repo<AccountRepository>();
    auto entries = repo<AccountTransactionRepository>();
    accounts->insert(account(QStringLiteral("bank")).copyWith({.isSynced = true}));
    accounts->insert(account(QStringLiteral("cash"), 2));
    entries->insert(entry(QStringLiteral("e1"), QStringLiteral("bank"), 1, 500, at(1)));
    entries->insert(entry(QStringLiteral("e2"), QStringLiteral("bank"), 2, 200, at(2)));
    entries->insert(entry(QStringLiteral("e3"), QStringLiteral("bank"), 1, 100, at(3)));
    entries->softDelete(QStringLiteral("e3"));
    EXPECT_DOUBLE_EQ(storedBalance(QStringLiteral("bank")), 300);
    EXPECT_FALSE(accounts->getById(QStringLiteral("bank"))->isSynced);

    entries->insert(entry(QStringLiteral("e4"), QStringLiteral("bank"), 1, 50, at(4), QStringLiteral("t9")));
    entries->insert(entry(QStringLiteral("e5"), QStringLiteral("cash"), 1, 70, at(4), QStringLiteral("t9")));
    EXPECT_DOUBLE_EQ(storedBalance(QStringLiteral("cash")), 70);
    entries->deleteByTransactionId(QStringLiteral("t9"));
    EXPECT_DOUBLE_EQ(storedBalance(QStringLiteral("bank")), 300);
    EXPECT_DOUBLE_EQ(storedBalance(QStringLiteral("cash")), 0);

    // An entry on an account that does not exist: the recompute fails and the caller hears it,
    // so its transaction rolls the entry back.
    EXPECT_THROW(database->transaction([&] { entries->insert(entry(QStringLiteral("e6"), QStringLiteral("nowhere"), 1, 5, at(5))); }),
                 std::runtime_error);
    EXPECT_FALSE(entries->getById(QStringLiteral("e6")));
    EXPECT_THROW(accounts->setBalance(QStringLiteral("nowhere"), 1), std::runtime_error);
}

// A transaction's entries come newest first, equal dates in the order of the transaction's index
// (as the statement's own sort gives them); the other transaction's and the deleted ones stay out.
TEST_F(MoneyRecordsTest, ATransactionsEntriesComeNewestFirstWithEqualDatesInTheirStoredOrder)
{
    auto accounts = repo<AccountRepository>();
    auto entries = repo<AccountTransactionRepository>();
    accounts->insert(account(QStringLiteral("bank")));
    accounts->insert(account(QStringLiteral("cash"), 2));
    const struct {
        const char* id;
        const char* account;
        int day;
        const char* txn;
    } cases[] = {
        {"e-c", "bank", 2, "t1"}, {"e-a", "cash", 4, "t1"}, {"e-b", "bank", 4, "t1"}, {"e-d", "cash", 1, "t1"},
        {"e-e", "bank", 2, "t1"}, {"e-x", "bank", 9, "t2"}, {"e-z", "cash", 4, "t1"},
    };
    for (const auto& c : cases)
        entries->insert(entry(QString::fromLatin1(c.id), QString::fromLatin1(c.account), 1, 10, at(c.day), QString::fromLatin1(c.txn)));
    entries->softDelete(QStringLiteral("e-z"));

    const auto sqlOrder = [&] {
        QStringList ids;
        for (const auto& r : database->customSelect(QStringLiteral("SELECT id FROM account_transactions INDEXED BY idx_account_transactions_transaction_id "
                                                                   "WHERE transaction_id = 't1' AND deleted_at IS NULL ORDER BY date DESC")))
            ids << r.readText(QStringLiteral("id"));
        return ids;
    };
    QStringList got;
    for (const auto& e : entries->getByTransactionId(QStringLiteral("t1")))
        got << e.id.value_or(QString());
    EXPECT_EQ(got, sqlOrder());
    EXPECT_EQ(got, (QStringList{QStringLiteral("e-a"), QStringLiteral("e-b"), QStringLiteral("e-c"), QStringLiteral("e-e"), QStringLiteral("e-d")}));

    // Their removal recomputes both accounts.
    entries->deleteByTransactionId(QStringLiteral("t1"));
    EXPECT_DOUBLE_EQ(storedBalance(QStringLiteral("bank")), 10);
    EXPECT_DOUBLE_EQ(storedBalance(QStringLiteral("cash")), 0);
    EXPECT_TRUE(entries->getByTransactionId(QStringLiteral("t1")).empty());
}

TEST_F(MoneyRecordsTest, StatementRunsTheBalanceOverTheWholeHistory)
{
    addType(QStringLiteral("pay-out"), QStringLiteral("Payment Out"), 10);
    repo<AccountRepository>()->insert(account(QStringLiteral("bank")));
    auto tr = repo<TransactionRepository>();
    tr->insert(ledger(QStringLiteral("rcpt"), QStringLiteral("pay-out"), 500, 0, at(2)));
    tr->insert(ledger(QStringLiteral("pay"), QStringLiteral("pay-out"), 300, 0, at(5)));
    auto entries = repo<AccountTransactionRepository>();
    entries->insert(entry(QStringLiteral("ob"), QStringLiteral("bank"), 1, 1000, at(1), std::nullopt, QStringLiteral("Opening Balance")));
    entries->insert(entry(QStringLiteral("in"), QStringLiteral("bank"), 1, 500, at(2), QStringLiteral("rcpt")));
    entries->insert(entry(QStringLiteral("out"), QStringLiteral("bank"), 2, 300, at(5, 23, 59, 59), QStringLiteral("pay")));
    entries->insert(entry(QStringLiteral("rent"), QStringLiteral("bank"), 2, 1500, at(6), std::nullopt, QStringLiteral("Expense: Rent")));
    auto e = ExpenseModel();
    e = [&] {
        ExpenseModel x;
        x.id = QStringLiteral("x1");
        x.companyId = kCompany;
        x.financialYearId = kYear;
        x.expenseNo = QStringLiteral("EXP-1");
        x.expenseDate = at(6);
        x.expenseCategoryId = QStringLiteral("cat");
        x.accountId = QStringLiteral("bank");
        x.title = QStringLiteral("Rent");
        x.amount = x.totalAmount = 1500;
        x.createdBy = kUser;
        x.createdAt = at(6);
        return x;
    }();
    repo<ExpenseRepository>()->insertExpense(e);

    const auto period = entries->getAllForExportByAccountId(QStringLiteral("bank"), at(5, 12), at(5, 0));
    ASSERT_EQ(period.size(), 1u);  // the to-date covers its whole day
    EXPECT_DOUBLE_EQ(period[0].balance, 1200);
    EXPECT_FALSE(period[0].referenceType);
    EXPECT_EQ(period[0].referenceNo, QStringLiteral("pay"));
    const auto all = entries->getAllForExportByAccountId(QStringLiteral("bank"), std::nullopt, std::nullopt);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].referenceType, QStringLiteral("Expense"));
    EXPECT_EQ(all[0].referenceNo, QStringLiteral("EXP-1"));
    EXPECT_DOUBLE_EQ(all[0].balance, -300);

    EXPECT_EQ(entries->getTotalCountByAccountId(QStringLiteral("bank"), std::nullopt, std::nullopt), 4);
    const auto page = entries->getPaginatedByAccountId(QStringLiteral("bank"), std::nullopt, 1, 3, std::nullopt);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].id, QStringLiteral("ob"));
    EXPECT_EQ(entries->getOpeningBalances(QStringLiteral("bank")).size(), 1u);  // found by its narration
    EXPECT_EQ(AccountTransactionRepository::expenseKey(QStringLiteral("Expense: Rent"), 1500), QStringLiteral("Expense: Rent|1500.00"));
}

// The statement's count is the number of entries its pages list, whatever the documents behind
// them: a converted order's entries are left out, every other entry counts, in every period.
TEST_F(MoneyRecordsTest, StatementCountMatchesItsRowsAcrossDocumentsAndPeriods)
{
    addType(QStringLiteral("pay-in"), QStringLiteral("Payment In"), 9);
    repo<AccountRepository>()->insert(account(QStringLiteral("cash"), 2));
    auto sales = repo<SaleRepository>();
    auto purchases = repo<PurchaseRepository>();
    auto tr = repo<TransactionRepository>();
    auto entries = repo<AccountTransactionRepository>();
    struct Doc {
        const char* id;
        bool sale;
        qint64 type;
        qint64 status;
    };
    // Converted sale and purchase orders (type 1, status 2), an open order, bills of either status.
    const Doc docs[] = {{"so-done", true, 1, 2}, {"so-open", true, 1, 1}, {"sb", true, 2, 2},
                        {"po-done", false, 1, 2}, {"po-open", false, 1, 1}, {"pb", false, 2, 2}};
    int day = 1;
    for (const Doc& d : docs) {
        const QString id = QString::fromLatin1(d.id);
        if (d.sale) {
            SaleModel s;
            s.id = id;
            s.companyId = kCompany;
            s.type = codeOf<DocumentType>(d.type);
            s.status = codeOf<DocumentStatus>(d.status);
            s.orderNo = id;
            s.orderDate = s.createdAt = at(day);
            s.financialYearId = kYear;
            sales->insert(s);
        } else {
            PurchaseModel p = documentOf<PurchaseModel>(id, d.type, at(day));
            p.status = codeOf<DocumentStatus>(d.status);
            p.vendorId = QStringLiteral("v1");
            purchases->insert(p);
        }
        TransactionModel t = ledger(QStringLiteral("t-") + id, QStringLiteral("pay-in"), 100, 0, at(day));
        if (d.sale)
            t.saleId = id;
        else
            t.purchaseId = id;
        tr->insert(t);
        entries->insert(entry(QStringLiteral("e-") + id, QStringLiteral("cash"), 1, 100, at(day), t.id));
        ++day;
    }
    // A payment of its own, an entry whose transaction is gone, one with none, a deleted one.
    tr->insert(ledger(QStringLiteral("t-pay"), QStringLiteral("pay-in"), 50, 0, at(7)));
    entries->insert(entry(QStringLiteral("e-pay"), QStringLiteral("cash"), 1, 50, at(7), QStringLiteral("t-pay")));
    entries->insert(entry(QStringLiteral("e-lost"), QStringLiteral("cash"), 1, 20, at(8), QStringLiteral("t-gone")));
    entries->insert(entry(QStringLiteral("e-none"), QStringLiteral("cash"), 2, 30, at(9, 23, 59, 59)));
    AccountTransactionModel gone = entry(QStringLiteral("e-deleted"), QStringLiteral("cash"), 2, 40, at(9));
    gone.deletedAt = at(10);
    entries->insert(gone);

    const struct {
        const char* name;
        std::optional<QDateTime> from, to;
        qint64 count;
    } cases[] = {
        {"all", std::nullopt, std::nullopt, 7},
        {"from day 3 (its whole day)", at(3, 18), std::nullopt, 6},
        {"to day 4 (its whole day)", std::nullopt, at(4, 0), 2},
        {"days 4 to 9", at(4), at(9, 0), 5},
        {"a day of a converted order alone", at(4), at(4), 0},
        {"after everything", at(11), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = entries->getPaginatedByAccountId(QStringLiteral("cash"), c.from, 0, 100, c.to);
        EXPECT_EQ(qint64(rows.size()), c.count);
        EXPECT_EQ(entries->getTotalCountByAccountId(QStringLiteral("cash"), c.from, c.to), c.count);
        for (const auto& r : rows)
            EXPECT_FALSE(r.id == QStringLiteral("e-so-done") || r.id == QStringLiteral("e-po-done")) << r.id.value_or(QString()).toStdString();
    }
    // An account of another company has no statement here.
    AccountModel other = account(QStringLiteral("elsewhere"));
    other.companyId = QStringLiteral("company-2");
    repo<AccountRepository>()->insert(other);
    entries->insert(entry(QStringLiteral("e-elsewhere"), QStringLiteral("elsewhere"), 1, 10, at(3)));
    EXPECT_EQ(entries->getTotalCountByAccountId(QStringLiteral("elsewhere"), std::nullopt, std::nullopt), 0);
    EXPECT_TRUE(entries->getPaginatedByAccountId(QStringLiteral("elsewhere"), std::nullopt, 0, 100, std::nullopt).empty());
}

TEST_F(MoneyRecordsTest, ExpenseListCapsAtFiftyAndCountsEverything)
{
    auto expenses = repo<ExpenseRepository>();
    for (int i = 0; i < 70; ++i)
        expenses->insertExpense(expense(QStringLiteral("e%1").arg(i), at(1).addSecs(i * 3600), i % 2 ? QStringLiteral("a") : QStringLiteral("b")));
    EXPECT_EQ(expenses->getPaginatedExpenses(std::nullopt, std::nullopt, kCompany).size(), 50u);
    EXPECT_EQ(expenses->getTotalExpensesCount(std::nullopt, std::nullopt, kCompany), 70);
    EXPECT_EQ(expenses->getTotalExpensesCount(QStringLiteral("a"), std::nullopt, kCompany), 35);
    EXPECT_EQ(expenses->getTotalExpensesCount(QStringLiteral("a"), std::vector<QString>{}, kCompany), 0);
    EXPECT_EQ(expenses->getTotalExpensesCount(QStringLiteral("a"), std::vector<QString>{QStringLiteral("b")}, kCompany), 35);

    ExpenseModel pulled = expense(QStringLiteral("e1"), at(20));
    pulled.expenseNo = QStringLiteral("CHANGED");
    pulled.version = 9;
    expenses->softDeleteExpense(QStringLiteral("e1"));
    expenses->upsertExpense(pulled);
    const auto back = expenses->getExpenseById(QStringLiteral("e1"));
    ASSERT_TRUE(back);  // revived
    EXPECT_EQ(back->expenseNo, QStringLiteral("EXP-e1"));
    EXPECT_EQ(back->version, 1);
    EXPECT_EQ(expenses->updateExpense(pulled.copyWith({.version = qint64(0)})), 1);
    EXPECT_EQ(expenses->getExpenseById(QStringLiteral("e1"))->version, 1);
}

TEST_F(MoneyRecordsTest, SystemCategoriesAreSeededOnceAndRevived)
{
    auto categories = repo<ExpenseCategoryRepository>();
    const auto first = categories->ensureSystemCategories(kCompany, kUser);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name, QStringLiteral("Direct Expense"));
    categories->upsertCategory(first[1].copyWith({.isActive = false}));
    const auto second = categories->ensureSystemCategories(kCompany, kUser);
    EXPECT_EQ(second[0].id, first[0].id);
    EXPECT_EQ(second[1].id, first[1].id);
    EXPECT_TRUE(second[1].isActive);
    EXPECT_EQ(categories->getAllCategories(kCompany).size(), 2u);
}

TEST_F(MoneyRecordsTest, RecurringTemplatesTakeTheirDefaultsAndNeverStoreAttachments)
{
    auto templates = repo<RecurringExpenseRepository>();
    ExpenseModel t = expense(QStringLiteral("r1"), at(1));
    t.attachment = QStringLiteral("/tmp/bill.pdf");
    t.referenceNo = QStringLiteral("REF");
    templates->insertRecurringExpense(t);
    const auto back = templates->getRecurringExpenseById(QStringLiteral("r1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frequency, 2);
    EXPECT_FALSE(back->attachment);
    EXPECT_FALSE(back->referenceNo);
    EXPECT_EQ(back->expenseNo, QString());
    templates->updateRecurringExpenseStatus(QStringLiteral("r1"), RecurringExpenseStatus::paused);
    EXPECT_EQ(templates->getAllRecurringExpenses(kCompany).at(0).status, 2);
}

}  // namespace
