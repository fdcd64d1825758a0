#include "admin_fixture.h"
#include "support/staff_role_stores.h"

#include "cubit/create_role/create_role_cubit.h"
#include "widgets/common/app_icons.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/staff/staff_cubit.h"
#include "repositories/state_repository.h"
#include "generated/app_localizations.h"
#include "platform/connectivity.h"
#include "screens/firm/firm_screens.h"
#include "screens/staff_role/staff_role_screens.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/search_field.h"
#include "widgets/common/tab_switcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace {

QStringList titles(const FirmScreenDesktop& screen)
{
    QStringList out;
    for (auto* c : screen.cards())
        out << c->title();
    return out;
}

} // namespace

class AdminScreensTest : public AdminTest {
protected:
    void addState(const QString& id, const QString& name)
    {
        StateModel s;
        s.id = id;
        s.name = name;
        s.createdAt = QDateTime::currentDateTimeUtc();
        repo<StateRepository>()->insert(s);
    }
    QString storedState() { return text(QStringLiteral("SELECT IFNULL(state, '<null>') AS v FROM companies WHERE id = 'firm-1'")); }
};

// The search typed in the box stays the list's search after a firm is added through the form.
TEST_F(AdminScreensTest, FirmSearchIsKeptAcrossTheReloadAfterASave)
{
    auto* screen = new FirmScreenDesktop(&window);
    screen->resize(1000, 700);
    window.show();
    QTRY_COMPARE(titles(*screen), (QStringList{QStringLiteral("Shree Traders"), QStringLiteral("Shree Traders Annexe")}));
    EXPECT_TRUE(screen->cards().front()->findChild<QLabel*>(QStringLiteral("mainCompanyBadge")));
    EXPECT_FALSE(screen->cards().front()->findChild<QToolButton*>(QStringLiteral("firmDeleteButton")));
    QTest::keyClicks(screen->searchField()->lineEdit(), QStringLiteral("annexe"));
    QTRY_COMPARE(titles(*screen), QStringList{QStringLiteral("Shree Traders Annexe")});

    screen->openForm(std::nullopt);
    auto* form = topLayer<AddFirmScreenDesktop>();
    ASSERT_TRUE(form);
    // A name of blanks is refused under its field; nothing is saved.
    form->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(form->save());
    EXPECT_EQ(form->nameField()->errorText(), loc("firmNameRequired"));
    form->nameField()->setText(QStringLiteral(" Annexe Depot "));
    form->gstinField()->setText(QStringLiteral("24aaacs1234f1z5"));
    EXPECT_FALSE(form->save());
    EXPECT_EQ(form->gstinField()->errorText(), loc("firmGstinInvalid"));
    form->gstinField()->setText(QStringLiteral("24AAACS1234F1Z5"));
    ASSERT_TRUE(form->save());
    QTRY_VERIFY(ModalOverlay::openOverlays(&window).isEmpty());
    EXPECT_EQ(toasts(ToastCard::Kind::success), QStringList{loc("firmAddedSuccessfully")});
    QTRY_COMPARE(titles(*screen), (QStringList{QStringLiteral("Annexe Depot"), QStringLiteral("Shree Traders Annexe")}));
    EXPECT_EQ(screen->searchField()->lineEdit()->text(), QStringLiteral("annexe"));
    EXPECT_EQ(text(QStringLiteral("SELECT gstin AS v FROM companies WHERE buisness_name = 'Annexe Depot'")), QStringLiteral("24AAACS1234F1Z5"));

    // Deleting: cancel keeps the firm; confirm (no passcode set) deletes it and the search stays.
    auto cards = screen->cards();
    ASSERT_EQ(cards.size(), 2u);
    cards.front()->findChild<QToolButton*>(QStringLiteral("firmDeleteButton"))->click();
    auto* ask = topLayer<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    ask->cancel();
    QTest::qWait(30);
    EXPECT_EQ(titles(*screen).size(), 2);
    screen->cards().front()->findChild<QToolButton*>(QStringLiteral("firmDeleteButton"))->click();
    ask = topLayer<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    ask->confirm();
    QTRY_COMPARE(titles(*screen), QStringList{QStringLiteral("Shree Traders Annexe")});
    EXPECT_EQ(screen->searchField()->lineEdit()->text(), QStringLiteral("annexe"));
}

