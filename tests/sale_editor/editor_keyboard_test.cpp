#include "purchase_editor/purchase_editor_fixture.h"
#include "support/shop_keys.h"

#include "app/button_enter_key.h"
#include "generated/app_localizations.h"

#include "repositories/tax_group_repository.h"
#include "screens/parties/party_form_desktop.h"
#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/additional_charges_section.h"
#include "widgets/line_items/batch_selection_dialog.h"
#include "widgets/line_items/collapsible_card.h"
#include "widgets/line_items/grid_pick_cell.h"
#include "widgets/line_items/grid_row_widget.h"
#include "widgets/line_items/item_table_input_field.h"
#include "widgets/line_items/notes_section.h"
#include "widgets/line_items/order_item_table.h"
#include "widgets/line_items/payment_details_section.h"
#include "support/wait_and_shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using test_support::focused;

// "gridPickEdit < gridItem < gridRow ..." for messages.
std::string describe(const QWidget* w)
{
    return test_support::describeWidget(w);
}

// Leaves a picture for a look: the whole display under a real one (pop-up lists are windows of
// their own), else the window.
void shot(QWidget* window, const QString& name)
{
    QTest::qWait(50);
    const QString path = QDir::tempPath() + QStringLiteral("/editor_keyboard_") + name + QStringLiteral(".png");
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    else
        window->grab().save(path);
}

} // namespace

// The real editor windows, shown and active, driven by keys sent to whatever has the focus.
class EditorKeyboardTest : public PurchaseEditorTest {
protected:
    // The program's own key handling, as the application installs it at its start.
    void SetUp() override
    {
        PurchaseEditorTest::SetUp();
        ButtonEnterKey::install();
    }

