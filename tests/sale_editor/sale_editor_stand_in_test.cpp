#include "document_lists/document_list_fixture.h"

#include "composition/document_registrations.h"
#include "cubit/item/item_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "db/app_database.h"
#include "support/document_lines.h"
#include "support/shop_seed.h"
#include "repositories/account_repository.h"
#include "repositories/batch_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/party_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "db/tables/transaction_types_table.h"
#include "routes/navigator.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/document_lists/document_list_model.h"
#include "screens/document_lists/document_list_screen.h"
#include "widgets/document_editor/document_editor_frame.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/line_items/additional_charges_section.h"
#include "widgets/line_items/batch_selection_dialog.h"
#include "widgets/line_items/collapsible_card.h"
#include "widgets/line_items/grid_row_widget.h"
#include "widgets/line_items/item_table_input_field.h"
#include "widgets/line_items/order_item_table.h"
#include "widgets/line_items/payment_details_section.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Null when no widget of the program has the focus, so the helpers below need a focused field
// first.
QWidget* focused() { return QApplication::focusWidget(); }

// Sends the text to whatever has the focus, as a keyboard would, so a focus that went to the wrong
// cell makes the test fail. The pause lets the program react before the next step.
void type(const QString& text)
{
    QTest::keyClicks(focused(), text);
    QTest::qWait(20);
}

// Unlike type(), this names its target, for fields where the path of the focus is not under test.
void typeInto(QWidget* w, const QString& text)
{
    w->setFocus();
    QTest::keyClicks(w, text);
    QTest::qWait(20);
}

// The focus is looked up again for each key, because the key before it may have moved it to
// another widget.
void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(focused(), k, m);
    QTest::qWait(20);
}

// The messages on screen (for a failure's explanation).
std::string toasts()
{
    std::string out;
    // The overlay may be null, in which case there are no messages to add.
    if (CommonSnackbar::overlay())
        for (auto* t : CommonSnackbar::overlay()->toasts())
            out += " [" + t->message().toStdString() + "]";
    return out;
}

// Ctrl+S in the editor, with its window active as a user's would be.
void pressSave(CreateSaleOrderScreenDesktop* editor)
{
    QWidget* window = editor->window();
    // The window is activated before the frame takes the focus, because a widget in an inactive
    // window does not become the application's focus widget, and window shortcuts depend on the
    // active window.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    editor->frame()->setFocus();
    QTest::qWait(20);
    QTest::keyClick(editor->frame(), Qt::Key_S, Qt::ControlModifier);
}

QLineEdit* editOf(CommonTextField* f)
{
    // The cast gives null for a field whose editor is not a single-line edit; callers use it on
    // fields that have one.
    return qobject_cast<QLineEdit*>(f->editor());
}

} // namespace

// The program as it runs, signed in against the stand-in: a shop with one godown, sugar in stock,
// milk kept in two batches, a cash and a bank account and a customer. Bills are keyed into the
// real editor; the lists, the books and the stand-in's stored records are read back.
class SaleEditorStandInTest : public FrameTest {
protected:
    // The order matters: the items are saved after the shop they refer to has been seeded, and the
    // program starts last, so it opens on complete data.
    void SetUp() override
    {
        FrameTest::SetUp();
        signInAsOwner();
        test_support::seedCounterShop({.at = kT0});

        auto items = getIt().get<ItemCubit>();
        // Saves one item and returns its id. The outcome is read from the cubit's state; if that
        // is not ItemSaved, std::get throws, so a failed save cannot slip through as an empty id.
        auto save = [&](ItemForm f) {
            waitForTask(items->saveItem(f));
            EXPECT_TRUE(std::holds_alternative<ItemSaved>(items->state()));
            return std::get<ItemSaved>(items->state()).itemId.value_or(QString());
        };
        // Sugar opens with 100 in wh-1 and sells at 50; the stock figures in the tests count down
        // from that 100.
        ItemForm sugar{.name = QStringLiteral("Sugar"), .purchasePrice = 40, .sellingPrice = 50, .warehouseId = QStringLiteral("wh-1"),
                       .openingQuantity = 100, .pricePerUnit = 40};
        sugarId = save(sugar);
        // Milk starts as a copy of sugar and keeps its warehouse and purchase price. Its own
        // opening quantity is set to 0, because its stock comes from the batches: 20 in MB-1 and
        // 10 in MB-2.
        ItemForm milk = sugar;
        milk.name = QStringLiteral("Milk");
        milk.sellingPrice = 30;
        milk.openingQuantity = 0;
        for (auto [id, qty] : {std::pair{"MB-1", 20.0}, std::pair{"MB-2", 10.0}})
            milk.batches.push_back(test_support::numberedBatch(QString::fromLatin1(id), qty, 30));
        milkId = save(milk);
        startSignedIn();
        // Permissions are loaded after the start, so the tests wait for them before they open a
        // screen.
        EXPECT_TRUE(waitFor([] { return getIt().get<StaffPermissionService>()->isInitialized(); }));
    }

