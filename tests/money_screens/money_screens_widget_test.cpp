#include "money_screen_fixture.h"
#include "support/wait_and_shots.h"

#include "cubit/account/account_cubit.h"
#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "utils/utills.h"
#include "cubit/party/party_cubit.h"
#include "repositories/account_transaction_repository.h"
#include "screens/bank/bank_forms_desktop.h"
#include "screens/bank/bank_screen_desktop.h"
#include "screens/parties/party_card_desktop.h"
#include "screens/parties/party_details_desktop.h"
#include "screens/parties/party_filter_modal.h"
#include "screens/parties/party_form_desktop.h"
#include "screens/parties/party_screen.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/mobile/create_payment_screen_mobile.h"
#include "screens/payments/mobile/payment_link_dialog_mobile.h"
#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "screens/payments/payment_listing_screen_desktop.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/modal_overlay.h"
#include "repositories/user_repository.h"
#include "repositories/company_repository.h"
#include "composition/auth_registrations.h"
#include "services/staff_permission_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// The phone link page and the desktop link dialog, with what a finger or the mouse clicks to tick
// a bill on each and the size each is shown at.
struct LinkTwin {
    const char* what;
    bool phone;
    const char* tapTarget;
    QSize size;
};
const std::vector<LinkTwin> kLinkTwins = {{"phone page", true, "linkCard0", QSize(390, 844)},
                                          {"desktop dialog", false, "linkCheck0", QSize(1000, 600)}};

class MoneyScreensWidgetTest : public OwnerMoneyTest {
protected:
    template <typename T>
    T* child(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }

    // Opens `twin` on the party's payment of `paid`, which offers one open bill, ticks that bill
    // and clicks into its amount box; the box, or null after a failed check.
    QLineEdit* openOnTheBillsAmountBox(const LinkTwin& twin, const QString& partyId, double paid, const QString& shot,
                                       std::unique_ptr<PaymentLinkView>& view)
    {
        PaymentLinkArgs args;
        args.party = *repo<PartyRepository>()->getById(partyId);
        args.paidAmount = paid;
        args.paymentType = 1;
        if (twin.phone)
            view = std::make_unique<PaymentLinkDialogMobile>(args);
        else
            view = std::make_unique<PaymentLinkDialogDesktop>(args);
        CommonSnackbar::setHost(view.get());
        show(view.get(), shot, twin.size);
        view->activateWindow();
        QWidget* target = nullptr;
        EXPECT_TRUE(test_support::waitFor([&] {
            return (target = view->findChild<QWidget*>(QString::fromLatin1(twin.tapTarget))) && target->isVisible();
        }));
        if (!target || view->model()->offered().size() != 1u) {
            ADD_FAILURE() << "the one open bill is not offered";
            return nullptr;
        }
        const QPoint at = qobject_cast<QCheckBox*>(target) ? QPoint(7, target->height() / 2) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QLineEdit* box = nullptr;
        EXPECT_TRUE(test_support::waitFor([&] { return (box = view->findChild<QLineEdit*>(QStringLiteral("linkAmount0"))) && box->isVisible(); }));
        if (!box)
            return nullptr;
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(test_support::waitFor([&] { return QApplication::focusWidget() == box; }));
        return box;
    }
};

TEST_F(MoneyScreensWidgetTest, PartyTabsListTheCustomersWithTheirBalancesAndTheDetailsOfTheFirst)
{
    addBill(QStringLiteral("bill-a"), 1000, 1000);
    PartyTabScreen tabs(std::nullopt);
    show(&tabs, QStringLiteral("party_tabs"));
    ASSERT_EQ(tabs.selectedTab(), 0);
    PartyScreen* customers = tabs.screen(0);
    ASSERT_TRUE(customers);
    QTRY_VERIFY(std::holds_alternative<PartyLoaded>(customers->cubit()->state()));
    QTest::qWait(30);
    ASSERT_TRUE(customers->selectedParty());
    auto* summary = child<QLabel>(customers, "summaryToReceive");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), QStringLiteral("₹1,000.00"));
    auto* details = customers->details();
    ASSERT_TRUE(details);
    QTRY_COMPARE(details->table()->rowCount(), 1);
    show(&tabs, QStringLiteral("party_details"));

    // Route argument 14 opens the suppliers.
    PartyTabScreen suppliers(14);
    EXPECT_EQ(suppliers.selectedTab(), 1);
}