// Saving a firm keeps its stored state unless the user picked one: before the states exist, when
// none matches the stored id, and when they match.
TEST_F(AdminScreensTest, FirmSaveKeepsTheStoredStateUnlessAnotherIsPicked)
{
    struct Case {
        const char* name;
        QStringList states; // "id:name"
        const char* pick;   // a state's name, or none
        QString stored;
    };
    const std::vector<Case> cases = {
        {"no states loaded", {}, nullptr, QStringLiteral("24")},
        {"no state matches", {QStringLiteral("27:Maharashtra")}, nullptr, QStringLiteral("24")},
        {"the stored one shown", {QStringLiteral("24:Gujarat"), QStringLiteral("27:Maharashtra")}, nullptr, QStringLiteral("24")},
        {"another picked", {QStringLiteral("24:Gujarat"), QStringLiteral("27:Maharashtra")}, "Maharashtra", QStringLiteral("27")},
    };
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->customStatement(QStringLiteral("DELETE FROM states"));
        database->customStatement(QStringLiteral("UPDATE companies SET state = '24' WHERE id = 'firm-1'"));
        for (const QString& s : c.states)
            addState(s.section(QLatin1Char(':'), 0, 0), s.section(QLatin1Char(':'), 1));
        const auto firm = repo<CompanyRepository>()->getCompanyById(kFirm);
        ASSERT_TRUE(firm);
        auto* form = new AddFirmScreenDesktop(*firm, &window);
        form->resize(1100, 700);
        form->show();
        QApplication::setActiveWindow(&window);
        QTest::qWait(5);
        if (c.pick) {
            // Chosen through the list as a user does: type, Down, Enter.
            form->statePicker()->lineEdit()->setFocus();
            QTest::qWait(5);
            form->statePicker()->lineEdit()->selectAll();
            QTest::keyClicks(form->statePicker()->lineEdit(), QString::fromLatin1(c.pick));
            QTest::keyClick(form->statePicker()->lineEdit(), Qt::Key_Down);
            QTest::keyClick(form->statePicker()->lineEdit(), Qt::Key_Return);
            QTest::qWait(20);
        }
        ASSERT_TRUE(form->save());
        QTRY_VERIFY(std::holds_alternative<FirmLoaded>(form->cubit()->state()));
        EXPECT_EQ(storedState(), c.stored);
        delete form;
    }
}

// A member's devices are asked of the stand-in once while the page lives; a removal asks again.
TEST_F(AdminScreensTest, DevicesAreFetchedOncePerMemberAndAgainAfterARemoval)
{
    auto* panel = new WidgetStaffListDesktop(&window);
    panel->resize(1100, 700);
    window.show();
    // By name: Meena first, then Ravi.
    QTRY_VERIFY(panel->rowOf(kMeena));
    const QString path = QStringLiteral("/staffs/") + kMeena + QStringLiteral("/devices");
    QTRY_COMPARE(requestsTo(path), 1);
    QTRY_COMPARE(panel->deviceArea()->findChildren<QLabel*>(QStringLiteral("deviceName")).size(), 2);
    QStringList names;
    for (auto* l : panel->deviceArea()->findChildren<QLabel*>(QStringLiteral("deviceName")))
        names << l->text();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Redmi 12"), QStringLiteral("desktop")}));
    // To Ravi (no server record: his fetch fails and says so) and back: Meena is not asked again.
    QTest::mouseClick(panel->rowOf(QStringLiteral("st-self")), Qt::LeftButton);
    QTRY_VERIFY(panel->deviceArea() && panel->deviceArea()->findChild<QLabel*>(QStringLiteral("deviceError")));
    QTest::mouseClick(panel->rowOf(kMeena), Qt::LeftButton);
    QTRY_COMPARE(panel->deviceArea()->findChildren<QLabel*>(QStringLiteral("deviceName")).size(), 2);
    QTest::qWait(50);
    EXPECT_EQ(requestsTo(path), 1);

    // Cancelled removal: nothing; confirmed: removed at the stand-in and fetched again.
    panel->deviceArea()->findChildren<QToolButton*>(QStringLiteral("removeDevice")).front()->click();
    auto* ask = topLayer<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    ask->cancel();
    QTest::qWait(30);
    EXPECT_EQ(meenaDevices(), 2);
    panel->deviceArea()->findChildren<QToolButton*>(QStringLiteral("removeDevice")).front()->click();
    ask = topLayer<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    const int asked = requestsTo(path);
    ask->confirm();
    QTRY_COMPARE(panel->deviceArea()->findChildren<QLabel*>(QStringLiteral("deviceName")).size(), 1);
    EXPECT_EQ(requestsTo(path), asked + 1);
    EXPECT_EQ(toasts(ToastCard::Kind::success), QStringList{loc("staffDeviceRemoved")});
}

