#include "grid_fixture.h"

#include "cubit/account/account_cubit.h"
#include "composition/money_holders.h"
#include "composition/service_locator.h"

#include "widgets/common/common_text_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/line_items/additional_charges_section.h"
#include "widgets/line_items/batch_creation_dialog.h"
#include "widgets/line_items/collapsible_card.h"
#include "widgets/line_items/notes_section.h"
#include "widgets/line_items/payment_details_section.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "theme/app_theme.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>

namespace {

using FormSectionsTest = GridTest;

QLineEdit* editOf(CommonTextField* f)
{
    return qobject_cast<QLineEdit*>(f->editor());
}

TEST_F(FormSectionsTest, ChargesAddNewestFirstUpToFiveAndHandOnTrimmedTaxedCopies)
{
    getIt().registerFactory<TaxGroupCubit>([this] { return std::make_unique<TaxGroupCubit>(repo<TaxGroupRepository>(), repo<TaxRateRepository>()); });
    std::vector<AdditionalChargeModel> owned;
    int handed = 0;
    AdditionalChargesSection section({}, [&](const std::vector<AdditionalChargeModel>& next) {
        owned = next;
        ++handed;
    });
    section.show();
    EXPECT_FALSE(section.card()->isExpanded());
    QToolButton* add = section.card()->addButton();
    add->click();
    EXPECT_TRUE(section.card()->isExpanded()) << "adding opens the card";
    ASSERT_EQ(owned.size(), 1u);
    section.setCharges(owned);
    const QString firstId = owned[0].id;
    for (int i = 0; i < 4; ++i) {
        add->click();
        section.setCharges(owned);
    }
    ASSERT_EQ(owned.size(), 5u);
    EXPECT_EQ(owned.back().id, firstId) << "new charges go on top";
    EXPECT_FALSE(add->isEnabled());
    add->click();
    EXPECT_EQ(owned.size(), 5u);

    AdditionalChargeItem* row = section.items().front();
    auto* name = row->findChild<CommonTextField*>(QStringLiteral("chargeName"));
    auto* amount = row->findChild<CommonTextField*>(QStringLiteral("chargeAmount"));
    QTest::keyClicks(editOf(name), QStringLiteral("  Freight  "));
    QTest::keyClicks(editOf(amount), QStringLiteral("-50"));
    row->findChild<QCheckBox*>(QStringLiteral("chargeTaxable"))->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(row->findChild<AppDropdown*>(QStringLiteral("chargeTaxRate")) != nullptr
                                 && row->findChild<AppDropdown*>(QStringLiteral("chargeTaxRate"))->comboBox()->count() >= 2,
                             3000);
    QComboBox* rates = row->findChild<AppDropdown*>(QStringLiteral("chargeTaxRate"))->comboBox();
    const int at18 = rates->findText(QStringLiteral("GST 18% (18.0%)"));
    ASSERT_GE(at18, 0);
    rates->setCurrentIndex(at18);
    emit rates->activated(at18);
    EXPECT_EQ(owned[0].name, QStringLiteral("Freight"));
    EXPECT_DOUBLE_EQ(owned[0].amount, -50);
    EXPECT_TRUE(owned[0].isTaxable);
    EXPECT_DOUBLE_EQ(owned[0].taxRate, 18);
    EXPECT_FALSE(owned[0].taxGroupId);
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("chargeTaxAmount"))->text(), QStringLiteral("₹-9.00"));
    EXPECT_EQ(editOf(name)->text(), QStringLiteral("  Freight  ")) << "the field keeps what was typed";
    // The tax shown is worked for the document's supply, as the bill stores it: 10.25 x 9 % =
    // 0.9225 -> 0.92 each, 1.84 within the state; 10.25 x 18 % = 1.845 -> 1.85 IGST to another.
    editOf(amount)->clear();
    QTest::keyClicks(editOf(amount), QStringLiteral("10.25"));
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("chargeTaxAmount"))->text(), QStringLiteral("₹1.84"));
    section.setInterState(true);
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("chargeTaxAmount"))->text(), QStringLiteral("₹1.85"));

    // A charge the program added itself is locked.
    AdditionalChargeModel locked = AdditionalChargeModel::create(QStringLiteral("Cash discount"), -10, true);
    AdditionalChargesSection lockedSection({locked}, [](const std::vector<AdditionalChargeModel>&) {});
    lockedSection.card()->setExpanded(true);
    EXPECT_TRUE(lockedSection.findChild<QToolButton*>(QStringLiteral("chargeLocked")));
    EXPECT_FALSE(lockedSection.findChild<QToolButton*>(QStringLiteral("chargeDelete")));
}

