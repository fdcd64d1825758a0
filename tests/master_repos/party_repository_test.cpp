/*
 * Exercises the party, party group and party address repositories on the fixture's database, with
 * the session on company c1. Records are stored and then read back by id, as pages, as live totals
 * or as raw columns, depending on what a test has to prove. Reads bound to a company take it from
 * the session, so two tests remove the stored company id partway through; whatever needs the
 * company has to run before that step.
 */
#include "master_repos_fixture.h"

#include "repositories/party_address_repository.h"
#include "repositories/party_group_repository.h"
#include "repositories/party_repository.h"
#include "db/tables/parties_table.h"
#include "support/stored_columns.h"
#include "support/texts_of.h"

#include <set>

namespace {

// The defaults are a party of type 1 with a zero balance on side 1. In these tests side 1 is money
// to receive and side 2 money to pay. Group g1 is only referred to, not stored, so a test that
// expects a group name has to insert the group itself.
PartyModel party(const QString& id, const QString& name, const QString& company = QStringLiteral("c1"))
{
    PartyModel m;
    m.id = id;
    m.companyId = company;
    m.partyGroupId = QStringLiteral("g1");
    m.name = name;
    m.type = 1;
    m.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    m.updatedAt = m.createdAt;
    m.totalBalance = 0.0;
    m.typeOfBalance = 1;
    return m;
}

// A party group of `company`, made at 10:00 on 1 January 2026.
PartyGroupModel group(const QString& id, const QString& company, const QString& name)
{
    PartyGroupModel g{.id = id, .companyId = company, .name = name, .createdAt = QDateTime(QDate(2026, 1, 1), QTime(10, 0))};
    return g;
}

// Keeps just the names, so that comparing with a list checks the order of a page as well as its
// content.
QStringList names(const std::vector<PartyModel>& parties) { return test_support::textsOf(parties, &PartyModel::name); }

} // namespace

// Three parties have "Ramesh" in their name, but one belongs to c2 and one is deleted. The single
// row expected for "ramesh" thus checks the company, the deletion and the letter case together.
TEST_F(MasterReposTest, PartySearchIsLiteralCaseInsensitiveAndCompanyScoped)
{
    auto parties = repo<PartyRepository>();
    parties->insert(party(QStringLiteral("p1"), QStringLiteral("Ramesh Traders")));
    parties->insert(party(QStringLiteral("p2"), QStringLiteral("100% Pure Dairy")));
    parties->insert(party(QStringLiteral("p3"), QStringLiteral("O'Brien & Sons")));
    parties->insert(party(QStringLiteral("p4"), QStringLiteral("A_B Stores")));
    parties->insert(party(QStringLiteral("p5"), QStringLiteral("Ramesh Other Co"), QStringLiteral("c2")));
    auto deleted = party(QStringLiteral("p6"), QStringLiteral("Ramesh Gone"));
    deleted.deletedAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
    parties->insert(deleted);
    auto withMobile = party(QStringLiteral("p7"), QStringLiteral("Mobile Only"));
    // The digits appear in no name, so "543", taken from the middle of the number, can match only
    // through the mobile number.
    withMobile.mobileNo = QStringLiteral("9876543210");
    parties->insert(withMobile);

    // An empty search lists the five live parties of c1 by name. The last text would match every
    // row if it became part of the SQL; as a plain value it matches none.
    struct Case {
        QString search;
        QStringList expected;
    } cases[] = {
        {QString(), {QStringLiteral("100% Pure Dairy"), QStringLiteral("A_B Stores"), QStringLiteral("Mobile Only"),
                     QStringLiteral("O'Brien & Sons"), QStringLiteral("Ramesh Traders")}},
        {QStringLiteral("ramesh"), {QStringLiteral("Ramesh Traders")}},
        {QStringLiteral("%"), {QStringLiteral("100% Pure Dairy")}},
        {QStringLiteral("'"), {QStringLiteral("O'Brien & Sons")}},
        {QStringLiteral("_"), {QStringLiteral("A_B Stores")}},
        {QStringLiteral("543"), {QStringLiteral("Mobile Only")}},
        {QStringLiteral("' OR 1=1 --"), {}},
    };
    for (const auto& c : cases) {
        PartyPageFilter f;
        f.search = c.search;
        // The page size of 20 exceeds the seven stored parties, so a missing name is due to the
        // search and not to paging.
        EXPECT_EQ(names(parties->getByTypePaginated(20, 0, f)), c.expected) << c.search.toStdString();
    }
}

