#pragma once

#include "composition/document_registrations.h"
#include "sale_editor/sale_editor_fixture.h"

#include "cubit/purchase/purchase_cubit.h"
#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_repository.h"
#include "platform/connectivity.h"
#include "platform/env_file.h"
#include "support/stand_in_session.h"
#include "test_server/test_server.h"
#include "support/editor_holder_parts.h"

// A stand-in for the purchase line grid: it answers what the test set (typed items, picked and
// drafted batches, batch problems) and records what it was handed.
class FakePurchaseGrid : public PurchaseEditorGrid {
public:
    std::vector<NewItemRequest> newItems;
    std::vector<std::vector<BatchModel>> picks;
    std::vector<std::optional<BatchModel>> drafted;
    QStringList batchProblems;
    std::map<int, std::vector<BatchModel>> persisted;
    std::vector<std::optional<BatchModel>> initialBatches;
    QList<DocumentLine> initialRows;
    int cleared = 0;
    // What the editor said about the place of supply: (inter-state, stored lines follow too).
    std::vector<std::pair<bool, bool>> placesOfSupply;

    std::vector<NewItemRequest> getNewItemsToCreate() const override { return newItems; }
    std::vector<std::vector<BatchModel>> getSelectedBatches() const override { return picks; }
    QCoro::Task<QStringList> validateBatchQuantities() override
    {
        QStringList out = batchProblems;
        co_return out;
    }
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& list) override { persisted[row] = list; }
    void updateItemSelection(int, const ItemWithAvailableQuantity&) override {}
    void updateItemQuantity(int, const QString&) override {}
    void addNewRow() override {}
    void clearRows() override
    {
        ++cleared;
        newItems.clear();
        picks.clear();
        drafted.clear();
    }
    void setInterState(bool interState, bool reevaluateLoaded) override { placesOfSupply.emplace_back(interState, reevaluateLoaded); }
    std::vector<std::optional<BatchModel>> getCreatedBatchPerRow() const override { return drafted; }
    void setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>&, const std::vector<std::optional<BatchModel>>& batches) override
    {
        initialRows = rows;
        initialBatches = batches;
    }
};

// The sale editor's fixture (the document books, the owner with his rights, the financial year)
// with purchase editors opened over it.
class PurchaseEditorTest : public SaleEditorTest {
protected:
    std::unique_ptr<PurchaseEditorCubit> openPurchase(PurchaseEditorOpening opening)
    {
        auto editor = std::make_unique<PurchaseEditorCubit>(std::move(opening), purchaseEditorParts());
        editor->setGrid(&pgrid);
        waitForTask(editor->initialize());
        settle();
        return editor;
    }
    std::unique_ptr<PurchaseEditorCubit> openNewPurchase(qint64 type)
    {
        PurchaseEditorOpening o;
        o.type = codeOf<DocumentType>(type);
        return openPurchase(o);
    }
    std::unique_ptr<PurchaseEditorCubit> openStored(const QString& id, qint64 type, bool duplicate = false, bool fromOrder = false,
                                                    bool fromBill = false)
    {
        PurchaseEditorOpening o{.type = codeOf<DocumentType>(type), .purchaseId = id, .isDuplicate = duplicate, .convertFromPurchaseOrder = fromOrder,
                                .convertFromPurchaseBill = fromBill};
        return openPurchase(o);
    }

    // A drafted batch of item-a as the batch dialog makes it.
    static BatchModel drafted(const QString& id, const QString& number, double qty)
    {
        BatchModel b{.id = id, .itemId = QStringLiteral("item-a"), .batchNumber = number,
                     .manufacturingDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0)), .expiryDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0)),
                     .quantity = qty, .mrp = 120, .costPrice = 80, .sellingPrice = 110};
        return b;
    }

    int purchaseCount(qint64 type)
    {
        return int(scalar(QStringLiteral("SELECT COUNT(*) FROM purchases WHERE deleted_at IS NULL AND type = ?"), {db::toSql(type)}));
    }
    // Stores a purchase through the holder, as an earlier save would have.
    QString storePurchase(qint64 type, std::vector<PurchaseItemModel> lines, BatchSelections batches = {}, const QString& number = QStringLiteral("P-1"),
                          std::vector<TransactionPaymentModel> payments = {})
    {
        PurchaseCubit writer(documentHolderStoresOf(getIt()));
        double total = 0;
        for (const auto& l : lines)
            total += l.totalAmount;
        waitForTask(writer.createPurchaseOrder({}, batches, lines, Json::array(), payments, purchaseHeader(type, total, number)));
        EXPECT_EQ(failureOfPurchase(writer), QString());
        return writer.lastSavedId().value_or(QString());
    }

    FakePurchaseGrid pgrid;
};

// The purchase editors signed in to a local stand-in server, which receives what the saves send.
class PurchaseEditorStandInTest : public PurchaseEditorTest {
protected:
    // Starts the stand-in and signs the owner in to it; offline, what the saves queue stays queued.
    void signInToStandIn(bool online)
    {
        ASSERT_NO_FATAL_FAILURE(test_support::startStandIn(server, folders));
        test_support::signInWithStandIn(*server, kUser, kCompany);
        EnvFile::setValues({{QStringLiteral("API_BASE_URL"), server->baseUrl()}});
        NetworkHelper::setOverrideForTests(online);
    }
    void TearDown() override
    {
        PurchaseEditorTest::TearDown();
        server.reset();
    }

    std::unique_ptr<testserver::TestServer> server;
};
