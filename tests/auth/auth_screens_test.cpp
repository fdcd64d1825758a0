/*
 * Drives the sign-in, registration, code and passcode screens with simulated keys and clicks, and
 * checks the page reached, the navigator's depth, the session and the stored data. The fixture
 * shows a stacked widget with a navigator on it, and the tests find widgets by object name on the
 * current page. Results that arrive later are polled with waitUntil, while checks made by the form
 * itself are read straight after the click. Several tests register through the cubit first, so
 * that the server has a code to hand out through lastOtp.
 */
#include "auth_test_fixture.h"

#include "cubit/passcode/passcode_cubit.h"
#include "repositories/business_category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/user_repository.h"
#include "cubit/registration/registration_cubit.h"
#include "generated/app_localizations.h"
#include "platform/connectivity.h"
#include "platform/layout_mode.h"
#include "app/app_routes.h"
#include "routes/navigator.h"
#include "screens/auth/left_bar.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/mobile/otp_login_screen.h"
#include "screens/auth/mobile/otp_verify_screen_mobile.h"
#include "screens/auth/otp_verify_screen.h"
#include "screens/passcode/pin_entry_screen.h"
#include "screens/registration/registration_screen.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"
#include "support/shop_toasts.h"
#include "support/wait_and_shots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

// Lets the tests leave out the time limit, which is 15 seconds unless given. The result has to be
// asserted by the caller.
bool waitUntil(const std::function<bool()>& cond, int ms = 15000)
{
    return test_support::waitFor(cond, ms);
}

class AuthScreensTest : public AuthTest {
protected:
    // The base fixture comes first, then the language and the connection are fixed, because the
    // tests compare English texts and must not depend on the machine's network. The navigator is
    // built on the stack's raw pointer, so the stack has to exist before it.
    void SetUp() override
    {
        AuthTest::SetUp();
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        NetworkHelper::setOverrideForTests(true);
        stack = std::make_unique<QStackedWidget>();
        stack->resize(1280, 800);
        navigator = std::make_unique<Navigator>(stack.get(), [](const RouteSettings& s) { return AppRoutes::onGenerateRoute(s); });
        Navigator::setRoot(navigator.get());
        // The lambda uses this without a context object, so the connection lasts as long as the
        // navigator. TearDown destroys the navigator while the fixture is still alive.
        QObject::connect(navigator.get(), &Navigator::routeGenerated, [this](const RouteSettings& s) { generated << s.name.value_or(QString()); });
        stack->show();
    }
    // Undoes SetUp in reverse. The root pointer is cleared before the navigator dies so that it
    // never dangles, and the navigator goes before the stack it points to. The short wait runs the
    // event loop, so that deferred deletions happen before the base fixture is taken down.
    void TearDown() override
    {
        Navigator::setRoot(nullptr);
        navigator.reset();
        stack.reset();
        QTest::qWait(20);
        NetworkHelper::setOverrideForTests(std::nullopt);
        AuthTest::TearDown();
    }

    // Gives null when the current page is of another type, so the same call serves to wait for a
    // page and to reach it.
    template <typename T>
    T* top() const { return qobject_cast<T*>(navigator->currentPage()); }

    // Searches only below the current page, at any depth, and gives null when there is no page or
    // no widget of that name and type. Dialogs that lie outside the page are not found here.
    template <typename T>
    T* child(const char* name) const
    {
        QWidget* page = navigator->currentPage();
        return page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    // Sends the text key by key to the inner line edit, so limits on input apply as they do for a
    // user. The keys add to what the field already holds. A failed ASSERT in here leaves only this
    // helper, and the test goes on.
    void type(const char* fieldName, const QString& text)
    {
        auto* field = child<CommonTextField>(fieldName);
        ASSERT_NE(field, nullptr) << fieldName;
        auto* edit = qobject_cast<QLineEdit*>(field->editor());
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<QStackedWidget> stack;
    std::unique_ptr<Navigator> navigator;
    // Names of the routes generated so far, in order, with an empty string for a route without a
    // name. It lets a test see that a page was reached without knowing its class.
    QStringList generated;
};

} // namespace

TEST_F(AuthScreensTest, TheRegistrationFormChecksItsFieldsAndHandsOverToTheCode)
{
    // Stored before the form opens, so that the industry list has an entry to choose at index 0.
    getIt().get<BusinessCategoryRepository>()->insertBusinessCategory({QStringLiteral("bc-1"), QStringLiteral("Retail"), {}, true});
    navigator->pushNamed(QStringLiteral("/login"));
    ASSERT_NE(top<LoginScreen>(), nullptr);
    QTest::mouseClick(child<QPushButton>("signUpLink"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return top<RegistrationScreen>() != nullptr; }));
    auto* reg = top<RegistrationScreen>();