TEST_F(MasterReposTest, PartyPageJoinsGroupFiltersBalanceAndFailsWithoutCompany)
{
    auto parties = repo<PartyRepository>();
    repo<PartyGroupRepository>()->insert(group(QStringLiteral("g1"), QStringLiteral("c1"), QStringLiteral("Retail")));
    auto owes = party(QStringLiteral("p1"), QStringLiteral("Owes"));
    owes.totalBalance = 300.0;
    owes.typeOfBalance = 1;
    auto owed = party(QStringLiteral("p2"), QStringLiteral("Owed"));
    owed.totalBalance = 120.0;
    owed.typeOfBalance = 2;
    auto zero = party(QStringLiteral("p3"), QStringLiteral("Zero"));
    parties->insert(owes);
    parties->insert(owed);
    parties->insert(zero);

    PartyPageFilter f;
    // Selects by the side of the balance: only Owed is on side 2, while Owes and Zero are on side
    // 1.
    f.balanceFilter = 2;
    const auto page = parties->getByTypePaginated(20, 0, f);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].name, QStringLiteral("Owed"));
    EXPECT_EQ(page[0].groupName, QStringLiteral("Retail"));

    PartyPageFilter byBalance;
    byBalance.sortBy = PartySortColumn::balance;
    byBalance.ascending = false;
    // The sort uses the stored amount whatever its side: 300, 120, 0. With signed balances Owed
    // would count as -120 and fall behind Zero. The page of two then cuts Zero off.
    EXPECT_EQ(names(parties->getByTypePaginated(2, 0, byBalance)), (QStringList{QStringLiteral("Owes"), QStringLiteral("Owed")}));

    // The page reads the company when it is called, so removing the id takes effect at once. It
    // throws and does not return an empty page or other companies' parties. This comes last
    // because no page can be read afterwards.
    EncryptedPreferences::init().remove(QStringLiteral("company_id"));
    EXPECT_THROW(parties->getByTypePaginated(20, 0), std::runtime_error);
}

// On an existing party the upsert takes over the incoming name and synced mark, but keeps the
// first creation time and the larger version.
TEST_F(MasterReposTest, PartyUpsertKeepsTheLargerVersionAndCreatedAt)
{
    struct Case {
        qint64 stored;
        qint64 incoming;
        qint64 expected;
    } cases[] = {{5, 3, 5}, {5, 7, 7}, {5, 5, 5}};
    auto parties = repo<PartyRepository>();
    for (const auto& c : cases) {
        // The stored version is the same in all cases, so the incoming one is what makes the ids
        // differ, as in v5-3 and v5-7. The id v5-3 is used again after the loop.
        const QString id = QStringLiteral("v%1-%2").arg(c.stored).arg(c.incoming);
        auto stored = party(id, QStringLiteral("Local"));
        stored.version = c.stored;
        parties->insert(stored);
        auto incoming = party(id, QStringLiteral("Server"));
        incoming.version = c.incoming;
        // Far from the stored date, so an upsert that overwrote the creation time could not go
        // unnoticed.
        incoming.createdAt = at(2030, 1, 1);
        incoming.isSynced = true;
        parties->upsert(incoming);
        const auto row = parties->getById(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->version, c.expected);
        EXPECT_EQ(row->name, QStringLiteral("Server"));
        EXPECT_EQ(row->createdAt, stored.createdAt);
        EXPECT_TRUE(row->isSynced);
    }
    // A pulled soft delete hides the party; a new id is inserted with its own version.
    auto gone = party(QStringLiteral("v5-3"), QStringLiteral("Server"));
    gone.deletedAt = at(2026, 3, 1);
    parties->upsert(gone);
    // The row is still stored, but getById leaves out soft-deleted parties.
    EXPECT_FALSE(parties->getById(QStringLiteral("v5-3")));
    auto fresh = party(QStringLiteral("new"), QStringLiteral("New"));
    fresh.version = 9;
    parties->upsert(fresh);
    EXPECT_EQ(parties->getById(QStringLiteral("new"))->version, 9);
}

