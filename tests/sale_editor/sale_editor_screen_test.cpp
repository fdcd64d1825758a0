/*
 * Drives the desktop sale editor in-process, with typed lines, button clicks and shortcuts, and
 * checks what the cubit, the widgets and the repositories hold afterwards. Tests open a screen
 * through show(), feed input through its cubit or its real widgets, and then poll with waitUntil,
 * because the widgets follow the cubit on later turns of the event loop. Documents that must exist
 * beforehand are written by a separate SaleCubit on the same stores, and the editor is then opened
 * on the ids. DocumentEditorHooks and the print handler are shared beyond a single test, so a test
 * that sets one clears it again before its captured locals go away.
 */
#include "desktop_sale_editor.h"

#include "composition/document_registrations.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "composition/pdf_registrations.h"
#include "services/pdf/pdf_repository.h"
#include "widgets/document_editor/document_editor_frame.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/line_items/order_item_table.h"
#include "cubit/pdf_template/pdf_template_cubit.h"
#include "screens/parties/party_form_desktop.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/common_text_field.h"
#include "support/wait_and_shots.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class SaleEditorScreenTest : public SaleEditorTest {
protected:
    // The caller owns the returned screen, so it is destroyed when the test body ends, before the
    // fixture is torn down.
    std::unique_ptr<CreateSaleOrderScreenDesktop> show(SaleEditorOpening o) { return openDesktopSaleEditor(o); }
};

// A bill typed in the tab: the summary follows the rows, charges and payments; Ctrl+S saves it
// and the hosted tab hears that it saved. A picture of the page is left for a look.
TEST_F(SaleEditorScreenTest, HostedBillShowsItsTotalsAndSavesWithTheShortcut)
{
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    o.hosted = true;
    auto screen = show(o);
    SaleEditorCubit* cubit = screen->cubit();
    // The spies are attached before the first input, because a QSignalSpy records only what is
    // emitted after it is built.
    QSignalSpy saved(screen.get(), &WorkspaceTabContent::saved);
    QSignalSpy dirty(screen.get(), &WorkspaceTabContent::dirtyChanged);
    QSignalSpy titles(screen.get(), &WorkspaceTabContent::titleChanged);

    cubit->selectParty(party(QStringLiteral("cust-1")));
    // The rows give 2 x 100 + 1 x 50 = 250, the freight of 30 makes the total 280, and the
    // payments of 100 and 80 leave a balance of 100.
    cubit->rowsChanged({row(QStringLiteral("item-a"), 2, 100), row(QStringLiteral("item-b"), 1, 50)});
    cubit->chargesChanged({AdditionalChargeModel::create(QStringLiteral("Freight"), 30)});
    cubit->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QStringLiteral("100")), payment(QStringLiteral("acc-bank"), QStringLiteral("80"))});
    auto* summary = screen->findChild<DocumentSummaryCard*>(QStringLiteral("orderSummaryCard"));
    // The ASSERT ends the test here, since the checks below call through this pointer.
    ASSERT_NE(summary, nullptr);
    // The summary, the tab's title and its unsaved mark follow the input on later turns of the loop.
    EXPECT_TRUE(waitUntil([&] { return summary->valueText(QStringLiteral("balanceRow")) == QStringLiteral("₹100.00") && !titles.isEmpty() && !dirty.isEmpty(); }))
        << summary->valueText(QStringLiteral("balanceRow")).toStdString() << " titles " << titles.size() << " dirty " << dirty.size();
    EXPECT_EQ(summary->valueText(QStringLiteral("subtotalRow")), QStringLiteral("₹250.00"));
    EXPECT_EQ(summary->valueText(QStringLiteral("chargesRow")), QStringLiteral("₹30.00"));
    EXPECT_EQ(summary->valueText(QStringLiteral("totalRow")), QStringLiteral("₹280.00"));
    EXPECT_EQ(summary->valueText(QStringLiteral("balanceRow")), QStringLiteral("₹100.00"));
    // last() must not be called on an empty list, so the emptiness check has to stop the test
    // rather than just record a failure.
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("Sale: cust-1"));
    ASSERT_FALSE(dirty.isEmpty());
    EXPECT_TRUE(dirty.last().at(0).toBool());
    // The result of save() is not checked, so a picture that cannot be written does not fail the
    // test.
    screen->grab().save(QStringLiteral("/tmp/sale_editor_bill.png"));

    QTest::keyClick(screen->frame(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; })) << "not saved";
    EXPECT_EQ(saleCount(2), 1);
}

