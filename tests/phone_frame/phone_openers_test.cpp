#include "phone_frame_fixture.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "app/app_routes.h"
#include "screens/parties/mobile/party_form_mobile.h"
#include "screens/company/mobile/company_screen_mobile.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/parties/party_form_desktop.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/layouts/desktop/desktop_page.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_appbar.h"
#include "widgets/layouts/mobile/app_menu.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The phone editor's stand-in: it says what it was opened for, and may be left only when told.
class FakePhoneEditor : public QWidget, public PageLeaveGuard {
public:
    explicit FakePhoneEditor(const DocumentEditorRequest& r)
        : request(r)
    {
        setObjectName(QStringLiteral("fakePhoneEditor"));
    }
    QCoro::Task<bool> onWillPop() override
    {
        ++asked;
        co_return mayLeave;
    }
    DocumentEditorRequest request;
    bool mayLeave = true;
    int asked = 0;
};

FakePhoneEditor* phoneEditorOn(Navigator* nav)
{
    return dynamic_cast<FakePhoneEditor*>(nav->currentPage());
}

class PhoneOpenersTest : public PhoneFrameTest {
protected:
    void SetUp() override
    {
        PhoneFrameTest::SetUp();
        for (bool purchase : {false, true})
            DocumentEditorPages::installPhone(purchase, [](const DocumentEditorRequest& r) { return new FakePhoneEditor(r); });
    }
    void TearDown() override
    {
        for (bool purchase : {false, true})
            DocumentEditorPages::installPhone(purchase, {});
        PhoneFrameTest::TearDown();
    }
};

} // namespace

// On a phone a bill opens as the phone editor's page over the page it was opened from (no
// workspace, no tab); the purchase bill too, and an existing bill or its duplicate keep their id.
TEST_F(PhoneOpenersTest, BillsOpenAsPhoneEditorPagesWithoutTabs)
{
    startPhone();
    auto cubit = getIt().get<WorkspaceTabsCubit>();
    QWidget* dash = nav()->currentPage();
    WorkspaceLauncher::openSaleBill(dash);
    ASSERT_TRUE(waitFor([&] { return phoneEditorOn(nav()); }));
    EXPECT_FALSE(phoneEditorOn(nav())->request.purchase);
    EXPECT_FALSE(phoneEditorOn(nav())->request.documentId.has_value());
    EXPECT_EQ(phoneEditorOn(nav())->request.type, DocumentType::bill);
    EXPECT_EQ(nav()->depth(), 2);
    EXPECT_TRUE(cubit->state().saleTabs.empty()) << "no tab on a phone";
    EXPECT_NE(app->currentRoute(), WorkspaceLauncher::saleRoute);
    EXPECT_LE(nav()->currentPage()->width(), 390);

    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return nav()->currentPage() == dash; }));
    WorkspaceLauncher::openPurchaseBill(dash, QStringLiteral("purchase-9"), true);
    ASSERT_TRUE(waitFor([&] { return phoneEditorOn(nav()); }));
    EXPECT_TRUE(phoneEditorOn(nav())->request.purchase);
    EXPECT_EQ(phoneEditorOn(nav())->request.documentId, QStringLiteral("purchase-9"));
    EXPECT_TRUE(phoneEditorOn(nav())->request.isDuplicate);
    EXPECT_TRUE(cubit->state().purchaseTabs.empty());
}

// The desktop layout keeps the workspace and its tabs even with a phone editor installed.
TEST_F(PhoneOpenersTest, TheDesktopLayoutKeepsTheWorkspaceTabs)
{
    startPhone(QStringLiteral("desktop"), QSize(1000, 700));
    WorkspaceLauncher::openSaleBill(nav()->currentPage());
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == WorkspaceLauncher::saleRoute; }));
    EXPECT_FALSE(phoneEditorOn(nav()));
    EXPECT_EQ(getIt().get<WorkspaceTabsCubit>()->state().saleTabs.size(), 1u);
}