TEST_F(MasterReposTest, PartyBalanceChangeAndSyncMarks)
{
    auto parties = repo<PartyRepository>();
    auto p = party(QStringLiteral("p1"), QStringLiteral("Owes"));
    p.totalBalance = 100.0;
    p.typeOfBalance = 1;
    p.version = 6;
    p.isSynced = true;
    parties->insert(p);

    // Sets 150 on side 2 against the 100 on side 1, which leaves 50 and turns the balance to side
    // 2. As a local change it also raises the version from 6 to 7 and takes away the synced mark.
    const auto changed = parties->updateBalance(QStringLiteral("p1"), 2, 150.0);
    ASSERT_TRUE(changed);
    auto row = parties->getById(QStringLiteral("p1"));
    EXPECT_DOUBLE_EQ(*row->totalBalance, 50.0);
    EXPECT_EQ(row->typeOfBalance, 2);
    EXPECT_EQ(row->version, 7);
    EXPECT_FALSE(row->isSynced);
    // An unknown id gives an empty result and no exception.
    EXPECT_FALSE(parties->updateBalance(QStringLiteral("missing"), 1, 10.0));

    parties->setConflictState(QStringLiteral("p1"), true);
    row = parties->getById(QStringLiteral("p1"));
    EXPECT_TRUE(row->hasConflict);
    EXPECT_FALSE(row->isSynced);
    // The confirmed version 3 replaces the larger local 7, which an upsert would have kept.
    parties->applySyncSuccess(QStringLiteral("p1"), 3);
    row = parties->getById(QStringLiteral("p1"));
    EXPECT_EQ(row->version, 3);
    EXPECT_FALSE(row->hasConflict);
    EXPECT_TRUE(row->isSynced);
    // A confirmation without a version leaves the stored one as it is.
    parties->applySyncSuccess(QStringLiteral("p1"), std::nullopt);
    EXPECT_EQ(parties->getById(QStringLiteral("p1"))->version, 3);
}

