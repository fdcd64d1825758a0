/*
 * Runs the cheque list, its transfer panel and the cheque holder against a real database, starting
 * from a party who owes 1000. Cheques come into being through payments, and are then deposited,
 * bounced or re-opened through ChequeCubit or the screens. The results are read back from the
 * stored rows, so what a screen shows and what was saved are checked apart. A cheque's status
 * decides whether its payment counts in the party's balance, and a deposit also moves the bank
 * balance. Work runs as coroutine tasks, so a test either waits for the task or polls until the
 * screen has caught up.
 */
#include "money_screen_fixture.h"
#include "composition/money_holders.h"

#include "cubit/cheque/cheque_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "utils/utills.h"
#include "repositories/company_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "screens/cheques/cheque_screen.h"
#include "screens/cheques/transfer_cheque_dialog.h"
#include "support/drop_lists.h"
#include "theme/app_theme.h"
#include "composition/auth_registrations.h"
#include "services/staff_permission_service.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/table_pagination_footer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

// Cheque payments of p-1 (who owes 1000 at the start) recorded through the payment holder, over
// the real file.
class ChequeScreensTest : public SignedInMoneyTest {
protected:
    // A cheque payment in (1) or out (2) of p-1; returns the cheque id.
    QString chequePayment(qint64 type, double amount, const QString& number, const QString& reference = QString())
    {
        return recordChequePayment(*payments, type, amount, number, reference);
    }
    // Goes from the cheque to its payment row and from there to the transaction id that the
    // payment holder works with. Neither lookup is checked before use, so the cheque must still
    // exist when this is called.
    QString paymentOf(const QString& chequeId)
    {
        const auto cheque = repo<ChequeRepository>()->getById(chequeId);
        return repo<TransactionPaymentRepository>()->getById(cheque->transactionPaymentId)->transactionId;
    }
    // Read straight from the accounts table, so it shows what was stored and not what a holder has
    // in memory.
    double bank() { return real(QStringLiteral("SELECT current_balance AS v FROM accounts WHERE id = ?"), QStringLiteral("bank-1")); }
    // In these tests 1 is pending, 2 is deposited and 3 is bounced.
    qint64 status(const QString& chequeId) { return repo<ChequeRepository>()->getById(chequeId)->chequeStatus; }
};

TEST_F(ChequeScreensTest, ABouncedChequeCountsForNothingUntilItIsReopenedOrDeposited)
{
    signInAs(true);
    const QString in = chequePayment(1, 400, QStringLiteral("501"));
    ASSERT_DOUBLE_EQ(owes(), 600);
    auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    waitForTask(cheques->loadCheques());
    const QDateTime day(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);
    const QString payment = paymentOf(in);

    // What to do, then the cheque's status, the party's debt and the bank balance expected right
    // after it.
    struct Step {
        const char* name;
        std::function<bool()> act;
        qint64 status;
        double owes, bank;
    };
    // The steps share one cheque and build on each other, so their order matters. While the cheque
    // is pending or deposited its 400 counts and the party owes 1000 - 400 = 600; once bounced the
    // debt is 1000 again. Only a deposited cheque has its 400 in the bank, so bouncing it must
    // take both effects back, while bouncing a pending one leaves the bank at 0.
    const std::vector<Step> steps = {
        {"deposit", [&] { return waitForTask(cheques->transferCheque(QStringLiteral("bank-1"), in, std::nullopt, day)); }, 2, 600, 400},
        {"a deposited cheque bounces", [&] { return waitForTask(cheques->updateChequeStatus(in, 3)); }, 3, 1000, 0},
        {"a bounced cheque is re-opened", [&] { return waitForTask(cheques->updateChequeStatus(in, 1)); }, 1, 600, 0},
        {"a pending cheque bounces", [&] { return waitForTask(cheques->updateChequeStatus(in, 3)); }, 3, 1000, 0},
        {"bouncing twice moves nothing", [&] { return waitForTask(cheques->updateChequeStatus(in, 3)); }, 3, 1000, 0},
        {"a bounced cheque is deposited", [&] { return waitForTask(cheques->transferCheque(QStringLiteral("bank-1"), in, std::nullopt, day)); }, 2, 600, 400},
        {"and bounces again", [&] { return waitForTask(cheques->updateChequeStatus(in, 3)); }, 3, 1000, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.act());
        EXPECT_EQ(status(in), s.status);
        EXPECT_DOUBLE_EQ(owes(), s.owes);
        EXPECT_DOUBLE_EQ(bank(), s.bank);
        // The changed party travels in the payment's queued body, written with it.
        EXPECT_GE(queued(QStringLiteral("payment")) + requestsTo(QStringLiteral("/payments/sync")), 1);
    }
    // A failed deposit of the bounced cheque leaves the party and the queue as they were.
    const qint64 queuedBefore = count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue"));
    // A deposit of this cheque would bring the debt back down to 600, so 1000 shows that the party
    // was not changed ahead of the failure.
    EXPECT_FALSE(waitForTask(cheques->transferCheque(QStringLiteral("no-such-account"), in, std::nullopt, day)));
    EXPECT_EQ(status(in), 3);
    EXPECT_DOUBLE_EQ(owes(), 1000);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), queuedBefore);

    // Editing the bounced payment's amount keeps it out of the balance; paying it by bank instead
    // voids the cheque and counts the new amount.
    PaymentForm edit{.chequeNo = QStringLiteral("501"), .paymentMode = 2, .amount = 450, .partyId = QStringLiteral("p-1"),
                     .receiptNo = QStringLiteral("501")};
    // The payment is still by cheque here, with the same number, so the bounce goes on holding and
    // the new 450 does not count.
    waitForTask(payments->updatePayment(payment, edit));
    ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(payments->state()));
    EXPECT_DOUBLE_EQ(owes(), 1000);
    // Clearing the mode and the cheque number and naming an account turns it into a bank payment.
    // The full 450 now counts, 1000 - 450 = 550, and the cheque record is gone.
    edit.paymentMode.reset();
    edit.chequeNo.reset();
    edit.accountId = QStringLiteral("bank-1");
    waitForTask(payments->updatePayment(payment, edit));
    ASSERT_TRUE(std::holds_alternative<PaymentSuccess>(payments->state()));
    EXPECT_DOUBLE_EQ(owes(), 550);
    EXPECT_FALSE(repo<ChequeRepository>()->getById(in).has_value());
    cheques->close();
}