    type("nameField", QStringLiteral("Asha Patel"));
    // Nine digits, one short of a valid number. The tax number below has the right characters but
    // in lower case, and is accepted later in upper case.
    type("phoneField", QStringLiteral("987654321"));
    type("companyNameField", QStringLiteral("Asha Stores"));
    type("gstField", QStringLiteral("27abcde1234f1z5"));
    QTest::mouseClick(child<CustomButton>("registerButton"), Qt::LeftButton);
    EXPECT_EQ(child<CommonTextField>("phoneField")->errorText(), QStringLiteral("Enter a valid 10-digit mobile number"));
    EXPECT_EQ(child<CommonTextField>("gstField")->errorText(), QStringLiteral("You have enter incorrect gst number."));
    // isVisibleTo asks whether the label would show if the form does, so the result does not
    // depend on the state of the window.
    EXPECT_TRUE(child<QLabel>("industryError")->isVisibleTo(reg));
    // The cubit is still in its first state, which shows that the form's own checks stopped the
    // submit before a registration began.
    EXPECT_TRUE(std::holds_alternative<RegistrationInitial>(reg->cubit()->state()));

    // setText replaces the earlier input, where typing would have added to it.
    child<CommonTextField>("gstField")->setText(QStringLiteral("27ABCDE1234F1Z5"));
    child<CommonTextField>("phoneField")->setText(QStringLiteral("9876543210"));
    child<QComboBox>("industryType")->setCurrentIndex(0);
    QTest::mouseClick(child<CustomButton>("registerButton"), Qt::LeftButton);
    // Every field is valid by now, so only the unticked terms box can hold the submit back.
    EXPECT_TRUE(std::holds_alternative<RegistrationInitial>(reg->cubit()->state())) << "terms not accepted";
    child<QCheckBox>("termsCheck")->setChecked(true);
    QTest::mouseClick(child<CustomButton>("registerButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return top<OTPVerifyScreen>() != nullptr; }));
    // Sign-in, registration and code page lie on top of each other, so going back from the code is
    // possible.
    EXPECT_EQ(navigator->depth(), 3);
    EXPECT_TRUE(server->lastOtp(QStringLiteral("9876543210")).has_value());
    // Asking for a code must not yet store a user on the device. That comes with the verified
    // code.
    EXPECT_EQ(count(QStringLiteral("users")), 0);
}

// A refused sign-up tells why in a message that stays until closed; the next submit closes it,
// also one that the form's own checks stop, and a submit that goes through leaves no message
// over the code screen.
TEST_F(AuthScreensTest, ARefusedSignUpsMessageClosesAtTheNextSubmit)
{
    getIt().get<BusinessCategoryRepository>()->insertBusinessCategory({QStringLiteral("bc-1"), QStringLiteral("Retail"), {}, true});
    navigator->pushNamed(QStringLiteral("/login"));
    QTest::mouseClick(child<QPushButton>("signUpLink"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return top<RegistrationScreen>() != nullptr; }));
    auto messages = [] { return test_support::toastMessages(); };
    type("nameField", QStringLiteral("Asha Patel"));
    type("phoneField", QStringLiteral("9876543210"));
    type("companyNameField", QStringLiteral("Asha Stores"));
    child<QComboBox>("industryType")->setCurrentIndex(0);
    child<QCheckBox>("termsCheck")->setChecked(true);
    // Refused: no connection.
    NetworkHelper::setOverrideForTests(false);
    // All fields are valid and the terms are accepted, so the refusal can only come from the
    // missing connection.
    QTest::mouseClick(child<CustomButton>("registerButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return messages().contains(loc("authNoInternetConnection")); })) << messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_NE(top<RegistrationScreen>(), nullptr);
    // Waits 2.3 seconds, so a message that closes by itself within that time would fail the next
    // check.
    QTest::qWait(2300);
    EXPECT_FALSE(messages().isEmpty()) << "the message stays until closed";

    // Five digits are stopped by the form's own check, so no new registration starts, and the old
    // message has to go all the same.
    child<CommonTextField>("phoneField")->setText(QStringLiteral("98765"));
    QTest::mouseClick(child<CustomButton>("registerButton"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return messages().isEmpty(); })) << messages().join(QStringLiteral(" | ")).toStdString();

    NetworkHelper::setOverrideForTests(true);
    child<CommonTextField>("phoneField")->setText(QStringLiteral("9876543210"));
    QTest::mouseClick(child<CustomButton>("registerButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return top<OTPVerifyScreen>() != nullptr; }));
    // Checked without waiting: the message must already be gone when the code page has arrived.
    EXPECT_TRUE(messages().isEmpty());
    // Toasts are closed here so that none is left over for the next test.
    CommonSnackbar::closeAll();
}

TEST_F(AuthScreensTest, TypingTheNumberAndTheCodeSignsInAndLeavesOnlyTheDashboard)
{
    // A business registered earlier from another device.
    auto reg = RegistrationCubitPtr(getIt().create<RegistrationCubit>().release());
    // Registers through the cubit without a screen, which makes the number known to the server
    // before the sign-in page opens.
    waitForTask(reg->register_(std::nullopt, QStringLiteral("Asha Patel"), QString(), QStringLiteral("9876543210"),
                               QStringLiteral("Asha Stores"), QString(), QString()));
    ASSERT_TRUE(std::holds_alternative<RegistrationSentOTP>(reg->state()));

    navigator->pushNamed(QStringLiteral("/login"));
    // The field is still empty, so this click must give the "required" message and stay on the
    // page.
    QTest::mouseClick(child<CustomButton>("requestOtpButton"), Qt::LeftButton);
    EXPECT_EQ(child<CommonTextField>("phoneField")->errorText(), QStringLiteral("Mobile number is required"));
    // Twelve digits with a space in between: the field drops the space and stops after ten digits,
    // which leaves 9876543210.
    type("phoneField", QStringLiteral("98765 4321099"));
    EXPECT_EQ(child<CommonTextField>("phoneField")->text(), QStringLiteral("9876543210"));
    QTest::mouseClick(child<CustomButton>("requestOtpButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return top<OTPVerifyScreen>() != nullptr; }));
    EXPECT_EQ(navigator->depth(), 2);

    auto* resend = child<QPushButton>("resendButton");
    EXPECT_EQ(resend->text(), QStringLiteral("(60s)"));
    auto* code = child<QLineEdit>("otpField");
    // The message about the length appears while typing, with no click on the verify button.
    QTest::keyClicks(code, QStringLiteral("12345"));
    EXPECT_EQ(child<QLabel>("otpError")->text(), QStringLiteral("OTP must be 6 digits"));
    code->clear();
    const QString sent = server->lastOtp(QStringLiteral("9876543210")).value();
    // The code sent plus a seventh digit: the field must refuse the 9 and keep the six digits that
    // were sent.
    QTest::keyClicks(code, sent + QStringLiteral("9"));
    EXPECT_EQ(code->text(), sent);
    EXPECT_FALSE(SessionManager::isLogin()) << "six digits alone send nothing";
    QTest::mouseClick(child<CustomButton>("verifyButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return generated.contains(QStringLiteral("/dashboard")); }));
    // The dashboard replaces the sign-in and code pages, so there is nothing to go back to.
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_TRUE(SessionManager::isLogin());
    EXPECT_EQ(count(QStringLiteral("users")), 1);
}

TEST_F(AuthScreensTest, AWrongCodeKeepsTheVerificationScreenOpen)
{
    auto reg = RegistrationCubitPtr(getIt().create<RegistrationCubit>().release());
    waitForTask(reg->register_(std::nullopt, QStringLiteral("Asha Patel"), QString(), QStringLiteral("9876543210"),
                               QStringLiteral("Asha Stores"), QString(), QString()));
    // Opens the code page directly with the number as its argument, which leaves the sign-in form
    // out of this test.
    navigator->pushNamed(QStringLiteral("/otp_verify"), QVariantMap{{QStringLiteral("mobile"), QStringLiteral("9876543210")}});
    auto* screen = top<OTPVerifyScreen>();
    ASSERT_NE(screen, nullptr);
    const QString sent = server->lastOtp(QStringLiteral("9876543210")).value();
    // Types 000000 unless that happens to be the code sent, and 111111 in that case, so the input
    // is wrong whatever the server chose.
    QTest::keyClicks(child<QLineEdit>("otpField"), sent == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000"));
    QTest::mouseClick(child<CustomButton>("verifyButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return std::holds_alternative<AuthFailure>(screen->cubit()->state()); }));
    // The same pointer shows that the page was kept and not replaced by a new one, and the loading
    // dialog must be closed so that the user can try again.
    EXPECT_EQ(top<OTPVerifyScreen>(), screen);
    EXPECT_FALSE(screen->findChild<OTPViewForm*>()->loadingDialogShown());
    EXPECT_FALSE(SessionManager::isLogin());
}

// The code is typed as the page arrives (its field has the focus) and Enter verifies it.
TEST_F(AuthScreensTest, TheCodeFieldHasTheFocusOnArrivalAndEnterVerifies)
{
    auto reg = RegistrationCubitPtr(getIt().create<RegistrationCubit>().release());
    waitForTask(reg->register_(std::nullopt, QStringLiteral("Asha Patel"), QString(), QStringLiteral("9876543210"),
                               QStringLiteral("Asha Stores"), QString(), QString()));
    // Qt reports a focus widget only for an active window, so without these two steps the focus
    // check below could not pass.
    stack->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(stack.get()));
    navigator->pushNamed(QStringLiteral("/otp_verify"), QVariantMap{{QStringLiteral("mobile"), QStringLiteral("9876543210")}});
    ASSERT_NE(top<OTPVerifyScreen>(), nullptr);
    auto* code = child<QLineEdit>("otpField");
    ASSERT_TRUE(waitUntil([code] { return QApplication::focusWidget() == code; })) << "the code field has no focus";
    // The keys go to whatever has the focus instead of to the code field, so the test fails if the
    // focus moves elsewhere. The field is still empty at this point.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Gives a request sent by mistake a moment to take effect before the session is checked.
    QTest::qWait(50);
    EXPECT_FALSE(SessionManager::isLogin()) << "Enter without the six digits sends nothing";
    QTest::keyClicks(QApplication::focusWidget(), server->lastOtp(QStringLiteral("9876543210")).value());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return generated.contains(QStringLiteral("/dashboard")); })) << "Enter did not verify the code";
    EXPECT_TRUE(SessionManager::isLogin());
}

TEST_F(AuthScreensTest, ThePasscodePageValidatesAndChecksOnlyOnSubmit)
{
    signInAsha(QStringLiteral("t"), QStringLiteral("4821"));
    // The reset is a static call on the cubit, so tries counted by an earlier test in the same
    // process do not affect this one.
    PasscodeCubit::resetAttempts();

    // Empty until the page calls back, which keeps "not answered yet" apart from a refusal.
    std::optional<bool> passed;
    // The page stands alone here, outside the navigator, so its widgets are searched from the page
    // itself and not with child.
    PinEntryScreen page([&](bool ok) { passed = ok; });
    page.show();
    auto* pin = page.findChild<QLineEdit*>(QStringLiteral("pinField"));
    QTest::keyClicks(pin, QStringLiteral("482"));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("pinError"))->text(), QStringLiteral("PIN must be 4 digits"));
    // Types 1 and 5 after 482: the 1 completes 4821 and the 5 is dropped, because the field takes
    // four digits.
    QTest::keyClicks(pin, QStringLiteral("15"));
    EXPECT_EQ(pin->text(), QStringLiteral("4821"));
    EXPECT_FALSE(passed.has_value()) << "the fourth digit does not submit";
    QTest::mouseClick(page.findChild<CustomButton*>(QStringLiteral("pinSubmitButton")), Qt::LeftButton);
    // There is no wait after the click, so the callback has to run while the click is being
    // handled.
    EXPECT_EQ(passed, true);
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("fingerprintButton")), nullptr);
}

TEST_F(AuthScreensTest, AForgottenPasscodeIsResetAfterTheSignedInNumbersCode)
{
    const QString phone = QStringLiteral("9876543210");
    auto reg = RegistrationCubitPtr(getIt().create<RegistrationCubit>().release());
    waitForTask(reg->register_(std::nullopt, QStringLiteral("Asha Patel"), QString(), phone, QStringLiteral("Asha Stores"), QString(), QString()));
    AuthCubitPtr auth(getIt().create<AuthCubit>().release());
    waitForTask(auth->loginWithMobile(phone, server->lastOtp(phone).value(), false));
    ASSERT_TRUE(std::holds_alternative<AuthSuccess>(auth->state()));
    const QString userId = SessionManager::getUserId().value();
    // Gives the signed-in user the passcode 4821 as a hash, so the end of the test can show that
    // it was replaced.
    getIt().get<UserRepository>()->updateUserPin(userId, PasscodeHash::hash(QStringLiteral("4821"), 10000));

    navigator->pushNamed(QStringLiteral("/settings"));
    std::optional<bool> passed;
    auto* card = new DialogCard(16);
    card->setBody(new PinEntryScreen([&](bool ok) { passed = ok; }));
    ModalOverlay::Options o;
    // A click beside the card must not close the gate, so it can only go away through the passcode
    // or an explicit close.
    o.barrierDismissible = false;
    auto* gate = new ModalOverlay(stack.get(), card, o);
    gate->open();
    // Searches the whole window, because the gate and its dialogs are not part of the navigator's
    // page. The null pointer in the first argument carries only the widget type, which spares the
    // caller the awkward syntax for naming a lambda's template argument.
    auto find = [this]<typename T>(T*, const char* name) { return stack->window()->findChild<T*>(QString::fromLatin1(name)); };

    QTest::mouseClick(find((QPushButton*)nullptr, "forgotPasscodeButton"), Qt::LeftButton);
    QLineEdit* mobile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (mobile = find((QLineEdit*)nullptr, "forgotMobileField")) != nullptr; }));
    // A valid number, but not that of the signed-in user.
    QTest::keyClicks(mobile, QStringLiteral("9123456789"));
    QTest::mouseClick(find((CustomButton*)nullptr, "forgotSubmitButton"), Qt::LeftButton);
    QTest::qWait(100);
    // Only the settings page is on the navigator, so a depth of 1 means that no code page was
    // opened.
    EXPECT_EQ(navigator->depth(), 1) << "another number gets no code";

