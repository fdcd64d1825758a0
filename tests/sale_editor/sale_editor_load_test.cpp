/*
 * Checks what SaleEditorCubit makes of the document it is opened on, be it edited, duplicated,
 * converted from an order or combined from two, and also barcode entry and row reports. Source
 * documents are stored through a separate SaleCubit; an editor is then opened on their ids, and
 * the tests compare its state, what FakeGrid recorded and, after saveOnce, the database. The grid
 * belongs to the fixture and is shared by the editors of a test, so its records add up until it is
 * replaced. It reports nothing by itself: a test calls rowsChanged and fills grid.batches in its
 * place.
 */
#include "sale_editor_fixture.h"

#include "composition/document_registrations.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "support/editor_holder_parts.h"

namespace {

using R = SaleEditorCubit::SaveResult;

} // namespace

// Adds a stored bill and a way to reopen it. The tests rely on the exact figures of storeBill, so
// a change there has to be carried into their expectations.
class SaleEditorLoadTest : public SaleEditorTest {
protected:
    // A stored bill of cust-1: item-a x2 from batch-1, item-b x1, a cash payment, a freight
    // charge and a special cash discount charge.
    QString storeBill(const QString& number = QStringLiteral("B-1"))
    {
        SaleCubit writer(documentHolderStoresOf(getIt()));
        // The id is made before the save because the batch picks are keyed by line id: the line
        // and its entry in BatchSelections must carry the same one.
        const QString lineA = db::newUuidV4();
        // The total of 250 is 2 x 100 + 1 x 50 for the lines; the two charges, 20 and -20, cancel
        // out.
        SaleModel bill = saleHeader(2, 250, number);
        bill.description = QStringLiteral("first bill");
        bill.termsAndConditions = QStringLiteral("30 days");
        bill.priceTaxType = 1;
        waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100, QStringLiteral("u-box"), lineA),
                                            saleLine(QStringLiteral("item-b"), 1, 50)},
                                           Json::array(), {pay(1, 100, QStringLiteral("acc-cash"))}, bill,
                                           std::vector<AdditionalChargeModel>{AdditionalChargeModel::create(QStringLiteral("Freight"), 20),
                                                                              AdditionalChargeModel::create(QStringLiteral("Special Cash Discount"), -20)},
                                           BatchSelections{{lineA, {pick(QStringLiteral("batch-1"), 2)}}}));
        // Falls back to an empty string when the writer has no saved id, so a caller can test the
        // result with isEmpty() before opening it.
        return writer.lastSavedId().value_or(QString());
    }
    // With `duplicate` set, `id` names the source to copy from; otherwise it names the document
    // that a save will update.
    std::unique_ptr<SaleEditorCubit> openStored(const QString& id, qint64 type = 2, bool duplicate = false)
    {
        SaleEditorOpening o;
        o.type = codeOf<DocumentType>(type);
        o.saleId = id;
        o.isDuplicate = duplicate;
        return open(o);
    }
};

