#include "txn_fixture.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "support/statement_plans.h"

#include <QRegularExpression>

#include <functional>

namespace {

// Tables that grow with the shop's trade: reading one from end to end is never acceptable where
// an index could serve.
const QStringList kLargeTables{QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("purchases"),
                               QStringLiteral("purchase_items"), QStringLiteral("transactions"),
                               QStringLiteral("transaction_payments"), QStringLiteral("account_transactions"),
                               QStringLiteral("stock_transaction"), QStringLiteral("sale_item_batches"), QStringLiteral("purchase_item_batches"),
                               QStringLiteral("batches"), QStringLiteral("items"), QStringLiteral("parties"),
                               QStringLiteral("st"), QStringLiteral("i")};

using Statement = test_support::SeenStatement;

} // namespace

class QueryPlanTest : public TxnTest {
protected:
    // The SELECT statements `work` runs.
    std::vector<Statement> selectsOf(const std::function<void()>& work)
    {
        return test_support::statementsRunBy(
            *database, [](const QString& sql) { return sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive); }, work);
    }

    QStringList planOf(const Statement& s) { return test_support::queryPlanOf(*database, s); }

    // Every line that reads a large table from end to end without an index.
    QStringList fullScans(const QStringList& plan)
    {
        static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)$"));
        QStringList bad;
        for (const QString& line : plan) {
            const auto m = scan.match(line.trimmed());
            if (m.hasMatch() && kLargeTables.contains(m.captured(1)))
                bad << line;
        }
        return bad;
    }
};