// The tabs follow the rights; the strip follows the connection without reloading the lists.
TEST_F(AdminScreensTest, TabsFollowTheRightsAndTheStripTheConnection)
{
    struct Case {
        const char* name;
        QStringList granted;
        QStringList tabs;
        bool createRole; // the "Create Role" button shows
    };
    const std::vector<Case> cases = {
        {"staff only", {QStringLiteral("view_user")}, {loc("staffTab")}, false},
        {"roles only", {QStringLiteral("view_role")}, {loc("roleTab")}, false},
        {"roles with the user right", {QStringLiteral("view_role"), QStringLiteral("create_user")}, {loc("roleTab")}, false},
        {"roles with the role right", {QStringLiteral("view_role"), QStringLiteral("edit_role")}, {loc("roleTab")}, true},
        {"both", {QStringLiteral("view_user"), QStringLiteral("view_role")}, {loc("staffTab"), loc("roleTab")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->customStatement(QStringLiteral("DELETE FROM role_permissions"));
        becomeStaff(c.granted);
        auto* page = new RoleStaffScreenDesktop(&window);
        QStringList tabs;
        for (int i = 0; i < page->panels()->count(); ++i)
            tabs << page->tabs()->tab(i)->text();
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(page->staffPanel() != nullptr, c.granted.contains(QStringLiteral("view_user")));
        EXPECT_EQ(page->rolePanel() != nullptr, c.granted.contains(QStringLiteral("view_role")));
        if (page->rolePanel())
            EXPECT_EQ(page->rolePanel()->findChild<QPushButton*>(QStringLiteral("roleCreateButton")) != nullptr, c.createRole);
        delete page;
    }
    NetworkHelper::setOverrideForTests(false);
    auto* page = new RoleStaffScreenDesktop(&window);
    EXPECT_FALSE(page->strip()->showsOnline());
    NetworkHelper::setOverrideForTests(true);
    EXPECT_TRUE(page->strip()->showsOnline());
    NetworkHelper::setOverrideForTests(false);
    EXPECT_FALSE(page->strip()->showsOnline());
    delete page;
}

// The role form: an action module brings its view module, a group box selects the rest of its
// group, a system role and a user without the role right see it read-only.
TEST_F(AdminScreensTest, RoleFormFollowsTheViewRuleAndIsReadOnlyWhereItMustBe)
{
    NetworkHelper::setOverrideForTests(true);
    auto cubit = std::shared_ptr<CreateRoleCubit>(getIt().create<CreateRoleCubit>().release());
    auto* form = new WidgetCreateRole(cubit, false, {}, &window);
    QTRY_VERIFY(form->groupBox(QStringLiteral("Staff")));
    EXPECT_TRUE(form->nameField()->isEnabled());
    EXPECT_TRUE(form->saveButton()->isEnabled());
    form->moduleBox(moduleIds.value(QStringLiteral("edit_user")))->click();
    QTRY_VERIFY(form->moduleBox(moduleIds.value(QStringLiteral("view_user"))) &&
                form->moduleBox(moduleIds.value(QStringLiteral("view_user")))->isChecked());
    // The view module stays while its action module is ticked.
    form->moduleBox(moduleIds.value(QStringLiteral("view_user")))->click();
    QTest::qWait(20);
    EXPECT_TRUE(form->moduleBox(moduleIds.value(QStringLiteral("view_user")))->isChecked());
    EXPECT_FALSE(form->groupBox(QStringLiteral("Staff"))->isChecked());
    form->groupBox(QStringLiteral("Staff"))->click();
    QTRY_VERIFY(form->groupBox(QStringLiteral("Staff"))->isChecked());
    EXPECT_EQ(cubit->currentSelectedModules().size(), 6);
    delete form;

    // A shared system role: the notice, nothing editable.
    auto editing = std::shared_ptr<CreateRoleCubit>(getIt().create<CreateRoleCubit>().release());
    waitForTask(editing->loadRoles());
    waitForTask(editing->selectRole(*repo<RoleRepository>()->getRoleById(QStringLiteral("sys-manager"))));
    form = new WidgetCreateRole(editing, true, {}, &window);
    QTRY_VERIFY(form->groupBox(QStringLiteral("Staff")));
    EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("systemRoleNotice"))->isHidden());
    EXPECT_FALSE(form->nameField()->isEnabled());
    EXPECT_FALSE(form->saveButton()->isEnabled());
    EXPECT_FALSE(form->groupBox(QStringLiteral("Staff"))->isEnabled());
    delete form;

    // A staff member without the role right: read-only too, also when creating.
    becomeStaff({QStringLiteral("view_role"), QStringLiteral("create_user")});
    auto creating = std::shared_ptr<CreateRoleCubit>(getIt().create<CreateRoleCubit>().release());
    form = new WidgetCreateRole(creating, false, {}, &window);
    QTRY_VERIFY(form->groupBox(QStringLiteral("Staff")));
    EXPECT_FALSE(form->nameField()->isEnabled());
    EXPECT_FALSE(form->saveButton()->isEnabled());
    delete form;
}