// Unsaved input is judged against the rows and fields as they were loaded, so the test first pins
// down the loaded state and then moves away from it and back.
TEST_F(SaleEditorLoadTest, EditLoadsTheStoredBillAndCountsItsChangesAsUnsaved)
{
    const QString id = storeBill();
    auto editor = openStored(id);
    const auto& s = editor->state();
    EXPECT_EQ(s.orderNo, QStringLiteral("B-1"));
    EXPECT_EQ(s.selectedParty->id.value_or(QString()), QStringLiteral("cust-1"));
    EXPECT_EQ(s.selectedWarehouse->id, QStringLiteral("wh-1"));
    EXPECT_EQ(s.priceTaxType, 1);
    EXPECT_EQ(s.terms, QStringLiteral("30 days"));
    ASSERT_EQ(s.orderItems.size(), 2);
    // An edited line keeps its stored id; a duplicated one has none, as the duplicate test checks.
    EXPECT_TRUE(s.orderItems[0].id.has_value());
    EXPECT_EQ(s.paymentRows.size(), 1);
    // The same payment is read as the text shown in the row and as money: 100 rupees are 10000
    // paise.
    EXPECT_EQ(s.paymentRows[0].amountText(), QStringLiteral("100.0"));
    EXPECT_EQ(s.paymentRows[0].amount(), amounts::Money::fromPaise(10000));
    ASSERT_EQ(s.additionalCharges.size(), 2u);
    // storeBill sets no mark on the charge itself, just a name and an amount, so this flag and the
    // system-generated mark below show that the discount charge was recognised.
    EXPECT_TRUE(s.hasSpecialCashDiscountCharge);
    EXPECT_TRUE(std::any_of(s.additionalCharges.begin(), s.additionalCharges.end(), [](const AdditionalChargeModel& c) { return c.isSystemGenerated; }));
    // The batch picks reach the grid row of their line.
    int picksOnItemA = -1;
    // Looks the row up by item, because the order of the loaded lines is not taken for granted. If
    // item-a is absent the index stays -1 and the count check below stops the test.
    for (int i = 0; i < s.orderItems.size(); ++i)
        if (s.orderItems[i].itemId == QStringLiteral("item-a"))
            picksOnItemA = i;
    // Checked with count() first, since operator[] on the map would quietly add an empty list for
    // an unknown row.
    ASSERT_TRUE(grid.persisted.count(picksOnItemA));
    EXPECT_EQ(grid.persisted[picksOnItemA].front().id, QStringLiteral("batch-1"));

    // Opened as it is stored: nothing to save. A changed quantity or note is unsaved input.
    EXPECT_FALSE(editor->hasUnsavedData());
    editor->rowsChanged(editor->state().orderItems); // the grid echoes its rows
    EXPECT_FALSE(editor->hasUnsavedData());
    auto rows = editor->state().orderItems;
    // 3 differs from both stored quantities, 2 and 1, so this is a real change whichever line
    // comes first.
    rows[0].quantity = 3;
    editor->rowsChanged(rows);
    EXPECT_TRUE(editor->hasUnsavedData());
    // Putting the loaded quantity back clears the unsaved state: the editor compares values and
    // does not merely remember that something was touched.
    rows[0].quantity = editor->state().initialRows[0].quantity;
    editor->rowsChanged(rows);
    EXPECT_FALSE(editor->hasUnsavedData());
    editor->setTerms(QStringLiteral("45 days"));
    EXPECT_TRUE(editor->hasUnsavedData());
}

