/*
 * Runs the firm, staff and role actions as the owner or as a staff member with chosen rights, and
 * checks that each is either done or refused without a trace. A table row names the user, the
 * grants, the action and the expected refusal; run turns the action's name into calls on a fresh
 * cubit and returns its error text, empty for success. The test then compares database snapshots
 * for a refusal, or has expectDone read the result back. An action's name must therefore be
 * spelled alike in the table, run and expectDone.
 */
#include "admin_fixture.h"
#include "support/staff_role_stores.h"

#include "cubit/create_role/create_role_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/staff/staff_cubit.h"
#include "repositories/state_repository.h"
#include "services/money/holder_permissions.h"

namespace {

// The staff and role cubits take this as their connection check; answering yes keeps a refusal
// from being about the network.
QCoro::Task<bool> online() { co_return true; }

enum class Who { owner, staff };

struct StaffRightCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    Who who;
    QStringList granted; // the staff role's keys
    const char* action;
    QString refusal; // empty: the action is done
};

} // namespace

class StaffAdminRightsTest : public AdminTest, public ::testing::WithParamInterface<StaffRightCase> {
public:
    QString addFirm()
    {
        auto cubit = std::make_shared<FirmCubit>(database, repo<FirmRepository>(), std::make_shared<StateRepository>(database));
        FirmForm form;
        // The blanks around the name are part of the test: expectDone looks for Shree Traders
        // Depot without them.
        form.name = QStringLiteral("  Shree Traders Depot ");
        waitForTask(cubit->addOrUpdateFirm(form));
        // An outcome counts as a refusal only if the cubit ends in FirmError; any other state
        // gives an empty text, which is why success is confirmed from the rows afterwards.
        const auto* e = std::get_if<FirmError>(&cubit->state());
        return e ? e->errorMessage : QString();
    }
    QString editFirm()
    {
        auto cubit = std::make_shared<FirmCubit>(database, repo<FirmRepository>(), std::make_shared<StateRepository>(database));
        FirmForm form;
        // Setting firmId turns the same call into an edit. The state repeats the seeded 24, so the
        // row should read Annexe Two/24.
        form.firmId = kFirm;
        form.name = QStringLiteral("Annexe Two");
        form.stateId = QStringLiteral("24");
        waitForTask(cubit->addOrUpdateFirm(form));
        const auto* e = std::get_if<FirmError>(&cubit->state());
        return e ? e->errorMessage : QString();
    }
    QString deleteFirm()
    {
        auto cubit = std::make_shared<FirmCubit>(database, repo<FirmRepository>(), std::make_shared<StateRepository>(database));
        waitForTask(cubit->deleteFirm(kFirm));
        const auto* e = std::get_if<FirmError>(&cubit->state());
        return e ? e->errorMessage : QString();
    }
    QString saveStaff(std::optional<QString> id)
    {
        auto cubit = std::make_shared<StaffCubit>(test_support::staffStores(), online);
        // Without an id this adds Kiran under a new number; with one it renames Meena and keeps
        // her seeded number.
        StaffForm form{.staffId = id, .name = id ? QStringLiteral("Meena Shah") : QStringLiteral("Kiran"),
                       .phone = id ? QStringLiteral("9876500001") : QStringLiteral("9876500002"), .roleId = QStringLiteral("packer")};
        waitForTask(cubit->saveStaff(form));
        const auto* e = std::get_if<StaffError>(&cubit->state());
        return e ? e->errorMessage : QString();
    }
    QString removeDevice()
    {
        auto cubit = std::make_shared<StaffCubit>(test_support::staffStores(), online);
        auto devicesTask = repo<StaffRepository>()->getStaffDevices(kMeena);
        const auto devices = waitForTask(std::move(devicesTask));
        // Listing the devices was itself a request, so the record is emptied here; what it holds
        // afterwards comes from the removal alone.
        server->clearRequests();
        // The numeric id from the listing goes in as text. Either of the two devices will do, as
        // only the count is checked.
        auto task = cubit->removeDevice(kMeena, QString::number(devices.devices.front().id));
        return waitForTask(std::move(task)).value_or(QString());
    }
    QString saveRole(std::optional<QString> roleId)
    {
        auto cubit = std::make_shared<CreateRoleCubit>(test_support::roleStores(), online);
        waitForTask(cubit->loadRoles());
        if (roleId) {
            const auto role = repo<RoleRepository>()->getRoleById(*roleId);
            waitForTask(cubit->selectRole(*role));
        }
        cubit->updateRoleName(roleId ? QStringLiteral("Senior Packer") : QStringLiteral("Cashier"));
        // Saving a role needs at least one module. The roles used here start with none, so this
        // toggle ticks view_user rather than clearing it.
        cubit->toggleModule(moduleIds.value(QStringLiteral("view_user")));
        waitForTask(cubit->saveRole());
        const auto* e = std::get_if<CreateRoleError>(&cubit->state());
        return e ? e->errorMessage : QString();
    }

