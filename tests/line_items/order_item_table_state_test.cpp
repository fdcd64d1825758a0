#include "grid_fixture.h"

#include "utils/amounts/amount_text.h"

namespace {

using GridStateTest = GridTest;

TEST_F(GridStateTest, ChoosingAnItemFillsTheRowAppendsOneAndHandsOverTheRowData)
{
    OrderItemTableParams p;
    p.isSale = true;
    p.priceTaxType = 1;
    auto s = makeState(p);
    startAndWait(*s);
    s->itemChosen(0, choice(*s, plainId));
    ASSERT_EQ(s->rowCount(), 2);
    const GridRow& r = s->row(0);
    EXPECT_EQ(r.line.qty, QStringLiteral("1"));
    EXPECT_EQ(r.line.price, QStringLiteral("118.00"));
    EXPECT_EQ(r.line.taxPct, QStringLiteral("18.0"));
    EXPECT_EQ(r.line.taxAmt, QStringLiteral("18.00"));
    EXPECT_EQ(r.line.total, QStringLiteral("118.00"));
    ASSERT_EQ(lastRows.size(), 2u);
    // The line handed over holds the row's numbers; its figures are the row's.
    EXPECT_FALSE(lastRows[0].id);
    EXPECT_EQ(lastRows[0].itemId, plainId);
    EXPECT_EQ(lastRows[0].quantity, 1);
    EXPECT_EQ(lastRows[0].pricePerUnit, 118);
    EXPECT_EQ(lastRows[0].taxPercentage, 18);
    EXPECT_EQ(lastRows[0].taxAmount, amounts::Money::fromPaise(1800));
    EXPECT_FALSE(lastRows[0].typedTotal);
    const LineMoney money = s->arithmetic(0).figures(lastRows[0]);
    EXPECT_EQ(money.total, amounts::Money::fromPaise(11800));
    EXPECT_EQ(money.taxable, amounts::Money::fromPaise(10000));
    EXPECT_EQ(lastRows[0].taxGroupId, QStringLiteral("gst-18"));
    EXPECT_FALSE(lastRows[1].itemId);

    // The same item again keeps a changed quantity.
    s->qtyEdited(0, QStringLiteral("7"));
    s->itemChosen(0, choice(*s, plainId));
    EXPECT_EQ(s->row(0).line.qty, QStringLiteral("7"));
    EXPECT_EQ(s->rowCount(), 2);
}

TEST_F(GridStateTest, TheLinesHandedOverReadEachRowsTextsAsTheyStandAfterEveryChange)
{
    // The figures of a row are read again only where its texts changed: whatever the change (an
    // edit, a row removed so the rows below move up, stored lines put in the rows' places), every
    // line handed over holds what its row's texts read now.
    OrderItemTableParams p;
    p.isSale = true;
    auto s = makeState(p);
    startAndWait(*s);
    const auto handedAsShown = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(lastRows.size(), size_t(s->rowCount()));
        for (int i = 0; i < s->rowCount(); ++i) {
            SCOPED_TRACE(i);
            const LineTexts& t = s->row(i).line;
            EXPECT_EQ(lastRows[size_t(i)].quantity, amounts::parseAmount(t.qty));
            EXPECT_EQ(lastRows[size_t(i)].pricePerUnit, amounts::parseAmount(t.price));
            EXPECT_EQ(lastRows[size_t(i)].discountPercentage, amounts::parseAmount(t.discPct));
            EXPECT_EQ(lastRows[size_t(i)].discountAmount, amounts::parseAmount(t.discAmt));
            EXPECT_EQ(lastRows[size_t(i)].taxPercentage, amounts::parseAmount(t.taxPct));
            EXPECT_EQ(lastRows[size_t(i)].taxAmount, amounts::Money::roundedFrom(amounts::parseAmount(t.taxAmt)));
        }
    };
    s->itemChosen(0, choice(*s, plainId));
    s->itemChosen(1, choice(*s, boxedId));
    s->qtyEdited(0, QStringLiteral("5"));
    s->qtyEdited(1, QStringLiteral("7"));
    s->priceEdited(1, QStringLiteral("90"));
    handedAsShown("two rows edited");
    EXPECT_EQ(lastRows[0].quantity, 5);
    EXPECT_EQ(lastRows[1].quantity, 7);
    s->discPctEdited(0, QStringLiteral("10"));
    s->qtyEdited(0, QStringLiteral(""));
    handedAsShown("a discount typed and a quantity emptied");
    EXPECT_EQ(lastRows[0].quantity, 0);
    s->qtyEdited(0, QStringLiteral("5"));
    handedAsShown("the quantity typed again");
    EXPECT_EQ(lastRows[0].quantity, 5);
    // The second row moves into the first one's place: its own figures, not those read there.
    s->addNewRow();
    s->itemChosen(2, choice(*s, plainId));
    s->qtyEdited(2, QStringLiteral("3"));
    s->removeRow(1);
    handedAsShown("a row removed");
    EXPECT_EQ(lastRows[1].quantity, 3);
    s->removeRow(1);
    handedAsShown("the moved row removed");
    s->setInitialItems({sugarLine(11, 40, 7920)});
    s->descriptionEdited(0, QStringLiteral("stored"));
    handedAsShown("stored lines put in");
    EXPECT_EQ(lastRows[0].quantity, 11);
    EXPECT_EQ(lastRows[0].pricePerUnit, 40);
}

