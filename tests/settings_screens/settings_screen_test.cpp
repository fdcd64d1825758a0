/*
 * Drives the signed-in desktop frame as a user would and checks the settings page, its dialogs and
 * the sidebar's company switcher. Fixture helpers sign in, open a page or dialog and return the
 * widget; the tests then click, type or call the widget's methods and poll until the frame has
 * caught up. Results are checked twice where it matters, on the screen and in the database or
 * session behind it. A change of language or theme builds the page again, so a pointer taken
 * earlier must not be used after one.
 */
#include "frame/frame_fixture.h"
#include "support/shop_toasts.h"
#include "support/toast_watch.h"

#include "cubit/passcode/passcode_cubit.h"
#include "cubit/settings/settings_cubit.h"
#include "db/app_database.h"
#include "repositories/settings_repository.h"
#include "models/theme_model.h"
#include "platform/connectivity.h"
#include "screens/company/add_company_form.h"
#include "screens/company/edit_company_screen_desktop.h"
#include "screens/firm/firm_screens.h"
#include "screens/splash/passcode_gate.h"
#include "screens/auth/auth_screen_support.h"
#include "screens/settings/pin_setup_dialog.h"
#include "screens/settings/settings_screen.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/search_field.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/desktop/company_switcher_popup.h"
#include "widgets/layouts/desktop/desktop_menu.h"
#include "widgets/layouts/desktop/desktop_page.h"
#include "widgets/layouts/desktop/desktop_sidebar.h"

#include "routes/navigator.h"

#include <QApplication>
#include "utils/app_colors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using test_support::toastMessages;

namespace {

// Gives null when the page in front is of another kind. The wait after adding a company relies on
// that while one page replaces another.
DesktopPage* desktopPage(MyApp& app)
{
    return qobject_cast<DesktopPage*>(app.navigator()->currentPage());
}

// Types each character into whichever widget has the focus at that moment, as a person does.
void typeKeys(const QString& keys)
{
    // The focus moves from box to box during typing. One keyClicks call with the whole string
    // would send every character to the widget that had the focus at the start.
    for (QChar ch : keys)
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
}

class SettingsScreenTest : public FrameTest {
protected:
    // Ready means that the page exists and its settings have been read, not just that the route
    // has changed. Callers seed and sign in first, because startSignedIn expects a session to be
    // there.
    SettingsScreen* openSettings()
    {
        startSignedIn();
        app->navigator()->pushReplacementNamed(QStringLiteral("/settings"));
        SettingsScreen* screen = nullptr;
        // ASSERT macros return nothing and cannot be used in a function with a result. A failed
        // wait is therefore only recorded here, and each caller asserts the pointer before using
        // it.
        EXPECT_TRUE(waitFor([&] {
            screen = app->mainWindow()->findChild<SettingsScreen*>();
            return screen && std::holds_alternative<SettingsLoaded>(screen->settingsCubit()->state());
        }));
        // Runs the event loop a little longer so that layout and painting still in the queue are
        // done before a test looks at the page.
        QTest::qWait(30);
        return screen;
    }

    // The owner of both companies, signed in, on the settings page.
    SettingsScreen* openSettingsAsOwner()
    {
        signInAsOwner();
        return openSettings();
    }

    // Turns the passcode switch on and waits for the passcode dialog to settle.
    PinSetupForm* openPasscodeSetup(SettingsScreen* screen)
    {
        // The click does not turn the switch on by itself; it opens the dialog, and the switch
        // follows only once a passcode has been set.
        screen->passcodeSwitch()->click();
        PinSetupForm* form = nullptr;
        EXPECT_TRUE(waitFor([&] { return (form = app->mainWindow()->findChild<PinSetupForm*>()) != nullptr; }));
        QTest::qWait(30);
        return form;
    }

    // The signed-in frame with the sidebar's company switcher asked open.
    DesktopSidebar* openCompanySwitcher()
    {
        // Returns as soon as the menu has been asked for. The popup and its rows may come later,
        // so callers wait for the part they need.
        startSignedIn();
        DesktopSidebar* sidebar = desktopPage(*app)->sidebar();
        sidebar->showCompanyMenu();
        return sidebar;
    }

