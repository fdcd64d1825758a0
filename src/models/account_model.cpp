#include "models/account_model.h"

#include "api/bounded_json.h"

namespace jr = json_rules;

namespace {

std::optional<OrderedJson> readDetails(const OrderedJson& j)
{
    if (jr::isAbsent(j, "details")) return std::nullopt;
    const OrderedJson& v = j.at("details");
    if (v.is_object()) return v;
    if (v.is_string()) {
        // The text came from the server: it is read like any answer, within the depth and size limits.
        std::optional<OrderedJson> decoded = bounded_json::parse(v.get<std::string>());
        if (decoded && decoded->is_object()) return decoded;
        throw JsonReadError(JsonReadError::Kind::Format, "details", "JSON key 'details' is not the text of an object");
    }
    throw JsonReadError(JsonReadError::Kind::Type, "details",
                        std::string("JSON key 'details' holds ") + v.type_name() + ", expected an object");
}

}  // namespace

std::optional<QString> AccountModel::detailsKey() const
{
    if (!details) return std::nullopt;
    // nlohmann::json keeps object keys sorted, so the text is independent of key order.
    return QString::fromStdString(nlohmann::json(*details).dump());
}

AccountModel AccountModel::fromJson(const OrderedJson& j)
{
    AccountModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.type = jr::integer(j, "type", 1);
    m.name = jr::text(j, "name");
    m.openingBalance = jr::real(j, "opening_balance");
    m.initialBalanceDate = jr::requiredDateTime(j, "initial_balance_date");
    m.currentBalance = jr::real(j, "current_balance");
    m.details = readDetails(j);
    m.isDefault = jr::flag(j, "is_default");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.version = jr::truncatedInteger(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.isSynced = jr::flag(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson AccountModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["type"] = type;
    j["name"] = name.toStdString();
    j["opening_balance"] = openingBalance;
    j["initial_balance_date"] = jr::dateTimeValue(initialBalanceDate);
    j["current_balance"] = currentBalance;
    j["details"] = details ? OrderedJson(details->dump()) : OrderedJson(nullptr);
    j["is_default"] = isDefault ? 1 : 0;
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["is_synced"] = isSynced ? 1 : 0;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

AccountModel AccountModel::copyWith(const Patch& p) const
{
    AccountModel m = *this;
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.isDefault, p.isDefault);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.version, p.version);
    applyPatch(m.isSynced, p.isSynced);
    return m;
}

AccountTransactionModel AccountTransactionModel::fromJson(const OrderedJson& j)
{
    AccountTransactionModel m;
    m.id = jr::optText(j, "id");
    m.accountId = jr::text(j, "account_id");
    m.date = jr::requiredDateTime(j, "date");
    m.type = jr::integer(j, "type", 1);
    m.amount = jr::real(j, "amount");
    m.isOpeningBalance = jr::integer(j, "is_opening_balance", 1);
    m.narration = jr::optText(j, "narration");
    m.transactionId = jr::optText(j, "transaction_id");
    m.isSynced = jr::integer(j, "is_synced", 1);
    m.createdBy = jr::text(j, "created_by");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson AccountTransactionModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["account_id"] = accountId.toStdString();
    j["date"] = jr::dateTimeValue(date);
    j["type"] = type;
    j["amount"] = amount;
    j["is_opening_balance"] = isOpeningBalance;
    j["narration"] = jr::textValue(narration);
    j["transaction_id"] = jr::textValue(transactionId);
    j["is_synced"] = isSynced;
    j["created_by"] = createdBy.toStdString();
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

AccountTransactionModel AccountTransactionModel::copyWith(const Patch& p) const
{
    AccountTransactionModel m = *this;
    applyPatch(m.accountId, p.accountId);
    applyPatch(m.amount, p.amount);
    applyPatch(m.date, p.date);
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.isOpeningBalance, p.isOpeningBalance);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.narration, p.narration);
    applyPatch(m.transactionId, p.transactionId);
    applyPatch(m.type, p.type);
    applyPatch(m.updatedAt, p.updatedAt);
    return m;
}

ChequeModel ChequeModel::fromJson(const OrderedJson& j)
{
    ChequeModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.transactionPaymentId = jr::text(j, "transaction_payment_id");
    m.amount = jr::real(j, "amount");
    m.chequeNo = jr::text(j, "cheque_no");
    m.issueDate = jr::requiredDateTime(j, "issue_date");
    m.accountId = jr::text(j, "account_id");
    m.chequeStatus = jr::integer(j, "cheque_status", 1);
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson ChequeModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["transaction_payment_id"] = transactionPaymentId.toStdString();
    j["amount"] = amount;
    j["cheque_no"] = chequeNo.toStdString();
    j["issue_date"] = jr::dateTimeValue(issueDate);
    j["account_id"] = accountId.toStdString();
    j["cheque_status"] = chequeStatus;
    j["is_synced"] = isSynced ? 1 : 0;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

ChequeModel ChequeModel::copyWith(const Patch& p) const
{
    ChequeModel m = *this;
    applyPatch(m.accountId, p.accountId);
    applyPatch(m.amount, p.amount);
    applyPatch(m.chequeNo, p.chequeNo);
    applyPatch(m.chequeStatus, p.chequeStatus);
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.issueDate, p.issueDate);
    applyPatch(m.updatedAt, p.updatedAt);
    return m;
}

QString AccountStatementRow::partyDisplayName() const
{
    if (!partyName || partyName->isEmpty()) return QStringLiteral("-");
    if (partyBusinessName && !partyBusinessName->isEmpty() && *partyBusinessName != *partyName)
        return *partyName + QStringLiteral(" (") + *partyBusinessName + QLatin1Char(')');
    return *partyName;
}

double AccountStatementExport::totalCredit() const
{
    double total = 0.0;
    for (const auto& row : rows) total += row.credit();
    return total;
}

double AccountStatementExport::totalDebit() const
{
    double total = 0.0;
    for (const auto& row : rows) total += row.debit();
    return total;
}
