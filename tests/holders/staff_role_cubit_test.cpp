/*
 * Tests role and staff saving from the cubits down to the local tables and the sync queue. The
 * fixture registers the repositories and seeds two companies and four modules; each test then
 * passes a cubit its stores and a network check, runs its tasks to the end and compares the state
 * and the queued bodies. Steps within a test build on the ticks, rows and queue entries left by
 * earlier ones, so their order matters.
 */
#include "holder_fixture.h"
#include "support/staff_role_stores.h"

#include "cubit/create_role/create_role_cubit.h"
#include "cubit/staff/staff_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"

namespace {

// Network checks handed to the cubits in place of a real one, so a test picks its connection state
// itself.
QCoro::Task<bool> online() { co_return true; }
QCoro::Task<bool> offline() { co_return false; }

class StaffRoleTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // A local copy lets the factories below capture the database itself rather than `this`.
        auto db = database;
        getIt().registerLazySingleton<StaffRepository>([db, a = api] { return std::make_shared<StaffRepository>(db, a); });
        getIt().registerLazySingleton<StaffCompanyRepository>([db] { return std::make_shared<StaffCompanyRepository>(db); });
        getIt().registerLazySingleton<RoleRepository>([db] { return std::make_shared<RoleRepository>(db); });
        getIt().registerLazySingleton<RolePermissionRepository>([db] { return std::make_shared<RolePermissionRepository>(db); });
        getIt().registerLazySingleton<ModuleRepository>([db] { return std::make_shared<ModuleRepository>(db); });
        getIt().registerLazySingleton<ModuleGroupRepository>([db] { return std::make_shared<ModuleGroupRepository>(db); });
        getIt().registerLazySingleton<CompanyRepository>([db] { return std::make_shared<CompanyRepository>(db); });
        for (const QString& id : {kCompany, QStringLiteral("company-2")}) {
            const QDateTime now = QDateTime::currentDateTime();
            test_support::seedCompany({.id = id, .businessName = id, .createdAt = now, .updatedAt = now});
        }
        ModuleGroupModel g;
        g.moduleGroupId = QStringLiteral("g-1");
        g.name = QStringLiteral("Parties");
        g.isActive = true;
        g.createdAt = g.updatedAt = QDateTime::currentDateTime();
        repo<ModuleGroupRepository>()->insertModuleGroup(g);
        // The keys are chosen for the view rule: edit_customer has a matching view_customer,
        // add_supplier has no view_supplier beside it, and reports has no action in front.
        for (auto [id, key] : {std::pair{"m-view", "view_customer"}, std::pair{"m-edit", "edit_customer"}, std::pair{"m-add", "add_supplier"},
                               std::pair{"m-misc", "reports"}}) {
            ModuleModel m;
            m.moduleId = QString::fromLatin1(id);
            m.moduleGroupId = QStringLiteral("g-1");
            m.name = QString::fromLatin1(key);
            m.moduleKey = QString::fromLatin1(key);
            m.isActive = true;
            m.createdAt = m.updatedAt = QDateTime::currentDateTime();
            repo<ModuleRepository>()->insertModule(m);
        }
    }
};

// Selection carries over from step to step, and the lists are compared with their order, so each
// expected value depends on the toggles before it.
TEST_F(StaffRoleTest, ModuleTicksFollowTheViewRule)
{
    auto cubit = std::make_shared<CreateRoleCubit>(test_support::roleStores(), online);
    waitForTask(cubit->loadRoles());
    ASSERT_TRUE(std::holds_alternative<CreateRoleLoaded>(cubit->state()));
    struct Step {
        const char* module;
        QStringList selected;
    };
    // Ticking m-edit brings in m-view. Toggling m-view then changes nothing while m-edit is
    // ticked; once m-edit is unticked, m-view stays and can be removed by itself. The id ghost is
    // not seeded, so toggling it leaves the selection as it was.
    const std::vector<Step> steps = {
        {"m-edit", {QStringLiteral("m-edit"), QStringLiteral("m-view")}},
        {"m-view", {QStringLiteral("m-edit"), QStringLiteral("m-view")}}, // held by its action module
        {"m-edit", {QStringLiteral("m-view")}},
        {"m-view", {}},
        {"m-add", {QStringLiteral("m-add")}}, // no view module of that base
        {"m-misc", {QStringLiteral("m-add"), QStringLiteral("m-misc")}},
        {"ghost", {QStringLiteral("m-add"), QStringLiteral("m-misc")}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.module);
        cubit->toggleModule(QString::fromLatin1(s.module));
        EXPECT_EQ(cubit->currentSelectedModules(), s.selected);
    }
    cubit->close();
}