// A stored bill whose customer or warehouse is gone is not given the first one.
TEST_F(SaleEditorLoadTest, MissingCustomerOrWarehouseIsNotReplacedByTheFirst)
{
    const QString id = storeBill();
    // The rows are only marked as deleted, so the bill still holds the ids of a customer and a
    // warehouse that can no longer be chosen.
    database->customStatement(QStringLiteral("UPDATE parties SET deleted_at = 1 WHERE id = 'cust-1'"), {});
    database->customStatement(QStringLiteral("UPDATE warehouses SET deleted_at = 1 WHERE id = 'wh-1'"), {});
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    o.saleId = id;
    // Built by hand instead of through open(), which runs the start-up before it returns: the spy
    // has to be connected before initialize() or the messages shown while loading would be lost.
    auto editor = std::make_unique<SaleEditorCubit>(o, saleEditorParts());
    QSignalSpy errors(editor.get(), &SaleEditorCubit::errorShown);
    waitForTask(editor->initialize());
    settle();
    EXPECT_FALSE(editor->state().selectedParty.has_value());
    EXPECT_FALSE(editor->state().selectedWarehouse.has_value());
    QStringList texts;
    for (const auto& e : errors)
        texts << e.at(0).toString();
    EXPECT_TRUE(texts.contains(QStringLiteral("The customer of this document no longer exists. Choose a customer before saving.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("The warehouse of this document no longer exists. Choose a warehouse before saving.")));
    const auto out = saveOnce(*editor);
    // Customer and warehouse are both unset here; the customer is checked first, and its text is
    // kept in the state as partyError.
    EXPECT_EQ(out.result, R::refused);
    EXPECT_EQ(editor->state().partyError.value_or(QString()), QStringLiteral("Select Customer to continue"));
}

// A duplicate is a new bill: a new number, its own charges without the discount charge, no
// payments; the source stays as it was.
TEST_F(SaleEditorLoadTest, DuplicateGetsChargesOfItsOwnAndIsStoredAsANewBill)
{
    const QString id = storeBill();
    const auto sourceCharges = repo<SaleAdditionalChargeRepository>()->getBySaleId(id);
    auto editor = openStored(id, 2, true);
    const auto& s = editor->state();
    // B-1 belongs to the source, and a save refuses a number that another bill holds, so the copy
    // needs one of its own.
    EXPECT_NE(s.orderNo, QStringLiteral("B-1"));
    EXPECT_FALSE(s.orderNo.isEmpty());
    EXPECT_TRUE(s.paymentRows.isEmpty());
    // Of the two source charges, Freight is copied and the special cash discount is left out.
    ASSERT_EQ(s.additionalCharges.size(), 1u);
    EXPECT_EQ(s.additionalCharges[0].name, QStringLiteral("Freight"));
    // The copied charge must have an id unlike those of the source charges, so that storing it
    // adds a charge and leaves the source with its own two.
    for (const auto& c : sourceCharges)
        EXPECT_NE(s.additionalCharges[0].id, c.id);
    EXPECT_FALSE(s.orderItems[0].id.has_value());
    EXPECT_FALSE(grid.persisted.empty());
    // FakeGrid does not return the persisted picks by itself, so the test supplies them. The outer
    // list has one entry per grid row, and the pick must stand at the position of item-a; the next
    // step swaps the entries if item-a is the second row.
    grid.batches = {{pick(QStringLiteral("batch-1"), 2)}, {}};
    if (s.orderItems[0].itemId != QStringLiteral("item-a"))
        grid.batches = {{}, {pick(QStringLiteral("batch-1"), 2)}};

    const auto o = saveOnce(*editor);
    ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    // Two bills: the source and its copy. A count of 1 would mean that the save had updated the
    // source.
    EXPECT_EQ(saleCount(2), 2);
    EXPECT_EQ(repo<SaleAdditionalChargeRepository>()->getBySaleId(id).size(), sourceCharges.size());
    EXPECT_EQ(repo<SaleAdditionalChargeRepository>()->getBySaleId(*editor->savedSaleId()).size(), 1u);
    expectBooksConsistent("after the duplicate");
}

// "Save & New" after editing a stored bill leaves it as saved and starts a new bill.
TEST_F(SaleEditorLoadTest, SaveAndNewAfterAnEditStartsANewDocument)
{
    const QString id = storeBill();
    auto editor = openStored(id);
    auto rows = editor->state().orderItems;
    rows[0].quantity = 1;
    editor->rowsChanged(rows);
    auto o = saveOnce(*editor, true);
    ASSERT_EQ(o.result, R::savedAndReset) << o.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(o.successes, QStringList{QStringLiteral("Sale bill B-1 updated successfully")});
    // The count runs from the start of the test, so exactly 1 also shows that opening the bill did
    // not clear the grid; the reset after the save did.
    EXPECT_EQ(grid.cleared, 1);
    EXPECT_TRUE(editor->state().orderItems.isEmpty());
    EXPECT_FALSE(editor->state().selectedParty.has_value());
    EXPECT_TRUE(editor->state().linkedPaymentData.empty());

    // The same editor object goes on with the next bill, so anything it still held of the first
    // one would show up in this save.
    editor->selectParty(party(QStringLiteral("cust-2")));
    editor->rowsChanged({row(QStringLiteral("item-b"), 5, 10)});
    EXPECT_TRUE(editor->hasUnsavedData());
    o = saveOnce(*editor);
    ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    // Had the editor kept the stored id, this save would have written over the first bill. A
    // different id, a count of 2 and the first bill still on cust-1 together rule that out.
    EXPECT_NE(*editor->savedSaleId(), id);
    EXPECT_EQ(saleCount(2), 2);
    const auto stored = repo<SaleRepository>()->getById(id);
    EXPECT_EQ(stored->customerId, QStringLiteral("cust-1"));
    expectBooksConsistent("after save and new");
}

// Converting an order into a bill links the bill to the order, which is then completed.
TEST_F(SaleEditorLoadTest, OrderConvertedToBillCompletesTheOrder)
{
    SaleCubit writer(documentHolderStoresOf(getIt()));
    SaleModel order = saleHeader(1, 200, QStringLiteral("SO-1"));
    order.termsAndConditions = QStringLiteral("order terms");
    waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 2, 100)}, Json::array(), {}, order));
    const QString orderId = *writer.lastSavedId();

    SaleEditorOpening o;
    // The type is that of the document to be made, while saleId names the order it is made from.
    o.type = DocumentType::bill;
    o.saleId = orderId;
    o.convertFromSaleOrder = true;
    auto editor = open(o);
    EXPECT_EQ(editor->state().referenceNo, QStringLiteral("SO-1"));
    // The order's line reads as typed in the grid: a quantity as counted, the amounts as money.
    ASSERT_FALSE(editor->state().orderItems.isEmpty());
    // Feeds the loaded line into the real table state, because the texts a user sees are made
    // there and not in the editor: the quantity 2 reads "2", the price 100 reads "100.00".
    OrderItemTableState lines{OrderItemTableParams{}, gridParts()};
    lines.setInitialItems({editor->state().orderItems.front()});
    const LineTexts& line = lines.row(0).line;
    for (const auto& [key, shown, text] : std::vector<std::tuple<const char*, const char*, QString>>{
             {"qty", "2", line.qty}, {"price", "100.00", line.price}, {"discPct", "0.00", line.discPct}, {"discAmt", "0.00", line.discAmt}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(text.toStdString(), shown);
    }
    // The order was given terms of its own on purpose: they do not pass to the bill, whereas its
    // number does, as the reference.
    EXPECT_TRUE(editor->state().terms.isEmpty());
    EXPECT_FALSE(editor->state().orderNo.isEmpty());
    const auto out = saveOnce(*editor);
    ASSERT_EQ(out.result, R::savedAndLeave) << out.errors.join(QLatin1Char('\n')).toStdString();
    const auto bill = repo<SaleRepository>()->getById(*editor->savedSaleId());
    EXPECT_EQ(bill->type, DocumentType::bill);
    // The bill keeps the id of its order, and saving the bill is what moves that order to
    // completed.
    EXPECT_EQ(bill->saleOrderId.value_or(QString()), orderId);
    EXPECT_EQ(repo<SaleRepository>()->getById(orderId)->status, DocumentStatus::completed);
}

