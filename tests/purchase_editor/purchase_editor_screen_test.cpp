#include "purchase_editor_fixture.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"
#include "routes/navigator.h"
#include "screens/parties/party_form_desktop.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/document_editor/document_editor_frame.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/order_item_table.h"
#include "support/wait_and_shots.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

// The real editor page offscreen over the encrypted file, signed in to the local stand-in, which
// receives what the saves send.
class PurchaseEditorScreenTest : public PurchaseEditorStandInTest {
protected:
    void SetUp() override
    {
        PurchaseEditorTest::SetUp();
        signInToStandIn(true);
    }

    std::unique_ptr<CreatePurchaseOrderScreenDesktop> show(qint64 type)
    {
        PurchaseEditorOpening o;
        o.type = codeOf<DocumentType>(type);
        auto screen = std::make_unique<CreatePurchaseOrderScreenDesktop>(o);
        screen->resize(1366, 720);
        screen->show();
        EXPECT_TRUE(waitUntil([&] {
            return !screen->cubit()->state().warehouses.empty() && !screen->cubit()->state().parties.empty()
                   && !screen->gridAdapter()->state()->itemChoices().empty();
        }));
        return screen;
    }
    static ItemChoice choiceOf(OrderItemTableState& grid, const QString& itemId)
    {
        for (const auto& c : grid.itemChoices())
            if (c.item.item.id == itemId)
                return c;
        ADD_FAILURE() << "no choice for " << itemId.toStdString();
        return {};
    }
    bool sentToServer(const QString& path)
    {
        for (const auto& r : server->requests())
            if (r.method == "POST" && r.path.endsWith(path))
                return true;
        return false;
    }

};

// A bill keyed into the real grid with a batch drafted on its line: Ctrl+S stores it, the stock
// and the new batch rise, the ledger and the supplier agree, and the stand-in receives the bill.
TEST_F(PurchaseEditorScreenTest, BillWithANewBatchRaisesTheStockAndTheBatch)
{
    auto screen = show(2);
    OrderItemTableState& grid = *screen->gridAdapter()->state();
    EXPECT_TRUE(waitUntil([&] { return screen->cubit()->state().canCreateBatch; }));
    grid.itemChosen(0, choiceOf(grid, QStringLiteral("item-a")));
    grid.qtyEdited(0, QStringLiteral("12"));
    grid.priceEdited(0, QStringLiteral("75"));
    BatchModel batch = drafted(QStringLiteral("nb-screen"), QStringLiteral("LOT-42"), 12);
    batch.costPrice = 75;
    grid.applyCreatedBatch(0, batch);
    screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
    screen->cubit()->setOrderNo(QStringLiteral("SUP-2001"));
    auto* summary = screen->findChild<DocumentSummaryCard*>();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(waitUntil([&] { return summary->valueText(QStringLiteral("totalRow")) == QStringLiteral("₹900.00"); }))
        << summary->valueText(QStringLiteral("totalRow")).toStdString();
    screen->grab().save(QStringLiteral("/tmp/purchase_editor_bill_offscreen.png"));

    QTest::keyClick(screen->frame(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return purchaseCount(2) == 1; })) << "not saved";
    const auto stored = repo<BatchRepository>()->getById(QStringLiteral("nb-screen"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_DOUBLE_EQ(stored->quantity, 12);
    EXPECT_EQ(stored->batchNumber, QStringLiteral("LOT-42"));
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), 12);
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("supp-1")), -900);
    expectBooksConsistent("after the bill");
    EXPECT_TRUE(waitUntil([&] { return sentToServer(QStringLiteral("/purchases/sync")); }));
}

// A return picked from two batches of one item in the real grid becomes two rows; "Save" stores
// it, both batches go down, and the ledger and the supplier agree.
TEST_F(PurchaseEditorScreenTest, ReturnFromTwoBatchesLowersBoth)
{
    auto screen = show(3);
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("printButton")), nullptr);
    ASSERT_NE(screen->findChild<QPushButton*>(QStringLiteral("linkPaymentButton")), nullptr);
    OrderItemTableState& grid = *screen->gridAdapter()->state();
    grid.itemChosen(0, choiceOf(grid, QStringLiteral("item-a")));
    ASSERT_TRUE(grid.applyBatchPicks(0, {pick(QStringLiteral("batch-1"), 5), pick(QStringLiteral("batch-2"), 2)}).has_value());
    ASSERT_GE(grid.rowCount(), 2);
    grid.priceEdited(0, QStringLiteral("80"));
    grid.priceEdited(1, QStringLiteral("80"));
    screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
    screen->cubit()->setOrderNo(QStringLiteral("DN-7"));
    QTest::qWait(50);
    screen->grab().save(QStringLiteral("/tmp/purchase_editor_return_offscreen.png"));

    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return purchaseCount(3) == 1; })) << "not saved";
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-1")), 45);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), 1);
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("supp-1")), 560);
    expectBooksConsistent("after the return");
    EXPECT_TRUE(waitUntil([&] { return sentToServer(QStringLiteral("/purchases/sync")); }));
}

