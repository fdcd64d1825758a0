#include "phone_frame/phone_frame_fixture.h"

#include "db/app_database.h"
#include "repositories/company_repository.h"
#include "generated/app_localizations.h"
#include "screens/company/mobile/edit_company_screen_mobile.h"
#include "screens/document_lists/mobile/phone_filter_sheets.h"
#include "screens/document_lists/mobile/phone_list_parts.h"
#include "screens/document_lists/mobile/sale_screen_mobile.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_appbar.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

namespace {

class PhoneCompanyEditTest : public PhoneFrameTest {
protected:
    // Opens the company sheet from the dashboard's top bar and taps the first company's card
    // beside its mark; the edit page once it is on top.
    EditCompanyScreenMobile* openEditPage()
    {
        MobileAppBar* bar = page()->appBar();
        EXPECT_TRUE(bar);
        if (!bar)
            return nullptr;
        const QList<QToolButton*> marks = companyMarks(bar);
        EXPECT_EQ(marks.size(), 2);
        if (marks.size() != 2)
            return nullptr;
        auto* card = qobject_cast<QPushButton*>(marks[0]->parentWidget());
        EXPECT_TRUE(card);
        if (!card)
            return nullptr;
        const int depth = nav()->depth();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, card->height() / 2));
        EditCompanyScreenMobile* screen = nullptr;
        EXPECT_TRUE(waitFor([&] {
            screen = page() ? page()->findChild<EditCompanyScreenMobile*>() : nullptr;
            return screen && nav()->depth() == depth + 1 && !bar->companySheet();
        }));
        QTest::qWait(50);
        return screen;
    }

    CompanyModel stored() { return *getIt().get<CompanyRepository>()->getCompanyById(kCompanyId); }

    // Taps the field's box and types `text` at its end, key by key, into what has the focus.
    void typeInto(CommonTextField* field, const QString& text, bool replace = false)
    {
        auto* line = field->findChild<QLineEdit*>();
        ASSERT_TRUE(line);
        QTest::mouseClick(line, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == line; }));
        if (replace) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        } else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
};

} // namespace

// On a 360 x 640 phone a tap on a company's card (beside its mark) closes the sheet and pushes
// the phone edit page: one bar with one back arrow, "Edit Company" and Save, every field within
// the window and a finger high. A changed name is stored and the page goes back.
TEST_F(PhoneCompanyEditTest, TappingACompanyPushesItsPhoneEditPage)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    getIt().get<AppDatabase>()->customStatement(
        QStringLiteral("UPDATE companies SET email = 'accounts@shree.in', phone_no = '9123456780', location = 'Ring Road, Surat' WHERE id = ?"),
        {kCompanyId}, {QStringLiteral("companies")});
    const int depth = nav()->depth();
    EditCompanyScreenMobile* screen = openEditPage();
    ASSERT_TRUE(screen);
    MobilePage* editPage = page();
    ASSERT_TRUE(editPage->innerBar());
    EXPECT_EQ(editPage->innerBar()->titleLabel()->text(), QStringLiteral("Edit Company"));
    // One page bar: no desktop panel with a back arrow of its own inside the page.
    EXPECT_FALSE(editPage->findChild<QWidget*>(QStringLiteral("editCompanyScreen")));
    EXPECT_FALSE(editPage->findChild<QWidget*>(QStringLiteral("editCompanyBack")));
    EXPECT_TRUE(editPage->innerBar()->findChild<AppBarSaveButton*>());
    EXPECT_EQ(screen->businessNameField()->text(), QStringLiteral("Shree Traders"));
    EXPECT_EQ(screen->emailField()->text(), QStringLiteral("accounts@shree.in"));
    EXPECT_EQ(screen->phoneField()->text(), QStringLiteral("9123456780"));
    EXPECT_FALSE(screen->phoneField()->findChild<QLineEdit*>()->isEnabled());
    const QRect window = app->mainWindow()->rect();
    for (CommonTextField* f : {screen->businessNameField(), screen->emailField(), screen->phoneField(), screen->addressField(), screen->gstinField()}) {
        const QRect box(f->findChild<QLineEdit*>()->mapTo(app->mainWindow(), QPoint(0, 0)), f->findChild<QLineEdit*>()->size());
        EXPECT_GE(box.height(), 40) << f->objectName().toStdString();
        EXPECT_GE(f->height(), 48) << f->objectName().toStdString();
        EXPECT_LE(box.right(), window.right()) << f->objectName().toStdString();
        EXPECT_GE(box.left(), 0) << f->objectName().toStdString();
    }
    AppBarSaveButton* save = editPage->innerBar()->findChild<AppBarSaveButton*>();
    ASSERT_TRUE(save);
    EXPECT_GE(save->height(), 40);
    shot(QStringLiteral("phone-company-edit"));

    typeInto(screen->businessNameField(), QStringLiteral(" Pvt"));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stored().businessName == QStringLiteral("Shree Traders Pvt"); }));
    ASSERT_TRUE(waitFor([&] { return nav()->depth() == depth; }));
    const CompanyModel after = stored();
    EXPECT_EQ(after.email, QStringLiteral("accounts@shree.in"));
    EXPECT_EQ(after.location, QStringLiteral("Ring Road, Surat"));
    EXPECT_EQ(after.phoneNo, QStringLiteral("9123456780"));
}