    // The query must return a row with a column named n, which each COUNT(*) AS n here does.
    qint64 rows(const QString& sql) { return getIt().get<AppDatabase>()->customSelect(sql).front().readInt(QStringLiteral("n")); }
};

// One user with the cards that must be there and those that must not. Both lists are needed: shown
// alone would not notice a card that appears without its right.
struct CardCase {
    const char* who;
    bool owner;
    QStringList granted;
    QStringList shown;
    QStringList hidden;
    bool more;
};

// Must stand above the case table, which builds its lists from it: objects in one source file are
// initialised from top to bottom.
const QStringList kAlwaysShown = {QStringLiteral("settingsCardSecurity"), QStringLiteral("settingsCardShortcuts"),
                                  QStringLiteral("settingsCardConflicts"), QStringLiteral("settingsCardActivity")};

// The bare user has one unrelated right and gets only the four common cards. The counter user's
// two rights, reports and view_user, add the Tally and Staff cards, while Printer and Firms stay
// hidden.
const CardCase kCardCases[] = {
    {"owner", true, {}, kAlwaysShown + QStringList{QStringLiteral("settingsCardPrinter"), QStringLiteral("settingsCardStaff"),
                                                   QStringLiteral("settingsCardTally"), QStringLiteral("settingsCardFirms")}, {}, true},
    {"counter_staff", false, {QStringLiteral("reports"), QStringLiteral("view_user")},
     kAlwaysShown + QStringList{QStringLiteral("settingsCardTally"), QStringLiteral("settingsCardStaff")},
     {QStringLiteral("settingsCardPrinter"), QStringLiteral("settingsCardFirms")}, false},
    {"bare_staff", false, {QStringLiteral("view_item")}, kAlwaysShown,
     {QStringLiteral("settingsCardPrinter"), QStringLiteral("settingsCardStaff"), QStringLiteral("settingsCardTally"),
      QStringLiteral("settingsCardFirms")}, false},
};

class SettingsCards : public SettingsScreenTest, public ::testing::WithParamInterface<CardCase> {};

// The cards follow the user's rights; without a menu index the sidebar marks Settings.
TEST_P(SettingsCards, FollowTheRightsAndTheSidebarMarksSettings)
{
    const CardCase& c = GetParam();
    seedCompanies();
    seedUser(c.owner, c.granted);
    signIn();
    SettingsScreen* screen = openSettings();
    ASSERT_TRUE(screen);
    for (const QString& name : c.shown)
        EXPECT_TRUE(screen->isCardShown(name)) << name.toStdString();
    for (const QString& name : c.hidden)
        EXPECT_FALSE(screen->isCardShown(name)) << name.toStdString();
    // Polled and not read once, because the button may take its final visibility a little after
    // the settings are loaded.
    ASSERT_TRUE(waitFor([&] { return screen->moreButton()->isVisible() == c.more; }));
    EXPECT_EQ(desktopPage(*app)->sidebar()->menu()->selectedIndex(), 19);
    EXPECT_TRUE(screen->languageButton()->text().contains(QStringLiteral("EN")));
    // The user's short name ends the picture's name, for example settings-counter_staff, so the
    // three runs do not overwrite one another.
    shot(QStringLiteral("settings-") + QString::fromLatin1(c.who));
}

// The short names are used unchanged as test names, so they may hold only letters, digits and
// underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Users, SettingsCards, ::testing::ValuesIn(kCardCases),
                         [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.who); });

// Hindi and back: the page is built again in the chosen language and the choice is stored.
TEST_F(SettingsScreenTest, TheLanguageChangesToHindiAndBack)
{
    SettingsScreen* screen = openSettingsAsOwner();
    ASSERT_TRUE(screen);
    // Looks the page up again on every call, because the old one goes away when the language
    // changes. It gives an empty string until the title exists and the language button is enabled,
    // so a half-built page never matches. Title and button are joined, as in "Settings|EN ▾", so
    // that both must have changed.
    auto titleOf = [&]() -> QString {
        SettingsScreen* s = app->mainWindow()->findChild<SettingsScreen*>();
        QLabel* t = s ? s->findChild<QLabel*>(QStringLiteral("settingsTitle")) : nullptr;
        return t && s->languageButton()->isEnabled() ? t->text() + QLatin1Char('|') + s->languageButton()->text() : QString();
    };
    screen->chooseLanguage(QStringLiteral("hi"));
    ASSERT_TRUE(waitFor([&] { return titleOf() == QStringLiteral("सेटिंग्स|HI ▾"); })) << titleOf().toStdString();
    EXPECT_EQ(getIt().get<SettingsRepository>()->getSettings().language, QStringLiteral("hi"));
    EXPECT_EQ(desktopPage(*app)->sidebar()->menu()->selectedIndex(), 19);
    QTest::qWait(50);
    shot(QStringLiteral("settings-hindi"));
    // A new lookup is needed here: the screen pointer belongs to the page that was replaced by the
    // Hindi one.
    app->mainWindow()->findChild<SettingsScreen*>()->chooseLanguage(QStringLiteral("en"));
    ASSERT_TRUE(waitFor([&] { return titleOf() == QStringLiteral("Settings|EN ▾"); })) << titleOf().toStdString();
    EXPECT_EQ(getIt().get<SettingsRepository>()->getSettings().language, QStringLiteral("en"));
}