// A missing customer shows its text under the picker; a return offers the payment buttons, which
// ask for a saved return first.
TEST_F(SaleEditorScreenTest, RefusedSaveShowsTheFormTextAndReturnButtonsCheckFirst)
{
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    auto screen = show(o);
    // The bill has a row but no party, which leaves the customer as the input that the save
    // complains about.
    screen->cubit()->rowsChanged({row(QStringLiteral("item-b"), 1, 50)});
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
    // The error appears after the click has returned, and it is an optional, so it must be present
    // before the next line dereferences it.
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().partyError.has_value(); }));
    EXPECT_EQ(*screen->cubit()->state().partyError, QStringLiteral("Select Customer to continue"));
    EXPECT_EQ(saleCount(2), 0);

    SaleEditorOpening r;
    r.type = DocumentType::returnNote;
    auto ret = show(r);
    // findChild returns null when no child has the name, so this expects a return without a print
    // button.
    EXPECT_EQ(ret->findChild<QPushButton*>(QStringLiteral("printButton")), nullptr);
    ASSERT_NE(ret->findChild<QPushButton*>(QStringLiteral("linkPaymentButton")), nullptr);
    QSignalSpy shown(ret->cubit(), &SaleEditorCubit::errorShown);
    bool asked = false;
    // The lambda is a coroutine, and its captures live in the stored function object rather than
    // in the coroutine frame. The hook therefore has to stay set until the task has finished;
    // clearing it earlier would leave a running coroutine with dangling captures.
    DocumentEditorHooks::linkDialog() = [&](PaymentLinkRequest) -> QCoro::Task<std::optional<OrderedJson>> {
        asked = true;
        co_return std::nullopt;
    };
    // Waiting for the whole task makes the check on "asked" final: the handler has returned and
    // cannot reach the dialog afterwards.
    waitForTask(ret->handleLinkPayment());
    EXPECT_FALSE(asked); // a return that was never saved has nothing to link yet
    DocumentEditorHooks::linkDialog() = {};
}

// Closing the link dialog without "Done" keeps the links chosen before.
TEST_F(SaleEditorScreenTest, LinkDialogClosedWithoutDoneKeepsTheEarlierLinks)
{
    SaleCubit writer(documentHolderStoresOf(getIt()));
    // The return is stored first with one line of 1 x 100, matching the header total of 100, so
    // that the editor below opens a saved document.
    waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 1, 100)}, Json::array(), {}, saleHeader(3, 100, QStringLiteral("R-1"))));
    SaleEditorOpening o;
    o.type = DocumentType::returnNote;
    o.saleId = *writer.lastSavedId();
    auto screen = show(o);
    // The stored line arrives after show() has returned, so the links are set once the document
    // has been loaded.
    ASSERT_TRUE(waitUntil([&] { return !screen->cubit()->state().orderItems.isEmpty(); }));
    const OrderedJson earlier = links({{"pay-in-1", 40}});
    screen->cubit()->setLinkedPaymentData(earlier);
    std::optional<PaymentLinkRequest> seen;
    DocumentEditorHooks::linkDialog() = [&](PaymentLinkRequest request) -> QCoro::Task<std::optional<OrderedJson>> {
        // The request is copied out, because the parameter ends with the coroutine and the checks
        // run after that. Returning nullopt plays the part of a dialog closed without a choice.
        seen = request;
        co_return std::nullopt;
    };
    waitForTask(screen->handleLinkPayment());
    DocumentEditorHooks::linkDialog() = {};
    // This shows that the dialog was reached at all; without it, unchanged links would prove
    // nothing.
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->avoidTransactionId.has_value());
    EXPECT_FALSE(seen->exceptionTransactionId.has_value());
    // The dialog must be handed the earlier links, and the state must still equal them once it has
    // answered with nothing.
    EXPECT_EQ(seen->existingLinks, earlier);
    EXPECT_EQ(screen->cubit()->state().linkedPaymentData, earlier);
}

