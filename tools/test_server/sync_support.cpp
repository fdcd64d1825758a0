#include "test_server/sync_support.h"

#include "utils/bounded_json_wire.h"


namespace testserver::sync_support {

namespace {

const Resource kResources[] = {
    {"/units", "unit", "unit", "unitUpdated", "unit"},
    {"/categories", "category", "category", "categoryUpdated", "category"},
    {"/warehouses", "warehouse", "warehouse", "warehouseUpdated", "warehouse"},
    {"/unit-conversations", "unit_conversation", "unit_conversation", "unitConversationUpdated", nullptr},
    {"/products", "item", "item", "productUpdated", "product"},
    {"/stock-transaction", "stock_transaction", "stock_transaction", "stockUpdated", nullptr},
    {"/batches", "batch", nullptr, "batchesUpdated", nullptr},
    {"/party-groups", "party_group", "group", "partyGroupUpdated", "party_group"},
    {"/parties", "party", "party", "partyUpdated", "party"},
    {"/purchases", "purchase", nullptr, "purchaseUpdated", "purchase"},
    {"/sales", "sale", nullptr, "saleUpdated", "sale"},
    {"/payments", "transaction", nullptr, "transactionUpdated", "payment"},
    {"/cheques", "cheque", "cheque", "chequeUpdated", nullptr},
    {"/accounts", "account", "account", "accountUpdated", "account"},
    {"/companies", "company", nullptr, nullptr, nullptr},
    {"/stock-internal-transfers", "stock_internal_transfer", nullptr, "stockInternalUpdated", nullptr},
    {"/prefix-settings", "prefix_settings", "prefix_settings", "prefixUpdated", nullptr},
    {"/settings", "template_settings", nullptr, "settingsUpdated", nullptr},
    {"/expenses", "expense", "expense", "expenseUpdated", "expense"},
    {"/expense-categories", "expense_category", "expense_category", "expenseCategoryUpdated", nullptr},
    {"/recurring-expenses", "recurring_expense", "recurring_expense", "recurringExpenseUpdated", "recurring_expense"},
    {"/roles", "role", "role", "rolesUpdated", nullptr},
    {"/staffs", "staff", "staff", "staffsUpdated", nullptr},
    {"/pos-terminals", "pos_terminal", "pos_terminal", "posTerminalUpdated", nullptr},
    {"/pos-terminal-sessions", "pos_terminal_session", "pos_terminal_session", "posTerminalSessionUpdate", nullptr},
};

} // namespace

std::span<const Resource> resources()
{
    return kResources;
}

QString text(const ordered_json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_null())
        return {};
    return QString::fromStdString(v.dump());
}

ordered_json member(const ordered_json& o, const char* key)
{
    if (!o.is_object())
        return nullptr;
    auto it = o.find(key);
    return it == o.end() ? ordered_json() : *it;
}

std::optional<qint64> versionOf(const ordered_json& v)
{
    return wire_json::wholeNumber(v);
}

ordered_json bodyOf(const ServerRequest& r)
{
    // The body was decoded with a nesting limit (TestServer::dispatch), so copying it is safe.
    return r.json && r.json->is_object() ? *r.json : ordered_json::object();
}

ServerReply invalid(const char* key, const QString& message)
{
    return ServerReply::failure(422, QStringLiteral("The given data was invalid."),
                                ordered_json{{key, ordered_json::array({message.toStdString()})}});
}

ServerReply otherCompany()
{
    return ServerReply::failure(403, QStringLiteral("This record belongs to another company."));
}

std::optional<ServerReply> checkRecord(const ordered_json& record, const AuthContext& auth)
{
    if (!record.is_object())
        return invalid("id", QStringLiteral("The record must be an object."));
    const ordered_json id = member(record, "id");
    if (id.is_null() || (id.is_string() && id.get<std::string>().empty()))
        return invalid("id", QStringLiteral("The id is required."));
    if (!id.is_string() && !id.is_number_integer())
        return invalid("id", QStringLiteral("The id must be a string."));
    const ordered_json version = member(record, "version");
    if (!version.is_null() && !version.is_number_integer())
        return invalid("version", QStringLiteral("The version must be an integer."));
    const ordered_json company = member(record, "company_id");
    if (!company.is_null() && !company.is_string())
        return invalid("company_id", QStringLiteral("The company id must be a string."));
    if (company.is_string() && !company.get<std::string>().empty() && QString::fromStdString(company.get<std::string>()) != auth.companyId)
        return otherCompany();
    return std::nullopt;
}

const Resource* resourceOfType(const QString& type)
{
    for (const auto& res : kResources)
        if (type == QLatin1String(res.type))
            return &res;
    return nullptr;
}

const Resource* resourceOfConflict(const QString& conflictType)
{
    for (const auto& res : kResources)
        if (res.conflictType && conflictType == QLatin1String(res.conflictType))
            return &res;
    return resourceOfType(conflictType);
}

bool devicesKeepVersionOne(const QString& type)
{
    static const QStringList kTypes = {QStringLiteral("transaction"), QStringLiteral("transaction_payment"),
                                       QStringLiteral("account_transaction"), QStringLiteral("stock_transaction"),
                                       QStringLiteral("warehouses_item")};
    return kTypes.contains(type);
}

bool isUnseenTombstone(const ServerStore::Record& r)
{
    return r.deletedAt && member(r.data, kUnseenTombstone) == true;
}

} // namespace testserver::sync_support
