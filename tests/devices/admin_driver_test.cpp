#include "device_fixture.h"

namespace {

QStringList asType(const QString& type, const QStringList& command)
{
    return QStringList{QStringLiteral("--user-type"), type} + command;
}

} // namespace

// The administration commands run through the screens' holders with the session user's rights.
TEST_F(DevicesTest, AdministrationCommandsRunThroughTheHoldersWithTheSessionUsersRights)
{
    ok(a, {QStringLiteral("pull")});
    ok(a, {QStringLiteral("pull-reference")});
    // A staff member without a role is refused and nothing reaches the stand-in.
    const Run refused = run(a, asType(QStringLiteral("staff"), {QStringLiteral("add-firm"), QStringLiteral("Shree Traders Depot")}));
    EXPECT_EQ(refused.result["ok"], false) << refused.result.dump();
    EXPECT_EQ(refused.result["error"], "You do not have permission for this action");
    EXPECT_EQ(requestsTo(QStringLiteral("/companies/sync")), 0);
    const Json firm = ok(a, asType(QStringLiteral("admin"), {QStringLiteral("add-firm"), QStringLiteral("Shree Traders Depot"), QStringLiteral("--mobile"), QStringLiteral("9876500003")}));
    EXPECT_EQ(firm["ok"], true);
    // The firm reached the stand-in as a company under the session's company.
    QString firmId;
    for (const auto& r : server->store().records(QStringLiteral("company"), kCompanyId))
        if (r.id != kCompanyId && !r.deletedAt)
            firmId = r.id;
    ASSERT_FALSE(firmId.isEmpty());
    ok(a, {QStringLiteral("delete-firm"), firmId});
    EXPECT_EQ(requestsTo(QStringLiteral("/companies/sync-delete")), 1);

    const Json role = ok(a, {QStringLiteral("save-role"), QStringLiteral("Counter Clerk"), QStringLiteral("edit_user")});
    // The action module brought its view module.
    EXPECT_EQ(role["modules"], 2);
    const Json blank = run(a, {QStringLiteral("save-role"), QStringLiteral("ab"), QStringLiteral("view_user")}).result;
    EXPECT_EQ(blank["ok"], false);
    EXPECT_EQ(blank["error"], "Role name must be at least 3 characters");

    const Run devices = run(a, {QStringLiteral("staff-devices"), QStringLiteral("nobody")});
    EXPECT_EQ(devices.result["ok"], false) << devices.result.dump();
    const Run removal = run(a, {QStringLiteral("remove-device"), QStringLiteral("nobody"), QStringLiteral("1")});
    EXPECT_EQ(removal.result["ok"], false) << removal.result.dump();
}