TEST_F(StaffRoleTest, RoleSaveChecksSendsRemovedPermissionsAndNeedsTheNetwork)
{
    auto cubit = std::make_shared<CreateRoleCubit>(test_support::roleStores(), online);
    waitForTask(cubit->loadRoles());
    struct Case {
        QString name;
        bool tick;
        QString error;
    };
    // "ab " has three characters with its space but two without it, so the length error shows that
    // the name is trimmed before it is measured.
    for (const auto& c : std::vector<Case>{{QStringLiteral(" "), true, QStringLiteral("Please enter role name")},
                                           {QStringLiteral("ab "), true, QStringLiteral("Role name must be at least 3 characters")},
                                           {QStringLiteral("Clerk"), false, QStringLiteral("Please select at least one module")}}) {
        SCOPED_TRACE(c.name.toStdString());
        cubit->updateRoleName(c.name);
        // toggleModule flips a tick and the selection survives a refused save, so it is called
        // just when the wanted state differs. The first case ticks m-misc, the second finds it
        // ticked, and the third takes it off again.
        if (c.tick && cubit->currentSelectedModules().isEmpty())
            cubit->toggleModule(QStringLiteral("m-misc"));
        if (!c.tick && !cubit->currentSelectedModules().isEmpty())
            cubit->toggleModule(QStringLiteral("m-misc"));
        waitForTask(cubit->saveRole());
        EXPECT_EQ(std::get<CreateRoleError>(cubit->state()).errorMessage, c.error);
    }
    cubit->updateRoleName(QStringLiteral("Clerk"));
    // The last refused case left nothing ticked, so both toggles switch their module on.
    cubit->toggleModule(QStringLiteral("m-misc"));
    cubit->toggleModule(QStringLiteral("m-add"));
    waitForTask(cubit->saveRole());
    // Reports the cubit's own message before the assertion below ends the test, which by itself
    // would show just that the state is wrong.
    if (const auto* e = std::get_if<CreateRoleError>(&cubit->state()))
        ADD_FAILURE() << e->errorMessage.toStdString();
    ASSERT_TRUE(std::holds_alternative<CreateRoleLoaded>(cubit->state()));
    const auto roles = std::get<CreateRoleLoaded>(cubit->state()).roleList;
    ASSERT_EQ(roles.size(), 1u);
    // The three refused saves queued nothing; the one entry is Clerk.
    EXPECT_EQ(queued(QStringLiteral("role")), 1);

    // Selecting the saved role brings back its two modules, so the next toggle of m-add removes
    // it.
    waitForTask(cubit->selectRole(roles.front()));
    EXPECT_EQ(cubit->currentSelectedModules().size(), 2);
    cubit->toggleModule(QStringLiteral("m-add"));
    waitForTask(cubit->saveRole());
    // The change replaced the unsent body of the role: one body, carrying the removed permission.
    const auto rows = database->customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'role'"));
    ASSERT_EQ(rows.size(), 1u);
    // An unticked module has to stay in the body with is_active false. If it were merely left out,
    // no entry would match and the flag would stay false.
    bool removedSent = false;
    for (const auto& row : rows) {
        const auto body = nlohmann::ordered_json::parse(row.readText(QStringLiteral("payload")).toStdString());
        for (const auto& p : body["role_permissions"])
            if (p["module_id"] == "m-add" && p["is_active"] == false)
                removedSent = true;
    }
    EXPECT_TRUE(removedSent);

    auto cut = std::make_shared<CreateRoleCubit>(test_support::roleStores(), offline);
    waitForTask(cut->loadRoles());
    // A name of sufficient length and one ticked module would pass the checks above, so the
    // network check is what stops this save.
    cut->updateRoleName(QStringLiteral("Offline role"));
    cut->toggleModule(QStringLiteral("m-misc"));
    // Recording starts after the name and tick are set, so their states are not counted; an empty
    // list means the save itself emitted nothing.
    auto seen = record(*cut);
    waitForTask(cut->saveRole());
    EXPECT_TRUE(seen->empty());
    EXPECT_EQ(queued(QStringLiteral("role")), 1) << "nothing is queued without the network";
    cubit->close();
    cut->close();
}

