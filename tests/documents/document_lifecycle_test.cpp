/*
 * Runs sales and purchases through saving, editing and deleting on the seeded shop and checks the
 * books after each step. One parameterised test takes six document kinds through the full cycle,
 * comparing exact figures for stock, batches, accounts, cheques, charges and the linked payment.
 * Another saves two bills against one payment and deletes the later. Both pick the sale or the
 * purchase cubit by the Kind's flag, wait for each task, and follow it with the fixture's
 * consistency check, so the exact figures cover the chosen records and the check covers the rest.
 */
#include "document_fixture.h"

#include "composition/document_registrations.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/sale_item_repository.h"

namespace {

AdditionalChargeModel charge(const QString& name, double amount)
{
    // The tax amount is left for the save to work out: 18 percent of 100 must come back as 18. The
    // id comes from the name, so the edited freight charge has the same id as the first one.
    AdditionalChargeModel c{.id = QStringLiteral("charge-") + name, .name = name, .amount = amount, .isTaxable = true, .taxRate = 18};
    return c;
}

// One document kind run through create, edit and delete.
struct Kind {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ within a suite.
    const char* name;
    // Chooses the cubit, the party and the earlier payment: cust-1 with pay-in-1 when true, supp-1
    // with pay-out-1 when false.
    bool sale;
    // 1 is an order, 2 a bill and 3 a return, on the sale and the purchase side alike.
    qint64 type;
};

class DocumentLifecycle : public DocumentTest, public ::testing::WithParamInterface<Kind> {};

} // namespace