// Two cheques of opposite directions are bounced first, so that the debt is back at 1000 before
// one of the payments is deleted.
TEST_F(ChequeScreensTest, DeletingAPaymentWhoseChequeBouncedGivesTheBalanceNothingBackTwice)
{
    signInAs(true);
    const QString in = chequePayment(1, 400, QStringLiteral("601"));
    const QString out = chequePayment(2, 250, QStringLiteral("602"));
    ASSERT_DOUBLE_EQ(owes(), 850); // 1000 - 400 received + 250 paid out
    auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    waitForTask(cheques->loadCheques());
    EXPECT_TRUE(waitForTask(cheques->updateChequeStatus(out, 3)));
    EXPECT_DOUBLE_EQ(owes(), 600); // the issued cheque bounced: the business owes p-1 the 250 again
    EXPECT_TRUE(waitForTask(cheques->updateChequeStatus(in, 3)));
    EXPECT_DOUBLE_EQ(owes(), 1000);
    // The bounce has already put the 400 back on the debt. If the delete reversed the payment once
    // more, the party would owe 1400.
    waitForTask(payments->deletePayment(paymentOf(in)));
    EXPECT_DOUBLE_EQ(owes(), 1000);
    cheques->close();
}

TEST_F(ChequeScreensTest, TheListShowsEachChequeWithItsStatusActionAndPages)
{
    signInAs(true);
    {
        // With no cheques the table gives way to the empty notice, and the total still reads as a
        // zero amount.
        ChequeScreen empty(std::nullopt);
        show(&empty, QStringLiteral("cheque_list_empty"));
        QTRY_VERIFY(std::holds_alternative<ChequeLoaded>(empty.cubit()->state()));
        EXPECT_TRUE(empty.findChild<QWidget*>(QStringLiteral("chequeListEmpty"))->isVisible());
        EXPECT_FALSE(empty.list()->table()->isVisible());
        EXPECT_EQ(empty.findChild<QLabel*>(QStringLiteral("chequeListTotal"))->text(), QStringLiteral("₹0.00"));
        EXPECT_EQ(empty.menuIndex(), 100);
    }
    const QString deposited = chequePayment(1, 100000, QStringLiteral("701"), QStringLiteral("Advance for April"));
    const QString bounced = chequePayment(1, 200, QStringLiteral("702"));
    // Numbers 800 to 812, padded to two digits after the 8. With the three named cheques this
    // makes sixteen, one more than a page holds.
    for (int i = 0; i < 13; ++i)
        chequePayment(1, 10, QStringLiteral("8%1").arg(i, 2, 10, QChar('0')));
    const QString issued = chequePayment(2, 300, QStringLiteral("703"));
    {
        // A separate holder sets up the statuses and is closed before the screen opens, so the
        // screen has to load them from the database.
        auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
        waitForTask(cheques->loadCheques());
        ASSERT_TRUE(waitForTask(cheques->transferCheque(QStringLiteral("bank-1"), deposited, std::nullopt, QDateTime::currentDateTime())));
        ASSERT_TRUE(waitForTask(cheques->updateChequeStatus(bounced, 3)));
        cheques->close();
    }

    ChequeScreen screen(std::nullopt);
    show(&screen, QStringLiteral("cheque_list"));
    ChequeListScreenDesktop* list = screen.list();
    QTRY_COMPARE(list->table()->rowCount(), 15);
    // The total adds up the amounts whatever their direction or status: 100000 + 200 + 13 x 10 +
    // 300 = 100630, grouped the Indian way.
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("chequeListTotal"))->text(), QStringLiteral("₹1,00,630.00"));
    auto* pager = screen.findChild<TablePaginationFooter*>(QStringLiteral("chequePager"));
    EXPECT_EQ(pager->options().totalPages, 2);
    EXPECT_TRUE(pager->options().hasNextPage);

    // An empty statusLabel means that the status cell holds a pick list, whose current text is
    // then compared with statusPick.
    struct Expect {
        QString chequeId;
        QString type, statusLabel, statusPick, action, description;
    };
    // A deposited cheque shows its status as fixed text, while bounced and pending ones offer a
    // list. The description is the payment's reference when it has one and otherwise the party's
    // name. A pending issued cheque offers "Withdraw".
    const std::vector<Expect> expected = {
        {deposited, QStringLiteral("↓ Credit"), QStringLiteral("Deposited"), QString(), QStringLiteral("Re-open"), QStringLiteral("Advance for April")},
        {bounced, QStringLiteral("↓ Credit"), QString(), QStringLiteral("Bounce"), QStringLiteral("Re-open"), QStringLiteral("Ramesh Traders")},
        {issued, QStringLiteral("↑ Debit"), QString(), QStringLiteral("Pending"), QStringLiteral("Withdraw"), QStringLiteral("Ramesh Traders")},
    };
    // Searches both pages and leaves the list on the page where the row was found. The cell checks
    // that follow depend on this, because the table holds just the rows of the current page. When
    // nothing matches it returns -1.
    auto rowOf = [&](const QString& id, int& page) -> int {
        for (page = 0; page < 2; ++page) {
            list->setPage(page);
            for (int r = 0; r < list->table()->rowCount(); ++r)
                if (list->rowItem(r)->cheque.id == id)
                    return r;
        }
        return -1;
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.action.toStdString() + " " + e.description.toStdString());
        int page = 0;
        const int r = rowOf(e.chequeId, page);
        ASSERT_GE(r, 0);
        QTableWidget* t = list->table();
        EXPECT_EQ(t->item(r, ChequeListScreenDesktop::typeColumn)->text(), e.type);
        EXPECT_EQ(t->item(r, ChequeListScreenDesktop::descriptionColumn)->text(), e.description);
        QWidget* statusCell = t->cellWidget(r, ChequeListScreenDesktop::statusColumn);
        if (e.statusLabel.isEmpty())
            EXPECT_EQ(statusCell->findChild<QComboBox*>()->currentText(), e.statusPick);
        else
            EXPECT_EQ(statusCell->findChild<QLabel*>()->text(), e.statusLabel);
        EXPECT_EQ(t->cellWidget(r, ChequeListScreenDesktop::actionColumn)->findChild<QPushButton*>()->text(), e.action);
    }
    // Sixteen cheques: the second page holds one row; a page past the end falls back to the last.
    list->setPage(1);
    EXPECT_EQ(list->table()->rowCount(), 1);
    list->setPage(5);
    EXPECT_EQ(list->pageIndex(), 1);
    // Exactly fifteen cheques fill one page without opening an empty second one. No cheques means
    // no pages, and the page index then settles at 0 and not below it.
    EXPECT_EQ(ChequeListScreenDesktop::pageCount(15), 1);
    EXPECT_EQ(ChequeListScreenDesktop::pageCount(0), 0);
    EXPECT_EQ(ChequeListScreenDesktop::clampPage(3, 0), 0);

    // Choosing "Bounce" in a pending row bounces the cheque; the page stays.
    CommonSnackbar::setHost(&screen);
    // The paging checks above moved the list, so the row is looked up again. The page found here
    // is the one the list must still be on after the change.
    int page = 0;
    const int r = rowOf(issued, page);
    ASSERT_GE(r, 0);
    auto* pick = list->table()->cellWidget(r, ChequeListScreenDesktop::statusColumn)->findChild<QComboBox*>();
    // Qt sends activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand to stand for the click.
    pick->setCurrentIndex(1);
    emit pick->activated(1);
    QTRY_COMPARE(status(issued), 3);
    EXPECT_EQ(list->pageIndex(), page);
    EXPECT_TRUE(toastSays(ToastCard::Kind::success, QStringLiteral("Cheque status updated")));
    show(&screen, QStringLiteral("cheque_list_bounced"));
}