TEST_F(GridStateTest, WholesaleSlabsFollowTheQuantityOnTheSaleSideOnly)
{
    for (bool sale : {true, false}) {
        SCOPED_TRACE(sale);
        OrderItemTableParams p;
        p.isSale = sale;
        auto s = makeState(p);
        startAndWait(*s);
        s->itemChosen(0, choice(*s, bulkId));
        const QString start = s->row(0).line.price;
        struct Step {
            const char* qty;
            const char* salePrice;
        };
        for (const Step& st : {Step{"60", "80.00"}, Step{"10", "90.00"}, Step{"5", "100.00"}}) {
            s->qtyEdited(0, QString::fromLatin1(st.qty));
            EXPECT_EQ(s->row(0).line.price, sale ? QString::fromLatin1(st.salePrice) : start);
        }
    }
}

TEST_F(GridStateTest, SavedLinesGetTheirTaxGroupsAndItemsWhenThoseLoadLater)
{
    OrderItemTableParams p;
    auto s = makeState(p);
    DocumentLine line = sugarLine(2, 100, 3600);
    line.id = QStringLiteral("line-1");
    line.taxGroupId = QStringLiteral("gst-18");
    line.unitId = QStringLiteral("gone");
    DocumentLine newName;
    newName.itemName = QStringLiteral("Jaggery");
    newName.quantity = 1;
    newName.pricePerUnit = 40;
    // The lines arrive before the tax groups and the item choices.
    s->setInitialItems({line, newName}, {plainId});
    ASSERT_EQ(s->rowCount(), 3);
    EXPECT_FALSE(s->row(0).meta.taxGroup);
    startAndWait(*s);
    QTRY_VERIFY_WITH_TIMEOUT(s->row(0).selectedItem.has_value(), 3000);
    ASSERT_TRUE(s->row(0).meta.taxGroup);
    EXPECT_EQ(s->row(0).meta.taxGroup->id, QStringLiteral("gst-18"));
    EXPECT_FALSE(s->row(0).meta.unit) << "a unit the item no longer offers is dropped";
    EXPECT_EQ(s->row(0).line.price, QStringLiteral("100.00")) << "saved figures stay as they were stored";
    EXPECT_EQ(handed, 0) << "loading hands nothing to the editor";
    const auto rows = s->buildRowData();
    EXPECT_EQ(rows[0].id, QStringLiteral("line-1"));
    EXPECT_EQ(rows[0].taxGroupId, QStringLiteral("gst-18"));
    const auto fresh = s->getNewItemsToCreate();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].rowIndex, 1);
    EXPECT_EQ(fresh[0].itemName, QStringLiteral("Jaggery"));
    EXPECT_EQ(fresh[0].purchasePrice, 40);
}