    QTest::mouseClick(find((QPushButton*)nullptr, "forgotPasscodeButton"), Qt::LeftButton);
    // The field of the first dialog may still exist and hold 9123456789. The last match that is
    // empty is therefore taken as the new one.
    ASSERT_TRUE(waitUntil([&] {
        auto all = stack->window()->findChildren<QLineEdit*>(QStringLiteral("forgotMobileField"));
        mobile = all.isEmpty() ? nullptr : all.last();
        return mobile && mobile->text().isEmpty();
    }));
    QTest::keyClicks(mobile, phone);
    // Starts from the new field's parent for the same reason: a search from the window could hit
    // the button of the earlier dialog.
    QTest::mouseClick(mobile->parentWidget()->findChild<CustomButton*>(QStringLiteral("forgotSubmitButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return top<OTPVerifyScreen>() != nullptr; }));
    QTest::keyClicks(child<QLineEdit>("otpField"), server->lastOtp(phone).value());
    QTest::mouseClick(child<CustomButton>("verifyButton"), Qt::LeftButton);
    QWidget* setup = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (setup = find((QWidget*)nullptr, "pinSetupDialog")) != nullptr; }));
    // The code page has been taken off again, so the new passcode is chosen over the settings
    // page.
    EXPECT_EQ(navigator->depth(), 1);
    QTest::keyClicks(setup->findChild<QLineEdit*>(QStringLiteral("newPinField")), QStringLiteral("7788"));
    QTest::keyClicks(setup->findChild<QLineEdit*>(QStringLiteral("confirmPinField")), QStringLiteral("7788"));
    QTest::mouseClick(setup->findChild<CustomButton*>(QStringLiteral("pinSetupSave")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return passed.has_value(); }));
    EXPECT_TRUE(*passed);
    // Reads the stored hash again, to show that the new passcode took the place of the old one and
    // was not only accepted by the dialog.
    const QString stored = getIt().get<UserRepository>()->getUserPin(userId).value();
    EXPECT_TRUE(PasscodeHash::matches(QStringLiteral("7788"), stored));
    EXPECT_FALSE(PasscodeHash::matches(QStringLiteral("4821"), stored));
    // The callback in this test only records its result, so the gate is closed here.
    gate->closeWith({});
}

