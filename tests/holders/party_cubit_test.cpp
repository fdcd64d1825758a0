/*
 * Drives a PartyCubit against a real database and checks what is left behind: party rows,
 * addresses, the opening balance transaction, the sync queue and the activity log. The tests fill
 * a PartyForm, wait for the cubit's task to finish, then read the cubit's state and the
 * repositories. Balances are compared as signed numbers, positive when the party owes and negative
 * when it is owed. The numbers in the recorded state lists stand for the states the cubit
 * published, in order. The last test runs a PartyGroupCubit on the same fixture.
 */
#include "holder_fixture.h"
#include "composition/money_holders.h"

#include "cubit/party/party_cubit.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_repository.h"
#include "repositories/state_repository.h"
#include "repositories/transaction_repository.h"
#include "db/tables/transaction_types_table.h"

namespace {

// The fixture gives each test its own cubit and a recording of its states. Tests that check the
// state sequence clear the recording first, so that earlier actions do not count.
class PartyCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the type rows and the cubit below are built
        // on what it prepares.
        HolderTest::SetUp();
        // The tuples hold the module before the type, while addTransactionType takes the type
        // before the module. So "t-pay" is module 8 and type 2, and swapping the names here would
        // quietly register wrong types.
        for (auto [id, module, type] : {std::tuple{"t-rec", 7, 1}, std::tuple{"t-pay", 8, 2}, std::tuple{"t-sale", 4, 1}})
            addTransactionType(QString::fromLatin1(id), type, module);
        cubit = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
        seen = record(*cubit);
    }
    void TearDown() override
    {
        // The cubit is closed while the base fixture is still up, before the base tear-down runs.
        cubit->close();
        HolderTest::TearDown();
    }
    // Direction 1 means the party has to pay us and 2 that we have to pay it. Shipping is left
    // unset, so a party made from this form has one address, the billing one.
    PartyForm form(double opening, qint64 direction, QString name = QStringLiteral("Ramesh"))
    {
        PartyForm f;
        f.name = name;
        f.openingBalance = opening;
        f.balanceDirection = direction;
        f.billing.address = QStringLiteral("12 MG Road");
        f.billing.city = QStringLiteral("Pune");
        return f;
    }
    // std::get throws unless the current state is PartyCreated, so call this straight after a
    // successful addParty. It returns a copy, which stays usable when the next action replaces the
    // state.
    PartyModel created() const { return std::get<PartyCreated>(cubit->state()).createdParty; }
    // Folds amount and direction into one signed number: 150 with direction 2 gives -150, and 100
    // with direction 1 gives 100. The party must exist and have a balance, since neither is
    // checked before the dereference.
    double owes(const QString& id)
    {
        const auto p = repo<PartyRepository>()->getById(id);
        return p->typeOfBalance == 2 ? -*p->totalBalance : *p->totalBalance;
    }

    std::shared_ptr<PartyCubit> cubit;
    std::shared_ptr<std::vector<int>> seen;
};

