#include "purchase_editor_fixture.h"
#include "support/editor_holder_parts.h"

namespace {

using R = PurchaseEditorCubit::SaveResult;

} // namespace

// A bill whose goods arrive in a batch typed on the line: the batch is stored with the bill, in
// the bill's warehouse and the session's company, and the stock, ledger and supplier agree.
TEST_F(PurchaseEditorTest, BillWithDraftedBatchStoresTheBatchWithTheBill)
{
    auto editor = openNewPurchase(2);
    editor->selectParty(party(QStringLiteral("supp-1")));
    editor->setOrderNo(QStringLiteral("SUP-77"));
    editor->rowsChanged({row(QStringLiteral("item-a"), 10, 80), blankRow()});
    pgrid.drafted = {drafted(QStringLiteral("nb-1"), QStringLiteral("NEW-1"), 10), std::nullopt};
    editor->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QStringLiteral("300"))});

    const auto o = saveOnce(*editor);
    ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(o.successes, QStringList{QStringLiteral("Purchase bill SUP-77 created successfully!")});
    const auto batch = repo<BatchRepository>()->getById(QStringLiteral("nb-1"));
    ASSERT_TRUE(batch.has_value());
    EXPECT_EQ(batch->batchNumber, QStringLiteral("NEW-1"));
    EXPECT_DOUBLE_EQ(batch->quantity, 10);
    EXPECT_EQ(batch->warehouseId.value_or(QString()), QStringLiteral("wh-1"));
    EXPECT_EQ(batch->companyId, kCompany);
    EXPECT_EQ(batch->sellingPrice.value_or(0), 110);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), 10);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM purchase_item_batches WHERE batch_id = 'nb-1' AND deleted_at IS NULL")), 1);
    // The supplier is owed the bill less what was paid with it.
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("supp-1")), -500);
    expectBooksConsistent("after the bill");
}

// Storing the batch is part of the save: when it cannot be stored nothing of the bill is, and
// the editor reports the failure instead of a success.
TEST_F(PurchaseEditorTest, BatchThatCannotBeStoredFailsTheWholeSave)
{
    database->customStatement(QStringLiteral("CREATE TRIGGER refuse_batches BEFORE INSERT ON batches BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    auto editor = openNewPurchase(2);
    editor->selectParty(party(QStringLiteral("supp-1")));
    editor->rowsChanged({row(QStringLiteral("item-a"), 10, 80)});
    pgrid.drafted = {drafted(QStringLiteral("nb-1"), QStringLiteral("NEW-1"), 10)};

    const auto o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::failed);
    EXPECT_TRUE(o.successes.isEmpty());
    ASSERT_EQ(o.errors.size(), 1);
    EXPECT_TRUE(o.errors.front().startsWith(QStringLiteral("Failed to save purchase order"))) << o.errors.front().toStdString();
    EXPECT_EQ(purchaseCount(2), 0);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), 0);
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("supp-1")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM purchase_item_batches")), 0);
}

// An item typed on a bill is made in the bill's own transaction: when the bill cannot be stored,
// or the item cannot, neither is, and the save says which failed.
TEST_F(PurchaseEditorTest, ATypedItemIsStoredWithItsBillOrNotAtAll)
{
    struct Case {
        const char* name;
        const char* refusedTable;
        const char* item;
        R result;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"the bill cannot be stored", "purchases", "Palm Sugar", R::failed, "Failed to save purchase order: SqliteException(1811): disk says no"},
        {"the item cannot be stored", "items", "Cane Sugar", R::refused, "Failed to create item \"Cane Sugar\": SqliteException(1811): disk says no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QString::fromLatin1(c.item);
        const auto items = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM items WHERE name = ?"), {db::toSql(item)}); };
        const int bills = purchaseCount(2);
        const double balance = partyBalance(QStringLiteral("supp-1"));
        pgrid = FakePurchaseGrid{};
        database->customStatement(QStringLiteral("CREATE TRIGGER refuse_rows BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk says no'); END")
                                      .arg(QLatin1String(c.refusedTable)));
        auto editor = openNewPurchase(2);
        editor->selectParty(party(QStringLiteral("supp-1")));
        editor->setOrderNo(QStringLiteral("SUP-%1").arg(QLatin1String(c.refusedTable)));
        editor->rowsChanged({row(QString(), 3, 25, item), row(QStringLiteral("item-b"), 1, 100)});
        pgrid.newItems = {NewItemRequest{0, item, 25, std::nullopt}};
        const auto o = saveOnce(*editor);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.errors, QStringList{QString::fromUtf8(c.error)});
        EXPECT_EQ(items(), 0);
        EXPECT_EQ(purchaseCount(2), bills);
        EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("supp-1")), balance);

        database->customStatement(QStringLiteral("DROP TRIGGER refuse_rows"));
        const auto saved = saveOnce(*editor);
        ASSERT_EQ(saved.result, R::savedAndLeave) << saved.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(items(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM purchase_items p JOIN items i ON i.id = p.product_id "
                                        "WHERE i.name = ? AND p.purchase_id = ? AND p.quantity = 3"),
                         {db::toSql(item), db::toSql(editor->savedPurchaseId().value_or(QString()))}),
                  1);
    }
    expectBooksConsistent("after the bills with their new items");
}

