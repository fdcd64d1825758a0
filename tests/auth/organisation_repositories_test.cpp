/*
 * Checks the rules the organisation repositories keep on top of plain storage: which rows are
 * listed and in what order, which duplicates are refused, and what an edit must leave alone. Each
 * test fills the fixture's real database through the repositories, then reads back through them,
 * or through raw SQL and row counts where the stored form matters. Parent rows such as companies,
 * module groups and roles are inserted before the rows that name them. Rows are marked deleted by
 * setting deletedAt, not by removing them.
 */
#include "auth_test_fixture.h"

#include "repositories/business_category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "db/tables/companies_table.h"

#include <QTest>

namespace {

// One fixed time for the rows built here, so that order and time checks don't depend on when the
// tests run.
const QDateTime kT0(QDate(2025, 4, 1), QTime(9, 0));

// The owner's name is made different from the business name, for example "Main owner" for "Main",
// so that a mix-up of the two fields shows. With a parent the row is a firm of that company;
// without one it stands on its own.
CompanyModel company(const QString& id, const QString& businessName, std::optional<QString> parent = std::nullopt)
{
    CompanyModel c{.id = id, .name = businessName + QStringLiteral(" owner"), .businessName = businessName,
                   .parentCompanyId = std::move(parent), .createdAt = kT0, .updatedAt = kT0};
    return c;
}

// A staff member of "c1", made (and last changed) at kT0.
StaffModel staffMember(const QString& id, const QString& name, const QString& phone)
{
    // isActive is not set here; a test that relies on it sets it itself.
    StaffModel s{.staffId = id, .name = name, .phone = phone, .companyId = QStringLiteral("c1"), .createdAt = kT0, .updatedAt = kT0};
    return s;
}

// The creation time can be passed separately, so a test can make the order of creation contradict
// the order of the year labels.
FinancialYearModel year(const QString& id, const QString& label, bool current, QDateTime created = kT0)
{
    FinancialYearModel y{.id = id, .year = label, .isCurrentYear = current, .createdAt = created};
    return y;
}

class RepositoryTest : public AuthTest {
protected:
    template <typename T>
    std::shared_ptr<T> repo() { return getIt().get<T>(); }
};

} // namespace

// Two rows are marked current, and the one with the later year must win. The other rows are there
// to catch a wrong choice: one has an even later year but is deleted, one is live but not current.
TEST_F(RepositoryTest, TwoCurrentFinancialYearsGiveTheLatestStartInsteadOfFailing)
{
    auto years = repo<FinancialYearRepository>();
    years->insert(year(QStringLiteral("fy-a"), QStringLiteral("2024-25"), true));
    // Created 400 days before fy-a although its year is later. Picking by newest creation time
    // would give fy-a, so the expected fy-b shows that the year label decides.
    years->insert(year(QStringLiteral("fy-b"), QStringLiteral("2025-26"), true, kT0.addDays(-400)));
    auto deleted = year(QStringLiteral("fy-c"), QStringLiteral("2026-27"), true);
    // Without the check on deletedAt this row would win, as 2026-27 is the latest start.
    deleted.deletedAt = kT0;
    years->insert(deleted);
    years->insert(year(QStringLiteral("fy-d"), QStringLiteral("2023-24"), false));

    // Read several times because the choice between two current rows must be stable, not just
    // right once.
    for (int i = 0; i < 3; ++i) {
        const auto current = years->getCurrentFinancialYear();
        ASSERT_TRUE(current.has_value());
        EXPECT_EQ(current->id, QStringLiteral("fy-b"));
    }
}

// Covers the empty table and a table with only a non-current row; both give no value rather than
// some fallback year.
TEST_F(RepositoryTest, CurrentFinancialYearIsNoneWithoutALiveCurrentRow)
{
    auto years = repo<FinancialYearRepository>();
    EXPECT_FALSE(years->getCurrentFinancialYear());
    years->upsert(year(QStringLiteral("fy-a"), QStringLiteral("2024-25"), false));
    EXPECT_FALSE(years->getCurrentFinancialYear());
    // The same id again, so this changes the existing row: the year becomes current and the table
    // still holds a single row at the end.
    years->upsert(year(QStringLiteral("fy-a"), QStringLiteral("2024-25"), true));
    EXPECT_EQ(years->getCurrentFinancialYear()->year, QStringLiteral("2024-25"));
    EXPECT_EQ(count(QStringLiteral("financial_years")), 1);
}