// A new order proposes its number; leaving it unsaved gives the number back, so the next editor
// proposes the same one.
TEST_F(PurchaseEditorScreenTest, ClosingANewOrderGivesItsNumberBack)
{
    QString first;
    {
        auto screen = show(1);
        ASSERT_TRUE(waitUntil([&] { return !screen->cubit()->state().generatingNumber && !screen->cubit()->state().orderNo.isEmpty(); }));
        first = screen->cubit()->state().orderNo;
        EXPECT_EQ(screen->cubit()->reservedOrderNo().value_or(QString()), first);
    }
    auto again = show(1);
    ASSERT_TRUE(waitUntil([&] { return !again->cubit()->state().generatingNumber && !again->cubit()->state().orderNo.isEmpty(); }));
    EXPECT_EQ(again->cubit()->state().orderNo, first);
    // A bill carries the supplier's number: nothing is proposed.
    auto bill = show(2);
    EXPECT_TRUE(bill->cubit()->state().orderNo.isEmpty());
}

// Leaving a new bill with input asks first: "Cancel" keeps the tab, "Leave" closes it.
TEST_F(PurchaseEditorScreenTest, LeavingWithInputAsksBeforeTheTabCloses)
{
    PurchaseEditorOpening o;
    o.type = DocumentType::bill;
    o.hosted = true;
    CreatePurchaseOrderScreenDesktop screen(o);
    screen.resize(1366, 720);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return !screen.cubit()->state().parties.empty(); }));
    screen.cubit()->selectParty(party(QStringLiteral("supp-1")));
    QSignalSpy closing(&screen, &WorkspaceTabContent::closeRequested);
    for (const bool leave : {false, true}) {
        emit screen.frame()->exitRequested();
        QMessageBox* box = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (box = screen.findChild<QMessageBox*>(QStringLiteral("unsavedChangesDialog"))) && box->isVisible(); }));
        bool clicked = false;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == (leave ? loc("saleEdLeave") : loc("cancel"))) {
                QTest::mouseClick(b, Qt::LeftButton);
                clicked = true;
            }
        ASSERT_TRUE(clicked);
        waitUntil([&] { return closing.size() > 0; }, leave ? 2000 : 200);
        EXPECT_EQ(closing.size(), leave ? 1 : 0);
    }
}