TEST_F(MasterReposTest, PartyBalanceMoveLeavesEveryOtherColumnAsStored)
{
    auto parties = repo<PartyRepository>();
    auto p = party(QStringLiteral("p1"), QStringLiteral("Ramesh Traders"));
    // These fields are filled so that a balance change that wiped or rewrote other columns would
    // show; columns left empty could not reveal it.
    p.businessName = QStringLiteral("Ramesh & Sons");
    p.email = QStringLiteral("ramesh@example.in");
    p.mobileNo = QStringLiteral("9876543210");
    p.creditLimit = 5000.0;
    p.gstin = QStringLiteral("24AAACR1234A1Z5");
    p.gstType = 2;
    p.totalBalance = 100.0;
    p.version = 6;
    p.isSynced = true;
    parties->insert(p);
    // The raw columns are compared, not the model, so a column the model does not carry is covered
    // as well.
    const auto before = test_support::storedColumns(*db, QStringLiteral("parties"), QStringLiteral("p1"));

    const auto changed = parties->updateBalance(QStringLiteral("p1"), 2, 150.0);
    ASSERT_TRUE(changed);
    const auto after = test_support::storedColumns(*db, QStringLiteral("parties"), QStringLiteral("p1"));
    ASSERT_EQ(after.size(), before.size());
    // The columns a balance change may touch. Every other column must hold exactly the value it
    // had before, so a column added to the update has to be added here too.
    const std::set<QString> moved{QStringLiteral("total_balance"), QStringLiteral("type_of_balance"), QStringLiteral("updated_at"),
                                  QStringLiteral("version"), QStringLiteral("is_synced")};
    for (const auto& [column, value] : before)
        if (!moved.count(column))
            EXPECT_EQ(after.at(column), value) << qPrintable(column);
    // The moved columns hold what the returned party says, as a read gives them back.
    const auto row = parties->getById(QStringLiteral("p1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->totalBalance, changed->totalBalance);
    EXPECT_EQ(row->typeOfBalance, changed->typeOfBalance);
    EXPECT_EQ(row->version, changed->version);
    EXPECT_EQ(row->isSynced, changed->isSynced);
    // Stored times have whole seconds, so the returned party must already carry the time as a read
    // gives it back, without a finer part.
    EXPECT_EQ(row->updatedAt, changed->updatedAt);
    EXPECT_EQ(row->name, p.name);
    EXPECT_EQ(row->gstin, p.gstin);
    EXPECT_EQ(row->creditLimit, p.creditLimit);
}

TEST_F(MasterReposTest, PartyLiveTotalsFollowCommitsOfTheSessionCompany)
{
    auto parties = repo<PartyRepository>();
    // The containers the callbacks write to are declared ahead of their subscriptions, so they are
    // destroyed after them.
    std::vector<std::map<QString, double>> sums;
    std::vector<qint64> counts;
    auto sub = parties->getBalanceSummaryByPartyType([&](const std::map<QString, double>& m) { sums.push_back(m); });
    auto countSub = parties->watchCountByType(1, [&](qint64 n) { counts.push_back(n); });
    // The sums of one kind of party, as a party tab shows them.
    std::map<QString, double> customerSums, supplierSums;
    auto customerSub = parties->getBalanceSummaryByPartyType([&](const std::map<QString, double>& m) { customerSums = m; }, 1);
    auto supplierSub = parties->getBalanceSummaryByPartyType([&](const std::map<QString, double>& m) { supplierSums = m; }, 2);
    // Subscribing reports the current state at once, here zeros from an empty table.
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_DOUBLE_EQ(sums.back().at(QStringLiteral("toReceive")), 0.0);

    auto customer = party(QStringLiteral("p1"), QStringLiteral("Customer"));
    customer.totalBalance = 300.0;
    auto supplier = party(QStringLiteral("p2"), QStringLiteral("Supplier"));
    supplier.type = 2;
    supplier.totalBalance = 120.0;
    supplier.typeOfBalance = 2;
    auto other = party(QStringLiteral("p3"), QStringLiteral("Other company"), QStringLiteral("c2"));
    // If the other company were counted, the amount to receive would be 1299 and not 300.
    other.totalBalance = 999.0;
    db->transaction([&] {
        parties->insert(customer);
        parties->insert(supplier);
        parties->insert(other);
    });
    ASSERT_EQ(sums.size(), 2u) << "one notification per transaction";
    EXPECT_DOUBLE_EQ(sums.back().at(QStringLiteral("toReceive")), 300.0);
    EXPECT_DOUBLE_EQ(sums.back().at(QStringLiteral("toPay")), 120.0);
    // Totals limited to one kind of party still hold both keys, with 0 for the side that has
    // nothing.
    EXPECT_EQ(customerSums, (std::map<QString, double>{{QStringLiteral("toReceive"), 300.0}, {QStringLiteral("toPay"), 0.0}}));
    EXPECT_EQ(supplierSums, (std::map<QString, double>{{QStringLiteral("toReceive"), 0.0}, {QStringLiteral("toPay"), 120.0}}));
    EXPECT_EQ(counts, (std::vector<qint64>{0, 1}));
    // Company c1 has two parties, one of each type, so the answer 1 shows that a call without a
    // type does not count both. Without a company the count is 0, not a total over all companies.
    EXPECT_EQ(parties->getCountByType(QStringLiteral("c1")), 1);
    EXPECT_EQ(parties->getCountByType(std::nullopt), 0);
}

TEST_F(MasterReposTest, PartyGroupsAndAddressesKeepToCompanyAndSoftDelete)
{
    auto groups = repo<PartyGroupRepository>();
    groups->insert(group(QStringLiteral("g1"), QStringLiteral("c1"), QStringLiteral("g1")));
    groups->insert(group(QStringLiteral("g2"), QStringLiteral("c2"), QStringLiteral("g2")));
    ASSERT_EQ(groups->getAll(1).size(), 1u);
    EXPECT_EQ(groups->getAll(1).front().id, QStringLiteral("g1"));
    EncryptedPreferences::init().remove(QStringLiteral("company_id"));
    // Without a session company the group list is empty, whereas the party page throws.
    EXPECT_TRUE(groups->getAll(1).empty());

    auto addresses = repo<PartyAddressRepository>();
    PartyAddressModel a{.id = QStringLiteral("a1"), .companyId = QStringLiteral("c1"), .partyId = QStringLiteral("p1"),
                        .address = QStringLiteral("MG Road"), .createdAt = at(2026, 1, 1)};
    addresses->insert(a);
    a.address = QStringLiteral("Station Road");
    // The upsert marks the address as synced whatever the record says, which is why the list below
    // reads true. It also works with the company id gone, since these addresses are looked up by
    // party.
    a.isSynced = false;
    addresses->upsert(a);
    auto list = addresses->getByParty(QStringLiteral("p1"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].address, QStringLiteral("Station Road"));
    EXPECT_TRUE(list[0].isSynced);
    addresses->softDelete(QStringLiteral("a1"));
    EXPECT_TRUE(addresses->getByParty(QStringLiteral("p1")).empty());
    // Passing true as the second argument brings back the soft-deleted address that the plain call
    // hides.
    EXPECT_EQ(addresses->getByParty(QStringLiteral("p1"), true).size(), 1u);
}