// The phone page checks what the desktop panel checks and the GSTIN too: a blank name, a bad
// e-mail and a GSTIN in lower case each stop the save with the message under the field, and
// nothing is stored; a blank GSTIN passes.
TEST_F(PhoneCompanyEditTest, TheChecksStopTheSaveWithTheirMessages)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    EditCompanyScreenMobile* screen = openEditPage();
    ASSERT_TRUE(screen);
    AppBarSaveButton* save = page()->innerBar()->findChild<AppBarSaveButton*>();
    ASSERT_TRUE(save);
    struct Case {
        const char* what;
        const char* name;
        const char* email;
        const char* gstin;
        CommonTextField* (EditCompanyScreenMobile::*field)() const;
        QString message;
    };
    const std::vector<Case> cases = {
        {"blank name", "   ", "", "", &EditCompanyScreenMobile::businessNameField, loc("companyEnterBusinessName")},
        {"bad e-mail", "Shree Traders", "accounts@", "", &EditCompanyScreenMobile::emailField, QString()},
        {"GSTIN in lower case", "Shree Traders", "", "24aaacs1234a1z5", &EditCompanyScreenMobile::gstinField, loc("authInvalidGst")},
        {"GSTIN with a blank after it", "Shree Traders", "", "24AAACS1234A1Z5 ", &EditCompanyScreenMobile::gstinField, loc("authInvalidGst")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typeInto(screen->businessNameField(), QString::fromUtf8(c.name), true);
        typeInto(screen->emailField(), QString::fromUtf8(c.email), true);
        typeInto(screen->gstinField(), QString::fromUtf8(c.gstin), true);
        QTest::mouseClick(save, Qt::LeftButton);
        CommonTextField* field = (screen->*c.field)();
        ASSERT_TRUE(waitFor([&] { return !field->errorText().isEmpty(); }));
        if (!c.message.isEmpty())
            EXPECT_EQ(field->errorText(), c.message);
        QTest::qWait(20);
        EXPECT_EQ(stored().businessName, QStringLiteral("Shree Traders"));
        EXPECT_EQ(page()->findChild<EditCompanyScreenMobile*>(), screen);
    }
    // A blank GSTIN passes, and a GSTIN of the right shape is stored as typed.
    typeInto(screen->emailField(), QString(), true);
    typeInto(screen->gstinField(), QStringLiteral("24AAACS1234A1Z5"), true);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stored().gstin == QStringLiteral("24AAACS1234A1Z5"); }));
}

// The page's own texts are in the interface language.
TEST_F(PhoneCompanyEditTest, ThePageSpeaksTheInterfaceLanguage)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    for (const char* code : {"hi", "gu", "mr"}) {
        SCOPED_TRACE(code);
        LocalizationX::instance().setLocale(QString::fromLatin1(code));
        EditCompanyScreenMobile screen(stored());
        EXPECT_NE(screen.title(), QStringLiteral("Edit Company"));
        EXPECT_FALSE(screen.title().isEmpty());
        bool cardTitled = false;
        for (auto* l : screen.findChildren<QLabel*>())
            cardTitled = cardTitled || l->text() == loc("companyBusinessDetails");
        EXPECT_TRUE(cardTitled);
        EXPECT_NE(loc("companyBusinessDetails"), QStringLiteral("Business Details"));
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The phone sale list's filter sheet on a 360 x 640 phone: a tap on the period field opens its
// list whole, every period in sight from the first, inside the window.
TEST_F(PhoneCompanyEditTest, TheFilterSheetsPeriodListOpensWholeWithTheFirstEntryInSight)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    nav()->pushNamed(QStringLiteral("/sale-bills"));
    SaleScreenMobile* list = nullptr;
    ASSERT_TRUE(waitFor([&] {
        list = page() ? page()->findChild<SaleScreenMobile*>() : nullptr;
        return list && list->filterButton() && list->filterButton()->isVisible();
    }));
    QTest::qWait(50);
    QTest::mouseClick(list->filterButton(), Qt::LeftButton);
    SaleFilterSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] {
        sheet = app->mainWindow()->findChild<SaleFilterSheet*>();
        return sheet && sheet->isVisible();
    }));
    QTest::qWait(350); // the slide
    QComboBox* periods = sheet->periodBox();
    ASSERT_TRUE(periods);
    ASSERT_GT(periods->currentIndex(), 0); // "This Month": the list must not open at its own row
    QTest::mouseClick(periods, Qt::LeftButton);
    QAbstractItemView* view = periods->view();
    ASSERT_TRUE(waitFor([&] { return view->isVisible(); }));
    QTest::qWait(50);
    const QRect shown = view->viewport()->rect();
    for (int r = 0; r < periods->count(); ++r) {
        const QRect row = view->visualRect(periods->model()->index(r, 0));
        EXPECT_TRUE(shown.contains(row)) << periods->itemText(r).toStdString();
    }
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    const QRect windowOnScreen(app->mainWindow()->mapToGlobal(QPoint(0, 0)), app->mainWindow()->size());
    const QRect popup(view->window()->mapToGlobal(QPoint(0, 0)), view->window()->size());
    EXPECT_TRUE(windowOnScreen.contains(popup)) << popup.y() << " " << popup.height();
    shot(QStringLiteral("phone-filter-periods"));
    periods->hidePopup();
}