// Logout asks first; "Logout" clears the session (not the data) and opens the sign-in page.
TEST_F(SettingsScreenTest, LogoutAsksThenClearsTheSessionOnly)
{
    SettingsScreen* screen = openSettingsAsOwner();
    ASSERT_TRUE(screen);
    // The first round goes through the button and cancels; the second calls logout() directly and
    // confirms.
    screen->findChild<QToolButton*>(QStringLiteral("settingsLogoutButton"))->click();
    DeleteAlertDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = app->mainWindow()->findChild<DeleteAlertDialog*>()) != nullptr; }));
    dialog->cancel();
    // The cancelled dialog has to be gone before the next one is asked for, or the later lookup
    // could find the old one.
    ASSERT_TRUE(waitFor([&] { return !app->mainWindow()->findChild<DeleteAlertDialog*>(); }));
    EXPECT_TRUE(SessionManager::isLogin());
    screen->logout();
    ASSERT_TRUE(waitFor([&] { return (dialog = app->mainWindow()->findChild<DeleteAlertDialog*>()) != nullptr; }));
    dialog->confirm();
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/login"); }));
    EXPECT_FALSE(SessionManager::isLogin());
    // Both seeded companies are still stored. Only the session has ended, in contrast to an
    // accepted account deletion.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM companies")), 2);
}

