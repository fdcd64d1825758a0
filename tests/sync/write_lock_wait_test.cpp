#include "documents/document_fixture.h"

#include "api/requests/item_sync_payload.h"
#include "sync/write_lock_holder.h"

// Another connection (another program on the file, a backup tool) holds the write lock of the
// database for a while: a save made meanwhile waits for it, up to the busy time-out, and then
// succeeds, whether its transaction reads before it writes or not.
class WriteLockWaitTest : public DocumentTest {};

TEST_F(WriteLockWaitTest, ASaveWaitsForAnotherWriterAndSucceeds)
{
    const struct {
        const char* name;
        std::function<QString()> save; // the failure text, empty when saved
    } cases[] = {
        {"sale bill",
         [this] {
             SaleCubit sales(documentHolderStoresOf(getIt()));
             waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100)}, Json::array(), {},
                                               saleHeader(2, 200, QStringLiteral("INV-LOCK-1"))));
             return std::holds_alternative<SaleSuccess>(sales.state()) ? QString() : failureOf(sales) + QStringLiteral(" (not saved)");
         }},
        {"purchase bill",
         [this] {
             PurchaseCubit purchases(documentHolderStoresOf(getIt()));
             waitForTask(purchases.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 1, 80)}, Json::array(), {},
                                                       purchaseHeader(2, 80, QStringLiteral("PB-LOCK-1"))));
             return std::holds_alternative<PurchaseSuccess>(purchases.state()) ? QString()
                                                                              : failureOfPurchase(purchases) + QStringLiteral(" (not saved)");
         }},
        {"item with its queued body",
         [this] {
             auto items = repo<ItemRepository>();
             ItemSyncPayload payload;
             payload.item.id = QStringLiteral("item-lock");
             payload.item.companyId = kCompany;
             payload.item.itemType = 1;
             payload.item.name = QStringLiteral("Lock soap");
             payload.item.createdAt = payload.item.updatedAt = QDateTime::currentDateTime();
             payload.item.version = 1;
             try {
                 database->transaction([&] {
                     // Read, then write: the pattern a deferred transaction cannot wait in.
                     if (items->getSingleItem(payload.item.id))
                         throw std::runtime_error("the item exists already");
                     items->insertItem(payload.item);
                     items->stageItemSync(payload);
                 });
             } catch (const std::exception& e) {
                 return QString::fromUtf8(e.what());
             }
             return QString();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLockHolder holder;
        holder.start(1500);
        ASSERT_TRUE(holder.error.empty()) << holder.error;
        const QString failure = c.save();
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        // The save went in after the other writer's commit: it waited, it did not fail.
        EXPECT_TRUE(holder.committed.load());
    }
}
