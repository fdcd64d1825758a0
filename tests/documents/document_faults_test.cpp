#include "document_fixture.h"

#include "composition/document_registrations.h"
#include "repositories/sale_item_repository.h"
#include "support/write_faults.h"

#include <functional>

namespace {

using test_support::FaultInjector;

} // namespace

class DocumentFaults : public DocumentTest {
protected:
    QString snapshot() { return test_support::fileSnapshot(*database); }

    // Fails each write of `change` in turn: every failed attempt must report a failure and leave
    // the file exactly as it was; the attempt after the last write succeeds. Returns the number
    // of writes.
    int failEachWrite(const char* what, const std::function<bool()>& change)
    {
        FaultInjector faults(*database);
        const QString before = snapshot();
        for (int n = 1; n < 400; ++n) {
            faults.arm(n);
            const bool ok = change();
            faults.disarm();
            if (ok)
                return n - 1;
            const QString after = snapshot();
            EXPECT_EQ(after, before) << what << ": write " << n << " left a trace";
            if (after != before)
                return -1;
        }
        ADD_FAILURE() << what << " never succeeded";
        return -1;
    }

    std::vector<TransactionPaymentModel> payments()
    {
        return {pay(1, 200, QStringLiteral("acc-cash")), pay(3, 100, QStringLiteral("acc-bank")),
                pay(2, 50, std::nullopt, QStringLiteral("CHQ-1"))};
    }
};

TEST_F(DocumentFaults, EachWriteOfASaleBillSaveEditAndDeleteFailingLeavesTheFileUnchanged)
{
    SaleCubit cubit(documentHolderStoresOf(getIt()));
    const QString line = QStringLiteral("line-1");
    const int saveWrites = failEachWrite("save", [&] {
        waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), line),
                                           saleLine(QStringLiteral("item-b"), 12, 50, QStringLiteral("u-pcs"))},
                                          links({{"pay-in-1", 300}}), payments(), saleHeader(2, 800, QStringLiteral("INV-7")),
                                          std::vector<AdditionalChargeModel>{}, BatchSelections{{line, {pick(QStringLiteral("batch-1"), 2)}}}));
        if (std::holds_alternative<SaleFailure>(cubit.state()))
            EXPECT_FALSE(failureOf(cubit).isEmpty());
        return std::holds_alternative<SaleSuccess>(cubit.state());
    });
    EXPECT_GT(saveWrites, 15);
    expectBooksConsistent("after the save");
    const QString id = *cubit.lastSavedId();

    const int editWrites = failEachWrite("edit", [&] {
        SaleModel header = *repo<SaleRepository>()->getById(id);
        header.totalAmount = header.totalAmountWithTax = 600;
        waitForTask(cubit.updateSale(header, {saleLine(QStringLiteral("item-a"), 1, 100, QStringLiteral("u-box"), line)},
                                     {pay(1, 100, QStringLiteral("acc-bank"))}, links({{"pay-in-1", 100}, {"pay-in-2", 50}}), {},
                                     BatchSelections{{line, {pick(QStringLiteral("batch-2"), 1)}}}));
        return std::holds_alternative<SaleSuccess>(cubit.state());
    });
    EXPECT_GT(editWrites, 15);
    expectBooksConsistent("after the edit");

    const int deleteWrites = failEachWrite("delete", [&] {
        const auto result = waitForTask(cubit.deleteSaleOrder(id));
        if (!result)
            EXPECT_TRUE(std::holds_alternative<SaleFailure>(cubit.state()));
        return result.has_value();
    });
    EXPECT_GT(deleteWrites, 10);
    expectBooksConsistent("after the delete");
}

