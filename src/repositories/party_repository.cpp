#include "repositories/party_repository.h"
#include "db/record_reads.h"

#include "repositories/sync_marks.h"
#include "utils/search_text.h"
#include "sync/record_sync_payloads.h"
#include "sync/sync_conflict_support.h"
#include "sync/versioned_staging.h"
#include "sync/pending_bodies.h"
#include "sync/sync_outbox_stage.h"

#include "utils/bounded_json.h"

#include "db/app_database.h"
#include "db/tables/parties_columns.h"
#include "db/tables/party_groups_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/transactions_table.h"
#include "repositories/party_address_repository.h"
#include "sync/sync_store.h"
#include "session/session_manager.h"

#include <stdexcept>

namespace {

// The columns an insert and both updates write: the model's but its creation, change and version,
// which each of them sets its own way; a party not marked walk-in is not one.
PartiesCompanion companionOf(const PartyModel& m)
{
    auto c = db::namedColumnsOf<PartiesCompanion>(m);
    c.createdAt = {};
    c.updatedAt = {};
    c.version = {};
    c.walkingCustomer = m.walkingCustomer.value_or(false);
    return c;
}

// Sets each member of `from` but "version" in the object `record` as record[key] = value does:
// in place where the key is, else at the end. The two mostly list their keys in the same order,
// so each key is first looked for just after the one found before it.
void putMembersButVersion(SyncJson& record, SyncJson from)
{
    using Members = SyncJson::object_t::Container;
    auto& members = static_cast<Members&>(record.get_ref<SyncJson::object_t&>());
    std::size_t next = 0;
    for (auto it = from.begin(); it != from.end(); ++it) {
        const std::string& key = it.key();
        if (key == "version")
            continue;
        std::size_t at = members.size();
        if (next < members.size() && members[next].first == key) {
            at = next;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == key) {
                    at = i;
                    break;
                }
        }
        if (at < members.size()) {
            members[at].second = std::move(it.value());
            next = at + 1;
        } else {
            members.emplace_back(key, std::move(it.value()));
            next = members.size();
        }
    }
}

} // namespace

PartyRepository::PartyRepository(AppDatabase& database)
    : m_db(database)
{
}

PartyModel PartyRepository::fromRow(const Party& r)
{
    return db::namedColumnsOf<PartyModel>(r);
}

std::optional<PartyModel> PartyRepository::getById(const QString& id)
{
    auto& t = m_db.parties();
    return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), fromRow);
}

std::vector<PartyModel> PartyRepository::getByTypePaginated(int limit, int offset, const PartyPageFilter& f)
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        throw std::runtime_error("No company ID in session");
    auto& p = m_db.parties();
    auto& g = m_db.partyGroups();
    db::Expr where = p.deletedAt().isNull() && p.companyId().equals(*companyId);
    if (f.type)
        where = where && p.type().equals(*f.type);
    if (f.search && !f.search->isEmpty()) {
        const QString text = SearchText::bounded(*f.search).text;
        where = where && (p.name().contains(text) || p.mobileNo().contains(text));
    }
    if (f.groupId)
        where = where && g.id().equals(*f.groupId);
    if (f.balanceFilter)
        where = where && p.typeOfBalance().equals(*f.balanceFilter) && p.totalBalance().isBiggerThan(0.0);
    db::OrderTerm order = f.sortBy == PartySortColumn::balance ? p.totalBalance().asc()
        : f.sortBy == PartySortColumn::createdAt                ? p.createdAt().asc()
                                                                : p.name().asc();
    order.descending = !f.ascending;
    const auto rows = m_db.selectJoined(p)
                          .leftJoin(g, g.id().equalsColumn(p.partyGroupId()))
                          .where(where)
                          .orderBy({order})
                          .limit(limit, offset)
                          .get();
    std::vector<PartyModel> out;
    out.reserve(rows.size());
    for (const auto& r : rows) {
        PartyModel m = fromRow(r.read(p));
        if (auto group = r.readOrNull(g))
            m.groupName = group->name;
        out.push_back(std::move(m));
    }
    return out;
}

void PartyRepository::insert(const PartyModel& party)
{
    PartiesCompanion c = companionOf(party);
    if (party.id)
        c.id = *party.id;
    c.createdAt = party.createdAt;
    c.updatedAt = party.updatedAt;
    c.version = party.version;
    m_db.transaction([&] { m_db.insert(m_db.parties(), c); });
}

void PartyRepository::upsert(const PartyModel& party)
{
    auto& t = m_db.parties();
    const QString id = party.id.value_or(QString());
    const qint64 version = sync_marks::keptVersion(m_db, t, id, party.version);
    PartiesCompanion c = companionOf(party);
    c.updatedAt = std::optional<QDateTime>(db::localNow());
    c.version = version;
    if (m_db.update(t, c, t.id().equals(id)) == 0)
        insert(party);
}