// Two orders of one day with the same line merge into one row; a different price stays apart;
// saving the combined bill completes both orders.
TEST_F(SaleEditorLoadTest, CombinedOrdersMergeEqualLinesAndCompleteTheOrders)
{
    SaleCubit writer(documentHolderStoresOf(getIt()));
    std::vector<QString> ids;
    for (const auto& [number, price] : std::vector<std::pair<QString, double>>{{QStringLiteral("SO-7"), 50}, {QStringLiteral("SO-8"), 50}}) {
        SaleModel order = saleHeader(1, 100, number);
        // Both orders hold item-b, 2 at 50, which can merge. The service costs 50 in SO-7 and 55
        // in SO-8, which keeps its rows apart.
        waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 2, price), saleLine(QStringLiteral("svc"), 1, number == QLatin1String("SO-7") ? 50 : 55)},
                                           Json::array(), {}, order));
        ids.push_back(*writer.lastSavedId());
    }
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    // Given in reverse order of creation, so that the description shows the numbers follow this
    // list and not the age of the orders.
    o.consolidatedSourceOrderIds = {ids[1], ids[0]};
    auto editor = open(o);
    const auto& s = editor->state();
    EXPECT_EQ(s.description, QStringLiteral("Combined from: SO-8, SO-7"));
    EXPECT_TRUE(s.groupByDate);
    // Four source lines become three rows: item-b once with 2 + 2 = 4, and svc twice, at 50 and at
    // 55.
    ASSERT_EQ(s.orderItems.size(), 3);
    const auto b = std::find_if(s.orderItems.begin(), s.orderItems.end(), [](const DocumentLine& r) { return r.itemId == QStringLiteral("item-b"); });
    ASSERT_NE(b, s.orderItems.end());
    EXPECT_DOUBLE_EQ(b->quantity, 4);
    EXPECT_EQ(b->groupDate.value_or(QString()), QDate::currentDate().toString(Qt::ISODate));
    // The same service at two prices on one day is two rows, which the save takes for a repeated
    // item: the user keeps one of them.
    auto rows = s.orderItems;
    rows.removeIf([](const DocumentLine& r) { return r.pricePerUnit == 55; });
    ASSERT_EQ(rows.size(), 2);
    editor->rowsChanged(rows);
    const auto out = saveOnce(*editor);
    ASSERT_EQ(out.result, R::savedAndLeave) << out.errors.join(QLatin1Char('\n')).toStdString();
    // SO-8 is completed too, although its svc row was taken out above: completion follows the
    // source orders and not the rows left in the bill.
    for (const auto& id : ids)
        EXPECT_EQ(repo<SaleRepository>()->getById(id)->status, DocumentStatus::completed);
    expectBooksConsistent("after combining");
}

