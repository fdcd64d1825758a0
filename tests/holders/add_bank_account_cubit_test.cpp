/*
 * Saves bank and cash accounts through the add-account holder and checks what each save leaves in
 * the accounts, the opening-balance entries, the activity log and the sync queue. An account's
 * opening balance is held as a ledger entry of its own, so the tests look at the entry and the
 * account's balance together. A save without an id creates an account and a save with one edits
 * it, which is why tests read the id back from the database before saving again.
 */
#include "holder_fixture.h"
#include "composition/money_holders.h"

#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"

namespace {

class AddBankAccountCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        cubit = std::shared_ptr<AddBankAccountCubit>(makeAddBankAccountCubit(getIt()));
        // Recording starts before any save, so seen gathers the index of each state the holder
        // goes through.
        seen = record(*cubit);
    }
    void TearDown() override
    {
        // The holder is closed while the base fixture is still standing.
        cubit->close();
        HolderTest::TearDown();
    }
    // Leaving out id makes the form create an account; passing one makes it edit that account. The
    // name is the same in each form, so a test with two accounts has to rename one to tell them
    // apart.
    BankAccountForm form(double opening, std::optional<QString> id = std::nullopt)
    {
        BankAccountForm f{.accountId = id, .name = QStringLiteral("HDFC Current"), .openingBalance = opening,
                          .asOfDate = QDateTime(QDate(2026, 4, 1), QTime(0, 0))};
        return f;
    }
    // Takes the first row without ordering, so it is meaningful only while exactly one account
    // exists, and at least one has to.
    QString onlyAccountId()
    {
        return database->customSelect(QStringLiteral("SELECT id FROM accounts")).front().readText(QStringLiteral("id"));
    }
    std::vector<AccountTransactionModel> openings(const QString& id) { return repo<AccountTransactionRepository>()->getOpeningBalances(id); }

    std::shared_ptr<AddBankAccountCubit> cubit;
    std::shared_ptr<std::vector<int>> seen;
};

// The steps build on each other, as each saves the same account again. The sign of the opening
// balance decides the entry's type and the amount is stored without it: -300 gives type 2 with
// amount 300 and a balance of -300. Zero leaves no entry at all, and going back to 1200 creates
// one again.
TEST_F(AddBankAccountCubitTest, OpeningBalanceEntryFollowsEveryChange)
{
    struct Step {
        const char* name;
        double opening;
        qint64 entries;
        qint64 type;
        double balance;
    };
    const std::vector<Step> steps = {
        {"new with 5000", 5000, 1, 1, 5000},
        {"changed to -300", -300, 1, 2, -300},
        {"changed to 0", 0, 0, 0, 0},
        {"back to 1200", 1200, 1, 1, 1200},
    };
    // Empty for the first step, so that one creates the account; the other three edit it, which
    // gives the one create and three updates in the log.
    std::optional<QString> id;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Without clearing, the states of earlier steps would still be in the list compared below.
        seen->clear();
        waitForTask(cubit->saveAccount(form(s.opening, id)));
        ASSERT_EQ(*seen, (std::vector<int>{3, 4})); // Saving, Saved
        id = onlyAccountId();
        const auto list = openings(*id);
        ASSERT_EQ(qint64(list.size()), s.entries);
        // With no entry the list is empty and front() must not be called.
        if (s.entries) {
            EXPECT_EQ(list.front().type, s.type);
            EXPECT_DOUBLE_EQ(list.front().amount, std::abs(s.opening));
        }
        EXPECT_DOUBLE_EQ(repo<AccountRepository>()->getById(*id)->currentBalance, s.balance);
    }
    EXPECT_EQ(logged(QStringLiteral("account"), QStringLiteral("create")), 1);
    EXPECT_EQ(logged(QStringLiteral("account"), QStringLiteral("update")), 3);
    // One queued body per record: each change replaced the unsent one before it.
    EXPECT_EQ(queued(QStringLiteral("account")), 1);
}

