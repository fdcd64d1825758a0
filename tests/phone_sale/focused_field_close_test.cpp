#include "phone_sale/phone_sale_editor_fixture.h"

#include "widgets/line_items/mobile/batch_selection_sheet.h"

#include <QApplication>

// The phone's batch sheet taken down while a quantity field still has the keyboard focus: the
// field's end of editing arrives as the sheet goes and must not reach the half-destroyed sheet.
TEST_F(PhoneSaleEditorTest, ABatchSheetTakenDownWhileAQuantityHasTheFocusCloses)
{
    auto sheet = std::make_unique<BatchSelectionSheet>(std::vector<BatchModel>{pick(QStringLiteral("batch-1"), 10, QStringLiteral("BATCH-1"))},
                                                       std::nullopt, false);
    sheet->resize(390, 500);
    sheet->show();
    sheet->activateWindow();
    const auto fields = sheet->findChildren<QLineEdit*>();
    ASSERT_FALSE(fields.isEmpty());
    QLineEdit* qty = fields.front();
    QTest::mouseClick(qty, Qt::LeftButton);
    QTest::keyClicks(qty, QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == qty; }));
    EXPECT_GT(sheet->tally().quantityOf(QStringLiteral("batch-1")), 0.0);
    sheet.reset(); // with the quantity still focused
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}
