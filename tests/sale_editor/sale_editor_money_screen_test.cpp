#include "sale_editor_fixture.h"
#include "composition/money_holders.h"
#include "support/wait_and_shots.h"

#include "composition/document_registrations.h"
#include "cubit/cheque/cheque_cubit.h"
#include "repositories/cheque_repository.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "widgets/document_editor/document_summary_card.h"

#include <QCheckBox>
#include <QTest>

// A bill made with round-off off whose cheque bounced, opened in the desktop editor: the summary
// shows the round-off switch off, the stored total and the whole bill open (the bounced cheque
// received nothing). A picture of the page is left for a look.
TEST_F(SaleEditorTest, TheEditorPageOfABillWithABouncedChequeShowsItsStoredFigures)
{
    SaleCubit writer(documentHolderStoresOf(getIt()));
    waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 1, 1272.392975)}, Json::array(),
                                       {pay(2, 400, std::nullopt, QStringLiteral("CHQ-11"))}, saleHeader(2, 1272.392975, QStringLiteral("B-9"))));
    ASSERT_EQ(failureOf(writer), QString());
    const QString id = writer.lastSavedId().value_or(QString());
    auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    waitForTask(cheques->loadCheques());
    ASSERT_TRUE(waitForTask(cheques->updateChequeStatus(repo<ChequeRepository>()->listByCompany(kCompany).front().id.value_or(QString()), 3)));
    cheques->close();

    SaleEditorOpening o;
    o.type = DocumentType::bill;
    o.saleId = id;
    auto screen = std::make_unique<CreateSaleOrderScreenDesktop>(o);
    screen->resize(1366, 768);
    screen->show();
    auto* summary = screen->findChild<DocumentSummaryCard*>(QStringLiteral("orderSummaryCard"));
    ASSERT_NE(summary, nullptr);
    // The stored bill has loaded into the form when its total shows.
    EXPECT_TRUE(test_support::waitFor([&] {
        return !screen->cubit()->state().paymentRows.isEmpty() && summary->valueText(QStringLiteral("totalRow")) == QStringLiteral("₹1,272.39");
    }))
        << summary->valueText(QStringLiteral("totalRow")).toStdString();
    auto* roundOff = summary->findChild<QCheckBox*>(QStringLiteral("roundOffCheck"));
    ASSERT_NE(roundOff, nullptr);
    EXPECT_FALSE(roundOff->isChecked());
    EXPECT_EQ(summary->valueText(QStringLiteral("totalRow")), QStringLiteral("₹1,272.39"));
    EXPECT_EQ(summary->valueText(QStringLiteral("advanceRow")), QStringLiteral("₹0.00"));
    EXPECT_EQ(summary->valueText(QStringLiteral("balanceRow")), QStringLiteral("₹1,272.39"));
    EXPECT_FALSE(screen->cubit()->hasUnsavedData());
    QTest::qWait(300);
    screen->grab().save(QStringLiteral("/tmp/sale_editor_bounced_bill.png"));
}
