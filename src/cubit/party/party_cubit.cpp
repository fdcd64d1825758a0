/*
 * Drives the party list and every party write, reporting results as emitted states. The list calls
 * adjust m_filter and the paging fields, then meet in fetchPage, which fills m_loaded and
 * publishes it. addParty and updateParty check the session and the form first; all three writes
 * then store their rows, stage the sync body and log the change inside one database transaction.
 * The staged records are sent only after that transaction has ended. stageParty and logData read
 * related rows back from the repositories, so inside a transaction they must come after the rows
 * they report.
 */
#include "cubit/party/party_cubit.h"
#include "cubit/holder_support.h"
#include "utils/search_text.h"

#include "sync/record_sync_payloads.h"
#include "db/app_database.h"
#include "repositories/party_address_repository.h"
#include "repositories/state_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "models/stored_codes.h"
#include "services/activity_logger.h"
#include "services/line_items/place_of_supply.h"
#include "services/money/payment_status.h"
#include "session/session_manager.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_outbox.h"
#include "sync/versioned_staging.h"
#include "platform/logger/logger.h"

#include <cmath>
#include <stdexcept>

namespace {

using holder_support::errorText;

// Text made only of spaces counts as absent, so writeAddress treats it like a field that was never
// filled in.
bool present(const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); }

// Every type other than customer is logged as a supplier; addParty refuses other types before it
// gets here.
QString entityType(qint64 partyType) { return partyType == PartyType::customer ? QStringLiteral("customer") : QStringLiteral("supplier"); }

// The form's own fields on the party: its group, name, contact details (the GSTIN in capitals)
// and credit limit.
void applyForm(PartyModel& party, const PartyForm& form)
{
    // Id, type, balance and timestamps are left alone here: addParty sets them itself, and
    // updateParty passes a copy of the stored row whose other values must survive.
    party.partyGroupId = form.partyGroupId;
    party.name = form.name.trimmed();
    party.businessName = holder_support::nonEmpty(form.businessName);
    party.email = holder_support::nonEmpty(form.email);
    party.mobileNo = holder_support::nonEmpty(form.mobileNo);
    party.gstin = holder_support::nonEmpty(form.gstin);
    if (party.gstin)
        party.gstin = party.gstin->toUpper();
    party.creditLimit = form.creditLimit;
}

// The ledger transaction of the form's opening balance (of type `typeId`), dated as the form
// says or now.
TransactionModel openingEntry(const QString& company, const QString& typeId, const PartyModel& party, const PartyForm& form,
                              const QDateTime& now)
{
    TransactionModel t;
    holder_support::stampNew(t, now);
    t.companyId = company;
    t.transactionTypeId = typeId;
    t.partyId = party.id;
    t.transactionType = form.balanceDirection;
    // Nothing is settled yet, so the amount and its open remainder start equal: an opening of 1500
    // gives 1500 in both. updateParty later takes their difference as the part already paid.
    t.amount = form.openingBalance;
    t.balanceAmount = form.openingBalance;
    t.details = QStringLiteral("Opening balance");
    t.paymentStatus = code(PaymentStatus::unpaid);
    // A date from the form is stored in UTC; updateParty and the edit form turn it back to local
    // time before they compare or show it.
    t.transactionDate = form.asOfDate ? form.asOfDate->toUTC() : now;
    return t;
}

// The party's balance with its direction as a sign: what it owes is positive.
double signedBalance(const PartyModel& p)
{
    // A missing balance counts as 0 and a missing direction as 1 (to receive). A balance of 250
    // with direction 2 gives -250, which lets updateParty add and subtract without looking at
    // directions.
    const double b = p.totalBalance.value_or(0.0);
    return p.typeOfBalance.value_or(1) == 2 ? -b : b;
}

// Throws on the first broken rule. Both callers run it inside their try block before the
// transaction, so the message becomes a failure state and nothing has been written.
void validate(const PartyForm& form)
{
    if (form.name.trimmed().isEmpty())
        throw std::invalid_argument("The party name is required");
    // NaN compares false with everything, so the `< 0` test alone would let it through; the finite
    // check stops NaN and infinity before they reach a stored balance.
    if (!std::isfinite(form.openingBalance) || form.openingBalance < 0)
        throw std::invalid_argument("The opening balance cannot be negative");
    // The sign arithmetic in updateParty treats anything but 2 as "to receive", so an unknown code
    // has to be stopped here.
    if (form.balanceDirection != 1 && form.balanceDirection != 2)
        throw std::invalid_argument("Unknown balance direction");
    // No credit limit at all is allowed; only a given one is checked.
    if (form.creditLimit && (!std::isfinite(*form.creditLimit) || *form.creditLimit < 0))
        throw std::invalid_argument("The credit limit cannot be negative");
}

} // namespace