// An edit through addOrUpdateFirm passes only part of what a firm row holds. The test gives the
// row values the edit doesn't carry, then checks that they survive while the passed ones change.
TEST_F(RepositoryTest, FirmEditKeepsCreationTimeNameAndLogo)
{
    auto companies = repo<CompanyRepository>();
    auto firms = repo<FirmRepository>();
    companies->insertCompany(company(QStringLiteral("c1"), QStringLiteral("Asha Stores")));
    // With no id given, the call creates the firm and returns the model with its new id, which the
    // edit further down passes back to reach the same row.
    const CompanyModel added = firms->addOrUpdateFirm(QStringLiteral("f@x.in"), std::nullopt, std::nullopt, QStringLiteral("Pune"),
                                                      QStringLiteral("/logos/a.png"), QStringLiteral("Asha Two"), QStringLiteral("c1"),
                                                      QStringLiteral("9876500000"), std::nullopt);
    ASSERT_TRUE(added.id);
    // The firm's own name, as a later company edit may have set it.
    CompaniesCompanion rename;
    // Written straight to the table, past the repositories. The name now differs from the business
    // name, so an edit that copied "Asha Two Ltd" into it would be caught.
    rename.name = QStringLiteral("Second shop");
    database->update(database->companies(), rename, database->companies().id().equals(*added.id));
    const QDateTime created = companies->getCompanyById(*added.id)->createdAt.value();

    // Waits for more than a full second, so that the later updatedAt can be told from the creation
    // time even if times are kept in whole seconds.
    QTest::qWait(1100);
    // The missing logo here means "leave it as it is", not "remove it": the stored path must still
    // be /logos/a.png afterwards.
    const CompanyModel edited = firms->addOrUpdateFirm(QStringLiteral("f@x.in"), std::nullopt, added.id, QStringLiteral("Nashik"),
                                                       std::nullopt, QStringLiteral("Asha Two Ltd"), QStringLiteral("c1"),
                                                       QStringLiteral("9876500000"), std::nullopt);
    const CompanyModel stored = companies->getCompanyById(*added.id).value();
    EXPECT_EQ(stored.createdAt.value(), created);
    EXPECT_EQ(stored.name, QStringLiteral("Second shop"));
    EXPECT_EQ(stored.logo, QStringLiteral("/logos/a.png"));
    EXPECT_EQ(stored.businessName, QStringLiteral("Asha Two Ltd"));
    EXPECT_EQ(stored.location, QStringLiteral("Nashik"));
    // An edited firm has to count as not synced.
    EXPECT_FALSE(stored.isSynced);
    EXPECT_GT(stored.updatedAt.value(), created);
    // The returned model must carry the kept values as well, not just what the caller passed in,
    // since a caller may go on working with it.
    EXPECT_EQ(edited.createdAt.value(), created);
    EXPECT_EQ(edited.name, QStringLiteral("Second shop"));
}

// The scope of a company is its own id followed by its live direct firms. For c1 that is c1, f1
// and f2: f3 is deleted, and f11 belongs to f1, one level too deep.
TEST_F(RepositoryTest, CompanyScopeListsTheCompanyFirstAndOnlyLiveDirectFirms)
{
    auto companies = repo<CompanyRepository>();
    companies->insertCompany(company(QStringLiteral("c1"), QStringLiteral("Main")));
    companies->insertCompany(company(QStringLiteral("f1"), QStringLiteral("Firm one"), QStringLiteral("c1")));
    companies->insertCompany(company(QStringLiteral("f2"), QStringLiteral("Firm two"), QStringLiteral("c1")));
    auto gone = company(QStringLiteral("f3"), QStringLiteral("Firm gone"), QStringLiteral("c1"));
    gone.deletedAt = kT0;
    companies->insertCompany(gone);
    companies->insertCompany(company(QStringLiteral("f11"), QStringLiteral("Firm of firm"), QStringLiteral("f1")));

    const QStringList ids = repo<FirmRepository>()->getCompanyAndChildIds(QStringLiteral("c1"));
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids.first(), QStringLiteral("c1"));
    // The order among the firms is left open; only the company's place at the front is fixed.
    EXPECT_TRUE(ids.contains(QStringLiteral("f1")) && ids.contains(QStringLiteral("f2")));
    // An id with no row still gives a list holding that id, so the result is not empty even for an
    // unknown company.
    EXPECT_EQ(repo<FirmRepository>()->getCompanyAndChildIds(QStringLiteral("nobody")), QStringList{QStringLiteral("nobody")});
    // The company itself is not counted here, hence 2 where the id list has 3 entries.
    EXPECT_EQ(repo<FirmRepository>()->getFirmsCount(QStringLiteral("c1")), 2);
    // Wildcards typed by the user are matched literally.
    EXPECT_EQ(repo<FirmRepository>()->searchFirms(QStringLiteral("c1"), QStringLiteral("%")).size(), 0u);
    EXPECT_EQ(repo<FirmRepository>()->searchFirms(QStringLiteral("c1"), QStringLiteral("two")).size(), 1u);
}