// Each party tab sums the balances of its own kind: with customers owing 1,000 and no supplier
// the Suppliers tab has nothing to receive or pay, and a supplier added later shows there alone,
// at once.
TEST_F(MoneyScreensWidgetTest, EachPartyTabSumsTheBalancesOfItsOwnKind)
{
    PartyTabScreen tabs(14);
    show(&tabs, QStringLiteral("party_tabs_suppliers"));
    ASSERT_EQ(tabs.selectedTab(), 1);
    const auto figures = [&](int tab) {
        QStringList out;
        for (const char* name : {"summaryToReceive", "summaryToPay", "summaryNet"})
            out << child<QLabel>(tabs.screen(tab), name)->text();
        return out;
    };
    const QStringList none{QStringLiteral("₹0.00"), QStringLiteral("₹0.00"), QStringLiteral("₹0.00")};
    QTRY_COMPARE(figures(0), (QStringList{QStringLiteral("₹1,000.00"), QStringLiteral("₹0.00"), QStringLiteral("₹1,000.00")}));
    EXPECT_EQ(figures(1), none);

    auto c = PartiesCompanion::insert(kCompany, QString(), QStringLiteral("Kisan Agro"), 2);
    c.id = QStringLiteral("s-1");
    c.totalBalance = 250.0;
    c.typeOfBalance = 2;
    database->insert(database->parties(), c);
    QTRY_COMPARE(figures(1), (QStringList{QStringLiteral("₹0.00"), QStringLiteral("₹250.00"), QStringLiteral("-₹250.00")}));
    EXPECT_EQ(figures(0), (QStringList{QStringLiteral("₹1,000.00"), QStringLiteral("₹0.00"), QStringLiteral("₹1,000.00")}));
}