    QString run(const QString& action)
    {
        if (action == QLatin1String("add firm"))
            return addFirm();
        if (action == QLatin1String("edit firm"))
            return editFirm();
        if (action == QLatin1String("delete firm"))
            return deleteFirm();
        if (action == QLatin1String("add staff"))
            return saveStaff(std::nullopt);
        if (action == QLatin1String("edit staff"))
            return saveStaff(kMeena);
        if (action == QLatin1String("remove device"))
            return removeDevice();
        if (action == QLatin1String("create role"))
            return saveRole(std::nullopt);
        if (action == QLatin1String("edit role"))
            return saveRole(QStringLiteral("packer"));
        if (action == QLatin1String("edit system role"))
            return saveRole(QStringLiteral("sys-manager"));
        ADD_FAILURE() << "unknown action " << action.toStdString();
        return {};
    }

    // What a done action leaves behind.
    void expectDone(const QString& action)
    {
        // Excluding firm-1 leaves only the newly added firm under the company, so the first row is
        // the right one. An action with no branch in this chain passes unchecked; edit system role
        // has none because its table row expects a refusal.
        if (action == QLatin1String("add firm"))
            EXPECT_EQ(text(QStringLiteral("SELECT buisness_name AS v FROM companies WHERE parent_company_id = 'company-1' AND id <> 'firm-1'")),
                      QStringLiteral("Shree Traders Depot"));
        else if (action == QLatin1String("edit firm"))
            EXPECT_EQ(text(QStringLiteral("SELECT buisness_name || '/' || state AS v FROM companies WHERE id = 'firm-1'")),
                      QStringLiteral("Annexe Two/24"));
        else if (action == QLatin1String("delete firm"))
            EXPECT_NE(text(QStringLiteral("SELECT deleted_at AS v FROM companies WHERE id = 'firm-1'")), QString());
        else if (action == QLatin1String("add staff"))
            EXPECT_EQ(text(QStringLiteral("SELECT name AS v FROM staffs WHERE phone = '9876500002'")), QStringLiteral("Kiran"));
        else if (action == QLatin1String("edit staff"))
            EXPECT_EQ(text(QStringLiteral("SELECT name AS v FROM staffs WHERE staff_id = 'st-meena'")), QStringLiteral("Meena Shah"));
        else if (action == QLatin1String("remove device"))
            EXPECT_EQ(meenaDevices(), 1);
        else if (action == QLatin1String("create role"))
            EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) AS v FROM roles WHERE name = 'Cashier' AND company_id = 'company-1'")), QStringLiteral("1"));
        else if (action == QLatin1String("edit role"))
            EXPECT_EQ(text(QStringLiteral("SELECT name AS v FROM roles WHERE role_id = 'packer'")), QStringLiteral("Senior Packer"));
    }
};