// Lines keyed into the real grid reach the editor and the stored bill; a scanned barcode adds
// its item to the grid.
TEST_F(SaleEditorScreenTest, LinesOfTheGridAreSaved)
{
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    auto screen = show(o);
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    ASSERT_NE(table, nullptr);
    OrderItemTableState* grid = table->state();
    // The choices are loaded later than the table is built. The lambda below also falls back on
    // front(), which needs a list that is not empty.
    ASSERT_TRUE(waitUntil([&] { return grid->itemChoices().size() >= 2; }));
    // Returns a copy of the choice with this id, or the first choice if there is none. A wrong
    // fallback does not pass unnoticed, since the stored lines are searched for item-b further
    // down.
    auto choice = [&](const QString& id) {
        for (const auto& c : grid->itemChoices())
            if (c.item.item.id == id)
                return c;
        return grid->itemChoices().front();
    };
    // The item is chosen before its quantity is edited, and no price is given here: the 100
    // expected on the stored line has to come with the item.
    grid->itemChosen(0, choice(QStringLiteral("item-b")));
    grid->qtyEdited(0, QStringLiteral("3"));
    waitForTask(screen->cubit()->handleBarcodeSubmitted(QStringLiteral("svc-code")));
    QTest::qWait(50);
    const auto rows = screen->cubit()->state().orderItems;
    // Rows are counted by item id instead of by list size, because the list may also hold a row
    // with no item; a missing id is treated as an empty one.
    const int withItem = int(std::count_if(rows.begin(), rows.end(), [](const DocumentLine& r) { return !r.itemId.value_or(QString()).isEmpty(); }));
    EXPECT_EQ(withItem, 2);
    screen->cubit()->selectParty(party(QStringLiteral("cust-2")));
    waitForTask(screen->save(false, false));
    ASSERT_EQ(saleCount(2), 1);
    const QString id = *screen->cubit()->savedSaleId();
    const auto lines = repo<SaleItemRepository>()->getBySaleId(id);
    // One line comes from the grid entry and one from the barcode. The size is asserted so that a
    // blank row stored by mistake would show up here.
    ASSERT_EQ(lines.size(), 2u);
    const auto b = std::find_if(lines.begin(), lines.end(), [](const SaleItemModel& l) { return l.productId == QLatin1String("item-b"); });
    // The iterator is dereferenced next, so a missing item-b line must end the test.
    ASSERT_NE(b, lines.end());
    EXPECT_DOUBLE_EQ(b->quantity, 3);
    EXPECT_DOUBLE_EQ(b->pricePerUnit, 100);
    expectBooksConsistent("after the grid bill");
}