TEST_F(AddBankAccountCubitTest, DetailsDefaultsAndDuplicates)
{
    auto f = form(0);
    f.printBankDetails = true;
    f.accountHolderName = QStringLiteral("Ramesh");
    f.ifscCode = QStringLiteral("hdfc0001234");
    // The switch is on but no UPI id is given, so the saved details must leave the key out instead
    // of holding an empty one.
    f.printUpiQrCode = true;
    f.isDefaultBank = true;
    waitForTask(cubit->saveAccount(f));
    // Read before the second account is saved, while the helper can still name just one.
    const QString first = onlyAccountId();
    const auto a = repo<AccountRepository>()->getById(first);
    EXPECT_EQ((*a->details)["ifsc_code"], "HDFC0001234");
    EXPECT_FALSE(a->details->contains("upi_id"));
    EXPECT_TRUE(a->isDefault);

    auto second = form(0);
    second.name = QStringLiteral("SBI");
    // Making the second account the default has to take the flag away from the first, which is
    // checked right after the save.
    second.isDefaultBank = true;
    waitForTask(cubit->saveAccount(second));
    EXPECT_FALSE(repo<AccountRepository>()->getById(first)->isDefault);

    // The same form now edits the first account. It still carries the holder name and the code,
    // but with its switches off.
    f.accountId = first;
    f.printBankDetails = false;
    f.printUpiQrCode = false;
    f.isDefaultBank = false;
    waitForTask(cubit->saveAccount(f));
    // Switched off, nothing is printed, and the values the form no longer shows are kept.
    const auto off = repo<AccountRepository>()->getById(first)->details;
    // The whole object is compared below, so a leftover or additional key fails as well as a wrong
    // value.
    ASSERT_TRUE(off.has_value());
    EXPECT_EQ(*off, OrderedJson::parse(R"({"print_bank_details": false, "account_holder_name": "Ramesh", "ifsc_code": "HDFC0001234",)"
                                       R"( "print_upi_qr_code": false})"));

    // Two opening entries: a change keeps the newest and drops the other.
    AccountTransactionModel dup;
    dup.accountId = first;
    dup.date = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    dup.amount = 10;
    dup.isOpeningBalance = 2;
    dup.narration = QStringLiteral("Opening Balance");
    dup.createdBy = kUser;
    dup.createdAt = dup.date;
    dup.id = QStringLiteral("dup-1");
    // Written straight to the repository, since saves through the holder keep a single opening
    // entry. The account was saved with 0 so far, so these two are its only ones.
    repo<AccountTransactionRepository>()->insert(dup);
    dup.id = QStringLiteral("dup-2");
    // Only id and date change; createdAt stays the same for both, so the entry dated 4 January
    // counts as the newer one.
    dup.date = dup.date.addDays(3);
    repo<AccountTransactionRepository>()->insert(dup);
    f.openingBalance = 700;
    waitForTask(cubit->saveAccount(f));
    const auto list = openings(first);
    // The kept entry takes on the new amount: the balance is 700, not 700 plus the 10 of a
    // leftover entry.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().id, QStringLiteral("dup-2"));
    EXPECT_DOUBLE_EQ(repo<AccountRepository>()->getById(first)->currentBalance, 700);
}

// The company's only bank account is its default, whatever the form's switch says, so the counter
// offers UPI into it; with two, the switch decides again.
TEST_F(AddBankAccountCubitTest, TheOnlyBankAccountIsTheDefault)
{
    struct Step {
        const char* name;
        bool second;   // saves another account instead of the first
        bool switchOn; // "Set as Default"
        bool firstIsDefault;
    };
    const std::vector<Step> steps{
        {"the first account, switch off", false, false, true},
        {"the only account edited, switch off", false, false, true},
        {"a second account, switch off", true, false, true},
        {"the second account made the default", true, true, false},
    };
    // Each id is empty until its account is first saved, so steps one and three create and steps
    // two and four edit.
    std::optional<QString> first, second;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        auto f = form(100, s.second ? second : first);
        if (s.second)
            f.name = QStringLiteral("SBI Savings");
        f.isDefaultBank = s.switchOn;
        waitForTask(cubit->saveAccount(f));
        // Both ids are read again after each save, and the name tells which row belongs to which
        // variable.
        const auto rows = database->customSelect(QStringLiteral("SELECT id, name FROM accounts WHERE type = 1"));
        for (const auto& r : rows)
            (r.readText(QStringLiteral("name")) == QStringLiteral("SBI Savings") ? second : first) = r.readText(QStringLiteral("id"));
        ASSERT_TRUE(first);
        EXPECT_EQ(repo<AccountRepository>()->getById(*first)->isDefault, s.firstIsDefault);
        // The lookup of the default bank must agree with the flag on the account: after the last
        // step the first has lost it and the lookup gives the second.
        const auto banked = repo<AccountRepository>()->getDefaultBank(kCompany);
        ASSERT_TRUE(banked);
        EXPECT_EQ(banked->id, s.firstIsDefault ? first : second);
    }
    // Four saves, two of them edits, leave two bank accounts.
    EXPECT_EQ(database->customSelect(QStringLiteral("SELECT id FROM accounts WHERE type = 1")).size(), 2u);
}

