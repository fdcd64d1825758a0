// The money figures of both document editors: a stored document reopens with the round-off
// switch it was made with, links never take more than the bill has open, and a bounced cheque
// row counts for nothing when its bill is saved again.

#include "purchase_editor_fixture.h"
#include "composition/money_holders.h"

#include "cubit/cheque/cheque_cubit.h"
#include "repositories/cheque_repository.h"
#include "utils/amounts/amount_text.h"
#include "utils/utills.h"

namespace {

using R = DocumentEditorCubitBase::SaveResult;

struct EditorSide {
    const char* name;
    bool sale;
};

class DocumentEditorMoney : public PurchaseEditorTest, public ::testing::WithParamInterface<EditorSide> {
protected:
    bool sale() const { return GetParam().sale; }
    QString partyId() const { return sale() ? QStringLiteral("cust-1") : QStringLiteral("supp-1"); }
    // What the party owes us (+) or we owe it (-).
    double owed() { return (sale() ? 1 : -1) * partyBalance(partyId()); }

    // Runs `f` on a new editor of a bill of the side (none given) or on one opened on the stored bill.
    template <typename F>
    void withEditor(const std::optional<QString>& storedId, F&& f)
    {
        if (sale()) {
            SaleEditorOpening o;
            o.type = DocumentType::bill;
            o.saleId = storedId;
            auto editor = open(o);
            f(*editor);
        } else {
            auto editor = storedId ? openStored(*storedId, 2) : openNewPurchase(2);
            f(*editor);
        }
    }
    static std::optional<QString> savedId(SaleEditorCubit& e) { return e.savedSaleId(); }
    static std::optional<QString> savedId(PurchaseEditorCubit& e) { return e.savedPurchaseId(); }

    // A bill of one line of item-b at `price` (as typed), with the payment rows, saved from a new editor.
    QString saveNewBill(const QString& price, bool roundOff, const QList<PaymentRow>& payments = {})
    {
        QString id;
        withEditor(std::nullopt, [&](auto& editor) {
            editor.selectParty(party(partyId()));
            editor.setOrderNo(QStringLiteral("M-%1").arg(++m_bills));
            DocumentLine line = row(QStringLiteral("item-b"), 1, 0);
            line.pricePerUnit = amounts::parseAmount(price);
            editor.rowsChanged({line});
            editor.setRoundOffEnabled(roundOff);
            editor.paymentRowsChanged(payments);
            const auto o = saveOnce(editor);
            EXPECT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
            id = savedId(editor).value_or(QString());
        });
        return id;
    }
    double storedTotal(const QString& id)
    {
        return sale() ? repo<SaleRepository>()->getById(id)->totalAmountWithTax : repo<PurchaseRepository>()->getById(id)->totalAmountWithTax;
    }
    TransactionModel ledger(const QString& id)
    {
        const auto t = sale() ? repo<TransactionRepository>()->getBySaleId(id) : repo<TransactionRepository>()->getByPurchaseId(id);
        EXPECT_TRUE(t.has_value());
        return t.value_or(TransactionModel{});
    }

    int m_bills = 0;
};

} // namespace

// A bill made with round-off off reopens with it off: saving it unchanged keeps its total and
// the party, and nothing counts as unsaved until the switch is touched.
TEST_P(DocumentEditorMoney, ABillReopensWithTheRoundOffItWasMadeWith)
{
    const QString off = saveNewBill(QStringLiteral("1272.392975"), false);
    ASSERT_FALSE(off.isEmpty());
    EXPECT_EQ(storedTotal(off), 1272.39);
    EXPECT_NEAR(owed(), 1272.39, 1e-9);

    withEditor(off, [&](auto& editor) {
        EXPECT_FALSE(editor.state().roundOffEnabled);
        EXPECT_DOUBLE_EQ(editor.totalAmount(), 1272.39) << "the typed price makes its line to the paisa";
        EXPECT_FALSE(editor.hasUnsavedData());
        editor.setRoundOffEnabled(true);
        EXPECT_TRUE(editor.hasUnsavedData()) << "the switch is part of the document";
        editor.setRoundOffEnabled(false);
        EXPECT_FALSE(editor.hasUnsavedData());
        const auto o = saveOnce(editor);
        ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    });
    EXPECT_EQ(storedTotal(off), 1272.39);
    EXPECT_NEAR(owed(), 1272.39, 1e-9);
    EXPECT_EQ(ledger(off).paymentStatus, 1);

    // One made with the switch on reopens with it on.
    const QString on = saveNewBill(QStringLiteral("99.6"), true);
    EXPECT_EQ(storedTotal(on), 100);
    withEditor(on, [&](auto& editor) {
        EXPECT_TRUE(editor.state().roundOffEnabled);
        EXPECT_DOUBLE_EQ(editor.totalAmount(), 100);
    });
    expectBooksConsistent("after the bills");
}

