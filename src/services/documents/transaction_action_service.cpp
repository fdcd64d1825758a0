#include "services/documents/transaction_action_service.h"

#include "generated/app_localizations.h"

std::optional<ModuleType> TransactionActionService::moduleTypeOf(const TransactionModel& t)
{
    if (t.moduleType)
        return t.moduleType;
    // A row without a module code falls back on its type's id, when that reads as one of the
    // codes up to payment out.
    bool ok = false;
    const qint64 n = t.transactionTypeId.toLongLong(&ok);
    if (ok && n >= code(ModuleType::purchaseOrder) && n <= code(ModuleType::paymentOut))
        return codeOf<ModuleType>(n);
    return std::nullopt;
}

bool TransactionActionService::isPaymentTransaction(const TransactionModel& t)
{
    const auto m = moduleTypeOf(t);
    return m && (*m == ModuleType::paymentIn || *m == ModuleType::paymentOut);
}

qint64 TransactionActionService::directionOf(const TransactionModel& t)
{
    return code(moduleTypeOf(t) == ModuleType::paymentIn ? PaymentDirection::paymentIn : PaymentDirection::paymentOut);
}

bool TransactionActionService::hasActionsForTransaction(const TransactionModel& t)
{
    if ((t.purchaseId && !t.purchaseId->isEmpty()) || (t.saleId && !t.saleId->isEmpty()))
        return true;
    return isPaymentTransaction(t);
}

std::vector<TransactionAction> TransactionActionService::getActionsForTransaction(const TransactionModel& t)
{
    if (isPaymentTransaction(t))
        return {{QStringLiteral("view_edit"), QStringLiteral("Edit"), QStringLiteral("edit")},
                {QStringLiteral("print"), QStringLiteral("Print"), QStringLiteral("print")},
                {QStringLiteral("delete"), QStringLiteral("Delete"), QStringLiteral("delete")},
                {QStringLiteral("download_pdf"), QStringLiteral("Download PDF"), QStringLiteral("download")}};
    return {{QStringLiteral("payment_history"), QStringLiteral("Payment History"), QStringLiteral("history")}};
}

QString TransactionActionService::localizedLabel(const TransactionAction& action)
{
    if (action.key == QLatin1String("view_edit") || action.key == QLatin1String("edit"))
        return loc("txnActionEdit");
    if (action.key == QLatin1String("print"))
        return loc("txnActionPrint");
    if (action.key == QLatin1String("delete"))
        return loc("delete");
    if (action.key == QLatin1String("download_pdf"))
        return loc("txnActionDownloadPdf");
    return action.label;
}

QCoro::Task<void> TransactionActionService::handleTransactionAction(TransactionActionHost& host, QString key, TransactionModel t,
                                                                    std::optional<PartyModel> party, std::function<void()> refresh)
{
    const bool payment = isPaymentTransaction(t);
    const QString receipt = t.receiptNo.value_or(QString());
    auto reload = [&] {
        if (refresh)
            refresh();
    };
    if (key == QLatin1String("view_edit") || key == QLatin1String("edit")) {
        if (!payment) {
            host.showError(loc("txnEditUnavailable"));
            co_return;
        }
        const qint64 direction = directionOf(t);
        auto editing = host.showCreatePaymentDialog(direction, t, party, std::nullopt, std::nullopt);
        const bool saved = co_await std::move(editing);
        if (saved) {
            co_await host.wait(300);
            reload();
        }
        reload();
    } else if (key == QLatin1String("print") || key == QLatin1String("download_pdf")) {
        const bool print = key == QLatin1String("print");
        if (!payment && print)
            host.showError(loc("txnPrintUnavailable"));
        else if (!payment)
            host.showError(loc("txnDownloadUnavailable"));
        else {
            const qint64 direction = directionOf(t);
            auto downloading = host.downloadPaymentPdf(t, direction, print);
            co_await std::move(downloading);
        }
    } else if (key == QLatin1String("delete")) {
        if (payment) {
            const QString number = receipt.isEmpty() ? QStringLiteral("N/A") : receipt;
            const QString title = loc("txnDeletePaymentTitle");
            const QString message = locFormat("txnDeletePaymentMessage", {number});
            if (co_await host.confirmDelete(title, message)) {
                const QString id = t.id.value_or(QString());
                auto deleting = host.deletePayment(id);
                co_await std::move(deleting);
                reload();
            }
        } else {
            const QString title = loc("delete");
            const QString message = QStringLiteral("Are you sure you want to delete this transaction?");
            auto asking = host.confirmDelete(title, message);
            if (co_await std::move(asking)) {
                host.showError(loc("txnDeleteUnavailable"));
                reload();
            }
        }
    } else if (key == QLatin1String("payment_history")) {
        if (!party)
            co_return;
        if (t.purchaseId && !t.purchaseId->isEmpty())
            co_await host.showPaymentHistoryDialog(party->name, t.purchaseId, std::nullopt);
        else if (t.saleId && !t.saleId->isEmpty())
            co_await host.showPaymentHistoryDialog(party->name, std::nullopt, t.saleId);
    } else if (key == QLatin1String("make_payment")) {
        if (!party) {
            host.showError(loc("txnPartyUnavailable"));
            co_return;
        }
        const qint64 paymentOut = code(PaymentDirection::paymentOut);
        if (co_await host.showCreatePaymentDialog(paymentOut, std::nullopt, party, t.purchaseId, std::nullopt)) {
            co_await host.wait(500);
            reload();
        }
    } else if (key == QLatin1String("view")) {
        {
        const QString text = locFormat("txnViewTransaction", {receipt});
        host.showSuccess(text);
    }
    } else if (key == QLatin1String("duplicate")) {
        {
        const QString text = locFormat("txnDuplicate", {receipt});
        host.showSuccess(text);
    }
    } else if (key == QLatin1String("return")) {
        {
        const QString text = locFormat("txnReturn", {receipt});
        host.showSuccess(text);
    }
    } else if (key == QLatin1String("convert_to_bill")) {
        {
        const QString text = locFormat("txnConvertToBill", {receipt});
        host.showSuccess(text);
    }
    } else {
        const QString text = locFormat("txnUnknownAction", {key});
        host.showError(text);
    }
}