std::optional<PartyModel> PartyRepository::updateBalance(const QString& id, qint64 direction, double amount)
{
    return m_db.transaction([&]() -> std::optional<PartyModel> {
        const auto party = getById(id);
        if (!party)
            return std::nullopt;
        // The row as upsert stores it (its version above the stored one, stamped now, to the
        // second as every date is kept), handed on as a read of it would give it back: the row
        // is not read again. Only the columns the move changes are written: the others hold what
        // was just read, and an update naming them would rewrite the entries of every index over
        // them (pages the commit writes again) for the same values.
        PartyModel changed = party->updateBalance(direction, amount);
        changed.updatedAt = db::dateTimeFromSql(db::toSql(db::localNow()));
        auto& t = m_db.parties();
        PartiesCompanion c;
        c.totalBalance = changed.totalBalance;
        c.typeOfBalance = changed.typeOfBalance;
        c.isSynced = changed.isSynced;
        c.updatedAt = std::optional<QDateTime>(changed.updatedAt);
        c.version = changed.version;
        if (m_db.update(t, c, t.id().equals(id)) == 0)
            return std::nullopt;
        restageQueuedBody(changed);
        return changed;
    });
}

void PartyRepository::restageQueuedBody(const PartyModel& party)
{
    const QString type = QStringLiteral("party");
    const QString id = party.id.value_or(QString());
    if (id.isEmpty())
        return;
    SyncJson body;
    // The rows read here are the ones the staging below replaces: it takes them, not a second read.
    PendingBodies::ReadRows waiting;
    auto last = PendingBodies::lastRowOf({PendingBodies::family(type), id}, {type}, &waiting);
    if (last) {
        // The queued whole body with what the party now holds; staged as a new body, the old row
        // goes (also one on its way, whose answer then changes nothing) and the version rises above
        // it, so a copy the server already took is no conflict. Its text is decoded once: by the
        // look-up that told the row's record, or here when the look-up knew without (a row this
        // run staged, whose body is then taken as that text reads back).
        std::optional<SyncJson> queued = std::move(last->body);
        if (!queued)
            queued = sync_outbox::stagedBodyOf(last->row.id, last->row.payload);
        if (!queued)
            queued = bounded_json::parse(last->row.payload.toUtf8());
        SyncJson* record = queued ? PendingBodies::recordOf(*queued, type) : nullptr;
        if (!record)
            return;
        SyncJson current = party.toJson();
        current.erase("is_synced");
        putMembersButVersion(*record, std::move(current));
        body = std::move(*queued);
    } else {
        // The party as the device now holds it, at the version the movement gave it: the server
        // takes that version, so both hold the same one and another device's edit of the same
        // version meets a conflict instead of being overwritten. Its opening transaction stays
        // out: what moved it (a payment's link) carries that movement itself, and the server,
        // which settles the opening balance by the link, would count it twice.
        const auto addresses = PartyAddressRepository(m_db).getByParty(id, true);
        body = SyncJson{{"party", PartyApiRequest::buildPayload(addresses, std::nullopt, party)}};
    }
    StagedRecord send;
    send.endpoint = QStringLiteral("/parties/sync");
    send.queueType = type;
    send.conflictType = type;
    send.recordId = id;
    // The send may run after this repository is gone (it waits for the next send after the
    // commit): it marks the party in the database the outbox sends from then.
    send.onAccepted = [id](std::optional<qint64> version) {
        const std::shared_ptr<AppDatabase> database = sync_store::database();
        sync_marks::applySyncSuccess<sync_marks::Stamp::Keep>(*database, database->parties(), id, version);
    };
    send.setConflictState = [id](bool flag) {
        const std::shared_ptr<AppDatabase> database = sync_store::database();
        sync_marks::setConflictState<sync_marks::Stamp::Keep>(*database, database->parties(), id, flag);
    };
    send.logTag = QStringLiteral("[Party] PartyRepository balance");
    sync_outbox::stageAlongside(std::move(body), std::move(send), &waiting);
}

void PartyRepository::markSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.parties(), id);
}

void PartyRepository::applySyncSuccess(const QString& id, std::optional<qint64> serverVersion)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Keep>(m_db, m_db.parties(), id, serverVersion);
}

void PartyRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Keep>(m_db, m_db.parties(), id, hasConflict);
}

