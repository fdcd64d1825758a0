/*
 * Drives the charges and payments cards and the batch sheets of the phone purchase editor by taps
 * and typed text, then compares what the widgets show with what the cubit's state holds. A test
 * opens an editor with showNew, where type 2 is the kind that carries a charges card, and reaches
 * the widgets by object name. Input goes from a widget into the cubit's state and back into a
 * redrawn card, so widgets are looked up afresh and short waits let a redraw happen before the
 * next check. Tax groups, accounts and the language are set up before showNew opens the editor.
 */
#include "phone_purchase_fixture.h"

#include "repositories/account_repository.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/line_items/batch_creation_dialog.h"
#include "widgets/line_items/mobile/batch_selection_sheet.h"
#include "widgets/line_items/mobile/money_sections_mobile.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <cstdlib>

// The phone cards of the purchase editor's charges and payments, driven by touch: what each
// shows and what the editor's state holds after each tap.
class PhonePurchaseMoneyTest : public PhonePurchaseTest {
protected:
    // Null when the editor has no such card, as for document types 1 and 3. The two button lookups
    // below go through the card without a check, so call them only once the card is known to
    // exist.
    QFrame* chargesCard() { return screen->findChild<QFrame*>(QStringLiteral("phoneChargesSection")); }
    QFrame* paymentsCard() { return screen->findChild<QFrame*>(QStringLiteral("phonePaymentsSection")); }
    QToolButton* addCharge() { return chargesCard()->findChild<QToolButton*>(QStringLiteral("phoneAddCharge")); }
    QToolButton* addPayment() { return paymentsCard()->findChild<QToolButton*>(QStringLiteral("phoneAddPayment")); }
    // The widgets named `name` inside the card that are shown (a redraw hides the old ones first).
    template <typename W>
    QList<W*> shown(QWidget* card, const char* name)
    {
        // isHidden() asks for the widget's own flag, not whether it can be seen on screen. Hiding
        // a whole block leaves the flags of its children alone, which is why the parent is checked
        // too. Results keep the order of findChildren, and tests index them as block numbers;
        // value(i) past the end gives a null pointer.
        QList<W*> out;
        for (W* w : card->findChildren<W*>(QString::fromLatin1(name)))
            if (!w->isHidden() && w->parentWidget() && !w->parentWidget()->isHidden())
                out << w;
        return out;
    }
    // This hands out a reference into the cubit's state, so call it again after each change
    // instead of keeping the result. The payment helper below returns its own copy of the rows.
    const std::vector<AdditionalChargeModel>& charges() { return screen->cubit()->state().additionalCharges; }
    QList<PaymentRow> rowsOfPayments() { return screen->cubit()->state().paymentRows; }
    void insertGroup(const QString& id, const QString& name, double rate)
    {
        // The group goes straight to the repository, past the editor, so insert it before showNew
        // for the editor to find it on opening.
        TaxGroupModel g{.id = id, .name = name, .rate = rate, .createdAt = QDateTime::currentDateTimeUtc()};
        repo<TaxGroupRepository>()->insert(g);
    }
};

// The add button makes a new charge at the top, up to five; the fifth greys the button and a
// removal makes it work again. A charge of -50 lowers the total.
TEST_F(PhonePurchaseMoneyTest, ChargesAreAddedFirstUpToFiveAndNegativeOnesLowerTheTotal)
{
    showNew(2);
    ASSERT_TRUE(chargesCard());
    EXPECT_FALSE(shown<QLabel>(chargesCard(), "phoneNoCharges").isEmpty()) << "the hint shows without charges";
    click(addCharge());
    // Naming the first charge before adding the second marks it, so the order can be read
    // afterwards: the blank one at index 0, "Freight" pushed down to index 1.
    typeInto(shown<QLineEdit>(chargesCard(), "phoneChargeName").value(0), QStringLiteral("Freight"));
    click(addCharge());
    QTest::qWait(20);
    ASSERT_EQ(charges().size(), 2u);
    EXPECT_EQ(charges()[0].name, QString()) << "the new charge is first";
    EXPECT_EQ(charges()[1].name, QStringLiteral("Freight"));
    const auto names = shown<QLineEdit>(chargesCard(), "phoneChargeName");
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->text(), QString());
    EXPECT_EQ(names[1]->text(), QStringLiteral("Freight"));

    // Two charges exist already, so three more reach the limit of five and push "Freight" down to
    // index 4.
    for (int i = 0; i < 3; ++i)
        click(addCharge());
    QTest::qWait(20);
    EXPECT_EQ(charges().size(), 5u);
    EXPECT_FALSE(addCharge()->isEnabled());
    click(addCharge());
    EXPECT_EQ(charges().size(), 5u) << "the grey button does nothing";
    // Removing the top block moves "Freight" from index 4 to index 3, which is the index used from
    // here on.
    click(shown<QToolButton>(chargesCard(), "phoneRemoveCharge").value(0));
    QTest::qWait(20);
    EXPECT_EQ(charges().size(), 4u);
    EXPECT_TRUE(addCharge()->isEnabled());
    EXPECT_EQ(shown<QLineEdit>(chargesCard(), "phoneChargeName").value(3)->text(), QStringLiteral("Freight"))
        << "each block keeps its own charge after one above it went";

    // Taken while no charge has an amount, so the later difference of 50 comes from this one
    // charge alone. The 0.005 allows for floating-point error below half a paisa.
    const double before = screen->cubit()->totalAmount();
    typeInto(shown<QLineEdit>(chargesCard(), "phoneChargeAmount").value(3), QStringLiteral("-50"));
    EXPECT_DOUBLE_EQ(charges()[3].amount, -50);
    EXPECT_NEAR(screen->cubit()->totalAmount(), before - 50, 0.005);
    // The second character is the letter O, not a zero. The amount must drop from -50 to 0,
    // neither keeping the old figure nor reading the leading 5.
    typeInto(shown<QLineEdit>(chargesCard(), "phoneChargeAmount").value(3), QStringLiteral("5O"));
    EXPECT_DOUBLE_EQ(charges()[3].amount, 0) << "an unreadable amount counts 0";
}