// An editor page crossing 600 px is built again by the other layout's editor for the same bill,
// once it may be left; one that may not be left stays as it is; the opener's wait carries over
// to the new page.
TEST_F(PhoneOpenersTest, AnEditorPageCrossingSixHundredPixelsBecomesItsTwin)
{
    startPhone(QString());
    ASSERT_TRUE(LayoutMode::instance().isPhone());
    std::optional<bool> saved;
    auto opening = [&]() -> QCoro::Task<void> {
        DocumentEditorRequest r;
        r.documentId = QStringLiteral("sale-42");
        r.type = DocumentType::bill;
        QCoro::Task<bool> open = DocumentEditorPages::open(nav()->currentPage(), r);
        saved = co_await open;
    };
    QCoro::Task<void> waiting = opening();
    ASSERT_TRUE(waitFor([&] { return phoneEditorOn(nav()); }));
    FakePhoneEditor* phone = phoneEditorOn(nav());
    EXPECT_TRUE(AppRoutes::isBuiltForCurrentLayout(phone));

    // May not be left: it stays, though the layout is now the desktop one.
    phone->mayLeave = false;
    app->mainWindow()->resize(1000, 700);
    ASSERT_TRUE(waitFor([&] { return phone->asked > 0; }));
    QTest::qWait(300);
    EXPECT_EQ(phoneEditorOn(nav()), phone);
    EXPECT_FALSE(saved.has_value());

    // Back to phone width, then across again with nothing unsaved: the desktop editor of the same
    // bill takes its place in the same route.
    app->mainWindow()->resize(390, 844);
    QTest::qWait(300);
    phone->mayLeave = true;
    const int depth = nav()->depth();
    app->mainWindow()->resize(1000, 700);
    ASSERT_TRUE(waitFor([&] { return !phoneEditorOn(nav()) && DocumentEditorPages::isEditorPage(nav()->currentPage()); }, 10000));
    QWidget* desktop = nav()->currentPage();
    EXPECT_FALSE(desktop->property("editorBuiltForPhone").toBool());
    EXPECT_TRUE(AppRoutes::isBuiltForCurrentLayout(desktop));
    EXPECT_EQ(nav()->depth(), depth);
    EXPECT_FALSE(saved.has_value()) << "the opener still waits";

    // And back to the phone editor, which closes its route as saved: the opener hears it.
    app->mainWindow()->resize(390, 844);
    ASSERT_TRUE(waitFor([&] { return phoneEditorOn(nav()); }, 10000));
    EXPECT_EQ(phoneEditorOn(nav())->request.documentId, QStringLiteral("sale-42"));
    nav()->pop(true);
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    waitForTask(std::move(waiting));
}

// Picking a company while the phone editor holds unsaved input asks it first: a refusal keeps
// company and bill; leaving switches and clears the pages.
TEST_F(PhoneOpenersTest, PickingACompanyAsksThePhoneEditorFirst)
{
    startPhone();
    WorkspaceLauncher::openSaleBill(nav()->currentPage());
    ASSERT_TRUE(waitFor([&] { return phoneEditorOn(nav()); }));
    FakePhoneEditor* editor = phoneEditorOn(nav());
    editor->mayLeave = false;
    nav()->pushNamed(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitFor([&] { return page() && page()->isMainPage() && nav()->depth() == 3; }));
    MobileAppBar* bar = page()->appBar();
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leave" : "stay");
        editor->mayLeave = leave;
        const int before = editor->asked;
        const QList<QToolButton*> marks = companyMarks(bar);
        ASSERT_EQ(marks.size(), 2);
        QTest::mouseClick(marks[1], Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return editor->asked > before; }));
        if (!leave) {
            QTest::qWait(100);
            EXPECT_EQ(SessionManager::getCompanyId(), kCompanyId) << "nothing switched";
            EXPECT_EQ(nav()->depth(), 3);
        }
    }
    ASSERT_TRUE(waitFor([&] { return SessionManager::getCompanyId() == QStringLiteral("company-2") && nav()->depth() == 1 && page(); }));
    EXPECT_EQ(page()->property("routeName").toString(), QStringLiteral("/dashboard"));
}