// Save and print: the bill just saved is found by its id, made into its invoice and handed to the
// print dialog.
TEST_F(SaleEditorScreenTest, PrintAfterSaveHandsTheSavedBillsInvoiceToThePrinter)
{
    // The registry may already hold the PDF services from an earlier test in the same process, so
    // they are registered only when absent.
    if (!getIt().isRegistered<PdfRepository>())
        registerPdfServices(getIt());
    QString printed;
    // The handler takes the path by value, which keeps it valid inside the coroutine, and captures
    // "printed" by reference, so it must be cleared before this test returns.
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed = path;
        co_return;
    });
    // The hook is emptied first, so that finding it set two lines later proves that
    // installWorkspaceContent() put it there.
    DocumentEditorHooks::printSale() = {};
    CreateSaleOrderScreenDesktop::installWorkspaceContent();
    ASSERT_TRUE(DocumentEditorHooks::printSale());

    SaleEditorOpening o;
    o.type = DocumentType::bill;
    o.hosted = true;
    auto screen = show(o);
    SaleEditorCubit* cubit = screen->cubit();
    cubit->selectParty(party(QStringLiteral("cust-1")));
    cubit->rowsChanged({row(QStringLiteral("item-a"), 2, 100)});
    QTest::qWait(50);
    QTest::keyClick(screen->frame(), Qt::Key_P, Qt::ControlModifier);
    // One key press has to save the bill, build the document and reach the handler, which is why
    // this wait gets ten seconds.
    EXPECT_TRUE(waitUntil([&] { return !printed.isEmpty(); }, 10000)) << "nothing printed";
    EXPECT_EQ(saleCount(2), 1);
    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes "%PDF", so this tells a real document from an empty or
    // half-written file without parsing it.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // Both are cleared because they outlast this test, and the handler still refers to the local
    // "printed".
    PdfRepository::setPrintHandler({});
    DocumentEditorHooks::printSale() = {};
}

namespace {

// Finds a visible widget of type W anywhere in the application, which reaches dialogs and panels
// that are not children of the screen. Hidden widgets are skipped, so a closed dialog that has not
// been deleted yet counts as gone. With no name the type alone decides, and the result is null
// when nothing matches.
template <typename W>
W* openWidget(const char* name = nullptr)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible() && (!name || w->objectName() == QLatin1String(name)))
            return found;
    return nullptr;
}

} // namespace