// A role card shows at most five module chips; more modules give a "+N more" chip that opens the
// "All Permissions" dialog with every module of the role, closed by Escape (the focus back on the
// chip) or by "Close". No module at all: the line saying so.
TEST_F(AdminScreensTest, RoleCardsShowFiveChipsAndTheRestInTheAllPermissionsDialog)
{
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    repo<ModuleRepository>()->insertModule({QStringLiteral("m-7"), QStringLiteral("mg-staff"), QStringLiteral("view_reports"),
                                            QStringLiteral("view_reports"), true, true, t0, t0, std::nullopt});
    moduleIds[QStringLiteral("view_reports")] = QStringLiteral("m-7");
    struct Case {
        const char* language;
        int granted;      // modules of the role, in the fixture's order
        int chips;        // module chips on its card
        QString more;     // the "+N more" chip, empty: none
    };
    const std::vector<Case> cases = {
        {"en", 0, 0, {}},
        {"en", 5, 5, {}},
        {"en", 7, 5, QStringLiteral("+2 more")},
        {"gu", 7, 5, QStringLiteral("+2 વધુ")},
        {"hi", 6, 5, QStringLiteral("+1 और")},
    };
    const QStringList keys = {QStringLiteral("company_settings"), QStringLiteral("create_user"), QStringLiteral("edit_user"),
                              QStringLiteral("view_user"),        QStringLiteral("edit_role"),   QStringLiteral("view_role"),
                              QStringLiteral("view_reports")};
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.granted));
        LocalizationX::instance().setLocale(QString::fromLatin1(c.language));
        database->customStatement(QStringLiteral("DELETE FROM role_permissions WHERE role_id = 'packer'"));
        QStringList granted;
        for (int i = 0; i < c.granted; ++i) {
            repo<RolePermissionRepository>()->insertRolePermission({QStringLiteral("packer-%1").arg(i), QStringLiteral("packer"),
                                                                    moduleIds.value(keys[i]), true, true, t0, t0, std::nullopt});
            granted << keys[i];
        }
        auto* page = new RoleStaffScreenDesktop(&window);
        page->resize(1366, 700);
        page->panels()->setCurrentWidget(page->rolePanel());
        page->show();
        QFrame* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (auto* f : page->findChildren<QFrame*>(QStringLiteral("adminCard")))
                                         if (f->property("roleId").toString() == QLatin1String("packer"))
                                             card = f;
                                     return card != nullptr;
                                 }()),
                                 3000);
        QStringList chips;
        for (auto* l : card->findChildren<QLabel*>(QStringLiteral("roleChip")))
            chips << l->text();
        EXPECT_EQ(chips.size(), c.chips);
        if (c.chips == c.granted) {
            QStringList sorted = chips;
            sorted.sort();
            QStringList all = granted;
            all.sort();
            EXPECT_EQ(sorted, all);
        }
        bool noneLine = false;
        for (auto* l : card->findChildren<QLabel*>())
            noneLine = noneLine || l->text() == loc("roleNoPermissions");
        EXPECT_EQ(noneLine, c.granted == 0);
        auto* more = card->findChild<QPushButton*>(QStringLiteral("roleMore"));
        ASSERT_EQ(more != nullptr, !c.more.isEmpty());
        if (more) {
            EXPECT_EQ(more->text(), c.more);
            EXPECT_TRUE(more->toolTip().isEmpty());
            more->setFocus();
            QTest::mouseClick(more, Qt::LeftButton);
            auto* dialog = topLayer<QWidget>();
            ASSERT_TRUE(dialog);
            ASSERT_EQ(ModalOverlay::openOverlays(&window).size(), 1);
            QWidget* panel = ModalOverlay::openOverlays(&window).front()->content();
            EXPECT_EQ(panel->width(), 400);
            EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("allPermissionsTitle"))->text(), loc("roleAllPermissions"));
            QStringList listed;
            for (auto* l : panel->findChildren<QLabel*>(QStringLiteral("allPermissionsName")))
                listed << l->text();
            // Every module, the chips first.
            EXPECT_EQ(listed.mid(0, c.chips), chips);
            listed.sort();
            QStringList all = granted;
            all.sort();
            EXPECT_EQ(listed, all);
            auto* close = panel->findChild<QPushButton*>(QStringLiteral("allPermissionsClose"));
            EXPECT_EQ(close->text(), loc("roleClose"));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(ModalOverlay::openOverlays(&window).isEmpty());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(more));
            // Opened again, "Close" closes it too.
            QTest::mouseClick(more, Qt::LeftButton);
            QTRY_COMPARE(ModalOverlay::openOverlays(&window).size(), 1);
            QTest::mouseClick(ModalOverlay::openOverlays(&window).front()->findChild<QPushButton*>(QStringLiteral("allPermissionsClose")),
                              Qt::LeftButton);
            QTRY_VERIFY(ModalOverlay::openOverlays(&window).isEmpty());
        }
        delete page;
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The connectivity strip speaks the language the program is shown in, online and offline alike.
TEST_F(AdminScreensTest, TheConnectivityStripIsInTheProgramsLanguage)
{
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"en", "Internet connection is required to access Staff and Role management features."},
        {"hi", "स्टाफ और रोल प्रबंधन सुविधाओं तक पहुँचने के लिए इंटरनेट कनेक्शन आवश्यक है।"},
        {"gu", "સ્ટાફ અને રોલ મેનેજમેન્ટ સુવિધાઓને ઍક્સેસ કરવા માટે ઇન્ટરનેટ કનેક્શન જરૂરી છે."},
        {"mr", "कर्मचारी आणि भूमिका व्यवस्थापन वैशिष्ट्यांमध्ये प्रवेश करण्यासाठी इंटरनेट कनेक्शन आवश्यक आहे."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LocalizationX::instance().setLocale(QString::fromLatin1(c.language));
        WidgetInternetWarning strip(&window);
        for (bool online : {false, true}) {
            strip.setOnline(online);
            QStringList texts;
            for (auto* label : strip.findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
            EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.text)});
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The connection strip shows the Wi-Fi sign in green online and the crossed-out sign in red
// offline, never a check mark.
TEST_F(AdminScreensTest, TheConnectionStripShowsTheWifiSign)
{
    WidgetInternetWarning strip(&window);
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        strip.setOnline(online);
        const QColor tone = online ? QColor(0x43, 0xA0, 0x47) : QColor(0xD3, 0x2F, 0x2F);
        QImage shown;
        for (auto* label : strip.findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                shown = label->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, AppIcons::pixmap(online ? AppIcons::Icon::wifi : AppIcons::Icon::wifiOff, 20, tone).toImage());
        EXPECT_NE(shown, AppIcons::pixmap(online ? AppIcons::Icon::checkCircle : AppIcons::Icon::errorOutline, 20, tone).toImage());
    }
}