// Every right of the administration holders: refused with nothing written, or done.
TEST_P(StaffAdminRightsTest, ActionIsRefusedWithNothingWrittenOrDone)
{
    const StaffRightCase& c = GetParam();
    if (c.who == Who::staff)
        becomeStaff(c.granted);
    // Taken after becomeStaff, whose own writes to the user and the grants would otherwise look
    // like the action's.
    const QString before = snapshot();
    const QString failure = run(QString::fromLatin1(c.action));
    EXPECT_EQ(failure, c.refusal);
    if (c.refusal.isEmpty()) {
        expectDone(QString::fromLatin1(c.action));
        return;
    }
    EXPECT_EQ(snapshot(), before) << "a refused action wrote";
    // The snapshot covers the local database, while devices are held by the server, so a refused
    // removal is checked there too. Requests come first, because meenaDevices makes one itself.
    if (QLatin1String(c.action) == QLatin1String("remove device")) {
        EXPECT_TRUE(server->requests().isEmpty()) << "a refused removal reached the server";
        EXPECT_EQ(meenaDevices(), 2);
    }
}

namespace {

// Has to stand above the table: objects like these in one source file are initialised from top to
// bottom, and the rows copy this text.
const QString kNoRight = QStringLiteral("You do not have permission for this action");

// Refused staff rows still grant other rights, so they show which key decides: create_user with
// view_user does not allow editing staff, while edit_user alone does. In the last row the refusal
// comes from the role being shared and stops even the owner.
const StaffRightCase kStaffRightCases[] = {
    {"owner_adds_a_firm", Who::owner, {}, "add firm", {}},
    {"settings_right_adds_a_firm", Who::staff, {QStringLiteral("company_settings")}, "add firm", {}},
    {"no_settings_right_adds_no_firm", Who::staff, {QStringLiteral("view_user"), QStringLiteral("edit_user")}, "add firm", kNoRight},
    {"settings_right_edits_a_firm", Who::staff, {QStringLiteral("company_settings")}, "edit firm", {}},
    {"no_settings_right_edits_no_firm", Who::staff, {QStringLiteral("edit_role")}, "edit firm", kNoRight},
    {"owner_deletes_a_firm", Who::owner, {}, "delete firm", {}},
    {"no_settings_right_deletes_no_firm", Who::staff, {QStringLiteral("edit_user")}, "delete firm", kNoRight},
    {"create_right_adds_staff", Who::staff, {QStringLiteral("create_user")}, "add staff", {}},
    {"edit_right_adds_no_staff", Who::staff, {QStringLiteral("edit_user"), QStringLiteral("view_user")}, "add staff", kNoRight},
    {"edit_right_edits_staff", Who::staff, {QStringLiteral("edit_user")}, "edit staff", {}},
    {"create_right_edits_no_staff", Who::staff, {QStringLiteral("create_user"), QStringLiteral("view_user")}, "edit staff", kNoRight},
    {"owner_removes_a_device", Who::owner, {}, "remove device", {}},
    {"edit_right_removes_a_device", Who::staff, {QStringLiteral("edit_user")}, "remove device", {}},
    {"view_right_removes_no_device", Who::staff, {QStringLiteral("view_user"), QStringLiteral("create_user")}, "remove device", kNoRight},
    {"owner_creates_a_role", Who::owner, {}, "create role", {}},
    {"role_right_creates_a_role", Who::staff, {QStringLiteral("edit_role")}, "create role", {}},
    {"user_right_creates_no_role", Who::staff, {QStringLiteral("create_user"), QStringLiteral("view_role")}, "create role", kNoRight},
    {"role_right_edits_a_role", Who::staff, {QStringLiteral("edit_role")}, "edit role", {}},
    {"view_right_edits_no_role", Who::staff, {QStringLiteral("view_role")}, "edit role", kNoRight},
    {"owner_edits_no_system_role", Who::owner, {}, "edit system role", QStringLiteral("This is a system role and cannot be edited")},
};

} // namespace

// The case's name ends the full test name, as in
// Rights/StaffAdminRightsTest.ActionIsRefusedWithNothingWrittenOrDone/owner_adds_a_firm, so a
// gtest filter can pick out a single row.
INSTANTIATE_TEST_SUITE_P(Rights, StaffAdminRightsTest, ::testing::ValuesIn(kStaffRightCases),
                         [](const ::testing::TestParamInfo<StaffRightCase>& info) { return std::string(info.param.name); });
