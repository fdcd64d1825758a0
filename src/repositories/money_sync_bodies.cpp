// The sync bodies of the money records (accounts, expenses, recurring expenses) and quotations,
// and the staging of an account with its entries.
#include "sync/record_sync_payloads.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "repositories/sale_repository.h"
#include "sync/sync_attachments.h"
#include "sync/sync_conflict_support.h"

namespace {

// Each entry rewritten as synced ("is_synced" 2), which also recomputes its account's balance
// (through an account repository of the entries' own, as the program's entry repository does).
void markEntriesSynced(const std::shared_ptr<AppDatabase>& database, const std::vector<AccountTransactionModel>& entries)
{
    AccountTransactionRepository repository(database, std::make_shared<AccountRepository>(database));
    for (const AccountTransactionModel& entry : entries)
        repository.upsert(entry.copyWith({.isSynced = qint64(2), .updatedAt = std::optional(QDateTime::currentDateTime())}));
}

nlohmann::ordered_json without(nlohmann::ordered_json json, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        json.erase(key);
    return json;
}

}  // namespace

nlohmann::ordered_json AccountRepository::buildSyncPayload(const AccountModel& account, const std::vector<AccountTransactionModel>& entries)
{
    // The version is raised inside the account object, where the server compares it.
    nlohmann::ordered_json body = AccountSyncRequest::buildPayload(account, entries);
    nlohmann::ordered_json& accountJson = body["account"];
    accountJson["version"] = SyncConflictSupport::nextVersion(accountJson.value("version", nlohmann::ordered_json()));
    return body;
}

StagedRecord AccountRepository::stageAccountSync(AccountModel account, std::vector<AccountTransactionModel> entries)
{
    const QString id = account.id.value_or(QString());
    SyncJson payload = buildSyncPayload(account, entries);
    StagedRecord r{.endpoint = QStringLiteral("/accounts/sync"),
                   .queueType = QStringLiteral("account"),
                   .conflictType = QStringLiteral("account"),
                   .recordId = id,
                   .onAccepted =
                       [this, id, entries](std::optional<qint64> version) {
                           applySyncSuccess(id, version);
                           markEntriesSynced(m_db, entries);
                       },
                   .setConflictState = [this, id](bool flag) { setConflictState(id, flag); },
                   .logTag = QStringLiteral("[Sync] push to /accounts/sync")};
    return SyncOutbox::stage(payload, std::move(r));
}

nlohmann::ordered_json ExpenseRepository::cleanPayload(const nlohmann::ordered_json& json)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "has_conflict" && !it.value().is_null())
            out[it.key()] = it.value();
    return out;
}

nlohmann::ordered_json ExpenseRepository::buildSyncPayload(const ExpenseModel& expense,
                                                           const std::optional<std::vector<AccountTransactionModel>>& entries)
{
    nlohmann::ordered_json payload = SyncConflictSupport::versionedPayload(QStringLiteral("expense"), cleanPayload(expense.toJson()));
    // Only a file of the program's own attachment folder is ever uploaded.
    SyncAttachments::stripForeignFiles(payload);
    if (entries && !entries->empty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& entry : *entries)
            list.push_back(cleanPayload(entry.toJson()));
        payload["account_transactions"] = list;
    }
    return payload;
}

nlohmann::ordered_json RecurringExpenseRepository::buildSyncPayload(const ExpenseModel& model)
{
    return SyncConflictSupport::versionedPayload(QStringLiteral("recurring_expense"), ExpenseRepository::cleanPayload(model.toJson()));
}

nlohmann::ordered_json SaleRepository::buildQuotationPayload(const std::vector<SaleItemModel>& lines, const SaleModel& sale)
{
    nlohmann::ordered_json payload = without(sale.toJson(), {"is_synced", "has_conflict"});
    payload["status"] = sale.status;
    payload["type"] = sale.type;
    payload["version"] = SyncConflictSupport::nextVersion(payload.value("version", nlohmann::ordered_json()));
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& line : lines)
        items.push_back(line.toJson());
    payload["items"] = items;
    for (const char* key : {"stock_transactions"})
        payload[key] = nlohmann::ordered_json::array();
    payload["transaction"] = nullptr;
    for (const char* key : {"payments", "account_transactions", "linked_payments", "warehouse_item_updates"})
        payload[key] = nlohmann::ordered_json::array();
    payload["is_conversion"] = false;
    return payload;
}