// The role form's "Please select at least one module" closes by itself after its time.
TEST_F(AdminScreensTest, TheRoleFormsCheckToastClosesAfterItsTime)
{
    NetworkHelper::setOverrideForTests(true);
    auto cubit = std::shared_ptr<CreateRoleCubit>(getIt().create<CreateRoleCubit>().release());
    auto* form = new WidgetCreateRole(cubit, false, {}, &window);
    window.show();
    QTRY_VERIFY(form->groupBox(QStringLiteral("Staff")));
    // The name is typed, as a user gives it: the form hands the role's name on from the user's edits.
    QLineEdit* name = form->nameField()->findChild<QLineEdit*>(QStringLiteral("fieldEditor"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("Cashier"));
    ASSERT_EQ(form->nameField()->text(), QStringLiteral("Cashier"));
    form->saveButton()->click();
    QTRY_COMPARE(toasts(ToastCard::Kind::error), QStringList{QStringLiteral("Please select at least one module")});
    EXPECT_TRUE(CommonSnackbar::overlay()->toasts().front()->autoHides());
    QTRY_VERIFY_WITH_TIMEOUT(toasts(ToastCard::Kind::error).isEmpty(), CommonSnackbar::kAutoHideMs + 1500);
    delete form;
}

// The staff and role forms' text fields are single-line boxes: no scrolling text area (whose
// thumb showed inside the field), the person icon inside the name box.
TEST_F(AdminScreensTest, TheStaffAndRoleFormFieldsAreSingleLineBoxes)
{
    NetworkHelper::setOverrideForTests(true);
    auto staff = std::make_shared<StaffCubit>(test_support::staffStores());
    auto roles = std::shared_ptr<CreateRoleCubit>(getIt().create<CreateRoleCubit>().release());
    auto* staffForm = new WidgetCreateStaff(staff, roles, std::make_shared<StaffFormCubit>(), std::nullopt, &window);
    auto* roleForm = new WidgetCreateRole(roles, false, {}, &window);
    for (CommonTextField* field : {staffForm->nameField(), staffForm->mobileField(), roleForm->nameField()}) {
        SCOPED_TRACE(field->findChild<QLabel*>() ? field->findChild<QLabel*>()->text().toStdString() : std::string());
        EXPECT_TRUE(field->findChildren<QPlainTextEdit*>().isEmpty());
        ASSERT_NE(field->findChild<QLineEdit*>(QStringLiteral("fieldEditor")), nullptr);
    }
    EXPECT_FALSE(staffForm->nameField()->findChild<QLineEdit*>(QStringLiteral("fieldEditor"))->actions().isEmpty());
    delete staffForm;
    delete roleForm;
}

// A member's devices carry the remove button only for a user who may edit staff.
TEST_F(AdminScreensTest, DeviceRemovalIsOfferedOnlyWithTheRightToEditStaff)
{
    const struct {
        const char* name;
        QStringList granted;
        bool offered;
    } cases[] = {
        {"view only", {QStringLiteral("view_user")}, false},
        {"view and edit", {QStringLiteral("view_user"), QStringLiteral("edit_user")}, true},
    };
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        database->customStatement(QStringLiteral("DELETE FROM role_permissions"));
        becomeStaff(c.granted);
        auto* panel = new WidgetStaffListDesktop(&window);
        panel->resize(1100, 700);
        panel->show();
        QTRY_VERIFY(panel->rowOf(kMeena));
        QTRY_COMPARE(panel->deviceArea()->findChildren<QLabel*>(QStringLiteral("deviceName")).size(), 2);
        // The rights are read as the list loads: on a loaded machine the buttons can settle a moment
        // after the rows show.
        auto settled = [&] {
            const auto buttons = panel->deviceArea()->findChildren<QToolButton*>(QStringLiteral("removeDevice"));
            return buttons.size() == 2 && std::all_of(buttons.begin(), buttons.end(), [&](QToolButton* b) { return b->isVisible() == c.offered; });
        };
        QTRY_VERIFY(settled());
        QTest::qWait(50);
        EXPECT_TRUE(settled());
        delete panel;
    }
}