    // Adds up the rows of one item in wh-1 and leaves out rows marked as deleted. COALESCE turns
    // the sum over no rows into 0 instead of NULL.
    double stockOf(const QString& item)
    {
        const auto r = getIt().get<AppDatabase>()->customSelect(
            QStringLiteral("SELECT COALESCE(SUM(available_quantity), 0) FROM warehouses_items WHERE item_id = ? AND warehouse_id = 'wh-1' AND deleted_at IS NULL"),
            {db::toSql(item)});
        return r.empty() ? 0.0 : db::realFromSql(r.front().values().front());
    }
    // Gives the balance of cust-asha as one signed number: a balance of type 2 is negated, so a
    // positive result is what the customer owes. An unpaid bill of 590 reads as 590. The party
    // must have been seeded, as the lookup is dereferenced.
    double partyBalance()
    {
        const auto p = getIt().get<PartyRepository>()->getById(QStringLiteral("cust-asha"));
        const double v = p->totalBalance.value_or(0);
        return p->typeOfBalance == 2 ? -v : v;
    }
    // The rows are ordered by creation time, which is why the tests may take back() as the bill
    // saved last. Only the ids come from the query; the models are loaded through the repository.
    std::vector<SaleModel> sales(qint64 type)
    {
        std::vector<SaleModel> out;
        for (const auto& r : getIt().get<AppDatabase>()->customSelect(
                 QStringLiteral("SELECT id FROM sales WHERE deleted_at IS NULL AND type = ? ORDER BY created_at"), {db::toSql(type)}))
            out.push_back(*getIt().get<SaleRepository>()->getById(r.readText(QStringLiteral("id"))));
        return out;
    }
    // The stand-in's record of a sale, once the push has reached it.
    std::optional<nlohmann::ordered_json> serverSale(const QString& id)
    {
        // The record is pushed in the background, so this polls for it. A timeout is not reported
        // here but leaves the optional empty, and the caller has to check it.
        std::optional<nlohmann::ordered_json> out;
        waitFor([&] {
            if (auto r = server->store().record(QStringLiteral("sale"), id))
                out = r->data;
            return out.has_value();
        });
        return out;
    }