double PartyRepository::getPreviousBalanceForSale(const QDateTime& createdAt, const std::optional<QString>& excludeSaleId,
                                                  const QString& partyId)
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        return 0.0;
    auto& tx = m_db.transactions();
    auto& s = m_db.sales();
    auto& p = m_db.parties();
    db::Expr where = tx.deletedAt().isNull() && s.deletedAt().isNull() && s.customerId().equals(partyId)
        && s.type().equals(2) && s.createdAt().isSmallerThan(createdAt) && p.companyId().equals(*companyId);
    if (excludeSaleId)
        where = where && s.id().notEquals(*excludeSaleId);
    const auto rows = m_db.selectJoined(tx)
                          .innerJoin(s, s.id().equalsColumn(tx.saleId()))
                          .innerJoin(p, p.id().equalsColumn(s.customerId()))
                          .addColumn(db::sumOf(tx.balanceAmount()), QStringLiteral("total"))
                          .where(where)
                          .get();
    return rows.empty() ? 0.0 : db::realFromSql(rows.front().value(QStringLiteral("total")));
}

db::WatchSubscription PartyRepository::watchBalanceByPartyId(const QString& partyId, std::function<void(double, int)> onValue)
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId) {
        onValue(0.0, 1);
        return {};
    }
    auto& t = m_db.parties();
    return m_db.select(t)
        .where(t.id().equals(partyId) && t.deletedAt().isNull() && t.companyId().equals(*companyId))
        .watch([onValue](const std::vector<Party>& rows) {
            if (rows.empty()) {
                onValue(0.0, 1);
                return;
            }
            onValue(rows.front().totalBalance.value_or(0.0), int(rows.front().typeOfBalance.value_or(1)));
        });
}

db::WatchSubscription PartyRepository::getBalanceSummaryByPartyType(std::function<void(const std::map<QString, double>&)> onValue,
                                                                    std::optional<qint64> partyType)
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId) {
        onValue({{QStringLiteral("toReceive"), 0.0}, {QStringLiteral("toPay"), 0.0}});
        return {};
    }
    QString sql = QStringLiteral(
        "SELECT TOTAL(CASE WHEN type_of_balance = 1 THEN total_balance END) AS to_receive, "
        "TOTAL(CASE WHEN type_of_balance = 2 THEN total_balance END) AS to_pay "
        "FROM parties WHERE deleted_at IS NULL AND company_id = ?");
    std::vector<db::SqlValue> args{db::toSql(*companyId)};
    if (partyType) {
        sql += QStringLiteral(" AND type = ?");
        args.push_back(db::toSql(*partyType));
    }
    return m_db.watchCustom(sql, std::move(args), {QStringLiteral("parties")},
                            [onValue](const std::vector<db::ResultRow>& rows) {
                                const auto& r = rows.front();
                                onValue({{QStringLiteral("toReceive"), r.readReal(QStringLiteral("to_receive"))},
                                         {QStringLiteral("toPay"), r.readReal(QStringLiteral("to_pay"))}});
                            });
}

qint64 PartyRepository::getCountByType(const std::optional<QString>& companyId)
{
    if (!companyId)
        return 0;
    return record_reads::countOf(m_db.customSelect(
        QStringLiteral("SELECT COUNT(id) AS n FROM parties WHERE deleted_at IS NULL AND company_id = ? AND type = 1"),
        {db::toSql(*companyId)}));
}

db::WatchSubscription PartyRepository::watchCountByType(qint64 partyType, std::function<void(qint64)> onValue)
{
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId) {
        onValue(0);
        return {};
    }
    return record_reads::watchCount(
        m_db, QStringLiteral("SELECT COUNT(id) AS n FROM parties WHERE deleted_at IS NULL AND company_id = ? AND type = ?"),
        {db::toSql(*companyId), db::toSql(partyType)}, {QStringLiteral("parties")}, std::move(onValue));
}

StagedRecord PartyRepository::stagePartySync(std::vector<PartyAddressModel> addresses, std::optional<TransactionModel> opening,
                                                PartyModel party)
{
    return stageVersionedRecord(this,
                                SyncConflictSupport::versionedPayload(QStringLiteral("party"),
                                                                      PartyApiRequest::buildPayload(addresses, opening, party)),
                                QStringLiteral("/parties/sync"), QStringLiteral("party"), party.id.value_or(QString()),
                                QStringLiteral("[Party] PartyRepository trySyncParty"));
}

QCoro::Task<void> PartyRepository::trySyncParty(std::vector<PartyAddressModel> addresses, std::optional<TransactionModel> opening,
                                                PartyModel party)
{
    std::function<StagedRecord()> stage = [this, addresses, opening, party] { return stagePartySync(addresses, opening, party); };
    co_await SyncOutbox::stageAndSend(std::move(stage));
}
