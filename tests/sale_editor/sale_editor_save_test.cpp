#include "sale_editor_fixture.h"
#include "composition/document_registrations.h"
#include "support/editor_holder_parts.h"

namespace {

using R = SaleEditorCubit::SaveResult;

} // namespace

// A bill with every fault at once reports them one by one in the order the save checks them;
// mending each shows the next, and with none left the bill is stored.
TEST_F(SaleEditorTest, SaveChecksRunInOrderEachWithItsMessage)
{
    auto editor = openNew(2);
    // Faults: no customer, a cash row without amount, a deleted item, a repeated item, short
    // batches, no warehouse, and a number another bill holds.
    waitForTask(editor->generateOrderNumber());
    const QString number = editor->state().orderNo;
    SaleModel other = saleHeader(2, 100, number);
    waitForTask(editor->saleCubit()->createSaleOrder({saleLine(QStringLiteral("item-b"), 1, 100)}, Json::array(), {}, other));
    ASSERT_EQ(saleCount(2), 1);

    DocumentLine gone = row(QStringLiteral("item-x"), 1, 10, QStringLiteral("Old Soap"));
    gone.itemDeleted = true;
    editor->rowsChanged({row(QStringLiteral("item-a"), 2, 100), row(QStringLiteral("item-a"), 1, 100), gone});
    editor->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QString())});
    grid.batchProblems = {QStringLiteral("Item \"item-a\" — batch \"BATCH-2\" has only 3 available, but 5 is entered.")};
    ASSERT_TRUE(editor->state().selectedWarehouse.has_value());

    auto o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::refused);
    EXPECT_EQ(editor->state().partyError.value_or(QString()), QStringLiteral("Select Customer to continue"));
    EXPECT_TRUE(o.errors.isEmpty());

    editor->selectParty(party(QStringLiteral("cust-1")));
    o = saveOnce(*editor);
    EXPECT_FALSE(editor->state().partyError.has_value());
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Please enter amount for the cash payment")});

    editor->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QStringLiteral("100"))});
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Bill contains deleted item(s): \"Old Soap\". Please remove them before saving.")});

    editor->rowsChanged({row(QStringLiteral("item-a"), 2, 100), row(QStringLiteral("item-a"), 1, 100)});
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Item \"item-a\" is added more than once. Please increase the quantity instead of adding "
                                                   "the same item again.")});

    editor->rowsChanged({row(QStringLiteral("item-a"), 2, 100), row(QStringLiteral("item-b"), 1, 100)});
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, grid.batchProblems);

    grid.batchProblems.clear();
    // No warehouse: the company's warehouses are gone from the editor's choice.
    {
        SaleEditorOpening opening;
        opening.type = DocumentType::bill;
        auto bare = std::make_unique<SaleEditorCubit>(opening, saleEditorParts());
        bare->setGrid(&grid);
        bare->selectParty(party(QStringLiteral("cust-1")));
        bare->rowsChanged({row(QStringLiteral("item-b"), 1, 100)});
        o = saveOnce(*bare);
        EXPECT_EQ(o.errors, QStringList{QStringLiteral("Please select a warehouse first")});
    }

    editor->setOrderNo(number);
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Sale bill number %1 already exists.").arg(number)});
    EXPECT_EQ(saleCount(2), 1);

    editor->setOrderNo(QStringLiteral("900"));
    o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::savedAndLeave);
    EXPECT_TRUE(o.errors.isEmpty()) << o.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(o.successes, QStringList{QStringLiteral("Sale bill 900 created successfully")});
    EXPECT_EQ(saleCount(2), 2);
}

