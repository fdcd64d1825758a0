/*
 * Runs the commands that create, edit, delete and show a payment, each answering with one JSON
 * object. formOf() turns the JSON description into a PaymentForm, a PaymentCubit carries out the
 * change, and outcome() reads the cubit's final state, so it must be called after the task has
 * been awaited. Showing a payment bypasses the cubit and reads the repositories directly.
 */
#include "payment_commands.h"
#include "composition/money_holders.h"

#include "cubit/payment/payment_cubit.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "composition/service_locator.h"

#include <memory>
#include <variant>

namespace {

using Json = nlohmann::ordered_json;

// A member that is not a text reads as if it were absent: {"receipt": 12} gives an empty receipt,
// with no error.
QString textOf(const Json& d, const char* key)
{
    return d.contains(key) && d[key].is_string() ? QString::fromStdString(d[key].get<std::string>()) : QString();
}

PaymentForm formOf(const QString& text)
{
    // With exceptions switched off, malformed text gives a discarded value, which is no object, so
    // it ends in the same error as an array or a number.
    const Json d = Json::parse(text.toStdString(), nullptr, false);
    if (!d.is_object())
        throw DeviceCommandError("the payment description is not a JSON object");
    PaymentForm form;
    // Only the exact text "out" gives type 2; an absent direction or any other text gives 1.
    form.paymentType = textOf(d, "direction") == QLatin1String("out") ? 2 : 1;
    form.partyId = textOf(d, "party");
    form.amount = d.value("amount", 0.0);
    form.accountId = textOf(d, "account");
    form.receiptNo = textOf(d, "receipt");
    form.links = d.contains("links") && d["links"].is_array() ? d["links"] : Json::array();
    // The form's date (yyyy-MM-dd, the start of that day as the date field gives it).
    if (const QString day = textOf(d, "date"); !day.isEmpty()) {
        const QDate date = QDate::fromString(day, Qt::ISODate);
        if (!date.isValid())
            throw DeviceCommandError("the payment date is not yyyy-MM-dd: " + day.toStdString());
        form.paymentDate = date.startOfDay();
    }
    // Paid by cheque: the form's cheque mode with its number, dated as the payment.
    if (const QString cheque = textOf(d, "cheque"); !cheque.isEmpty()) {
        // This block has to follow the date's: with "date" 2024-03-05 the cheque is dated at the
        // start of that day, without a date at the current moment.
        form.paymentMode = code(PaymentLineType::cheque);
        form.chequeNo = cheque;
        form.chequeDate = form.paymentDate.value_or(QDateTime::currentDateTime());
    }
    return form;
}

// The outcome the cubit published: the stored payment, or its refusal.
Json outcome(const PaymentCubit& cubit, const std::optional<QString>& id)
{
    // The error state is tested first, so a refused change never reports a payment even when an id
    // was found. A deletion passes no id and answers with "ok" alone.
    if (const auto* error = std::get_if<PaymentError>(&cubit.state()))
        return Json{{"ok", false}, {"error", error->message.toStdString()}};
    Json out{{"ok", true}};
    if (id)
        if (const auto stored = getIt().get<TransactionRepository>()->getById(*id))
            out["payment"] = stored->toJson();
    return out;
}

} // namespace

namespace payment_commands {

bool handles(const QString& name)
{
    return name == QLatin1String("create-payment") || name == QLatin1String("edit-payment") || name == QLatin1String("delete-payment")
           || name == QLatin1String("show-payment");
}

QCoro::Task<Json> run(DeviceCommand command)
{
    auto cubit = std::shared_ptr<PaymentCubit>(makePaymentCubit(getIt()));
    if (command.name == QLatin1String("create-payment")) {
        const PaymentForm form = formOf(command.arguments.value(0));
        const QString receipt = form.receiptNo;
        // The form is a local of this coroutine and so outlives the awaited task.
        auto task = cubit->createPayment(form);
        co_await std::move(task);
        std::optional<QString> id;
        // The new id is looked up afterwards by party, receipt number and direction. When several
        // payments match, the last one listed is reported.
        for (const auto& t : getIt().get<TransactionRepository>()->listByParty(form.partyId))
            if (t.receiptNo == receipt && t.transactionType == form.paymentType)
                id = t.id;
        co_return outcome(*cubit, id);
    }
    const QString id = command.arguments.value(0);
    if (id.isEmpty())
        throw DeviceCommandError(command.name.toStdString() + " needs a payment id");
    if (command.name == QLatin1String("show-payment")) {
        // The stored payment (its unused balance among its members) and its live payment lines,
        // the link halves on it among them.
        const auto stored = getIt().get<TransactionRepository>()->getById(id);
        if (!stored)
            throw DeviceCommandError("No payment " + id.toStdString());
        Json lines = Json::array();
        for (const auto& line : getIt().get<TransactionPaymentRepository>()->listByTransaction(id))
            lines.push_back(line.toJson());
        Json payment = stored->toJson();
        payment["version"] = getIt().get<TransactionRepository>()->versionOf(id);
        co_return Json{{"ok", true}, {"payment", payment}, {"lines", lines}};
    }
    if (command.name == QLatin1String("edit-payment")) {
        // The form is built from the new description alone: a member left out takes formOf's
        // default, so omitting "amount" passes 0.0 and not the stored amount.
        const PaymentForm form = formOf(command.arguments.value(1));
        auto task = cubit->updatePayment(id, form);
        co_await std::move(task);
        co_return outcome(*cubit, id);
    }
    // Every name not matched above ends here as a deletion, so a name added to handles() needs its
    // own branch before this line.
    auto task = cubit->deletePayment(id);
    co_await std::move(task);
    co_return outcome(*cubit, std::nullopt);
}

QString usage()
{
    return QStringLiteral(
        "  create-payment '<json>'            save a payment in or out as the payment screen does:\n"
        "                                     {\"direction\": \"in\"|\"out\", \"party\", \"amount\", \"account\",\n"
        "                                      \"receipt\", \"date\": \"yyyy-MM-dd\", \"cheque\": <number>,\n"
        "                                      \"links\": [{\"transactionId\", \"amount\"}]}\n"
        "  edit-payment <id> '<json>'         store the description over the stored payment\n"
        "  delete-payment <id>                delete a payment and undo its effects\n"
        "  show-payment <id>                  the stored payment (with its version) and its live payment lines\n");
}

} // namespace payment_commands