    // A sale order of sugar and milk-free lines, stored as an earlier session would have.
    QString storeOrder(const QString& number, double sugarQty)
    {
        SaleCubit writer(documentHolderStoresOf(getIt()));
        SaleItemModel line;
        line.productId = sugarId;
        line.quantity = sugarQty;
        line.unitId = QStringLiteral("");
        line.pricePerUnit = 50;
        // No tax or discount is involved, so one amount serves for all three fields: 2 x 50 = 100
        // for the first order.
        line.subTotal = line.taxableAmount = line.totalAmount = sugarQty * 50;
        auto s = test_support::documentHeader<SaleModel>({kCompanyId, 1, number, QDateTime::currentDateTimeUtc(), QStringLiteral("wh-1"), kUserId});
        // The order starts as active, so that finding it completed later can be put down to the
        // bill made from it.
        s.status = DocumentStatus::active;
        s.customerId = QStringLiteral("cust-asha");
        // Nothing has been paid on the order, so its balance equals its total.
        s.totalAmount = s.totalAmountWithTax = s.balanceAmount = sugarQty * 50;
        s.financialYearId = QStringLiteral("fy-1");
        waitForTask(writer.createSaleOrder({line}, nlohmann::ordered_json::array(), {}, s));
        EXPECT_TRUE(writer.lastSavedId().has_value());
        // A failed save is recorded by the line above and gives an empty id instead of
        // dereferencing an empty optional.
        return writer.lastSavedId().value_or(QString());
    }

    DocumentListScreen* openList(const QString& route) { return openDocumentList(*app, route); }
    // Returns a copy of the row, so it stays usable when the model reloads. Rows for which the
    // model gives null are skipped, and an id that is not listed gives nullopt.
    static std::optional<DocumentListRow> rowOf(DocumentListScreen* list, const QString& id)
    {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (const DocumentListRow* row = list->model()->rowAt(r); row && row->documentId() == id)
                return *row;
        return std::nullopt;
    }
    // The editor shown on top: a pushed page, or the current tab of the workspace.
    CreateSaleOrderScreenDesktop* editorOnTop()
    {
        QWidget* page = app->navigator()->currentPage();
        if (!page)
            return nullptr;
        if (auto* e = qobject_cast<CreateSaleOrderScreenDesktop*>(page))
            return e;
        // In the workspace several tabs may each hold an editor; the visible one belongs to the
        // current tab.
        for (auto* e : page->findChildren<CreateSaleOrderScreenDesktop*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Builds the text for a failed wait. It accepts null and then names the page and route on top,
    // which tells a wrong page from an editor that is still loading.
    std::string describe(CreateSaleOrderScreenDesktop* editor)
    {
        if (!editor) {
            QWidget* page = app->navigator()->currentPage();
            return "no editor on top; page " + (page ? std::string(page->metaObject()->className()) : std::string("none")) + " route "
                   + app->currentRoute().toStdString();
        }
        const SaleEditorState& s = editor->cubit()->state();
        return QStringLiteral("parties %1 warehouse %2 number '%3' generating %4 rows %5 party %6")
            .arg(s.parties.size())
            .arg(s.selectedWarehouse ? s.selectedWarehouse->id : QStringLiteral("-"))
            .arg(s.orderNo)
            .arg(s.generatingNumber)
            .arg(s.orderItems.size())
            .arg(s.selectedParty ? s.selectedParty->name : QStringLiteral("-"))
            .toStdString()
            + rowsText(s.orderItems) + " initial" + rowsText(s.initialRows);
    }
    // Shows each row as its item id, quantity and price, so that the rows in the editor and the
    // initial rows can be compared in one message.
    static std::string rowsText(const QList<DocumentLine>& rows)
    {
        std::string out;
        for (const auto& r : rows)
            out += " [" + r.itemId.value_or(QString()).toStdString() + " x" + std::to_string(r.quantity) + " @" + std::to_string(r.pricePerUnit)
                   + "]";
        return out;
    }
    // The editor is looked up again at each poll, as the page may be replaced while waiting, and
    // "ready" is called only with an editor present. After a timeout the result may be null or an
    // editor that is not ready, so callers assert on the pointer.
    CreateSaleOrderScreenDesktop* waitForEditor(const std::function<bool(const SaleEditorState&)>& ready)
    {
        CreateSaleOrderScreenDesktop* editor = nullptr;
        EXPECT_TRUE(waitFor([&] {
            editor = editorOnTop();
            return editor && ready(editor->cubit()->state());
        }, 10000)) << describe(editor);
        return editor;
    }

    QString sugarId, milkId;
};

// A shopkeeper keys a bill in the workspace tab: customer, sugar, milk from two batches, a freight
// charge, a cash and a bank payment; Ctrl+S stores it. The sale bills list, the stock, the
// customer's balance and the stand-in's record all show the same bill.
TEST_F(SaleEditorStandInTest, ABillKeyedInTheTabAgreesEverywhere)
{
    WorkspaceLauncher::openSaleBill(app->navigator()->currentPage());
    // The number must be there and no longer in the making, because it is compared with the stored
    // bill later on.
    CreateSaleOrderScreenDesktop* editor = waitForEditor([](const SaleEditorState& s) {
        return !s.parties.empty() && s.selectedWarehouse && !s.orderNo.isEmpty() && !s.generatingNumber;
    });
    ASSERT_TRUE(editor);
    shot(QStringLiteral("sale_bill_new"));

    // Customer: typed and picked from the list.
    auto* picker = editor->findChild<SearchableDropdownCore*>(QStringLiteral("partyPicker"));
    ASSERT_TRUE(picker);
    picker->lineEdit()->setFocus();
    QTest::qWait(20);
    type(QStringLiteral("Asha"));
    ASSERT_TRUE(waitFor([&] { return picker->shownLabels().contains(QStringLiteral("Asha Traders")); }));
    // The arrow moves the highlight down to row 1, where the matching customer stands. The limit
    // of five keeps the loop finite if the highlight does not move.
    for (int i = 0; i < 5 && picker->highlightedRow() != 1; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return editor->cubit()->state().selectedParty.has_value(); }));