// The firm form's boxes are single lines (Enter puts no line break into a firm's details, no
// scroll thumb inside the box) and the name box has the keyboard when the form opens.
TEST_F(AdminScreensTest, TheFirmFormFieldsAreSingleLineBoxesAndTheNameHasTheFocus)
{
    window.resize(1366, 768);
    window.show();
    auto* form = new AddFirmScreenDesktop(std::nullopt, &window);
    form->resize(1100, 700);
    form->show();
    for (CommonTextField* field : {form->nameField(), form->phoneField(), form->emailField(), form->addressField(), form->gstinField()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(field->findChildren<QPlainTextEdit*>().isEmpty());
        EXPECT_NE(field->findChild<QLineEdit*>(QStringLiteral("fieldEditor")), nullptr);
    }
    QLineEdit* name = form->nameField()->findChild<QLineEdit*>(QStringLiteral("fieldEditor"));
    ASSERT_NE(name, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), 2000);
    QTest::keyClicks(name, QStringLiteral("Patel Annexe"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("Patel Annexe"));
    delete form;
}

// The role form opens with the keyboard in the name box; ticking a module keeps the list where
// it was scrolled to and the keyboard on the ticked box (the boxes are drawn again each time).
TEST_F(AdminScreensTest, TickingAModuleKeepsTheListsPlaceAndTheFocus)
{
    NetworkHelper::setOverrideForTests(true);
    window.resize(1366, 768);
    window.show();
    auto cubit = std::shared_ptr<CreateRoleCubit>(getIt().create<CreateRoleCubit>().release());
    auto* form = new WidgetCreateRole(cubit, false, {}, &window);
    form->resize(900, 300);
    form->show();
    QTRY_VERIFY(form->groupBox(QStringLiteral("Staff")));
    QLineEdit* name = form->nameField()->findChild<QLineEdit*>(QStringLiteral("fieldEditor"));
    ASSERT_NE(name, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), 2000);
    auto* scroll = form->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const int place = scroll->verticalScrollBar()->value();
    const QString id = moduleIds.value(QStringLiteral("view_role"));
    QCheckBox* box = form->moduleBox(id);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QTRY_VERIFY(form->moduleBox(id) && form->moduleBox(id) != box && form->moduleBox(id)->isChecked());
    QTest::qWait(30);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), place);
    auto* focused = qobject_cast<QCheckBox*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->property("moduleId").toString(), id);
    // Space on the focused box takes the tick back, by keyboard alone.
    QTest::keyClick(focused, Qt::Key_Space);
    QTRY_VERIFY(form->moduleBox(id) && !form->moduleBox(id)->isChecked());
    delete form;
}
