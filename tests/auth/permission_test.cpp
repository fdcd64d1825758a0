/*
 * Checks how a signed-in user's access follows from the stored rows: user type, staff row, company
 * link, role, grants and modules. SetUp stores the companies, modules, roles and grants and opens
 * a session, then each test adds the user and staff row it needs. StaffPermissionService answers
 * from what initialize() loaded, so a test must call it after storing its rows and again after
 * changing the session.
 */
#include "auth_test_fixture.h"

#include "repositories/company_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "mixins/permission_mixin.h"
#include "support/staff_seed.h"
#include "services/staff_permission_service.h"

namespace {

const QDateTime kT0(QDate(2025, 4, 1), QTime(9, 0));

// One signed-in user: who they are, and what a check asks.
struct PermissionCase {
    // Used as the failure text and, with other characters replaced, as the test's name, so titles
    // must stay different from each other.
    const char* title;
    const char* userType;    // "admin" or "staff"
    const char* staffState;  // "none", "active", "inactive", "deleted", "noRole", "otherCompany", "linked"
    // Has no effect for the states "none" and "noRole".
    const char* roleId;      // role of the staff row
    const char* key;         // key asked
    bool expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as the type.
// Without it, failures would print the struct's raw bytes.
void PrintTo(const PermissionCase& c, std::ostream* os)
{
    *os << c.title;
}

class PermissionTest : public AuthTest, public ::testing::WithParamInterface<PermissionCase> {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        // c1 is the company of the session; c2 is there for staff who belong elsewhere and for the
        // company switch.
        for (const char* id : {"c1", "c2"}) {
            test_support::seedCompany({.id = QString::fromLatin1(id), .businessName = QStringLiteral("Company ") + QString::fromLatin1(id), .updatedAt = kT0});
        }
        getIt().get<ModuleGroupRepository>()->insertModuleGroup({QStringLiteral("g1"), QStringLiteral("All"), true, true, kT0, kT0, std::nullopt});
        auto module = [](const char* id, const char* name, const char* key, bool active) {
            getIt().get<ModuleRepository>()->insertModule(
                {QString::fromLatin1(id), QStringLiteral("g1"), QString::fromLatin1(name), QString::fromLatin1(key), active, true, kT0, kT0, std::nullopt});
        };
        module("m-sale", "Create Sale Bill", "create_sale_bill", true);
        // The key is stored in mixed case, while the case table asks for VIEW_ITEM, so the
        // comparison has to ignore case on both sides.
        module("m-view", "View Item", "View_Item", true);
        // Inactive but granted to cashier below: its key must not count, while its name still does
        // in the list check.
        module("m-old", "Customers", "old_customers", false);
        module("m-rep", "Reports", "reports", true);
        auto role = [](const char* id, bool deleted) {
            RoleModel r{.roleId = QString::fromLatin1(id), .name = QString::fromLatin1(id), .companyId = QStringLiteral("c1"),
                        .isActive = true, .createdAt = kT0, .updatedAt = kT0};
            if (deleted)
                r.deletedAt = kT0;
            getIt().get<RoleRepository>()->insertRoleAndReturn(r);
        };
        role("cashier", false);
        role("auditor", false);
        // Deleted, yet it keeps an active grant for m-sale. Access can therefore be refused only
        // because the role itself is deleted.
        role("gone", true);
        auto grant = [](const char* id, const char* roleId, const char* moduleId, bool active) {
            getIt().get<RolePermissionRepository>()->insertRolePermission(
                {QString::fromLatin1(id), QString::fromLatin1(roleId), QString::fromLatin1(moduleId), active, true, kT0, kT0, std::nullopt});
        };
        grant("p1", "cashier", "m-sale", true);
        grant("p2", "cashier", "m-view", true);
        grant("p3", "cashier", "m-old", true);
        grant("p4", "auditor", "m-rep", true);
        // The grant exists but is switched off. Looking only for a matching row would wrongly let
        // auditor create sale bills.
        grant("p5", "auditor", "m-sale", false);
        grant("p6", "gone", "m-sale", true);
        SessionManager::saveSession(QStringLiteral("token"), QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("Company c1"));
    }