TEST_F(ChequeScreensTest, TheTransferPanelChecksTheAccountAndSavesTheDepositOnce)
{
    signInAs(true);
    const QString in = chequePayment(1, 400, QStringLiteral("901"));
    const QString out = chequePayment(2, 300, QStringLiteral("902"));
    auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    waitForTask(cheques->loadCheques());
    const auto& rows = std::get<ChequeLoaded>(cheques->state()).cheques;
    // Gives back a copy of the list entry. The search result is used unchecked, so the id must be
    // among the loaded cheques.
    auto itemOf = [&](const QString& id) {
        return *std::find_if(rows.begin(), rows.end(), [&](const ChequeListItem& i) { return i.cheque.id == id; });
    };
    {
        // This one is opened just for its wording: money leaves an account for an issued cheque,
        // and comes into one for a received cheque.
        TransferChequeDialog issued(itemOf(out), cheques.get());
        EXPECT_EQ(issued.findChild<QLabel*>(QStringLiteral("transferAccountLabel"))->text(), QStringLiteral("Withdraw From"));
        EXPECT_EQ(issued.findChild<QLabel*>(QStringLiteral("transferFact0"))->text(), QStringLiteral("Ramesh Traders"));
    }
    // Created with new because the panel is destroyed after a successful save. The guarded pointer
    // turns null at that moment, which is how the end of the test sees it; the plain pointer must
    // not be used after that.
    auto* dialog = new TransferChequeDialog(itemOf(in), cheques.get());
    QPointer<TransferChequeDialog> alive(dialog);
    CommonSnackbar::setHost(dialog);
    show(dialog, QStringLiteral("cheque_transfer"), QSize(546, 768));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("transferAccountLabel"))->text(), QStringLiteral("Deposit To"));
    // The account field appears some time after the panel is shown, so it is polled for before its
    // entries are counted.
    QTRY_VERIFY(dialog->accountPick());
    EXPECT_EQ(dialog->accountPick()->comboBox()->count(), 2); // the bank and the cash account
    EXPECT_EQ(dialog->dateField()->text(), Utils::formatDate(QDateTime::currentDateTime(), QStringLiteral("MMM d, yyyy")));

    // No account chosen: the field says so and nothing is stored.
    EXPECT_FALSE(waitForTask(dialog->save()));
    EXPECT_EQ(status(in), 1);
    // The label has to be visible as well as carry the text, so a message that exists but is
    // hidden does not pass.
    bool errorShown = false;
    for (QLabel* l : dialog->accountPick()->findChildren<QLabel*>())
        errorShown = errorShown || (l->isVisible() && l->text() == QStringLiteral("Select account..."));
    EXPECT_TRUE(errorShown);

    // A failed transfer shows no success and keeps the panel open.
    dialog->chooseAccount(QStringLiteral("bank-1"));
    // The account is removed behind the panel's back after it was chosen. The choice is still
    // filled in, so this save gets past the empty-field case and fails in the transfer.
    database->customStatement(QStringLiteral("DELETE FROM accounts WHERE id = 'bank-1'"), {});
    EXPECT_FALSE(waitForTask(dialog->save()));
    // Gives the event loop time to run, so a wrongly queued close or success toast would have
    // taken effect before the checks.
    QTest::qWait(20);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(toastSays(ToastCard::Kind::success, QStringLiteral("Cheque transferred")));
    EXPECT_EQ(status(in), 1);

    // Into the cash account with a padded description and a chosen date; a second press while the
    // first runs saves nothing more.
    dialog->chooseAccount(QStringLiteral("cash-1"));
    dialog->setTransferDate(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    dialog->descriptionField()->setPlainText(QStringLiteral("  cleared at counter  "));
    // A QCoro task starts running when it is called, not when it is waited for. The first save is
    // therefore already under way when the second is made, and the second must answer false.
    QCoro::Task<bool> first = dialog->save();
    EXPECT_FALSE(waitForTask(dialog->save()));
    EXPECT_TRUE(waitForTask(std::move(first)));
    EXPECT_EQ(status(in), 2);
    const auto entries = repo<AccountTransactionRepository>()->getByTransactionId(paymentOf(in));
    // One entry, not two, shows that the second press stored nothing.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().accountId, QStringLiteral("cash-1"));
    // The stored time is turned into local time before its date is taken, since in another zone
    // the same instant may fall on a different day.
    EXPECT_EQ(entries.front().date.toLocalTime().date(), QDate(2026, 3, 2));
    // The spaces around the typed description are gone from the stored narration.
    EXPECT_TRUE(entries.front().narration->endsWith(QStringLiteral(" - cleared at counter")));
    EXPECT_TRUE(toastSays(ToastCard::Kind::success, QStringLiteral("Cheque transferred successfully")));
    QTRY_VERIFY(!alive); // closed after the stored transfer
    // A description of spaces counts as none at all.
    EXPECT_EQ(TransferChequeDialog::descriptionText(QStringLiteral("   ")), std::nullopt);
    cheques->close();
}