// The return's "Link Payment" opens the real link dialog over the party's open bills: "Close"
// keeps the links chosen before, a ticked bill and "Done" replace them, and the save stores them.
TEST_F(SaleEditorScreenTest, LinkButtonOpensTheRealLinkDialog)
{
    sale_editor_services::install();
    SaleCubit writer(documentHolderStoresOf(getIt()));
    // The bill is for 3 x 100 = 300 and the return below for 100, so linking the whole return must
    // leave 200 open on the bill.
    waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 3, 100)}, Json::array(), {}, saleHeader(2, 300, QStringLiteral("B-7"))));
    // The id is copied now, because the next save through the same writer replaces lastSavedId()
    // with that of the return.
    const QString billId = *writer.lastSavedId();
    const auto billTxn = repo<TransactionRepository>()->getBySaleId(billId);
    ASSERT_TRUE(billTxn && billTxn->id);
    waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 1, 100)}, Json::array(), {}, saleHeader(3, 100, QStringLiteral("R-1"))));
    SaleEditorOpening o;
    o.type = DocumentType::returnNote;
    o.saleId = *writer.lastSavedId();
    auto screen = show(o);
    screen->window()->resize(1366, 768);
    // The dialog offers the bills of the party, so the party has to be loaded as well as the rows
    // before the button is clicked.
    ASSERT_TRUE(waitUntil([&] { return !screen->cubit()->state().orderItems.isEmpty() && screen->cubit()->state().selectedParty; }));
    const OrderedJson earlier = links({{"pay-in-1", 40}});
    screen->cubit()->setLinkedPaymentData(earlier);
    auto* linkButton = screen->findChild<QPushButton*>(QStringLiteral("linkPaymentButton"));
    ASSERT_NE(linkButton, nullptr);

    QTest::mouseClick(linkButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openWidget<PaymentLinkDialogDesktop>() != nullptr; }));
    PaymentLinkDialogDesktop* dialog = openWidget<PaymentLinkDialogDesktop>();
    // The dialog is visible before its table is filled, so its rows need a wait of their own.
    ASSERT_TRUE(waitUntil([&] { return dialog->table()->rowCount() > 0; })) << "the party's open bill is offered";
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("linkCloseButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openWidget<PaymentLinkDialogDesktop>() == nullptr; }));
    // An unchanged value offers no condition to wait for. The short pause lets the code that
    // awaits the dialog resume, so that a wrong overwrite would have happened by the time of the
    // check.
    QTest::qWait(20);
    EXPECT_EQ(screen->cubit()->state().linkedPaymentData, earlier);

    QTest::mouseClick(linkButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openWidget<PaymentLinkDialogDesktop>() != nullptr; }));
    // The pointer is fetched again, since the one from the first opening belongs to a dialog that
    // has been closed.
    dialog = openWidget<PaymentLinkDialogDesktop>();
    ASSERT_TRUE(waitUntil([&] { return dialog->table()->rowCount() > 0; }));
    // The row is looked up by transaction id, because the order of the offered list is not fixed
    // here. The value -1 means not found and must not reach toggleRow().
    int billRow = -1;
    for (int r = 0; r < int(dialog->model()->offered().size()); ++r)
        if (dialog->model()->offered()[size_t(r)].id == billTxn->id)
            billRow = r;
    ASSERT_GE(billRow, 0) << "the sale bill is among the offered transactions";
    // The earlier link shows ticked; Reset clears it and the bill takes the whole return.
    EXPECT_NEAR(dialog->model()->unusedBalance(), 60, 1e-6);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("linkResetButton")), Qt::LeftButton);
    // After the reset the full 100 of the return is free, so ticking the bill of 300 links 100 and
    // leaves 200. Without the reset only the 60 left beside the earlier link would be available.
    dialog->toggleRow(billRow);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("linkDoneButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().linkedPaymentData != earlier; }));
    const OrderedJson chosen = screen->cubit()->state().linkedPaymentData;
    // One entry means that the earlier pay-in-1 link was replaced and not added to. The size is
    // asserted because the const array is indexed below.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]["transactionId"], billTxn->id->toStdString());
    EXPECT_DOUBLE_EQ(chosen[0]["amount"].get<double>(), 100);
    EXPECT_DOUBLE_EQ(chosen[0]["remainingBalance"].get<double>(), 200);
    EXPECT_TRUE(chosen[0]["transactionObj"].is_object());
    EXPECT_DOUBLE_EQ(screen->cubit()->totalReceivedAmount(), 100);

    waitForTask(screen->save(false, false));
    // The dialog only changes the state of the editor. This reads the stored transaction after the
    // save, where the bill must have dropped from 300 to 200.
    EXPECT_NEAR(repo<TransactionRepository>()->getById(*billTxn->id)->balanceAmount, 200, 1e-6);
    expectBooksConsistent("after linking the return to its bill");
}

// A customer name typed in the customer box goes with "Add New Customer" into the new customer's
// form (as the supplier box does in the purchase editor), its opening balance on "To Receive".
TEST_F(SaleEditorScreenTest, AddNewCustomerTakesTheTypedNameAndStartsToReceive)
{
    sale_editor_services::install();
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    auto screen = show(o);
    // A fatal failure inside the helper returns only from the helper, so this macro is needed to
    // stop the test as well.
    ASSERT_NO_FATAL_FAILURE(chooseAddNewPartyFor(*screen, QStringLiteral("Meera P")));
    // A QPointer turns null if the form is deleted, where a plain pointer would dangle.
    QPointer<PartyFormDesktop> form;
    ASSERT_TRUE(waitUntil([&] { return (form = openWidget<PartyFormDesktop>()) != nullptr; }));
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("Meera P"));
    // The form offers two directions for the opening balance, and an unchecked "to pay" button
    // stands for "To Receive".
    EXPECT_FALSE(form->toPayButton()->isChecked());
}

