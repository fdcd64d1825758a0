#include "cheque_commands.h"
#include "composition/money_holders.h"

#include "cubit/cheque/cheque_cubit.h"
#include "repositories/cheque_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "composition/service_locator.h"
#include "services/staff_permission_service.h"

#include <memory>
#include <variant>

namespace {

using Json = nlohmann::ordered_json;

struct StatusName {
    const char* name;
    ChequeStatus status;
};
constexpr StatusName kStatuses[] = {
    {"pending", ChequeStatus::pending},
    {"deposited", ChequeStatus::deposited},
    {"bounced", ChequeStatus::bounced},
};

const char* statusName(qint64 status)
{
    for (const StatusName& s : kStatuses)
        if (status == code(s.status))
            return s.name;
    return "unknown";
}

std::optional<qint64> statusOf(const QString& name)
{
    for (const StatusName& s : kStatuses)
        if (name == QLatin1String(s.name))
            return code(s.status);
    return std::nullopt;
}

Json chequeJson(const ChequeListItem& item)
{
    const ChequeModel& c = item.cheque;
    Json out{{"id", c.id.value_or(QString()).toStdString()},
             {"cheque_no", c.chequeNo.toStdString()},
             {"amount", c.amount},
             {"status", statusName(c.chequeStatus)},
             {"party", item.partyName.toStdString()},
             {"direction", item.transactionType == TransactionDirection::credit ? "in" : "out"}};
    if (const auto line = getIt().get<TransactionPaymentRepository>()->getById(c.transactionPaymentId))
        out["payment_id"] = line->transactionId.toStdString();
    if (!c.accountId.isEmpty())
        out["account_id"] = c.accountId.toStdString();
    return out;
}

// The loaded list of the holder, or the failure it published.
const std::vector<ChequeListItem>& loadedRows(const ChequeCubit& cubit)
{
    if (const auto* error = std::get_if<ChequeError>(&cubit.state()))
        throw std::runtime_error(error->message.toStdString());
    static const std::vector<ChequeListItem> none;
    const auto* loaded = std::get_if<ChequeLoaded>(&cubit.state());
    return loaded ? loaded->cheques : none;
}

// The cheque screen's right for acting on a cheque: payments in for one received, out for one issued.
QCoro::Task<bool> mayChange(const ChequeListItem& item)
{
    if (!getIt().isRegistered<StaffPermissionService>())
        co_return true;
    auto service = getIt().get<StaffPermissionService>();
    auto loading = service->initialize();
    co_await std::move(loading);
    const QString key = item.transactionType == TransactionDirection::credit ? QStringLiteral("payments_in") : QStringLiteral("payments_out");
    co_return service->isOwner() || service->hasModulePermissionByKey(key);
}

} // namespace

namespace cheque_commands {

bool handles(const QString& name)
{
    return name == QLatin1String("list-cheques") || name == QLatin1String("set-cheque-status");
}

QCoro::Task<Json> run(DeviceCommand command)
{
    auto cubit = std::shared_ptr<ChequeCubit>(makeChequeCubit(getIt()));
    auto loading = cubit->loadCheques();
    co_await std::move(loading);
    const std::vector<ChequeListItem> rows = loadedRows(*cubit);
    if (command.name == QLatin1String("list-cheques")) {
        Json list = Json::array();
        for (const auto& item : rows)
            list.push_back(chequeJson(item));
        cubit->close();
        co_return Json{{"ok", true}, {"cheques", list}};
    }
    const QString id = command.arguments.value(0);
    const auto status = statusOf(command.arguments.value(1));
    if (id.isEmpty() || !status)
        throw DeviceCommandError("set-cheque-status needs <cheque id> pending|bounced|deposited [account id]");
    const ChequeListItem* item = nullptr;
    for (const auto& r : rows)
        if (r.cheque.id == id)
            item = &r;
    if (!item)
        throw DeviceCommandError("No cheque " + id.toStdString());
    const ChequeListItem chosen = *item;
    auto allowed = mayChange(chosen);
    if (!co_await std::move(allowed)) {
        cubit->close();
        co_return Json{{"ok", false}, {"error", loc("msNoPermission").toStdString()}};
    }
    // The refusal is published before the list is published again.
    QString refusal;
    QObject::connect(cubit.get(), &CubitBase::changed, cubit.get(), [&refusal, c = cubit.get()] {
        if (const auto* error = std::get_if<ChequeError>(&c->state()))
            refusal = error->message;
    });
    bool stored = false;
    if (*status == code(ChequeStatus::deposited)) {
        const QString account = command.arguments.value(2);
        if (account.isEmpty())
            throw DeviceCommandError("a deposit needs the account id");
        auto transfer = cubit->transferCheque(account, id, std::nullopt, QDateTime::currentDateTimeUtc());
        stored = co_await std::move(transfer);
    } else {
        auto change = cubit->updateChequeStatus(id, *status);
        stored = co_await std::move(change);
    }
    Json out{{"ok", stored}};
    if (!stored)
        out["error"] = refusal.isEmpty() ? std::string("The cheque was not changed") : refusal.toStdString();
    if (const auto* loaded = std::get_if<ChequeLoaded>(&cubit->state()))
        for (const auto& r : loaded->cheques)
            if (r.cheque.id == id)
                out["cheque"] = chequeJson(r);
    cubit->close();
    co_return out;
}

QString usage()
{
    return QStringLiteral(
        "  list-cheques                       the cheques as the cheque screen lists them\n"
        "  set-cheque-status <cheque id> pending|bounced|deposited [account id]\n"
        "                                     change a cheque's status as the cheque screen does\n"
        "                                     (a deposit goes into the given bank or cash account)\n");
}

} // namespace cheque_commands
