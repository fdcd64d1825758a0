/*
 * Lets the user through the passcode gate, either with the right PIN or by setting a new one. On
 * the normal path the form hands a complete PIN to the shared cubit, whose state change brings
 * control back to the screen's render. The forgotten-PIN path goes from the number dialog through
 * a one-time code page to a dialog for the new PIN. Both paths end in the same completion
 * callback, and one shared flag keeps it from running twice.
 */
#include "screens/passcode/pin_entry_screen.h"

#include "generated/app_localizations.h"
#include "platform/fingerprint.h"
#include "routes/route_table.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantMap>

#include <exception>

namespace {

// Starts hidden; showError below shows it together with its text.
QLabel* errorLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color:#D32F2F; font-size:12px;"));
    l->hide();
    return l;
}

QLineEdit* pinField(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(4);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("QLineEdit{font-size:22px; letter-spacing:14px; lineedit-password-character:9679;"
                                    " border:1px solid #C5CEE0; border-radius:8px; padding:6px;}"));
    e->setAlignment(Qt::AlignCenter);
    // The pattern accepts empty and partial input on purpose. QLineEdit holds back returnPressed
    // while its validator finds the text unacceptable, so a strict four-digit pattern would make
    // Enter on "12" do nothing instead of showing an error.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
    return e;
}

// Checks length only, because the field's validator already keeps out everything but digits. Empty
// text gives the "required" message, "12" gives the "four digits" message, and "1234" gives no
// error.
std::optional<QString> pinError(const QString& text)
{
    if (text.isEmpty())
        return loc("authPinRequired");
    if (text.size() < 4)
        return loc("authPinFourDigits");
    return std::nullopt;
}

// No error both clears the text and hides the label, so an old message can't linger.
void showError(QLabel* label, const std::optional<QString>& error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

} // namespace

// The cubit is borrowed, not owned; the screen that creates the form keeps it.
PinEntryForm::PinEntryForm(PasscodeCubit* cubit, QWidget* parent)
    : QWidget(parent)
    , m_cubit(cubit)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_pin = pinField(this, "pinField");
    col->addWidget(m_pin);
    m_error = errorLabel(this, "pinError");
    col->addWidget(m_error);
    m_submit = new CustomButton(loc("authSubmit"), [this] { submit(); }, this, 48);
    m_submit->setObjectName(QStringLiteral("pinSubmitButton"));
    col->addWidget(m_submit);
    // Validation starts with the first change of text, so a freshly opened form shows no error.
    // Typing a digit and deleting it again brings up the "required" message.
    connect(m_pin, &QLineEdit::textChanged, this, &PinEntryForm::validate);
    // The PIN box takes the keyboard as soon as the form is shown; Enter submits.
    connect(m_pin, &QLineEdit::returnPressed, this, &PinEntryForm::submit);
    // Runs on the next turn of the event loop, after the constructor has returned and the caller
    // has had a chance to place and show the form. If the field is destroyed first, nothing
    // happens.
    QTimer::singleShot(0, m_pin, [m = QPointer<QLineEdit>(m_pin)] {
        if (m)
            m->setFocus(Qt::OtherFocusReason);
    });
}

std::optional<QString> PinEntryForm::validationError() const
{
    return pinError(m_pin->text());
}

void PinEntryForm::validate()
{
    showError(m_error, validationError());
}

// Validates again because pressing Enter or the button on an untouched field has not triggered
// textChanged yet. The outcome of the check isn't returned here; it arrives as a state change of
// the cubit.
void PinEntryForm::submit()
{
    validate();
    if (validationError())
        return;
    m_cubit->validateAndSubmitPin(m_pin->text());
}