// The party filter opens centred over the list and hands back what its button chose: "Apply" the
// choice it shows (the list's own, here a descending sort by balance), "Clear" the starting values;
// closed with Escape it hands back nothing. Each time the dialog is gone afterwards.
TEST_F(MoneyScreensWidgetTest, ThePartyFilterHandsBackItsButtonsChoiceAndNothingWhenClosed)
{
    PartyFilterResult shown = PartyFilterModal::cleared();
    shown.sortField = PartySortField::balance;
    shown.direction = SortDirection::descending;
    struct Case {
        const char* what;
        const char* button; // none: Escape
        std::optional<PartyFilterResult> handed;
    };
    const std::vector<Case> cases = {
        {"apply", "filterApply", shown},
        {"clear", "filterClear", PartyFilterModal::cleared()},
        {"escape", nullptr, std::nullopt},
    };
    QWidget list;
    show(&list, QStringLiteral("party_filter_host"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::optional<PartyFilterResult>> answer;
        auto ask = [&]() -> QCoro::Task<void> {
            auto showing = showPartyFilterModal(&list, shown, 1);
            answer = co_await std::move(showing);
        };
        auto asking = ask();
        ASSERT_TRUE(test_support::waitFor([&] { return !ModalOverlay::openOverlays(&list).isEmpty(); }));
        ModalOverlay* dialog = ModalOverlay::openOverlays(&list).first();
        if (c.button) {
            auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(c.button));
            ASSERT_TRUE(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
        ASSERT_TRUE(test_support::waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.handed);
        EXPECT_TRUE(test_support::waitFor([&] { return ModalOverlay::openOverlays(&list).isEmpty(); }));
    }
}

// A payment that turns a party's balance round (or settles it) changes the card's and the header's
// direction with the amount, not only the figure.
TEST_F(MoneyScreensWidgetTest, TheCardAndTheHeaderFollowTheBalanceWhenAPaymentTurnsItRound)
{
    PartyTabScreen tabs(std::nullopt);
    show(&tabs, QStringLiteral("party_tabs"));
    PartyScreen* customers = tabs.screen(0);
    ASSERT_TRUE(customers);
    QTRY_VERIFY(std::holds_alternative<PartyLoaded>(customers->cubit()->state()));
    QTRY_VERIFY(customers->details());
    PartyDetailsDesktop* details = customers->details();
    ASSERT_TRUE(customers->selectedParty());
    ASSERT_EQ(customers->selectedParty()->id, QStringLiteral("p-1"));
    auto card = [&] {
        for (auto* c : customers->findChildren<PartyCardDesktop*>())
            if (c->party().id == QStringLiteral("p-1"))
                return c;
        return static_cast<PartyCardDesktop*>(nullptr);
    };
    ASSERT_TRUE(card());
    QTRY_COMPARE(card()->labelText(), QStringLiteral("To Receive"));
    QTRY_COMPARE(details->balanceCaptionText(), QStringLiteral("To Receive"));

    struct Step {
        qint64 direction;  // 1 adds to what the party owes, 2 takes from it
        double amount;
        const char* amountText;
        const char* cardLabel;
        const char* caption;
    };
    // Owes 1,000: a payment in of 1,500 leaves 500 to pay back; a sale of 500 settles it; a sale of
    // 200 makes it owe again.
    for (const Step& s : {Step{2, 1500, "₹500.00", "To Pay", "To Pay"}, Step{1, 500, "₹0.00", "Balanced", "To Receive"},
                          Step{1, 200, "₹200.00", "To Receive", "To Receive"}}) {
        SCOPED_TRACE(s.amountText);
        getIt().get<PartyRepository>()->updateBalance(QStringLiteral("p-1"), s.direction, s.amount);
        QTRY_COMPARE(card()->amountText(), QString::fromUtf8(s.amountText));
        EXPECT_EQ(card()->labelText(), QString::fromUtf8(s.cardLabel));
        QTRY_COMPARE(details->balanceText(), QString::fromUtf8(s.amountText));
        EXPECT_EQ(details->balanceCaptionText(), QString::fromUtf8(s.caption));
    }
}

TEST_F(MoneyScreensWidgetTest, ThePartyFormStoresTheOpeningBalanceWithItsDateAndKeepsAnEditedPartyWithoutAGroupUngrouped)
{
    auto parties = std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release());
    auto* form = new PartyFormDesktop(std::nullopt, 1, parties);
    show(form, QStringLiteral("party_form"));
    form->nameField()->setText(QStringLiteral("Mahesh Kirana"));
    form->openingField()->setText(QStringLiteral("2500"));
    form->gstinField()->setText(QStringLiteral(" 24abcde1234f1z5 "));
    form->billingField()->setText(QStringLiteral("12 MG Road"));
    const QDateTime asOf(QDate(2025, 4, 1), QTime(0, 0));
    form->setAsOfDate(asOf);
    waitForTask(form->save());
    ASSERT_TRUE(std::holds_alternative<PartyCreated>(parties->state()));
    const PartyModel created = std::get<PartyCreated>(parties->state()).createdParty;
    EXPECT_EQ(created.gstin, QStringLiteral("24ABCDE1234F1Z5"));
    const auto opening = repo<TransactionRepository>()->getOpeningBalanceByParty(*created.id);
    ASSERT_TRUE(opening);
    EXPECT_DOUBLE_EQ(opening->amount, 2500.0);
    ASSERT_TRUE(opening->transactionDate);
    EXPECT_EQ(opening->transactionDate->toLocalTime().date(), asOf.date());
    delete form;

    // A party without a group is edited without one being chosen for it.
    auto* edit = new PartyFormDesktop(created, 1, parties);
    QTest::qWait(50);
    EXPECT_FALSE(edit->selectedGroup());
    EXPECT_EQ(edit->openingField()->text(), QStringLiteral("2500.00"));
    EXPECT_EQ(edit->collect().partyGroupId, QString());
    delete edit;

    // Blank names and whitespace business names are refused.
    auto* bad = new PartyFormDesktop(std::nullopt, 1, parties);
    bad->businessField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(bad->validate());
    EXPECT_EQ(bad->nameField()->errorText(), QStringLiteral("Required"));
    delete bad;
    parties->close();
}

TEST_F(MoneyScreensWidgetTest, ThePaymentDialogShowsTheAccountsAndTheChequeChoice)
{
    PaymentFormArgs args;
    args.party = repo<PartyRepository>()->getById(QStringLiteral("p-1"));
    auto* dialog = new CreatePaymentDialogDesktop(args);
    show(dialog, QStringLiteral("payment_entry"));
    QTRY_VERIFY(dialog->logic()->accountsLoaded());
    QTest::qWait(20);
    // Two accounts and the cheque entry: the pick list is not empty.
    EXPECT_EQ(dialog->accountPick()->items().size(), 3u);
    dialog->logic()->chooseAccount(PaymentFormLogic::kChequeEntry);
    QTest::qWait(20);
    EXPECT_TRUE(child<CommonTextField>(dialog, "paymentChequeNo")->isVisibleTo(dialog));
    EXPECT_FALSE(child<CommonTextField>(dialog, "paymentReference")->isVisibleTo(dialog));
    EXPECT_TRUE(child<QWidget>(dialog, "paymentLinkButton")->isVisibleTo(dialog)); // p-1 owes 1000
    delete dialog;
}

// Link Payment checks the typed amount before the link dialog opens. The desktop panel tells a
// bad amount from a missing one; the phone page asks for the amount in both cases.
TEST_F(MoneyScreensWidgetTest, LinkPaymentRefusesAMissingOrBadAmountWithEachLayoutsMessage)
{
    const QString missing = loc("msPayEnterReceivedAmount");
    const QString bad = loc("msPayEnterAValidAmount");
    struct Case {
        const char* what;
        bool phone;
        QString amount, toast, notToast; // what is typed; the toast shown, the one not shown
    };
    const std::vector<Case> cases = {
        {"desktop, empty", false, QString(), missing, bad},  {"desktop, letters", false, QStringLiteral("abc"), bad, missing},
        {"desktop, zero", false, QStringLiteral("0"), bad, missing}, {"phone, empty", true, QString(), missing, bad},
        {"phone, letters", true, QStringLiteral("abc"), missing, bad}, {"phone, below zero", true, QStringLiteral("-5"), missing, bad},
    };
    const auto linkDialogs = [] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<PaymentLinkDialogDesktop*>(w) || qobject_cast<PaymentLinkDialogMobile*>(w) ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaymentFormArgs args;
        args.paymentType = 1;
        args.party = repo<PartyRepository>()->getById(QStringLiteral("p-1"));
        QWidget* form = c.phone ? static_cast<QWidget*>(new CreatePaymentScreenMobile(args)) : new CreatePaymentDialogDesktop(args);
        CommonSnackbar::setHost(form);
        show(form, QStringLiteral("payment_link_guard"), c.phone ? QSize(360, 640) : QSize(1366, 768));
        auto* amount = child<CommonTextField>(form, "paymentAmount");
        ASSERT_TRUE(amount && amount->findChild<QLineEdit*>());
        QTest::keyClicks(amount->findChild<QLineEdit*>(), c.amount);
        ASSERT_EQ(amount->text(), c.amount);
        auto* link = child<QPushButton>(form, "paymentLinkButton");
        ASSERT_TRUE(link);
        QTRY_VERIFY(link->isVisibleTo(form)); // p-1 owes 1000
        link->click();
        QTRY_VERIFY(toastSays(ToastCard::Kind::error, c.toast));
        EXPECT_FALSE(toastSays(ToastCard::Kind::error, c.notToast));
        EXPECT_EQ(linkDialogs(), 0);
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        delete form;
    }
}