// The role holds the right for payments out but not for payments in, so the same action must be
// refused for the received cheque and allowed for the issued one.
TEST_F(ChequeScreensTest, ChequeActionsNeedTheRightOfTheirDirectionWhenTheyRun)
{
    signInAs(false, {QStringLiteral("payments_out")});
    const QString in = chequePayment(1, 400, QStringLiteral("951"));
    const QString out = chequePayment(2, 300, QStringLiteral("952"));
    ChequeScreen screen(std::nullopt);
    CommonSnackbar::setHost(&screen);
    show(&screen, QStringLiteral("cheque_list_staff"));
    QTRY_COMPARE(screen.list()->table()->rowCount(), 2);
    // Reads the item from the row on screen. An unknown id gives an empty item, so both rows must
    // be loaded first, as the wait above makes sure.
    auto itemOf = [&](const QString& id) {
        for (int r = 0; r < 2; ++r)
            if (screen.list()->rowItem(r)->cheque.id == id)
                return *screen.list()->rowItem(r);
        return ChequeListItem{};
    };
    const double before = owes();
    // The list's own method is called directly, without going through the row's widgets, so the
    // refusal has to come from the action itself. Status and debt must both stay as they were.
    waitForTask(screen.list()->changeStatus(itemOf(in), 3));
    EXPECT_EQ(status(in), 1);
    EXPECT_DOUBLE_EQ(owes(), before);
    EXPECT_TRUE(toastSays(ToastCard::Kind::error, QStringLiteral("permission")));
    // A refusal here means that no panel was opened under the window at all.
    waitForTask(screen.list()->openTransferDialog(itemOf(in)));
    EXPECT_TRUE(screen.window()->findChildren<TransferChequeDialog*>().isEmpty());
    // The issued cheque is within the role's rights.
    waitForTask(screen.list()->changeStatus(itemOf(out), 3));
    EXPECT_EQ(status(out), 3);
}

} // namespace