// The passcode dialog: its messages, the focus moving on, digits only, and only a digest stored.
TEST_F(SettingsScreenTest, ThePasscodeIsDigitsOnlyAndStoredAsADigest)
{
    SettingsScreen* screen = openSettingsAsOwner();
    ASSERT_TRUE(screen);
    PinSetupForm* form = openPasscodeSetup(screen);
    ASSERT_TRUE(form);
    shot(QStringLiteral("settings-passcode-dialog"));
    // The switch was clicked to get here but must stay off while the dialog is open, since no
    // passcode exists yet.
    EXPECT_FALSE(screen->passcodeSwitch()->isChecked());

    // Both empty: both messages, nothing recorded.
    form->findChild<QPushButton*>(QStringLiteral("pinSetButton"))->click();
    // The two fields are checked independently, so one click must show both messages.
    EXPECT_EQ(form->passcodeError(), QStringLiteral("Please enter a passcode"));
    EXPECT_EQ(form->confirmError(), QStringLiteral("Please re-enter your passcode"));

    // Letters never enter a box; the focus moves to the repetition after four digits.
    form->passcodeField()->box(0)->setFocus();
    // Of the four keys only 1 and 2 are taken. The letters neither fill a box nor move the focus,
    // so the 2 lands in the second box.
    typeKeys(QStringLiteral("a1b2"));
    EXPECT_EQ(form->passcodeField()->text(), QStringLiteral("12"));
    EXPECT_EQ(form->passcodeError(), QStringLiteral("Passcode must be at least 4 digits"));
    // The fourth digit completes the field: the length message goes away and the focus passes to
    // the repetition without a Tab.
    typeKeys(QStringLiteral("34"));
    EXPECT_EQ(form->passcodeField()->text(), QStringLiteral("1234"));
    EXPECT_TRUE(form->confirmField()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(form->passcodeError().isEmpty());
    // Differs from 1234 in the last digit only, so a single correction is enough to make both
    // match.
    typeKeys(QStringLiteral("1235"));
    EXPECT_EQ(form->confirmError(), QStringLiteral("Passcodes do not match"));
    // A click on the full repetition takes back its last digit; correcting clears the message.
    QTest::mouseClick(form->confirmField()->box(3), Qt::LeftButton);
    EXPECT_EQ(form->confirmField()->text(), QStringLiteral("123"));
    // The click left 123 with the focus back in the last box, so this 4 completes 1234.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
    EXPECT_TRUE(form->confirmError().isEmpty());
    form->findChild<QPushButton*>(QStringLiteral("pinSetButton"))->click();

    // Storing happens after the click returns, so the test waits for the switch, the visible sign
    // of success, before it reads the database.
    ASSERT_TRUE(waitFor([&] { return screen->passcodeSwitch()->isChecked(); }));
    EXPECT_TRUE(toastMessages().contains(QStringLiteral("Passcode enabled successfully")));
    const QString stored = getIt().get<UserRepository>()->getUserPin(kUserId).value_or(QString());
    // The stored text is checked in three ways: it is not the passcode itself, it names its scheme
    // at the start, and the matching function accepts the passcode for it. The digest is never
    // compared with a fixed value.
    EXPECT_NE(stored, QStringLiteral("1234"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2_sha256$")));
    EXPECT_TRUE(PasscodeHash::matches(QStringLiteral("1234"), stored));
    EXPECT_TRUE(getIt().get<SettingsRepository>()->getSettings().isPasscodeEnabled);
}

// Closing the dialog stores nothing and leaves the switch off.
TEST_F(SettingsScreenTest, ClosingThePasscodeDialogChangesNothing)
{
    SettingsScreen* screen = openSettingsAsOwner();
    ASSERT_TRUE(screen);
    screen->passcodeSwitch()->click();
    QPushButton* close = nullptr;
    ASSERT_TRUE(waitFor([&] { return (close = app->mainWindow()->findChild<QPushButton*>(QStringLiteral("pinSetupCloseButton"))) != nullptr; }));
    close->click();
    ASSERT_TRUE(waitFor([&] { return !app->mainWindow()->findChild<PinSetupForm*>(); }));
    // Gives work still queued after the closing a chance to run, so that a late change to the
    // switch or the settings would be caught.
    QTest::qWait(30);
    EXPECT_FALSE(screen->passcodeSwitch()->isChecked());
    EXPECT_FALSE(getIt().get<SettingsRepository>()->getSettings().isPasscodeEnabled);
    // No stored value and an empty one both count as having no passcode.
    EXPECT_FALSE(getIt().get<UserRepository>()->getUserPin(kUserId).has_value()
                 && !getIt().get<UserRepository>()->getUserPin(kUserId)->isEmpty());
}

// The deletion dialog wants exactly DELETE; a refusal of the server is shown and nothing is wiped.
TEST_F(SettingsScreenTest, ARefusedDeletionShowsTheServersMessage)
{
    signInAsOwner();
    // Set before the page is opened, so the refusal is in place whenever the request arrives.
    server->setAccountDeletionRefusal(QStringLiteral("Pending invoices must be settled first."));
    SettingsScreen* screen = openSettings();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return screen->moreButton()->isVisible(); }));
    // Signing in and opening the page may have sent requests of their own; the counts below must
    // be about the deletion only.
    server->clearRequests();
    screen->deleteAccount();
    CommonTextField* field = nullptr;
    ASSERT_TRUE(waitFor([&] { return (field = app->mainWindow()->findChild<CommonTextField*>(QStringLiteral("settingsDeleteField"))) != nullptr; }));
    DeleteAlertDialog* dialog = app->mainWindow()->findChild<DeleteAlertDialog*>();
    ASSERT_TRUE(dialog);
    // The comparison is exact: lower case, a leading blank and nothing at all are refused. The
    // blank shows that the text is not trimmed first.
    for (const QString& wrong : {QStringLiteral("delete"), QStringLiteral(" DELETE"), QString()}) {
        field->setText(wrong);
        dialog->confirm();
        // A wrongly accepted word would close the dialog only after the events have run, so they
        // get time before the dialog is looked for.
        QTest::qWait(20);
        EXPECT_TRUE(app->mainWindow()->findChild<DeleteAlertDialog*>()) << wrong.toStdString();
        EXPECT_EQ(field->errorText(), QStringLiteral("Type 'DELETE' to delete account"));
    }
    // Counted before the right word is typed, so the single request expected later can only come
    // from that confirmation.
    EXPECT_EQ(requestsTo(QStringLiteral("/user/delete")), 0);
    field->setText(QStringLiteral("DELETE"));
    dialog->confirm();
    ASSERT_TRUE(waitFor([&] { return toastMessages().contains(QStringLiteral("Pending invoices must be settled first.")); }));
    EXPECT_EQ(requestsTo(QStringLiteral("/user/delete")), 1);
    // After the refusal the user is still signed in and on the same page.
    EXPECT_TRUE(SessionManager::isLogin());
    EXPECT_EQ(app->currentRoute(), QStringLiteral("/settings"));
}

