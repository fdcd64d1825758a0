#include "purchase_editor_fixture.h"

#include "support/in_language.h"
#include "support/write_faults.h"

namespace {

using R = DocumentEditorCubitBase::SaveResult;

// The sale and the purchase editor, each with a bill of item-b ready but for its payment rows.
struct TwoEditors {
    std::unique_ptr<SaleEditorCubit> sale;
    std::unique_ptr<PurchaseEditorCubit> purchase;
};

} // namespace

// A payment amount is taken only as plain figures, on either side: "1e3", "inf", "nan", grouping
// commas, a minus or letters refuse the save with the reason, in the user's language, and nothing
// is stored; plain figures are stored as the exact paise typed.
TEST_F(PurchaseEditorTest, APaymentAmountIsTakenOnlyInPlainFiguresAndARefusalSaysWhy)
{
    TwoEditors e{openNew(2), openNewPurchase(2)};
    e.sale->selectParty(party(QStringLiteral("cust-1")));
    e.sale->rowsChanged({row(QStringLiteral("item-b"), 1, 1500)});
    e.purchase->selectParty(party(QStringLiteral("supp-1")));
    e.purchase->rowsChanged({row(QStringLiteral("item-b"), 1, 1500)});
    const auto each = [&](const auto& f) {
        f(*e.sale);
        f(*e.purchase);
    };
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"1e3", "The payment amount \"1e3\" cannot be taken: it is written with an exponent; write it in plain figures, such as 1000."},
        {"inf", "The payment amount \"inf\" cannot be taken: it stands for infinity or for no number; write it in figures, such as 250.50."},
        {" nan ", "The payment amount \"nan\" cannot be taken: it stands for infinity or for no number; write it in figures, such as 250.50."},
        {"1,000", "The payment amount \"1,000\" cannot be taken: it has commas; write it without them, such as 100000."},
        {"-50", "The payment amount \"-50\" cannot be taken: it is below zero; write 0 or more."},
        {"12abc", "The payment amount \"12abc\" cannot be taken: it is not a number; write it in figures, such as 250.50."},
    };
    const QString before = test_support::fileSnapshot(*database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        each([&](auto& editor) {
            editor.paymentRowsChanged({payment(QStringLiteral("acc-bank"), QString::fromUtf8(c.typed))});
            EXPECT_DOUBLE_EQ(editor.totalReceivedAmount(), 0) << "an unreadable amount pays nothing";
            const Outcome o = saveOnce(editor);
            EXPECT_EQ(o.result, R::refused);
            EXPECT_EQ(o.errors, QStringList{QString::fromUtf8(c.message)});
        });
    }
    {
        const test_support::InLanguage hindi("hi");
        each([&](auto& editor) {
            editor.paymentRowsChanged({payment(QStringLiteral("acc-bank"), QStringLiteral("1e3"))});
            EXPECT_EQ(saveOnce(editor).errors,
                      QStringList{QStringLiteral("भुगतान राशि \"1e3\" नहीं ली जा सकती: यह घातांक (e) के साथ लिखा है; इसे सीधे अंकों में लिखें, जैसे 1000।")});
        });
    }
    EXPECT_EQ(test_support::fileSnapshot(*database), before) << "a refused amount stores nothing";

    each([&](auto& editor) {
        editor.paymentRowsChanged({payment(QStringLiteral("acc-bank"), QStringLiteral("1000.10"))});
        const Outcome o = saveOnce(editor);
        ASSERT_EQ(o.result, R::savedAndLeave) << o.errors.join(QLatin1Char('\n')).toStdString();
    });
    const auto lines = rows(QStringLiteral("SELECT amount FROM transaction_payments WHERE deleted_at IS NULL AND payment_type <> 4"));
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines)
        EXPECT_EQ(amounts::Money::roundedFrom(l.readReal(QStringLiteral("amount"))), amounts::Money::fromPaise(100010));
}
