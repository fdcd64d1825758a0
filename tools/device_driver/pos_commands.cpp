#include "pos_commands.h"
#include "command_output.h"

#include "cubit/pos/pos_cubit.h"
#include "cubit/pos_terminal/pos_terminal_cubit.h"
#include "repositories/account_repository_pos_extension.h"
#include "repositories/item_repository.h"
#include "repositories/party_repository.h"
#include "repositories/pos_terminal_repository.h"
#include "repositories/pos_terminal_session_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/unit_repository.h"
#include "composition/service_locator.h"
#include "platform/device_info_service.h"
#include "session/session_manager.h"
#include "utils/amounts/amount_text.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;


QString str(const Json& j, const char* key, const QString& fallback = {})
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
}

std::optional<double> num(const Json& j, const char* key)
{
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

double amountArgument(const QString& value, const char* what)
{
    // Read as the counter reads what a cashier types.
    const auto v = amounts::readNumber(value);
    if (!v)
        throw DeviceCommandError(std::string("Unreadable ") + what + ": " + text(value));
    return *v;
}

Json terminalJson(const PosTerminalModel& t)
{
    return t.toJson();
}

Json sessionJson(const PosTerminalSessionModel& s)
{
    return s.toJson();
}

QString companyId()
{
    const auto id = SessionManager::getCompanyId();
    if (!id || id->isEmpty())
        throw DeviceCommandError("No company in the session");
    return *id;
}

QString stateMessage(const PosTerminalState& state)
{
    if (const auto* e = std::get_if<PosTerminalError>(&state))
        return e->message;
    return {};
}

QCoro::Task<Json> terminalCommand(DeviceCommand command)
{
    const QString action = command.arguments.value(0);
    auto cubit = getIt().create<PosTerminalCubit>();
    std::vector<PosTerminalState> states;
    QObject::connect(cubit.get(), &CubitBase::changed, cubit.get(), [&] { states.push_back(cubit->state()); });
    auto errorOf = [&]() -> QString {
        for (const auto& s : states)
            if (const QString m = stateMessage(s); !m.isEmpty())
                return m;
        return {};
    };
    if (action == QLatin1String("add")) {
        const QString name = command.arguments.value(1);
        const QString warehouse = command.arguments.value(2);
        if (name.isEmpty() || warehouse.isEmpty())
            throw DeviceCommandError("pos-terminal add <name> <warehouse> [location] [default]");
        const bool isDefault = command.arguments.contains(QStringLiteral("default"));
        const QString location = command.arguments.value(3) == QLatin1String("default") ? QString() : command.arguments.value(3);
        auto task = cubit->createTerminal(companyId(), name, warehouse, location.isEmpty() ? std::nullopt : std::optional<QString>(location),
                                          std::nullopt, true, isDefault);
        co_await task;
        for (const auto& s : states)
            if (const auto* created = std::get_if<PosTerminalCreated>(&s)) {
                const auto stored = getIt().get<PosTerminalRepository>()->getById(created->terminal.id.value_or(QString()));
                co_return Json{{"ok", true}, {"terminal", terminalJson(stored.value_or(created->terminal))}};
            }
        co_return Json{{"ok", false}, {"error", text(errorOf())}};
    }
    if (action == QLatin1String("edit")) {
        const QString id = command.arguments.value(1);
        const auto current = cubit->getTerminalById(id);
        if (!current)
            throw DeviceCommandError("Unknown terminal: " + text(id));
        const QString name = command.arguments.value(2, current->name);
        const QString warehouse = command.arguments.value(3, current->warehouseId);
        std::optional<QString> location;
        if (command.arguments.size() > 4)
            location = command.arguments.value(4);
        auto task = cubit->updateTerminal(id, name, warehouse, location, std::nullopt, current->isActive,
                                          command.arguments.contains(QStringLiteral("default")) || current->isDefault);
        co_await task;
        for (const auto& s : states)
            if (std::holds_alternative<PosTerminalUpdated>(s))
                co_return Json{{"ok", true}, {"terminal", terminalJson(*getIt().get<PosTerminalRepository>()->getById(id))}};
        co_return Json{{"ok", false}, {"error", text(errorOf())}};
    }
    if (action == QLatin1String("delete")) {
        const QString id = command.arguments.value(1);
        auto task = cubit->deleteTerminal(id);
        co_await task;
        for (const auto& s : states)
            if (std::holds_alternative<PosTerminalDeleted>(s))
                co_return Json{{"ok", true}, {"id", text(id)}};
        co_return Json{{"ok", false}, {"error", text(errorOf())}};
    }
    if (action == QLatin1String("list")) {
        auto task = cubit->loadTerminals();
        co_await task;
        const auto* loaded = std::get_if<PosTerminalLoaded>(&cubit->state());
        if (!loaded)
            co_return Json{{"ok", false}, {"error", text(errorOf())}};
        Json list = Json::array();
        for (const auto& t : loaded->terminals) {
            Json j = terminalJson(t);
            j["occupied"] = loaded->isOccupied(t.id.value_or(QString()));
            list.push_back(j);
        }
        Json own = loaded->ownSession ? sessionJson(*loaded->ownSession) : Json();
        co_return Json{{"ok", true},
                       {"terminals", list},
                       {"default", loaded->defaultTerminal ? Json(text(loaded->defaultTerminal->id.value_or(QString()))) : Json()},
                       {"own_session", own}};
    }
    throw DeviceCommandError("pos-terminal add|edit|delete|list");
}

QCoro::Task<Json> openSession(DeviceCommand command)
{
    const QString terminal = command.arguments.value(0);
    if (terminal.isEmpty() || command.arguments.size() < 2)
        throw DeviceCommandError("pos-open-session <terminal> <cash>");
    const double cash = amountArgument(command.arguments.value(1), "opening cash");
    auto cubit = getIt().create<PosTerminalCubit>();
    bool accepted = false;
    auto task = cubit->startSession(terminal, cash, [&] { accepted = true; });
    const auto result = co_await task;
    // A refusal before anything was stored (the terminal in use, no right, offline) sent and
    // queued nothing: it is a refusal, whatever the untouched send result says.
    const char* outcome = !result.started || result.sync.outcome == SessionSyncOutcome::refused ? "refused"
                          : result.sync.outcome == SessionSyncOutcome::accepted                ? "accepted"
                                                                                               : "queued";
    Json out{{"ok", result.started && accepted}, {"accepted", accepted}, {"outcome", outcome}};
    if (!result.message.isEmpty())
        out["error"] = text(result.message);
    if (result.session)
        out["session"] = sessionJson(getIt().get<PosTerminalSessionRepository>()->getById(result.session->id).value_or(*result.session));
    co_return out;
}

// One cart, checked out on a PosCubit of its own.
QCoro::Task<Json> checkoutCart(Json cart, QString warehouse, std::optional<QString> terminal)
{
    auto pos = std::shared_ptr<PosCubit>(getIt().create<PosCubit>());
    auto init = pos->initialize(warehouse);
    co_await init;
    if (!std::holds_alternative<PosLoaded>(pos->state())) {
        const auto* e = std::get_if<PosError>(&pos->state());
        co_return Json{{"ok", false}, {"error", e ? text(e->message) : "the POS did not load"}};
    }
    auto items = getIt().get<ItemRepository>();
    for (const auto& line : cart.value("lines", Json::array())) {
        const QString itemId = str(line, "item");
        auto item = items->getSingleItem(itemId);
        if (!item) {
            // A code may be given instead of an id.
            auto scan = pos->scanBarcode(itemId);
            if (!co_await scan)
                co_return Json{{"ok", false}, {"error", "Unknown item: " + text(itemId)}};
            item = std::get<PosLoaded>(pos->state()).cartItems.back().item;
        } else {
            ItemWithRelational r;
            r.item = *item;
            auto add = pos->addToCart(r);
            co_await add;
        }
        const QString id = item->id;
        if (const QString unit = str(line, "unit"); !unit.isEmpty()) {
            const auto u = getIt().get<UnitRepository>()->getUnitById(unit);
            if (!u)
                co_return Json{{"ok", false}, {"error", "Unknown unit: " + text(unit)}};
            auto change = pos->updateCartItemUnit(id, *u);
            co_await change;
        }
        if (const auto price = num(line, "price"); price && !pos->updateCartItemPrice(id, *price))
            co_return Json{{"ok", false}, {"error", "Price of " + text(item->name) + " must be a number of 0 or more"}};
        const double discount = num(line, "discount").value_or(0);
        const double percent = num(line, "discount_percent").value_or(0);
        if ((discount != 0 || percent != 0) && !pos->updateCartItemDiscount(id, discount, percent))
            co_return Json{{"ok", false}, {"error", "Discount of " + text(item->name) + " is not valid"}};
        if (const auto q = num(line, "quantity"))
            pos->setCartItemQuantity(id, *q);
    }
    if (const QString customer = str(cart, "customer"); !customer.isEmpty()) {
        const auto party = getIt().get<PartyRepository>()->getById(customer);
        if (!party)
            co_return Json{{"ok", false}, {"error", "Unknown customer: " + text(customer)}};
        pos->selectCustomer(*party);
    }
    const PosLoaded before = std::get<PosLoaded>(pos->state());
    const QString mode = str(cart, "payment", QStringLiteral("cash"));
    TransactionPaymentModel payment;
    payment.paymentType = mode == QLatin1String("upi") ? 3 : 1;
    const QString company = companyId();
    auto accounts = getIt().get<AccountRepositoryPosExtension>();
    const auto account = payment.paymentType == 1 ? accounts->getDefaultCashAccount(company) : accounts->getDefaultBankAccount(company);
    if (account)
        payment.accountId = account->id;
    payment.amount = num(cart, "amount").value_or(before.grandTotal());
    payment.paymentDate = QDateTime::currentDateTimeUtc();
    payment.createdAt = payment.paymentDate;
    std::vector<PosState> states;
    QObject::connect(pos.get(), &CubitBase::changed, pos.get(), [&] { states.push_back(pos->state()); });
    auto pay = pos->processPayment(warehouse, payment, false, false, terminal);
    co_await pay;
    for (const auto& s : states) {
        if (const auto* ok = std::get_if<PosPaymentSuccess>(&s)) {
            const auto sale = getIt().get<SaleRepository>()->getById(ok->saleId);
            co_return Json{{"ok", true},
                           {"sale_id", text(ok->saleId)},
                           {"order_no", sale && sale->orderNo ? Json(text(*sale->orderNo)) : Json()},
                           {"total", before.grandTotal()},
                           {"tax", before.totalTax()},
                           {"discount", before.totalDiscount()}};
        }
        if (const auto* e = std::get_if<PosError>(&s))
            co_return Json{{"ok", false}, {"error", text(e->message)}};
    }
    co_return Json{{"ok", false}, {"error", "the checkout did not finish"}};
}

QCoro::Task<Json> checkout(DeviceCommand command)
{
    const Json description = Json::parse(command.arguments.value(0).toStdString(), nullptr, false);
    if (!description.is_object())
        throw DeviceCommandError("pos-checkout '<json>': {\"terminal\", \"warehouse\", \"carts\": [{\"lines\": [...], \"payment\": \"cash\"|\"upi\"}]}");
    std::optional<QString> terminal;
    if (const QString t = str(description, "terminal"); !t.isEmpty())
        terminal = t;
    QString warehouse = str(description, "warehouse");
    if (warehouse.isEmpty() && terminal)
        if (const auto t = getIt().get<PosTerminalRepository>()->getById(*terminal))
            warehouse = t->warehouseId;
    if (warehouse.isEmpty())
        throw DeviceCommandError("pos-checkout needs a warehouse or a terminal");
    Json carts = description.contains("carts") ? description["carts"] : Json::array({description});
    // Every cart starts before any finishes: they overlap as bills in several tabs do.
    std::vector<QCoro::Task<Json>> running;
    for (const auto& cart : carts)
        running.push_back(checkoutCart(cart, warehouse, terminal));
    Json results = Json::array();
    bool allOk = true;
    for (auto& task : running) {
        Json r = co_await std::move(task);
        allOk = allOk && r.value("ok", false);
        results.push_back(r);
    }
    Json out{{"ok", allOk}, {"carts", results}};
    if (terminal)
        if (const auto s = getIt().get<PosTerminalSessionRepository>()->getActiveSession(*terminal))
            out["session"] = sessionJson(*s);
    co_return out;
}

QCoro::Task<Json> closeSession(DeviceCommand command)
{
    const QString terminal = command.arguments.value(0);
    if (terminal.isEmpty() || command.arguments.size() < 2)
        throw DeviceCommandError("pos-close-session <terminal> <cash> [notes]");
    const double cash = amountArgument(command.arguments.value(1), "counted cash");
    std::optional<QString> notes;
    if (command.arguments.size() > 2)
        notes = command.arguments.mid(2).join(QLatin1Char(' '));
    auto pos = getIt().create<PosCubit>();
    bool accepted = false;
    auto task = pos->closeSession(terminal, cash, notes, [&] { accepted = true; });
    const auto result = co_await task;
    Json out{{"ok", result.closed}, {"accepted", accepted}};
    if (!result.message.isEmpty())
        out["error"] = text(result.message);
    if (result.session) {
        const auto stored = getIt().get<PosTerminalSessionRepository>()->getById(result.session->id);
        out["session"] = sessionJson(stored.value_or(*result.session));
    }
    co_return out;
}

Json showSession(const DeviceCommand& command)
{
    const QString terminal = command.arguments.value(0);
    if (terminal.isEmpty())
        throw DeviceCommandError("show-session <terminal>");
    auto sessions = getIt().get<PosTerminalSessionRepository>();
    const auto active = sessions->getActiveSession(terminal);
    Json out{{"ok", true}, {"active", active.has_value()}, {"session", active ? sessionJson(*active) : Json()}};
    out["device_id"] = text(getIt().get<DeviceInfoService>()->getDeviceId());
    Json occupied = Json::array();
    for (const auto& id : sessions->getActiveTerminalIds())
        occupied.push_back(text(id));
    out["occupied_terminals"] = occupied;
    return out;
}

} // namespace