// A company saved before its states are read, or whose state id matches none, keeps its state.
TEST_F(SettingsScreenTest, ACompanySavedBeforeTheStatesLoadKeepsItsState)
{
    signInAsOwner();
    auto& db = *getIt().get<AppDatabase>();
    // The two companies stand for two ways a state can be missing from the list: not read yet, and
    // read but without this id. A save that took the state from an empty selection would lose it
    // in both.
    db.customStatement(QStringLiteral("UPDATE companies SET state = '24' WHERE id = 'company-2'"));
    db.customStatement(QStringLiteral("UPDATE companies SET state = 'gone-state' WHERE id = 'company-1'"));
    struct Case {
        QString id;
        QString state;
        bool load;
    };
    // The first case saves without reading the lists, the second reads them first and finds no
    // entry for gone-state.
    for (const Case& c : {Case{QStringLiteral("company-2"), QStringLiteral("24"), false},
                          Case{QStringLiteral("company-1"), QStringLiteral("gone-state"), true}}) {
        SCOPED_TRACE(c.id.toStdString());
        const CompanyModel company = getIt().get<CompanyRepository>()->getCompanyById(c.id).value();
        // The host owns the form, so each round's form is destroyed with it at the end of the loop
        // body.
        QWidget host;
        host.resize(1200, 700);
        auto* screen = new EditCompanyScreenDesktop(company, &host);
        if (c.load)
            screen->loadLists();
        // Another field is changed on purpose. Finding the new address afterwards proves that the
        // save really wrote, so the unchanged state is not just the result of nothing having
        // happened.
        screen->addressField()->setText(QStringLiteral("Station Road, Anand"));
        waitForTask(screen->save());
        const CompanyModel stored = getIt().get<CompanyRepository>()->getCompanyById(c.id).value();
        EXPECT_EQ(stored.stateId.value_or(QString()), c.state);
        EXPECT_EQ(stored.location.value_or(QString()), QStringLiteral("Station Road, Anand"));
    }
}

// The switcher grows "Add Company" for a user who may add companies: a blank name is refused,
// a name is added trimmed and its dashboard opens.
TEST_F(SettingsScreenTest, TheSwitcherAddsACompanyAndOpensItsDashboard)
{
    signInAsOwner();
    DesktopSidebar* sidebar = openCompanySwitcher();
    QPushButton* add = nullptr;
    ASSERT_TRUE(waitFor([&] { return (add = app->mainWindow()->findChild<QPushButton*>(QStringLiteral("companySwitcherAdd"))) != nullptr; }));
    shot(QStringLiteral("switcher-with-add"));
    add->click();
    AddCompanyForm* form = nullptr;
    ASSERT_TRUE(waitFor([&] { return (form = app->mainWindow()->findChild<AddCompanyForm*>()) != nullptr; }));
    // The popup must close when the dialog opens.
    EXPECT_FALSE(sidebar->isSwitcherOpen());
    QTest::qWait(30);
    // Depending on how the field is built, the focus is on a child of it or on its editor; either
    // is accepted, since typing reaches the field in both.
    ASSERT_TRUE(form->nameField()->isAncestorOf(QApplication::focusWidget()) || form->nameField()->editor() == QApplication::focusWidget());
    // Three blanks count as no name. Enter submits the form, and the message under the field shows
    // the refusal.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("   "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->nameField()->errorText(), QStringLiteral("Enter company name"));
    // Read after the refused attempt: the two seeded companies are still the only ones.
    const qint64 before = rows(QStringLiteral("SELECT COUNT(*) AS n FROM companies"));
    EXPECT_EQ(before, 2);
    form->nameField()->setText(QStringLiteral("  Laxmi Stores "));
    shot(QStringLiteral("switcher-add-dialog"));
    form->submit();
    // The session's name changes, the page is replaced and the route moves, not necessarily at the
    // same moment, so all three are awaited together. The null check covers the time between two
    // pages.
    ASSERT_TRUE(waitFor([&] { return SessionManager::getCompanyName() == QStringLiteral("Laxmi Stores") && desktopPage(*app)
                                     && app->currentRoute() == QStringLiteral("/dashboard"); }));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) AS n FROM companies")), 3);
    // The dialog must not be left behind on top of the dashboard.
    EXPECT_TRUE(app->mainWindow()->findChildren<AddCompanyForm*>().isEmpty());
}

