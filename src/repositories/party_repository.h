#pragma once

#include "sync/sync_outbox.h"

#include "db/database_engine.h"
#include "models/party_model.h"
#include "models/transaction_model.h"

#include <functional>
#include <map>
#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

class AppDatabase;
struct Party;

enum class PartySortColumn { name, balance, createdAt };

// Filters of the paged party list; absent members filter nothing.
struct PartyPageFilter {
    std::optional<qint64> type;
    std::optional<QString> search;
    std::optional<QString> groupId;
    std::optional<qint64> balanceFilter;
    PartySortColumn sortBy = PartySortColumn::name;
    bool ascending = true;
};

// The `parties` table. Reads skip soft-deleted rows and keep to the session's company; database
// errors reach the caller as db::DatabaseException.
class PartyRepository {
public:
    explicit PartyRepository(AppDatabase& database);

    static PartyModel fromRow(const Party& row);

    // The live party with that id, of any company; none when unknown or soft-deleted.
    std::optional<PartyModel> getById(const QString& id);
    // One page of the session company's live parties with their group names. The search text
    // matches name or mobile number as a literal substring (wildcards are escaped). Throws
    // std::runtime_error when the session has no company.
    std::vector<PartyModel> getByTypePaginated(int limit, int offset, const PartyPageFilter& filter = {});
    // A new row in its own transaction; an id left out gets a new UUID. Throws on an existing id.
    void insert(const PartyModel& party);
    // Server or local copy by id: keeps the larger version and the stored created_at; inserts when new.
    void upsert(const PartyModel& party);
    // Moves the balance (direction 1 raises what the party owes) and stores the result as upsert
    // would (writing only the balance, its direction, version, updated_at and is_synced: the other
    // columns already hold it), in one transaction with the party's whole body queued as it now
    // stands (restageQueuedBody); none, and nothing written, for an unknown or soft-deleted party.
    std::optional<PartyModel> updateBalance(const QString& id, qint64 direction, double amount);

    void markSynced(const QString& id);
    void applySyncSuccess(const QString& id, std::optional<qint64> serverVersion);
    void setConflictState(const QString& id, bool hasConflict);

    // The open amounts of the customer's earlier live sale bills (strictly before createdAt),
    // leaving out excludeSaleId; 0 when the party is not of the session's company.
    double getPreviousBalanceForSale(const QDateTime& createdAt, const std::optional<QString>& excludeSaleId,
                                     const QString& partyId);
    // Live total_balance of one party of the session's company with its type_of_balance (1 to
    // receive, 2 to pay; 0 and 1 without a company or row), so a shown label and colour follow the
    // amount when a payment turns the balance round.
    db::WatchSubscription watchBalanceByPartyId(const QString& partyId, std::function<void(double, int)> onValue);
    // Live {"toReceive", "toPay"} sums of the session company's parties of `partyType` (1
    // customers, 2 suppliers; none: both), so that a list of one kind sums only what it lists.
    db::WatchSubscription getBalanceSummaryByPartyType(std::function<void(const std::map<QString, double>&)> onValue,
                                                       std::optional<qint64> partyType = std::nullopt);
    // Live customers of the company; 0 without a company id.
    qint64 getCountByType(const std::optional<QString>& companyId);
    db::WatchSubscription watchCountByType(qint64 partyType, std::function<void(qint64)> onValue);

    // Sends the party with its addresses and opening transaction ("/parties/sync") or leaves it in
    // the sync queue; never throws for network failures or refusals.
    QCoro::Task<void> trySyncParty(std::vector<PartyAddressModel> addresses, std::optional<TransactionModel> opening,
                                   PartyModel party);
    // Call inside the transaction that writes the record: queues what trySyncParty sends and returns
    // the send to run after the commit (SyncOutbox::sendStaged). Throws on database failures.
    StagedRecord stagePartySync(std::vector<PartyAddressModel> addresses, std::optional<TransactionModel> opening,
                                PartyModel party);

private:
    // A balance moved by a bill, a payment or a bounce gives the party a new version, not synced:
    // the party is queued with what it now holds (its queued whole body brought up to date when one
    // waits, else a new one at that version) to go before the moving record's own send, so the
    // server takes the same version and another device's edit of the party meets a conflict.
    void restageQueuedBody(const PartyModel& party);

    AppDatabase& m_db;
};