    // Sugar: 4 kg typed into the first row.
    auto* table = editor->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    ASSERT_TRUE(table);
    ASSERT_TRUE(waitFor([&] { return table->state()->itemChoices().size() >= 2; }));
    table->focusItemCell(0);
    QTest::qWait(20);
    type(QStringLiteral("Sug"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    // Choosing an item moves the focus to its quantity cell. The keys below go to the focused
    // widget, so typing earlier would land in the item cell.
    ASSERT_TRUE(waitFor([&] { return focused() == table->rowWidget(0)->qtyCell()->edit(); }));
    // Selecting the text first makes the 4 replace the quantity already in the cell instead of
    // being added to its digits.
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("4"));
    key(Qt::Key_Tab);

    // Milk: the second row, 12 taken from the two batches (8 + 4).
    table->focusItemCell(1);
    QTest::qWait(20);
    type(QStringLiteral("Mil"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    // A third row shows that milk was accepted in the second one and that the grid has added a
    // fresh row below it.
    ASSERT_TRUE(waitFor([&] { return table->state()->rowCount() >= 3; }));
    bool picked = false;
    // The batch dialog is modal, and the click that opens it may not return until it is closed.
    // Its input is therefore scheduled beforehand and runs while the dialog is open. An ASSERT in
    // here leaves only the lambda; "picked" then stays false and the wait below fails the test.
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<BatchSelectionDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        const auto fields = dialog->findChildren<QLineEdit*>(QStringLiteral("batchQty"));
        ASSERT_EQ(fields.size(), 2);
        fields[0]->setFocus();
        fields[0]->selectAll();
        QTest::keyClicks(fields[0], QStringLiteral("8"));
        fields[1]->setFocus();
        fields[1]->selectAll();
        QTest::keyClicks(fields[1], QStringLiteral("4"));
        // Set before the confirm click, because that click closes the dialog.
        picked = true;
        dialog->findChild<QPushButton*>(QStringLiteral("batchConfirm"))->click();
    });
    QTest::mouseClick(table->rowWidget(1)->qtyCell()->suffix(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return picked; }));
    // One pick from two batches becomes two rows of the same item, one for 8 and one for 4, so
    // that each batch can be reduced by its own share.
    ASSERT_TRUE(waitFor([&] {
        int milkRows = 0;
        for (const auto& r : editor->cubit()->state().orderItems)
            milkRows += r.itemId == milkId ? 1 : 0;
        return milkRows == 2;
    }));