TEST_P(DocumentLifecycle, CreateEditDeleteKeepTheBooksConsistent)
{
    const Kind kind = GetParam();
    // Bills and returns change stock, batches and party balances. Orders still get a ledger row,
    // payments and links, so those figures are checked for all six kinds.
    const bool moves = kind.type == 2 || kind.type == 3;
    // Stock to take out of: a purchase bill of 10 boxes into batch-1 first, for every kind.
    {
        PurchaseCubit setup(documentHolderStoresOf(getIt()));
        // The line and its pick share the id "seed-line", which ties the 10 boxes to batch-1. The
        // batch goes from 50 to 60, and supp-1 owes a further 500 because nothing is paid.
        waitForTask(setup.createPurchaseOrder({}, {{QStringLiteral("seed-line"), {pick(QStringLiteral("batch-1"), 10)}}},
                                              {purchaseLine(QStringLiteral("item-a"), 10, 50, QStringLiteral("u-box"), QStringLiteral("seed-line"))},
                                              Json::array(), {}, purchaseHeader(2, 500, QStringLiteral("SUP-1"))));
        ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(setup.state())) << failureOfPurchase(setup).toStdString();
    }
    expectBooksConsistent("after the seed purchase");
    // The starting figures are read after the seed purchase, so the later comparisons measure just
    // the document under test. For purchase kinds the party balance already contains the seed
    // bill.
    const double stockBefore = stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1"));
    const double batchBefore = batchOf(QStringLiteral("batch-1"));
    const double partyBefore = partyBalance(kind.sale ? QStringLiteral("cust-1") : QStringLiteral("supp-1"));
    const QString linkedPayment = kind.sale ? QStringLiteral("pay-in-1") : QStringLiteral("pay-out-1");

    // Lines: 2 boxes picked from batch-1, 24 pieces (2 boxes) of another product, a service.
    const QString line1 = QStringLiteral("line-1");
    // The three lines make 350: cash 200, bank 100 and a cheque of 50. The cheque names acc-bank
    // but must not reach that account yet.
    auto payments = std::vector<TransactionPaymentModel>{pay(1, 200, QStringLiteral("acc-cash")), pay(3, 100, QStringLiteral("acc-bank")),
                                                         pay(2, 50, QStringLiteral("acc-bank"), QStringLiteral("CHQ-9"))};
    const Json link300 = kind.sale ? links({{"pay-in-1", 300}}) : links({{"pay-out-1", 300}});
    BatchSelections picks{{line1, {pick(QStringLiteral("batch-1"), 2)}}};
    QString id;
    // These locals hide the fixture's sales() and purchases() inside this test. Both are built
    // whatever the kind, and the unused one stays idle.
    SaleCubit sales(documentHolderStoresOf(getIt()));
    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    if (kind.sale) {
        // The sale call takes lines, links, payments, header, charges and picks. The purchase call
        // below starts with charges and picks instead, so arguments cannot be copied from one to
        // the other. The total of 1000 comes from the header; the lines alone make 700.
        waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line1),
                                           saleLine(QStringLiteral("item-b"), 24, 10, QStringLiteral("u-pcs")),
                                           saleLine(QStringLiteral("svc"), 1, 260)},
                                          link300, payments, saleHeader(kind.type, 1000, QStringLiteral("INV-1")),
                                          std::vector<AdditionalChargeModel>{charge(QStringLiteral("freight"), 100)}, picks));
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
        id = *sales.lastSavedId();
    } else {
        waitForTask(purchases.createPurchaseOrder({charge(QStringLiteral("freight"), 100)}, picks,
                                                  {purchaseLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line1),
                                                   purchaseLine(QStringLiteral("item-b"), 24, 10, QStringLiteral("u-pcs")),
                                                   purchaseLine(QStringLiteral("svc"), 1, 260)},
                                                  link300, payments, purchaseHeader(kind.type, 1000, QStringLiteral("PO-1"))));
        ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << failureOfPurchase(purchases).toStdString();
        id = *purchases.lastSavedId();
    }
    expectBooksConsistent("after create");
    const auto txn = kind.sale ? repo<TransactionRepository>()->getBySaleId(id) : repo<TransactionRepository>()->getByPurchaseId(id);
    ASSERT_TRUE(txn.has_value());
    // 1000 less 350 in money and 300 linked leaves 350 open, and the status is 2 while part of the
    // amount is still to be paid.
    EXPECT_DOUBLE_EQ(txn->balanceAmount, 1000 - 350 - 300);
    EXPECT_EQ(txn->paymentStatus, 2);
    // The payment gives up the linked 300: 500 becomes 200 on the sale side and 400 becomes 100 on
    // the purchase side.
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(linkedPayment)->balanceAmount, kind.sale ? 200 : 100);
    // The comparison is true for a sale return (true == true) and a purchase bill (false ==
    // false), giving 1. A sale bill and a purchase return give -1. Orders get a sign too, but
    // moves keeps it from being used.
    const double stockSign = (kind.sale == (kind.type == 3)) ? 1.0 : -1.0; // sale return and purchase bill bring stock in
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), stockBefore + (moves ? stockSign * 2 : 0));
    // 24 pieces at 12 to the box are 2 boxes. item-b had no stock before, so a sale bill takes it
    // to -2, which the save has to allow.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-b"), QStringLiteral("wh-1")), moves ? stockSign * 2 : 0);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), batchBefore + (moves ? stockSign * 2 : 0));
    const double direction = txn->transactionType == 1 ? 1 : -1;
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-cash")), direction * 200);
    // Just the bank line of 100 is posted. The cheque's 50 waits for a deposit, which is why the
    // cheque row below has status 1 and no account.
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), direction * 100);
    const auto cheque = repo<ChequeRepository>()->listByCompany(kCompany);
    // Stops here when the count is wrong, because the next lines read element 0.
    ASSERT_EQ(cheque.size(), 1u);
    EXPECT_EQ(cheque[0].chequeNo, QStringLiteral("CHQ-9"));
    EXPECT_EQ(cheque[0].chequeStatus, 1);
    EXPECT_TRUE(cheque[0].accountId.isEmpty());
    const auto charges = kind.sale ? repo<SaleAdditionalChargeRepository>()->getBySaleId(id)
                                   : repo<PurchaseAdditionalChargeRepository>()->getByPurchaseId(id);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_DOUBLE_EQ(charges[0].taxAmount, 18);
    // The party moves by 1000 - 350 = 650. The linked 300 is not taken off, since that payment
    // belongs to an earlier movement of the party.
    if (moves)
        EXPECT_DOUBLE_EQ(partyBalance(kind.sale ? QStringLiteral("cust-1") : QStringLiteral("supp-1")),
                         partyBefore + direction * (1000 - 350));

    // Edit: fewer boxes, the cheque dropped, bank money moved to cash, the link raised to 400,
    // 1 box from batch-1 and 1 from batch-2.
    auto stored = kind.sale ? repo<TransactionPaymentRepository>()->getBySaleId(id, true)
                            : repo<TransactionPaymentRepository>()->getByPurchaseId(id, true);
    std::vector<TransactionPaymentModel> edited;
    // Working on copies of the stored rows keeps their ids, so the edit changes existing payments.
    // Leaving the cheque out of the list is what asks for its removal.
    for (auto p : stored) {
        if (p.paymentType == 2)
            continue;
        // The bank line of 100 becomes cash of 150. With the untouched 200 the money is still 350,
        // which makes up for the dropped cheque of 50.
        if (p.paymentType == 3) {
            p.accountId = QStringLiteral("acc-cash");
            p.amount = 150;
        }
        edited.push_back(p);
    }
    const Json link400 = kind.sale ? links({{"pay-in-1", 400}}) : links({{"pay-out-1", 400}});
    // The same 2 boxes are now split over two batches under the same line id. The update has to
    // return one box to batch-1 and take or add one on batch-2.
    BatchSelections newPicks{{line1, {pick(QStringLiteral("batch-1"), 1), pick(QStringLiteral("batch-2"), 1)}}};
    if (kind.sale) {
        // Starts from the stored header so that the id, number and party stay as saved, and
        // changes only the totals.
        SaleModel header = *repo<SaleRepository>()->getById(id);
        header.totalAmount = header.totalAmountWithTax = 900;
        // The update takes payments before links, the reverse of the create call. The service line
        // is left out and item-b drops from 24 to 12 pieces, so the edit covers both a removed and
        // a changed line.
        waitForTask(sales.updateSale(header,
                                     {saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line1),
                                      saleLine(QStringLiteral("item-b"), 12, 10, QStringLiteral("u-pcs"))},
                                     edited, link400, {charge(QStringLiteral("freight"), 80)}, newPicks));
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
    } else {
        PurchaseModel header = *repo<PurchaseRepository>()->getById(id);
        header.totalAmount = header.totalAmountWithTax = 900;
        waitForTask(purchases.updatePurchaseOrder(header,
                                                  {purchaseLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line1),
                                                   purchaseLine(QStringLiteral("item-b"), 12, 10, QStringLiteral("u-pcs"))},
                                                  edited, link400, {charge(QStringLiteral("freight"), 80)}, newPicks));
        ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << failureOfPurchase(purchases).toStdString();
    }
    expectBooksConsistent("after edit");
    // Read by the id from before the edit, so the ledger row has to be updated in place and not
    // replaced by a new one.
    const auto afterEdit = repo<TransactionRepository>()->getById(txn->id.value());
    // 900 - 350 - 400 leaves 150 open. The link replaces the earlier 300 instead of adding to it,
    // so the payment has 500 - 400 = 100 left, or 400 - 400 = 0 on the purchase side.
    EXPECT_DOUBLE_EQ(afterEdit->balanceAmount, 900 - 350 - 400);
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(linkedPayment)->balanceAmount, kind.sale ? 100 : 0);
    // 12 pieces are 1 box, counted from zero. If the first save were not undone before the second,
    // this would show 3.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-b"), QStringLiteral("wh-1")), moves ? stockSign * 1 : 0);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), 3 + (moves ? stockSign : 0));
    EXPECT_TRUE(repo<ChequeRepository>()->listByCompany(kCompany).empty());
    // The 100 posted at creation must be taken back from the bank, while cash rises from 200 to
    // 350 in the document's direction.
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), 0);
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-cash")), direction * 350);

    // Delete: every effect goes.
    if (kind.sale)
        EXPECT_TRUE(waitForTask(sales.deleteSaleOrder(id)).has_value()) << failureOf(sales).toStdString();
    else
        EXPECT_TRUE(waitForTask(purchases.deletePurchaseOrder(id)).has_value()) << failureOfPurchase(purchases).toStdString();
    expectBooksConsistent("after delete");
    // Stock and batches return to the figures after the seed purchase, not to those of the empty
    // shop, since that purchase stays live.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), stockBefore);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-b"), QStringLiteral("wh-1")), 0);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), batchBefore);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), 3);
    // The whole 400 linked at the edit comes back, which restores the payment's opening 500 or
    // 400.
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(linkedPayment)->balanceAmount, kind.sale ? 500 : 400);
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-cash")), 0);
    EXPECT_DOUBLE_EQ(partyBalance(kind.sale ? QStringLiteral("cust-1") : QStringLiteral("supp-1")), partyBefore);
    // At least one row, so the deletion itself was queued and not merely the earlier create or
    // edit.
    EXPECT_GE(queueRows(kind.sale ? QStringLiteral("sale_order_delete") : QStringLiteral("purchase_order_delete")), 1);
}