// The receipt number a new payment in proposes follows the largest stored number of the receipts'
// own series, whichever ledger row is newest: never one that is stored already, never one after a
// supplier's bill number, a sale bill's number or a payment out's typed number. A payment out
// proposes none (the supplier's receipt number is typed).
TEST_F(MoneyScreensWidgetTest, APaymentInNeverProposesAStoredReceiptNumber)
{
    addCurrentYear();
    addType(QStringLiteral("t-purchase"), QStringLiteral("Purchase Bill"), 2, 2);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> rows; // id and receipt number, oldest first ("" none)
        QString proposed;
        qint64 paymentType = 1;
    };
    const std::vector<Case> cases = {
        {"the newest receipt is not the largest", {{"pin-a", "003"}, {"pin-b", "001"}}, QStringLiteral("004")},
        {"the newest ledger row has no number", {{"pin-a", "003"}, {"bill-x", ""}}, QStringLiteral("004")},
        {"nothing numbered yet", {{"bill-x", ""}}, QStringLiteral("001")},
        {"a new shop's newest row is a supplier's bill", {{"purchase-x", "GWM-771"}}, QStringLiteral("001")},
        {"a supplier's bill after a receipt", {{"pin-a", "005"}, {"purchase-x", "GWM-771"}}, QStringLiteral("006")},
        {"a sale bill's number", {{"bill-x", "INV-042"}}, QStringLiteral("001")},
        {"a payment out's typed number", {{"pout-a", "SUP-900"}}, QStringLiteral("001")},
        {"a payment out proposes none", {{"pin-a", "003"}, {"purchase-x", "GWM-771"}}, QString(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database->customStatement(QStringLiteral("DELETE FROM transactions"));
        int minute = 0;
        for (const auto& [id, number] : c.rows) {
            TransactionModel t;
            t.id = QString::fromLatin1(id);
            t.companyId = kCompany;
            const QString key = QString::fromLatin1(id);
            t.transactionTypeId = key.startsWith(QLatin1String("pin"))        ? QStringLiteral("t-in")
                                  : key.startsWith(QLatin1String("pout"))     ? QStringLiteral("t-out")
                                  : key.startsWith(QLatin1String("purchase")) ? QStringLiteral("t-purchase")
                                                                              : QStringLiteral("t-sale");
            if (*number)
                t.receiptNo = QString::fromLatin1(number);
            t.partyId = QStringLiteral("p-1");
            t.amount = 100;
            t.balanceAmount = 0;
            t.transactionDate = QDateTime::currentDateTimeUtc().addSecs(60 * ++minute);
            t.createdAt = *t.transactionDate;
            repo<TransactionRepository>()->insert(t);
        }
        PaymentFormArgs args;
        args.paymentType = c.paymentType;
        args.party = repo<PartyRepository>()->getById(QStringLiteral("p-1"));
        auto* dialog = new CreatePaymentDialogDesktop(args);
        show(dialog, QStringLiteral("payment_in_number"));
        // A payment in's own field; a payment out's field of the form.
        auto* box = dialog->findChild<QWidget*>(QStringLiteral("paymentReceiptNo"));
        ASSERT_NE(box, nullptr);
        auto* number = qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box) : box->findChild<QLineEdit*>();
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(test_support::waitFor([&] { return number->text() == c.proposed; })) << number->text().toStdString();
        delete dialog;
    }
}