TEST_F(AddBankAccountCubitTest, FetchRepairsMissingEntriesAndKeepsSelection)
{
    waitForTask(cubit->saveAccount(form(5000)));
    auto b = form(0);
    b.name = QStringLiteral("Axis");
    waitForTask(cubit->saveAccount(b));
    const QString hdfc = database->customSelect(QStringLiteral("SELECT id FROM accounts WHERE name = 'HDFC Current'")).front().readText(QStringLiteral("id"));
    // Removes the opening entries behind the holder's back while the accounts stay, so the next
    // fetch has to restore the 5000 entry from the account itself.
    database->customStatement(QStringLiteral("DELETE FROM account_transactions"), {});
    waitForTask(cubit->fetchAccounts());
    // A copy, so its accounts stay usable after the later fetch replaces the state.
    auto loaded = std::get<AddBankAccountLoaded>(cubit->state());
    ASSERT_EQ(loaded.accounts.size(), 2u);
    EXPECT_EQ(openings(hdfc).size(), 1u);
    for (const auto& a : loaded.accounts)
        EXPECT_DOUBLE_EQ(a.currentBalance, a.id == hdfc ? 5000 : 0);
    // Picks the account that is not HDFC in whichever order the list comes.
    const AccountModel other = loaded.accounts.front().id == hdfc ? loaded.accounts.back() : loaded.accounts.front();
    cubit->selectAccount(other);
    // The fetch builds a new list, and the selection has to carry over to it by id.
    waitForTask(cubit->fetchAccounts());
    EXPECT_EQ(std::get<AddBankAccountLoaded>(cubit->state()).selected->id, other.id);
}

TEST_F(AddBankAccountCubitTest, CashAccountAndRefusals)
{
    waitForTask(cubit->saveCashAccount(QDateTime(QDate(2026, 4, 1), QTime(0, 0)), std::nullopt, QStringLiteral("Cash"), 250));
    ASSERT_TRUE(std::holds_alternative<AddBankAccountSaved>(cubit->state()));
    waitForTask(cubit->fetchCashAccounts());
    // No account was selected by hand, so the fetch itself has to choose the cash account.
    const auto cash = std::get<AddBankAccountLoaded>(cubit->state()).selected;
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->type, 2);
    EXPECT_DOUBLE_EQ(cash->currentBalance, 250);

    // Taken after the cash account exists, so both refused saves below can be measured against it.
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) AS n FROM accounts"));
    SessionManager::setCompanyId(QString());
    waitForTask(cubit->saveAccount(form(100)));
    EXPECT_EQ(std::get<AddBankAccountFailure>(cubit->state()).message, QStringLiteral("Failed to save account: No company ID found"));
    SessionManager::setCompanyId(kCompany);
    auto unnamed = form(100);
    // A name of spaces alone counts as no name.
    unnamed.name = QStringLiteral("  ");
    waitForTask(cubit->saveAccount(unnamed));
    EXPECT_TRUE(std::holds_alternative<AddBankAccountFailure>(cubit->state()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM accounts")), before);
    // The one live entry is the cash account's opening 250; the refused saves left none of theirs.
    EXPECT_EQ(live(QStringLiteral("account_transactions")), 1);
}

} // namespace