TEST_F(PartyCubitTest, CreateWritesPartyAddressesOpeningLogAndQueue)
{
    struct Case {
        const char* name;
        double opening;
        qint64 direction;
        std::optional<QString> shipping;
        qint64 transactions, addresses;
        QString typeId;
    };
    // An opening balance of 0 writes no transaction. A shipping address of blanks counts as none,
    // so the second case still stores one address, and the direction picks "t-pay" or "t-rec" as
    // the transaction's type.
    const std::vector<Case> cases = {
        {"no opening", 0, 1, std::nullopt, 0, 1, {}},
        {"to pay", 100, 2, QStringLiteral("  "), 1, 1, QStringLiteral("t-pay")},
        {"to receive, both addresses", 250, 1, QStringLiteral("Plot 4"), 1, 2, QStringLiteral("t-rec")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen->clear();
        auto f = form(c.opening, c.direction, QString::fromLatin1(c.name));
        f.shipping.address = c.shipping;
        waitForTask(cubit->addParty(f));
        // The closing 4 belongs to the PartyCreated state that created() reads on the next line.
        EXPECT_EQ(*seen, (std::vector<int>{1, 4}));
        const auto p = created();
        EXPECT_DOUBLE_EQ(*p.totalBalance, c.opening);
        EXPECT_EQ(p.typeOfBalance, c.direction);
        EXPECT_EQ(qint64(repo<PartyAddressRepository>()->getByParty(*p.id).size()), c.addresses);
        const auto opening = repo<TransactionRepository>()->getOpeningBalanceByParty(*p.id);
        EXPECT_EQ(opening.has_value() ? 1 : 0, c.transactions);
        if (opening) {
            EXPECT_EQ(opening->transactionTypeId, c.typeId);
            EXPECT_EQ(opening->transactionType, c.direction);
            EXPECT_EQ(opening->details, QStringLiteral("Opening balance"));
        }
    }
    // One queue entry and one log entry for each of the three parties: the second address and the
    // opening transaction add no "party" entry of their own.
    EXPECT_EQ(queued(QStringLiteral("party")), 3);
    EXPECT_EQ(logged(QStringLiteral("customer"), QStringLiteral("create")), 3);

    // A name of blanks is refused even though the rest of the form is valid, and the count of live
    // parties stays at the three made above.
    auto bad = form(10, 1);
    bad.name = QStringLiteral("  ");
    waitForTask(cubit->addParty(bad));
    EXPECT_TRUE(std::holds_alternative<PartyFailure>(cubit->state()));
    EXPECT_EQ(live(QStringLiteral("parties")), 3);
}

// A rename sends the fields it did not change as the creation sent them: the stamps of the party
// and of its address, to the millisecond, and its number fields.
TEST_F(PartyCubitTest, ARenameSendsTheUnchangedFieldsAsTheCreationDid)
{
    // Gives back a null JSON value when the party has no queue row, which the is_object assertions
    // below turn into a clear failure instead of a comparison of two empty values.
    auto body = [&](const QString& id) {
        const auto rows = database->customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'party' AND record_id = ?"),
                                                 {db::toSql(id)});
        return rows.empty() ? OrderedJson() : OrderedJson::parse(rows.front().readText(QStringLiteral("payload")).toStdString())["party"];
    };
    waitForTask(cubit->addParty(form(0, 1, QStringLiteral("Asha"))));
    const PartyModel party = created();
    const OrderedJson sent = body(*party.id);
    ASSERT_TRUE(sent.is_object());
    waitForTask(cubit->updateParty(party, form(0, 1, QStringLiteral("Asha Traders"))));
    const OrderedJson renamed = body(*party.id);
    ASSERT_TRUE(renamed.is_object());
    // Shows that the payload read the second time is the rename's. Without this check the
    // comparisons below could pass by comparing the creation's payload with itself.
    EXPECT_EQ(renamed["name"], "Asha Traders");
    for (const char* key : {"created_at", "company_id", "type", "total_balance", "type_of_balance"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(renamed[key], sent[key]);
    }
    ASSERT_EQ(renamed["addresses"].size(), 1u);
    EXPECT_EQ(renamed["addresses"][0]["created_at"], sent["addresses"][0]["created_at"]);
}

// An edit of the opening balance must shift the party's balance by the signed difference between
// the new and the old opening. Going from 150 to pay to 100 to receive is a shift of 250, from
// -150 to 100.
TEST_F(PartyCubitTest, ChangingTheOpeningBalanceMovesTheBalance)
{
    waitForTask(cubit->addParty(form(100, 2)));
    const auto party = created();
    struct Step {
        const char* name;
        double opening;
        qint64 direction;
        double owes;
        QString typeId;
        double openingBalance;
    };
    // An opening set to 0 by an edit keeps its transaction with an amount of 0, unlike a creation
    // with 0, which writes none. The last step repeats the values before it and must change
    // nothing.
    const std::vector<Step> steps = {
        {"150 to pay", 150, 2, -150, QStringLiteral("t-pay"), 150},
        {"100 to receive", 100, 1, 100, QStringLiteral("t-rec"), 100},
        {"0", 0, 1, 0, QStringLiteral("t-rec"), 0},
        {"name only keeps it", 0, 1, 0, QStringLiteral("t-rec"), 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The party passed in is the model as first created, so its balance is out of date after
        // the first step. The expected values need the update to work from the stored balance.
        waitForTask(cubit->updateParty(party, form(s.opening, s.direction, QStringLiteral("Ramesh & Sons"))));
        ASSERT_FALSE(std::holds_alternative<PartyUpdateFailure>(cubit->state()));
        EXPECT_DOUBLE_EQ(owes(*party.id), s.owes);
        const auto opening = repo<TransactionRepository>()->getOpeningBalanceByParty(*party.id);
        ASSERT_TRUE(opening);
        EXPECT_EQ(opening->transactionTypeId, s.typeId);
        EXPECT_DOUBLE_EQ(opening->balanceAmount, s.openingBalance);
    }
    // A party that also owes for a bill: the balance moves by the difference only.
    repo<PartyRepository>()->updateBalance(*party.id, 1, 500);
    // The stored opening is 0 at this point, so 100 to receive adds 100 to the 500. The next edit
    // goes from 100 to -50, a shift of -150, which takes 600 to 450.
    waitForTask(cubit->updateParty(party, form(100, 1)));
    EXPECT_DOUBLE_EQ(owes(*party.id), 600);
    waitForTask(cubit->updateParty(party, form(50, 2)));
    EXPECT_DOUBLE_EQ(owes(*party.id), 450);
    // Four steps and two later edits: the step that left the balance alone is logged as well.
    EXPECT_EQ(logged(QStringLiteral("customer"), QStringLiteral("update")), 6);
}

// A billing address saved without a state takes the state the GSTIN's first two digits name;
// a state the user chose stays, and so does an address without GSTIN.
TEST_F(PartyCubitTest, TheGstinFillsAnEmptyBillingState)
{
    auto& l = getIt();
    if (!l.isRegistered<StateRepository>())
        l.registerLazySingleton<StateRepository>([db = database] { return std::make_shared<StateRepository>(db); });
    // Two states have the GSTIN digits as their id, but Karnataka does not. Code 29 can therefore
    // reach "st-ka" only through the state's name.
    for (const auto& [id, name] : {std::pair{"24", "Gujarat"}, std::pair{"27", "Maharashtra"}, std::pair{"st-ka", "Karnataka"}}) {
        StateModel st;
        st.id = QString::fromLatin1(id);
        st.name = QString::fromLatin1(name);
        st.createdAt = QDateTime::currentDateTimeUtc();
        repo<StateRepository>()->upsert(st);
    }
    // The holder takes the state list it is built with: build it again now that there is one.
    cubit->close();
    cubit = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
    seen = record(*cubit);
    const struct {
        const char* name;
        const char* gstin;  // "" for none
        const char* chosen; // the state picked in the form, "" for none
        const char* stored; // the billing state stored, "" for none
    } cases[] = {
        {"Gujarat GSTIN", "24AAAPP1111A1Z1", "", "24"},
        {"Maharashtra GSTIN", "27aaacs2222b1z2", "", "27"},
        {"state found by name", "29AAAAA0000A1Z5", "", "st-ka"},
        {"chosen state stays", "24AAAPP1111A1Z1", "27", "27"},
        {"no GSTIN", "", "", ""},
        {"a code the states table lacks", "99AAAAA0000A1Z5", "", ""},
        {"not a GSTIN", "XXAAAAA0000A1Z5", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartyForm f = form(0, 1, QString::fromLatin1(c.name));
        // The field is set only for a non-empty text, so that "" in the table leaves the form's
        // optional without a value.
        if (*c.gstin)
            f.gstin = QString::fromLatin1(c.gstin);
        if (*c.chosen)
            f.billing.stateId = QString::fromLatin1(c.chosen);
        waitForTask(cubit->addParty(f));
        ASSERT_TRUE(std::holds_alternative<PartyCreated>(cubit->state()));
        std::optional<QString> state;
        for (const auto& a : repo<PartyAddressRepository>()->getByParty(*created().id))
            if (a.addressType == 1)
                state = a.stateId;
        // A billing address without a state compares as an empty string, which is what "" in the
        // table becomes. Codes that lead to no state must not stop the party from being created.
        EXPECT_EQ(state.value_or(QString()), QString::fromLatin1(c.stored));
    }
    // An edit that leaves the state empty takes the GSTIN's too.
    waitForTask(cubit->addParty(form(0, 1, QStringLiteral("Later GSTIN"))));
    const auto party = created();
    PartyForm edit = form(0, 1, QStringLiteral("Later GSTIN"));
    edit.gstin = QStringLiteral("27AAACS2222B1Z2");
    waitForTask(cubit->updateParty(party, edit));
    std::optional<QString> state;
    for (const auto& a : repo<PartyAddressRepository>()->getByParty(*party.id))
        if (a.addressType == 1)
            state = a.stateId;
    EXPECT_EQ(state.value_or(QString()), QStringLiteral("27"));
}

// A state chosen without a street, city or pincode is kept: it says where the party is (a customer
// without GSTIN in another state is billed IGST). A billing address with no part at all is none,
// and one emptied by an edit goes.
TEST_F(PartyCubitTest, AStateChosenAloneIsKeptAsTheBillingAddress)
{
    const struct {
        const char* name;
        const char* state; // "" for none
        const char* city;  // "" for none
        qint64 addresses;  // billing rows stored
    } cases[] = {
        {"a state alone", "27", "", 1},
        {"a city alone", "", "Nashik", 1},
        {"nothing", "", "", 0},
    };
    std::optional<PartyModel> stateAlone;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty form, because form() fills in a street and a city and the cases
        // need those missing.
        PartyForm f;
        f.name = QString::fromLatin1(c.name);
        if (*c.state)
            f.billing.stateId = QString::fromLatin1(c.state);
        if (*c.city)
            f.billing.city = QString::fromLatin1(c.city);
        waitForTask(cubit->addParty(f));
        ASSERT_TRUE(std::holds_alternative<PartyCreated>(cubit->state()));
        const auto stored = repo<PartyAddressRepository>()->getByParty(*created().id);
        // This has to be an assertion that stops the test, as the expected count decides whether
        // there is a first row to look at.
        ASSERT_EQ(qint64(stored.size()), c.addresses);
        if (!stored.empty()) {
            EXPECT_EQ(stored.front().addressType, 1);
            EXPECT_EQ(stored.front().stateId.value_or(QString()), QString::fromLatin1(c.state));
            EXPECT_EQ(stored.front().address, QString());
        }
        // Keeps the first party, the one with a state alone, for the edit after the loop.
        if (!stateAlone)
            stateAlone = created();
    }
    // Only the name is carried over, so the edit leaves the billing address without any part and
    // its row must go.
    PartyForm emptied;
    emptied.name = stateAlone->name;
    waitForTask(cubit->updateParty(*stateAlone, emptied));
    EXPECT_TRUE(repo<PartyAddressRepository>()->getByParty(*stateAlone->id).empty());
}

// A live bill blocks the deletion, while the party's own opening balance transaction does not: it
// is still live at the second attempt and is removed along with the party.
TEST_F(PartyCubitTest, DeletionIsRefusedWhileTheTransactionsLive)
{
    waitForTask(cubit->addParty(form(100, 1)));
    const auto party = created();
    waitForTask(cubit->init(1));
    ASSERT_EQ(std::get<PartyLoaded>(cubit->state()).partyList.size(), 1u);

    TransactionModel bill{.id = QStringLiteral("bill-1"), .companyId = kCompany, .transactionTypeId = QStringLiteral("t-sale"),
                          .partyId = party.id, .amount = 10, .createdAt = QDateTime::currentDateTimeUtc()};
    repo<TransactionRepository>()->insert(bill);
    seen->clear();
    waitForTask(cubit->deleteParty(party));
    // The refusal is published first and the loaded list follows it, so the list stays on show. A
    // deletion that succeeds ends in the same loaded state but begins with 5.
    EXPECT_EQ(*seen, (std::vector<int>{6, 2}));
    EXPECT_EQ(live(QStringLiteral("parties")), 1);

    repo<TransactionRepository>()->softDelete(QStringLiteral("bill-1"));
    seen->clear();
    waitForTask(cubit->deleteParty(party));
    EXPECT_EQ(*seen, (std::vector<int>{5, 2}));
    EXPECT_TRUE(std::get<PartyLoaded>(cubit->state()).partyList.empty());
    EXPECT_EQ(live(QStringLiteral("parties")), 0);
    EXPECT_EQ(live(QStringLiteral("party_addresses")), 0);
    EXPECT_EQ(live(QStringLiteral("transactions")), 0);
    EXPECT_EQ(logged(QStringLiteral("customer"), QStringLiteral("delete")), 1);
}

// Twenty parties fill the first page exactly, so hasMore is true although nothing is left. The
// next page comes back empty, which clears the flag and leaves the list at 20.
TEST_F(PartyCubitTest, PagesOfTwenty)
{
    for (int i = 0; i < 20; ++i)
        waitForTask(cubit->addParty(form(0, 1, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')))));
    waitForTask(cubit->init(1));
    EXPECT_TRUE(std::get<PartyLoaded>(cubit->state()).hasMore);
    waitForTask(cubit->loadMore());
    EXPECT_FALSE(std::get<PartyLoaded>(cubit->state()).hasMore);
    EXPECT_EQ(std::get<PartyLoaded>(cubit->state()).partyList.size(), 20u);
    // The leading space has to be ignored. "P1" then matches P10 to P19, ten names, but not P01,
    // which is why the numbers are padded to two digits.
    waitForTask(cubit->searchParties(QStringLiteral(" P1")));
    EXPECT_EQ(std::get<PartyLoaded>(cubit->state()).partyList.size(), 10u);
}

} // namespace

#include "cubit/party_group/party_group_cubit.h"
#include "repositories/party_group_repository.h"

namespace {

// Groups are kept apart by party type, so loading type 1 returns "Wholesale" and not "Importers".
// The blank name ends in a failure and adds nothing to the queue or the log.
TEST_F(PartyCubitTest, GroupsPerPartyType)
{
    auto groups = std::shared_ptr<PartyGroupCubit>(makePartyGroupCubit(getIt()));
    waitForTask(groups->addGroup(QStringLiteral("Wholesale"), 1));
    waitForTask(groups->addGroup(QStringLiteral("Importers"), 2));
    waitForTask(groups->addGroup(QStringLiteral("  "), 1));
    EXPECT_TRUE(std::holds_alternative<PartyGroupFailure>(groups->state()));
    waitForTask(groups->getGroups(1));
    ASSERT_EQ(std::get<PartyGroupLoaded>(groups->state()).groupList.size(), 1u);
    EXPECT_EQ(queued(QStringLiteral("party_group")), 2);
    EXPECT_EQ(logged(QStringLiteral("party_group"), QStringLiteral("create")), 2);
    groups->close();
}

} // namespace