TEST_F(MoneyScreensWidgetTest, ThePaymentListShowsASavedPayment)
{
    PaymentFormArgs args;
    args.party = repo<PartyRepository>()->getById(QStringLiteral("p-1"));
    PaymentFormLogic logic(args);
    logic.initialize();
    logic.chooseAccount(QStringLiteral("bank-1"));
    logic.setReceiptNo(QStringLiteral("R-9"));
    logic.setAmountText(QStringLiteral("750"));
    ASSERT_EQ(waitForTask(logic.savePayment()), PaymentFormLogic::SaveOutcome::saved);
    PaymentListingScreenDesktop list(1);
    show(&list, QStringLiteral("payment_list"));
    QTRY_COMPARE(list.table()->rowCount(), 1);
    EXPECT_EQ(list.table()->item(0, 1)->text(), QStringLiteral("# R-9"));
    EXPECT_EQ(list.table()->item(0, 6)->text(), QStringLiteral("Bank"));

    // The selected row's solid colour does not swallow the status chip: the chip keeps its own
    // light fill over it.
    QTest::mouseClick(list.table()->viewport(), Qt::LeftButton, {}, list.table()->visualRect(list.table()->model()->index(0, 1)).center());
    QTRY_VERIFY(list.table()->selectionModel()->isRowSelected(0, {}));
    QLabel* chip = nullptr;
    for (int c = 0; c < list.table()->columnCount() && !chip; ++c)
        if (QWidget* cell = list.table()->cellWidget(0, c))
            chip = cell->findChild<QLabel*>();
    ASSERT_TRUE(chip);
    QTest::qWait(20);
    const QImage shown = list.table()->viewport()->grab().toImage();
    const QPoint inside = chip->mapTo(list.table()->viewport(), QPoint(3, chip->height() / 2));
    const QColor fill = shown.pixelColor(inside);
    const QColor selected = list.table()->palette().color(QPalette::Highlight);
    const QColor row = shown.pixelColor(list.table()->visualRect(list.table()->model()->index(0, 3)).topLeft() + QPoint(2, 2));
    EXPECT_NE(row.name(), QColor(Qt::white).name()) << "the row is not drawn as selected";
    EXPECT_GT(std::abs(fill.red() - row.red()) + std::abs(fill.green() - row.green()) + std::abs(fill.blue() - row.blue()), 120)
        << "chip " << fill.name().toStdString() << " on row " << row.name().toStdString() << " (" << selected.name().toStdString() << ")";
    test_support::frameShot(list, QStringLiteral("payment-list-selected-row"));
}