    template <typename Screen, typename Opening>
    std::unique_ptr<Screen> showEditor(Opening o)
    {
        auto screen = std::make_unique<Screen>(o);
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        screen->setGeometry(QRect(avail.topLeft(), QSize(1366, 768)).intersected(avail));
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        EXPECT_TRUE(waitUntil([&] {
            const auto& s = screen->cubit()->state();
            return !s.warehouses.empty() && !s.parties.empty() && !s.generatingNumber && !screen->gridAdapter()->state()->itemChoices().empty();
        }));
        return screen;
    }
    std::unique_ptr<CreateSaleOrderScreenDesktop> showSaleBill()
    {
        SaleEditorOpening o;
        o.type = DocumentType::bill;
        return showEditor<CreateSaleOrderScreenDesktop>(o);
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { test_support::pressKey(k, modifiers, 20); }
    static void type(const QString& text) { test_support::typeKeys(text, 20); }
    // Presses Tab until `target` has the focus (at most `limit` presses); false when it never does.
    static bool tabTo(QWidget* target, int limit = 20) { return test_support::tabTo(target, limit); }

    // Tabs from the party field into the first row, searches `name` and takes it with Down and
    // Enter; the focus is then in the row's quantity.
    void chooseItemInFirstRow(OrderItemTable& table, const QString& name)
    {
        table.focusItemCell(0);
        ASSERT_TRUE(waitUntil([&] { return focused() == table.rowWidget(0)->itemCell()->lineEdit(); })) << describe(focused());
        type(name);
        ASSERT_TRUE(waitUntil([&] { return table.rowWidget(0)->itemCell()->shownLabels() == QStringList{name}; }));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return focused() == table.rowWidget(0)->qtyCell()->edit(); })) << describe(focused());
    }
    // Runs `act` on the batch dialog once it is open.
    static void whenTheBatchDialogOpens(std::function<void(BatchSelectionDialog*)> act)
    {
        auto poll = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weak = poll;
        *poll = [weak, act = std::move(act)] {
            auto* dialog = qobject_cast<BatchSelectionDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (auto again = weak.lock())
                    QTimer::singleShot(20, [again] { (*again)(); });
                return;
            }
            act(dialog);
        };
        QTimer::singleShot(20, [poll] { (*poll)(); });
    }
    // Takes 2 from the first batch and confirms, once the batch dialog is open.
    static void pickFirstBatchWhenTheDialogOpens(bool& picked)
    {
        whenTheBatchDialogOpens([&picked](BatchSelectionDialog* dialog) {
            const auto fields = dialog->findChildren<QLineEdit*>(QStringLiteral("batchQty"));
            if (fields.isEmpty())
                return;
            fields[0]->setFocus();
            fields[0]->selectAll();
            QTest::keyClicks(fields[0], QStringLiteral("2"));
            picked = true;
            dialog->findChild<QPushButton*>(QStringLiteral("batchConfirm"))->click();
        });
    }

    template <typename Screen>
    static QLineEdit* partyField(Screen& screen)
    {
        return screen.template findChild<SearchableDropdownCore*>(QStringLiteral("partyPicker"))->lineEdit();
    }
    template <typename Screen>
    static QWidget* dateField(Screen& screen, const char* name)
    {
        auto* f = screen.template findChild<CommonDatePickerField*>(QString::fromLatin1(name));
        return f ? f->lineEdit() : nullptr;
    }

    // What Tab visits on a new bill of either side, as the page is read: party and details, the
    // items line (barcode, the price choice), the first grid row's open cells and "Add Row", the
    // charges, the payments, the notes, the summary beside them, the bottom bar from Print to
    // Save, then the header (back arrow, pickers) before the party field again.
    template <typename Screen>
    static std::vector<QWidget*> expectedTabRun(Screen& screen)
    {
        std::vector<QWidget*> run{partyField(screen)};
        if (auto* prefix = screen.template findChild<QComboBox*>(QStringLiteral("prefixCombo")); prefix && prefix->isVisible())
            run.push_back(prefix);
        run.push_back(screen.template findChild<QLineEdit*>(QStringLiteral("orderNoField")));
        run.push_back(dateField(screen, "orderDateField"));
        run.push_back(dateField(screen, "dueDateField"));
        if (auto* reference = screen.template findChild<QLineEdit*>(QStringLiteral("referenceNoField")); reference && reference->isVisible()) {
            run.push_back(reference);
            run.push_back(dateField(screen, "referenceDateField"));
        }
        run.push_back(screen.template findChild<QLineEdit*>(QStringLiteral("barcodeField")));
        run.push_back(screen.template findChild<QComboBox*>(QStringLiteral("priceTaxTypePicker")));
        auto* table = screen.template findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
        GridRowWidget* row = table->rowWidget(0);
        run.push_back(row->itemCell()->lineEdit());
        run.push_back(row->qtyCell()->edit());
        run.push_back(row->priceCell()->edit()); // no unit choice and no discount before an item and a price
        run.push_back(row->taxCell()->lineEdit());
        run.push_back(row->totalCell()->edit());
        run.push_back(row->descriptionCell()->edit());
        run.push_back(table->addRowButton());
        if (auto* charges = screen.template findChild<AdditionalChargesSection*>()) {
            run.push_back(charges->card()->head());
            run.push_back(charges->card()->addButton());
        }
        if (auto* payments = screen.template findChild<PaymentDetailsSection*>()) {
            run.push_back(payments->card()->head());
            run.push_back(payments->card()->addButton());
        }
        for (const char* notes : {"advanceNoteField", "referenceNotesField", "termsField"})
            if (auto* section = screen.template findChild<NotesSection*>(QString::fromLatin1(notes)))
                run.push_back(section->card()->head());
        if (auto* roundOff = screen.template findChild<QCheckBox*>(QStringLiteral("roundOffCheck")); roundOff && roundOff->isVisible())
            run.push_back(roundOff);
        for (const char* button : {"uploadBillButton", "printButton", "linkPaymentButton", "paymentHistoryButton", "saveAndNewButton", "saveButton"})
            if (auto* b = screen.template findChild<QPushButton*>(QString::fromLatin1(button)); b && b->isVisible())
                run.push_back(b);
        run.push_back(screen.template findChild<QWidget*>(QStringLiteral("backButton")));
        for (const char* picker : {"firmPicker", "warehousePicker"})
            if (auto* p = screen.template findChild<QComboBox*>(QString::fromLatin1(picker)); p && p->isVisible())
                run.push_back(p);
        // The header's pickers stand in their own order at the right; reading order takes them
        // left to right.
        std::stable_sort(run.end() - std::ptrdiff_t(std::count_if(run.begin(), run.end(), [](QWidget* w) {
                                       return w && (w->objectName() == QLatin1String("firmPicker") || w->objectName() == QLatin1String("warehousePicker"));
                                   })),
                         run.end(), [&](QWidget* a, QWidget* b) { return a->mapTo(&screen, QPoint()).x() < b->mapTo(&screen, QPoint()).x(); });
        return run;
    }

    // Tab walks `expectedTabRun` from the party field round to the party field again, and
    // Shift+Tab walks it back; every step names where the focus went. (The run is looked up
    // again at each step: the summary draws its rows anew when the figures change.)
    template <typename Screen>
    void expectTabRun(Screen& screen)
    {
        ASSERT_TRUE(waitUntil([&] { return focused() == partyField(screen); })) << "the new document starts in " << describe(focused());
        const size_t n = expectedTabRun(screen).size();
        for (size_t i = 1; i <= n; ++i) {
            key(Qt::Key_Tab);
            const std::vector<QWidget*> run = expectedTabRun(screen);
            ASSERT_EQ(run.size(), n);
            QWidget* want = run[i % n];
            ASSERT_NE(want, nullptr) << "step " << i;
            ASSERT_EQ(focused(), want) << "Tab " << i << " went to " << describe(focused()) << " instead of " << describe(want);
        }
        for (size_t i = n; i-- > 0;) {
            key(Qt::Key_Backtab);
            const std::vector<QWidget*> run = expectedTabRun(screen);
            ASSERT_EQ(focused(), run[i]) << "Shift+Tab went to " << describe(focused()) << " instead of " << describe(run[i]);
        }
    }
};

