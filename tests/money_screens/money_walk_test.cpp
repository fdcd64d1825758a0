/*
 * One long test takes a customer from creation to a bounced cheque and checks the money after each
 * stage, both in the repositories and on the screens or PDFs built from them. Small helpers add
 * bills, save payments through the payment form's logic and read what the party owes. The stages
 * share one database, so every figure builds on the last: 2,500 opening, 4,300 after two bills,
 * 2,800 after the bank payment, 1,800 after two cheques and 2,200 once one bounces. Moving or
 * changing a stage shifts the figures expected after it.
 */
#include "money_screen_fixture.h"
#include "support/report_tool.h"

#include "cubit/cheque/cheque_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "screens/bank/bank_screen_desktop.h"
#include "screens/cheques/cheque_screen.h"
#include "screens/cheques/transfer_cheque_dialog.h"
#include "screens/parties/party_details_desktop.h"
#include "screens/parties/party_form_desktop.h"
#include "services/reports/report_pdf_frame.h"
#include "screens/payments/shared/payment_form_logic.h"
#include "screens/payments/shared/payment_link.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using report_tool::pdfText;

// A shopkeeper's round through the party, payment, bank and cheque screens, as the owner.
class MoneyWalkTest : public OwnerMoneyTest {
protected:
    // A sale bill of the party; the party owes its total more, as a saved bill leaves it.
    TransactionModel addPartyBill(const QString& partyId, const QString& id, double total)
    {
        // The total is passed both as the amount and as the open balance, so the bill starts
        // wholly unpaid.
        const TransactionModel t = addSale(id, total, total, QStringLiteral("t-sale"), partyId);
        // Type 1 is the side that owedBy counts as positive, so a bill of 1,000 raises 2,500 owed
        // to 3,500.
        repo<PartyRepository>()->updateBalance(partyId, 1, total);
        return t;
    }
    // Folds balance type and amount into one signed figure: positive when the party owes money,
    // negative for a type other than 1. A missing type counts as 1 and a missing amount as 0. The
    // id must belong to a stored party, because the lookup result is dereferenced directly.
    double owedBy(const QString& partyId)
    {
        const auto p = repo<PartyRepository>()->getById(partyId);
        return p->typeOfBalance.value_or(1) == 1 ? p->totalBalance.value_or(0) : -p->totalBalance.value_or(0);
    }
    // Saves one payment without any widget. A cheque is given as kChequeEntry for the account plus
    // a cheque number. The assertion at the end returns from this helper only, so after a failed
    // save the calling test still goes on to its own balance checks.
    void savePaymentIn(const PartyModel& party, const QString& account, const QString& receipt, const QString& amount,
                       const QString& chequeNo = QString(), std::vector<PaymentLinkEntry> links = {})
    {
        PaymentFormArgs args;
        args.party = party;
        PaymentFormLogic logic(args);
        logic.initialize();
        // Lets the event loop run between initialize and the first field that is set.
        QTest::qWait(20);
        logic.chooseAccount(account);
        if (!chequeNo.isEmpty())
            logic.setChequeNo(chequeNo);
        logic.setReceiptNo(receipt);
        logic.setAmountText(amount);
        if (!links.empty())
            logic.handleLinkedPaymentData(links);
        ASSERT_EQ(waitForTask(logic.savePayment()), PaymentFormLogic::SaveOutcome::saved);
    }
};

