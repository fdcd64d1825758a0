#include "phone_money_fixture.h"
#include "utils/amounts/amount_text.h"

using namespace phone_money_support;

// The link page's cards take at most their open balance; Done never returns more than was paid.
TEST_F(PhoneMoneyTest, LinkCardsKeepTheLinkModelsCaps)
{
    addBill(QStringLiteral("SB-700"), 700, 700);
    addBill(QStringLiteral("SB-300"), 300, 300);
    PaymentLinkArgs args;
    args.party = party();
    args.paidAmount = 250;
    args.paymentType = 1;
    PaymentLinkDialogMobile page(args);
    show(&page, QStringLiteral("phone_link_page"), kPhone);
    QTRY_COMPARE(page.cardCount(), 2);
    const auto linked = [&](const QString& id) {
        for (const auto& i : page.model()->items())
            if (i.transaction.id == id)
                return i.isSelected ? i.linkedAmount : -1.0;
        return -1.0;
    };
    int big = 0;
    while (page.model()->offered()[size_t(big)].id != QStringLiteral("SB-700"))
        ++big;
    const int small = 1 - big;
    struct Step {
        const char* what;
        std::function<void()> act;
        double bigLinked;   // -1: not selected
        double smallLinked; // -1: not selected
        double unused;
    };
    const std::vector<Step> steps = {
        {"tap 700 with 250 unused", [&] { page.tapCard(big); }, 250, -1, 0},
        {"tap 300 with nothing unused", [&] { page.tapCard(small); }, 250, -1, 0},
        {"untap 700", [&] { page.tapCard(big); }, -1, -1, 250},
        {"tap 300", [&] { page.tapCard(small); }, -1, 250, 0},
        {"type 900 into 300: refused", [&] { page.typeAmount(small, QStringLiteral("900")); }, -1, 250, 0},
        {"type 100 into 300", [&] { page.typeAmount(small, QStringLiteral("100")); }, -1, 100, 150},
        {"tap 700 again: the smaller of 700 and what is left", [&] { page.tapCard(big); }, 150, 100, 0},
        {"type 301 into 300: refused", [&] { page.typeAmount(small, QStringLiteral("301")); }, 150, 100, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_DOUBLE_EQ(linked(QStringLiteral("SB-700")), s.bigLinked);
        EXPECT_DOUBLE_EQ(linked(QStringLiteral("SB-300")), s.smallLinked);
        EXPECT_NEAR(page.model()->unusedBalance(), s.unused, 1e-9);
        EXPECT_TRUE(page.doneButton()->isEnabled());
    }
    std::optional<std::vector<PaymentLinkEntry>> done;
    QObject::connect(&page, &PaymentLinkDialogMobile::finished, &page, [&](const auto& links) { done = links; });
    page.onDone();
    ASSERT_TRUE(done);
    EXPECT_LE(linkedTotal(*done), 250.0);
    ASSERT_EQ(done->size(), 2u);
    // Given back as existing links, the same amounts come back.
    PaymentLinkArgs again = args;
    again.existingLinks = *done;
    PaymentLinkDialogMobile second(again);
    QTRY_COMPARE(second.cardCount(), 2);
    EXPECT_NEAR(second.model()->unusedBalance(), 0.0, 1e-9);
}

// The payment amount is read by one rule: what the field passes, the save takes.
TEST_F(PhoneMoneyTest, PaymentAmountHasOneReadingRule)
{
    struct Case {
        QString text;
        QString message;
    };
    const QString valid = loc("msPayEnterAValidAmount");
    const std::vector<Case> cases = {
        {QString(), loc("msPayEnterReceivedAmount")}, {QStringLiteral("abc"), valid}, {QStringLiteral("0"), valid},
        {QStringLiteral("-5"), valid},                 {QStringLiteral("1,000"), valid}, {QStringLiteral("1000"), QString()},
        {QStringLiteral(" 250.5 "), QString()},
    };
    PaymentFormArgs args;
    args.paymentType = 1;
    args.party = party();
    CreatePaymentScreenMobile screen(args);
    show(&screen, QStringLiteral("phone_payment_in"), kPhone);
    EXPECT_EQ(screen.title(), loc("pmnNewPaymentIn"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CreatePaymentScreenMobile::amountMessage(c.text, 1), c.message);
        screen.logic()->setAmountText(c.text);
        const bool fieldPasses = c.message.isEmpty();
        const bool savePasses = !screen.logic()->validateFields().count(PaymentFormLogic::Field::amount);
        EXPECT_EQ(fieldPasses, savePasses);
    }
    // "1,000" is refused before anything is written.
    const auto stored = [&] { return count(QStringLiteral("SELECT COUNT(*) AS n FROM transactions WHERE transaction_type_id IN ('t-in','t-out')")); };
    const qint64 before = stored();
    screen.amountField()->setText(QStringLiteral("1,000"));
    waitForTask(screen.save());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(screen.amountField()->errorText(), valid);
}

// A payment in is numbered in its series: the page proposes the number after the last one, a
// new prefix starts its own series at 001, going back to no prefix proposes the plain series
// again, and the number shown is the one saved. A payment out has the plain field, left empty.
TEST_F(PhoneMoneyTest, PaymentInProposesTheNextReceiptNumberAndSavesIt)
{
    addBill(QStringLiteral("041"), 300, 0, QStringLiteral("t-in"));
    PaymentFormArgs args;
    args.paymentType = 1;
    args.party = party();
    CreatePaymentScreenMobile screen(args);
    show(&screen, QStringLiteral("phone_payment_in_series"), kPhone);
    ASSERT_TRUE(screen.prefixField());
    EXPECT_FALSE(screen.receiptField());
    QTRY_COMPARE(screen.receiptNumberEdit()->text(), QStringLiteral("042"));
    EXPECT_EQ(screen.logic()->receiptNo(), QStringLiteral("042"));
    QTRY_VERIFY(!screen.prefixField()->entries().empty());

    struct Step {
        const char* what;
        std::function<void()> act;
        QString number;
        bool prefixed;
    };
    std::optional<QString> payId;
    const qint64 prefixesBefore = count(QStringLiteral("SELECT COUNT(*) AS n FROM prefix_settings"));
    const std::vector<Step> steps = {
        {"a new prefix starts its series", [&] { waitForTask(screen.addPrefix(QStringLiteral("PAY"))); }, QStringLiteral("001"), true},
        {"the same prefix again is refused", [&] { waitForTask(screen.addPrefix(QStringLiteral("PAY"))); }, QStringLiteral("001"), true},
        {"no prefix: the plain series", [&] { screen.prefixField()->choose(0); }, QStringLiteral("042"), false},
        {"the prefix picked again", [&] {
             const auto& entries = screen.prefixField()->entries();
             for (int i = 0; i < int(entries.size()); ++i)
                 if (entries[size_t(i)].text == QStringLiteral("PAY"))
                     screen.prefixField()->choose(i);
         }, QStringLiteral("001"), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QTRY_COMPARE(screen.receiptNumberEdit()->text(), step.number);
        const auto selected = screen.logic()->selectedPrefixId().value_or(QStringLiteral("NONE"));
        EXPECT_EQ(selected != QStringLiteral("NONE"), step.prefixed);
        EXPECT_EQ(screen.prefixField()->selectedPrefix(), selected);
        if (step.prefixed && !payId)
            payId = selected;
        if (step.prefixed)
            EXPECT_EQ(selected, payId);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM prefix_settings")), prefixesBefore + 1);
    EXPECT_FALSE(toastSays(ToastCard::Kind::error, loc("msPayFailedAddPrefix")));

    // What the user saves is the number shown, under its prefix.
    screen.logic()->chooseAccount(QStringLiteral("cash-1"));
    screen.amountField()->editor()->setFocus();
    QTest::keyClicks(screen.amountField()->editor(), QStringLiteral("500"));
    show(&screen, QStringLiteral("phone_payment_in_series"), kPhone);
    EXPECT_EQ(waitForTask(screen.logic()->savePayment()), PaymentFormLogic::SaveOutcome::saved);
    const auto rows = database->customSelect(
        QStringLiteral("SELECT receipt_no, prefix_id FROM transactions WHERE transaction_type_id = 't-in' AND receipt_no <> '041'"), {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().readText(QStringLiteral("receipt_no")), QStringLiteral("001"));
    EXPECT_EQ(rows.front().readText(QStringLiteral("prefix_id")), *payId);

    PaymentFormArgs out = args;
    out.paymentType = 2;
    CreatePaymentScreenMobile paying(out);
    ASSERT_TRUE(paying.receiptField());
    EXPECT_FALSE(paying.prefixField());
    QTest::qWait(30);
    EXPECT_TRUE(paying.receiptText().isEmpty());
}

// A payment of 900 against a bill of 700, on the phone link page and on the desktop link dialog:
// the bill is ticked with a click, its box cleared and "900" typed key by key into the focused
// box. The refused amount brings back the amount the box held before the typing (700), the box
// shows it, the balance beside it reads 0 and Done hands over exactly that.
TEST_F(PhoneMoneyTest, RefusedLinkAmountKeepsTheLastValidOneOnBothTwins)
{
    addBill(QStringLiteral("SB-700"), 700, 700);
    PaymentLinkArgs args;
    args.party = party();
    args.paidAmount = 900;
    args.paymentType = 1;
    struct Twin {
        const char* what;
        std::function<QWidget*()> make;
        const char* tapTarget; // the widget a finger or the mouse clicks to tick the bill
        QSize size;
    };
    std::unique_ptr<QWidget> owner;
    const std::vector<Twin> twins = {
        {"phone page", [&] { return new PaymentLinkDialogMobile(args); }, "linkCard0", kPhone},
        {"desktop dialog", [&] { return new PaymentLinkDialogDesktop(args); }, "linkCheck0", QSize(1000, 600)},
    };
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.what);
        owner.reset(t.make());
        QWidget* w = owner.get();
        CommonSnackbar::setHost(w);
        show(w, QStringLiteral("link_refused_") + QString::fromLatin1(t.what).replace(QLatin1Char(' '), QLatin1Char('_')), t.size);
        w->activateWindow();
        QWidget* target = nullptr;
        ASSERT_TRUE(test_support::waitFor([&] { return (target = w->findChild<QWidget*>(QString::fromLatin1(t.tapTarget))) && target->isVisible(); }, 10000));
        // A check box takes the click on its box, at its left edge.
        const QPoint at = qobject_cast<QCheckBox*>(target) ? QPoint(7, target->height() / 2) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QLineEdit* box = nullptr;
        ASSERT_TRUE(test_support::waitFor([&] { return (box = w->findChild<QLineEdit*>(QStringLiteral("linkAmount0"))) && box->isVisible(); }));
        EXPECT_DOUBLE_EQ(box->text().toDouble(), 700.0);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(test_support::waitFor([&] { return QApplication::focusWidget() == box; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        for (int i = 0; i < 12 && !box->text().isEmpty(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        ASSERT_TRUE(box->text().isEmpty());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("900"));
        EXPECT_TRUE(toastSays(ToastCard::Kind::error, loc("msLinkOverBalance")));
        EXPECT_DOUBLE_EQ(box->text().toDouble(), 700.0);
        EXPECT_DOUBLE_EQ(amounts::readNumber(box->text()).value_or(-1), 700.0);
        // What the row shows beside the box follows what is linked.
        const QString zeroLeft = Utils::formatAmount(0);
        bool balanceShown = false;
        for (QLabel* l : w->findChildren<QLabel*>())
            balanceShown = balanceShown || (l->isVisible() && l->text().endsWith(zeroLeft) && l->objectName() == QStringLiteral("linkBalance0"));
        if (auto* table = w->findChild<QTableWidget*>())
            balanceShown = table->item(0, 5) && table->item(0, 5)->text() == zeroLeft;
        EXPECT_TRUE(balanceShown);
        std::optional<std::vector<PaymentLinkEntry>> done;
        auto* doneButton = w->findChild<QPushButton*>(QStringLiteral("linkDoneButton"));
        ASSERT_TRUE(doneButton);
        if (auto* page = qobject_cast<PaymentLinkDialogMobile*>(w))
            QObject::connect(page, &PaymentLinkDialogMobile::finished, w, [&](const auto& links) { done = links; });
        else
            QObject::connect(qobject_cast<PaymentLinkDialogDesktop*>(w), &PaymentLinkDialogDesktop::finished, w, [&](const auto& links) { done = links; });
        QTest::mouseClick(doneButton, Qt::LeftButton);
        ASSERT_TRUE(test_support::waitFor([&] { return done.has_value(); }));
        ASSERT_EQ(done->size(), 1u);
        EXPECT_DOUBLE_EQ(done->front().amount, 700.0);
        EXPECT_DOUBLE_EQ(done->front().remainingBalance, 0.0);
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        owner.reset();
    }
}
