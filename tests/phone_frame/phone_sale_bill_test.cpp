/*
 * Drives a sale from an empty editor to the stored rows, checking each stage both on the screen
 * and in the data behind it. The seeded names, barcode and price are the shared thread: the test
 * types them into the editor, then looks for them in the card and in the repositories. Each step
 * waits for the state the next one needs, so the order of party, barcode and save matters.
 */
#include "phone_frame_fixture.h"

#include "repositories/financial_year_repository.h"
#include "repositories/item_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/layouts/mobile/app_menu.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"
#include "widgets/line_items/mobile/line_item_card_mobile.h"
#include "widgets/line_items/mobile/line_items_section_mobile.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The real program at 390 x 844 against the stand-in: the "+" of the bottom menu opens a sale
// bill on the phone editor (no tabs), a typed barcode fills the card, and Save stores the bill
// and closes the page.
class PhoneSaleBillTest : public PhoneFrameTest {
protected:
    void seedShop()
    {
        // The test below types this barcode and party name literally and expects 450 as the total,
        // so a change here must be made there too.
        seedBagShop({{"rice", "Basmati Rice 5 kg", "8901234567890", 450}}, {{"asha", "Asha Patel", 1}});
    }
};

TEST_F(PhoneSaleBillTest, QuickCreateOpensThePhoneEditorAndABarcodeBillIsSaved)
{
    seedShop();
    startPhone();
    CreateSaleOrderScreenMobile* editor = openQuickSale();
    ASSERT_TRUE(editor) << "no phone sale editor from the bottom menu";
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->innerBar()->titleLabel()->text(), QStringLiteral("Add Sale Bill"));
    EXPECT_LE(editor->width(), 390);
    shot(QStringLiteral("phone-sale-bill-new"));

    auto* partyPicker = editor->findChild<SearchableDropdownMobileCore*>(QStringLiteral("phonePartyPicker"));
    ASSERT_TRUE(partyPicker);
    // The picker is filled only once the cubit holds parties; submitting the name earlier could
    // find nothing to match.
    ASSERT_TRUE(waitFor([&] { return !editor->cubit()->state().parties.empty(); }));
    partyPicker->lineEdit()->setText(QStringLiteral("Asha Patel"));
    partyPicker->submit();
    ASSERT_TRUE(waitFor([&] { return editor->cubit()->state().selectedParty.has_value(); }));

    QLineEdit* barcode = editor->itemsHost()->section()->barcodeField();
    barcode->setFocus();
    QTest::keyClicks(barcode, QStringLiteral("8901234567890"));
    QTest::keyClick(barcode, Qt::Key_Return);
    LineItemCardMobile* card = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // The card is fetched again on each pass, and the null check covers the time before the
        // first row exists.
        card = editor->itemsHost()->section()->card(0);
        return card && card->itemPicker()->lineEdit()->text() == QStringLiteral("Basmati Rice 5 kg");
    }));
    // One scan of the 450 item gives 450.00, the same amount the stored bill must carry.
    EXPECT_EQ(card->totalField()->text(), QStringLiteral("450.00"));
    // The page settles after the card for the next row is added.
    QTest::qWait(300);
    shot(QStringLiteral("phone-sale-bill-barcode"));

    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // The editor's disappearance is the signal that the repositories can be read.
    ASSERT_TRUE(waitFor([&] { return !app->mainWindow()->findChild<CreateSaleOrderScreenMobile*>(); }, 10000)) << "the page closes after the save";
    const auto year = getIt().get<FinancialYearRepository>()->getCurrentFinancialYear();
    ASSERT_TRUE(year && year->id);
    const auto stored = getIt().get<SaleRepository>()->getAllSalesByType({kCompanyId}, *year->id, std::nullopt, DocumentType::bill);
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_DOUBLE_EQ(stored.front().totalAmount, 450);
    EXPECT_EQ(stored.front().type, DocumentType::bill);
    // One stored line shows that the blank card added for the next row was not saved.
    EXPECT_EQ(getIt().get<SaleItemRepository>()->getBySaleId(*stored.front().id).size(), 1u);
    shot(QStringLiteral("phone-sale-bill-saved"));
}