TEST_F(MoneyWalkTest, ACustomerPaysTwoBillsByBankThenOneChequeIsDepositedAndAnotherBounces)
{
    // A new customer with an opening balance and a group.
    auto parties = std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release());
    // The form lives on the heap so that it can be deleted right after the save, while the shared
    // cubit stays alive for the details screen further down.
    auto* form = new PartyFormDesktop(std::nullopt, 1, parties);
    show(form, QStringLiteral("walk_party_form"));
    waitForTask(form->groupCubit()->addGroup(QStringLiteral("Wholesale"), 1));
    waitForTask(form->groupCubit()->getGroups(1));
    // The new group has to be in the dropdown before the keys are sent, or Down and Return would
    // pick something else.
    QTRY_COMPARE(form->groupPick()->items().size(), size_t(1));
    form->groupPick()->openDropdown();
    QTest::keyClick(form->groupPick()->lineEdit(), Qt::Key_Down); // the group, past "Add New Group"
    QTest::keyClick(form->groupPick()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(form->selectedGroup().has_value());
    const QString groupId = form->selectedGroup()->id.value_or(QString());
    form->nameField()->setText(QStringLiteral("Mahesh Kirana"));
    form->openingField()->setText(QStringLiteral("2500"));
    form->setAsOfDate(QDateTime(QDate(2025, 4, 1), QTime(0, 0)));
    show(form, QStringLiteral("walk_party_form_filled"));
    waitForTask(form->save());
    ASSERT_TRUE(std::holds_alternative<PartyCreated>(parties->state()));
    // The new party's id is read from the cubit's state, so this line relies on the assertion
    // above having seen PartyCreated.
    const QString mahesh = *std::get<PartyCreated>(parties->state()).createdParty.id;
    delete form;
    EXPECT_FALSE(groupId.isEmpty());
    EXPECT_EQ(repo<PartyRepository>()->getById(mahesh)->partyGroupId, groupId);
    EXPECT_DOUBLE_EQ(owedBy(mahesh), 2500);

    // Two bills, and one payment in by bank settling the first and part of the second.
    const auto billA = addPartyBill(mahesh, QStringLiteral("INV-1"), 1000);
    const auto billB = addPartyBill(mahesh, QStringLiteral("INV-2"), 800);
    // Read after both bills are added. The cheque payments further down reuse this copy although
    // the stored balance has moved on by then; the checks read the stored one through owedBy.
    const PartyModel party = *repo<PartyRepository>()->getById(mahesh);
    // The 1,500 is used up completely: 1,000 closes INV-1 and 500 goes to INV-2, which keeps 300
    // of its 800 open.
    savePaymentIn(party, QStringLiteral("bank-1"), QStringLiteral("PI-1"), QStringLiteral("1500"), QString(),
                  {linkEntry(billA, 1000), linkEntry(billB, 500)});
    EXPECT_DOUBLE_EQ(balanceOf(*billA.id), 0);
    EXPECT_DOUBLE_EQ(balanceOf(*billB.id), 300);
    // 2,500 + 1,000 + 800 - 1,500 = 2,800. The payment lowers the debt once by its whole amount,
    // and not again for each linked bill.
    EXPECT_DOUBLE_EQ(owedBy(mahesh), 2800);

    // The party statement and the bank account statement both show the payment of 1,500.
    {
        PartyDetailsDesktop details(*repo<PartyRepository>()->getById(mahesh), parties);
        show(&details, QStringLiteral("walk_party_details"));
        QTRY_VERIFY(std::holds_alternative<TransactionLoaded>(details.transactions()->state()));
        EXPECT_EQ(details.balanceText(), QStringLiteral("₹2,800.00"));
        // A writer that is already registered stays in use; this one only fills the gap.
        if (!getIt().isRegistered<reports::ReportFileWriter>())
            getIt().registerLazySingleton<reports::ReportFileWriter>([] { return std::make_shared<reports::ReportPdfWriter>(nullptr); });
        const QString path = waitForTask(details.printStatement(false));
        ASSERT_FALSE(path.isEmpty());
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(QStringLiteral("Mahesh Kirana")));
        EXPECT_TRUE(text.contains(QStringLiteral("1,500.00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("PI-1"))) << text.toStdString();
    }
    {
        const auto account = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        EXPECT_DOUBLE_EQ(account.currentBalance, 1500);
        const auto rows = repo<AccountTransactionRepository>()->getAllForExportByAccountId(QStringLiteral("bank-1"), std::nullopt, std::nullopt);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().partyDisplayName(), QStringLiteral("Mahesh Kirana"));
        const QString file = folders.root() + QStringLiteral("/bank_statement.pdf");
        // The report is put together by hand from the account and its rows and rendered to bytes,
        // so this part does not go through the bank screen's export.
        AccountStatementExport statement;
        statement.account = account;
        statement.rows = rows;
        reports::ReportDocument document;
        document.source = statement;
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reports::ReportPdfWriter(nullptr).render(*repo<CompanyRepository>()->getCompanyById(kCompany), document,
                                                           reports::ReportFileFormat::pdf));
        // Closing flushes the buffered bytes; otherwise pdfText could read an incomplete file.
        out.close();
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(QStringLiteral("1,500.00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Mahesh Kirana"))) << text.toStdString();
        BankScreenDesktop screen(false);
        show(&screen, QStringLiteral("walk_bank_screen"));
        // The table may not exist at first, so a null pointer counts as 0 rows and the check keeps
        // polling.
        QTRY_COMPARE(screen.ledgerTable() ? screen.ledgerTable()->rowCount() : 0, 1);
        EXPECT_EQ(screen.ledgerTable()->item(0, 2)->text(), QStringLiteral("₹1,500.00"));
    }

    // Two cheques from the customer: one is deposited into the bank, the other bounces.
    savePaymentIn(party, PaymentFormLogic::kChequeEntry, QStringLiteral("PI-2"), QStringLiteral("600"), QStringLiteral("112233"));
    savePaymentIn(party, PaymentFormLogic::kChequeEntry, QStringLiteral("PI-3"), QStringLiteral("400"), QStringLiteral("445566"));
    // Both cheques reduce the debt on receipt, before either is deposited: 2,800 - 600 - 400 =
    // 1,800.
    EXPECT_DOUBLE_EQ(owedBy(mahesh), 1800);
    ChequeScreen cheques(std::nullopt);
    CommonSnackbar::setHost(&cheques);
    show(&cheques, QStringLiteral("walk_cheque_list"));
    ChequeListScreenDesktop* list = cheques.list();
    QTRY_COMPARE(list->table()->rowCount(), 2);
    // Finds a row by cheque number, so the test does not depend on the order of the list. Gives -1
    // when no row carries the number.
    auto rowOf = [&](const QString& number) {
        for (int r = 0; r < list->table()->rowCount(); ++r)
            if (list->rowItem(r)->cheque.chequeNo == number)
                return r;
        return -1;
    };
    const int depositRow = rowOf(QStringLiteral("112233"));
    ASSERT_GE(depositRow, 0);
    // The coroutine is kept and not awaited yet, because the test itself still has to fill in and
    // save the dialog it opens.
    QCoro::Task<void> panel = list->openTransferDialog(*list->rowItem(depositRow));
    TransferChequeDialog* dialog = nullptr;
    // The dialog may appear a little later, so the search is repeated until it finds one, and the
    // assignment inside the check keeps the pointer.
    QTRY_VERIFY((dialog = cheques.window()->findChild<TransferChequeDialog*>()) != nullptr);
    QTRY_VERIFY(dialog->accountPick());
    dialog->chooseAccount(QStringLiteral("bank-1"));
    show(&cheques, QStringLiteral("walk_cheque_transfer"));
    EXPECT_TRUE(waitForTask(dialog->save()));
    // Awaiting the screen's own coroutine lets whatever it does after the dialog finish before the
    // list is read again.
    waitForTask(std::move(panel));
    QTest::qWait(20);

    const int bounceRow = rowOf(QStringLiteral("445566"));
    ASSERT_GE(bounceRow, 0);
    auto* pick = list->table()->cellWidget(bounceRow, ChequeListScreenDesktop::statusColumn)->findChild<QComboBox*>();
    ASSERT_TRUE(pick);
    pick->setCurrentIndex(1);
    // In Qt setCurrentIndex does not emit activated, which is meant for choices made by the user,
    // so the signal is sent by hand to make the screen react.
    emit pick->activated(1);
    // The polling below goes by the cheque's id and not its row, so it holds even if the list is
    // reloaded meanwhile.
    const QString bounced = *list->rowItem(bounceRow)->cheque.id;
    QTRY_COMPARE(repo<ChequeRepository>()->getById(bounced)->chequeStatus, 3);
    show(&cheques, QStringLiteral("walk_cheque_done"));

    // The deposit reached the bank; the bounce left the customer owing its 400 again.
    EXPECT_DOUBLE_EQ(repo<AccountRepository>()->getById(QStringLiteral("bank-1"))->currentBalance, 2100);
    // 1,800 plus the bounced 400. The deposited 600 came off the debt when the cheque was
    // received, so moving it to the bank changes the account but not the debt.
    EXPECT_DOUBLE_EQ(owedBy(mahesh), 2200);
    EXPECT_EQ(list->table()->cellWidget(rowOf(QStringLiteral("112233")), ChequeListScreenDesktop::actionColumn)
                  ->findChild<QPushButton*>()
                  ->text(),
              QStringLiteral("Re-open"));
    parties->close();
}

} // namespace