// A new install pulls the business categories while its first screens are shown: a registration
// form opened before they arrived offers them as they come, and the industry chosen stays chosen.
TEST_F(AuthScreensTest, TheIndustryListTakesCategoriesThatArriveWhileTheFormIsOpen)
{
    navigator->pushNamed(QStringLiteral("/registration"));
    ASSERT_TRUE(waitUntil([this] { return top<RegistrationScreen>() != nullptr; }));
    auto* industry = child<QComboBox>("industryType");
    ASSERT_NE(industry, nullptr);
    // No category was stored beforehand, so the form has to open with an empty list for the later
    // arrivals to prove anything.
    ASSERT_EQ(industry->count(), 0);
    auto categories = getIt().get<BusinessCategoryRepository>();
    categories->upsertBusinessCategory({QStringLiteral("bc-retail"), QStringLiteral("Retail Shop"), {}, true});
    ASSERT_TRUE(waitUntil([&] { return industry->count() == 1; })) << "the list stayed empty";
    industry->setCurrentIndex(0);
    categories->upsertBusinessCategory({QStringLiteral("bc-dairy"), QStringLiteral("Dairy"), {}, true});
    ASSERT_TRUE(waitUntil([&] { return industry->count() == 2; }));
    // Compares the category's id and not its position, so the choice has to survive wherever Dairy
    // is placed in the list.
    EXPECT_EQ(industry->currentData().toString(), QStringLiteral("bc-retail"));
    EXPECT_EQ(top<RegistrationScreen>()->categories().size(), 2u);
}