// Nothing is read here: the state stays PartyInitial until a list call or a write runs.
PartyCubit::PartyCubit(Stores stores)
    : Cubit<PartyState>(PartyInitial{})
    , m_database(std::move(stores.database))
    , m_parties(std::move(stores.parties))
    , m_addresses(std::move(stores.addresses))
    , m_groups(std::move(stores.groups))
    , m_transactions(std::move(stores.transactions))
    , m_types(std::move(stores.types))
    , m_states(std::move(stores.states))
{
}

// --- list ---------------------------------------------------------------------------------------

QCoro::Task<void> PartyCubit::fetchPage()
{
    // Holds a share of this object until the body ends, so a listener that drops the last outside
    // reference during an emit cannot destroy it halfway. weak_from_this gives an empty pointer,
    // not an exception, when no shared_ptr owns the object.
    auto keep = weak_from_this().lock();
    // Loading is shown only when there are no rows to keep on screen. refresh and loadMore leave
    // m_loaded filled and so skip it, while init, a search or new filters clear the list first.
    if (m_loaded.empty())
        emitState(PartyLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(PartyFailure{QStringLiteral("No company ID in session")}, true);
        co_return;
    }
    try {
        // The offset counts whole pages: with 20 to a page, m_page 2 skips 40 rows and reads the
        // 41st to the 60th.
        auto rows = m_parties->getByTypePaginated(kPageSize, m_page * kPageSize, m_filter);
        // A short page is the last one. With exactly 40 parties the second page is still full, so
        // a third read that returns nothing is what ends the paging.
        if (int(rows.size()) < kPageSize)
            m_hasMore = false;
        // Page 0 replaces the list, so refresh needs no clearing of its own; later pages are
        // appended.
        if (m_page > 0)
            m_loaded.insert(m_loaded.end(), rows.begin(), rows.end());
        else
            m_loaded = std::move(rows);
        emitState(PartyLoaded{m_loaded, m_hasMore}, true);
    } catch (const std::exception& e) {
        emitState(PartyFailure{errorText(e)}, true);
    }
}

QCoro::Task<void> PartyCubit::init(std::optional<qint64> partyType)
{
    // Only the type changes here: a search, group or balance filter set earlier stays in force.
    m_filter.type = partyType;
    m_page = 0;
    m_hasMore = true;
    m_loaded.clear();
    co_await fetchPage();
}

QCoro::Task<void> PartyCubit::searchParties(QString text)
{
    const QString t = SearchText::fromInput(text).trimmed();
    // Text that is blank after conversion removes the search filter instead of searching for an
    // empty string.
    m_filter.search = t.isEmpty() ? std::nullopt : std::optional(t);
    m_page = 0;
    m_hasMore = true;
    m_loaded.clear();
    co_await fetchPage();
}

QCoro::Task<void> PartyCubit::applyFilters(std::optional<QString> groupId, BalanceFilter balance, PartySortColumn sortBy, bool ascending)
{
    // An empty group id means "no group filter", the same as none at all.
    m_filter.groupId = groupId && !groupId->isEmpty() ? groupId : std::nullopt;
    // `all` is expressed as an absent filter; the other two choices become the stored direction
    // codes.
    m_filter.balanceFilter = balance == BalanceFilter::all ? std::nullopt : std::optional<qint64>(code(balance == BalanceFilter::toReceive ? BalanceDirection::toReceive : BalanceDirection::toPay));
    m_filter.sortBy = sortBy;
    m_filter.ascending = ascending;
    m_page = 0;
    m_hasMore = true;
    m_loaded.clear();
    co_await fetchPage();
}