// The "Tax" box and the rate: clearing the box sets the rate to 0, ticking it again keeps 0
// until a group is chosen; of two groups at 18 % the second chosen is stored while the list
// shows the first; the tax amount follows the amount typed.
TEST_F(PhonePurchaseMoneyTest, ChargeTaxBoxAndRates)
{
    insertGroup(QStringLiteral("gst-18b"), QStringLiteral("IGST 18%"), 18);
    showNew(2);
    click(addCharge());
    typeInto(shown<QLineEdit>(chargesCard(), "phoneChargeAmount").value(0), QStringLiteral("200"));
    shown<QCheckBox>(chargesCard(), "phoneChargeTaxable").value(0)->click();
    QTest::qWait(20);
    // Starts from the first picker found and then prefers one that is not hidden, since a redraw
    // can leave hidden old pickers among the card's children.
    auto* group = chargesCard()->findChildren<CustomSearchableDropdownMobile<QString>*>(QStringLiteral("phoneChargeTaxGroup")).value(0);
    for (auto* g : chargesCard()->findChildren<CustomSearchableDropdownMobile<QString>*>(QStringLiteral("phoneChargeTaxGroup")))
        if (!g->isHidden())
            group = g;
    ASSERT_TRUE(group);
    // The text has to be the entry's whole label, the name followed by the rate with one decimal.
    // submit() then chooses the entry as if it had been typed in.
    group->lineEdit()->setText(QStringLiteral("IGST 18% (18.0%)"));
    group->submit();
    QTest::qWait(30);
    // The id is the telling check here: another group has the same 18 % rate, so the rate alone
    // would not show which one was stored.
    EXPECT_EQ(charges()[0].taxGroupId, QStringLiteral("gst-18b"));
    EXPECT_DOUBLE_EQ(charges()[0].taxRate, 18);
    auto* tax = chargesCard()->findChild<QLabel*>(QStringLiteral("phoneChargeTax0"));
    ASSERT_TRUE(tax);
    // 18 % of 200 is 36.00. After the amount is retyped as 100 below, the label must read 18.00
    // without the group being chosen again.
    EXPECT_EQ(tax->text(), QStringLiteral("₹36.00"));
    typeInto(shown<QLineEdit>(chargesCard(), "phoneChargeAmount").value(0), QStringLiteral("100"));
    EXPECT_EQ(chargesCard()->findChild<QLabel*>(QStringLiteral("phoneChargeTax0"))->text(), QStringLiteral("₹18.00"));

    shown<QCheckBox>(chargesCard(), "phoneChargeTaxable").value(0)->click();
    QTest::qWait(20);
    EXPECT_FALSE(charges()[0].isTaxable);
    EXPECT_DOUBLE_EQ(charges()[0].taxRate, 0);
    shown<QCheckBox>(chargesCard(), "phoneChargeTaxable").value(0)->click();
    // The box is ticked again but the rate stays 0, so a taxable charge of 100 shows a tax of
    // 0.00. Code that reads isTaxable cannot take it to mean a rate above 0.
    QTest::qWait(20);
    EXPECT_TRUE(charges()[0].isTaxable);
    EXPECT_DOUBLE_EQ(charges()[0].taxRate, 0);
    EXPECT_EQ(chargesCard()->findChild<QLabel*>(QStringLiteral("phoneChargeTax0"))->text(), QStringLiteral("₹0.00"));
}