TEST_F(FormSectionsTest, PaymentRowsGoOnTopAndEveryEditHandsOnACopy)
{
    QList<PaymentRow> owned;
    std::vector<QList<PaymentRow>> seen;
    PaymentDetailsSection section(
        {},
        [&](const auto& next) {
            owned = next;
            seen.push_back(next);
        },
        std::nullopt, nullptr, makeAccountCubit(getIt()));
    section.show();
    QTRY_VERIFY_WITH_TIMEOUT(section.accountsLoaded(), 3000);
    section.card()->addButton()->click();
    ASSERT_EQ(owned.size(), 1);
    EXPECT_TRUE(owned[0].isCheque()) << "no accounts: a cheque";
    owned[0].ref = QStringLiteral("first");
    section.setPayments(owned);
    section.card()->addButton()->click();
    ASSERT_EQ(owned.size(), 2);
    EXPECT_EQ(owned[0].ref, QString()) << "the new row comes first";
    EXPECT_EQ(owned[1].ref, QStringLiteral("first"));
    section.setPayments(owned);
    QTRY_VERIFY_WITH_TIMEOUT(!section.findChildren<CommonTextField*>(QStringLiteral("paymentAmount")).isEmpty(), 2000);
    auto* amount = section.findChildren<CommonTextField*>(QStringLiteral("paymentAmount")).front();
    seen.clear();
    QTest::keyClicks(editOf(amount), QStringLiteral("150"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0][0].amountText(), QStringLiteral("1"));
    EXPECT_EQ(seen[2][0].amountText(), QStringLiteral("150"));
    EXPECT_EQ(seen[2][0].amount(), amounts::Money::fromPaise(15000));
    EXPECT_EQ(seen[2][1], owned[1]);
}

TEST_F(FormSectionsTest, NotesCardOpensOnTapAndEditsTheOwnersText)
{
    QTextDocument note;
    note.setPlainText(QStringLiteral("Goods once sold"));
    NotesSection section(QStringLiteral("Terms and Conditions"), QStringLiteral("Add any terms"), &note);
    section.show();
    EXPECT_FALSE(section.editor()->isVisible());
    QTest::mouseClick(section.card()->head(), Qt::LeftButton);
    EXPECT_TRUE(section.editor()->isVisible());
    EXPECT_EQ(section.editor()->toPlainText(), QStringLiteral("Goods once sold"));
    section.editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(section.editor(), Qt::Key_Return);
    QTest::keyClicks(section.editor(), QStringLiteral("are not taken back"));
    EXPECT_EQ(note.toPlainText(), QStringLiteral("Goods once sold\nare not taken back"));
}