// On a phone a toast never stands between a finger and a control. Two error toasts ("Amount
// cannot exceed transaction balance", "Sync failed") close by themselves, as success toasts do;
// a tap on a toast lying over a field lands in the field (and the toasts close); a tap at the
// bar's Save while toasts show saves. The taps go to the window at a point, as a finger's do.
TEST_F(PhoneCompanyEditTest, ToastsNeverTakeATapMeantForAControl)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    const int depth = nav()->depth();
    EditCompanyScreenMobile* screen = openEditPage();
    ASSERT_TRUE(screen);
    QWidget* window = app->mainWindow();
    auto toasts = [] { return CommonSnackbar::overlay() ? CommonSnackbar::overlay()->toasts().size() : 0; };
    auto showTwo = [&] {
        CommonSnackbar::showError(QStringLiteral("Amount cannot exceed transaction balance"));
        CommonSnackbar::showError(QStringLiteral("Sync failed"));
        return waitFor([&] { return CommonSnackbar::overlay() && CommonSnackbar::overlay()->isVisible() && toasts() == 2; });
    };
    auto tapAt = [&](QPoint inWindow) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow); };

    ASSERT_TRUE(showTwo());
    shot(QStringLiteral("phone-error-toasts-over-a-form-360"));
    EXPECT_TRUE(waitFor([&] { return toasts() == 0; })) << "the error toasts stay";

    // The focus in the address field, away from the top of the page; then the toasts again.
    QLineEdit* address = screen->addressField()->findChild<QLineEdit*>();
    QTest::mouseClick(address, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == address; }));
    // The page scrolled so that the name's box lies where the toasts show.
    QLineEdit* name = screen->businessNameField()->findChild<QLineEdit*>();
    QScrollArea* scroll = nullptr;
    for (QWidget* w = name->parentWidget(); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + name->mapTo(window, QPoint(0, 0)).y() - 100);
    ASSERT_TRUE(waitFor([&] { return name->mapTo(window, QPoint(0, 0)).y() <= 110; }));
    ASSERT_TRUE(showTwo());
    ToastOverlay* overlay = CommonSnackbar::overlay();
    const QRect toastRect(overlay->mapTo(window, QPoint(0, 0)), overlay->size());
    QLineEdit* covered = nullptr;
    QRect spot;
    for (CommonTextField* f : {screen->businessNameField(), screen->emailField(), screen->gstinField()}) {
        auto* line = f->findChild<QLineEdit*>();
        spot = toastRect.intersected(QRect(line->mapTo(window, QPoint(0, 0)), line->size()));
        if (line->isEnabled() && line != QApplication::focusWidget() && !spot.isEmpty()) {
            covered = line;
            break;
        }
    }
    ASSERT_TRUE(covered) << "no field under the toasts, which start at " << toastRect.y();
    tapAt(spot.center());
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == covered; })) << "the tap stayed on the toast";
    EXPECT_TRUE(waitFor([&] { return toasts() == 0; }));

    typeInto(screen->businessNameField(), QStringLiteral(" Pvt"));
    ASSERT_TRUE(showTwo());
    AppBarSaveButton* save = page()->innerBar()->findChild<AppBarSaveButton*>();
    ASSERT_TRUE(save);
    tapAt(save->mapTo(window, save->rect().center()));
    EXPECT_TRUE(waitFor([&] { return stored().businessName == QStringLiteral("Shree Traders Pvt"); }));
    EXPECT_TRUE(waitFor([&] { return nav()->depth() == depth; }));
    CommonSnackbar::closeAll();
}