// A drafted batch needs its dates, a quantity and a selling price; MRP and cost are optional, and
// a batch whose number is blank counts as none.
TEST_F(PurchaseEditorTest, DraftedBatchesAreCheckedBeforeAnythingIsStored)
{
    struct Case {
        const char* name;
        std::function<void(BatchModel&)> change;
        QString error; // empty: the bill saves
    };
    const std::vector<Case> cases = {
        {"no manufacturing date", [](BatchModel& b) { b.manufacturingDate.reset(); }, QStringLiteral("Manufacturing date is required when batch number is provided")},
        {"no expiry date", [](BatchModel& b) { b.expiryDate.reset(); }, QStringLiteral("Expiry date is required when batch number is provided")},
        {"quantity 0", [](BatchModel& b) { b.quantity = 0; }, QStringLiteral("Quantity is required when batch number is provided")},
        {"no selling price", [](BatchModel& b) { b.sellingPrice.reset(); }, QStringLiteral("Selling price is required when batch number is provided")},
        {"no MRP, no cost", [](BatchModel& b) { b.mrp.reset(); b.costPrice.reset(); }, {}},
        {"blank number", [](BatchModel& b) { b.batchNumber = QStringLiteral("  "); b.expiryDate.reset(); }, {}},
    };
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = openNewPurchase(2);
        editor->selectParty(party(QStringLiteral("supp-1")));
        editor->setOrderNo(QStringLiteral("B-%1").arg(saved));
        editor->rowsChanged({row(QStringLiteral("item-b"), 2, 50)});
        BatchModel b = drafted(db::newUuidV4(), QStringLiteral("NB"), 2);
        b.itemId = QStringLiteral("item-b");
        c.change(b);
        pgrid.drafted = {b};
        const auto o = saveOnce(*editor);
        if (c.error.isEmpty()) {
            EXPECT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
            ++saved;
            EXPECT_EQ(repo<BatchRepository>()->getById(b.id).has_value(), !b.batchNumber.trimmed().isEmpty());
        } else {
            EXPECT_EQ(o.result, R::refused);
            EXPECT_EQ(o.errors, QStringList{c.error});
        }
        EXPECT_EQ(purchaseCount(2), saved);
    }
}

// A return sent back from two batches of one item saves as two lines and lowers both batches;
// the same batch twice, or the item twice without batches, is refused with the fitting text.
TEST_F(PurchaseEditorTest, ReturnRowsAreKeyedByItemAndBatch)
{
    auto editor = openNewPurchase(3);
    editor->selectParty(party(QStringLiteral("supp-1")));
    editor->setOrderNo(QStringLiteral("DN-1"));

    editor->rowsChanged({row(QStringLiteral("item-a"), 5, 80), row(QStringLiteral("item-a"), 2, 80)});
    pgrid.picks = {{pick(QStringLiteral("batch-1"), 5)}, {pick(QStringLiteral("batch-1"), 2)}};
    auto o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Item \"item-a\" with the same batch is added more than once. Pick a different batch on each row.")});

    pgrid.picks = {};
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Item \"item-a\" is added more than once. Please increase the quantity instead of adding the "
                                                   "same item again.")});
    EXPECT_EQ(purchaseCount(3), 0);

    pgrid.picks = {{pick(QStringLiteral("batch-1"), 5)}, {pick(QStringLiteral("batch-2"), 2)}};
    o = saveOnce(*editor);
    ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(o.successes, QStringList{QStringLiteral("Purchase Return DN-1 created successfully!")});
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), 45);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM purchase_items WHERE deleted_at IS NULL")), 2);
    // The supplier now owes the business the returned goods.
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("supp-1")), 560);
    expectBooksConsistent("after the return");
}