// A new sale bill starts in the customer field and Tab walks the bill as it is read.
TEST_F(EditorKeyboardTest, SaleBillTabFollowsTheReadingOrder)
{
    auto screen = showSaleBill();
    shot(screen.get(), QStringLiteral("sale_bill_start"));
    expectTabRun(*screen);

    // "Price: With Tax" stands on the items line above the grid: one Shift+Tab from the item cell.
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    table->focusItemCell(0);
    ASSERT_TRUE(waitUntil([&] { return focused() == table->rowWidget(0)->itemCell()->lineEdit(); }));
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused(), screen->findChild<QComboBox*>(QStringLiteral("priceTaxTypePicker"))) << describe(focused());

    // A closed note opens from the keyboard and takes the text typed into it.
    auto* terms = screen->findChild<NotesSection*>(QStringLiteral("termsField"));
    ASSERT_TRUE(tabTo(terms->card()->head(), 60));
    key(Qt::Key_Space);
    ASSERT_TRUE(terms->card()->isExpanded());
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), terms->editor()) << describe(focused());
    type(QStringLiteral("Thanks"));
    EXPECT_EQ(screen->cubit()->state().terms, QStringLiteral("Thanks"));
}

// Every other kind of document of both sides is the same page: Tab follows its reading order, with
// the sections that kind has.
TEST_F(EditorKeyboardTest, EveryDocumentFormsTabFollowsItsReadingOrder)
{
    const auto walk = [this]<typename Screen, typename Opening>(const char* side, std::initializer_list<qint64> kinds) {
        for (qint64 type : kinds) {
            SCOPED_TRACE(std::string(side) + " kind " + std::to_string(type));
            Opening o;
            o.type = codeOf<DocumentType>(type);
            auto screen = showEditor<Screen>(o);
            shot(screen.get(), QStringLiteral("%1_kind_%2").arg(QString::fromLatin1(side)).arg(type));
            expectTabRun(*screen);
        }
    };
    walk.template operator()<CreateSaleOrderScreenDesktop, SaleEditorOpening>("sale", {1, 3, 4});
    walk.template operator()<CreatePurchaseOrderScreenDesktop, PurchaseEditorOpening>("purchase", {1, 2, 3});
}