ForgotPasscodeForm::ForgotPasscodeForm(std::function<void(const QString&)> onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("forgotPasscodeForm"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_mobile = new QLineEdit(this);
    m_mobile->setObjectName(QStringLiteral("forgotMobileField"));
    m_mobile->setPlaceholderText(loc("authEnterTenDigitMobile"));
    m_mobile->setMaxLength(10);
    m_mobile->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), m_mobile));
    m_mobile->setMinimumHeight(40);
    col->addWidget(m_mobile);
    m_error = errorLabel(this, "forgotMobileError");
    col->addWidget(m_error);
    // The handler needs this-> because the local variable being declared has the same name as the
    // method and would hide it.
    auto* submit = new CustomButton(loc("authSubmit"), [this] { this->submit(); }, this, 44);
    submit->setObjectName(QStringLiteral("forgotSubmitButton"));
    col->addWidget(submit);
    auto* info = new QLabel(loc("authForgotPasscodeInfo"), this);
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("color:#6B7280; font-size:12px;"));
    col->addWidget(info);
    connect(m_mobile, &QLineEdit::textChanged, this, [this](const QString& t) { showError(m_error, validateMobile(t)); });
    QTimer::singleShot(0, m_mobile, [m = QPointer<QLineEdit>(m_mobile)] {
        if (m)
            m->setFocus();
    });
}

// Accepts exactly ten digits of which the first is 6 to 9; ten digits starting with 5 are refused.
// The length test is not redundant: in a regular expression $ also matches just before a final
// line break, so the pattern alone would let an eleven-character text through.
std::optional<QString> ForgotPasscodeForm::validateMobile(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[6-9][0-9]{9}$"));
    if (text.isEmpty())
        return loc("authMobileRequired");
    if (text.size() != 10 || !pattern.match(text).hasMatch())
        return loc("authInvalidMobile");
    return std::nullopt;
}

void ForgotPasscodeForm::submit()
{
    const auto error = validateMobile(m_mobile->text());
    showError(m_error, error);
    if (error)
        return;
    m_mobile->clearFocus();
    // Must stay the last statement: the dialog's callback closes the overlay this form sits in.
    m_onSubmit(m_mobile->text());
}