// The second argument of insertCompany turns on a search for an existing firm with the same
// business name under the same parent. Callers must use the returned id, because it may not be the
// one they passed in.
TEST_F(RepositoryTest, CompanyCheckFindsTheSameFirmByNameUnderItsParent)
{
    auto companies = repo<CompanyRepository>();
    companies->insertCompany(company(QStringLiteral("c1"), QStringLiteral("Main")));
    companies->insertCompany(company(QStringLiteral("f1"), QStringLiteral("Asha Two"), QStringLiteral("c1")));
    // Differs from "Asha Two" in case and in outer spaces only, so the check must ignore both to
    // find f1.
    auto again = company(QStringLiteral("f-new"), QStringLiteral("  asha TWO "), QStringLiteral("c1"));
    // The match returns f1 and adds nothing, so the table stays at two rows.
    EXPECT_EQ(companies->insertCompany(again, true), QStringLiteral("f1"));
    EXPECT_EQ(count(QStringLiteral("companies")), 2);
    // With the check off, the same model goes in under its own id and the count rises to three,
    // even though the names still match.
    EXPECT_EQ(companies->insertCompany(again, false), QStringLiteral("f-new"));
    EXPECT_EQ(count(QStringLiteral("companies")), 3);
}

// Popular categories come first, and the rest follow by name: Dairy Products, then Bakery, then
// Retail, although Retail was stored first.
TEST_F(RepositoryTest, BusinessCategoriesKeepTheirExamplesAndPopularOnesComeFirst)
{
    auto categories = repo<BusinessCategoryRepository>();
    EXPECT_TRUE(categories->isEmpty());
    categories->upsertBusinessCategory({QStringLiteral("b1"), QStringLiteral("Retail"), {QStringLiteral("Shop"), QStringLiteral("Mart")}, false});
    categories->upsertBusinessCategory({QStringLiteral("b2"), QStringLiteral("Dairy Products"), {}, true});
    categories->upsertBusinessCategory({QStringLiteral("b3"), QStringLiteral("Bakery"), {}, false});
    // Storing b1 a second time must replace the row: the list keeps three entries and the examples
    // are not doubled.
    categories->upsertBusinessCategory({QStringLiteral("b1"), QStringLiteral("Retail"), {QStringLiteral("Shop"), QStringLiteral("Mart")}, false});
    const auto all = categories->getAllBusinessCategories();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, QStringLiteral("b2"));
    EXPECT_EQ(all[1].id, QStringLiteral("b3"));
    EXPECT_EQ(all[2].examples, (QStringList{QStringLiteral("Shop"), QStringLiteral("Mart")}));
    // Reads the raw column to fix the stored form: the list is joined with a comma and a space,
    // and the repository splits it again on reading. A change of separator would affect rows
    // already stored.
    EXPECT_EQ(database->customSelect(QStringLiteral("SELECT examples FROM business_categories WHERE id = 'b1'")).front().readText(QStringLiteral("examples")),
              QStringLiteral("Shop, Mart"));
}