    void addUser(const QString& type) { test_support::storeUser(QStringLiteral("c1"), QStringLiteral("u1"), type); }

    // Each state changes one thing about an otherwise valid staff row, so a refusal can be traced
    // to that one cause. "active" is the plain case and needs no branch of its own.
    void addStaff(const QString& state, const QString& roleId)
    {
        if (state == QLatin1String("none"))
            return;
        // Both "otherCompany" and "linked" put the row in c2. They differ only in the link to c1
        // added at the end, and that link alone turns the refusal into access.
        StaffModel s{.staffId = QStringLiteral("s1"), .userId = QStringLiteral("u1"), .name = QStringLiteral("Ravi"),
                     .phone = QStringLiteral("9123456780"),
                     .roleId = state == QLatin1String("noRole") ? std::nullopt : std::optional<QString>(roleId),
                     .companyId = state == QLatin1String("otherCompany") || state == QLatin1String("linked") ? QStringLiteral("c2") : QStringLiteral("c1"),
                     .isActive = state != QLatin1String("inactive"), .createdAt = kT0, .updatedAt = kT0};
        if (state == QLatin1String("deleted"))
            s.deletedAt = kT0;
        getIt().get<StaffRepository>()->insertStaffAndReturn(s);
        // The staff row has to exist first, since the link names s1.
        if (state == QLatin1String("linked"))
            getIt().get<StaffCompanyRepository>()->insertStaffCompany({QStringLiteral("l1"), QStringLiteral("s1"), QStringLiteral("c1"), true, kT0, kT0, std::nullopt});
    }
};

} // namespace

TEST_P(PermissionTest, ChecksFollowTheRoleOfTheCurrentCompany)
{
    const PermissionCase& c = GetParam();
    addUser(QString::fromLatin1(c.userType));
    addStaff(QString::fromLatin1(c.staffState), QString::fromLatin1(c.roleId));
    auto service = getIt().get<StaffPermissionService>();
    // Nothing is granted until a load has run, not even to the owner, whose cases expect true
    // afterwards.
    EXPECT_FALSE(service->hasModulePermissionByKey(QString::fromLatin1(c.key))) << "before any load";
    wait(service->initialize());
    EXPECT_TRUE(service->isInitialized());
    EXPECT_EQ(service->hasModulePermissionByKey(QString::fromLatin1(c.key)), c.expected) << c.title;
}