TEST_F(MoneyScreensWidgetTest, EditingABankOpeningBalanceRecomputesTheCurrentBalanceFromItsEntries)
{
    AddBankScreenDesktop add(std::nullopt);
    show(&add, QStringLiteral("bank_form"));
    add.nameField()->setText(QStringLiteral("SBI Savings"));
    add.openingField()->setText(QStringLiteral("abc"));
    EXPECT_FALSE(add.validate());
    add.openingField()->setText(QStringLiteral("1000"));
    add.printBankBox()->setChecked(true);
    EXPECT_FALSE(add.validate()); // account number required
    add.accountNumberField()->setText(QStringLiteral("001122"));
    add.ifscField()->setText(QStringLiteral("sbin0001"));
    waitForTask(add.save());
    ASSERT_TRUE(std::holds_alternative<AddBankAccountSaved>(add.cubit()->state()));
    const auto rows = database->customSelect(QStringLiteral("SELECT id FROM accounts WHERE name = 'SBI Savings'"));
    ASSERT_EQ(rows.size(), 1u);
    const QString id = rows.front().readText(QStringLiteral("id"));
    // A payment of 500 into it, then the opening balance is raised to 1500.
    AccountTransactionModel e;
    e.id = QStringLiteral("entry-1");
    e.accountId = id;
    e.date = QDateTime::currentDateTimeUtc();
    e.type = 1;
    e.amount = 500;
    e.createdBy = kUser;
    e.createdAt = e.date;
    repo<AccountTransactionRepository>()->insert(e);
    auto stored = repo<AccountRepository>()->getById(id);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->currentBalance, 1500.0);
    AddBankScreenDesktop edit(stored);
    EXPECT_EQ(edit.ifscField()->text(), QStringLiteral("SBIN0001"));
    edit.openingField()->setText(QStringLiteral("1500"));
    waitForTask(edit.save());
    ASSERT_TRUE(std::holds_alternative<AddBankAccountSaved>(edit.cubit()->state()));
    EXPECT_DOUBLE_EQ(repo<AccountRepository>()->getById(id)->currentBalance, 2000.0);

    BankScreenDesktop screen(false);
    show(&screen, QStringLiteral("bank_screen"));
    QTRY_VERIFY(screen.defaultAccount().has_value());
    QTRY_VERIFY(screen.ledgerTable() && screen.ledgerTable()->rowCount() >= 0);
}

// Money moved while the bank or cash page stays open (a payment, the counter's bills) shows in
// its balance and its ledger at once, not only after the page was left and opened again.
TEST_F(MoneyScreensWidgetTest, TheBankAndCashPagesFollowMoneyMovedWhileTheyAreOpen)
{
    struct Case {
        bool cash;
        const char* account;
    };
    for (const Case c : {Case{false, "bank-1"}, Case{true, "cash-1"}}) {
        SCOPED_TRACE(c.account);
        const QString accountId = QString::fromLatin1(c.account);
        BankScreenDesktop screen(c.cash);
        show(&screen, c.cash ? QStringLiteral("cash_screen_live") : QStringLiteral("bank_screen_live"));
        auto balanceText = [&screen] {
            auto* l = screen.findChild<QLabel*>(QStringLiteral("bankDetailsBalance"));
            return l ? l->text() : QString();
        };
        QTRY_VERIFY(screen.defaultAccount().has_value());
        const double before = repo<AccountRepository>()->getById(accountId)->currentBalance;
        QTRY_COMPARE(balanceText(), Utils::formatAmount(before));
        QTRY_VERIFY(screen.ledgerTable() && std::holds_alternative<AccountTransactionsPaginatedLoaded>(screen.ledger()->state()));
        const int rowsBefore = screen.ledgerTable()->rowCount();

        PaymentFormArgs args;
        args.party = repo<PartyRepository>()->getById(QStringLiteral("p-1"));
        PaymentFormLogic logic(args);
        logic.initialize();
        logic.chooseAccount(accountId);
        logic.setReceiptNo(c.cash ? QStringLiteral("R-21") : QStringLiteral("R-20"));
        logic.setAmountText(QStringLiteral("750"));
        ASSERT_EQ(waitForTask(logic.savePayment()), PaymentFormLogic::SaveOutcome::saved);
        ASSERT_DOUBLE_EQ(repo<AccountRepository>()->getById(accountId)->currentBalance, before + 750);

        ASSERT_TRUE(test_support::waitFor([&] { return balanceText() == Utils::formatAmount(before + 750); }))
            << "the page still shows " << balanceText().toStdString();
        ASSERT_TRUE(test_support::waitFor([&] { return screen.ledgerTable() && screen.ledgerTable()->rowCount() == rowsBefore + 1; }))
            << "the ledger was not read again";
    }
}

TEST_F(SignedInMoneyTest, EditingOrAddingABankAccountNeedsTheBankRightWhenItRuns)
{
    signInAs(false, {QStringLiteral("cash_account")});
    BankScreenDesktop screen(false);
    CommonSnackbar::setHost(&screen);
    show(&screen, QStringLiteral("bank_screen_staff"));
    QTRY_VERIFY(screen.defaultAccount().has_value());
    const AccountModel before = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
    waitForTask(screen.openEdit(before));
    waitForTask(screen.openAdd());
    EXPECT_TRUE(screen.window()->findChildren<AddBankScreenDesktop*>().isEmpty());
    EXPECT_TRUE(toastSays(ToastCard::Kind::error, QStringLiteral("permission")));
    EXPECT_EQ(repo<AccountRepository>()->getById(QStringLiteral("bank-1"))->updatedAt, before.updatedAt);
}