// The passcode is written by its own call and is not part of what upsertUser replaces. If it were,
// storing a user again would wipe it.
TEST_F(RepositoryTest, UserUpsertKeepsThePasscodeAndUnknownUsersGetNone)
{
    auto companies = repo<CompanyRepository>();
    auto users = repo<UserRepository>();
    companies->insertCompany(company(QStringLiteral("c1"), QStringLiteral("Main")));
    UserModel u{.id = QStringLiteral("u1"), .name = QStringLiteral("Asha"), .phone = QStringLiteral("9876543210"),
                .companyId = QStringLiteral("c1")};
    users->upsertUser(u);
    // updateUserPin stores the text exactly as given, with no hashing of its own; hashing is up to
    // the caller. The result tells whether a user row was changed, so an unknown id gives false.
    EXPECT_TRUE(users->updateUserPin(QStringLiteral("u1"), QStringLiteral("stored-digest")));
    u.name = QStringLiteral("Asha P");
    users->upsertUser(u);
    EXPECT_EQ(users->getUserPin(QStringLiteral("u1")), QStringLiteral("stored-digest"));
    EXPECT_EQ(users->getUserById(QStringLiteral("u1"))->name, QStringLiteral("Asha P"));
    EXPECT_EQ(users->getUserById(QStringLiteral("u1"))->email, QString());
    EXPECT_FALSE(users->updateUserPin(QStringLiteral("nobody"), QStringLiteral("x")));
    EXPECT_FALSE(users->getUserPin(QStringLiteral("nobody")));
    EXPECT_TRUE(users->existsByPhone(QStringLiteral("9876543210")));
    // Phone numbers are compared as stored. The spaced form does not match, so callers have to
    // normalise a number before asking.
    EXPECT_FALSE(users->existsByPhone(QStringLiteral("98765 43210")));
}