// The owner passes even a key that belongs to no module, so that check can't depend on grants. For
// staff, one missing or inactive part in the chain from staff row to module is enough to refuse.
INSTANTIATE_TEST_SUITE_P(
    Roles, PermissionTest,
    ::testing::Values(PermissionCase{"owner passes everything", "admin", "none", "", "delete_sale_bill", true},
                      PermissionCase{"owner passes a key no module has", "admin", "none", "", "no_such_key", true},
                      PermissionCase{"staff without a staff row has no access", "staff", "none", "", "create_sale_bill", false},
                      PermissionCase{"granted key", "staff", "active", "cashier", "create_sale_bill", true},
                      PermissionCase{"key compared without case", "staff", "active", "cashier", "VIEW_ITEM", true},
                      PermissionCase{"key not granted", "staff", "active", "cashier", "reports", false},
                      PermissionCase{"inactive module adds no key", "staff", "active", "cashier", "old_customers", false},
                      PermissionCase{"revoked grant", "staff", "active", "auditor", "create_sale_bill", false},
                      PermissionCase{"other role's grant", "staff", "active", "auditor", "reports", true},
                      PermissionCase{"inactive staff", "staff", "inactive", "cashier", "create_sale_bill", false},
                      PermissionCase{"deleted staff", "staff", "deleted", "cashier", "create_sale_bill", false},
                      PermissionCase{"staff without role", "staff", "noRole", "cashier", "create_sale_bill", false},
                      PermissionCase{"deleted role", "staff", "active", "gone", "create_sale_bill", false},
                      PermissionCase{"staff of another company", "staff", "otherCompany", "cashier", "create_sale_bill", false},
                      PermissionCase{"staff linked to this company", "staff", "linked", "cashier", "create_sale_bill", true}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names: "other role's
        // grant" becomes other_role_s_grant.
        std::string name;
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (const char* p = info.param.title; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The list check is looser than the single check: it also accepts a module whose name matches a
// granted one, ignoring case, where the single check here refuses.
TEST_F(PermissionTest, NameMatchPassesListChecksButNotKeyChecks)
{
    addUser(QStringLiteral("staff"));
    addStaff(QStringLiteral("active"), QStringLiteral("cashier"));
    auto service = getIt().get<StaffPermissionService>();
    wait(service->initialize());
    PermissionMixin mixin;
    // No grant has the key view_customer, but the name matches "Customers" of m-old, which cashier
    // holds although that module is inactive.
    const AppModule customers{QStringLiteral("view_customer"), QStringLiteral("customers")};
    EXPECT_FALSE(mixin.hasPermissionFor(customers));
    EXPECT_TRUE(mixin.hasPermissionForAny({customers}));
    // An empty list grants nothing; it is not read as "no permission needed".
    EXPECT_FALSE(mixin.hasPermissionForAny({}));
    // The key and name match nothing stored, so it is the module id m-sale alone that lets this
    // one pass.
    EXPECT_TRUE(service->hasModulePermission({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("m-sale")}));
}

// A second initialize() must not keep the old answer when the session's company or user has
// changed. The steps go from access to none and back, so a stale result would show in either
// direction.
TEST_F(PermissionTest, ACompanySwitchOrAnotherUserReloadsThePermissions)
{
    addUser(QStringLiteral("staff"));
    addStaff(QStringLiteral("active"), QStringLiteral("cashier"));
    auto service = getIt().get<StaffPermissionService>();
    wait(service->initialize());
    EXPECT_TRUE(service->hasModulePermissionByKey(QStringLiteral("create_sale_bill")));

    // The staff row belongs to c1 and has no link to c2, so the same user has no access after the
    // switch.
    SessionManager::setCompanyId(QStringLiteral("c2"));
    wait(service->initialize());
    EXPECT_FALSE(service->hasModulePermissionByKey(QStringLiteral("create_sale_bill")));

    SessionManager::setCompanyId(QStringLiteral("c1"));
    wait(service->initialize());
    EXPECT_TRUE(service->hasModulePermissionByKey(QStringLiteral("create_sale_bill")));

    // Same company, but a user with no stored row. The permissions loaded for u1 must not carry
    // over to them.
    SessionManager::saveSession(QStringLiteral("t2"), QStringLiteral("c1"), QStringLiteral("u-unknown"), QStringLiteral("Company c1"));
    wait(service->initialize());
    EXPECT_FALSE(service->hasModulePermissionByKey(QStringLiteral("create_sale_bill")));
    service->clear();
    EXPECT_FALSE(service->isInitialized());
}

TEST(ModuleKeyTest, ValuesAndTexts)
{
    // Adding or removing a key means changing this number too.
    EXPECT_EQ(allModuleKeys().size(), 32u);
    EXPECT_EQ(moduleKeyValue(ModuleKey::companySettings), QStringLiteral("company_settings"));
    EXPECT_EQ(moduleKeyValue(ModuleKey::editRole), QStringLiteral("edit_role"));
    // The stored text can't be worked out from the enumerator: gstReport gives the plural
    // gst_reports, while salesReport gives the singular sales_report. Grants are matched by this
    // text.
    EXPECT_EQ(moduleKeyValue(ModuleKey::gstReport), QStringLiteral("gst_reports"));
    EXPECT_EQ(moduleKeyValue(ModuleKey::salesReport), QStringLiteral("sales_report"));
    EXPECT_EQ(moduleKeyText(ModuleKey::viewItem), QStringLiteral("ModuleKey.viewItem"));
    const AppModule m{QStringLiteral("view_batch"), QStringLiteral("View Batch")};
    EXPECT_EQ(m.toString(), QStringLiteral("AppModule(key: view_batch, name: View Batch)"));
    // A module built without an id writes an explicit null, so the field is still there for a
    // reader.
    EXPECT_TRUE(m.toJson()["module_id"].is_null());
}