TEST_F(QueryPlanTest, ListLedgerStockAndReportQueriesUseIndexes)
{
    SaleListFilter bills;
    bills.companyId = kCompany;
    bills.companyFilter = kCompany;
    SaleListFilter search = bills;
    search.searchText = QStringLiteral("nothing like this");
    PurchaseListFilter purchases;
    purchases.companyId = kCompany;
    purchases.companyFilter = kCompany;
    PaymentListFilter payments;
    payments.companyId = kCompany;
    payments.transactionTypeIds = {QStringLiteral("pay-in")};
    StockTransactionRepository stock(*database);
    SaleItemBatchModel pick;
    pick.saleId = QStringLiteral("sale-x");
    pick.saleItemId = QStringLiteral("line-x");
    pick.batchId = QStringLiteral("batch-x");
    pick.itemId = QStringLiteral("i1");
    pick.createdAt = pick.updatedAt = at(1);
    PurchaseItemBatchModel received;
    received.purchaseId = QStringLiteral("purchase-x");
    received.purchaseItemId = QStringLiteral("pline-x");
    received.batchId = QStringLiteral("batch-x");
    received.itemId = QStringLiteral("i1");
    received.createdAt = received.updatedAt = at(1);
    PurchaseItemBatchRepository purchasePicks(database);

    struct Case {
        const char* name;
        std::function<void()> work;
        bool orderedByIndex; // the newest page comes straight off an index, unsorted
    } cases[] = {
        {"newest sales page", [&] { repo<SaleRepository>()->getPaginatedWithDetails(bills, 0, 15); }, true},
        {"sales search", [&] { repo<SaleRepository>()->getPaginatedWithDetails(search, 0, 15); }, true},
        {"sales count", [&] { repo<SaleRepository>()->getTotalCount(bills); }, false},
        {"bill summary", [&] { repo<SaleRepository>()->getSaleBillsSummary(kCompany, kCompany, at(1), at(30), std::nullopt); }, false},
        {"day's tax summary", [&] { repo<SaleRepository>()->getTaxSummaryReport(kCompany, at(3)); }, false},
        {"newest purchases page", [&] { repo<PurchaseRepository>()->getPaginatedWithDetails(purchases, 0, 15); }, true},
        {"party ledger", [&] { repo<TransactionRepository>()->listByParty(QStringLiteral("p1")); }, false},
        {"payment list", [&] { repo<TransactionRepository>()->getPaymentsPaginated(payments, 1); }, false},
        {"account statement",
         [&] { repo<AccountTransactionRepository>()->getPaginatedByAccountId(QStringLiteral("bank"), at(1), 1, 15, at(30)); }, false},
        {"stock summary", [&] { stock.getItemStockSummaries(at(1), at(30)); }, false},
        {"item stock history", [&] { stock.getTransactionsByItemId(QStringLiteral("i1"), 15, 0); }, false},
        // The steps of every bill save: the newest time, the edit stamp, a line's batch pick, a
        // payment's lines.
        {"newest sale time", [&] { repo<SaleRepository>()->getMaxCreatedAt(QStringLiteral("sale-x")); }, true},
        {"edit stamp", [&] { repo<SaleRepository>()->bumpCreatedAt(QStringLiteral("sale-x")); }, true},
        {"a line's batch pick", [&] { repo<SaleItemBatchRepository>()->upsert(pick); }, false},
        {"a payment's lines", [&] { repo<TransactionPaymentRepository>()->listByPaymentTransactionId(QStringLiteral("pay-x")); }, false},
        // Reads whose columns lost their own index (the bill number, the batch of a pick): they
        // search by the series or by the document's key.
        {"a bill number check",
         [&] { repo<SaleRepository>()->isOrderNumberExists(kCompany, QStringLiteral("sale-x"), QStringLiteral("fy"), QStringLiteral("7"), std::nullopt, DocumentType::bill); },
         false},
        {"a purchase number check",
         [&] { repo<PurchaseRepository>()->isOrderNumberExists(kCompany, std::nullopt, QStringLiteral("fy"), QStringLiteral("7"), std::nullopt); }, false},
        {"a bill's batch picks", [&] { repo<SaleItemBatchRepository>()->getBatchesForSale(QStringLiteral("sale-x")); }, false},
        {"a purchase line's batch pick", [&] { purchasePicks.upsert(received); }, false},
    };
    for (const Case& c : cases) {
        const auto statements = selectsOf(c.work);
        ASSERT_FALSE(statements.empty()) << c.name;
        for (const Statement& s : statements) {
            const QStringList plan = planOf(s);
            EXPECT_EQ(fullScans(plan), QStringList()) << c.name << "\n" << s.sql.toStdString() << "\n"
                                                      << plan.join(QLatin1Char('\n')).toStdString();
            if (c.orderedByIndex && s.sql.contains(QStringLiteral("LIMIT")))
                EXPECT_FALSE(plan.join(QLatin1Char('\n')).contains(QStringLiteral("TEMP B-TREE FOR ORDER BY")))
                    << c.name << "\n" << plan.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// One link between a bill and a payment: a payment can pay hundreds of bills, a bill has a few
// payment rows, so the link is found through the bill's rows.
TEST_F(QueryPlanTest, ALinkIsFoundThroughTheBillsRowsNotThePayments)
{
    const auto statements = selectsOf([&] { repo<TransactionPaymentRepository>()->linkRow(QStringLiteral("txn-bill"), QStringLiteral("txn-pay")); });
    ASSERT_EQ(statements.size(), 1u);
    const QString plan = planOf(statements.front()).join(QLatin1Char('\n'));
    EXPECT_TRUE(plan.contains(QStringLiteral("(transaction_id=?"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("payment_transaction_id"))) << plan.toStdString();
}

// A payment's transaction has a link line for every bill it pays: asking it for its cheques
// seeks them by type instead of reading every link.
TEST_F(QueryPlanTest, APaymentsChequesAreSoughtByTheirType)
{
    const auto statements = selectsOf([&] { repo<TransactionPaymentRepository>()->listChequesByTransaction(QStringLiteral("txn-pay")); });
    ASSERT_EQ(statements.size(), 1u);
    const QString plan = planOf(statements.front()).join(QLatin1Char('\n'));
    EXPECT_TRUE(plan.contains(QStringLiteral("(transaction_id=? AND payment_type=?)"))) << plan.toStdString();
}

// A payment list finds its payments through their type, not through the company's index, which
// holds every bill's ledger row as well; the cheques of a page's payments are found through the
// page's transactions, not among every line that links nothing.
TEST_F(QueryPlanTest, APaymentListReadsItsPaymentsByTheirType)
{
    PaymentListFilter payments;
    payments.companyId = kCompany;
    payments.transactionTypeIds = {QStringLiteral("pay-in")};
    PaymentListFilter search = payments;
    search.searchText = QStringLiteral("Ravi");
    PaymentListFilter month = payments;
    month.fromDate = at(1);
    month.toDate = at(30);
    const std::vector<QString> page{QStringLiteral("txn-1"), QStringLiteral("txn-2")};
    struct Case {
        const char* name;
        std::function<void()> work;
        const char* index; // the index the statement must go through
    } cases[] = {
        {"the page", [&] { repo<TransactionRepository>()->getPaymentsPaginated(payments, 1); }, "idx_transactions_type_date"},
        {"the count and total", [&] { repo<TransactionRepository>()->getPaymentsFigures(payments); }, "idx_transactions_type_date"},
        {"a search", [&] { repo<TransactionRepository>()->getPaymentsFigures(search); }, "idx_transactions_type_date"},
        {"a period", [&] { repo<TransactionRepository>()->getPaymentsPaginated(month, 1); }, "idx_transactions_type_date"},
        {"the bounced cheques of a page", [&] { repo<TransactionPaymentRepository>()->getBouncedChequeTransactionIds(page); },
         "idx_transaction_payments_transaction_type"},
        {"the pending cheques of a page", [&] { repo<TransactionPaymentRepository>()->getPendingChequeTransactionIds(page); },
         "idx_transaction_payments_transaction_type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto statements = selectsOf(c.work);
        ASSERT_EQ(statements.size(), 1u);
        const QString plan = planOf(statements.front()).join(QLatin1Char('\n'));
        EXPECT_TRUE(plan.contains(QString::fromLatin1(c.index))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("idx_transactions_company_date"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("idx_transaction_payments_payment_transaction_id"))) << plan.toStdString();
    }
}
