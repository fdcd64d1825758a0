#pragma once

#include "wire/wire_fixture.h"

#include "app/my_app.h"
#include "repositories/company_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "services/staff_permission_service.h"
#include "widgets/common/common_snackbar.h"
#include "support/shop_seed.h"
#include "support/staff_seed.h"

#include <QDir>
#include <QMainWindow>
#include <QPixmap>

// The real frame (application object, registry, database) against the in-process stand-in,
// signed in as the owner of "Shree Traders" or as a staff member whose role grants few rights.
class FrameTest : public WireTest {
protected:
    static inline const QDateTime kT0 = QDateTime(QDate(2025, 4, 1), QTime(9, 0));

    void TearDown() override
    {
        CommonSnackbar::closeAll();
        app.reset();
        QTest::qWait(10);
        WireTest::TearDown();
    }

    void seedCompanies()
    {
        for (auto [id, name] : {std::pair{kCompanyId, QStringLiteral("Shree Traders")},
                                std::pair{QStringLiteral("company-2"), QStringLiteral("Ganesh Kirana Stores")}}) {
            test_support::seedCompany({.id = id, .businessName = name, .updatedAt = kT0});
        }
    }

    // The signed-in user: the owner, or staff whose role grants only the listed module keys.
    void seedUser(bool owner, const QStringList& grantedKeys = {})
    {
        test_support::storeUser(kCompanyId, kUserId, owner ? QStringLiteral("admin") : QStringLiteral("staff"));
        if (!owner)
            test_support::grantOnly({.company = kCompanyId, .user = kUserId, .at = kT0}, grantedKeys);
    }

    // Both companies on the device, the signed-in user their owner, and a session the stand-in
    // accepts.
    void signInAsOwner()
    {
        seedCompanies();
        seedUser(true);
        signIn();
    }

    // Starts the program as main does; the splash screen pulls from the stand-in and opens the
    // dashboard.
    MyApp& startSignedIn()
    {
        app = std::make_unique<MyApp>();
        app->start();
        app->mainWindow()->showNormal();
        app->mainWindow()->resize(1366, 728);
        EXPECT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard"); }, 15000));
        QTest::qWait(50);
        return *app;
    }

    // Saves a picture of the window when ORVANE_FRAME_SHOTS names a folder.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("ORVANE_FRAME_SHOTS");
        if (dir.isEmpty() || !app)
            return;
        QDir().mkpath(dir);
        QTest::qWait(50);
        app->mainWindow()->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<MyApp> app;
};