// Payment rows: a new row takes the first account; a row naming an account that is not loaded
// shows the first and keeps its own mode; with no account loaded a new row is a cheque.
TEST_F(PhonePurchaseMoneyTest, PaymentRowsAndTheirModes)
{
    showNew(2);
    ASSERT_TRUE(paymentsCard());
    EXPECT_FALSE(shown<QLabel>(paymentsCard(), "phoneNoPayments").isEmpty());
    ASSERT_FALSE(screen->cubit()->state().accounts.empty());
    const QString first = screen->cubit()->state().accounts.front().id.value_or(QString());
    click(addPayment());
    QTest::qWait(20);
    ASSERT_EQ(rowsOfPayments().size(), 1);
    EXPECT_EQ(rowsOfPayments()[0].accountId, first);
    typeInto(shown<QLineEdit>(paymentsCard(), "phonePaymentAmount").value(0), QStringLiteral("75"));
    typeInto(shown<QLineEdit>(paymentsCard(), "phonePaymentRef").value(0), QStringLiteral("UTR-9"));
    EXPECT_EQ(rowsOfPayments()[0].amountText(), QStringLiteral("75"));
    EXPECT_EQ(rowsOfPayments()[0].ref, QStringLiteral("UTR-9"));

    // This replaces the whole list through the cubit, so the row of 75 is gone and the only row
    // names an account the editor has not loaded.
    screen->cubit()->paymentRowsChanged({PaymentRow(QStringLiteral("acc-gone"), QStringLiteral("10"))});
    QTest::qWait(20);
    auto* mode = shown<SearchableDropdownMobileCore>(paymentsCard(), "phonePaymentMode").value(0);
    ASSERT_TRUE(mode);
    // What is shown and what is stored differ on purpose: the picker falls back to the first
    // account's name, while the row keeps "acc-gone" until the user picks a mode. Drawing the card
    // must not write the fallback into the state.
    EXPECT_EQ(mode->lineEdit()->text(), screen->cubit()->state().accounts.front().name);
    EXPECT_EQ(rowsOfPayments()[0].accountId, QStringLiteral("acc-gone"));
    mode->lineEdit()->setText(QStringLiteral("Cheque"));
    mode->submit();
    QTest::qWait(30);
    EXPECT_EQ(rowsOfPayments()[0].accountId, QString()) << "the cheque entry is an empty mode";
    click(shown<QToolButton>(paymentsCard(), "phoneRemovePayment").value(0));
    QTest::qWait(20);
    EXPECT_TRUE(rowsOfPayments().isEmpty());
    EXPECT_FALSE(shown<QLabel>(paymentsCard(), "phoneNoPayments").isEmpty());
}

TEST_F(PhonePurchaseMoneyTest, WithoutAccountsANewRowIsACheque)
{
    // There is no WHERE clause, so every account is marked deleted. It has to run before showNew,
    // because the editor's account list must already be empty when the new row picks its default.
    database->customStatement(QStringLiteral("UPDATE accounts SET deleted_at = '2020-01-01T00:00:00Z'"), {}, {QStringLiteral("accounts")});
    showNew(2);
    ASSERT_TRUE(screen->cubit()->state().accounts.empty());
    click(addPayment());
    QTest::qWait(20);
    ASSERT_EQ(rowsOfPayments().size(), 1);
    EXPECT_EQ(rowsOfPayments()[0].accountId, QString());
    EXPECT_EQ(shown<SearchableDropdownMobileCore>(paymentsCard(), "phonePaymentMode").value(0)->lineEdit()->text(), QStringLiteral("Cheque"));
}

// Orders and returns have no charges card; every kind has payments; all their buttons are touch-sized.
TEST_F(PhonePurchaseMoneyTest, CardsByKindAndTouchSizes)
{
    // Each pass opens a fresh editor, and the card helpers look the cards up in the current
    // screen, so nothing is carried over from the previous type.
    for (qint64 type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        showNew(type);
        EXPECT_EQ(chargesCard() != nullptr, type == 2);
        ASSERT_TRUE(paymentsCard());
        click(addPayment());
        if (chargesCard())
            click(addCharge());
        QTest::qWait(20);
        for (QWidget* card : {chargesCard(), paymentsCard()}) {
            if (!card)
                continue;
            // Hidden buttons are skipped, and so are check boxes, which are not held to the 48 by
            // 48 minimum.
            for (auto* b : card->findChildren<QAbstractButton*>())
                if (b->isVisible() && !b->inherits("QCheckBox"))
                    EXPECT_TRUE(b->width() >= 48 && b->height() >= 48) << b->objectName().toStdString();
            // Maps the card's right edge into the screen's coordinates, so its left offset counts
            // as well as its width: a card 380 wide starting at 16 would end at 396 and fail.
            EXPECT_LE(card->mapTo(screen.get(), QPoint(card->width(), 0)).x(), 390) << "the card fits the phone";
        }
    }
}