// Down then Enter takes the customer the search found; Escape closes the list and the add-customer
// panel, leaving the customer chosen before.
TEST_F(EditorKeyboardTest, CustomerSearchPicksTheHighlightedCustomerAndEscapeCloses)
{
    sale_editor_services::install();
    auto screen = showSaleBill();
    auto* picker = screen->findChild<SearchableDropdownCore*>(QStringLiteral("partyPicker"));
    picker->lineEdit()->setFocus(); // where a new bill starts (see the Tab test)
    ASSERT_TRUE(waitUntil([&] { return focused() == picker->lineEdit() && picker->isOpen(); }));
    type(QStringLiteral("cust-2"));
    ASSERT_TRUE(waitUntil([&] { return picker->shownLabels() == QStringList{QStringLiteral("cust-2")}; })) << picker->shownLabels().join(',').toStdString();
    key(Qt::Key_Down);
    shot(screen.get(), QStringLiteral("customer_search"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().selectedParty.has_value(); })) << "no customer chosen";
    EXPECT_EQ(screen->cubit()->state().selectedParty->id, QStringLiteral("cust-2"));
    EXPECT_EQ(screen->findChild<PartyFormDesktop*>(), nullptr) << "the add-customer panel opened";
    EXPECT_EQ(focused(), screen->findChild<QLineEdit*>(QStringLiteral("orderNoField"))) << describe(focused());

    // Back into the customer field: its list opens; Escape closes it and keeps field and focus.
    for (int i = 0; i < 3 && focused() != picker->lineEdit(); ++i)
        key(Qt::Key_Backtab);
    ASSERT_EQ(focused(), picker->lineEdit()) << describe(focused());
    ASSERT_TRUE(waitUntil([&] { return picker->isOpen(); }));
    key(Qt::Key_Escape);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(focused(), picker->lineEdit());
    EXPECT_EQ(picker->lineEdit()->text(), QStringLiteral("cust-2"));

    // Down opens it again; "Add New Customer" is one Up from the first customer; Escape closes
    // the panel it opens and the focus is back in the customer field.
    key(Qt::Key_Down);
    ASSERT_TRUE(picker->isOpen());
    for (int i = 0; i < 5 && picker->highlightedRow() != 0; ++i)
        key(Qt::Key_Up);
    key(Qt::Key_Return);
    QPointer<PartyFormDesktop> form;
    ASSERT_TRUE(waitUntil([&] { return (form = screen->findChild<PartyFormDesktop*>()) && form->isVisible() && form->isAncestorOf(focused()); }))
        << describe(focused());
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !form || !form->isVisible(); })) << "Escape left the panel open";
    EXPECT_TRUE(waitUntil([&] { return focused() == picker->lineEdit(); })) << describe(focused());
    EXPECT_EQ(screen->cubit()->state().selectedParty->id, QStringLiteral("cust-2"));
}

