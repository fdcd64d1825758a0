#include "document_list_fixture.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "repositories/transaction_repository.h"
#include "screens/document_lists/document_list_model.h"
#include "screens/document_lists/document_list_payment_panels.h"
#include "screens/document_lists/document_list_screen.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "widgets/common/right_side_modal.h"

#include <QApplication>

namespace {

template <typename T>
T* shown()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace

class DocumentListPaymentTest : public DocumentListTest {
protected:
    void SetUp() override
    {
        DocumentListTest::SetUp();
        seedLedgerAndPaymentKinds();
    }
    void TearDown() override
    {
        DocumentPaymentPanels::install({});
        DocumentListTest::TearDown();
    }

    std::unique_ptr<DocumentListScreen> list(DocumentKind kind, const QStringList& rights)
    {
        auto keys = std::make_shared<QSet<QString>>(QSet<QString>(rights.begin(), rights.end()));
        auto s = std::make_unique<DocumentListScreen>(kind, granting(keys));
        s->resize(1366, 728);
        s->show();
        EXPECT_TRUE(waitFor([&] { return s->contentIndex() == 3; }));
        return s;
    }

    static int rowOf(DocumentListScreen& s, const QString& id)
    {
        for (int i = 0; i < s.model()->rowCount(); ++i)
            if (s.model()->rowAt(i)->documentId() == id)
                return i;
        return -1;
    }
};

// A bill's "receive / make payment" opens the real payment entry with that bill linked and its
// balance proposed; saving it settles the bill and the list shows the new balance; the history
// then lists that payment.
TEST_F(DocumentListPaymentTest, PaymentOnARowOpensTheEntryLinkedToItsBillAndTheHistoryShowsIt)
{
    struct Case {
        DocumentKind kind;
        bool purchase;
        QString right;
        qint64 direction;
    };
    for (const Case& c : {Case{DocumentKind::saleBill, false, QStringLiteral("payments_in"), 1},
                          Case{DocumentKind::purchaseBill, true, QStringLiteral("payments_out"), 2}}) {
        SCOPED_TRACE(c.purchase ? "purchase bills" : "sale bills");
        const auto docs = seed(c.purchase, 2, 3, c.purchase ? 10 : 0);
        // A bill that owes its whole amount (a third of the seeded ones).
        const SeededDoc& unpaid = *std::find_if(docs.begin(), docs.end(), [](const SeededDoc& d) { return d.paid == 0 && d.ledgerBalance > 0; });
        ASSERT_GT(unpaid.ledgerBalance, 0);
        auto s = list(c.kind, {c.right});
        const int r = rowOf(*s, unpaid.id);
        ASSERT_GE(r, 0);
        const DocumentListRow row = *s->model()->rowAt(r);

        auto paying = s->flows().run(QStringLiteral("make_payment"), row);
        CreatePaymentDialogDesktop* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = shown<CreatePaymentDialogDesktop>()) != nullptr; }));
        PaymentFormLogic* logic = dialog->logic();
        EXPECT_EQ(logic->args().paymentType, c.direction);
        EXPECT_TRUE(logic->isBillMode());
        EXPECT_EQ(c.purchase ? logic->args().purchaseId : logic->args().saleId, std::optional<QString>(unpaid.id));
        ASSERT_TRUE(waitFor([&] { return logic->selectedPartyId() == std::optional<QString>(row.partyId()); }));
        ASSERT_EQ(logic->linkedTransactions().size(), 1u);
        EXPECT_EQ(logic->linkedTransactions().front().transactionId, QStringLiteral("t-") + unpaid.id);
        EXPECT_DOUBLE_EQ(logic->billBalanceDue(), unpaid.ledgerBalance);

        logic->chooseAccount(PaymentFormLogic::kChequeEntry);
        logic->setChequeNo(QStringLiteral("004512"));
        if (logic->receiptNo().isEmpty())
            logic->setReceiptNo(QStringLiteral("PAY-1"));
        waitForTask(dialog->save());
        ASSERT_TRUE(waitFor([&] { return shown<CreatePaymentDialogDesktop>() == nullptr; })) << logic->lastError().toStdString();
        waitForTask(std::move(paying));
        // Settled in the database, and the list read it again.
        const auto ledger = c.purchase ? getIt().get<TransactionRepository>()->getByPurchaseId(unpaid.id)
                                       : getIt().get<TransactionRepository>()->getBySaleId(unpaid.id);
        ASSERT_TRUE(ledger.has_value());
        EXPECT_NEAR(ledger->balanceAmount, 0.0, 0.001);
        ASSERT_TRUE(waitFor([&] {
            const int i = rowOf(*s, unpaid.id);
            return i >= 0 && s->model()->rowAt(i)->transaction() && std::abs(s->model()->rowAt(i)->transaction()->balanceAmount) < 0.001;
        }));

        auto history = s->flows().run(QStringLiteral("payment_history"), *s->model()->rowAt(rowOf(*s, unpaid.id)));
        PaymentHistoryDialogDesktop* panel = nullptr;
        ASSERT_TRUE(waitFor([&] { return (panel = shown<PaymentHistoryDialogDesktop>()) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return !panel->rows().empty(); }));
        ASSERT_EQ(panel->rows().size(), 1u);
        EXPECT_NEAR(panel->rows().front().amount, unpaid.ledgerBalance, 0.001);
        ASSERT_TRUE(closeRightSideModal(panel));
        waitForTask(std::move(history));
    }
}

// Without the payments right the action opens nothing, even from a menu drawn earlier; a row
// without a party is refused with a message; a closed entry changes nothing.
TEST_F(DocumentListPaymentTest, PaymentActionsNeedTheRightAndAPartyAndACancelSavesNothing)
{
    const auto docs = seed(false, 2, 3);
    {
        auto s = list(DocumentKind::saleBill, {});
        waitForTask(s->flows().run(QStringLiteral("make_payment"), *s->model()->rowAt(0)));
        waitForTask(s->flows().run(QStringLiteral("payment_history"), *s->model()->rowAt(0)));
        EXPECT_EQ(shown<CreatePaymentDialogDesktop>(), nullptr);
        EXPECT_EQ(shown<PaymentHistoryDialogDesktop>(), nullptr);
    }
    auto s = list(DocumentKind::saleBill, {QStringLiteral("payments_in")});
    DocumentListRow orphan = *s->model()->rowAt(0);
    std::get<SaleOrderListItem>(orphan.item).sale.customerId = QString();
    CommonSnackbar::closeAll();
    waitForTask(s->flows().run(QStringLiteral("make_payment"), orphan));
    EXPECT_EQ(shown<CreatePaymentDialogDesktop>(), nullptr);
    ASSERT_TRUE(waitFor([] { return CommonSnackbar::overlay() && !CommonSnackbar::overlay()->toasts().isEmpty(); }));
    EXPECT_EQ(CommonSnackbar::overlay()->toasts().back()->message(),
              QStringLiteral("Cannot make payment: No customer associated with this sale."));

    const DocumentListRow row = *s->model()->rowAt(rowOf(*s, docs[1].id));
    auto paying = s->flows().run(QStringLiteral("make_payment"), row);
    CreatePaymentDialogDesktop* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = shown<CreatePaymentDialogDesktop>()) != nullptr; }));
    dialog->closeDialog();
    waitForTask(std::move(paying));
    EXPECT_NEAR(getIt().get<TransactionRepository>()->getBySaleId(docs[1].id)->balanceAmount, docs[1].ledgerBalance, 0.001);
}