PinEntryScreen::PinEntryScreen(std::function<void(bool)> done, QWidget* parent)
    : QWidget(parent)
    , m_done(std::move(done))
    , m_cubit(getIt().create<PasscodeCubit>())
{
    setObjectName(QStringLiteral("pinEntryScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 8, 24, 16);
    auto* top = new QWidget(this);
    auto* topCol = new QVBoxLayout(top);
    auto* lock = new QLabel(QStringLiteral("🔒"), top);
    lock->setAlignment(Qt::AlignCenter);
    lock->setStyleSheet(QStringLiteral("font-size:40px;"));
    topCol->addWidget(lock);
    auto* title = new QLabel(loc("authEnterYourPin"), top);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:22px; font-weight:700;"));
    topCol->addWidget(title);
    auto* subtitle = new QLabel(loc("authEnterPinToContinue"), top);
    subtitle->setAlignment(Qt::AlignCenter);
    topCol->addWidget(subtitle);
    col->addWidget(top, 2);
    auto* middle = new QWidget(this);
    auto* midCol = new QVBoxLayout(middle);
    // The form and the screen share one cubit: the form submits to it and the screen listens to
    // it, so the two need no direct link.
    midCol->addWidget(new PinEntryForm(m_cubit.get(), middle));
    auto* forgot = new QPushButton(loc("authForgotPasscode"), middle);
    forgot->setObjectName(QStringLiteral("forgotPasscodeButton"));
    forgot->setFlat(true);
    forgot->setCursor(Qt::PointingHandCursor);
    forgot->setStyleSheet(QStringLiteral("QPushButton{border:none; color:%1; font-weight:600;}").arg(AppColors::primaryBlue.name()));
    midCol->addWidget(forgot, 0, Qt::AlignHCenter);
    col->addWidget(middle, 3);
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("fingerprintRegion"));
    auto* bottomCol = new QVBoxLayout(bottom);
    // The region itself is added either way, so the 2:3:1 split of the page's height stays the
    // same with or without the button.
    if (isFingerprintEnabled()) {
        bottomCol->addWidget(new QLabel(loc("authOrUse"), bottom), 0, Qt::AlignHCenter);
        auto* finger = new QPushButton(QStringLiteral("☝"), bottom);
        finger->setObjectName(QStringLiteral("fingerprintButton"));
        finger->setFixedSize(56, 56);
        bottomCol->addWidget(finger, 0, Qt::AlignHCenter);
    }
    col->addWidget(bottom, 1);
    connect(forgot, &QPushButton::clicked, this, &PinEntryScreen::showForgotPinDialog);
    connect(m_cubit.get(), &CubitBase::changed, this, &PinEntryScreen::render);
}

PinEntryScreen::~PinEntryScreen()
{
    m_cubit->close();
}

// Runs on every change of the cubit but acts on three states only: accepted ends the gate, while
// rejected and locked show their message and leave the page as it is.
void PinEntryScreen::render()
{
    const PasscodeState& s = m_cubit->state();
    if (std::holds_alternative<PasscodeAccepted>(s)) {
        if (!m_finished && m_done) {
            // Set before the callback, so that another state change arriving while it runs can't
            // report success a second time.
            m_finished = true;
            m_done(true);
        }
    } else if (const auto* rejected = std::get_if<PasscodeRejected>(&s)) {
        CommonSnackbar::showError(rejected->message);
    } else if (const auto* locked = std::get_if<PasscodeLocked>(&s)) {
        CommonSnackbar::showError(locked->message);
    }
}

void PinEntryScreen::showForgotPinDialog()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("forgotPasscodeDialog"));
    panel->setFixedSize(380, 200);
    auto* col = new QVBoxLayout(panel);
    auto* title = new QLabel(loc("authForgotPasscodeTitle"), panel);
    title->setStyleSheet(QStringLiteral("font-size:18px; font-weight:700;"));
    col->addWidget(title);
    QPointer<PinEntryScreen> self(this);
    col->addWidget(new ForgotPasscodeForm(
        [self, panel](const QString& mobile) {
            // The overlay is looked up at submit time because it doesn't exist yet while the form
            // is being built. It is closed before the reset goes on, so the dialog isn't left
            // lying over the next page.
            if (ModalOverlay* o = ModalOverlay::of(panel))
                o->closeWith({});
            if (self)
                self->forgotPasscode(mobile);
        },
        panel));
    auto* card = new DialogCard(12);
    card->setBody(panel);
    ModalOverlay::Options o;
    o.barrierDismissible = true;
    auto* overlay = new ModalOverlay(this, card, o);
    overlay->open();
}

// Takes the number by value: the dialog that supplied it is already closing, and this coroutine
// still needs the text after its first wait.
QCoro::Task<void> PinEntryScreen::forgotPasscode(QString mobile)
{
    QPointer<PinEntryScreen> self(this);
    // Only the signed-in user's own number may reset the passcode of this device.
    if (!m_cubit->isSignedInMobile(mobile)) {
        CommonSnackbar::showError(loc("authNotSignedInMobile"));
        co_return;
    }
    // Kept in a member so that the cubit outlives this call; a further attempt replaces it.
    m_authCubit = AuthScreens::createAuthCubit(this);
    AuthCubit* auth = m_authCubit.get();
    co_await auth->loginRequest(mobile);
    // The order of the two tests matters. The screen owns the auth cubit, so once the screen is
    // gone the state may no longer be read. Any outcome other than a sent code ends the reset
    // here.
    if (!self || !std::holds_alternative<AuthOtpSent>(auth->state()))
        co_return;
    Navigator* nav = Navigator::of(this);
    if (!nav)
        co_return;
    QPointer<ModalOverlay> gate = ModalOverlay::of(this);
    PageRoute route = RouteTable::routeFor(
        {QStringLiteral("/otp_verify"), QVariantMap{{QStringLiteral("mobile"), mobile}, {QStringLiteral("isForgotPasscode"), true}}});
    // The gate comes back however the verification page was left, as otherwise backing out would
    // leave it hidden. Only a boolean true, meaning the number was verified, goes on to the new
    // PIN; an empty result doesn't.
    route.onPopped = [self, gate](const QVariant& result) {
        if (gate)
            gate->show();
        if (self && result.typeId() == QMetaType::Bool && result.toBool())
            self->showPinSetup();
    };
    // The gate's layer would cover the verification screen while it is up.
    if (gate)
        gate->hide();
    nav->push(std::move(route));
}

