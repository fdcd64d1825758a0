/*
 * Checks which menu entries a transaction gets and what each action key makes the service ask of
 * its host. A recording host stands in for the screen: it turns calls into strings in one list, in
 * the order they arrive, and answers dialogs from two flags. The table test gives each row a fresh
 * host, waits for the action's task to end and compares the first string with the expected one.
 * The formats built in the host and the strings in the table therefore have to change together.
 */
#include "services/documents/transaction_action_service.h"

#include "utils/startup_wait.h"

#include <gtest/gtest.h>

namespace {

// Records what the actions asked of the screen.
class RecordingHost : public TransactionActionHost {
public:
    std::vector<QString> calls;
    // Both answers start as true, so an action goes on past its dialog; the delete case relies on
    // this to reach its second call.
    bool dialogResult = true;
    bool confirm = true;
    void showError(const QString& text) override { calls.push_back(QStringLiteral("error:") + text); }
    void showSuccess(const QString& text) override { calls.push_back(QStringLiteral("success:") + text); }
    QCoro::Task<bool> showCreatePaymentDialog(qint64 direction, std::optional<TransactionModel> payment, std::optional<PartyModel>,
                                              std::optional<QString> purchaseId, std::optional<QString>) override
    {
        // An absent purchase id leaves the last part empty but keeps its colon: editing with
        // direction 2 gives "payment:2:edit:", a new payment for p-1 gives "payment:2:new:p-1".
        calls.push_back(QStringLiteral("payment:%1:%2:%3").arg(direction).arg(payment ? QStringLiteral("edit") : QStringLiteral("new"),
                                                                             purchaseId.value_or(QString())));
        co_return dialogResult;
    }
    QCoro::Task<void> showPaymentHistoryDialog(QString title, std::optional<QString> purchaseId, std::optional<QString> saleId) override
    {
        calls.push_back(QStringLiteral("history:") + title + QLatin1Char(':') + purchaseId.value_or(QString()) + QLatin1Char(':')
                        + saleId.value_or(QString()));
        co_return;
    }
    QCoro::Task<bool> confirmDelete(QString title, QString message) override
    {
        calls.push_back(QStringLiteral("confirm:") + title + QLatin1Char(':') + message);
        co_return confirm;
    }
    QCoro::Task<void> downloadPaymentPdf(TransactionModel, qint64 direction, bool print) override
    {
        // The bool is written as a number, so printing with direction 2 reads "pdf:2:1" and a
        // plain download with direction 1 "pdf:1:0".
        calls.push_back(QStringLiteral("pdf:%1:%2").arg(direction).arg(print));
        co_return;
    }
    QCoro::Task<void> deletePayment(QString id) override
    {
        calls.push_back(QStringLiteral("deletePayment:") + id);
        co_return;
    }
    // Returns at once and records nothing, so a pause neither slows the test nor shifts the
    // positions in calls.
    QCoro::Task<void> wait(int) override { co_return; }
};

// The id is fixed because the delete case expects "deletePayment:t-1"; without a module,
// moduleType keeps its default.
TransactionModel txn(std::optional<qint64> module, QString typeId = QStringLiteral("x"))
{
    TransactionModel t;
    t.id = QStringLiteral("t-1");
    if (module)
        t.moduleType = codeOf<ModuleType>(*module);
    t.transactionTypeId = typeId;
    return t;
}

} // namespace

TEST(TransactionActions, MenusFollowTheKindOfTransaction)
{
    EXPECT_EQ(TransactionActionService::getActionsForTransaction(txn(9)).size(), 4u);
    // With no module set, the type id "9" alone has to mark the transaction as a payment.
    EXPECT_TRUE(TransactionActionService::isPaymentTransaction(txn(std::nullopt, QStringLiteral("9"))));
    TransactionModel bill = txn(5);
    bill.saleId = QStringLiteral("s-1");
    ASSERT_EQ(TransactionActionService::getActionsForTransaction(bill).size(), 1u);
    EXPECT_EQ(TransactionActionService::getActionsForTransaction(bill)[0].key, QStringLiteral("payment_history"));
    EXPECT_TRUE(TransactionActionService::hasActionsForTransaction(bill));
    EXPECT_FALSE(TransactionActionService::hasActionsForTransaction(txn(7)));
    EXPECT_EQ(TransactionActionService::localizedLabel({QStringLiteral("payment_history"), QStringLiteral("Payment History"), {}}),
              QStringLiteral("Payment History"));
}

TEST(TransactionActions, EachKeyDoesItsOneThing)
{
    PartyModel party;
    party.name = QStringLiteral("Ravi");
    TransactionModel out = txn(10);
    TransactionModel bill = txn(2);
    bill.purchaseId = QStringLiteral("p-1");
    struct Case {
        const char* key;
        TransactionModel t;
        bool withParty;
        const char* first;
    } cases[] = {
        {"view_edit", out, true, "payment:2:edit:"},
        {"print", out, true, "pdf:2:1"},
        {"download_pdf", txn(9), true, "pdf:1:0"},
        {"print", bill, true, "error:Print not available for this transaction type"},
        {"payment_history", bill, true, "history:Ravi:p-1:"},
        {"make_payment", bill, false, "error:Party information not available"},
        {"make_payment", bill, true, "payment:2:new:p-1"},
        {"delete", out, true, "confirm:Delete Payment:Are you sure you want to delete payment N/A? This action cannot be undone."},
        {"frobnicate", out, true, "error:Unknown action: frobnicate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        RecordingHost host;
        int refreshed = 0;
        waitForTask(TransactionActionService::handleTransactionAction(host, QString::fromLatin1(c.key), c.t,
                                                                      c.withParty ? std::optional<PartyModel>(party) : std::nullopt,
                                                                      [&] { ++refreshed; }));
        ASSERT_FALSE(host.calls.empty());
        EXPECT_EQ(host.calls.front(), QString::fromUtf8(c.first));
        // Deleting takes two calls, the question and then the removal. at(1) throws if the second
        // never came, where [1] would read past the end.
        if (QLatin1String(c.key) == QLatin1String("delete"))
            EXPECT_EQ(host.calls.at(1), QStringLiteral("deletePayment:t-1"));
    }
}
