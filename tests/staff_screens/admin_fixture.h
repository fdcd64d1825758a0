/*
 * Stocks a local database and a test server with one small company, signs a user in, and lets
 * tests change that user's rights and read back what happened. SetUp writes the rows first and
 * signs in last, because rights take effect through signInAgain; becomeStaff keeps the same order
 * when it swaps the owner for a staff member. Screens, dialogs and toasts share one window and
 * holder messages collect in the host, so TearDown detaches both before these members are
 * destroyed.
 */
#pragma once

#include "holders/holder_fixture.h"

#include "repositories/company_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "platform/ui_host.h"
#include "composition/auth_registrations.h"
#include "composition/holder_registrations.h"
#include "services/staff_permission_service.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/modal_overlay.h"
#include "support/modal_layers.h"
#include "support/staff_seed.h"
#include "support/write_faults.h"

#include <QStringList>
#include <QTest>

// What the state holders told the user.
class AdminUiHost : public UiHost {
public:
    bool hasCurrentScreen() const override { return true; }
    void showSuccess(const QString& message) override { successes << message; }
    void showError(const QString& message, bool) override { errors << message; }
    QStringList successes;
    QStringList errors;
};

// A signed-in device of "Shree Traders" with one firm, two staff members (the signed-in user's own
// row and Meena), a company role, a shared system role and the staff and settings modules; Meena
// has one signed-in device at the stand-in. Signed in as the owner until becomeStaff.
class AdminTest : public HolderTest {
protected:
    // SQL in the tests spells these values out, as in id = 'firm-1' and staff_id = 'st-meena', so
    // a change here has to be made there too.
    static inline const QString kFirm = QStringLiteral("firm-1");
    static inline const QString kMeena = QStringLiteral("st-meena");
    static inline const QString kMeenaUser = QStringLiteral("user-meena");

    void SetUp() override
    {
        HolderTest::SetUp();
        registerAuthServices(getIt());
        registerHolderServices(getIt());
        UiHost::install(&host);
        window.resize(1366, 768);
        CommonSnackbar::setHost(&window);
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        test_support::seedCompany({.id = kCompany, .businessName = QStringLiteral("Shree Traders"), .createdAt = t0, .updatedAt = t0});
        test_support::seedCompany({.id = kFirm, .businessName = QStringLiteral("Shree Traders Annexe"), .stateId = QStringLiteral("24"),
                                   .parentCompanyId = kCompany, .createdAt = t0, .updatedAt = t0});
        setUserType(QStringLiteral("admin"));

        repo<ModuleGroupRepository>()->insertModuleGroup({QStringLiteral("mg-staff"), QStringLiteral("Staff"), true, true, t0, t0, std::nullopt});
        int n = 0;
        for (const QString& key : {QStringLiteral("company_settings"), QStringLiteral("create_user"), QStringLiteral("edit_user"),
                                   QStringLiteral("view_user"), QStringLiteral("edit_role"), QStringLiteral("view_role")}) {
            // Ids follow the order of the list: company_settings becomes m-1 and view_role m-6. A
            // screen test adds its own m-7, so a seventh key here would clash with it.
            const QString id = QStringLiteral("m-%1").arg(++n);
            moduleIds[key] = id;
            repo<ModuleRepository>()->insertModule({id, QStringLiteral("mg-staff"), key, key, true, true, t0, t0, std::nullopt});
        }
        addRole(QStringLiteral("clerk"), QStringLiteral("Clerk"), kCompany);
        addRole(QStringLiteral("packer"), QStringLiteral("Packer"), kCompany);
        addRole(QStringLiteral("sys-manager"), QStringLiteral("Manager"), std::nullopt);
        // Ravi holds clerk, the role that becomeStaff adds grants to; Meena holds packer, so those
        // grants leave her role as it was.
        addStaff(QStringLiteral("st-self"), kUser, QStringLiteral("Ravi"), QStringLiteral("9123456780"), QStringLiteral("clerk"));
        addStaff(kMeena, kMeenaUser, QStringLiteral("Meena"), QStringLiteral("9876500001"), QStringLiteral("packer"));

        // Only Meena gets a record on the server. A screen test relies on the device request for
        // Ravi failing, so giving him one would change its result.
        testserver::ServerStore::Record staff;
        staff.type = QStringLiteral("staff");
        staff.id = kMeena;
        staff.companyId = kCompany;
        staff.data = {{"id", kMeena.toStdString()}, {"name", "Meena"}, {"user_id", kMeenaUser.toStdString()}};
        server->store().putRecord(staff);
        server->store().upsertDevice(kMeenaUser, {{"device_id", "meena-phone"}, {"device_type", "mobile"}, {"device_name", "Redmi 12"},
                                                  {"device_fingerprint", "fp-1"}});
        // With a null name the staff screen falls back to the device type and lists this one as
        // desktop.
        server->store().upsertDevice(kMeenaUser, {{"device_id", "meena-laptop"}, {"device_type", "desktop"}, {"device_name", nullptr},
                                                  {"device_fingerprint", "fp-2"}});
        signInAgain();
    }
    void TearDown() override
    {
        for (auto* o : ModalOverlay::openOverlays(&window))
            o->closeWith();
        QTest::qWait(5);
        CommonSnackbar::closeAll();
        // The snackbar and UiHost were given pointers to members of this object, so both are
        // cleared before the fixture goes away.
        CommonSnackbar::setHost(nullptr);
        QTest::qWait(5);
        UiHost::install(nullptr);
        HolderTest::TearDown();
    }