// The form names no company, yet the saved staff must be linked to kCompany, and the spaces around
// the name must be gone.
TEST_F(StaffRoleTest, StaffSaveLinksCompaniesAndRefusesADuplicatePhone)
{
    auto cubit = std::make_shared<StaffCubit>(test_support::staffStores(), online);
    StaffForm f;
    f.name = QStringLiteral(" Ravi ");
    f.phone = QStringLiteral("9825011111");
    waitForTask(cubit->saveStaff(f));
    if (const auto* e = std::get_if<StaffError>(&cubit->state()))
        ADD_FAILURE() << e->errorMessage.toStdString();
    ASSERT_TRUE(std::holds_alternative<StaffSaved>(cubit->state()));
    const auto saved = std::get<StaffSaved>(cubit->state()).savedStaff;
    EXPECT_EQ(saved.name, QStringLiteral("Ravi"));
    EXPECT_EQ(saved.companyId, kCompany);
    EXPECT_TRUE(repo<StaffCompanyRepository>()->isStaffInCompany(*saved.staffId, kCompany));
    EXPECT_EQ(queued(QStringLiteral("staff")), 1);

    // The copy keeps the phone of the first staff while the name and companies differ, so the
    // refusal comes from the phone. The queue count stays at 1.
    StaffForm two = f;
    two.name = QStringLiteral("Ravi Two");
    two.companyIds = {kCompany, QStringLiteral("company-2")};
    waitForTask(cubit->saveStaff(two));
    EXPECT_TRUE(std::holds_alternative<StaffError>(cubit->state()));
    EXPECT_EQ(queued(QStringLiteral("staff")), 1);

    // Nothing but the phone changes from the refused form, and the save now succeeds.
    two.phone = QStringLiteral("9825022222");
    waitForTask(cubit->saveStaff(two));
    ASSERT_TRUE(std::holds_alternative<StaffSaved>(cubit->state()));
    // Ravi was saved without company-2, so the text match picks out the body of the second staff,
    // which must carry both company ids.
    const auto rows = database->customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'staff' AND payload LIKE '%company-2%'"));
    ASSERT_EQ(rows.size(), 1u);
    const auto body = nlohmann::ordered_json::parse(rows.front().readText(QStringLiteral("payload")).toStdString());
    EXPECT_EQ(body["company_ids"].size(), 2u);

    waitForTask(cubit->loadStaff());
    EXPECT_EQ(std::get<StaffLoaded>(cubit->state()).staffList.size(), 2u);
    // The search text is part of 9825022222 but not of 9825011111, so one of the two staff is
    // left.
    waitForTask(cubit->searchStaff(QStringLiteral("22222")));
    EXPECT_EQ(std::get<StaffLoaded>(cubit->state()).staffList.size(), 1u);
    cubit->close();

    StaffFormCubit form;
    RoleModel r;
    r.roleId = QStringLiteral("r-1");
    StaffModel s = saved;
    // The staff points to r-9 while the form is given just r-1, so no role may be preselected.
    s.roleId = QStringLiteral("r-9");
    form.initFormForEdit(s, {r});
    EXPECT_FALSE(form.state().selectedRole.has_value());
    form.updateSelectedRole(r);
    EXPECT_EQ(form.state().selectedRole->roleId, QStringLiteral("r-1"));
    // An empty optional clears the choice; it is not taken as "leave the role unchanged".
    form.updateSelectedRole(std::nullopt);
    EXPECT_FALSE(form.state().selectedRole.has_value());
}

} // namespace