TEST_F(SignedInMoneyTest, TheLinkDialogPutsTheAmountBeforeTheTypingBackWhenATypedOneIsAboveTheOpenBalance)
{
    signInAs(true);
    addBill(QStringLiteral("bill-a"), 1000, 600);
    PaymentLinkArgs args;
    args.party = *repo<PartyRepository>()->getById(QStringLiteral("p-1"));
    args.paidAmount = 2000;
    PaymentLinkDialogDesktop dialog(args);
    CommonSnackbar::setHost(&dialog);
    show(&dialog, QStringLiteral("payment_link"), QSize(1000, 600));
    QTRY_COMPARE(dialog.table()->rowCount(), 1);
    dialog.toggleRow(0);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("linkAmount0"));
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->text().toDouble(), 600.0); // capped at the open balance
    // A refused amount brings back the amount the row held before the typing began (600), not
    // the last amount a key left in the box.
    for (const auto& [typed, shown] : {std::pair{"900", 600.0}, std::pair{"250", 250.0}, std::pair{"600.01", 600.0}}) {
        SCOPED_TRACE(typed);
        box->setText(QString::fromLatin1(typed));
        dialog.typeAmount(0, QString::fromLatin1(typed));
        EXPECT_DOUBLE_EQ(box->text().toDouble(), shown);
    }
    EXPECT_TRUE(toastSays(ToastCard::Kind::error, QString()));
}

// "Link Payment" in the payment entry offers the party's open documents of the kinds the payment
// settles, on a white card over the dimmed window.
TEST_F(SignedInMoneyTest, LinkPaymentOffersTheOpenBillsOfTheParty)
{
    signInAs(true);
    addType(QStringLiteral("t-pbill"), QStringLiteral("Purchase Bill"), 2, 2);
    addSale(QStringLiteral("INV-7"), 1500, 1500);
    addBill(QStringLiteral("PB-3"), 800, 800, QStringLiteral("t-pbill"));
    struct Case {
        qint64 paymentType;
        const char* offered;
    };
    for (const Case c : {Case{1, "# txn-INV-7"}, Case{2, "# PB-3"}}) {
        SCOPED_TRACE(c.paymentType);
        QWidget window;
        show(&window, QStringLiteral("link_host"));
        PaymentFormArgs args;
        args.paymentType = c.paymentType;
        args.party = repo<PartyRepository>()->getById(QStringLiteral("p-1"));
        auto entry = showCreatePaymentDialog(&window, args);
        CreatePaymentDialogDesktop* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = window.findChild<CreatePaymentDialogDesktop*>()) && dialog->logic()->accountsLoaded(); }));
        QTest::qWait(300); // the sheet has slid in
        QTest::mouseClick(dialog->amountField()->editor(), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("500"));
        EXPECT_EQ(dialog->logic()->amountText(), QStringLiteral("500"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("paymentLinkButton")), Qt::LeftButton);
        PaymentLinkDialogDesktop* link = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            link = window.findChild<PaymentLinkDialogDesktop*>();
            return link && link->model() && !link->findChild<QWidget*>(QStringLiteral("linkEmpty"))->isVisible()
                   && link->table()->isVisible();
        })) << "the link dialog shows no open transaction";
        ASSERT_EQ(link->table()->rowCount(), 1);
        EXPECT_EQ(link->table()->item(0, 3)->text(), QString::fromLatin1(c.offered));
        QTest::qWait(50);
        // The dialog stands on white, not on the dimmed barrier.
        const QImage picture = window.grab().toImage();
        const QPoint inside = link->mapTo(&window, QPoint(6, link->height() / 2));
        EXPECT_EQ(picture.pixelColor(inside * picture.devicePixelRatio()), QColor(Qt::white));
        show(&window, QStringLiteral("link_dialog_%1").arg(c.paymentType));
        QTest::mouseClick(link->findChild<QPushButton*>(QStringLiteral("linkCloseButton")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("paymentCancel")), Qt::LeftButton);
        waitForTask(std::move(entry));
    }
}

} // namespace