// At 1366 x 768 a pending cheque's status list opens with "Pending" and "Bounce" whole, in the
// program's own look (its style sheet sizes the list's rows).
TEST_F(ChequeScreensTest, TheStatusListShowsBounceWhole)
{
    signInAs(true);
    // Style sheet, palette and font belong to the whole application, so they are kept here and put
    // back at the end; otherwise later tests in the same run would be drawn with the theme.
    const QString sheet = qApp->styleSheet();
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    AppTheme::apply();
    chequePayment(1, 500, QStringLiteral("904"));
    ChequeScreen screen(std::nullopt);
    show(&screen, QStringLiteral("cheque_list_status"));
    QComboBox* pick = nullptr;
    // The pick list exists once the cheque's row has been built, so the search is repeated until
    // it finds one.
    QTRY_VERIFY((pick = screen.findChild<QComboBox*>(QStringLiteral("chequeStatusPick"))) != nullptr);
    ASSERT_TRUE(test_support::openList(pick));
    test_support::listShot(pick, QStringLiteral("cheque_status_list"));
    EXPECT_EQ(pick->count(), 2);
    // Collects the entries that do not show whole, so a failure names them.
    const QStringList cut = test_support::cutListEntries(pick);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    // The list is closed before the old look is put back.
    pick->hidePopup();
    qApp->setStyleSheet(sheet);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}