// Only an exact barcode finds an item; the same code again counts the row up.
TEST_F(SaleEditorLoadTest, BarcodeNeedsAnExactCode)
{
    auto editor = openNew(2);
    QSignalSpy errors(editor.get(), &SaleEditorCubit::errorShown);
    QSignalSpy successes(editor.get(), &SaleEditorCubit::successShown);
    // This is the item's id, not its barcode, so a lookup that also accepted ids would wrongly
    // find it.
    waitForTask(editor->handleBarcodeSubmitted(QStringLiteral("item-a")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("No item found with barcode: item-a"));
    EXPECT_TRUE(grid.selections.empty());

    // This spelling and the lower-case one further down both find the item: exact means the whole
    // code, with letter case ignored.
    waitForTask(editor->handleBarcodeSubmitted(QStringLiteral("ITEM-A-CODE")));
    ASSERT_EQ(grid.selections.size(), 1u);
    EXPECT_EQ(grid.selections[0], std::make_pair(0, QStringLiteral("item-a")));
    EXPECT_EQ(successes.at(0).at(0).toString(), QStringLiteral("Item \"item-a\" added to order"));

    // FakeGrid only records the selection, so the test reports the filled row itself. Without this
    // the editor would not know that item-a already stands in row 0 with quantity 1.
    editor->rowsChanged({row(QStringLiteral("item-a"), 1, 100), blankRow()});
    waitForTask(editor->handleBarcodeSubmitted(QStringLiteral("item-a-code")));
    ASSERT_EQ(grid.quantities.size(), 1u);
    // The second scan adds one to the reported quantity, 1 + 1 = 2, and passes it to the grid as
    // text for the same row.
    EXPECT_EQ(grid.quantities[0], std::make_pair(0, QStringLiteral("2")));
    EXPECT_EQ(successes.last().at(0).toString(), QStringLiteral("Quantity updated for \"item-a\""));
}

// A stored pick holds base units; the editor hands it back in the line's unit, so that opening a
// bill and saving it unchanged leaves the batch, its pick and the stock as they were, whichever
// unit the line is in (24 pieces are 2 boxes).
TEST_F(SaleEditorLoadTest, OpenAndSaveKeepsPicksOfALineInAnyUnit)
{
    for (const LineUnitCase& c : kLineUnitCases) {
        SCOPED_TRACE(c.unit);
        // Starts each unit with an empty grid; picks recorded or supplied in the previous pass
        // would otherwise be taken for those of this bill.
        grid = FakeGrid{};
        SaleCubit writer(documentHolderStoresOf(getIt()));
        const QString lineId = db::newUuidV4();
        waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-a"), c.qty, 10, QLatin1String(c.unit), lineId)}, Json::array(), {},
                                           saleHeader(2, c.qty * 10, QStringLiteral("U-") + QLatin1String(c.unit)), {},
                                           BatchSelections{{lineId, {pick(QStringLiteral("batch-1"), c.qty)}}}));
        const QString id = writer.lastSavedId().value_or(QString());
        ASSERT_FALSE(id.isEmpty()) << failureOf(writer).toStdString();
        // Read after the first save, when the bill has already taken its goods, so the second save
        // has to leave these very figures.
        const double batch = batchOf(QStringLiteral("batch-1"));
        const double stock = stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1"));
        // Leaves out deleted picks, so it does not matter whether a save keeps the pick rows or
        // replaces them; COALESCE turns a bill without picks into 0.
        const auto pickSql = QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM sale_item_batches WHERE sale_id = ? AND deleted_at IS NULL");
        ASSERT_DOUBLE_EQ(scalar(pickSql, {db::toSql(id)}), c.base);

        auto editor = openStored(id);
        ASSERT_EQ(grid.persisted.count(0), 1u);
        ASSERT_EQ(grid.persisted[0].size(), 1u);
        // For the pieces line the stored 2 boxes must come back as 24. Handed back as 2, they
        // would be saved as 2 pieces, a sixth of a box, and the stock would shift.
        EXPECT_DOUBLE_EQ(grid.persisted[0][0].quantity, c.qty);
        // The grid hands its picks back as it was given them.
        grid.batches = {grid.persisted[0]};
        editor->rowsChanged(editor->state().orderItems);
        const auto o = saveOnce(*editor);
        ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();

        EXPECT_DOUBLE_EQ(scalar(pickSql, {db::toSql(id)}), c.base);
        EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), batch);
        EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), stock);
        expectBooksConsistent(c.unit);
    }
}

