/*
 * Walks the firm, staff and role screens through their lists, forms and dialogs as the owner and
 * saves a PNG at each stop, without judging the pixels. One screen at a time is created in the
 * fixture's window, given time to settle and grabbed; its overlays are closed and it is deleted
 * before the next one, so no picture shows leftovers. The last part grants one role all six
 * modules and repeats itself in two languages.
 */
#include "admin_fixture.h"

#include "screens/firm/firm_screens.h"
#include "screens/staff_role/staff_role_screens.h"
#include "generated/app_localizations.h"
#include "widgets/common/tab_switcher.h"

#include <QDir>
#include <QPushButton>

// Pictures of the administration screens at 1366x768 for a person to look at: written only when
// ORVANE_PICTURES names a folder.
TEST_F(AdminTest, PicturesOfTheAdministrationScreens)
{
    const QString folder = qEnvironmentVariable("ORVANE_PICTURES");
    if (folder.isEmpty())
        GTEST_SKIP() << "set ORVANE_PICTURES to a folder";
    QDir().mkpath(folder);
    NetworkHelper::setOverrideForTests(true);
    window.resize(1366, 768);
    window.show();
    auto* firms = new FirmScreenDesktop(&window);
    firms->resize(1366, 768);
    firms->show();
    QTest::qWait(300);
    firms->grab().save(folder + QStringLiteral("/firms.png"));
    firms->openForm(*repo<CompanyRepository>()->getCompanyById(kFirm));
    QTest::qWait(600);
    // The form opens as an overlay on the window, not inside the screen, so from here on the
    // window is grabbed.
    window.grab().save(folder + QStringLiteral("/firm_form.png"));
    for (auto* o : ModalOverlay::openOverlays(&window))
        o->closeWith();
    QTest::qWait(100);
    delete firms;
    auto* page = new RoleStaffScreenDesktop(&window);
    page->resize(1366, 768);
    page->show();
    QTest::qWait(800);
    window.grab().save(folder + QStringLiteral("/staff.png"));
    // Tab 1 holds the roles and tab 0 the staff. That is true for the owner, who sees both; a user
    // with one view right gets a single tab.
    page->tabs()->tab(1)->click();
    QTest::qWait(300);
    window.grab().save(folder + QStringLiteral("/roles.png"));
    page->rolePanel()->openForm(*repo<RoleRepository>()->getRoleById(QStringLiteral("packer")));
    QTest::qWait(600);
    window.grab().save(folder + QStringLiteral("/role_form.png"));
    for (auto* o : ModalOverlay::openOverlays(&window))
        o->closeWith();
    QTest::qWait(100);
    page->tabs()->tab(0)->click();
    page->staffPanel()->openForm(std::nullopt);
    QTest::qWait(600);
    window.grab().save(folder + QStringLiteral("/staff_form.png"));
    for (auto* o : ModalOverlay::openOverlays(&window))
        o->closeWith();
    QTest::qWait(100);
    delete page;

    // A role with every module: five chips, "+1 more" and its dialog, in English and Gujarati.
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    int n = 0;
    for (const QString& id : moduleIds)
        repo<RolePermissionRepository>()->insertRolePermission(
            {QStringLiteral("pic-%1").arg(++n), QStringLiteral("packer"), id, true, true, t0, t0, std::nullopt});
    for (const char* language : {"en", "gu"}) {
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        page = new RoleStaffScreenDesktop(&window);
        page->resize(1366, 768);
        page->show();
        page->tabs()->tab(1)->click();
        QTest::qWait(500);
        // Only packer has more than five modules, so one button is found and one dialog opens.
        for (auto* more : page->findChildren<QPushButton*>(QStringLiteral("roleMore")))
            more->click();
        QTest::qWait(400);
        window.grab().save(folder + QStringLiteral("/all_permissions_%1.png").arg(QString::fromLatin1(language)));
        for (auto* o : ModalOverlay::openOverlays(&window))
            o->closeWith();
        QTest::qWait(100);
        delete page;
    }
    // The localisation object is shared by the whole process, so a test run after this one would
    // otherwise start in Gujarati.
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}