// A return takes out no more than its batches hold: the grid's check refuses it with its text,
// and a pick that slipped past it is refused by the store, leaving the books as they were.
TEST_F(PurchaseEditorTest, ReturnBatchQuantitiesAreChecked)
{
    auto editor = openNewPurchase(3);
    editor->selectParty(party(QStringLiteral("supp-1")));
    editor->rowsChanged({row(QStringLiteral("item-a"), 5, 80)});
    pgrid.picks = {{pick(QStringLiteral("batch-2"), 5)}};
    pgrid.batchProblems = {QStringLiteral("Item \"item-a\" — batch \"BATCH-2\" has only 3 available, but 5 is entered.")};
    auto o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::refused);
    EXPECT_EQ(o.errors, pgrid.batchProblems);

    // Past the grid's check, the write refuses it again in the same words: a refusal, not a failure.
    const QStringList problems = pgrid.batchProblems;
    pgrid.batchProblems.clear();
    o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::refused);
    EXPECT_EQ(o.errors, problems);
    EXPECT_EQ(purchaseCount(3), 0);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), 3);
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("supp-1")), 0);
}

// The checks come in their order: the completed order before the missing supplier's scroll, the
// session, deleted items, the only blank row, the warehouse, and a taken order number.
TEST_F(PurchaseEditorTest, SaveChecksRunInOrderEachWithItsMessage)
{
    // An order already turned into a bill: neither edited nor converted again; a copy may be saved.
    const QString orderId = storePurchase(1, {purchaseLine(QStringLiteral("item-b"), 1, 100)}, {}, QStringLiteral("PO-1"));
    {
        auto bill = openStored(orderId, 2, false, true);
        ASSERT_TRUE(bill->state().isConvertMode);
        bill->setOrderNo(QStringLiteral("SUP-1"));
        ASSERT_EQ(saveOnce(*bill).result, R::savedAndLeave);
        EXPECT_EQ(repo<PurchaseRepository>()->getById(orderId)->status, DocumentStatus::completed);
    }
    for (const bool convert : {false, true}) {
        auto again = openStored(orderId, convert ? 2 : 1, false, convert);
        again->selectParty(std::nullopt);
        QSignalSpy scrolled(again.get(), &PurchaseEditorCubit::scrollToTopRequested);
        const auto o = saveOnce(*again);
        EXPECT_EQ(o.errors, QStringList{QStringLiteral("Purchase Order is already completed. You can not edit or update it.")});
        EXPECT_EQ(again->state().partyError.value_or(QString()), QStringLiteral("Select Supplier to continue"));
        EXPECT_EQ(scrolled.size(), 0);
    }
    {
        auto copy = openStored(orderId, 1, true);
        ASSERT_EQ(saveOnce(*copy).result, R::savedAndLeave);
        EXPECT_EQ(purchaseCount(1), 2);
    }

    auto editor = openNewPurchase(1);
    QSignalSpy scrolled(editor.get(), &PurchaseEditorCubit::scrollToTopRequested);
    auto o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::refused);
    EXPECT_EQ(scrolled.size(), 1);
    EXPECT_TRUE(o.errors.isEmpty());

    editor->selectParty(party(QStringLiteral("supp-1")));
    DocumentLine gone = row(QStringLiteral("item-x"), 1, 10, QStringLiteral("Old Soap"));
    gone.itemDeleted = true;
    editor->rowsChanged({gone});
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Bill contains deleted item(s): \"Old Soap\". Please remove them before saving.")});

    editor->rowsChanged({blankRow()});
    o = saveOnce(*editor);
    EXPECT_EQ(editor->state().itemsError.value_or(QString()), QStringLiteral("Select Item to continue."));

    editor->rowsChanged({row(QStringLiteral("item-b"), 1, 100)});
    editor->setOrderNo(QStringLiteral("PO-1"));
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Purchase order number PO-1 already exists.")});

    {
        PurchaseEditorOpening bare;
        bare.type = DocumentType::order;
        auto noWarehouse = std::make_unique<PurchaseEditorCubit>(bare, purchaseEditorParts());
        noWarehouse->setGrid(&pgrid);
        noWarehouse->selectParty(party(QStringLiteral("supp-1")));
        noWarehouse->rowsChanged({row(QStringLiteral("item-b"), 1, 100)});
        EXPECT_EQ(saveOnce(*noWarehouse).errors, QStringList{QStringLiteral("Please select a warehouse first")});
    }

    SessionManager::saveSession(QStringLiteral("tok"), QString(), kUser, QStringLiteral("Test Co"));
    PurchaseEditorOpening noFirm;
    noFirm.type = DocumentType::order;
    auto sessionless = std::make_unique<PurchaseEditorCubit>(noFirm, purchaseEditorParts());
    sessionless->selectParty(party(QStringLiteral("supp-1")));
    EXPECT_EQ(saveOnce(*sessionless).errors, QStringList{QStringLiteral("Session data missing")});
    EXPECT_EQ(purchaseCount(1), 2);
}