TEST_F(DocumentFaults, EachWriteOfAPurchaseBillSaveEditAndDeleteFailingLeavesTheFileUnchanged)
{
    PurchaseCubit cubit(documentHolderStoresOf(getIt()));
    const QString line = QStringLiteral("line-1");
    const int saveWrites = failEachWrite("save", [&] {
        waitForTask(cubit.createPurchaseOrder({}, {{line, {pick(QStringLiteral("batch-new"), 5, QStringLiteral("NEW-1"))}}},
                                              {purchaseLine(QStringLiteral("item-a"), 5, 100, QStringLiteral("u-box"), line)},
                                              links({{"pay-out-1", 100}}), payments(), purchaseHeader(2, 500, QStringLiteral("S-1"))));
        return std::holds_alternative<PurchaseSuccess>(cubit.state());
    });
    EXPECT_GT(saveWrites, 15);
    expectBooksConsistent("after the save");
    const QString id = *cubit.lastSavedId();
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-new")), 5);

    const int editWrites = failEachWrite("edit", [&] {
        PurchaseModel header = *repo<PurchaseRepository>()->getById(id);
        waitForTask(cubit.updatePurchaseOrder(header, {purchaseLine(QStringLiteral("item-a"), 4, 100, QStringLiteral("u-box"), line)},
                                              {pay(1, 100, QStringLiteral("acc-cash"))}, Json::array(), {},
                                              {{line, {pick(QStringLiteral("batch-new"), 4, QStringLiteral("NEW-1"))}}}));
        return std::holds_alternative<PurchaseSuccess>(cubit.state());
    });
    EXPECT_GT(editWrites, 10);
    expectBooksConsistent("after the edit");

    const int deleteWrites = failEachWrite("delete", [&] { return waitForTask(cubit.deletePurchaseOrder(id)).has_value(); });
    EXPECT_GT(deleteWrites, 10);
    expectBooksConsistent("after the delete");
}

// A document with no line that names an item is refused with the editor's own message, whoever
// calls the state holder: nothing of it is written, and an edit that removes every line leaves
// the stored document exactly as it was.
TEST_F(DocumentFaults, ADocumentWithoutLinesIsRefusedAndNothingIsWritten)
{
    SaleCubit sales(documentHolderStoresOf(getIt()));
    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100)}, Json::array(), {}, saleHeader(2, 200, QStringLiteral("INV-1"))));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << failureOf(sales).toStdString();
    const QString saleId = *sales.lastSavedId();
    waitForTask(purchases.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 3, 50)}, Json::array(), {},
                                              purchaseHeader(2, 150, QStringLiteral("S-1"))));
    ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << failureOfPurchase(purchases).toStdString();
    const QString purchaseId = *purchases.lastSavedId();

    const std::vector<SaleItemModel> noSaleItem = {saleLine(QString(), 1, 10)};
    const std::vector<PurchaseItemModel> noPurchaseItem = {purchaseLine(QString(), 1, 10)};
    struct Case {
        const char* name;
        std::function<QString()> run; // the failure text
    };
    const std::vector<Case> cases = {
        {"new sale bill without lines",
         [&] {
             waitForTask(sales.createSaleOrder({}, Json::array(), {}, saleHeader(2, 0, QStringLiteral("INV-2"))));
             return failureOf(sales);
         }},
        {"new sale bill whose only line has no item",
         [&] {
             waitForTask(sales.createSaleOrder(noSaleItem, Json::array(), {}, saleHeader(2, 10, QStringLiteral("INV-3"))));
             return failureOf(sales);
         }},
        {"new quotation without lines",
         [&] {
             waitForTask(sales.createSaleOrder({}, Json::array(), {}, saleHeader(4, 0, QStringLiteral("QT-1"))));
             return failureOf(sales);
         }},
        {"sale bill edit that removes every line",
         [&] {
             SaleModel header = *repo<SaleRepository>()->getById(saleId);
             header.totalAmount = header.totalAmountWithTax = 0;
             waitForTask(sales.updateSale(header, {}, {}, Json::array(), {}));
             return failureOf(sales);
         }},
        {"new purchase bill without lines",
         [&] {
             waitForTask(purchases.createPurchaseOrder({}, {}, {}, Json::array(), {}, purchaseHeader(2, 0, QStringLiteral("S-2"))));
             return failureOfPurchase(purchases);
         }},
        {"new purchase order whose only line has no item",
         [&] {
             waitForTask(purchases.createPurchaseOrder({}, {}, noPurchaseItem, Json::array(), {}, purchaseHeader(1, 10, QStringLiteral("PO-1"))));
             return failureOfPurchase(purchases);
         }},
        {"purchase bill edit that removes every line",
         [&] {
             PurchaseModel header = *repo<PurchaseRepository>()->getById(purchaseId);
             header.totalAmount = header.totalAmountWithTax = 0;
             waitForTask(purchases.updatePurchaseOrder(header, {}, {}, Json::array(), {}, {}));
             return failureOfPurchase(purchases);
         }},
    };
    const QString before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run().toStdString(), "Select Item to continue.");
        EXPECT_EQ(snapshot(), before) << "nothing is written";
    }
    EXPECT_EQ(repo<SaleItemRepository>()->getBySaleId(saleId).size(), 1u);
}