QCoro::Task<void> PinEntryScreen::showPinSetup()
{
    QPointer<PinEntryScreen> self(this);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pinSetupDialog"));
    panel->setMinimumWidth(360);
    auto* col = new QVBoxLayout(panel);
    auto* title = new QLabel(loc("authSetNewPasscode"), panel);
    title->setStyleSheet(QStringLiteral("font-size:18px; font-weight:700;"));
    col->addWidget(title);
    col->addWidget(new QLabel(loc("authNewPin"), panel));
    QLineEdit* first = pinField(panel, "newPinField");
    col->addWidget(first);
    col->addWidget(new QLabel(loc("authConfirmPin"), panel));
    QLineEdit* second = pinField(panel, "confirmPinField");
    col->addWidget(second);
    QLabel* error = errorLabel(panel, "pinSetupError");
    col->addWidget(error);
    auto* save = new CustomButton(loc("authSubmit"), {}, panel, 44);
    save->setObjectName(QStringLiteral("pinSetupSave"));
    col->addWidget(save);
    // The handler captures only the panel and its children, never the screen, so it doesn't depend
    // on the screen still being there. The first PIN's length is checked before the comparison:
    // "12" typed twice reports the length, while "1234" and "1235" report the mismatch.
    save->setOnPressed([panel, first, second, error] {
        if (auto e = pinError(first->text())) {
            showError(error, e);
            return;
        }
        if (first->text() != second->text()) {
            showError(error, loc("authPinsDoNotMatch"));
            return;
        }
        try {
            const QString userId = SessionManager::getUserId().value_or(QString());
            // A refused store is turned into an exception so that it takes the same way out as a
            // failing one: logged, shown in the dialog, and the dialog stays open for another try.
            // The hash is passed on, not the PIN itself.
            if (!getIt().create<PasscodeCubit>()->storeUserPin(userId, PasscodeHash::hash(first->text())))
                throw std::runtime_error("no signed-in user");
            // Comes after the store, so a failed save leaves the attempt count as it was.
            PasscodeCubit::resetAttempts();
            CommonSnackbar::showSuccess(loc("authPasscodeSaved"));
            // This true is the result awaited at the end of the method.
            if (ModalOverlay* o = ModalOverlay::of(panel))
                o->closeWith(true);
        } catch (const std::exception& ex) {
            loggerDavuveZaz().error(QStringLiteral("[Passcode] Could not store the new passcode"), QString::fromUtf8(ex.what()));
            showError(error, loc("authErrorVerifyingPasscode") + QString::fromUtf8(ex.what()));
        }
    });
    auto* card = new DialogCard(12);
    card->setBody(panel);
    ModalOverlay::Options o;
    // Unlike the number dialog, this one can't be dismissed by clicking outside it.
    o.barrierDismissible = false;
    auto* overlay = new ModalOverlay(this, card, o);
    overlay->open();
    const QVariant result = co_await overlay->result();
    // Setting a new PIN counts as passing the gate, so it isn't asked for again. The screen may
    // have gone during the wait, so self is tested before any member is read.
    if (self && result.typeId() == QMetaType::Bool && result.toBool() && !self->m_finished && self->m_done) {
        self->m_finished = true;
        self->m_done(true);
    }
}