// An update hands over the version and conflict mark it loaded: a purchase marked as in
// conflict stays marked, and the version counts on from the stored one.
TEST_F(PurchaseEditorTest, UpdateKeepsVersionAndConflictAsLoaded)
{
    const QString id = storePurchase(2, {purchaseLine(QStringLiteral("item-b"), 2, 100)}, {}, QStringLiteral("SUP-9"));
    database->customStatement(QStringLiteral("UPDATE purchases SET version = 4, has_conflict = 1 WHERE id = ?"), {db::toSql(id)});
    auto editor = openStored(id, 2);
    ASSERT_TRUE(editor->state().isUpdateMode());
    ASSERT_EQ(editor->state().orderItems.size(), 1);
    QList<DocumentLine> rows = editor->state().orderItems;
    rows[0].quantity = 3;
    editor->rowsChanged(rows);
    const auto o = saveOnce(*editor);
    ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(o.successes, QStringList{QStringLiteral("Purchase bill SUP-9 updated successfully!")});
    const auto stored = repo<PurchaseRepository>()->getById(id);
    EXPECT_EQ(stored->version, 5);
    EXPECT_TRUE(stored->hasConflict);
    EXPECT_DOUBLE_EQ(stored->totalAmount, 300);
    EXPECT_EQ(purchaseCount(2), 1);
    expectBooksConsistent("after the update");
}

// "Save & New" leaves an empty form with a fresh order number; the links of the saved document
// do not follow into the next one.
TEST_F(PurchaseEditorTest, SaveAndNewStartsTheNextOrderClean)
{
    auto editor = openNewPurchase(1);
    const QString first = editor->state().orderNo;
    ASSERT_FALSE(first.isEmpty());
    editor->selectParty(party(QStringLiteral("supp-1")));
    editor->rowsChanged({row(QStringLiteral("item-b"), 1, 100)});
    editor->setDescription(QStringLiteral("first"));
    const auto o = saveOnce(*editor, true);
    ASSERT_EQ(o.result, R::savedAndReset) << o.errors.join(QLatin1Char('\n')).toStdString();
    settle();
    EXPECT_EQ(pgrid.cleared, 1);
    EXPECT_FALSE(editor->state().selectedParty.has_value());
    EXPECT_TRUE(editor->state().description.isEmpty());
    EXPECT_TRUE(editor->state().linkedPaymentData.empty());
    EXPECT_FALSE(editor->state().orderNo.isEmpty());
    EXPECT_NE(editor->state().orderNo, first);
    EXPECT_TRUE(editor->state().selectedWarehouse.has_value());
}

// An editor opened with a type its side does not have (a purchase quotation, a code of no kind, as
// the phone route or the driver may hand it) is an order of that side, titled and saved as one.
TEST_F(PurchaseEditorTest, ATypeTheSideDoesNotHaveOpensAnOrder)
{
    for (const qint64 type : {0, 5, 9}) {
        auto sale = openNew(type);
        EXPECT_EQ(sale->state().opening.type, DocumentType::order) << type;
        EXPECT_EQ(sale->screenTitle(), DocumentKind::saleOrder.title()) << type;
    }
    for (const qint64 type : {0, 4, 9}) {
        auto purchase = openNewPurchase(type);
        EXPECT_EQ(purchase->state().opening.type, DocumentType::order) << type;
        EXPECT_EQ(purchase->screenTitle(), DocumentKind::purchaseOrder.title()) << type;
    }
    EXPECT_EQ(openNew(4)->state().opening.type, DocumentType::quotation);
    EXPECT_EQ(openNewPurchase(3)->state().opening.type, DocumentType::returnNote);
}