// A scanned barcode puts the item into the real grid at its purchase price (not its selling
// price), with a blank row after it; scanning it again counts the row up. A name that is not a
// barcode finds nothing. Each hit gives the barcode field the focus back.
TEST_F(PurchaseEditorScreenTest, BarcodeAddsTheItemAtItsPurchasePrice)
{
    database->customStatement(QStringLiteral("UPDATE items SET purchase_price = 70 WHERE id = 'item-a'"), {});
    auto screen = show(2);
    PurchaseEditorCubit* cubit = screen->cubit();
    QSignalSpy errors(cubit, &PurchaseEditorCubit::errorShown);
    QSignalSpy successes(cubit, &PurchaseEditorCubit::successShown);
    QSignalSpy focus(cubit, &PurchaseEditorCubit::barcodeFocusRequested);
    auto rowOf = [&](const QString& itemId) -> std::optional<DocumentLine> {
        for (const auto& r : cubit->state().orderItems)
            if (r.itemId == itemId)
                return r;
        return std::nullopt;
    };

    waitForTask(cubit->handleBarcodeSubmitted(QStringLiteral("item-a")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("No item found with barcode: item-a"));
    EXPECT_FALSE(rowOf(QStringLiteral("item-a")).has_value());

    waitForTask(cubit->handleBarcodeSubmitted(QStringLiteral("ITEM-A-CODE")));
    OrderItemTableState& grid = *screen->gridAdapter()->state();
    ASSERT_TRUE(waitUntil([&] { return rowOf(QStringLiteral("item-a")).has_value() && grid.rowCount() >= 2; }))
        << cubit->state().orderItems.size() << " rows reported, " << grid.rowCount() << " in the grid";
    EXPECT_DOUBLE_EQ(rowOf(QStringLiteral("item-a"))->pricePerUnit, 70);
    EXPECT_DOUBLE_EQ(rowOf(QStringLiteral("item-a"))->quantity, 1);
    EXPECT_EQ(successes.last().at(0).toString(), QStringLiteral("Item item-a added to order"));

    // The second scan comes through the items section's barcode field, as a scanner types it.
    auto* field = screen->findChild<QLineEdit*>(QStringLiteral("barcodeField"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("item-a-code"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return rowOf(QStringLiteral("item-a"))->quantity == 2; }));
    EXPECT_TRUE(waitUntil([&] { return field->text().isEmpty(); })) << "the field keeps the scanned code";
    EXPECT_EQ(successes.last().at(0).toString(), QStringLiteral("Quantity updated for \"item-a\""));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(focus.size(), 2);
    EXPECT_TRUE(waitUntil([&] { return cubit->totalAmount() == 140; }));
}

// An editor page pushed over a list is asked before the user's back step or a menu choice takes
// it away: with input the question decides whether it goes, without input it goes at once.
TEST_F(PurchaseEditorScreenTest, AnEditorPageAsksBeforeTheNavigatorTakesItAway)
{
    struct Case {
        const char* name;
        bool input;
        bool menuChoice;
        std::optional<bool> answerLeave; // none: no question is expected
    };
    const Case cases[] = {
        {"back step, cancelled", true, false, false},
        {"back step, left", true, false, true},
        {"menu choice, cancelled", true, true, false},
        {"menu choice, left", true, true, true},
        {"back step without input", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStackedWidget stack;
        stack.resize(1366, 720);
        Navigator nav(&stack, [](const RouteSettings&) { return PageRoute{new QWidget}; });
        nav.push(PageRoute{new QWidget, QStringLiteral("/purchase-bills")});
        auto* editor = new CreatePurchaseOrderScreenDesktop(PurchaseEditorOpening{});
        nav.push(PageRoute{editor});
        stack.show();
        ASSERT_TRUE(waitUntil([&] { return !editor->cubit()->state().parties.empty(); }));
        if (c.input)
            editor->cubit()->selectParty(party(QStringLiteral("supp-1")));
        QPointer<CreatePurchaseOrderScreenDesktop> page(editor);

        QCoro::Task<bool> leaving = c.menuChoice
            ? nav.maybePushReplacement([] { return PageRoute{new QWidget, QStringLiteral("/items")}; })
            : nav.maybePop();
        QMessageBox* box = nullptr;
        const bool asked = waitUntil([&] { return page && (box = page->findChild<QMessageBox*>(QStringLiteral("unsavedChangesDialog"))) && box->isVisible(); },
                                     c.answerLeave ? 5000 : 100);
        ASSERT_EQ(asked, c.answerLeave.has_value());
        if (asked) {
            EXPECT_EQ(nav.currentPage(), static_cast<QWidget*>(page.data())) << "the page went before the answer";
            for (QAbstractButton* b : box->buttons())
                if (b->text() == (*c.answerLeave ? loc("saleEdLeave") : loc("cancel")))
                    QTest::mouseClick(b, Qt::LeftButton);
        }
        const bool left = waitForTask(std::move(leaving));
        const bool expectLeft = c.answerLeave.value_or(true);
        EXPECT_EQ(left, expectLeft);
        if (!expectLeft) {
            EXPECT_EQ(nav.currentPage(), static_cast<QWidget*>(page.data()));
            EXPECT_EQ(nav.depth(), 2);
        } else if (c.menuChoice) {
            EXPECT_EQ(nav.routeNames(), QStringList({QStringLiteral("/purchase-bills"), QStringLiteral("/items")}));
        } else {
            EXPECT_EQ(nav.routeNames(), QStringList({QStringLiteral("/purchase-bills")}));
        }
    }
}

// A supplier name typed in the supplier box that matches nobody goes with "Add New Supplier" into
// the new supplier's form, whose opening balance starts on the side a supplier's has: to pay.
TEST_F(PurchaseEditorScreenTest, AddNewSupplierTakesTheTypedNameAndStartsToPay)
{
    sale_editor_services::install();
    auto screen = show(2);
    // Nothing found: Down takes the add-new row, Enter chooses it.
    ASSERT_NO_FATAL_FAILURE(chooseAddNewPartyFor(*screen, QStringLiteral("amb")));
    PartyFormDesktop* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = screen->window()->findChild<PartyFormDesktop*>()) != nullptr; }))
        << "Add New Supplier opened no form";
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("amb"));
    EXPECT_TRUE(form->toPayButton()->isChecked());
}