QCoro::Task<void> PartyCubit::refresh()
{
    // Without a party type there is no list to reload, so this returns without emitting anything.
    // updateParty has to allow for that.
    if (!m_filter.type)
        co_return;
    // The list falls back to its first page: after 60 loaded parties a refresh leaves at most 20.
    // The old rows remain in m_loaded until the new ones replace them.
    m_page = 0;
    m_hasMore = true;
    co_await fetchPage();
}

QCoro::Task<void> PartyCubit::loadMore()
{
    // Once a short page has been seen, further calls do nothing until a list call starts again
    // from page 0.
    if (!m_hasMore)
        co_return;
    ++m_page;
    co_await fetchPage();
}

std::optional<QString> PartyCubit::groupFilterName() const
{
    // The name is taken from loaded rows, not from the group repository, so a filter whose list is
    // empty yields no name.
    if (!m_filter.groupId)
        return std::nullopt;
    for (const auto& p : m_loaded)
        if (p.partyGroupId == *m_filter.groupId)
            return p.groupName;
    return m_loaded.empty() ? std::nullopt : m_loaded.front().groupName;
}

// --- writes -------------------------------------------------------------------------------------

StagedRecord PartyCubit::stageParty(const PartyModel& party)
{
    const QString id = party.id.value_or(QString());
    // Addresses and the opening entry are read back from the repositories instead of being passed
    // in, so the body holds what the running transaction has just written. Staging before those
    // writes would send the old rows.
    const auto addresses = m_addresses->getByParty(id, true);
    const auto opening = m_transactions->getOpeningBalanceByParty(id, true);
    const SyncJson body = SyncConflictSupport::versionedPayload(QStringLiteral("party"), PartyApiRequest::buildPayload(addresses, opening, party));
    return stageVersionedRecord(m_parties, body, QStringLiteral("/parties/sync"), QStringLiteral("party"), id);
}

OrderedJson PartyCubit::logData(const PartyModel& party)
{
    // The log entry is the party's own JSON with an added "addresses" array, read at the time of
    // the call; updateParty and addParty therefore call this after writeAddress.
    OrderedJson data = party.toJson();
    OrderedJson list = OrderedJson::array();
    const std::shared_ptr<StateRepository>& states = m_states;
    for (const auto& a : m_addresses->getByParty(party.id.value_or(QString()))) {
        OrderedJson e = OrderedJson::object();
        e["address_type"] = a.addressType;
        e["address_type_name"] = a.addressType == AddressType::billing ? "Billing" : a.addressType == AddressType::shipping ? "Shipping" : "Unknown";
        e["address"] = a.address.toStdString();
        e["city"] = json_rules::textValue(a.city);
        e["pincode"] = json_rules::textValue(a.pincode);
        e["state_id"] = json_rules::textValue(a.stateId);
        // The "state_name" key is left out, not set to empty, when the address has no state or no
        // state list is set up.
        if (states && a.stateId && !a.stateId->isEmpty())
            e["state_name"] = states->fetchStateName(*a.stateId).toStdString();
        list.push_back(e);
    }
    data["addresses"] = list;
    return data;
}

// Decides between insert, update and soft delete from two facts: whether the input has any content
// and whether a row exists. `existing` must be the party's stored row of the same address type,
// because its id and type are reused.
void PartyCubit::writeAddress(const PartyModel& party, qint64 addressType, const PartyAddressInput& input,
                              const std::optional<PartyAddressModel>& existing)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Any part makes an address: a state chosen alone is where the party is for GST.
    if (!present(input.address) && !present(input.city) && !present(input.pincode) && !present(input.stateId)) {
        // Clearing all four fields removes a stored address, and does nothing if there was none. A
        // GSTIN alone creates no address, since the state fallback further down is reached only
        // past this return.
        if (existing && existing->id)
            m_addresses->softDelete(*existing->id);
        return;
    }
    PartyAddressModel a;
    if (existing) {
        // Starting from the stored row keeps its id, creation time and any other field the form
        // does not carry. A new row needs its identity and owner filled in first.
        a = *existing;
    } else {
        a.id = db::newUuidV4();
        a.companyId = party.companyId;
        a.partyId = party.id.value_or(QString());
        a.addressType = addressType;
        a.type = party.type;
        a.createdAt = now;
    }
    a.address = input.address.value_or(QString()).trimmed();
    a.city = holder_support::nonEmpty(input.city);
    a.pincode = holder_support::nonEmpty(input.pincode);
    a.stateId = holder_support::nonEmpty(input.stateId);
    // A billing address without a state takes the state the party's GSTIN names.
    if (!a.stateId && addressType == AddressType::billing && party.gstin && m_states)
        if (const auto state = place_of_supply::stateOfGstin(*party.gstin, m_states->getAll()))
            a.stateId = state->id;
    a.updatedAt = now;
    a.isSynced = false;
    if (existing)
        m_addresses->upsert(a);
    else
        m_addresses->insert(a);
}