// Membership of a company runs through link rows, and each person here has a different kind: Bina
// two live links, Arun an inactive one, Chetan a deleted one. The list and the phone lookup treat
// these differently.
TEST_F(RepositoryTest, StaffListsAndPhoneChecksFollowTheirLinks)
{
    repo<CompanyRepository>()->insertCompany(company(QStringLiteral("c1"), QStringLiteral("Main")));
    auto staff = repo<StaffRepository>();
    auto links = repo<StaffCompanyRepository>();
    auto member = [&](const QString& id, const QString& name, const QString& phone) {
        StaffModel s = staffMember(id, name, phone);
        s.isActive = true;
        return staff->insertStaffAndReturn(s);
    };
    // A deleted link keeps its active flag, so l3 is active and deleted at once, and only the
    // deletion can keep Chetan out.
    auto link = [&](const QString& id, const QString& staffId, bool active, bool deleted = false) {
        links->insertStaffCompany({id, staffId, QStringLiteral("c1"), active, kT0, kT0, deleted ? std::optional<QDateTime>(kT0) : std::nullopt});
    };
    member(QStringLiteral("s1"), QStringLiteral("Bina"), QStringLiteral("9000000001"));
    member(QStringLiteral("s2"), QStringLiteral("Arun"), QStringLiteral("9000000002"));
    member(QStringLiteral("s3"), QStringLiteral("Chetan"), QStringLiteral("9000000003"));
    link(QStringLiteral("l1"), QStringLiteral("s1"), true);
    link(QStringLiteral("l1b"), QStringLiteral("s1"), true);
    link(QStringLiteral("l2"), QStringLiteral("s2"), false);
    link(QStringLiteral("l3"), QStringLiteral("s3"), true, true);

    // Bina appears once despite two links, Arun is listed although his link is inactive, and
    // Chetan is missing. The order is by name, not by insertion.
    const auto all = staff->getAllStaff(QStringLiteral("c1"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, QStringLiteral("Arun"));
    EXPECT_EQ(all[1].name, QStringLiteral("Bina"));
    // Stricter than the list: the lookup by phone needs an active link, so Arun is not found here
    // although getAllStaff shows him.
    EXPECT_FALSE(staff->getStaffByPhoneAndCompany(QStringLiteral("9000000002"), QStringLiteral("c1")));
    EXPECT_TRUE(staff->getStaffByPhoneAndCompany(QStringLiteral("9000000001"), QStringLiteral("c1")));

    // A new id with Bina's number. The clash comes back as text in the returned model's error
    // field, not as an exception, and no row for s9 may be left behind.
    StaffModel clash = staffMember(QStringLiteral("s9"), QStringLiteral("Other"), QStringLiteral("9000000001"));
    const auto refused = staff->upsertStaff(clash);
    EXPECT_EQ(refused.error, QStringLiteral("Staff with phone \"9000000001\" already exists"));
    EXPECT_FALSE(staff->getStaffById(QStringLiteral("s9")));
    // Changing only the number makes the same model acceptable, which shows that the phone was the
    // sole reason for the refusal.
    clash.phone = QStringLiteral("9000000009");
    EXPECT_EQ(staff->upsertStaff(clash).staffId, QStringLiteral("s9"));
    // Search text is matched literally.
    EXPECT_TRUE(staff->searchStaff(QStringLiteral("c1"), QStringLiteral("_")).empty());
    // Only Bina's number contains 0001. The two results match her two links l1 and l1b, whereas
    // getAllStaff lists her once.
    EXPECT_EQ(staff->searchStaff(QStringLiteral("c1"), QStringLiteral("0001")).size(), 2u);
}

// One role gets grants for an active and an inactive module. Both count as permissions and give
// names, but only the active one gives a key.
TEST_F(RepositoryTest, GrantedKeysLeaveOutInactiveModulesButNamesKeepThem)
{
    repo<CompanyRepository>()->insertCompany(company(QStringLiteral("c1"), QStringLiteral("Main")));
    // The upserts here return an optional message: no value means the row was saved, so
    // EXPECT_FALSE is the success case.
    EXPECT_FALSE(repo<ModuleGroupRepository>()->upsertModuleGroup({QStringLiteral("g1"), QStringLiteral("Items"), true, true, kT0, kT0, std::nullopt}));
    EXPECT_EQ(repo<ModuleGroupRepository>()->upsertModuleGroup({QStringLiteral("g2"), QStringLiteral("Items"), true, true, kT0, kT0, std::nullopt}),
              QStringLiteral("Module group with name \"Items\" already exists"));
    auto modules = repo<ModuleRepository>();
    modules->upsertModule({QStringLiteral("m1"), QStringLiteral("g1"), QStringLiteral("View Item"), QStringLiteral("view_item"), true, true, kT0, kT0, std::nullopt});
    modules->upsertModule({QStringLiteral("m2"), QStringLiteral("g1"), QStringLiteral("Old Report"), QStringLiteral("old_report"), false, true, kT0, kT0, std::nullopt});
    RoleModel role{.roleId = QStringLiteral("r1"), .name = QStringLiteral("Cashier"), .companyId = QStringLiteral("c1"), .isActive = true,
                   .isSystem = true, .createdAt = kT0, .updatedAt = kT0};
    const RoleModel stored = repo<RoleRepository>()->upsertRoleAndReturn(role);
    // The role was passed in with isSystem set, but the model read back has it false. A caller
    // can't rely on the flag surviving a save.
    EXPECT_FALSE(stored.isSystem);
    auto grants = repo<RolePermissionRepository>();
    EXPECT_FALSE(grants->upsertRolePermission({QStringLiteral("p1"), QStringLiteral("r1"), QStringLiteral("m1"), true, true, kT0, kT0, std::nullopt}));
    EXPECT_FALSE(grants->upsertRolePermission({QStringLiteral("p2"), QStringLiteral("r1"), QStringLiteral("m2"), true, true, kT0, kT0, std::nullopt}));
    // A new id doesn't help: a role and module pair may have one permission, and p1 already holds
    // this one.
    EXPECT_EQ(grants->upsertRolePermission({QStringLiteral("p3"), QStringLiteral("r1"), QStringLiteral("m1"), true, true, kT0, kT0, std::nullopt}),
              QStringLiteral("Permission for this role and module already exists"));
    EXPECT_EQ(grants->getModuleKeysForRole(QStringLiteral("r1")), QStringList{QStringLiteral("view_item")});
    EXPECT_EQ(grants->getModuleNamesForRole(QStringLiteral("r1")).size(), 2);
    EXPECT_EQ(grants->getPermissionsByRoleId(QStringLiteral("r1")).size(), 2u);
    // The plain insert reports trouble differently from the upsert: a grant for a role that
    // doesn't exist comes out as a database exception, which the caller has to catch.
    EXPECT_THROW(grants->insertRolePermission({QStringLiteral("p9"), QStringLiteral("no-role"), QStringLiteral("m1"), true, false, kT0, kT0, std::nullopt}),
                 db::DatabaseException);
}
