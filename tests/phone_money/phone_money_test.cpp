#include "phone_money_fixture.h"
#include "composition/money_holders.h"

#include "support/phone_layout_for_test.h"
#include "support/touch_targets.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/layouts/mobile/phone_touch_popups.h"

#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

using namespace phone_money_support;

// The phone bank form: print flags from their stored values, the fields under them, the default
// mark kept, the account number needed to print bank details, and the IFSC shape.
TEST_F(PhoneMoneyTest, BankFormFlagsDefaultAndChecks)
{
    struct Case {
        const char* what;
        OrderedJson details;
        bool bank, upi;
        QString number, upiId;
    };
    const std::vector<Case> cases = {
        {"bank flag false", OrderedJson::parse(R"({"print_bank_details": false, "account_number": "111"})"), false, false, {}, {}},
        {"bank flag true", OrderedJson::parse(R"({"print_bank_details": true, "account_number": "111"})"), true, false, QStringLiteral("111"), {}},
        {"bank keys without the flag", OrderedJson::parse(R"({"account_number": "111", "upi_id": "shop@upi"})"), false, false, {}, {}},
        {"upi flag as text", OrderedJson::parse(R"({"print_upi_qr_code": "true", "upi_id": "shop@upi"})"), false, false, {}, {}},
        {"upi flag true", OrderedJson::parse(R"({"print_upi_qr_code": true, "upi_id": "shop@upi"})"), false, true, {}, QStringLiteral("shop@upi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AccountModel a = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        a.details = c.details;
        a.isDefault = true;
        AddBankScreenMobile form(a);
        EXPECT_EQ(form.printBankSwitch()->isChecked(), c.bank);
        EXPECT_EQ(form.printUpiSwitch()->isChecked(), c.upi);
        EXPECT_EQ(form.accountNumberField()->text(), c.number);
        EXPECT_EQ(form.upiField()->text(), c.upiId);
        EXPECT_TRUE(form.collect().isDefaultBank);
    }
    AddBankScreenMobile form(std::nullopt);
    show(&form, QStringLiteral("phone_bank_form"), kPhone);
    type(form.nameField(), QStringLiteral("SBI Savings"));
    form.printBankSwitch()->setChecked(true);
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(form.accountNumberField()->errorText(), loc("msAccountNumberRequired"));
    type(form.accountNumberField(), QStringLiteral("1234567890"));
    struct Ifsc {
        QString text;
        bool ok;
    };
    for (const Ifsc& i : std::vector<Ifsc>{{QStringLiteral("sbin0123456"), true}, {QStringLiteral(""), true}, {QStringLiteral(" SBIN0ABC123 "), true},
                                           {QStringLiteral("SBIN1123456"), false}, {QStringLiteral("SBIN012345"), false}, {QStringLiteral("SBIN 123456"), false}}) {
        SCOPED_TRACE(i.text.toStdString());
        EXPECT_EQ(!checkIfsc(i.text).has_value(), i.ok);
    }
    type(form.ifscField(), QStringLiteral("sbin0123456"));
    EXPECT_TRUE(form.validate());
    EXPECT_EQ(form.collect().ifscCode, QStringLiteral("SBIN0123456"));
    form.printUpiSwitch()->setChecked(true);
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(form.upiField()->errorText(), loc("msUpiRequired"));
}

// Only the phone bank form checks the form of an IFSC code; both store the code in capitals. A
// code typed into the desktop form is saved as it is.
TEST_F(PhoneMoneyTest, OnlyThePhoneBankFormChecksTheIfscShape)
{
    struct Case {
        const char* ifsc;
        bool desktopPasses, phonePasses;
    };
    for (const Case& c : std::vector<Case>{{"sbin0123456", true, true}, {"SBIN1123456", true, false}, {"sbin0001", true, false}}) {
        SCOPED_TRACE(c.ifsc);
        AddBankScreenDesktop desktop(std::nullopt);
        AddBankScreenMobile phone(std::nullopt);
        show(&desktop, QStringLiteral("desktop_bank_ifsc"));
        show(&phone, QStringLiteral("phone_bank_ifsc"), kPhone);
        const QString code = QString::fromLatin1(c.ifsc);
        for (QWidget* form : {static_cast<QWidget*>(&desktop), static_cast<QWidget*>(&phone)}) {
            QTest::keyClicks(form->findChild<CommonTextField*>(QStringLiteral("bankName"))->findChild<QLineEdit*>(), QStringLiteral("SBI Savings"));
            form->findChild<QCheckBox*>(QStringLiteral("bankPrintDetails"))->setChecked(true);
            QTest::keyClicks(form->findChild<CommonTextField*>(QStringLiteral("bankAccountNumber"))->findChild<QLineEdit*>(), QStringLiteral("1234567890"));
            QTest::keyClicks(form->findChild<CommonTextField*>(QStringLiteral("bankIfsc"))->findChild<QLineEdit*>(), code);
        }
        EXPECT_EQ(desktop.validate(), c.desktopPasses);
        EXPECT_EQ(phone.validate(), c.phonePasses);
        EXPECT_EQ(desktop.ifscField()->errorText(), QString());
        EXPECT_EQ(phone.ifscField()->errorText(), c.phonePasses ? QString() : loc("pmnInvalidIfsc"));
        EXPECT_EQ(desktop.collect().ifscCode, code.toUpper());
        EXPECT_EQ(phone.collect().ifscCode, code.toUpper());
    }
}

// The cash details page finds the company's cash account itself and reads its statement 20 at a
// time; the pages add up to what plain SQL counts, and nothing is asked past the last page.
TEST_F(PhoneMoneyTest, CashStatementPagesMatchTheLedger)
{
    auto entries = repo<AccountTransactionRepository>();
    const QDateTime start(QDate(2025, 4, 1), QTime(10, 0));
    for (int i = 0; i < 45; ++i) {
        AccountTransactionModel e;
        e.id = QStringLiteral("e-%1").arg(i);
        e.accountId = QStringLiteral("cash-1");
        e.date = start.addDays(i);
        e.type = i % 3 == 0 ? 2 : 1;
        e.amount = 100 + i;
        e.narration = QStringLiteral("Entry %1").arg(i);
        e.createdBy = kUser;
        e.createdAt = e.date;
        entries->insert(e);
    }
    const qint64 sqlCount = count(QStringLiteral("SELECT COUNT(*) AS n FROM account_transactions WHERE account_id = 'cash-1' AND deleted_at IS NULL"));
    BankScreenDetailsMobile page(std::nullopt, true, nullptr);
    page.resize(kPhone);
    page.show();
    QTRY_VERIFY(page.account().has_value());
    EXPECT_EQ(page.account()->id, QStringLiteral("cash-1"));
    QTRY_COMPARE(int(page.entries().size()), 20);
    // Once the page has drawn, its rows stand one under the other.
    const auto overlapping = [&] {
        QList<QWidget*> rows = page.findChildren<QWidget*>(QStringLiteral("bankEntryRow"));
        rows.removeIf([](QWidget* r) { return !r->isVisible(); });
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        for (int i = 1; i < rows.size(); ++i)
            if (rows[i]->y() <= rows[i - 1]->geometry().bottom())
                return true;
        return rows.size() != 20;
    };
    QTRY_VERIFY(!overlapping());
    show(&page, QStringLiteral("phone_cash_details"), kPhone);
    EXPECT_FALSE(overlapping());
    std::vector<int> published;
    QObject::connect(page.cubit(), &CubitBase::changed, &page, [&] {
        if (const auto* p = std::get_if<AccountTransactionsPaginatedLoaded>(&page.cubit()->state()))
            published.push_back(p->pageIndex);
    });
    int pages = 1;
    for (int guard = 0; guard < 10; ++guard) {
        const auto* loaded = std::get_if<AccountTransactionsPaginatedLoaded>(&page.cubit()->state());
        ASSERT_TRUE(loaded);
        if (!loaded->hasNextPage())
            break;
        const size_t before = page.entries().size();
        page.loadMoreTransactions();
        QTRY_VERIFY(page.entries().size() > before);
        ++pages;
    }
    // Each page was asked for once, in order.
    EXPECT_EQ(published, (std::vector<int>{1, 2}));
    EXPECT_EQ(qint64(page.entries().size()), sqlCount);
    EXPECT_EQ(pages, int((sqlCount + 19) / 20));
    show(&page, QStringLiteral("phone_cash_details_all"), kPhone);
    const int index = page.pageIndex();
    page.loadMoreTransactions();
    EXPECT_EQ(page.pageIndex(), index);
    EXPECT_FALSE(page.isLoadingMore());
}

// A staff member without "add_edit_bank" sees the accounts but editing one is refused as it starts.
TEST_F(SignedInMoneyTest, BankEditAsksTheRightWhenItStarts)
{
    signInAs(false, {QStringLiteral("view_bank")});
    BankScreenMobile list;
    EXPECT_FALSE(list.addButton());
    AccountModel a = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
    BankScreenDetailsMobile page(a, false, nullptr);
    show(&page, QStringLiteral("phone_bank_details_staff"), kPhone);
    CommonSnackbar::setHost(&page);
    waitForTask(page.openEdit());
    EXPECT_TRUE(toastSays(ToastCard::Kind::error, loc("msNoPermission")));
}

// The cash form saves a blank opening balance as 0 and keeps its check button disabled while
// the save runs.
TEST_F(PhoneMoneyTest, CashFormSavesBlankAsZeroAndBlocksASecondPress)
{
    auto cubit = std::shared_ptr<AddBankAccountCubit>(makeAddBankAccountCubit(getIt()));
    EditCashScreenMobile form(*repo<AccountRepository>()->getById(QStringLiteral("cash-1")), cubit);
    form.openingField()->setText(QStringLiteral("  "));
    std::vector<bool> enabled;
    QObject::connect(cubit.get(), &CubitBase::changed, &form, [&] { enabled.push_back(form.saveButton()->isEnabled()); });
    waitForTask(form.save());
    ASSERT_FALSE(enabled.empty());
    for (bool e : enabled)
        EXPECT_FALSE(e);
    EXPECT_TRUE(std::holds_alternative<AddBankAccountSaved>(cubit->state()));
    EXPECT_DOUBLE_EQ(repo<AccountRepository>()->getById(QStringLiteral("cash-1"))->openingBalance, 0.0);
    cubit->close();
}

// The phone bank and cash forms reload a stored opening balance as money: two decimals.
TEST_F(PhoneMoneyTest, PhoneAccountFormsReloadTheOpeningBalanceAsMoney)
{
    struct Case {
        double stored;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{5000, "5000.00"}, {1234.5, "1234.50"}, {0, "0.00"}, {-250.5, "-250.50"}}) {
        SCOPED_TRACE(c.shown);
        AccountModel bank = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        bank.openingBalance = c.stored;
        AddBankScreenMobile bankForm(bank);
        EXPECT_EQ(bankForm.findChild<CommonTextField*>(QStringLiteral("bankOpening"))->text(), QString::fromLatin1(c.shown));
        AccountModel cash = *repo<AccountRepository>()->getById(QStringLiteral("cash-1"));
        cash.openingBalance = c.stored;
        EditCashScreenMobile cashForm(cash, std::shared_ptr<AddBankAccountCubit>(makeAddBankAccountCubit(getIt())));
        EXPECT_EQ(cashForm.openingField()->text(), QString::fromLatin1(c.shown));
    }
}

// Every form that reloads a stored amount shows it as money, two decimals: the phone payment page
// and the desktop payment dialog with a stored payment, and the desktop bank and cash forms with
// a stored opening balance.
TEST_F(PhoneMoneyTest, EditFormsReloadAStoredAmountAsMoney)
{
    int n = 0;
    for (const auto& [stored, expected] : std::vector<std::pair<double, QString>>{{500, QStringLiteral("500.00")}, {1234.5, QStringLiteral("1234.50")}}) {
        SCOPED_TRACE(expected.toStdString());
        PaymentForm f{.accountId = QStringLiteral("cash-1"), .amount = stored, .partyId = QStringLiteral("p-1"), .paymentType = 1,
                      .receiptNo = QStringLiteral("R-%1").arg(++n)};
        waitForTask(payments->createPayment(f));
        const auto rows = database->customSelect(QStringLiteral("SELECT id FROM transactions WHERE receipt_no = ? AND deleted_at IS NULL"),
                                                 {db::toSql(f.receiptNo)});
        ASSERT_EQ(rows.size(), 1u);
        PaymentFormArgs args;
        args.payment = repo<TransactionRepository>()->getById(rows.front().readText(QStringLiteral("id")));
        ASSERT_TRUE(args.payment);
        CreatePaymentScreenMobile phone(args);
        show(&phone, QStringLiteral("phone_payment_reloaded"), kPhone);
        QTRY_COMPARE(phone.amountField()->text(), expected);
        CreatePaymentDialogDesktop desktop(args);
        QTRY_COMPARE(desktop.amountField()->text(), expected);

        AccountModel bank = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        bank.openingBalance = stored;
        AddBankScreenDesktop bankForm(bank);
        EXPECT_EQ(bankForm.openingField()->text(), expected);
        AccountModel cash = *repo<AccountRepository>()->getById(QStringLiteral("cash-1"));
        cash.openingBalance = stored;
        EditCashScreenDesktop cashForm(cash);
        EXPECT_EQ(cashForm.openingField()->text(), expected);
    }
}

// On a phone a check box is a finger's target: a tap anywhere in its 48 x 48 square ticks it,
// not only on the small mark and its text (the link cards, the summary's Round Off, the bank
// form's print boxes, the party form's "Shipping Address Same as Billing Address").
TEST_F(PhoneMoneyTest, PhoneCheckBoxesTakeATapAnywhereInTheirSquare)
{
    addBill(QStringLiteral("SB-700"), 700, 700);
    LayoutMode::instance().setPhoneBuildForTesting(true);
    LayoutMode::instance().reload();
    // The program's touch sizing, as the first phone page installs it.
    PhoneTouchPopups::ensureInstalled();
    AddBankScreenMobile bankForm(std::nullopt);
    show(&bankForm, QStringLiteral("phone_bank_form_checks"), QSize(360, 640));
    auto parties = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
    AddPartyScreenMobile partyForm(1, parties, nullptr);
    show(&partyForm, QStringLiteral("phone_party_form_checks"), QSize(360, 640));
    PaymentLinkArgs args;
    args.party = party();
    args.paidAmount = 250;
    args.paymentType = 1;
    PaymentLinkDialogMobile page(args);
    show(&page, QStringLiteral("phone_link_checks"), QSize(360, 640));
    ASSERT_TRUE(test_support::waitFor([&] { return page.cardCount() == 1 && page.findChild<QCheckBox*>(QStringLiteral("linkCheck0")); }));
    DocumentSummaryCard summary;
    summary.setRows({{DocumentSummaryCard::Row::Kind::roundOff, QStringLiteral("Round Off"), 0.4}}, false);
    show(&summary, QStringLiteral("phone_summary_checks"), QSize(360, 200));
    struct Case {
        const char* what;
        std::function<QCheckBox*()> box;
    };
    const std::vector<Case> cases = {
        {"link card", [&] { return page.findChild<QCheckBox*>(QStringLiteral("linkCheck0")); }},
        {"round off", [&] { return summary.findChild<QCheckBox*>(QStringLiteral("roundOffCheck")); }},
        {"print bank details", [&] { return bankForm.findChild<QCheckBox*>(QStringLiteral("bankPrintDetails")); }},
        {"print UPI QR code", [&] { return bankForm.findChild<QCheckBox*>(QStringLiteral("bankPrintUpi")); }},
        {"shipping same as billing", [&] { return partyForm.sameAsBilling(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QCheckBox* box = nullptr;
        ASSERT_TRUE(test_support::waitFor([&] { return (box = c.box()) && box->isVisible(); }));
        EXPECT_GE(box->width(), 48);
        EXPECT_GE(box->height(), 48);
        const bool before = box->isChecked();
        // Near the square's far corner, away from the mark.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() - 3));
        ASSERT_TRUE(test_support::waitFor([&] { return (box = c.box()) && box->isChecked() != before; })) << "the tap was lost";
        // And its top edge, over its text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, 2));
        ASSERT_TRUE(test_support::waitFor([&] { return (box = c.box()) && box->isChecked() == before; })) << "the tap on the top edge was lost";
    }
    parties->close();
    LayoutMode::instance().setPhoneBuildForTesting(std::nullopt);
    LayoutMode::instance().reload();
}

// On a phone the bank page's download menu, tapped open from its bar button, stands as a sheet
// inside the window: its three rows a finger high, in the window's accessibility tree (a pop-up
// menu is a window of its own that the tree does not reach), the button named in the tree.
TEST_F(PhoneMoneyTest, PhoneDownloadMenuRowsAreAFingerHigh)
{
    const test_support::PhoneLayoutForTest phone;
    PhoneTouchPopups::ensureInstalled();
    AccountModel a = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
    BankScreenDetailsMobile page(a, false, nullptr);
    show(&page, QStringLiteral("phone_bank_details_menu"), QSize(360, 640));
    auto* download = page.findChild<CommonDownloadMenu*>(QStringLiteral("bankExport"));
    ASSERT_NE(download, nullptr);
    // The page's bar shows it; here it stands on the page.
    download->move(300, 8);
    download->show();
    download->raise();
    EXPECT_FALSE(download->accessibleName().isEmpty()) << "the button has no name in the tree";
    const test_support::SheetSeen sheet = test_support::tapOpenSheet(download, page.window());
    EXPECT_EQ(sheet.rows.size(), 3) << "PDF, Excel and CSV";
    EXPECT_TRUE(sheet.faults.isEmpty()) << sheet.faults.join(QLatin1Char('\n')).toStdString();
}