    void setUserType(const QString& type)
    {
        test_support::storeUser(kCompany, kUser, type);
    }
    void addRole(const QString& id, const QString& name, std::optional<QString> company)
    {
        test_support::storeRole(id, name, company, QDateTime::currentDateTimeUtc());
    }
    void addStaff(const QString& id, const QString& user, const QString& name, const QString& phone, const QString& role)
    {
        const QDateTime made = QDateTime::currentDateTimeUtc();
        test_support::storeStaff({id, user, name, phone, role, kCompany}, made);
        // A staff member takes two rows, and this one ties them to the company. Its id derives
        // from the first: st-meena gets st-meena-link.
        StaffCompanyModel link;
        link.id = id + QStringLiteral("-link");
        link.staffId = id;
        link.companyId = kCompany;
        link.isActive = true;
        link.createdAt = link.updatedAt = made;
        repo<StaffCompanyRepository>()->insertStaffCompany(link);
    }
    // The signed-in user becomes a staff member whose role ("Clerk") grants only `keys`.
    void becomeStaff(const QStringList& keys)
    {
        setUserType(QStringLiteral("staff"));
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        // Numbering restarts at grant-1 on each call, so a test that calls this repeatedly empties
        // role_permissions first. A key absent from moduleIds yields an empty module id instead of
        // an error.
        int n = 0;
        for (const QString& key : keys)
            repo<RolePermissionRepository>()->insertRolePermission(
                {QStringLiteral("grant-%1").arg(++n), QStringLiteral("clerk"), moduleIds.value(key), true, true, t0, t0, std::nullopt});
        signInAgain();
    }
    void signInAgain()
    {
        auto service = getIt().get<StaffPermissionService>();
        // Clearing first drops the rights of the previous sign-in; waiting for initialize means
        // the new ones are in place when this returns.
        service->clear();
        waitForTask(service->initialize());
    }

    // Every row of every table, each table's rows sorted: equal before and after means nothing was written.
    QString snapshot() { return test_support::fileSnapshot(*database); }
    QString text(const QString& sql)
    {
        // The query has to name its column v. Only the first row is read, and the marker text
        // tells a missing row from an empty value.
        const auto rows = database->customSelect(sql);
        return rows.empty() ? QStringLiteral("<none>") : rows.front().readText(QStringLiteral("v"));
    }
    // Meena's devices as the stand-in holds them.
    int meenaDevices()
    {
        // This asks the server, which records the request, so tests that count requests call it
        // before taking their count or after checking it.
        auto task = repo<StaffRepository>()->getStaffDevices(kMeena);
        return int(waitForTask(std::move(task)).devices.size());
    }

    // The widget of the topmost modal layer, once it shows.
    template <typename T>
    T* topLayer()
    {
        return test_support::topModal<T>(&window, 100);
    }
    QStringList toasts(ToastCard::Kind kind) const
    {
        QStringList out;
        if (auto* overlay = CommonSnackbar::overlay())
            for (auto* t : overlay->toasts())
                if (t->kind() == kind)
                    out << t->message();
        return out;
    }

    AdminUiHost host;
    QWidget window;
    // Module key to row id, filled by SetUp. A QHash has no fixed iteration order, so look ids up
    // by key where order matters.
    QHash<QString, QString> moduleIds;
};