TEST_F(GridStateTest, PriceTaxTypeChangeRecomputesDiscountAndTaxAndReportsOnce)
{
    OrderItemTableParams p;
    p.priceTaxType = 2;
    auto s = makeState(p);
    startAndWait(*s);
    s->itemChosen(0, choice(*s, plainId));
    s->discPctEdited(0, QStringLiteral("10"));
    const int before = handed;
    s->setPriceTaxType(1);
    EXPECT_EQ(handed, before + 1);
    EXPECT_EQ(s->row(0).line.discAmt, QStringLiteral("10.00"));
    EXPECT_EQ(s->row(0).line.taxAmt, QStringLiteral("16.20"));
}

TEST_F(GridStateTest, UnitChangeConvertsQuantityAndPriceThroughTheStoredConversion)
{
    OrderItemTableParams p;
    p.isSale = true;
    auto s = makeState(p);
    startAndWait(*s);
    s->itemChosen(0, choice(*s, boxedId));
    ASSERT_EQ(s->row(0).meta.unitOptions.size(), 2u);
    s->qtyEdited(0, QStringLiteral("2"));
    s->unitChosen(0, QStringLiteral("pcs"));
    EXPECT_EQ(s->row(0).line.qty, QStringLiteral("24.00"));
    EXPECT_EQ(s->row(0).line.price, QStringLiteral("10.0000"));
    s->unitChosen(0, QStringLiteral("box"));
    EXPECT_EQ(s->row(0).line.qty, QStringLiteral("2.00"));
    EXPECT_EQ(s->row(0).line.price, QStringLiteral("120.00"));
}

TEST_F(GridStateTest, PickedBatchesSplitTheRowAndTheCheckRefusesMoreThanABatchHolds)
{
    auto s = makeState(batchPickingSale());
    startAndWait(*s);
    s->itemChosen(0, choice(*s, batchedId));
    s->itemChosen(1, choice(*s, plainId));
    ASSERT_EQ(s->rowCount(), 3);
    const BatchPickOffer offer = waitForTask(s->prepareBatchPick(0));
    ASSERT_FALSE(offer.error);
    ASSERT_EQ(offer.available.size(), 4u);
    auto pick = [&](const char* id, double qty) {
        for (auto b : offer.available)
            if (b.id == QString::fromLatin1(id)) {
                b.quantity = qty;
                return b;
            }
        return BatchModel{};
    };
    const auto msg = s->applyBatchPicks(0, {pick("B1", 4), pick("B2", 3), pick("B3", 2)});
    EXPECT_EQ(msg, QStringLiteral("Split into 3 rows by batch"));
    ASSERT_EQ(s->rowCount(), 5);
    EXPECT_EQ(s->row(1).selectedItem->item.item.id, batchedId);
    EXPECT_EQ(s->row(3).selectedItem->item.item.id, plainId) << "rows below move down";
    EXPECT_EQ(s->row(0).line.qty, QStringLiteral("4"));
    EXPECT_EQ(s->row(0).line.price, QStringLiteral("55.00")) << "the batch's selling price";
    EXPECT_EQ(s->row(2).line.qty, QStringLiteral("2"));
    EXPECT_TRUE(waitForTask(s->validateBatchQuantities()).isEmpty());

    // Another row of the same item is not offered the batches with stock picked above.
    s->itemChosen(4, choice(*s, batchedId));
    const BatchPickOffer other = waitForTask(s->prepareBatchPick(4));
    ASSERT_EQ(other.available.size(), 1u);
    EXPECT_EQ(other.available[0].id, QStringLiteral("B0"));

    // Typing more than the batch holds follows into the pick, and the check refuses it.
    s->qtyEdited(2, QStringLiteral("6"));
    const QStringList problems = waitForTask(s->validateBatchQuantities());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0], QStringLiteral("Item \"Milk\" — batch \"B3\" has only 2 available, but 6 is entered."));

    // Removing a row keeps the picks of the rows below with them.
    s->removeRow(1);
    EXPECT_EQ(s->getSelectedBatches()[1][0].id, QStringLiteral("B3"));
}