    // Freight of 30 on top.
    auto* charges = editor->findChild<AdditionalChargesSection*>();
    ASSERT_TRUE(charges);
    QTest::mouseClick(charges->card()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !charges->items().empty(); }));
    auto* chargeName = charges->items().front()->findChild<CommonTextField*>(QStringLiteral("chargeName"));
    typeInto(editOf(chargeName), QStringLiteral("Freight"));
    typeInto(editOf(charges->items().front()->findChild<CommonTextField*>(QStringLiteral("chargeAmount"))), QStringLiteral("30"));

    // 200 in cash and the rest (390) by bank.
    auto* payments = editor->findChild<PaymentDetailsSection*>();
    ASSERT_TRUE(payments);
    // The payment mode is chosen by account id, which can be found only after the accounts have
    // been loaded.
    ASSERT_TRUE(waitFor([&] { return payments->accountsLoaded(); }));
    // Adds one payment row, using the number of rows before the click to tell when the new one is
    // there. The ASSERTs return only from this lambda; a payment left out then shows in the
    // advance total below.
    auto addPayment = [&](const QString& account, const QString& amount) {
        const int before = int(editor->cubit()->state().paymentRows.size());
        QTest::mouseClick(payments->card()->addButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return int(payments->findChildren<AppDropdown*>(QStringLiteral("paymentMode")).size()) == before + 1; }));
        // New rows go on top.
        QComboBox* mode = payments->findChildren<AppDropdown*>(QStringLiteral("paymentMode")).front()->comboBox();
        const int at = mode->findData(account);
        ASSERT_GE(at, 0);
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice made by
        // the user, so the signal is emitted by hand.
        mode->setCurrentIndex(at);
        emit mode->activated(at);
        QTest::qWait(20);
        auto* field = payments->findChildren<CommonTextField*>(QStringLiteral("paymentAmount")).front();
        editOf(field)->selectAll();
        typeInto(editOf(field), amount);
    };
    // 200 + 390 = 590 covers the bill completely, so the stored balance must be 0.
    addPayment(QStringLiteral("acc-cash"), QStringLiteral("200"));
    addPayment(QStringLiteral("acc-bank"), QStringLiteral("390"));
    QTest::qWait(50);
    // 4 x 50 + 12 x 30 + 30 = 590, all paid.
    EXPECT_DOUBLE_EQ(editor->cubit()->totalAmount(), 590);
    EXPECT_DOUBLE_EQ(editor->cubit()->advanceAmount(), 590);
    shot(QStringLiteral("sale_bill_filled"));

    // The number is copied before the save, so the comparison does not depend on the editor still
    // showing this bill.
    const QString number = editor->cubit()->state().orderNo;
    pressSave(editor);
    ASSERT_TRUE(waitFor([&] { return sales(2).size() == 1; }, 10000)) << "the bill was not stored:" << toasts();
    const SaleModel bill = sales(2).front();
    EXPECT_EQ(bill.orderNo, number);
    EXPECT_DOUBLE_EQ(bill.totalAmount, 590);
    EXPECT_NEAR(bill.balanceAmount, 0, 1e-6);
    const auto lines = getIt().get<SaleItemRepository>()->getBySaleId(*bill.id);
    // Three lines: one for sugar and one for each of the two milk batches.
    EXPECT_EQ(lines.size(), 3u);

    // Stock and batches moved, the customer owes nothing, the ledger has both payments.
    EXPECT_NEAR(stockOf(sugarId), 96, 1e-6);
    // MB-1 goes from 20 to 12 and MB-2 from 10 to 6, which shows that each batch lost the amount
    // typed for it.
    EXPECT_NEAR(getIt().get<BatchRepository>()->getById(QStringLiteral("MB-1"))->quantity, 12, 1e-6);
    EXPECT_NEAR(getIt().get<BatchRepository>()->getById(QStringLiteral("MB-2"))->quantity, 6, 1e-6);
    EXPECT_NEAR(partyBalance(), 0, 1e-6);
    const auto txn = getIt().get<TransactionRepository>()->getBySaleId(*bill.id);
    ASSERT_TRUE(txn);
    EXPECT_DOUBLE_EQ(txn->amount, 590);
    const auto paid = getIt().get<TransactionPaymentRepository>()->listByTransaction(*txn->id);
    // Both payments hang on the one transaction of the bill, as separate records.
    EXPECT_EQ(paid.size(), 2u);

    // The stand-in holds the same bill.
    const auto stored = serverSale(*bill.id);
    // An optional without a value must end the test here, because the checks below read from the
    // record.
    ASSERT_TRUE(stored) << "the bill never reached the stand-in";
    EXPECT_EQ((*stored)["order_no"], number.toStdString());
    EXPECT_EQ((*stored)["customer_id"], "cust-asha");
    EXPECT_DOUBLE_EQ((*stored)["total_amount"].get<double>(), 590);
    ASSERT_TRUE((*stored)["sale_items"].is_array());
    EXPECT_EQ((*stored)["sale_items"].size(), 3u);

    // The list shows it with its total.
    DocumentListScreen* list = openList(QStringLiteral("/sale-bills"));
    ASSERT_TRUE(list);
    const auto row = rowOf(list, *bill.id);
    ASSERT_TRUE(row) << "the bill is not listed";
    EXPECT_DOUBLE_EQ(row->totalAmountWithTax(), 590);
    EXPECT_EQ(row->partyName(), QStringLiteral("Asha Traders"));
    shot(QStringLiteral("sale_bills_list"));

    // Duplicated from the list: a new number, the same lines, stored as a second bill.
    list->flows().run(QStringLiteral("duplicate"), *row);
    // The isDuplicate condition tells the copy from the first editor, and the row count waits for
    // all three lines to be loaded.
    CreateSaleOrderScreenDesktop* copy = waitForEditor([](const SaleEditorState& s) {
        return s.opening.isDuplicate && s.orderItems.size() >= 3 && !s.orderNo.isEmpty() && !s.generatingNumber;
    });
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->cubit()->state().orderNo, number);
    shot(QStringLiteral("sale_bill_duplicate"));
    pressSave(copy);
    ASSERT_TRUE(waitFor([&] { return sales(2).size() == 2; }, 10000)) << "the copy was not stored:" << toasts();
    const SaleModel second = sales(2).back();
    EXPECT_NE(second.id, bill.id);
    EXPECT_NE(second.orderNo, bill.orderNo);
    EXPECT_EQ(getIt().get<SaleItemRepository>()->getBySaleId(*second.id).size(), 3u);
    // The copy sells the same goods again: sugar goes from 96 to 92, MB-1 from 12 to 4 and MB-2
    // from 6 to 2.
    EXPECT_NEAR(stockOf(sugarId), 92, 1e-6);
    EXPECT_NEAR(getIt().get<BatchRepository>()->getById(QStringLiteral("MB-1"))->quantity, 4, 1e-6);
    EXPECT_NEAR(getIt().get<BatchRepository>()->getById(QStringLiteral("MB-2"))->quantity, 2, 1e-6);
    EXPECT_NEAR(partyBalance(), 590, 1e-6) << "the copy carries no payments";
}