// "Add New Customer" opens the real add-party panel; the party saved there is stored and chosen.
TEST_F(SaleEditorScreenTest, AddPartyStoresTheNewCustomerAndSelectsIt)
{
    sale_editor_services::install();
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    auto screen = show(o);
    auto* picker = screen->findChild<SearchableDropdownCore*>(QStringLiteral("partyPicker"));
    ASSERT_NE(picker, nullptr);
    picker->lineEdit()->setFocus();
    picker->openDropdown();
    // The list widget may not exist until the dropdown has opened, so the pointer is tested before
    // its count.
    ASSERT_TRUE(waitUntil([&] { return picker->listWidget() && picker->listWidget()->count() > 0; }));
    QListWidget* list = picker->listWidget();
    // The items of a QListWidget are painted on its viewport and are not widgets, so the click
    // goes to the viewport at the centre of the item's rectangle. Row 0 is the entry that adds a
    // new customer.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QPointer<PartyFormDesktop> form;
    ASSERT_TRUE(waitUntil([&] { return (form = openWidget<PartyFormDesktop>()) != nullptr; }));
    form->nameField()->setText(QStringLiteral("Meera Provision Store"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("partySave")), Qt::LeftButton);
    // The save in the panel, the return to the editor and the selection all finish later than the
    // click, hence the longer limit.
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().selectedParty.has_value(); }, 5000));
    const PartyModel chosen = *screen->cubit()->state().selectedParty;
    EXPECT_EQ(chosen.name, QStringLiteral("Meera Provision Store"));
    ASSERT_TRUE(chosen.id);
    const auto stored = repo<PartyRepository>()->getById(*chosen.id);
    ASSERT_TRUE(stored);
    // The stored party is read back from the repository, so this checks the record itself and not
    // the copy held by the editor.
    EXPECT_EQ(stored->type, DocumentType::order);
    // The new customer must also be in the picker's list, at its front, without the list being
    // reloaded by the test.
    EXPECT_EQ(screen->cubit()->state().parties.front().id, chosen.id);
}

// The grid shows the columns that the invoice item table has switched on.
TEST_F(SaleEditorScreenTest, GridFollowsTheInvoiceItemColumns)
{
    if (!getIt().isRegistered<PdfTemplateCubit>())
        registerPdfServices(getIt());
    auto templates = getIt().get<PdfTemplateCubit>();
    templates->loadTemplateSettingsNow(true);
    // This is a local copy: changing its columns has no effect until updateItemTableConfig() is
    // called with it.
    ItemTableConfig config = templates->getItemTableConfig();
    for (auto& c : config.columns) {
        if (c.key == QLatin1String("discount_pct") || c.key == QLatin1String("discount_amt"))
            c.isEnabled = false;
        if (c.key == QLatin1String("mrp"))
            c.isEnabled = true;
    }
    templates->updateItemTableConfig(config);
    auto screen = show(SaleEditorOpening{});
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    ASSERT_NE(table, nullptr);
    // The keys are read from the table on each call, so the same helper sees the change made later
    // in the test.
    auto has = [&](const char* key) {
        const auto& keys = table->shownKeys();
        return std::find(keys.begin(), keys.end(), QString::fromLatin1(key)) != keys.end();
    };
    EXPECT_FALSE(has("discount_pct"));
    EXPECT_FALSE(has("discount_amt"));
    EXPECT_TRUE(has("mrp"));
    EXPECT_TRUE(has("item_name"));

    // Switched on again while the editor is open: the grid follows.
    for (auto& c : config.columns)
        if (c.key == QLatin1String("discount_pct"))
            c.isEnabled = true;
    // The same copy is sent again, so "mrp" stays on and "discount_amt" stays off; the percentage
    // column is the one difference.
    templates->updateItemTableConfig(config);
    QTest::qWait(20);
    EXPECT_TRUE(has("discount_pct"));
}