// A link larger than what the payment rows leave open is refused by the editor with the amounts,
// and nothing is written; a link that fits is saved.
TEST_P(DocumentEditorMoney, ALinkBeyondWhatTheBillHasOpenIsRefused)
{
    const QString id = saveNewBill(QStringLiteral("1000"), true, {payment(QStringLiteral("acc-cash"), QStringLiteral("700"))});
    ASSERT_FALSE(id.isEmpty());
    const char* earlier = sale() ? "pay-in-1" : "pay-out-1";
    const double earlierOpen = repo<TransactionRepository>()->getById(QString::fromLatin1(earlier))->balanceAmount;

    withEditor(id, [&](auto& editor) {
        EXPECT_DOUBLE_EQ(editor.openForLinks(), 300);
        editor.setLinkedPaymentData(links({{earlier, 400}}));
        const auto refused = saveOnce(editor);
        EXPECT_EQ(refused.result, R::refused);
        EXPECT_EQ(refused.errors, QStringList{locFormat("docMoneyLinksExceedOpen", {Utils::formatAmount(400), Utils::formatAmount(300)})});
        EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(QString::fromLatin1(earlier))->balanceAmount, earlierOpen);
        EXPECT_DOUBLE_EQ(ledger(id).balanceAmount, 300);

        editor.setLinkedPaymentData(links({{earlier, 300}}));
        const auto saved = saveOnce(editor);
        ASSERT_EQ(saved.result, R::savedAndLeave) << saved.errors.join(QLatin1Char('\n')).toStdString();
    });
    EXPECT_DOUBLE_EQ(ledger(id).balanceAmount, 0);
    EXPECT_EQ(ledger(id).paymentStatus, 3);
    EXPECT_DOUBLE_EQ(repo<TransactionRepository>()->getById(QString::fromLatin1(earlier))->balanceAmount, earlierOpen - 300);
    expectBooksConsistent("after the link");
}

// A bill whose cheque bounced shows the cheque row without counting it, and saving it unchanged
// keeps what the party owes and what the bill has open.
TEST_P(DocumentEditorMoney, ABouncedChequeRowCountsForNothingWhenTheBillIsSavedAgain)
{
    const QString id = saveNewBill(QStringLiteral("1000"), true, {payment(QString(), QStringLiteral("400"), QStringLiteral("CHQ-7"))});
    ASSERT_FALSE(id.isEmpty());
    auto cheques = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    waitForTask(cheques->loadCheques());
    const auto listed = repo<ChequeRepository>()->listByCompany(kCompany);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_TRUE(waitForTask(cheques->updateChequeStatus(listed.front().id.value_or(QString()), 3)));
    cheques->close();
    EXPECT_NEAR(owed(), 1000, 1e-9);
    EXPECT_DOUBLE_EQ(ledger(id).balanceAmount, 1000);

    withEditor(id, [&](auto& editor) {
        ASSERT_EQ(editor.state().paymentRows.size(), 1);
        EXPECT_TRUE(editor.state().paymentRows[0].chequeBounced);
        EXPECT_DOUBLE_EQ(editor.totalReceivedAmount(), 0);
        EXPECT_DOUBLE_EQ(editor.openForLinks(), 1000);
        const auto o = saveOnce(editor);
        ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    });
    EXPECT_NEAR(owed(), 1000, 1e-9);
    EXPECT_DOUBLE_EQ(ledger(id).balanceAmount, 1000);
    EXPECT_EQ(ledger(id).paymentStatus, 1);
    const double headerBalance = sale() ? repo<SaleRepository>()->getById(id)->balanceAmount : repo<PurchaseRepository>()->getById(id)->balanceAmount;
    EXPECT_DOUBLE_EQ(headerBalance, 1000);
    expectBooksConsistent("after the save");
}

INSTANTIATE_TEST_SUITE_P(Editors, DocumentEditorMoney, ::testing::Values(EditorSide{"Sale", true}, EditorSide{"Purchase", false}),
                         [](const ::testing::TestParamInfo<EditorSide>& info) { return std::string(info.param.name); });