// Each kind becomes a test with its name at the end, such as .../SaleBill, so a single kind can be
// run with a filter.
INSTANTIATE_TEST_SUITE_P(Kinds, DocumentLifecycle,
                         ::testing::Values(Kind{"SaleOrder", true, 1}, Kind{"SaleBill", true, 2}, Kind{"SaleReturn", true, 3},
                                           Kind{"PurchaseOrder", false, 1}, Kind{"PurchaseBill", false, 2}, Kind{"PurchaseReturn", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class LinkedTwice : public DocumentTest, public ::testing::WithParamInterface<Kind> {};

} // namespace

// Two bills paid in part from one earlier payment: deleting the later bill takes away its own
// link (both halves) and gives its amount back, and leaves the earlier bill's link as it was.
TEST_P(LinkedTwice, DeletingOneBillKeepsTheOtherBillsLink)
{
    const Kind kind = GetParam();
    const QString linkedPayment = kind.sale ? QStringLiteral("pay-in-1") : QStringLiteral("pay-out-1");
    // What is free on the payment before any link, 500 or 400. Later expectations are written
    // against it, so they hold for both sides.
    const double paid = repo<TransactionRepository>()->getById(linkedPayment)->balanceAmount;
    SaleCubit sales(documentHolderStoresOf(getIt()));
    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    auto save = [&](double linked, const QString& number) {
        // The temporary string behind c_str() lives until the end of this statement, and links()
        // has copied the text by then.
        const Json link = links({{linkedPayment.toStdString().c_str(), linked}});
        if (kind.sale) {
            // One service line and no payments, so neither stock nor accounts move and the link is
            // the one thing that lowers the bill's balance.
            waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("svc"), 1, 1000)}, link, {}, saleHeader(kind.type, 1000, number),
                                              std::vector<AdditionalChargeModel>{}, {}));
            // The lambda returns an id, and ASSERT macros need a function returning void, so
            // EXPECT is used here.
            EXPECT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
            return *sales.lastSavedId();
        }
        waitForTask(purchases.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("svc"), 1, 1000)}, link, {},
                                                  purchaseHeader(kind.type, 1000, number)));
        EXPECT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << failureOfPurchase(purchases).toStdString();
        return *purchases.lastSavedId();
    };
    // The order matters: the smaller link is saved first and the later bill is the one deleted, so
    // 100 and 150 tell the two apart in the checks.
    const QString kept = save(100, QStringLiteral("B-1"));
    const QString removed = save(150, QStringLiteral("B-2"));
    auto txnOf = [&](const QString& id) {
        return (kind.sale ? repo<TransactionRepository>()->getBySaleId(id) : repo<TransactionRepository>()->getByPurchaseId(id)).value();
    };
    // The transaction ids are fetched before the deletion, while both bills can still be looked up
    // by document id.
    const QString keptTxn = txnOf(kept).id.value();
    const QString removedTxn = txnOf(removed).id.value();
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(linkedPayment)->balanceAmount, paid - 250);

    if (kind.sale)
        ASSERT_TRUE(waitForTask(sales.deleteSaleOrder(removed)).has_value()) << failureOf(sales).toStdString();
    else
        ASSERT_TRUE(waitForTask(purchases.deletePurchaseOrder(removed)).has_value()) << failureOfPurchase(purchases).toStdString();

    expectBooksConsistent("after the later bill's deletion");
    // Of the 250 linked, 150 comes back: 500 goes to 250 and then to 400, or 400 to 150 and then
    // to 300.
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(linkedPayment)->balanceAmount, paid - 100);
    // The halves left on the payment: the kept bill's only, with its amount.
    auto payments = repo<TransactionPaymentRepository>();
    std::vector<std::pair<QString, double>> onPayment;
    // Lists the lines that point at the payment, so each result names the bill's transaction that
    // holds the half. One entry is expected, from the kept bill.
    for (const auto& l : payments->listByPaymentTransactionId(linkedPayment))
        onPayment.emplace_back(l.transactionId, l.amount);
    EXPECT_EQ(onPayment, (std::vector<std::pair<QString, double>>{{keptTxn, 100}}));
    std::vector<std::pair<QString, double>> onKept;
    // The opposite direction: the half stored on the payment, pointing at the kept bill. Checking
    // both directions catches a deletion that removes halves by the shared payment instead of by
    // the pair.
    for (const auto& l : payments->listByPaymentTransactionId(keptTxn))
        onKept.emplace_back(l.transactionId, l.amount);
    EXPECT_EQ(onKept, (std::vector<std::pair<QString, double>>{{linkedPayment, 100}}));
    // No line may still point at the deleted bill, or the payment would go on carrying a link to a
    // document that is gone.
    EXPECT_TRUE(payments->listByPaymentTransactionId(removedTxn).empty());
}

// Bills on both sides are enough here, since the case concerns links and the lifecycle test runs
// the other kinds.
INSTANTIATE_TEST_SUITE_P(Sides, LinkedTwice, ::testing::Values(Kind{"SaleBill", true, 2}, Kind{"PurchaseBill", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });
