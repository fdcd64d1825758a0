#include "purchase_editor_fixture.h"

namespace {

using R = PurchaseEditorCubit::SaveResult;

QString idOf(const DocumentLine& l)
{
    return l.id.value_or(QString());
}

} // namespace

// What each way of opening a stored purchase takes from it: the number, the lines' ids, the
// batches' ids, the payments, the reference to the source and the charges.
TEST_F(PurchaseEditorTest, EachModeTakesItsShareOfTheStoredPurchase)
{
    const QString orderId = storePurchase(1, {purchaseLine(QStringLiteral("item-b"), 2, 50)}, {}, QStringLiteral("5"),
                                          {pay(1, 40, QStringLiteral("acc-bank"))});
    BatchSelections batches;
    PurchaseItemModel line = purchaseLine(QStringLiteral("item-a"), 4, 80, QStringLiteral("u-box"), QStringLiteral("line-1"));
    batches[QStringLiteral("line-1")] = {drafted(QStringLiteral("nb-9"), QStringLiteral("NB-9"), 4)};
    const QString billId = storePurchase(2, {line}, batches, QStringLiteral("SUP-5"));

    struct Case {
        const char* name;
        QString id;
        qint64 type;
        bool duplicate, fromOrder, fromBill;
        QString number;       // "*": a new proposal
        bool lineIds;
        bool payments;
        QString referenceNo;
    };
    const std::vector<Case> cases = {
        {"edit order", orderId, 1, false, false, false, QStringLiteral("5"), true, true, {}},
        {"duplicate order", orderId, 1, true, false, false, QStringLiteral("*"), false, false, {}},
        {"order into bill", orderId, 2, false, true, false, QString(), false, true, QStringLiteral("5")},
        {"edit bill", billId, 2, false, false, false, QStringLiteral("SUP-5"), true, false, {}},
        {"duplicate bill", billId, 2, true, false, false, QStringLiteral("SUP-5"), false, false, {}},
        {"bill into return", billId, 3, false, false, true, QString(), false, false, QStringLiteral("SUP-5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pgrid = FakePurchaseGrid{};
        auto editor = openStored(c.id, c.type, c.duplicate, c.fromOrder, c.fromBill);
        const auto& s = editor->state();
        ASSERT_EQ(s.orderItems.size(), 1);
        if (c.number == QLatin1String("*")) {
            EXPECT_FALSE(s.orderNo.isEmpty());
            EXPECT_NE(s.orderNo, QStringLiteral("5"));
        } else {
            EXPECT_EQ(s.orderNo, c.number);
        }
        EXPECT_EQ(!idOf(s.orderItems[0]).isEmpty(), c.lineIds);
        EXPECT_EQ(!s.paymentRows.isEmpty(), c.payments);
        if (c.payments && !c.lineIds) // a conversion carries the payment without its stored id
            EXPECT_TRUE(s.paymentRows[0].id.isEmpty());
        EXPECT_EQ(s.referenceNo, c.referenceNo);
        EXPECT_EQ(s.selectedParty ? s.selectedParty->id.value_or(QString()) : QString(), QStringLiteral("supp-1"));
        if (c.fromOrder)
            EXPECT_EQ(s.sourceOrderId.value_or(QString()), orderId);
        if (c.fromBill)
            EXPECT_EQ(s.sourceBillId.value_or(QString()), billId);
        if (c.id == billId && c.type == 2) {
            // A bill's line comes back with the batch it arrived in: the stored one, or a new one for a copy.
            ASSERT_EQ(s.persistedBatches.size(), 1u);
            ASSERT_TRUE(s.persistedBatches[0].has_value());
            EXPECT_EQ(s.persistedBatches[0]->batchNumber, QStringLiteral("NB-9"));
            EXPECT_EQ(s.persistedBatches[0]->id == QStringLiteral("nb-9"), !c.duplicate);
        }
        if (c.fromBill) {
            // A return gets the bill's batch as its pick after the grid has shown the rows.
            ASSERT_EQ(pgrid.persisted.count(0), 1u);
            ASSERT_EQ(pgrid.persisted[0].size(), 1u);
            EXPECT_EQ(pgrid.persisted[0][0].id, QStringLiteral("nb-9"));
        }
    }
}

// A bill line that arrived in two batches keeps both when the bill is edited and saved again:
// no batch row is lost, no batch is made twice, and the batches keep their stock.
TEST_F(PurchaseEditorTest, LineWithSeveralBatchRowsKeepsThemAllOnEdit)
{
    PurchaseItemModel line = purchaseLine(QStringLiteral("item-a"), 10, 80, QStringLiteral("u-box"), QStringLiteral("line-1"));
    BatchSelections batches;
    batches[QStringLiteral("line-1")] = {drafted(QStringLiteral("nb-a"), QStringLiteral("NB-A"), 4), drafted(QStringLiteral("nb-b"), QStringLiteral("NB-B"), 6)};
    const QString billId = storePurchase(2, {line}, batches, QStringLiteral("SUP-6"));
    ASSERT_DOUBLE_EQ(batchOf(QStringLiteral("nb-a")), 4);
    ASSERT_DOUBLE_EQ(batchOf(QStringLiteral("nb-b")), 6);

    auto editor = openStored(billId, 2);
    ASSERT_EQ(editor->state().orderItems.size(), 1);
    // The grid holds the first batch as the row's batch, as the real grid does after the load.
    pgrid.drafted = editor->state().persistedBatches;
    ASSERT_EQ(pgrid.drafted.size(), 1u);
    ASSERT_TRUE(pgrid.drafted[0].has_value());
    QList<DocumentLine> rows = editor->state().orderItems;
    rows[0].description = QStringLiteral("checked");
    editor->rowsChanged(rows);
    const auto o = saveOnce(*editor);
    ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM purchase_item_batches WHERE purchase_id = ? AND deleted_at IS NULL"), {db::toSql(billId)}), 2);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("nb-a")), 4);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("nb-b")), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM batches WHERE item_id = 'item-a' AND deleted_at IS NULL")), 4);
    expectBooksConsistent("after saving the bill again");
}

// A batch whose details were changed on a stored bill is rewritten by id inside the save; its
// stock stays what the books say.
TEST_F(PurchaseEditorTest, EditedBatchDetailsAreRewrittenByIdKeepingTheStock)
{
    PurchaseItemModel line = purchaseLine(QStringLiteral("item-a"), 4, 80, QStringLiteral("u-box"), QStringLiteral("line-1"));
    BatchSelections batches;
    batches[QStringLiteral("line-1")] = {drafted(QStringLiteral("nb-c"), QStringLiteral("NB-C"), 4)};
    const QString billId = storePurchase(2, {line}, batches, QStringLiteral("SUP-7"));

    auto editor = openStored(billId, 2);
    pgrid.drafted = editor->state().persistedBatches;
    ASSERT_TRUE(pgrid.drafted.at(0).has_value());
    pgrid.drafted[0]->sellingPrice = 150;
    pgrid.drafted[0]->expiryDate = QDateTime(QDate(2028, 6, 30), QTime(0, 0));
    editor->rowsChanged(editor->state().orderItems);
    ASSERT_EQ(saveOnce(*editor).result, R::savedAndLeave);
    const auto batch = repo<BatchRepository>()->getById(QStringLiteral("nb-c"));
    ASSERT_TRUE(batch.has_value());
    EXPECT_EQ(batch->sellingPrice.value_or(0), 150);
    EXPECT_EQ(batch->expiryDate->date(), QDate(2028, 6, 30));
    EXPECT_DOUBLE_EQ(batch->quantity, 4);
    expectBooksConsistent("after the edit");
}

// A drafted batch is stored in base units; the editor hands it back in the line's unit, so that
// opening a bill and saving it unchanged leaves the batch, its batch row and the stock as they
// were, whichever unit the line is in (24 pieces are 2 boxes).
TEST_F(PurchaseEditorTest, OpenAndSaveKeepsTheBatchOfALineInAnyUnit)
{
    for (const LineUnitCase& c : kLineUnitCases) {
        SCOPED_TRACE(c.unit);
        pgrid = FakePurchaseGrid{};
        const QString batchId = QStringLiteral("nb-") + QLatin1String(c.unit);
        const QString lineId = db::newUuidV4();
        BatchSelections batches;
        batches[lineId] = {drafted(batchId, batchId.toUpper(), c.qty)};
        const QString billId = storePurchase(2, {purchaseLine(QStringLiteral("item-a"), c.qty, 10, QLatin1String(c.unit), lineId)}, batches,
                                             QStringLiteral("SUP-") + QLatin1String(c.unit));
        ASSERT_DOUBLE_EQ(batchOf(batchId), c.base);
        const double stock = stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1"));
        const auto rowSql = QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM purchase_item_batches WHERE purchase_id = ? AND deleted_at IS NULL");

        auto editor = openStored(billId, 2);
        ASSERT_EQ(editor->state().persistedBatches.size(), 1u);
        ASSERT_TRUE(editor->state().persistedBatches[0].has_value());
        EXPECT_DOUBLE_EQ(editor->state().persistedBatches[0]->quantity, c.qty);
        // The grid holds the loaded batch as the row's drafted batch.
        pgrid.drafted = editor->state().persistedBatches;
        editor->rowsChanged(editor->state().orderItems);
        const auto o = saveOnce(*editor);
        ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();

        EXPECT_DOUBLE_EQ(scalar(rowSql, {db::toSql(billId)}), c.base);
        EXPECT_DOUBLE_EQ(batchOf(batchId), c.base);
        EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), stock);
        expectBooksConsistent(c.unit);
    }
}