namespace {

// Whether every visible widget under `root` with a shown area lies within `width` of its left.
QStringList sticksOut(QWidget* root, int width)
{
    // Collects the names of the widgets that do stick out, so a failed comparison with an empty
    // list prints which ones they are. A widget without an object name is listed by its class.
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Hidden widgets and those with no width cannot be seen, and scroll bars are left out of
        // the check.
        if (!w->isVisibleTo(root) || w->width() == 0 || qobject_cast<QScrollBar*>(w))
            continue;
        // Positions are relative to each widget's own parent, so they are mapped to root before
        // they are compared.
        const QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
        // QRect::right is left + width - 1. On a width of 390, a widget from 0 with 390 pixels
        // ends at 389 and passes, while one with 391 ends at 390 and is listed.
        if (r.left() < 0 || r.right() >= width)
            out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return out;
}

} // namespace

// On a phone (390 x 844) the registration and verification screens have their phone layout like
// the phone sign-in card: no left panel, one field a line in a white card, nothing wider than
// the screen, and targets of at least 48 x 48; the registration still hands over to the code.
TEST_F(AuthScreensTest, ThePhoneLayoutGivesRegistrationAndVerificationTheirPhoneCards)
{
    LayoutMode::instance().setPhoneBuildForTesting(true);
    // The destructor puts the layout mode back even when a failed ASSERT leaves the test early.
    // Otherwise the tests that follow would run with the phone layout.
    struct Restore {
        ~Restore() { LayoutMode::instance().setPhoneBuildForTesting(std::nullopt); }
    } restore;
    stack->resize(390, 844);
    getIt().get<BusinessCategoryRepository>()->insertBusinessCategory({QStringLiteral("bc-1"), QStringLiteral("Retail"), {}, true});
    // Pictures are written only when this variable names a folder, and without it the shot calls
    // do nothing.
    const QString shots = qEnvironmentVariable("ORVANE_PHONE_SHOTS");
    auto shot = [&](const QString& name) {
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        // Saves each screen in both languages, for example en-sign-in.png and mr-sign-in.png. The
        // wait lets the texts and the layout change before the picture is taken.
        for (const QString lang : {QStringLiteral("en"), QStringLiteral("mr")}) {
            LocalizationX::instance().setLocale(lang);
            QTest::qWait(100);
            stack->grab().save(shots + QLatin1Char('/') + lang + QLatin1Char('-') + name + QStringLiteral(".png"));
        }
        // Back to English, because the checks after a shot compare English texts such as "(60s)".
        LocalizationX::instance().setLocale(QStringLiteral("en"));
    };

    navigator->pushNamed(QStringLiteral("/login"));
    // The phone form sits inside the page of the route, so it is looked up below the current page
    // and not with top.
    ASSERT_NE(navigator->currentPage()->findChild<OTPLoginScreen*>(), nullptr);
    QTest::qWait(50);
    shot(QStringLiteral("sign-in"));
    QTest::mouseClick(child<QPushButton>("signUpLink"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return top<RegistrationScreen>() != nullptr; }));
    auto* reg = top<RegistrationScreen>();
    QTest::qWait(50);
    EXPECT_EQ(reg->findChild<LeftBar*>(), nullptr);
    EXPECT_NE(reg->findChild<QFrame*>(QStringLiteral("registrationCard")), nullptr);
    EXPECT_EQ(sticksOut(reg, 390), QStringList());
    // One field a line, top to bottom.
    int lastTop = -1;
    // The fields may have different parents, so their positions are mapped to the form. Each must
    // share the first field's left edge and start lower than the one before, with lastTop at -1 so
    // that the first passes even at 0.
    for (const char* name : {"nameField", "phoneField", "emailField", "companyNameField", "gstField", "addressField"}) {
        auto* f = child<CommonTextField>(name);
        const QPoint at = f->mapTo(reg, QPoint(0, 0));
        EXPECT_EQ(at.x(), child<CommonTextField>("nameField")->mapTo(reg, QPoint(0, 0)).x()) << name;
        EXPECT_GT(at.y(), lastTop) << name;
        lastTop = at.y();
    }
    for (const char* name : {"loginLink", "termsLink", "termsCheck"}) {
        auto* w = child<QWidget>(name);
        EXPECT_GE(w->width(), 48) << name;
        EXPECT_GE(w->height(), 48) << name;
    }
    shot(QStringLiteral("registration"));

    type("nameField", QStringLiteral("Asha Patel"));
    type("phoneField", QStringLiteral("9876543210"));
    type("companyNameField", QStringLiteral("Asha Stores"));
    child<QComboBox>("industryType")->setCurrentIndex(0);
    // The terms box takes a tap anywhere in its square, not only on the small mark.
    auto* terms = child<QCheckBox>("termsCheck");
    // Clicks three pixels in from the bottom right corner. In a box of 48 x 48 that is the point
    // (45, 45).
    QTest::mouseClick(terms, Qt::LeftButton, {}, QPoint(terms->width() - 3, terms->height() - 3));
    EXPECT_TRUE(terms->isChecked());
    QTest::mouseClick(child<CustomButton>("registerButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return top<OTPVerifyScreen>() != nullptr; }));
    auto* verify = top<OTPVerifyScreen>();
    QTest::qWait(50);
    ASSERT_NE(verify->findChild<OtpVerifyScreenMobile*>(), nullptr);
    EXPECT_EQ(verify->findChild<LeftBar*>(), nullptr);
    EXPECT_EQ(sticksOut(verify, 390), QStringList());
    auto* form = verify->findChild<OTPViewForm*>();
    EXPECT_GT(form->width(), 250) << "the code form takes the card's width";
    for (const char* name : {"resendButton", "otpBack"}) {
        auto* w = child<QWidget>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_GE(w->width(), 48) << name;
        EXPECT_GE(w->height(), 48) << name;
    }
    EXPECT_EQ(child<QPushButton>("resendButton")->text(), QStringLiteral("(60s)"));
    shot(QStringLiteral("verify"));
    // The back arrow returns to the registration, which kept what was typed.
    const int depth = navigator->depth();
    QTest::mouseClick(child<QPushButton>("otpBack"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == depth - 1; }));
    // The same pointer means that the form was kept below the code page and not built again, which
    // is why its text is still there.
    EXPECT_EQ(top<RegistrationScreen>(), reg);
    EXPECT_EQ(child<CommonTextField>("nameField")->text(), QStringLiteral("Asha Patel"));
}