// A row tap opens the company's edit panel: a GSTIN outside the pattern is refused under its
// field and nothing is stored; a good one is saved and the sidebar shows the new name.
TEST_F(SettingsScreenTest, TheSwitcherEditsACompanyWithTheGstinChecked)
{
    signInAsOwner();
    DesktopSidebar* sidebar = openCompanySwitcher();
    QWidget* row = nullptr;
    // The popup and the "Add Company" button must both be there before the rows are searched. The
    // wanted row is then found by its companyId property, so its position in the list does not
    // matter.
    ASSERT_TRUE(waitFor([&] {
        if (!sidebar->switcher() || !app->mainWindow()->findChild<QPushButton*>(QStringLiteral("companySwitcherAdd")))
            return false;
        for (QWidget* w : sidebar->switcher()->findChildren<QWidget*>(QStringLiteral("companySwitcherEntry")))
            if (w->property("companyId").toString() == kCompanyId)
                row = w;
        return row != nullptr;
    }));
    // An explicit point near the row's top left corner is pressed instead of the centre, which
    // keyless mouseClick would use.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
    EditCompanyScreenDesktop* edit = nullptr;
    ASSERT_TRUE(waitFor([&] { return (edit = app->mainWindow()->findChild<EditCompanyScreenDesktop*>()) != nullptr; }));
    QTest::qWait(400);
    EXPECT_EQ(edit->businessNameField()->text(), QStringLiteral("Shree Traders"));
    edit->gstinField()->setText(QStringLiteral("24abcde1234f1z5"));
    shot(QStringLiteral("company-edit"));
    // This save is awaited to its end, because a refusal leaves the panel open and gives nothing
    // else to wait for.
    waitForTask(edit->save());
    EXPECT_EQ(edit->gstinField()->errorText(), QStringLiteral("You have enter incorrect gst number."));
    // Looks for the refused text in particular, so the check holds whether the company had no
    // number before or some other one.
    EXPECT_FALSE(getIt().get<CompanyRepository>()->getCompanyById(kCompanyId)->gstin.value_or(QString()).contains(QStringLiteral("abcde")));
    edit->gstinField()->setText(QStringLiteral("24ABCDE1234F1Z5"));
    edit->businessNameField()->setText(QStringLiteral("  Shree Traders & Sons "));
    // Not awaited like the first save: a successful one closes the panel, and that is what the
    // next line waits for.
    edit->save();
    ASSERT_TRUE(waitFor([&] { return !app->mainWindow()->findChild<EditCompanyScreenDesktop*>(); }));
    const CompanyModel stored = getIt().get<CompanyRepository>()->getCompanyById(kCompanyId).value();
    EXPECT_EQ(stored.gstin.value_or(QString()), QStringLiteral("24ABCDE1234F1Z5"));
    EXPECT_EQ(stored.businessName, QStringLiteral("Shree Traders & Sons"));
    // The sidebar is the one from the start of the test. It has to take over the trimmed name
    // without the frame being opened again.
    ASSERT_TRUE(waitFor([&] { return sidebar->companyNameText() == QStringLiteral("Shree Traders & Sons"); }));
}

// Staff without the company settings right see no "Add Company" and a row tap still switches.
TEST_F(SettingsScreenTest, StaffWithoutTheRightOnlySwitches)
{
    seedCompanies();
    seedUser(false, {QStringLiteral("view_item")});
    signIn();
    DesktopSidebar* sidebar = openCompanySwitcher();
    // Both companies must be listed before the missing button means anything; an empty popup has
    // no button either.
    ASSERT_TRUE(waitFor([&] { return sidebar->switcher() && sidebar->switcher()->findChildren<QWidget*>(QStringLiteral("companySwitcherEntry")).size() == 2; }));
    // An absence cannot be waited for, so a button that arrives late gets time to appear before
    // the check.
    QTest::qWait(100);
    EXPECT_FALSE(app->mainWindow()->findChild<QPushButton*>(QStringLiteral("companySwitcherAdd")));
}

