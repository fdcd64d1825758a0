/*
 * Sets up one POS bill of 250 with its ledger row and a cash entry, then checks the payment mode
 * report and what a conversion does to the entries. The records are chained by id: entry e1 names
 * ledger row t-so, which names sale so, and both tests depend on that chain.
 */
#include "txn_fixture.h"

#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_repository.h"

namespace {

class ConversionAndReportsTest : public TxnTest {
protected:
    void SetUp() override
    {
        TxnTest::SetUp();
        AccountModel cash;
        cash.id = QStringLiteral("cash");
        cash.companyId = kCompany;
        cash.type = 2;
        cash.name = QStringLiteral("Cash");
        cash.initialBalanceDate = cash.createdAt = at(1);
        repo<AccountRepository>()->insert(cash);
        SaleModel order;
        order.id = QStringLiteral("so");
        order.companyId = kCompany;
        order.type = DocumentType::bill;
        order.isPosEntry = true;
        order.orderNo = QStringLiteral("POS-1");
        order.orderDate = order.createdAt = at(3);
        order.financialYearId = kYear;
        repo<SaleRepository>()->insert(order);
        TransactionModel t = ledgerRow(QStringLiteral("t-so"), QStringLiteral("tt"), 250, 0.0, at(3));
        // The conversion is given just the sale's id, so this link is its way to the ledger row
        // and the entry.
        t.saleId = QStringLiteral("so");
        repo<TransactionRepository>()->insert(t);
        // No type is set, so the model's default applies; the balance of 250 expected later shows
        // that it counts as money in.
        AccountTransactionModel e{.id = QStringLiteral("e1"), .accountId = QStringLiteral("cash"), .date = at(3, 11), .amount = 250,
                                  .transactionId = QStringLiteral("t-so"), .createdBy = kUser, .createdAt = at(3)};
        repo<AccountTransactionRepository>()->insert(e);
    }
};

TEST_F(ConversionAndReportsTest, PaymentModeReportListsTheDaysCounterPayments)
{
    auto entries = repo<AccountTransactionRepository>();
    // Asked for 18 o'clock while the entry is from 11: the day decides, not the hour.
    const auto rows = entries->getPaymentModeReport(at(3, 18));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("paymentMode").toString(), QStringLiteral("Cash"));
    EXPECT_EQ(rows[0].value("referenceId").toString(), QStringLiteral("POS-1"));
    EXPECT_DOUBLE_EQ(rows[0].value("totalCollected").toDouble(), 250);
    EXPECT_TRUE(entries->getPaymentModeReport(at(4)).empty());
    // Done last, because the session has no company from here on.
    SessionManager::setCompanyId(QString());
    EXPECT_TRUE(entries->getPaymentModeReport(at(3)).empty());
}

TEST_F(ConversionAndReportsTest, AConvertedSourceLosesItsAccountEntries)
{
    auto tr = repo<TransactionRepository>();
    // At least one of the two ids has to be given.
    EXPECT_THROW(tr->handleConversation(std::nullopt, std::nullopt), std::invalid_argument);
    tr->handleConversation(std::nullopt, QStringLiteral("no-such-sale"));  // a warning, no failure
    // The unknown sale has left the balance alone, so the fall to 0 below comes from the second
    // call.
    EXPECT_DOUBLE_EQ(repo<AccountRepository>()->getById(QStringLiteral("cash"))->currentBalance, 250);
    tr->handleConversation(std::nullopt, QStringLiteral("so"));
    EXPECT_FALSE(repo<AccountTransactionRepository>()->getById(QStringLiteral("e1")));
    EXPECT_DOUBLE_EQ(repo<AccountRepository>()->getById(QStringLiteral("cash"))->currentBalance, 0);
    EXPECT_TRUE(tr->getBySaleId(QStringLiteral("so")));  // the ledger row itself stays
}

}  // namespace
