#include "txn_fixture.h"

#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "db/tables/additional_charges_table.h"
#include "db/tables/purchase_item_batches_table.h"
#include "db/tables/purchases_table.h"

#include <map>

namespace {

class PurchaseDocumentsTest : public TxnTest {
protected:
    PurchaseModel purchase(const QString& id, qint64 type = 2, QDateTime created = at(1))
    {
        PurchaseModel m = documentOf<PurchaseModel>(id, type, created);
        m.vendorId = QStringLiteral("v1");
        return m;
    }

    void bill(const QString& id, double amount, std::vector<double> payments, bool deletedPayment = false)
    {
        repo<PurchaseRepository>()->insert(purchase(id));
        TransactionModel t = ledgerRow(QStringLiteral("t-") + id, QStringLiteral("tt"), amount);
        t.purchaseId = id;
        repo<TransactionRepository>()->insert(t);
        int n = 0;
        for (double paid : payments) {
            TransactionPaymentModel p;
            p.id = QStringLiteral("%1-p%2").arg(id).arg(n++);
            p.transactionId = *t.id;
            p.amount = paid;
            p.paymentDate = p.createdAt = at(1);
            if (deletedPayment)
                p.deletedAt = at(2);
            repo<TransactionPaymentRepository>()->insert(p);
        }
    }
};

TEST_F(PurchaseDocumentsTest, BillTotalsComeFromLivePayments)
{
    bill(QStringLiteral("full"), 1000, {400, 600});
    bill(QStringLiteral("part"), 1000, {400});
    bill(QStringLiteral("over"), 100, {150});
    bill(QStringLiteral("dead"), 50, {50}, true);
    repo<PurchaseRepository>()->insert(purchase(QStringLiteral("no-ledger")));
    const QVariantMap t = repo<PurchaseRepository>()->getPurchaseBillsSummary(std::nullopt, kCompany, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(t.value("totalCount").toLongLong(), 4);
    EXPECT_EQ(t.value("paidCount").toLongLong(), 2);
    EXPECT_EQ(t.value("unpaidCount").toLongLong(), 2);
    EXPECT_DOUBLE_EQ(t.value("paidAmount").toDouble(), 1550);
    EXPECT_DOUBLE_EQ(t.value("totalAmount").toDouble(), 2150);
    EXPECT_DOUBLE_EQ(t.value("unpaidAmount").toDouble(), 600);
}

TEST_F(PurchaseDocumentsTest, StoreKeepsCreatorAndSeriesSeesOrdersOnly)
{
    auto purchases = repo<PurchaseRepository>();
    purchases->insert(purchase(QStringLiteral("po"), 1));
    EXPECT_THROW(purchases->insert(purchase(QStringLiteral("po"), 1)), db::DatabaseException);
    PurchaseModel pulled = purchase(QStringLiteral("po"), 1).copyWith({.createdAt = at(9), .version = 4, .isSynced = true});
    pulled.createdBy = QStringLiteral("someone-else");
    purchases->upsert(pulled);
    const auto back = purchases->getById(QStringLiteral("po"));
    EXPECT_EQ(back->createdBy, kUser);
    EXPECT_EQ(back->createdAt, at(1));
    EXPECT_EQ(back->version, 4);
    EXPECT_TRUE(back->isSynced);
    purchases->insert(purchase(QStringLiteral("pb"), 2, at(5)));
    EXPECT_EQ(purchases->getLastRecord(kYear, {kCompany}, std::nullopt)->id, QStringLiteral("po"));
    EXPECT_FALSE(purchases->isOrderNumberExists(kCompany, std::nullopt, kYear, QStringLiteral("pb"), std::nullopt));
    purchases->softDelete(QStringLiteral("po"), at(7));
    auto& p = database->purchases();
    const auto row = database->select(p).where(p.id().equals(QStringLiteral("po"))).getSingle();
    EXPECT_EQ(row.deletedAt, row.updatedAt);

    PurchaseListFilter f;
    f.companyId = kCompany;
    f.type = DocumentType::bill;
    const auto rows = purchases->getPaginatedWithDetails(f, 0, 15);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].partyName, QStringLiteral("Unknown Party"));
    EXPECT_EQ(rows[0].warehouseName, QStringLiteral("Unknown Warehouse"));
    EXPECT_FALSE(rows[0].toString().contains(QStringLiteral("businessName")));
}