// Pictures of the charges and payments cards and of the batch sheet at 390 x 844 in the four
// languages, to look at (ORVANE_PHONE_SHOTS names the folder); skipped otherwise.
TEST_F(PhonePurchaseMoneyTest, Shots)
{
    const QString dir = qEnvironmentVariable("ORVANE_PHONE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP();
    QDir().mkpath(dir);
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        const QString lang = QString::fromLatin1(language);
        // Set before showNew so that the editor is built with this language's texts.
        LocalizationX::instance().setLocale(lang);
        showNew(2);
        click(addCharge());
        typeInto(shown<QLineEdit>(chargesCard(), "phoneChargeName").value(0), QStringLiteral("Freight"));
        typeInto(shown<QLineEdit>(chargesCard(), "phoneChargeAmount").value(0), QStringLiteral("250"));
        shown<QCheckBox>(chargesCard(), "phoneChargeTaxable").value(0)->click();
        click(addPayment());
        click(addPayment());
        // Passes the first row back unchanged and replaces the second with a cheque, which is a
        // row with an empty account id.
        screen->cubit()->paymentRowsChanged({rowsOfPayments()[0], PaymentRow(QString(), QStringLiteral("100"), QStringLiteral("CHQ-4411"))});
        QTest::qWait(50);
        if (auto* scroll = screen->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(chargesCard(), 0, 0);
        QTest::qWait(100);
        screen->grab().save(QDir(dir).filePath(lang + QStringLiteral("-purchase-money.png")));
        if (auto* scroll = screen->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(paymentsCard(), 0, 0);
        QTest::qWait(100);
        screen->grab().save(QDir(dir).filePath(lang + QStringLiteral("-purchase-payments.png")));

        std::vector<BatchModel> offer;
        // The three batches cover a long number with plenty in stock, a small quantity and an
        // empty batch. Their expiry is counted from today, so they do not run out as time passes.
        for (auto [id, number, qty] : {std::tuple{"b1", "LOT-2024-APR-0001", 40.0}, std::tuple{"b2", "LOT-77", 3.0}, std::tuple{"b3", "LOT-OLD", 0.0}}) {
            BatchModel b;
            b.id = QString::fromLatin1(id);
            b.batchNumber = QString::fromLatin1(number);
            b.quantity = qty;
            b.expiryDate = QDateTime::currentDateTime().addMonths(6);
            offer.push_back(b);
        }
        // The task is held, not awaited, because the test itself has to tap and photograph the
        // sheet while the pick is still pending. The overlays are closed and given time to finish
        // before the task is dropped; the batch draft below follows the same order.
        auto picking = std::make_unique<QCoro::Task<std::optional<std::vector<BatchModel>>>>(BatchSelectionSheet::pick(screen.get(), offer, std::nullopt, false));
        QTest::qWait(400);
        if (auto* sheet = screen->findChild<BatchSelectionSheet*>())
            QTest::mouseClick(sheet->findChildren<QToolButton*>(QStringLiteral("batchPlus")).value(1), Qt::LeftButton);
        QTest::qWait(50);
        screen->grab().save(QDir(dir).filePath(lang + QStringLiteral("-batch-sheet.png")));
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            o->closeWith();
        QTest::qWait(50);
        picking.reset();

        grid().itemChosen(0, choiceOf(QStringLiteral("item-t")));
        QTest::qWait(20);
        auto drafting = std::make_unique<QCoro::Task<std::optional<BatchModel>>>(draftBatchInSheet(screen.get(), 12.0, 75.0, std::nullopt));
        QTest::qWait(400);
        screen->grab().save(QDir(dir).filePath(lang + QStringLiteral("-batch-draft.png")));
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            o->closeWith();
        QTest::qWait(50);
        drafting.reset();
        screen.reset();
    }
    // The localization object is shared by the whole process, so English is restored for tests
    // that compare English texts.
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// On a bill the card's batch button drafts the line's batch in a sheet of the phone's width:
// the form's checks hold (nothing is drafted while a field is missing) and the saved batch
// shows on the card; "Cancel" leaves the card as it was.
TEST_F(PhonePurchaseMoneyTest, BatchIsDraftedInAPhoneSheet)
{
    showNew(2);
    grid().itemChosen(0, choiceOf(QStringLiteral("item-t")));
    QTest::qWait(20);
    typeInto(cardAt(0)->qtyField(), QStringLiteral("12"));
    QPushButton* button = cardAt(0)->batchButton();
    ASSERT_TRUE(button);
    ASSERT_TRUE(waitUntil([&] { return button->isVisible() && button->isEnabled(); })) << "the owner may draft batches";
    // Searches below the screen, so it finds only a form that lives inside the editor's window,
    // and gives null if none appears in time. The extra 300 ms lets the sheet settle before its
    // position and sizes are measured.
    auto openForm = [&]() -> BatchCreationDialog* {
        click(button);
        BatchCreationDialog* form = nullptr;
        waitUntil([&] { return (form = screen->findChild<BatchCreationDialog*>()) != nullptr && form->isVisible(); });
        QTest::qWait(300);
        return form;
    };
    BatchCreationDialog* form = openForm();
    ASSERT_TRUE(form) << "the form opens inside the window, not as a dialog window";
    EXPECT_FALSE(form->isWindow());
    EXPECT_LE(form->mapTo(screen.get(), QPoint(form->width(), 0)).x(), 390) << "the form fits the phone";
    // The date fields are tap targets as high as the form's other inputs.
    {
        const int qtyHeight = form->findChild<CommonTextField*>(QStringLiteral("batchQtyField"))->findChild<QLineEdit*>()->height();
        EXPECT_GE(qtyHeight, 48);
        for (const char* name : {"batchMfgField", "batchExpiryField"}) {
            auto* date = form->findChild<CommonDatePickerField*>(QString::fromLatin1(name));
            ASSERT_TRUE(date) << name;
            EXPECT_EQ(date->lineEdit()->height(), qtyHeight) << name;
            // The calendar mark stands centred in the field, not pushed to its bottom edge.
            for (QToolButton* mark : date->lineEdit()->findChildren<QToolButton*>()) {
                const int above = mark->geometry().top();
                // QRect::bottom() is the last row inside the rectangle, hence the extra 1. In a
                // field 48 high, a mark 24 high at top 12 has its bottom at 35, leaving 48 - 35 -
                // 1 = 12 below, equal to the 12 above.
                const int below = date->lineEdit()->height() - mark->geometry().bottom() - 1;
                EXPECT_LE(std::abs(above - below), 2) << name;
            }
        }
        const int numberHeight = form->findChild<CommonTextField*>(QStringLiteral("batchNumberField"))->findChild<QLineEdit*>()->height();
        EXPECT_EQ(numberHeight, qtyHeight);
    }
    click(form->findChild<QPushButton*>(QStringLiteral("batchCreationCancel")));
    // Waits until the form is gone from the widget tree, not just hidden; otherwise the next
    // openForm could find the cancelled one.
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<BatchCreationDialog*>() == nullptr; }));
    EXPECT_FALSE(grid().createdBatchOf(0).has_value());

    form = openForm();
    ASSERT_TRUE(form);
    form->findChild<CommonTextField*>(QStringLiteral("batchNumberField"))->setText(QStringLiteral("LOT-9"));
    // Only the batch number is filled in at this point, so this first save must be turned down and
    // leave the same form open for the remaining fields.
    click(form->findChild<QPushButton*>(QStringLiteral("batchCreationSave")));
    EXPECT_TRUE(form->isVisible()) << "a missing MRP and dates keep the form open";
    form->findChild<CommonTextField*>(QStringLiteral("batchMrpField"))->setText(QStringLiteral("140"));
    form->findChild<CommonTextField*>(QStringLiteral("batchSellingField"))->setText(QStringLiteral("130"));
    form->setManufacturingDate(QDateTime::currentDateTime().addDays(-10));
    form->chooseQuickExpiry(365);
    click(form->findChild<QPushButton*>(QStringLiteral("batchCreationSave")));
    ASSERT_TRUE(waitUntil([&] { return grid().createdBatchOf(0).has_value(); })) << toasts();
    EXPECT_EQ(grid().createdBatchOf(0)->batchNumber, QStringLiteral("LOT-9"));
    // The test never fills in the form's quantity; the 12 is the one typed on the card before the
    // form was opened.
    EXPECT_DOUBLE_EQ(grid().createdBatchOf(0)->quantity, 12);
    EXPECT_TRUE(cardAt(0)->batchLabel()->text().contains(QStringLiteral("LOT-9"))) << cardAt(0)->batchLabel()->text().toStdString();
}