// A whole sale bill by keys alone, as a shopkeeper makes one: the customer typed and taken with
// Down and Enter, Tab along the details to "Price: With Tax" (chosen with Down), Tab into the item
// cell, the item typed and taken, its quantity typed, Ctrl+S. The bill is stored with the
// customer, the line and the price choice.
TEST_F(EditorKeyboardTest, AWholeSaleBillByKeysAlone)
{
    auto screen = showSaleBill();
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    auto* price = screen->findChild<QComboBox*>(QStringLiteral("priceTaxTypePicker"));
    ASSERT_TRUE(waitUntil([&] { return focused() == partyField(*screen); }));
    type(QStringLiteral("cust-2"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().selectedParty.has_value(); }));
    EXPECT_EQ(screen->cubit()->state().selectedParty->id, QStringLiteral("cust-2"));
    ASSERT_TRUE(tabTo(price, 8)) << "\"Price\" is not within eight Tabs of the number: " << describe(focused());
    key(Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().priceTaxType == PriceTaxType::inclusive; })) << price->currentText().toStdString();
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), table->rowWidget(0)->itemCell()->lineEdit()) << describe(focused());
    type(QStringLiteral("item-b"));
    ASSERT_TRUE(waitUntil([&] { return table->rowWidget(0)->itemCell()->shownLabels() == QStringList{QStringLiteral("item-b")}; }));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focused() == table->rowWidget(0)->qtyCell()->edit(); })) << describe(focused());
    type(QStringLiteral("3"));
    shot(screen.get(), QStringLiteral("bill_by_keys"));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return saleCount(2) == 1; }));
    const auto rows = database->customSelect(
        QStringLiteral("SELECT s.customer_id AS c, s.price_tax_type AS p, i.quantity AS q FROM sales s JOIN sale_items i ON i.sale_id = s.id "
                       "WHERE s.type = 2 AND s.deleted_at IS NULL"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().readText(QStringLiteral("c")), QStringLiteral("cust-2"));
    EXPECT_EQ(rows.front().readInt(QStringLiteral("p")), 1);
    EXPECT_DOUBLE_EQ(rows.front().readReal(QStringLiteral("q")), 3.0);
}

// A bill's customer changes by keys: typing another name lists what the search found, not the
// customer chosen before, so Down and Enter take the one typed.
TEST_F(EditorKeyboardTest, TheCustomerChangesByTypingAnotherNameThenDownAndEnter)
{
    auto screen = showSaleBill();
    screen->cubit()->selectParty(party(QStringLiteral("cust-1")));
    auto* picker = screen->findChild<SearchableDropdownCore*>(QStringLiteral("partyPicker"));
    ASSERT_TRUE(waitUntil([&] { return picker->lineEdit()->text() == QStringLiteral("cust-1"); }));
    picker->lineEdit()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return focused() == picker->lineEdit() && picker->isOpen(); }));
    picker->lineEdit()->selectAll();
    type(QStringLiteral("cust-2"));
    ASSERT_TRUE(waitUntil([&] { return picker->shownLabels() == QStringList{QStringLiteral("cust-2")}; })) << picker->shownLabels().join(',').toStdString();
    EXPECT_EQ(picker->lineEdit()->text(), QStringLiteral("cust-2"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().selectedParty && screen->cubit()->state().selectedParty->id == QStringLiteral("cust-2"); }))
        << "the bill's customer stayed " << screen->cubit()->state().selectedParty->id.value_or(QString()).toStdString();
    EXPECT_EQ(picker->lineEdit()->text(), QStringLiteral("cust-2"));
}

// Enter on a line's last cell goes to the next row's item cell; Enter there, with nothing typed,
// puts no item in the row, even when the last search left a single item on offer.
TEST_F(EditorKeyboardTest, EnterOnTheLastCellGoesToTheNextRowAndAddsNoItemByItself)
{
    auto screen = showSaleBill();
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    chooseItemInFirstRow(*table, QStringLiteral("item-b"));
    ASSERT_TRUE(table->state()->hasItem(0));
    ASSERT_TRUE(tabTo(table->rowWidget(0)->totalCell()->edit())) << describe(focused());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return table->rowWidget(1) && focused() == table->rowWidget(1)->itemCell()->lineEdit(); })) << describe(focused());
    EXPECT_EQ(table->state()->rowCount(), 2);
    QTest::qWait(50);
    key(Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_FALSE(table->state()->hasItem(1)) << "Enter in the empty row took an item";
    EXPECT_EQ(table->state()->rowCount(), 2);
    EXPECT_EQ(focused(), table->rowWidget(1)->itemCell()->lineEdit());
}

