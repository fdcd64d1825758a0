#include "repositories/party_repository_pos_extension.h"

#include "db/app_database.h"
#include "repositories/party_repository.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/parties_table.h"
#include "models/stored_codes.h"
#include "platform/logger/logger.h"

PartyRepositoryPosExtension::PartyRepositoryPosExtension(AppDatabase& database)
    : m_db(database)
{
}

std::optional<PartyModel> PartyRepositoryPosExtension::findWalkingCustomer(const QString& companyId)
{
    auto& t = m_db.parties();
    // Two devices may each have made one before they synced: the oldest is the one. The flag is
    // written out (not bound) so that the walk-in customers' own small index serves the read.
    const auto rows = m_db.select(t)
                          .where(t.companyId().equals(companyId) && txn_support::raw(t.walkingCustomer().qualified() + QStringLiteral(" = 1"))
                                 && t.deletedAt().isNull())
                          .orderBy({t.createdAt().asc(), t.id().asc()})
                          .limit(1)
                          .get();
    if (rows.empty())
        return std::nullopt;
    PartyModel m = PartyRepository::fromRow(rows.front());
    m.version = 1;
    m.hasConflict = false;
    m.businessName.reset();
    m.email.reset();
    return m;
}

PartyModel PartyRepositoryPosExtension::getOrCreateWalkingCustomer(const QString& companyId)
{
    auto& log = loggerDavuveZaz();
    log.info(QStringLiteral("[POS] PartyRepository getOrCreateWalkingCustomer"));
    auto find = [&]() { return findWalkingCustomer(companyId); };
    // Found, it is only read: no transaction of its own around the read.
    if (auto found = find()) {
        log.info(QStringLiteral("[POS] Found existing walking customer: ") + found->id.value_or(QString()));
        return *found;
    }
    return m_db.transaction([&] {
        if (auto found = find()) {
            log.info(QStringLiteral("[POS] Found existing walking customer: ") + found->id.value_or(QString()));
            return *found;
        }
        log.info(QStringLiteral("[POS] Creating new walking customer"));
        PartyModel m;
        m.id = db::newUuidV4();
        m.companyId = companyId;
        m.partyGroupId = QString();
        m.name = QStringLiteral("Walking Customer");
        m.type = code(PartyType::customer);
        m.createdAt = QDateTime::currentDateTime();
        m.version = 1;
        m.hasConflict = false;
        m.isSynced = false;
        m.walkingCustomer = true;
        PartyRepository parties(m_db);
        parties.insert(m);
        // Its queue row commits with it: the POS start sends it, and after a kill the replay does.
        parties.stagePartySync({}, std::nullopt, m);
        return m;
    });
}
