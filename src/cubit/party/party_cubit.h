#pragma once

#include "cubit/cubit.h"
#include "cubit/watch_handle.h"
#include "cubit/party/party_state.h"
#include "repositories/party_repository.h"
#include "models/stored_codes.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
class PartyAddressRepository;
class PartyGroupRepository;
class StateRepository;
class TransactionRepository;
class TransactionTypeRepository;
struct StateModel;
struct TransactionModel;
struct StagedRecord;

enum class BalanceFilter { all, toReceive, toPay };

// One address of the party form; an address text that is empty after trimming means "none".
struct PartyAddressInput {
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> pincode;
    std::optional<QString> stateId;
};

// What the party form hands over.
struct PartyForm {
    QString name;
    std::optional<QString> businessName;
    std::optional<QString> email;
    std::optional<QString> mobileNo;
    std::optional<QString> gstin;
    QString partyGroupId;
    qint64 partyType = code(PartyType::customer); // creation only
    std::optional<double> creditLimit;
    double openingBalance = 0.0;
    qint64 balanceDirection = 1; // 1 to receive, 2 to pay
    std::optional<QDateTime> asOfDate; // the date of the opening balance; the save time when absent
    PartyAddressInput billing;
    PartyAddressInput shipping;
};

// The customer and supplier lists (20 to a page) and the party writes. A write stores the party,
// its addresses and its opening-balance transaction, its activity-log row and its sync-queue row
// in one transaction, then sends. A party with live transactions besides its opening balance cannot
// be deleted. Never throws.
class PartyCubit : public Cubit<PartyState>, public std::enable_shared_from_this<PartyCubit> {
public:
    static constexpr int kPageSize = 20;

    // What the party holder reads and writes through; `states` may be null (no state list set
    // up): an address then takes no state from the GSTIN and the log names no state.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<PartyRepository> parties;
        std::shared_ptr<PartyAddressRepository> addresses;
        std::shared_ptr<PartyGroupRepository> groups;
        std::shared_ptr<TransactionRepository> transactions;
        std::shared_ptr<TransactionTypeRepository> types;
        std::shared_ptr<StateRepository> states;
    };

    explicit PartyCubit(Stores stores);

    QCoro::Task<void> init(std::optional<qint64> partyType);
    QCoro::Task<void> searchParties(QString text);
    QCoro::Task<void> applyFilters(std::optional<QString> groupId, BalanceFilter balance, PartySortColumn sortBy, bool ascending);
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadMore();

    QCoro::Task<void> addParty(PartyForm form);
    QCoro::Task<void> updateParty(PartyModel party, PartyForm form);
    QCoro::Task<void> deleteParty(PartyModel party);

    // The display name of the group filter from the loaded parties.
    std::optional<QString> groupFilterName() const;
    const PartyPageFilter& filter() const { return m_filter; }

    // The party screens' reads, on the calling thread; a database failure propagates.
    // The stored balance of a party and its direction (1 to receive, 2 to pay), now and after
    // every change, while the watch lives.
    WatchHandle watchBalance(const QString& partyId, std::function<void(double, int)> onValue) const;
    // The {"toReceive", "toPay"} sums of the company's parties of `partyType`, kept live.
    WatchHandle watchBalanceSummary(qint64 partyType, std::function<void(const std::map<QString, double>&)> onValue) const;
    // The number of the company's live parties of `partyType`, kept live.
    WatchHandle watchCount(qint64 partyType, std::function<void(qint64)> onValue) const;
    // The stored party; none when it is gone.
    std::optional<PartyModel> partyById(const QString& id) const;
    // The groups of parties of `partyType`.
    std::vector<PartyGroupModel> groupsOf(qint64 partyType) const;
    // Every party of `filter`, in the list's order (at most 10000), and one party's addresses.
    std::vector<PartyModel> partiesOf(const PartyPageFilter& filter) const;
    std::vector<PartyAddressModel> addressesOf(const QString& partyId) const;
    // The states an address picks from; throws when no state list is set up.
    std::vector<StateModel> stateList() const;
    // A party's live opening-balance transaction and whether it is to receive (its type's module,
    // or `storedToReceive` when the transaction names no type); none without one.
    std::optional<std::pair<TransactionModel, bool>> openingBalanceOf(const QString& partyId, bool storedToReceive) const;

private:
    QCoro::Task<void> fetchPage();
    StagedRecord stageParty(const PartyModel& party);
    OrderedJson logData(const PartyModel& party);
    void writeAddress(const PartyModel& party, qint64 addressType, const PartyAddressInput& input,
                      const std::optional<PartyAddressModel>& existing);
    // Publishes the loading of a write (`step` names it in the log); the session's company, or
    // none with the failure published.
    std::optional<QString> startChange(const QString& step);

    const std::shared_ptr<AppDatabase> m_database;
    const std::shared_ptr<PartyRepository> m_parties;
    const std::shared_ptr<PartyAddressRepository> m_addresses;
    const std::shared_ptr<PartyGroupRepository> m_groups;
    const std::shared_ptr<TransactionRepository> m_transactions;
    const std::shared_ptr<TransactionTypeRepository> m_types;
    const std::shared_ptr<StateRepository> m_states;
    PartyPageFilter m_filter;
    int m_page = 0;
    bool m_hasMore = true;
    std::vector<PartyModel> m_loaded;
    bool m_busy = false;
};