TEST_F(FormSectionsTest, BatchCreationValidatesAndKeepsTheEditedBatchIdentity)
{
    BatchCreationDialog create(5, 12.5, std::nullopt);
    auto* qty = create.findChild<CommonTextField*>(QStringLiteral("batchQtyField"));
    auto* cost = create.findChild<CommonTextField*>(QStringLiteral("batchCostField"));
    EXPECT_EQ(qty->text(), QStringLiteral("5"));
    EXPECT_EQ(cost->text(), QStringLiteral("12.50")); // the cost reads as money
    create.findChild<CommonTextField*>(QStringLiteral("batchNumberField"))->setText(QStringLiteral("   "));
    qty->setText(QStringLiteral("1.2.3"));
    EXPECT_FALSE(create.onConfirm());
    EXPECT_EQ(create.findChild<CommonTextField*>(QStringLiteral("batchNumberField"))->errorText(), QStringLiteral("Required"));
    EXPECT_EQ(qty->errorText(), QStringLiteral("Invalid amount"));
    EXPECT_EQ(create.findChild<CommonTextField*>(QStringLiteral("batchMrpField"))->errorText(), QStringLiteral("Required"));

    const QDateTime mfg(QDate(2024, 1, 15), QTime(10, 0));
    create.setManufacturingDate(mfg);
    create.setExpiryDate(mfg);
    EXPECT_EQ(create.findChild<QLabel*>(QStringLiteral("batchExpiryMessage"))->text(),
              QStringLiteral("Expiry date must be after manufacturing date"));
    create.chooseQuickExpiry(365);
    EXPECT_EQ(create.expiryDate()->date(), QDate(2025, 1, 14));
    EXPECT_EQ(create.findChild<QComboBox*>(QStringLiteral("batchQuickExpiry"))->currentText(), QStringLiteral("1 year"));
    EXPECT_EQ(BatchCreationDialog::daysDifference(mfg, mfg.addDays(30)), 30);
    EXPECT_EQ(BatchCreationDialog::daysDifference(mfg, mfg.addDays(31)), 0);

    BatchModel stored{.id = QStringLiteral("batch-9"), .companyId = kCompany, .itemId = QStringLiteral("item-1"),
                      .batchNumber = QStringLiteral("LOT-1"), .manufacturingDate = mfg, .expiryDate = mfg.addDays(90), .quantity = 4,
                      .mrp = 0, .sellingPrice = 70, .warehouseId = QStringLiteral("wh-1"), .isSynced = true};
    BatchCreationDialog edit(std::nullopt, 33, stored);
    EXPECT_EQ(edit.findChild<CommonTextField*>(QStringLiteral("batchCostField"))->text(), QStringLiteral("33.00"));
    ASSERT_TRUE(edit.onConfirm());
    const BatchModel out = *edit.result();
    EXPECT_EQ(out.id, QStringLiteral("batch-9"));
    EXPECT_EQ(out.itemId, QStringLiteral("item-1"));
    EXPECT_EQ(out.warehouseId, QStringLiteral("wh-1"));
    EXPECT_FALSE(out.isSynced);
    EXPECT_DOUBLE_EQ(*out.costPrice, 33);
    EXPECT_DOUBLE_EQ(out.quantity, 4);
}

// In a narrow column (half a 360 px phone) the number field gives way: the series choice stays
// whole.
TEST_F(FormSectionsTest, PrefixChoiceStaysWholeInANarrowColumn)
{
    AppTheme::apply(); // the program's style sheet sizes the pick list
    for (const int width : {150, 170, 300}) {
        SCOPED_TRACE(width);
        QLineEdit number;
        PrefixTextField field(PrefixTextField::Options{}, &number);
        field.resize(width, 60);
        field.show();
        QTest::qWait(20);
        auto* combo = field.findChild<QComboBox*>(QStringLiteral("prefixCombo"));
        ASSERT_TRUE(combo);
        // What the field lists once its series are read (none are stored here).
        combo->clear();
        combo->addItems({QString::fromUtf8("કોઈ નહીં"), QStringLiteral("INV-")});
        combo->show();
        field.layout()->activate();
        field.findChild<QWidget*>(QStringLiteral("prefixBox"))->layout()->activate();
        QTest::qWait(20);
        EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->currentText().toStdString();
        EXPECT_LE(number.geometry().right(), width);
        // and the number still shows three figures whole
        EXPECT_GE(number.width(), number.fontMetrics().horizontalAdvance(QStringLiteral("001")) + 12);
    }
    qApp->setStyleSheet(QString());
}

TEST_F(FormSectionsTest, PrefixDialogAcceptsOnlyANonBlankTrimmedPrefix)
{
    EXPECT_FALSE(PrefixTextField::acceptedPrefix(QStringLiteral("   ")));
    EXPECT_EQ(PrefixTextField::acceptedPrefix(QStringLiteral("  INV-  ")), QStringLiteral("INV-"));
}

} // namespace