// Where a typed link amount leaves the linked total within half a paisa of the paid amount, or a
// bill within half a paisa of settled, the desktop dialog and the phone page draw the same line as
// Done: the footer warns and Done is disabled only when Done would refuse, and a bill's balance is
// red only while a paisa or more of it is left open.
TEST_F(MoneyScreensWidgetTest, BothLinkTwinsDrawTheOverLinkAndOpenBalanceLineWhereDoneDrawsIt)
{
    struct Case {
        const char* what;
        double paid, bill;
        const char* typed; // typed key by key into the ticked bill's emptied box
        bool over;         // the warning shows and Done is disabled
        bool leftOpen;     // the bill's balance is red
    };
    const std::vector<Case> cases = {
        {"just under half a paisa over", 100, 700, "100.00495", false, true},
        {"more than half a paisa over", 100, 700, "100.006", true, true},
        {"just under half a paisa left", 200, 100, "99.99505", false, false},
        {"a paisa left", 200, 100, "99.99", false, true},
    };
    int parties = 0;
    for (const Case& c : cases) {
        // A party of its own, whose one bill is the only open transaction offered.
        const QString partyId = QStringLiteral("p-half-%1").arg(++parties);
        addParty(partyId, QStringLiteral("Half Paisa Traders"), c.bill);
        addBill(QStringLiteral("bill-") + partyId, c.bill, c.bill, QStringLiteral("t-sale"), std::nullopt, partyId);
        for (const LinkTwin& t : kLinkTwins) {
            SCOPED_TRACE(std::string(c.what) + ", " + t.what);
            std::unique_ptr<PaymentLinkView> view;
            QLineEdit* box = openOnTheBillsAmountBox(t, partyId, c.paid, QStringLiteral("link_half_paisa"), view);
            ASSERT_TRUE(box);
            QTest::keyClick(box, Qt::Key_End);
            for (int i = 0; i < 12 && !box->text().isEmpty(); ++i)
                QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
            ASSERT_EQ(box->text(), QString::fromLatin1(c.typed));

            bool warned = false;
            for (QLabel* l : view->findChildren<QLabel*>())
                warned = warned || (l->text() == loc("msLinkExceeds") && l->isVisible());
            EXPECT_EQ(warned, c.over);
            auto* doneButton = view->findChild<QPushButton*>(QStringLiteral("linkDoneButton"));
            ASSERT_TRUE(doneButton);
            EXPECT_EQ(doneButton->isEnabled(), !c.over);
            const QString red = AppColors::errorRed.name();
            if (t.phone) {
                auto* label = view->findChild<QLabel*>(QStringLiteral("linkBalance0"));
                ASSERT_TRUE(label);
                EXPECT_EQ(label->styleSheet().contains(red), c.leftOpen) << label->styleSheet().toStdString();
            } else {
                auto* table = view->findChild<QTableWidget*>();
                ASSERT_TRUE(table && table->item(0, 5));
                EXPECT_EQ(table->item(0, 5)->foreground().color().name() == red, c.leftOpen);
            }

            std::optional<std::vector<PaymentLinkEntry>> done;
            QObject::connect(view.get(), &PaymentLinkView::finished, view.get(), [&](const auto& links) { done = links; });
            QTest::mouseClick(doneButton, Qt::LeftButton);
            if (c.over)
                view->onDone(); // the model's own check refuses too
            EXPECT_EQ(done.has_value(), !c.over) << "Done and the footer disagree";
            if (done) {
                ASSERT_EQ(done->size(), 1u);
                EXPECT_DOUBLE_EQ(done->front().amount, QString::fromLatin1(c.typed).toDouble());
            }
            box->clearFocus(); // the typing is over before the view goes
            CommonSnackbar::closeAll();
            CommonSnackbar::setHost(nullptr);
        }
    }
}

// A link view closed while the amount box still has the keyboard focus: the box's end of editing
// arrives as the view is taken down and must not reach the half-destroyed face.
TEST_F(MoneyScreensWidgetTest, BothLinkTwinsCloseWhileTheAmountBoxHasTheFocus)
{
    addParty(QStringLiteral("p-close"), QStringLiteral("Closing Traders"), 500);
    addBill(QStringLiteral("bill-close"), 500, 500, QStringLiteral("t-sale"), std::nullopt, QStringLiteral("p-close"));
    for (const LinkTwin& t : kLinkTwins) {
        SCOPED_TRACE(t.what);
        std::unique_ptr<PaymentLinkView> view;
        QLineEdit* box = openOnTheBillsAmountBox(t, QStringLiteral("p-close"), 200, QStringLiteral("link_close_focused"), view);
        ASSERT_TRUE(box);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        view.reset(); // with the box still focused
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }
}