// Checks without a table of their own above: the session, the only blank row, and the rights.
TEST_F(SaleEditorTest, SessionBlankRowAndRightsAreRefusedWithTheirTexts)
{
    auto editor = openNew(2);
    editor->selectParty(party(QStringLiteral("cust-1")));

    editor->rowsChanged({blankRow()});
    auto o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::refused);
    EXPECT_EQ(editor->state().itemsError.value_or(QString()), QStringLiteral("Select Item to continue."));

    // Several rows, none with an item, are refused as well (not only a single blank row).
    editor->rowsChanged({blankRow(), blankRow()});
    o = saveOnce(*editor);
    EXPECT_EQ(editor->state().itemsError.value_or(QString()), QStringLiteral("Select Item to continue."));

    editor->rowsChanged({row(QStringLiteral("item-b"), 1, 100)});
    database->customStatement(QStringLiteral("UPDATE financial_years SET is_current_year = 0"), {});
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Session data missing")});
    database->customStatement(QStringLiteral("UPDATE financial_years SET is_current_year = 1"), {});

    // A staff member without the right to create bills is refused before anything else.
    database->customStatement(QStringLiteral("UPDATE users SET user_type = 'staff'"), {});
    getIt().get<StaffPermissionService>()->clear();
    o = saveOnce(*editor);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("You do not have permission to create this document.")});
    EXPECT_EQ(saleCount(2), 0);
}

// The bill of the end-to-end walk: two items (one batched), a cash and a bank payment and a
// charge; the books move in one save.
TEST_F(SaleEditorTest, BillWithBatchPaymentsAndChargeMovesTheBooks)
{
    auto editor = openNew(2);
    editor->selectParty(party(QStringLiteral("cust-1")));
    editor->rowsChanged({row(QStringLiteral("item-a"), 2, 100), row(QStringLiteral("item-b"), 1, 50), blankRow()});
    grid.batches = {{pick(QStringLiteral("batch-1"), 2)}, {}, {}};
    AdditionalChargeModel freight = AdditionalChargeModel::create(QStringLiteral("Freight"), 30);
    editor->chargesChanged({freight});
    editor->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QStringLiteral("100")),
                                payment(QStringLiteral("acc-bank"), QStringLiteral("80"), QStringLiteral("UTR1"))});
    EXPECT_DOUBLE_EQ(editor->totalAmount(), 280);
    EXPECT_TRUE(editor->hasUnsavedData());

    const double stockA = stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1"));
    const auto o = saveOnce(*editor);
    ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    const QString id = editor->savedSaleId().value_or(QString());
    const auto sale = repo<SaleRepository>()->getById(id);
    ASSERT_TRUE(sale.has_value());
    EXPECT_DOUBLE_EQ(sale->totalAmountWithTax, 280);
    EXPECT_DOUBLE_EQ(sale->advanceAmount, 180);
    EXPECT_DOUBLE_EQ(sale->balanceAmount, 100);
    EXPECT_EQ(repo<SaleItemRepository>()->getBySaleId(id).size(), 2u);
    EXPECT_EQ(repo<SaleAdditionalChargeRepository>()->getBySaleId(id).size(), 1u);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), 48);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), stockA - 2);
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("cust-1")), 100);
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-cash")), 100);
    EXPECT_DOUBLE_EQ(accountBalance(QStringLiteral("acc-bank")), 80);
    expectBooksConsistent("after the bill");
}

// A second press while the first save waits does nothing; the typed item is made once, with the
// bill that names it, and not by an attempt that was refused.
TEST_F(SaleEditorTest, SecondPressIsIgnoredAndTypedItemsAreCreatedOnce)
{
    auto editor = openNew(2);
    editor->selectParty(party(QStringLiteral("cust-1")));
    editor->rowsChanged({row(QString(), 1, 40, QStringLiteral("Green Tea")), row(QStringLiteral("item-b"), 1, 10),
                         row(QStringLiteral("item-b"), 1, 10)});
    grid.newItems = {NewItemRequest{0, QStringLiteral("Green Tea"), 40, std::nullopt}};
    auto o = saveOnce(*editor); // refused: item-b twice
    EXPECT_EQ(o.result, R::refused);
    const auto items = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM items WHERE name = 'Green Tea'")); };
    EXPECT_EQ(items(), 0);

    editor->rowsChanged({row(QString(), 1, 40, QStringLiteral("Green Tea")), row(QStringLiteral("item-b"), 1, 10)});
    grid.slow = true;
    auto first = editor->save();
    auto second = editor->save();
    EXPECT_EQ(waitForTask(std::move(second)), R::ignored);
    EXPECT_EQ(waitForTask(std::move(first)), R::savedAndLeave);
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(saleCount(2), 1);
}