// The connectivity stream reports the current answer at once, then each change.
TEST_F(SettingsScreenTest, TheConnectivityStreamReportsChanges)
{
    QObject context;
    std::vector<bool> seen;
    // Set before watching starts, so the first report has a known value.
    NetworkHelper::setOverrideForTests(true);
    NetworkHelper::watch(&context, [&](bool online) { seen.push_back(online); });
    NetworkHelper::setOverrideForTests(false);
    // The repeated false must not be reported. The four settings true, false, false, true
    // therefore give the three entries true, false, true, the first coming from watch itself.
    NetworkHelper::setOverrideForTests(false);
    NetworkHelper::setOverrideForTests(true);
    // Compared without running the event loop, so each report has to arrive during the call that
    // causes it.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

} // namespace

// The passcode switch has a white knob: at the left end when off, at the right end when on, the
// track in the theme's colour only when on.
TEST_F(SettingsScreenTest, ThePasscodeSwitchShowsItsKnobOnTheSideOfItsState)
{
    SettingsScreen* screen = openSettingsAsOwner();
    ASSERT_TRUE(screen);
    QCheckBox* sw = screen->passcodeSwitch();
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        sw->setChecked(on);
        // The positions below are worked out from the picture and not from the widget, because on
        // a scaled display the picture has more pixels than the widget's size says.
        const QImage image = sw->grab().toImage();
        const int y = image.height() / 2;
        // Half the height in from an end is the centre of a round knob that fills the height. In a
        // picture of 40 by 20 the two points are x 10 and x 30, at y 10.
        const int left = image.height() / 2;
        const int right = image.width() - image.height() / 2;
        // The knob is read at the end that belongs to the state and the track at the opposite end,
        // so a knob on the wrong side fails both colour checks.
        const QColor knob = image.pixelColor(on ? right : left, y);
        const QColor track = image.pixelColor(on ? left : right, y);
        EXPECT_EQ(knob, QColor(Qt::white));
        EXPECT_NE(track, QColor(Qt::white));
        EXPECT_EQ(track, on ? AppColors::primaryBlue : AppColors::border) << track.name().toStdString();
    }
}

// Both passcode dialogs go on by keyboard: the keyboard stays in the full repetition and Enter
// there sets the passcode; the gate's PIN box has the focus when it opens and Enter submits.
TEST_F(SettingsScreenTest, ThePasscodeDialogsGoOnByKeyboard)
{
    SettingsScreen* screen = openSettingsAsOwner();
    ASSERT_TRUE(screen);
    PinSetupForm* form = openPasscodeSetup(screen);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->passcodeField()->hasEntryFocus());
    typeKeys(QStringLiteral("2468"));
    ASSERT_TRUE(form->confirmField()->hasEntryFocus());
    typeKeys(QStringLiteral("2468"));
    // Unlike the first field, which passes the focus on after its fourth digit, the repetition
    // keeps it. Enter is sent to the focused widget, so it would otherwise go elsewhere.
    ASSERT_TRUE(form->confirmField()->hasEntryFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return screen->passcodeSwitch()->isChecked(); }));
    EXPECT_TRUE(PasscodeHash::matches(QStringLiteral("2468"), getIt().get<UserRepository>()->getUserPin(kUserId).value_or(QString())));
    // The setup dialog must be gone before the gate opens, so that the keys typed next cannot end
    // up in it.
    ASSERT_TRUE(waitFor([&] { return !app->mainWindow()->findChild<PinSetupForm*>(); }));

    // The gate before a deletion: typed straight away, Enter lets it through.
    AuthScreens::installAuthStartHooks();
    // Empty until the gate has answered, which keeps "no answer yet" apart from a refusal.
    std::optional<bool> passed;
    // The coroutine captures nothing and gets what it needs as arguments. The result is held by
    // reference, so the optional has to live until the coroutine has finished.
    auto gate = [](QWidget* w, std::optional<bool>& out) -> QCoro::Task<void> { out = co_await PasscodeGate::isPasscodeEnabled(w); };
    // A QCoro task starts running at the call, so the gate opens while the test goes on and types
    // into it.
    auto running = gate(screen, passed);
    QLineEdit* pin = nullptr;
    // Existing is not enough: typeKeys sends to the focused widget, so the PIN box must have taken
    // the focus by itself.
    ASSERT_TRUE(waitFor([&] {
        pin = app->mainWindow()->findChild<QLineEdit*>(QStringLiteral("pinField"));
        return pin && pin->hasFocus();
    }));
    typeKeys(QStringLiteral("2468"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return passed.has_value(); }));
    EXPECT_TRUE(*passed);
}