std::optional<QString> PartyCubit::startChange(const QString& step)
{
    emitState(PartyLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Party] PartyCubit %1 try").arg(step));
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        // The missing company is reported as PartyFailure even for an update, whereas later update
        // errors use PartyUpdateFailure. Whoever judges an update must check both, as
        // PartyEditForm::submit does.
        emitState(PartyFailure{QStringLiteral("No company ID in session")}, true);
        return std::nullopt;
    }
    return company;
}

QCoro::Task<void> PartyCubit::addParty(PartyForm form)
{
    // When no scope is granted the call returns silently, with no state emitted. The same guard
    // opens all three writes.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    const auto company = startChange(QStringLiteral("addParty"));
    if (!company)
        co_return;
    std::vector<StagedRecord> staged;
    PartyModel party;
    try {
        validate(form);
        // Checked only on creation, because an update keeps the stored type and ignores the one in
        // the form.
        if (form.partyType != PartyType::customer && form.partyType != PartyType::supplier)
            throw std::invalid_argument("Unknown party type");
        const QDateTime now = QDateTime::currentDateTime();
        // The id is made before any insert, since the addresses, the opening entry, the sync
        // record and the log all refer to it.
        party.id = db::newUuidV4();
        party.companyId = *company;
        applyForm(party, form);
        party.type = form.partyType;
        // A new party has no other transactions, so its balance is exactly the opening balance.
        // From then on updateParty changes it only by differences.
        party.totalBalance = form.openingBalance;
        party.typeOfBalance = form.balanceDirection;
        party.createdAt = now;
        party.updatedAt = now;
        party.version = 1;
        // An exception thrown in here goes to the catch below and returns before sendAll, so
        // nothing is sent for a failed write.
        m_database->transaction([&] {
            loggerDavuveZaz().info(QStringLiteral("[Party] PartyCubit addParty try transaction"));
            m_parties->insert(party);
            // Address type 1 is billing and 2 is shipping. Passing no existing row makes
            // writeAddress insert.
            writeAddress(party, 1, form.billing, std::nullopt);
            writeAddress(party, 2, form.shipping, std::nullopt);
            // A zero opening balance gets no ledger entry; updateParty can add one later when the
            // amount becomes positive.
            if (form.openingBalance > 0) {
                const auto type = m_types->getTransactionType(form.balanceDirection, QStringLiteral("parties"));
                if (type && type->id)
                    m_transactions->insert(openingEntry(*company, *type->id, party, form, now));
            }
            // The body carries the party as stored (stamps to the second, as the database keeps them),
            // so a later change sends the fields it did not touch exactly as this one did.
            staged.push_back(stageParty(m_parties->getById(*party.id).value_or(party)));
            ActivityLogger::log(QStringLiteral("create"), party.id, entityType(party.type), logData(party), std::nullopt);
            loggerDavuveZaz().info(QStringLiteral("[Party] PartyCubit addParty try transaction success"));
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PartyCubit addParty catch ") + errorText(e));
        emitState(PartyFailure{errorText(e)}, true);
        co_return;
    }
    // Sending waits until the transaction is over, so no database transaction stays open across
    // the await.
    co_await SyncOutbox::sendAll(std::move(staged));
    // Reads the party once more after the send, so listeners get the row as it now stands; the
    // local copy is used only if it cannot be found.
    emitState(PartyCreated{m_parties->getById(*party.id).value_or(party)}, true);
}

// Only the id of `party` is used. Everything else comes from the stored row and the form, so a
// stale copy from the screen cannot overwrite newer values.
QCoro::Task<void> PartyCubit::updateParty(PartyModel party, PartyForm form)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    const auto company = startChange(QStringLiteral("updateParty"));
    if (!company)
        co_return;
    std::vector<StagedRecord> staged;
    try {
        validate(form);
        if (!party.id)
            throw std::invalid_argument("Party ID is null");
        // The stored row is the truth: the screen's copy may be older than the last payment.
        const auto stored = m_parties->getById(*party.id);
        if (!stored)
            throw std::runtime_error("Party not found");
        const QDateTime now = QDateTime::currentDateTime();
        // A full copy of the stored row carries over the fields the form does not hold, such as
        // the type, version and creation time.
        PartyModel changed = *stored;
        applyForm(changed, form);
        changed.updatedAt = now;
        changed.isSynced = false;
        m_database->transaction([&] {
            auto opening = m_transactions->getOpeningBalanceByParty(*party.id);
            // An opening balance "to pay" is of the module-8 type (older rows may carry only that).
            const bool openingToPay = opening && (opening->moduleType ? *opening->moduleType == ModuleType::openingToPay : opening->transactionType == TransactionDirection::debit);
            // Both openings get a sign so that one subtraction covers every change of amount and
            // direction. With 700 to receive and an opening raised from 1000 to 1500, the result
            // is 700 + 1500 - 1000 = 1200. Changing that opening to 200 to pay gives 700 - 200 -
            // 1000 = -500.
            const double oldSigned = opening ? (openingToPay ? -opening->amount : opening->amount) : 0.0;
            const double newSigned = form.balanceDirection == 2 ? -form.openingBalance : form.openingBalance;
            const double next = signedBalance(*stored) + newSigned - oldSigned;
            // The sign is split back into a magnitude and a direction, so -500 is stored as 500 to
            // pay. A balance of exactly zero counts as to receive.
            changed.totalBalance = std::abs(next);
            changed.typeOfBalance = code(next >= 0 ? BalanceDirection::toReceive : BalanceDirection::toPay);
            m_parties->upsert(changed);

            const qint64 oldDirection = opening ? code(oldSigned > 0 ? BalanceDirection::toReceive : BalanceDirection::toPay) : stored->typeOfBalance.value_or(code(BalanceDirection::toReceive));
            const double oldAmount = opening ? opening->amount : 0.0;
            // The entry counts as changed if the amount moved by more than a rounding error, if a
            // positive amount switched direction, or if the day differs. Dates are compared as
            // local days: an entry made at 09:00 and a form carrying 17:00 of the same day are
            // equal.
            const bool openingChanged = std::abs(form.openingBalance - oldAmount) > money::kAmountEpsilon / 10
                                        || (form.openingBalance > 0 && form.balanceDirection != oldDirection)
                                        || (opening && form.asOfDate
                                            && (!opening->transactionDate
                                                || opening->transactionDate->toLocalTime().date() != form.asOfDate->toLocalTime().date()));
            // An untouched opening entry is not rewritten, so it keeps its update time and its
            // sync mark.
            if (openingChanged) {
                const auto type = m_types->getTransactionType(form.balanceDirection, QStringLiteral("parties"));
                if (!opening && form.openingBalance > 0 && type && type->id) {
                    m_transactions->insert(openingEntry(*company, *type->id, changed, form, now));
                } else if (opening) {
                    // What earlier payments settled of the opening balance stays settled.
                    const double settled = opening->amount - opening->balanceAmount;
                    opening->amount = form.openingBalance;
                    // With an opening of 1000 and 400 still open, 600 is settled. Raising it to
                    // 1500 leaves 900 open; lowering it to 500 would leave -100, which is held at
                    // 0.
                    opening->balanceAmount = std::max(0.0, form.openingBalance - settled);
                    // Must follow the two assignments above, because the status is worked out from
                    // the new amount and the new remainder.
                    opening->paymentStatus = money::paymentStatusFor(opening->amount, opening->balanceAmount);
                    if (form.asOfDate)
                        opening->transactionDate = form.asOfDate->toUTC();
                    // Type id and direction change together or not at all, so the entry never
                    // names a type of one direction and carries the other.
                    if (type && type->id) {
                        opening->transactionTypeId = *type->id;
                        opening->transactionType = form.balanceDirection;
                    }
                    opening->updatedAt = now;
                    opening->isSynced = false;
                    m_transactions->upsert(*opening);
                }
            }
            // Both rows are looked up before either is written. One that stays empty tells
            // writeAddress to insert, not update.
            std::optional<PartyAddressModel> billing, shipping;
            for (const auto& a : m_addresses->getByParty(*party.id)) {
                if (a.addressType == AddressType::billing)
                    billing = a;
                else if (a.addressType == AddressType::shipping)
                    shipping = a;
            }
            writeAddress(changed, 1, form.billing, billing);
            writeAddress(changed, 2, form.shipping, shipping);
            // Comes after the opening entry and the addresses are stored, because stageParty reads
            // them back.
            staged.push_back(stageParty(changed));
            ActivityLogger::log(QStringLiteral("update"), party.id, entityType(stored->type), logData(changed), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[Party] PartyCubit updateParty try transaction success"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PartyCubit updateParty catch ") + errorText(e));
        emitState(PartyUpdateFailure{errorText(e)}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    m_busy = false;
    // refresh returns at once when no type is set, which would leave listeners on the loading
    // state that startChange published. The first page is then fetched directly.
    if (m_filter.type) {
        co_await refresh();
    } else {
        m_page = 0;
        m_hasMore = true;
        co_await fetchPage();
    }
}

// Soft-deletes the party with its addresses and opening entry. startChange is not used, so no
// loading state is shown and the current list stays up until the outcome is known.
QCoro::Task<void> PartyCubit::deleteParty(PartyModel party)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Party] PartyCubit deleteParty"));
    if (!party.id) {
        emitState(PartyUpdateFailure{QStringLiteral("Party ID is null")}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    try {
        const auto stored = m_parties->getById(*party.id);
        if (!stored)
            throw std::runtime_error("Party not found");
        // Opening entries are recognised by their type id, with both directions covered. A
        // transaction whose type is not in this list counts as a document or payment.
        const auto openingTypes = m_types->listIdsByModuleTypes({ModuleType::openingToReceive, ModuleType::openingToPay});
        auto isOpening = [&](const TransactionModel& t) {
            return std::find(openingTypes.begin(), openingTypes.end(), t.transactionTypeId) != openingTypes.end();
        };
        // Any live document or payment of the party blocks the deletion; its opening balance goes with it.
        const auto transactions = m_transactions->listByParty(*party.id);
        const bool blocked = std::any_of(transactions.begin(), transactions.end(), [&](const TransactionModel& t) { return !isOpening(t); });
        if (blocked) {
            loggerDavuveZaz().info(QStringLiteral("[Party] PartyCubit deleteParty txn (Please delete all transactions)"));
            emitState(PartyUpdateFailure{QStringLiteral("Please delete all transactions of this party before deleting.")}, true);
            // The unchanged list follows the failure, so the last state is again one a list screen
            // can show.
            emitState(PartyLoaded{m_loaded, m_hasMore}, true);
            co_return;
        }
        m_database->transaction([&] {
            loggerDavuveZaz().info(QStringLiteral("[Party] PartyCubit deleteParty soft delete party"));
            PartyModel gone = *stored;
            const QDateTime now = QDateTime::currentDateTime();
            gone.deletedAt = now;
            gone.updatedAt = now;
            gone.isSynced = false;
            // The row is kept and marked as deleted, which leaves a record for stageParty to send.
            m_parties->upsert(gone);
            for (const auto& a : m_addresses->getByParty(*party.id))
                if (a.id)
                    m_addresses->softDelete(*a.id);
            // Only opening entries can be left in this list, since any other transaction has
            // already ended the call.
            for (const auto& t : transactions)
                if (t.id)
                    m_transactions->softDelete(*t.id);
            staged.push_back(stageParty(gone));
            ActivityLogger::log(QStringLiteral("delete"), party.id, entityType(stored->type), gone.toJson(), stored->toJson());
            loggerDavuveZaz().info(QStringLiteral("[Party] PartyCubit deleteParty soft delete party"));
        });
    } catch (const std::exception& e) {
        emitState(PartyUpdateFailure{errorText(e)}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    // The party is taken out of the loaded rows in memory, with no new read of the list.
    std::erase_if(m_loaded, [&](const PartyModel& p) { return p.id == party.id; });
    // Success comes first and the list last, so whoever reads the state afterwards finds the
    // shortened list.
    emitState(PartySuccess{}, true);
    emitState(PartyLoaded{m_loaded, m_hasMore}, true);
}