// A bill's batch rows come in the order of item name and batch number (their UTF-8 bytes), equal
// pairs in the order they were written.
TEST_F(PurchaseDocumentsTest, BatchRowsComeInTheOrderOfTheirItemNameAndBatchNumber)
{
    struct Row {
        const char* line;
        const char* batch;
        QString itemName;
        QString batchNumber;
    };
    const Row cases[] = {
        {"line-1", "b1", QStringLiteral("rice"), QStringLiteral("L1")},
        {"line-2", "b2", QStringLiteral("Rice"), QStringLiteral("L2")},
        {"line-3", "b3", QString::fromUtf8("\xf0\x9d\x92\x9c"), QStringLiteral("L1")},
        {"line-4", "b4", QStringLiteral("\uff5a"), QStringLiteral("L1")},
        {"line-5", "b5", QStringLiteral("Rice"), QStringLiteral("L1")},
        {"line-0", "b6", QStringLiteral("Rice"), QStringLiteral("L1")}, // equal to line-5's row: written after it
    };
    std::vector<PurchaseItemBatchModel> written;
    for (const Row& c : cases)
        written.push_back(batchRowOf<PurchaseItemBatchModel>(QString::fromLatin1(c.line), QString::fromLatin1(c.batch), QStringLiteral("i1"),
                                                             c.batchNumber, c.itemName));
    auto rows = repo<PurchaseItemBatchRepository>();
    rows->insertPurchaseItemBatches(written);

    QStringList expected;
    for (const auto& r : database->customSelect(QStringLiteral("SELECT id FROM purchase_item_batches WHERE purchase_id = 'pb' AND deleted_at IS NULL "
                                                               "ORDER BY item_name, batch_number, rowid"),
                                                {}))
        expected << r.readText(QStringLiteral("id"));
    QStringList got, lines;
    for (const auto& r : rows->getBatchesForPurchase(QStringLiteral("pb"))) {
        got << r.id;
        lines << r.purchaseItemId;
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("line-5"), QStringLiteral("line-0"), QStringLiteral("line-2"), QStringLiteral("line-1"),
                                  QStringLiteral("line-4"), QStringLiteral("line-3")}));
}

TEST_F(PurchaseDocumentsTest, BatchRowsOfOneLineNeverOverwriteEachOther)
{
    auto rows = repo<PurchaseItemBatchRepository>();
    PurchaseItemBatchModel a =
        batchRowOf<PurchaseItemBatchModel>(QStringLiteral("line-1"), QStringLiteral("b1"), QStringLiteral("i1"), QStringLiteral("L1"), QStringLiteral("Rice"));
    a.id = QStringLiteral("line-1");  // the sender reused the line id for every batch
    PurchaseItemBatchModel b = a;
    b.batchId = QStringLiteral("b2");
    b.batchNumber = QStringLiteral("L2");
    rows->insertPurchaseItemBatches({a, b});
    rows->upsert(b);
    const auto stored = rows->getBatchesForPurchase(QStringLiteral("pb"));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_NE(stored[0].id, stored[1].id);
}

// The rows of one write are matched on (purchase, line, batch) against the stored rows in one
// read: a stored row is written over under its id, a repeat within the write takes the new row's
// place, another batch of the same line is a row of its own.
TEST_F(PurchaseDocumentsTest, BatchRowsOverwriteTheStoredRowOfTheirLineAndBatch)
{
    auto rows = repo<PurchaseItemBatchRepository>();
    PurchaseItemBatchModel rice =
        batchRowOf<PurchaseItemBatchModel>(QStringLiteral("line-1"), QStringLiteral("b1"), QStringLiteral("i1"), QStringLiteral("L1"), QStringLiteral("Rice"));
    rice.quantity = 2;
    rows->insertPurchaseItemBatches({rice});
    const QString storedId = rows->getBatchesForPurchase(QStringLiteral("pb")).at(0).id;

    PurchaseItemBatchModel more = rice;
    more.quantity = 7;
    PurchaseItemBatchModel other = rice;
    other.batchId = QStringLiteral("b2");
    other.batchNumber = QStringLiteral("L2");
    other.quantity = 3;
    PurchaseItemBatchModel otherAgain = other;
    otherAgain.quantity = 9;
    PurchaseItemBatchModel wheat = rice;
    wheat.purchaseItemId = QStringLiteral("line-2");
    wheat.itemName = QStringLiteral("Wheat");
    wheat.batchNumber = QStringLiteral("W1");
    wheat.quantity = 1;
    rows->insertPurchaseItemBatches({more, other, wheat, otherAgain});

    std::map<QString, PurchaseItemBatchModel> byNumber;
    for (const auto& r : rows->getBatchesForPurchase(QStringLiteral("pb")))
        byNumber[r.batchNumber] = r;
    ASSERT_EQ(byNumber.size(), 3u);
    EXPECT_EQ(byNumber[QStringLiteral("L1")].id, storedId);
    EXPECT_DOUBLE_EQ(byNumber[QStringLiteral("L1")].quantity, 7);
    EXPECT_DOUBLE_EQ(byNumber[QStringLiteral("L2")].quantity, 9);
    EXPECT_DOUBLE_EQ(byNumber[QStringLiteral("W1")].quantity, 1);
    EXPECT_EQ(database->select(database->purchaseItemBatches()).get().size(), 3u);
}

