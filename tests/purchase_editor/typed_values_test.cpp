#include "purchase_editor_fixture.h"

#include "composition/document_registrations.h"
#include "repositories/sale_repository.h"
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

// What the document store refuses (here a batch short of what the lines take, found only by the
// write) is told apart from a write that fails: a refusal in its own words, a failure as the failed
// save with its cause, each in the user's language, on both sides; neither stores anything.
TEST_F(PurchaseEditorTest, ARefusedWriteIsToldApartFromAFailedOneInTheUsersLanguage)
{
    // batch-2 of item-a holds 3; the grid's own check (here a stand-in) let 5 through.
    TwoEditors e{openNew(2), openNewPurchase(3)};
    e.sale->selectParty(party(QStringLiteral("cust-1")));
    e.sale->rowsChanged({row(QStringLiteral("item-a"), 5, 100)});
    e.purchase->selectParty(party(QStringLiteral("supp-1")));
    e.purchase->rowsChanged({row(QStringLiteral("item-a"), 5, 80)});
    grid.batches = {{pick(QStringLiteral("batch-2"), 5)}};
    pgrid.picks = {{pick(QStringLiteral("batch-2"), 5)}};
    const struct {
        const char* language;
        const char* refusal;
    } languages[] = {
        {"en", "Item \"item-a\" — batch \"BATCH-2\" has only 3 available, but 5 is entered."},
        {"hi", "आइटम \"item-a\" — बैच \"BATCH-2\" में केवल 3 उपलब्ध है, लेकिन 5 दर्ज किया गया है।"},
        {"gu", "આઇટમ \"item-a\" — બેચ \"BATCH-2\" માં ફક્ત 3 ઉપલબ્ધ છે, પણ 5 દાખલ કર્યું છે."},
        {"mr", "आयटम \"item-a\" — बॅच \"BATCH-2\" मध्ये फक्त 3 उपलब्ध आहे, पण 5 टाकले आहे."},
    };
    const QString before = test_support::fileSnapshot(*database);
    const test_support::InLanguage language("en");
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        language.set(l.language);
        for (const Outcome& o : {saveOnce(*e.sale), saveOnce(*e.purchase)}) {
            EXPECT_EQ(o.result, R::refused);
            EXPECT_EQ(o.errors, QStringList{QString::fromUtf8(l.refusal)});
        }
    }
    EXPECT_EQ(test_support::fileSnapshot(*database), before) << "a refused write stores nothing";

    // Picks that fit, and a write that fails at its first row.
    grid.batches = {{pick(QStringLiteral("batch-2"), 1)}};
    pgrid.picks = {{pick(QStringLiteral("batch-2"), 1)}};
    e.sale->rowsChanged({row(QStringLiteral("item-a"), 1, 100)});
    e.purchase->rowsChanged({row(QStringLiteral("item-a"), 1, 80)});
    test_support::FaultInjector faults(*database);
    for (const char* code : {"en", "hi", "gu", "mr"}) {
        SCOPED_TRACE(code);
        language.set(code);
        faults.arm(1);
        const Outcome sale = saveOnce(*e.sale);
        faults.arm(1);
        const Outcome purchase = saveOnce(*e.purchase);
        EXPECT_EQ(sale.result, R::failed);
        EXPECT_EQ(purchase.result, R::failed);
        ASSERT_EQ(sale.errors.size(), 1);
        ASSERT_EQ(purchase.errors.size(), 1);
        EXPECT_TRUE(sale.errors.front().startsWith(locFormat("saleEdSaveFailed", {QString()}))) << sale.errors.front().toStdString();
        EXPECT_TRUE(purchase.errors.front().startsWith(loc("purchaseEditorSaveFailed") + QStringLiteral(": "))) << purchase.errors.front().toStdString();
        for (const Outcome* o : {&sale, &purchase})
            EXPECT_TRUE(o->errors.front().endsWith(QStringLiteral("injected write failure"))) << o->errors.front().toStdString();
    }
    EXPECT_EQ(locFormat("saleEdSaveFailed", {QStringLiteral("x")}), QStringLiteral("विक्री ऑर्डर सेव्ह करता आली नाही: x"));
    faults.disarm();
    language.set("en");
    EXPECT_EQ(test_support::fileSnapshot(*database), before) << "a failed write stores nothing";
    EXPECT_EQ(saveOnce(*e.sale).result, R::savedAndLeave);
    EXPECT_EQ(saveOnce(*e.purchase).result, R::savedAndLeave);
    EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), 3 - 1 - 1);
}

// A quotation made into an order is marked converted in the order's own transaction: the order and
// the quotation's new status (its next version, with the "converted" activity) are stored
// together, or, when the mark cannot be written, neither is.
TEST_F(PurchaseEditorTest, AQuotationMadeIntoAnOrderIsConvertedWithItOrNeitherIsStored)
{
    SaleCubit writer(documentHolderStoresOf(getIt()));
    waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 2, 100)}, Json::array(), {}, saleHeader(4, 200, QStringLiteral("Q-1"))));
    const QString quotation = writer.lastSavedId().value_or(QString());
    ASSERT_FALSE(quotation.isEmpty());
    const SaleModel stored = *repo<SaleRepository>()->getById(quotation);
    ASSERT_EQ(stored.status, DocumentStatus::draft);
    SaleEditorOpening o;
    o.type = DocumentType::order;
    o.saleId = quotation;
    o.convertFromQuotation = true;
    o.originalQuotationId = quotation;
    auto editor = open(o);
    ASSERT_TRUE(editor->state().isConvertMode);
    ASSERT_EQ(editor->state().orderItems.size(), 1);
    const auto conversions = [&] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM local_activity_logs WHERE entity_type = 'quotation' AND action = 'converted' AND entity_id = ?"),
                      {db::toSql(quotation)});
    };

    // The quotation's mark fails (its row refuses the status): the order goes with it.
    database->customStatement(QStringLiteral("CREATE TEMP TRIGGER refuse_conversion BEFORE UPDATE OF status ON main.sales "
                                             "WHEN NEW.id = '%1' AND NEW.status = 8 BEGIN SELECT RAISE(ABORT, 'conversion refused'); END")
                                  .arg(quotation));
    const QString before = test_support::fileSnapshot(*database);
    Outcome failed = saveOnce(*editor);
    EXPECT_EQ(failed.result, R::failed);
    ASSERT_EQ(failed.errors.size(), 1);
    EXPECT_TRUE(failed.errors.front().endsWith(QStringLiteral("conversion refused"))) << failed.errors.front().toStdString();
    EXPECT_EQ(saleCount(code(DocumentType::order)), 0) << "no order without its quotation's mark";
    EXPECT_EQ(repo<SaleRepository>()->getById(quotation)->status, DocumentStatus::draft);
    EXPECT_EQ(test_support::fileSnapshot(*database), before);

    database->customStatement(QStringLiteral("DROP TRIGGER refuse_conversion"));
    const Outcome saved = saveOnce(*editor);
    ASSERT_EQ(saved.result, R::savedAndLeave) << saved.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(saleCount(code(DocumentType::order)), 1);
    const SaleModel converted = *repo<SaleRepository>()->getById(quotation);
    EXPECT_EQ(converted.status, DocumentStatus::converted);
    EXPECT_EQ(converted.version, stored.version + 1);
    EXPECT_EQ(conversions(), 1);
    expectBooksConsistent("after the quotation's order");
}