// The grid's lines replace the editor's lines and nothing else, for a new bill and for a stored one
// with charges: the party, number, charges and payments stay, the grid is not told the place of
// supply again, and a report is published; once the editor is closed a late report changes nothing.
TEST_F(SaleEditorLoadTest, ReportedLinesReplaceOnlyTheLines)
{
    const QString stored = storeBill();
    ASSERT_FALSE(stored.isEmpty());
    const struct {
        const char* name;
        bool storedBill;
    } cases[] = {{"new bill", false}, {"stored bill with charges", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = c.storedBill ? openStored(stored) : openNew(2);
        // A new bill starts without a party or payments, so it is given some here; otherwise there
        // would be little for the report to overwrite.
        if (!c.storedBill) {
            editor->selectParty(party(QStringLiteral("cust-1")));
            editor->setOrderNo(QStringLiteral("INV-L-1"));
            editor->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QStringLiteral("10"))});
        }
        // Runs the queued hand-overs to the grid now, so that a late place-of-supply call is not
        // counted against the report below.
        settle();
        // A copy, not a reference: it has to keep the values from before the report.
        const SaleEditorState before = editor->state();
        ASSERT_TRUE(before.selectedParty.has_value());
        const auto told = grid.placesOfSupply.size();
        // Connected after the set-up, so the count covers the report alone.
        QSignalSpy changed(editor.get(), &CubitBase::changed);

        editor->rowsChanged({row(QStringLiteral("item-b"), 3, 40), row(QStringLiteral("item-a"), 1, 90)});
        const SaleEditorState& after = editor->state();
        // At least one signal is required; how many times a report publishes is left open.
        EXPECT_GE(changed.count(), 1);
        ASSERT_EQ(after.orderItems.size(), 2);
        EXPECT_EQ(after.orderItems[0].itemId.value_or(QString()), QStringLiteral("item-b"));
        EXPECT_DOUBLE_EQ(after.orderItems[0].quantity, 3);
        EXPECT_EQ(after.orderItems[1].itemId.value_or(QString()), QStringLiteral("item-a"));
        EXPECT_EQ(after.orderNo, before.orderNo);
        EXPECT_EQ(after.selectedParty->id, before.selectedParty->id);
        EXPECT_EQ(after.paymentRows, before.paymentRows);
        ASSERT_EQ(after.additionalCharges.size(), before.additionalCharges.size());
        for (std::size_t i = 0; i < after.additionalCharges.size(); ++i)
            EXPECT_EQ(after.additionalCharges[i].name, before.additionalCharges[i].name);
        EXPECT_EQ(after.interState, before.interState);
        EXPECT_EQ(grid.placesOfSupply.size(), told);

        editor->close();
        // The count is taken after close(), so a signal sent by closing itself is not mistaken for
        // one from the late report.
        const int published = int(changed.count());
        editor->rowsChanged({row(QStringLiteral("item-a"), 9, 1)});
        EXPECT_EQ(changed.count(), published);
        // The lines are still those of the first report, two rows led by item-b, and not the
        // single item-a row sent after closing.
        ASSERT_EQ(editor->state().orderItems.size(), 2);
        EXPECT_EQ(editor->state().orderItems[0].itemId.value_or(QString()), QStringLiteral("item-b"));
    }
}