TEST_F(PurchaseDocumentsTest, ABatchRowKeepsEveryFieldOfItsBatch)
{
    auto rows = repo<PurchaseItemBatchRepository>();
    PurchaseItemBatchModel row =
        batchRowOf<PurchaseItemBatchModel>(QStringLiteral("line-1"), QStringLiteral("b1"), QStringLiteral("i1"), QStringLiteral("L1"), QStringLiteral("Rice"));
    row.batchManufacturingDate = at(1);
    row.batchNotes = QStringLiteral("cold store");
    auto [full, bare] = wholeAndBareBatchRows(row, {.quantity = 4, .unitPrice = 12.5, .totalAmount = 50, .mrp = 15, .costPrice = 11, .sellingPrice = 13.5},
                                              QStringLiteral("R-1"), QStringLiteral("kg"));
    bare.batchManufacturingDate.reset();
    bare.batchNotes.reset();
    rows->insertPurchaseItemBatches({full, bare});
    const auto stored = rows->getBatchesForPurchase(QStringLiteral("pb"));
    ASSERT_EQ(stored.size(), 2u);
    // A new row takes an id of its own.
    expectRowsReadBackWhole(stored, {&full, &bare},
                            [](PurchaseItemBatchModel& expected, const PurchaseItemBatchModel& back) { expected.id = back.id; });
}

TEST_F(PurchaseDocumentsTest, ChargesComputeTheirTaxAndFollowTheDocumentsList)
{
    auto charges = repo<SaleAdditionalChargeRepository>();
    AdditionalChargeModel freight = AdditionalChargeModel::create(QStringLiteral("Freight"), 200);
    freight.isTaxable = true;
    freight.taxRate = 18;
    freight.taxAmount = 999;
    AdditionalChargeModel packing = AdditionalChargeModel::create(QStringLiteral("Packing"), 50);
    packing.taxRate = 18;
    charges->saveAllForSale(QStringLiteral("s1"), {freight, packing});
    auto stored = charges->getBySaleId(QStringLiteral("s1"));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_DOUBLE_EQ(stored[0].taxAmount + stored[1].taxAmount, 36);
    EXPECT_FALSE(stored[0].purchaseId);

    charges->saveAllForSale(QStringLiteral("s1"), {packing});
    EXPECT_EQ(charges->getBySaleId(QStringLiteral("s1")).size(), 1u);
    charges->saveAllForSale(QStringLiteral("s1"), {freight, packing});  // the removed charge comes back
    EXPECT_EQ(charges->getBySaleId(QStringLiteral("s1")).size(), 2u);
    auto& t = database->additionalCharges();
    EXPECT_EQ(database->select(t).get().size(), 2u);
    charges->syncFromServer(QStringLiteral("s1"), {});
    EXPECT_TRUE(database->select(t).get().empty());

    repo<PurchaseAdditionalChargeRepository>()->saveAllForPurchase(QStringLiteral("p1"), {freight});
    EXPECT_EQ(repo<PurchaseAdditionalChargeRepository>()->getByPurchaseId(QStringLiteral("p1"))[0].purchaseId, QStringLiteral("p1"));
}

}  // namespace
