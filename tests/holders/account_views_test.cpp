/*
 * Records payments through one holder and reads them back through two others, as pages of an
 * account's ledger and as a party's transaction list. The fixture seeds the two transaction types,
 * the party and the bank account that the payments refer to, and the holders all work on the same
 * database. The session's company is shared state too, so the case that clears it comes last.
 */
#include "holder_fixture.h"

#include "cubit/account/account_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "composition/money_holders.h"
#include "repositories/account_repository.h"
#include "db/tables/parties_table.h"
#include "db/tables/transaction_types_table.h"

namespace {

class AccountViewsTest : public HolderTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the rows below go into its database.
        HolderTest::SetUp();
        addTransactionType(QStringLiteral("t-in"), 1, 9);
        addTransactionType(QStringLiteral("t-out"), 2, 10);
        auto p = PartiesCompanion::insert(kCompany, QStringLiteral("g"), QStringLiteral("Ramesh"), 1);
        p.id = QStringLiteral("p-1");
        database->insert(database->parties(), p);
        addAccount(QStringLiteral("bank-1"), 1, QStringLiteral("HDFC"));
    }
};

TEST_F(AccountViewsTest, LedgerPagesAndPartyTransactions)
{
    auto payments = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    // An even i gives type 2 and an odd i type 1, so 0 to 44 makes 23 payments out and 22 in; the
    // module filter further down relies on that 23.
    for (int i = 0; i < 45; ++i) {
        PaymentForm f{.accountId = QStringLiteral("bank-1"), .amount = 10 + i, .partyId = QStringLiteral("p-1"),
                      .paymentType = i % 2 ? 1 : 2, .receiptNo = QStringLiteral("R-%1").arg(i)};
        waitForTask(payments->createPayment(f));
    }
    payments->close();

    auto accountsHolder = makeAccountCubit(getIt());
    AccountCubit& accounts = *accountsHolder;
    waitForTask(accounts.loadAccounts());
    EXPECT_EQ(std::get<AccountLoaded>(accounts.state()).accounts.size(), 1u);
    struct Case {
        int page;
        size_t rows;
        bool next;
    };
    // Pages count from 0. With 45 entries and 20 to a page they hold 20, 20 and 5, and totalCount
    // stays 45 whichever page is asked for.
    for (const auto& c : std::vector<Case>{{0, 20, true}, {1, 20, true}, {2, 5, false}}) {
        SCOPED_TRACE(c.page);
        waitForTask(accounts.loadPaginatedAccountTransactions(QStringLiteral("bank-1"), std::nullopt, c.page, 20, std::nullopt));
        const auto& s = std::get<AccountTransactionsPaginatedLoaded>(accounts.state());
        EXPECT_EQ(s.entries.size(), c.rows);
        EXPECT_EQ(s.totalCount, 45);
        EXPECT_EQ(s.hasNextPage(), c.next);
    }

    auto transactionsHolder = makeTransactionCubit(getIt());
    TransactionCubit& transactions = *transactionsHolder;
    waitForTask(transactions.fetchByParty(QStringLiteral("p-1")));
    EXPECT_EQ(std::get<TransactionLoaded>(transactions.state()).transactions.size(), 45u);
    // R-44 occurs in one receipt number, while a shorter text such as R-4 is contained in several.
    waitForTask(transactions.searchInParty(QStringLiteral("p-1"), QStringLiteral("R-44")));
    EXPECT_EQ(std::get<TransactionLoaded>(transactions.state()).transactions.size(), 1u);
    // Blank search text does not filter, so the whole list returns.
    waitForTask(transactions.searchInParty(QStringLiteral("p-1"), QStringLiteral(" ")));
    EXPECT_EQ(std::get<TransactionLoaded>(transactions.state()).transactions.size(), 45u);
    // Open payments out (module 10) that a payment in can settle: the unlinked ones, all open.
    waitForTask(transactions.fetchByPartyAndModuleTypes(QStringLiteral("p-1"), {10}));
    EXPECT_EQ(std::get<TransactionLoaded>(transactions.state()).transactions.size(), 23u);

    SessionManager::setCompanyId(QString());
    waitForTask(accounts.loadAccounts());
    EXPECT_EQ(std::get<AccountFailure>(accounts.state()).message, QStringLiteral("No company ID in session"));
}

} // namespace