// A bill the document store refuses takes the item typed on it back with it: the failure is shown,
// no item of that name stays, and the next attempt makes it with the bill.
TEST_F(SaleEditorTest, ARefusedBillLeavesNoTypedItemBehind)
{
    database->customStatement(QStringLiteral("CREATE TEMP TABLE kept_type AS SELECT * FROM transaction_types WHERE id = 'tt-sb'"), {});
    database->customStatement(QStringLiteral("DELETE FROM transaction_types WHERE id = 'tt-sb'"), {});
    auto editor = openNew(2);
    editor->selectParty(party(QStringLiteral("cust-1")));
    editor->rowsChanged({row(QString(), 2, 40, QStringLiteral("Green Tea")), row(QStringLiteral("item-b"), 1, 10)});
    grid.newItems = {NewItemRequest{0, QStringLiteral("Green Tea"), 40, std::nullopt}};
    const auto items = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM items WHERE name = 'Green Tea'")); };
    const qint64 queued = scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue"));

    auto o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::failed);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Failed to save sale order: Transaction type for Sale Order not found")});
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue")), queued) << "no queued body of the item stays";
    EXPECT_EQ(saleCount(2), 0);

    database->customStatement(QStringLiteral("INSERT INTO transaction_types SELECT * FROM kept_type"), {});
    o = saveOnce(*editor);
    ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(items(), 1);
    const QString saleId = editor->savedSaleId().value_or(QString());
    EXPECT_EQ(repo<SaleItemRepository>()->getBySaleId(saleId).size(), 2u);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items s JOIN items i ON i.id = s.product_id "
                                    "WHERE i.name = 'Green Tea' AND s.sale_id = ? AND s.quantity = 2"),
                     {db::toSql(saleId)}),
              1);
    expectBooksConsistent("after the bill with its new item");
}

// A failure published by the sale holder is shown and the form keeps everything typed.
TEST_F(SaleEditorTest, HolderFailureIsShownAndTheFormStays)
{
    database->customStatement(QStringLiteral("DELETE FROM transaction_types WHERE id = 'tt-sr'"), {});
    auto editor = openNew(3);
    editor->selectParty(party(QStringLiteral("cust-2")));
    editor->rowsChanged({row(QStringLiteral("item-b"), 3, 20)});
    editor->setDescription(QStringLiteral("damaged"));
    const auto o = saveOnce(*editor);
    EXPECT_EQ(o.result, R::failed);
    EXPECT_EQ(o.errors, QStringList{QStringLiteral("Failed to save sale order: Transaction type for Sale Order not found")});
    EXPECT_EQ(editor->state().description, QStringLiteral("damaged"));
    EXPECT_EQ(editor->state().orderItems.size(), 1);
    EXPECT_TRUE(editor->state().selectedParty.has_value());
    EXPECT_EQ(saleCount(3), 0);
}

// Quotation statuses written by the save: new and rejected or expired ones go back to Draft.
TEST_F(SaleEditorTest, QuotationStatusFollowsTheStoredOne)
{
    using S = DocumentStatus;
    struct Case {
        S stored;
        bool edit;
        S expected;
    };
    SaleCubit writer(documentHolderStoresOf(getIt()));
    int n = 0;
    for (const Case& c : std::vector<Case>{{S::draft, false, S::draft}, {S::draft, true, S::draft}, {S::rejected, true, S::draft},
                                           {S::expired, true, S::draft}, {S::sent, true, S::sent}, {S::accepted, true, S::accepted}}) {
        SaleModel q = saleHeader(4, 10, QStringLiteral("Q-%1").arg(++n));
        q.status = c.stored;
        waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 1, 10)}, Json::array(), {}, q));
        SaleEditorOpening opening;
        opening.type = DocumentType::quotation;
        opening.saleId = *writer.lastSavedId();
        auto loaded = open(opening);
        EXPECT_EQ(loaded->state().storedQuotationStatus, std::optional(c.stored));
        EXPECT_EQ(loaded->determineQuotationStatus(c.edit), c.expected) << code(c.stored);
    }
    auto order = openNew(1);
    EXPECT_EQ(order->determineQuotationStatus(true), DocumentStatus::active);
}