// Digits typed one by one into a payment's amount stay in the field: the focus never leaves it.
// "Add" puts the focus into the new row's amount.
TEST_F(EditorKeyboardTest, PaymentAmountKeepsEveryDigitTyped)
{
    auto screen = showSaleBill();
    screen->cubit()->selectParty(party(QStringLiteral("cust-1")));
    screen->cubit()->rowsChanged({row(QStringLiteral("item-a"), 2, 1500)});
    auto* payments = screen->findChild<PaymentDetailsSection*>();
    ASSERT_TRUE(waitUntil([&] { return payments->accountsLoaded(); }));
    QTest::mouseClick(payments->card()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().paymentRows.size() == 1; }));
    QPointer<CommonTextField> amount = payments->findChild<CommonTextField*>(QStringLiteral("paymentAmount"));
    ASSERT_TRUE(amount);
    QTest::mouseClick(amount->editor(), Qt::LeftButton);
    ASSERT_EQ(focused(), amount->editor()) << describe(focused());
    type(QStringLiteral("2271"));
    ASSERT_TRUE(amount) << "the amount field was rebuilt while typing";
    EXPECT_EQ(focused(), amount->editor()) << describe(focused());
    ASSERT_EQ(screen->cubit()->state().paymentRows.size(), 1u);
    EXPECT_EQ(screen->cubit()->state().paymentRows[0].amountText(), QStringLiteral("2271"));

    // A second payment by keyboard: Space on "Add", then the amount is typed straight away.
    payments->card()->addButton()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().paymentRows.size() == 2; }));
    ASSERT_TRUE(waitUntil([&] {
        auto* f = qobject_cast<QWidget*>(focused());
        return f && f->parentWidget() && f->parentWidget()->objectName() == QLatin1String("paymentAmount");
    })) << describe(focused());
    type(QStringLiteral("500"));
    shot(screen.get(), QStringLiteral("payments_typed"));
    EXPECT_EQ(screen->cubit()->state().paymentRows[0].amountText(), QStringLiteral("500"));
    EXPECT_EQ(screen->cubit()->state().paymentRows[1].amountText(), QStringLiteral("2271"));
}

// Enter on the focused add button adds a payment, as Space does; in the row Tab runs Mode,
// Amount, Reference, so an amount typed after one Tab from the mode lands in the amount.
TEST_F(EditorKeyboardTest, EnterAddsAPaymentAndTabRunsModeAmountReference)
{
    auto screen = showSaleBill();
    screen->cubit()->selectParty(party(QStringLiteral("cust-1")));
    screen->cubit()->rowsChanged({row(QStringLiteral("item-a"), 2, 1500)});
    auto* payments = screen->findChild<PaymentDetailsSection*>();
    ASSERT_TRUE(waitUntil([&] { return payments->accountsLoaded(); }));
    ASSERT_TRUE(tabTo(payments->card()->addButton(), 60)) << describe(focused());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().paymentRows.size() == 1; })) << "Enter on the add button added no payment";
    QPointer<CommonTextField> amount = payments->findChild<CommonTextField*>(QStringLiteral("paymentAmount"));
    ASSERT_TRUE(amount);
    ASSERT_TRUE(waitUntil([&] { return focused() == amount->editor(); })) << describe(focused());
    auto* mode = payments->findChild<AppDropdown*>(QStringLiteral("paymentMode"));
    auto* ref = payments->findChild<CommonTextField*>(QStringLiteral("paymentRef"));
    ASSERT_TRUE(mode && ref);

    key(Qt::Key_Backtab);
    ASSERT_EQ(focused(), mode->comboBox()) << "Shift+Tab from the amount went to " << describe(focused());
    // The mode is changed by arrow, as a keyboard user picks it, then Tab goes on to the amount.
    const QString modeBefore = screen->cubit()->state().paymentRows[0].accountId;
    key(Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().paymentRows[0].accountId != modeBefore; }));
    QTest::qWait(50);
    shot(screen.get(), QStringLiteral("payment_mode_focused"));
    ASSERT_TRUE(amount) << "the row was drawn again after the mode changed";
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), amount->editor()) << "Tab from the mode went to " << describe(focused());
    type(QStringLiteral("250"));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), ref->editor()) << "Tab from the amount went to " << describe(focused());
    type(QStringLiteral("UTR9"));
    ASSERT_EQ(screen->cubit()->state().paymentRows.size(), 1u);
    EXPECT_EQ(screen->cubit()->state().paymentRows[0].amountText(), QStringLiteral("250"));
    EXPECT_EQ(screen->cubit()->state().paymentRows[0].ref, QStringLiteral("UTR9"));
}