TEST_F(GridStateTest, SavedPicksCountAsStockOnASaleBillAndSaleReturnsAreNotChecked)
{
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        auto s = makeState(batchPickingSale(type));
        startAndWait(*s);
        s->itemChosen(0, choice(*s, batchedId));
        BatchModel saved;
        saved.id = QStringLiteral("B0");
        saved.batchNumber = QStringLiteral("B0");
        saved.quantity = 5;
        s->setPersistedBatchesForRow(0, {saved});
        const BatchPickOffer offer = waitForTask(s->prepareBatchPick(0));
        double offeredB0 = -1;
        for (const auto& b : offer.available)
            if (b.id == QStringLiteral("B0"))
                offeredB0 = b.quantity;
        EXPECT_EQ(offeredB0, type == 2 ? 5 : 0);
        EXPECT_EQ(offer.allowExceedAvailable, type == 3);
        EXPECT_TRUE(waitForTask(s->validateBatchQuantities()).isEmpty());
        s->qtyEdited(0, QStringLiteral("6"));
        const QStringList problems = waitForTask(s->validateBatchQuantities());
        if (type == 2) {
            ASSERT_EQ(problems.size(), 1);
            EXPECT_EQ(problems[0], QStringLiteral("Item \"Milk\" — batch \"B0\" has only 5 available, but 6 is entered."));
        } else {
            EXPECT_TRUE(problems.isEmpty());
        }
    }
}

TEST_F(GridStateTest, CreatedBatchesTakeTheQuantityAndCostAndCarryTheRowItem)
{
    OrderItemTableParams p;
    p.isSale = false;
    p.type = DocumentType::bill;
    p.canCreateBatch = true;
    auto s = makeState(p);
    startAndWait(*s);
    s->itemChosen(0, choice(*s, plainId));
    EXPECT_TRUE(s->batchCreateMode(0));
    BatchModel b{.id = QStringLiteral("new-batch"), .batchNumber = QStringLiteral("LOT-7"), .quantity = 12, .costPrice = 40};
    s->applyCreatedBatch(0, b);
    EXPECT_EQ(s->row(0).line.qty, QStringLiteral("12"));
    EXPECT_EQ(s->row(0).line.price, QStringLiteral("40.00"));
    s->updateItemQuantity(0, QStringLiteral("15"));
    const auto created = s->getCreatedBatches();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].itemId, plainId);
    EXPECT_EQ(created[0].batch.itemId, plainId);
    EXPECT_DOUBLE_EQ(created[0].batch.quantity, 15);
    const auto perRow = s->getCreatedBatchPerRow();
    ASSERT_EQ(perRow.size(), 2u);
    EXPECT_TRUE(perRow[0]);
    EXPECT_FALSE(perRow[1]);
    // A drafted batch on a row without an item is not handed out.
    s->applyCreatedBatch(1, b);
    EXPECT_EQ(s->getCreatedBatches().size(), 1u);
}

TEST_F(GridStateTest, EditorCallsIgnoreRowsPastTheEndAndAFirstRowWithADeletedItemCanGo)
{
    OrderItemTableParams p;
    auto s = makeState(p);
    startAndWait(*s);
    s->updateItemSelection(1, choice(*s, plainId));
    s->updateItemQuantity(5, QStringLiteral("3"));
    EXPECT_EQ(s->rowCount(), 1);
    EXPECT_EQ(handed, 0);
    s->updateItemSelection(0, choice(*s, plainId));
    EXPECT_EQ(s->row(0).line.taxPct, QStringLiteral("18.0"));
    s->addNewRow();
    EXPECT_FALSE(s->canRemoveRow(0));

    auto t = makeState(p);
    DocumentLine old;
    old.itemId = QStringLiteral("deleted-item");
    old.itemName = QStringLiteral("Old");
    old.itemDeleted = true;
    t->setInitialItems({old});
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_TRUE(t->canRemoveRow(0));
    t->removeRow(0);
    EXPECT_EQ(t->rowCount(), 1);
    EXPECT_FALSE(t->row(0).meta.itemDeleted);
}

} // namespace