// The firms are managed inside the "Multiplefirm Settings" card: the list with its search and
// add button, the main company first; a long title is cut with an ellipsis, never clipped.
TEST_F(SettingsScreenTest, TheFirmCardHoldsTheFirmListWithTitlesCutByAnEllipsis)
{
    SettingsScreen* screen = openSettingsAsOwner();
    ASSERT_TRUE(screen);
    FirmScreenDesktop* firms = screen->firmPanel();
    ASSERT_NE(firms, nullptr);
    // The list is filled after the page is shown, so the first card is only safe to read once the
    // cards have arrived.
    ASSERT_TRUE(waitFor([&] { return firms->isVisible() && !firms->cards().empty(); }));
    EXPECT_EQ(firms->cards().front()->title(), QStringLiteral("Shree Traders"));
    EXPECT_NE(firms->cards().front()->findChild<QLabel*>(QStringLiteral("mainCompanyBadge")), nullptr);
    EXPECT_TRUE(firms->searchField()->isVisible());
    EXPECT_GT(firms->height(), 300);

    CompanyModel firm;
    // The name has 58 characters, too many for a card 300 wide, and so forces the cut.
    firm.id = QStringLiteral("firm-long");
    firm.businessName = QStringLiteral("Shree Laxmi Narayan General Stores and Wholesale Suppliers");
    firm.parentCompanyId = kCompanyId;
    // Built on its own, outside the list and without a parent, so its width can be chosen freely;
    // for the same reason it is deleted by hand at the end.
    auto* card = new FirmDesktopCard(firm, false, {}, {});
    card->resize(300, 70);
    card->show();
    QTest::qWait(30);
    // The full title stays available and only the drawn text is shortened. The ellipsis is a
    // single character, U+2026, not three dots.
    EXPECT_EQ(card->title(), firm.businessName);
    EXPECT_TRUE(card->shownTitle().endsWith(QChar(0x2026))) << card->shownTitle().toStdString();
    EXPECT_LT(card->shownTitle().size(), firm.businessName.size());
    delete card;
}

// A preset chosen from the theme menu is stored and the page is built again in its colours
// (its icons and buttons were drawn in the old ones), the firm card's badge included.
TEST_F(SettingsScreenTest, AChosenThemeRebuildsThePageInItsColours)
{
    SettingsScreen* screen = openSettingsAsOwner();
    ASSERT_TRUE(screen);
    const ThemeModel blue = ThemeModel::presets().at(3);
    QMenu* menu = screen->themeButton()->menu();
    ASSERT_NE(menu, nullptr);
    // The menu is never popped up here, so its opening signal is sent by hand; entries that are
    // filled in on opening are then there to be searched.
    emit menu->aboutToShow();
    QAction* choice = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == blue.name)
            choice = a;
    ASSERT_NE(choice, nullptr);
    // Turns null by itself when the page is destroyed. A plain pointer could not tell, and a new
    // page might even be given the old address.
    QPointer<SettingsScreen> before(screen);
    // Starts collecting before the choice is made, so a message shown while the page is being
    // rebuilt is not missed.
    ToastWatch toasts;
    choice->trigger();
    SettingsScreen* after = nullptr;
    ASSERT_TRUE(waitFor([&] {
        after = app->mainWindow()->findChild<SettingsScreen*>();
        // The old page must be gone, so that the lookup cannot return it, and the new one must
        // have its firm cards, since the badge is read from the first of them.
        return !before && after && after->firmPanel() && !after->firmPanel()->cards().empty();
    }));
    // The shared colour itself has changed to the preset's, so widgets built from now on take it.
    // The badge check then shows that the new page really used it, by finding the colour's #rrggbb
    // name in its style sheet.
    EXPECT_EQ(AppColors::primaryBlue, blue.primary);
    EXPECT_TRUE(toasts.texts().contains(blue.name + QStringLiteral(" theme applied successfully"))) << toasts.texts().join(u'|').toStdString();
    QLabel* badge = after->firmPanel()->cards().front()->findChild<QLabel*>(QStringLiteral("mainCompanyBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->styleSheet().contains(blue.primary.name())) << badge->styleSheet().toStdString();
}