// The tax list of a cell near the foot of the screen opens where it fits, and its last group can be
// reached and clicked with the mouse.
TEST_F(EditorKeyboardTest, TaxListFitsTheScreenAndItsLastGroupIsClickable)
{
    QStringList names;
    for (const char* kind : {"GST", "IGST"})
        for (double rate : {0.0, 0.25, 3.0, 5.0, 12.0, 18.0, 28.0}) {
            TaxGroupModel g;
            g.name = QStringLiteral("%1@%2%").arg(QString::fromLatin1(kind)).arg(rate);
            g.id = g.name;
            g.rate = rate;
            g.createdAt = QDateTime::currentDateTimeUtc();
            repo<TaxGroupRepository>()->insert(g);
            names << g.name;
        }
    auto screen = showSaleBill();
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    GridPickCell* tax = table->rowWidget(0)->taxCell();
    ASSERT_TRUE(waitUntil([&] { return tax->shownLabels().size() == names.size() && !table->rowWidget(0)->visibleRegion().isEmpty(); }));
    // The window placed so that the cell sits just above the foot of the screen.
    const QRect avail = screen->screen()->availableGeometry();
    const QPoint cellBottom = tax->lineEdit()->mapToGlobal(QPoint(0, tax->lineEdit()->height()));
    screen->move(screen->pos() + QPoint(0, avail.bottom() - 40 - cellBottom.y()));
    QTest::qWait(50);
    QTest::mouseClick(tax->lineEdit(), Qt::LeftButton);
    QListWidget* list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("gridPickList") && w->isVisible())
                list = qobject_cast<QListWidget*>(w);
        return list != nullptr;
    }));
    EXPECT_TRUE(avail.contains(list->geometry())) << "list " << list->geometry().x() << "," << list->geometry().y() << " "
                                                  << list->geometry().width() << "x" << list->geometry().height() << " on a screen of "
                                                  << avail.width() << "x" << avail.height();
    shot(screen.get(), QStringLiteral("tax_list"));
    const int last = int(names.indexOf(QStringLiteral("IGST@28%")));
    const int igst18 = int(names.indexOf(QStringLiteral("IGST@18%")));
    list->scrollToItem(list->item(last));
    QTest::qWait(20);
    const QRect r = list->visualItemRect(list->item(igst18));
    EXPECT_TRUE(avail.contains(QRect(list->viewport()->mapToGlobal(r.topLeft()), r.size()))) << "IGST@18% lies off the screen";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(waitUntil([&] { return table->state()->row(0).meta.taxGroup.has_value(); }));
    EXPECT_EQ(table->state()->row(0).meta.taxGroup->name, QStringLiteral("IGST@18%"));
}

// After the batch dialog closes the editor has the focus again, so Ctrl+S saves at once.
TEST_F(EditorKeyboardTest, CtrlSSavesRightAfterTheBatchDialogCloses)
{
    auto screen = showSaleBill();
    screen->cubit()->selectParty(party(QStringLiteral("cust-1")));
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    chooseItemInFirstRow(*table, QStringLiteral("item-a"));
    bool picked = false;
    pickFirstBatchWhenTheDialogOpens(picked);
    QTest::mouseClick(table->rowWidget(0)->qtyCell()->suffix(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return picked && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(waitUntil([&] { return !table->state()->selectedBatchesOf(0).empty(); }));
    ASSERT_TRUE(waitUntil([&] { return focused() && screen->isAncestorOf(focused()); })) << "focus after the dialog: " << describe(focused());
    QSignalSpy errors(screen->cubit(), &SaleEditorCubit::errorShown);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return saleCount(2) == 1; })) << (errors.isEmpty() ? std::string() : errors.last().at(0).toString().toStdString());
}