// Orders combined into one bill show their lines in the real grid, and the totals follow them.
TEST_F(SaleEditorScreenTest, CombinedOrdersShowTheirLinesInTheGrid)
{
    SaleCubit writer(documentHolderStoresOf(getIt()));
    std::vector<QString> ids;
    // The orders come to 2 x 100 = 200 and 3 x 100 = 300. Each id is collected inside the loop,
    // because the next save replaces lastSavedId().
    for (auto [number, qty] : {std::pair{"SO-1", 2.0}, std::pair{"SO-2", 3.0}}) {
        waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), qty, 100)}, Json::array(), {},
                                           saleHeader(1, qty * 100, QString::fromLatin1(number))));
        ids.push_back(*writer.lastSavedId());
    }
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    // The ids are copied into the opening, since ids[0] is still needed at the end to read the
    // source order back.
    o.consolidatedSourceOrderIds = ids;
    auto screen = show(o);
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(waitUntil([&] { return table->state()->rowCount() >= 2 && table->state()->hasItem(0); }))
        << table->state()->rowCount() << " item " << table->state()->row(0).meta.itemId.value_or(QStringLiteral("-")).toStdString()
        << " editor rows " << screen->cubit()->state().orderItems.size() << " initial " << screen->cubit()->state().initialRows.size()
        << " version " << screen->cubit()->state().initialRowsVersion << " edit " << screen->cubit()->state().isEditMode
        << " loaded " << screen->cubit()->state().editDataLoaded << " party " << screen->cubit()->state().selectedParty.has_value();
    EXPECT_TRUE(waitUntil([&] { return screen->cubit()->totalAmount() == 500; })) << screen->cubit()->totalAmount();
    // The total has already reached 500 once. Waiting and checking again catches a late signal
    // from the grid that would change or double it.
    QTest::qWait(100);
    EXPECT_DOUBLE_EQ(screen->cubit()->totalAmount(), 500);
    EXPECT_EQ(table->state()->row(0).line.total, QStringLiteral("500.00")) << "the loaded line shows its total";
    waitForTask(screen->save(false, false));
    EXPECT_EQ(saleCount(2), 1);
    // Saving the combined bill must also close its source orders; the first one is read back as
    // the sample.
    EXPECT_EQ(repo<SaleRepository>()->getById(ids[0])->status, DocumentStatus::completed);
}

// Leaving a tab with typed input asks first: "Cancel" keeps the tab, "Leave" closes it.
TEST_F(SaleEditorScreenTest, LeavingWithInputAsksBeforeTheTabCloses)
{
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    o.hosted = true;
    auto screen = show(o);
    screen->cubit()->selectParty(party(QStringLiteral("cust-1")));
    QSignalSpy closing(screen.get(), &WorkspaceTabContent::closeRequested);
    // Both answers are given on the same screen, "Cancel" first, which also shows that a cancelled
    // exit can be asked for again.
    for (const bool leave : {false, true}) {
        emit screen->frame()->exitRequested();
        QMessageBox* box = nullptr;
        // The box is looked up afresh in each pass and must be visible, since the one from the
        // first pass may still exist after it was closed.
        ASSERT_TRUE(waitUntil([&] { return (box = screen->findChild<QMessageBox*>(QStringLiteral("unsavedChangesDialog"))) && box->isVisible(); }));
        bool clicked = false;
        // The buttons are matched by their localized text, so the test follows the strings the
        // user sees and not the order of the buttons.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == (leave ? loc("saleEdLeave") : loc("cancel"))) {
                QTest::mouseClick(b, Qt::LeftButton);
                clicked = true;
                break;
            }
        ASSERT_TRUE(clicked);
        // The result is left unchecked on purpose of the count below: after "Cancel" the signal
        // should not come, and the wait just gives a wrong one 200 ms to appear.
        waitUntil([&] { return closing.size() > 0; }, leave ? 2000 : 200);
        EXPECT_EQ(closing.size(), leave ? 1 : 0);
        QTest::qWait(20);
    }
}