// No side panels on a phone: a form opened as a side panel is pushed as an inner page titled as
// the form, and closes with its result or, by the back step, with none.
TEST_F(PhoneOpenersTest, SidePanelFormsArePushedAsPages)
{
    startPhone();
    const int depth = nav()->depth();
    QPointer<QWidget> form;
    std::optional<QVariant> result;
    auto opening = [&]() -> QCoro::Task<void> {
        QCoro::Task<QVariant> panel = showRightSideModal([&form]() -> QWidget* {
            auto* w = new QWidget;
            auto* col = new QVBoxLayout(w);
            auto* title = new QLabel(QStringLiteral("Add Cheque"), w);
            title->setObjectName(QStringLiteral("pageTitle"));
            col->addWidget(title);
            form = w;
            return w;
        }, nav()->currentPage(), 0.82);
        result = co_await panel;
    };
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "closed with a result" : "back step");
        result.reset();
        QCoro::Task<void> waiting = opening();
        ASSERT_TRUE(waitFor([&] { return page() && !page()->isMainPage() && form && page()->content() == form; }));
        EXPECT_TRUE(ModalOverlay::openOverlays(app->mainWindow()).isEmpty()) << "no side panel";
        EXPECT_EQ(page()->innerBar()->titleLabel()->text(), QStringLiteral("Add Cheque"));
        EXPECT_EQ(nav()->depth(), depth + 1);
        if (save)
            EXPECT_TRUE(closeRightSideModal(form, true));
        else
            nav()->pop();
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_EQ(result->isValid(), save);
        EXPECT_EQ(nav()->depth(), depth);
        waitForTask(std::move(waiting));
    }
}

// The party list's add button on a phone pushes the phone add-party form as a page of its own,
// within the phone's width and with no overlay left open.
TEST_F(PhoneOpenersTest, AddingAPartyOnAPhonePushesItsFormPage)
{
    startPhone();
    nav()->pushNamedAndRemoveUntilEmpty(QStringLiteral("/parties"));
    ASSERT_TRUE(waitFor([&] { return page() && page()->property("routeName").toString() == QStringLiteral("/parties"); }));
    QAbstractButton* add = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QAbstractButton* b : page()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->objectName() == QStringLiteral("partyAddButton"))
                add = b;
        return add != nullptr;
    })) << "the party list's add button";
    const int depth = nav()->depth();
    QTest::mouseClick(add, Qt::LeftButton);
    AddPartyScreenMobile* form = nullptr;
    ASSERT_TRUE(waitFor([&] {
        form = nav()->currentPage() ? nav()->currentPage()->findChild<AddPartyScreenMobile*>() : nullptr;
        return form && form->isVisible();
    }));
    EXPECT_EQ(nav()->depth(), depth + 1);
    EXPECT_TRUE(ModalOverlay::openOverlays(app->mainWindow()).isEmpty());
    EXPECT_LE(nav()->currentPage()->width(), 390);
    shot(QStringLiteral("phone-add-party-page"));
}

// The quick-create menu's two bills on a phone open the phone editors, one page over the
// dashboard and no tab; the purchase bill needs no purchase right of its own.
TEST_F(PhoneOpenersTest, QuickCreateOpensThePhoneEditors)
{
    startPhone();
    auto cubit = getIt().get<WorkspaceTabsCubit>();
    QWidget* dash = nav()->currentPage();
    for (const bool purchase : {false, true}) {
        SCOPED_TRACE(purchase ? "purchase" : "sale");
        QTest::mouseClick(page()->bottomNav()->menu()->button(2), Qt::LeftButton);
        QPushButton* choice = nullptr;
        ASSERT_TRUE(waitFor([&] {
            choice = app->mainWindow()->findChild<QPushButton*>(purchase ? QStringLiteral("quickCreate_purchase") : QStringLiteral("quickCreate_sale"));
            return choice && choice->isVisible();
        }));
        if (!purchase)
            shot(QStringLiteral("phone-quick-create-menu"));
        QTest::mouseClick(choice, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return phoneEditorOn(nav()); }));
        EXPECT_EQ(phoneEditorOn(nav())->request.purchase, purchase);
        EXPECT_FALSE(phoneEditorOn(nav())->request.documentId.has_value());
        EXPECT_EQ(nav()->depth(), 2);
        EXPECT_TRUE(app->mainWindow()->findChildren<BlurryFullScreenPopup*>().isEmpty());
        nav()->pop();
        ASSERT_TRUE(waitFor([&] { return nav()->currentPage() == dash; }));
    }
    EXPECT_TRUE(cubit->state().saleTabs.empty());
    EXPECT_TRUE(cubit->state().purchaseTabs.empty());
}