// An order converted from the sale orders list becomes a bill that points at it and completes
// it; two orders combined become one bill with the lines of both.
TEST_F(SaleEditorStandInTest, OrdersConvertAndCombineIntoBills)
{
    // At 50 each the orders come to 100, 150 and 250. The first is converted alone and the other
    // two are combined.
    const QString first = storeOrder(QStringLiteral("SO-1"), 2);
    const QString second = storeOrder(QStringLiteral("SO-2"), 3);
    const QString third = storeOrder(QStringLiteral("SO-3"), 5);

    DocumentListScreen* orders = openList(QStringLiteral("/bills"));
    ASSERT_TRUE(orders);
    const auto row = rowOf(orders, first);
    ASSERT_TRUE(row);
    orders->flows().run(QStringLiteral("convert"), *row);
    CreateSaleOrderScreenDesktop* editor = waitForEditor([](const SaleEditorState& s) {
        // Convert mode alone is not enough: the rows, the party and the number arrive separately,
        // and a save before that would store an incomplete bill.
        return s.isConvertMode && !s.orderItems.isEmpty() && s.selectedParty && !s.orderNo.isEmpty() && !s.generatingNumber;
    });
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->cubit()->state().opening.type, DocumentType::bill);
    shot(QStringLiteral("sale_order_convert"));
    pressSave(editor);
    ASSERT_TRUE(waitFor([&] { return sales(2).size() == 1; }, 10000)) << "the converted bill was not stored:" << toasts();
    const SaleModel converted = sales(2).front();
    EXPECT_EQ(converted.saleOrderId, first);
    EXPECT_DOUBLE_EQ(converted.totalAmount, 100);
    EXPECT_EQ(getIt().get<SaleRepository>()->getById(first)->status, DocumentStatus::completed);
    // The page closed and the list under it shows the order completed.
    ASSERT_TRUE(waitFor([&] { return editorOnTop() == nullptr; }));
    // The row is fetched again at each poll, because the copy taken before the conversion keeps
    // its old status.
    ASSERT_TRUE(waitFor([&] {
        const auto r = rowOf(orders, first);
        return r && r->status() == DocumentStatus::completed;
    }));
    // Only the converted bill has moved stock: 100 - 2 = 98, although the three orders together
    // ask for 10.
    EXPECT_NEAR(stockOf(sugarId), 98, 1e-6);

    // Combining the other two.
    DocumentEditorRequest request;
    request.type = DocumentType::bill;
    request.consolidatedSourceOrderIds = std::vector<QString>{second, third};
    // The task completes when the page closes, so it is kept here and awaited after the save;
    // waiting for it at this point would block the steps that close the page.
    auto opening = DocumentEditorPages::open(orders, request);
    CreateSaleOrderScreenDesktop* combined = waitForEditor([](const SaleEditorState& s) {
        return s.opening.isConsolidationMode() && s.orderItems.size() >= 2 && s.selectedParty && !s.orderNo.isEmpty() && !s.generatingNumber;
    });
    ASSERT_TRUE(combined);
    // 150 + 250 = 400, the sum of the two source orders.
    EXPECT_DOUBLE_EQ(combined->cubit()->totalAmount(), 400);
    shot(QStringLiteral("sale_orders_combined"));
    pressSave(combined);
    EXPECT_TRUE(waitForTask(std::move(opening))) << "the page closes with true after the save";
    ASSERT_EQ(sales(2).size(), 2u);
    const SaleModel bill = sales(2).back();
    EXPECT_DOUBLE_EQ(bill.totalAmount, 400);
    // The quantities are added up, 3 + 5 = 8, so the check does not depend on how the lines are
    // split.
    double qty = 0;
    for (const auto& l : getIt().get<SaleItemRepository>()->getBySaleId(*bill.id))
        qty += l.quantity;
    EXPECT_DOUBLE_EQ(qty, 8);
    EXPECT_EQ(getIt().get<SaleRepository>()->getById(second)->status, DocumentStatus::completed);
    EXPECT_EQ(getIt().get<SaleRepository>()->getById(third)->status, DocumentStatus::completed);
    EXPECT_NEAR(stockOf(sugarId), 90, 1e-6);
    // Neither bill has a payment, so the customer owes 100 + 400 = 500.
    EXPECT_NEAR(partyBalance(), 500, 1e-6);
    const auto stored = serverSale(*bill.id);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ((*stored)["total_amount"].get<double>(), 400);
}