// A line's batches are picked without the mouse: Tab from the quantity reaches the batch control
// and Space opens the dialog; the focus is back on the control after it.
TEST_F(EditorKeyboardTest, BatchControlIsReachedByTabAndOpensWithSpace)
{
    auto screen = showSaleBill();
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    chooseItemInFirstRow(*table, QStringLiteral("item-a"));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), table->rowWidget(0)->qtyCell()->suffix()) << describe(focused());
    bool picked = false;
    pickFirstBatchWhenTheDialogOpens(picked);
    key(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return picked && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(waitUntil([&] { return !table->state()->selectedBatchesOf(0).empty(); }));
    EXPECT_EQ(focused(), table->rowWidget(0)->qtyCell()->suffix()) << describe(focused());
}

// Keys typed into the item cell as soon as it takes the focus all stay: the cell selects only
// the text it had, not what a quick typist or a scanner has typed meanwhile. The editor then
// closes with the cell still holding the typed name.
TEST_F(EditorKeyboardTest, TheItemCellKeepsEveryKeyTypedAsItTakesTheFocus)
{
    auto screen = showSaleBill();
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    QLineEdit* cell = table->rowWidget(0)->itemCell()->lineEdit();
    table->focusItemCell(0);
    QTest::keyClicks(cell, QStringLiteral("it")); // before the cell's own focus handling ran
    type(QStringLiteral("em-a"));
    EXPECT_EQ(cell->text(), QStringLiteral("item-a"));
    ASSERT_TRUE(waitUntil([&] { return table->rowWidget(0)->itemCell()->shownLabels() == QStringList{QStringLiteral("item-a")}; }));
    // Closing the editor with the item's name still in the focused cell settles it on the whole
    // page (it used to settle while the page was being taken down, and crash).
    screen.reset();
}

// The item list's rows show each item's stock as a figure under a "Stock" caption in the shown
// language, neither of them cut; the batch dialog's quantity box holds a long quantity whole.
TEST_F(EditorKeyboardTest, TheItemListsStockAndTheBatchQuantityShowWhole)
{
    auto screen = showSaleBill();
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    const auto whole = [](const QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(); };
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        table->focusItemCell(0);
        ASSERT_TRUE(waitUntil([&] { return focused() == table->rowWidget(0)->itemCell()->lineEdit(); }));
        type(QStringLiteral("item"));
        QListWidget* list = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("gridPickList") && w->isVisible())
                    list = qobject_cast<QListWidget*>(w);
            return list && list->count() == 2 && !list->findChildren<QLabel*>(QStringLiteral("itemMenuStock")).isEmpty();
        }));
        QTest::qWait(50);
        const auto figures = list->findChildren<QLabel*>(QStringLiteral("itemMenuStock"));
        const auto captions = list->findChildren<QLabel*>(QStringLiteral("itemMenuStockCaption"));
        ASSERT_EQ(figures.size(), 2);
        ASSERT_EQ(captions.size(), 2);
        for (const QLabel* l : figures) {
            EXPECT_TRUE(l->isVisible());
            EXPECT_TRUE(whole(l)) << l->text().toStdString() << " in " << l->width();
        }
        for (const QLabel* l : captions) {
            EXPECT_EQ(l->text(), loc("itemsStock"));
            EXPECT_TRUE(whole(l)) << l->text().toStdString() << " in " << l->width();
        }
        key(Qt::Key_Escape);
        table->rowWidget(0)->itemCell()->lineEdit()->clear();
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));

    chooseItemInFirstRow(*table, QStringLiteral("item-a"));
    bool checked = false;
    whenTheBatchDialogOpens([&checked](BatchSelectionDialog* dialog) {
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>(QStringLiteral("batchQty"))) {
            box->setText(QStringLiteral("12345.125"));
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width() - 4) << "a quantity box of " << box->width();
            box->setText(QStringLiteral("0"));
        }
        checked = true;
        dialog->reject();
    });
    QTest::mouseClick(table->rowWidget(0)->qtyCell()->suffix(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return checked && !QApplication::activeModalWidget(); }));
}