bool isPosCommand(const QString& name)
{
    return name == QLatin1String("pos-terminal") || name == QLatin1String("pos-open-session") || name == QLatin1String("pos-checkout")
        || name == QLatin1String("pos-close-session") || name == QLatin1String("show-session");
}

QCoro::Task<Json> runPosCommand(DeviceCommand command)
{
    static const std::map<QString, QCoro::Task<Json> (*)(DeviceCommand)> runners = {
        {QStringLiteral("pos-terminal"), &terminalCommand},
        {QStringLiteral("pos-open-session"), &openSession},
        {QStringLiteral("pos-checkout"), &checkout},
        {QStringLiteral("pos-close-session"), &closeSession},
    };
    if (const auto runner = runners.find(command.name); runner != runners.end()) {
        auto task = runner->second(std::move(command));
        co_return co_await std::move(task);
    }
    co_return showSession(command);
}

QString posCommandUsage()
{
    return QStringLiteral("  pos-terminal add <name> <warehouse> [location] [default]   create a POS terminal and send it\n"
                          "  pos-terminal edit <id> [name] [warehouse] [location]        change a terminal and send it\n"
                          "  pos-terminal delete <id>                 delete a terminal without an open session\n"
                          "  pos-terminal list                        the terminals after the company-data pull, with occupancy\n"
                          "  pos-open-session <terminal> <cash>       open a cash session here and have the server accept it\n"
                          "  pos-checkout '<json>'                    check out carts ({\"terminal\",\"carts\":[{\"lines\":[{\"item\",\"quantity\",\"unit\",\"price\",\"discount\"}],\"payment\":\"cash|upi\"}]}) together\n"
                          "  pos-close-session <terminal> <cash> [notes] close this device's session against the counted cash\n"
                          "  show-session <terminal>                  the terminal's active session\n");
}
