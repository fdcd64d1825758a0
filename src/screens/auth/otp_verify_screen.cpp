/*
 * Checks the code sent to a mobile number and leaves the screen when the cubit accepts it.
 * OTPVerifyScreen owns the cubit and picks a layout; both layouts embed the same OTPViewForm,
 * which borrows the cubit. In the form, verify opens a blocking overlay and starts the check, and
 * render closes the overlay and navigates according to the resulting state. A one-second timer
 * runs alongside and decides when a new code may be requested.
 */
#include "screens/auth/otp_verify_screen.h"

#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "screens/auth/left_bar.h"
#include "screens/auth/mobile/otp_verify_screen_mobile.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// The cubit is not owned here and has to be valid during construction, since retranslateUi already
// reads its state.
OTPViewForm::OTPViewForm(AuthCubit* cubit, QString mobile, bool isForgotPasscode, bool isSignup, QWidget* parent)
    : QWidget(parent)
    , m_cubit(cubit)
    , m_mobile(std::move(mobile))
    , m_isForgotPasscode(isForgotPasscode)
    , m_isSignup(isSignup)
{
    setObjectName(QStringLiteral("otpViewForm"));
    setFixedWidth(400);
    auto* col = bareLayout<QVBoxLayout>(this, 10);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("otpField"));
    m_code->setMaxLength(6);
    // The pattern accepts zero to six digits because partial input must be allowed while typing.
    // Whether the code is complete is decided in validationError.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_code));
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setFixedHeight(54);
    // The rule for error="true" reads the dynamic property that validate sets on the field.
    m_code->setStyleSheet(QStringLiteral("QLineEdit{font-size:26px; letter-spacing:18px; border:1px solid #C5CEE0; border-radius:8px;}"
                                         "QLineEdit:focus{border:2px solid %1;}"
                                         "QLineEdit[error=\"true\"]{border:2px solid #D32F2F;}")
                              .arg(AppColors::primaryBlue.name()));
    col->addWidget(m_code);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("otpError"));
    m_error->setStyleSheet(QStringLiteral("color:#D32F2F; font-size:12px;"));
    m_error->hide();
    col->addWidget(m_error);
    m_verify = new CustomButton(QString(), [this] { verify(); }, this, 50);
    m_verify->setObjectName(QStringLiteral("verifyButton"));
    col->addWidget(m_verify);
    auto* resendRow = new QHBoxLayout;
    resendRow->setSpacing(0);
    resendRow->addStretch(1);
    m_resendPrefix = new QLabel(this);
    resendRow->addWidget(m_resendPrefix);
    m_resend = new QPushButton(this);
    m_resend->setObjectName(QStringLiteral("resendButton"));
    m_resend->setFlat(true);
    m_resend->setCursor(Qt::PointingHandCursor);
    m_resend->setStyleSheet(QStringLiteral("QPushButton{border:none; color:%1; font-weight:600; padding:0;}").arg(AppColors::primaryBlue.name()));
    resendRow->addWidget(m_resend);
    resendRow->addStretch(1);
    col->addLayout(resendRow);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &OTPViewForm::tick);
    // Checked on every edit, so after the first digit the message for an incomplete code shows
    // until the sixth one is typed.
    connect(m_code, &QLineEdit::textChanged, this, [this] { validate(); });
    // Enter verifies as the button does (not again while a check is running).
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        if (!m_loadingShown)
            verify();
    });
    connect(m_resend, &QPushButton::clicked, this, &OTPViewForm::resendOtp);
    connect(m_cubit, &CubitBase::changed, this, &OTPViewForm::render);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &OTPViewForm::retranslateUi);
    retranslateUi();
    startCountdown();
}

// Undoes the fixed width, which had set minimum and maximum to 400, and makes the resend link
// large enough for a finger. The narrower letter spacing is a text replacement in the style sheet,
// so the search string must match the constructor's wording exactly; otherwise nothing changes.
void OTPViewForm::setTouchSized()
{
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_resend->setMinimumSize(48, 48);
    m_code->setStyleSheet(m_code->styleSheet().replace(QStringLiteral("letter-spacing:18px"), QStringLiteral("letter-spacing:12px")));
}

OTPViewForm::~OTPViewForm()
{
    m_timer->stop();
    // If the form goes away during a check, the overlay is closed along with it. The cubit is left
    // alone here, as the owning screen may already have released it.
    if (m_loading)
        m_loading->closeWith({});
}

void OTPViewForm::retranslateUi()
{
    // The caption depends on the state because the language can change while a check is running.
    const bool loading = std::holds_alternative<AuthLoading>(m_cubit->state());
    m_verify->setText(loading ? loc("authVerifying") : loc("authVerify"));
    m_resendPrefix->setText(loc("authDidntReceiveCode"));
    updateResendLine();
    // Validating again puts a shown message into the new language. Without the condition, a
    // language change would raise an error on a field nobody has touched.
    if (m_error->isVisible())
        validate();
}

// Returns the message for the current text, or none when it has six characters. Nothing typed and
// "123" get different messages; digits and the upper limit are already ensured by the field's
// validator and maximum length.
std::optional<QString> OTPViewForm::validationError() const
{
    const QString text = m_code->text();
    if (text.isEmpty())
        return loc("authEnterOtp");
    if (text.size() < 6)
        return loc("authOtpSixDigits");
    return std::nullopt;
}

void OTPViewForm::validate()
{
    const auto error = validationError();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_code->setProperty("error", error.has_value());
    // Qt does not re-evaluate property selectors when a dynamic property changes. Unpolishing and
    // polishing makes the style sheet apply again, so the red border appears and disappears.
    m_code->style()->unpolish(m_code);
    m_code->style()->polish(m_code);
}

// Begins a full new wait and locks resending. It runs at construction, after a resend and whenever
// the cubit reports a sent code, so it has to work while a countdown is already under way.
void OTPViewForm::startCountdown()
{
    m_timer->stop();
    m_secondsLeft = 60;
    m_resendAllowed = false;
    m_timer->start();
    updateResendLine();
}

void OTPViewForm::tick()
{
    // From 60, the sixtieth tick brings the counter to 0 and the line shows 0 for one more second.
    // The next tick unlocks resending and stops the timer.
    if (m_secondsLeft < 1) {
        m_resendAllowed = true;
        m_timer->stop();
    } else {
        --m_secondsLeft;
    }
    updateResendLine();
}

void OTPViewForm::updateResendLine()
{
    // One button serves as both countdown text and resend link. It stays clickable during the
    // wait, so resendOtp has to check m_resendAllowed itself.
    m_resend->setText(m_resendAllowed ? loc("authResendOtp") : locFormat("authSecondsLeft", {QString::number(m_secondsLeft)}));
}

void OTPViewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QPointer<QLineEdit> code(m_code);
    // Focus is set on the next pass of the event loop, after the show event has been handled. By
    // then the field may be hidden or gone, hence the guarded pointer and the visibility check.
    QTimer::singleShot(0, this, [code] {
        if (code && code->isVisible())
            code->setFocus(Qt::OtherFocusReason);
    });
}

void OTPViewForm::resendOtp()
{
    if (!m_resendAllowed)
        return;
    m_cubit->resendOtp(m_mobile);
    // The wait starts at once instead of with the cubit's answer, so a second click cannot send
    // another request in the meantime.
    startCountdown();
}

// Shared by the button and the Enter key. validate updates the message on screen, and
// validationError then decides whether to go on.
void OTPViewForm::verify()
{
    validate();
    if (validationError())
        return;
    // The overlay opens before the request so that a quick answer finds it there to close. In the
    // reverse order, an answer delivered during the call would be handled first and the overlay
    // would then stay open.
    showLoadingDialog();
    m_cubit->loginWithMobile(m_mobile, m_code->text(), m_isForgotPasscode);
}

void OTPViewForm::showLoadingDialog()
{
    // The flag allows one overlay at a time; it also blocks the Enter key until
    // dismissLoadingDialog clears it.
    if (m_loadingShown)
        return;
    m_loadingShown = true;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("syncingDialog"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(24, 20, 24, 20);
    row->addWidget(new CircularProgressIndicator(body, 28));
    auto* label = new QLabel(loc("authSyncingData"), body);
    row->addWidget(label);
    auto* card = new DialogCard(12);
    card->setBody(body);
    ModalOverlay::Options o;
    // A click beside the card must not close the overlay while the check runs.
    o.barrierDismissible = false;
    m_loading = new ModalOverlay(this, card, o);
    m_loading->open();
}

void OTPViewForm::dismissLoadingDialog()
{
    if (!m_loadingShown)
        return;
    m_loadingShown = false;
    if (m_loading)
        m_loading->closeWith({});
}

// Reacts to each change of the cubit. Success, a verified passcode and a failure end the check and
// close the overlay; a sent code only restarts the countdown.
void OTPViewForm::render()
{
    const AuthState& s = m_cubit->state();
    const bool loading = std::holds_alternative<AuthLoading>(s);
    m_verify->setText(loading ? loc("authVerifying") : loc("authVerify"));
    // While loading, the button is given an empty callback in place of verify, so it cannot start
    // a second check.
    m_verify->setOnPressed(loading ? std::function<void()>() : std::function<void()>([this] { verify(); }));
    if (std::holds_alternative<AuthSuccess>(s)) {
        // The overlay is closed before navigating, because the route change can remove this form.
        dismissLoadingDialog();
        Utils::logAnalyticsEvent(m_isSignup ? QStringLiteral("complete_registration") : QStringLiteral("login_success"));
        if (Navigator* nav = Navigator::of(this))
            nav->pushNamedAndRemoveUntilEmpty(QStringLiteral("/dashboard"));
    } else if (std::holds_alternative<AuthPasscodeVerified>(s)) {
        dismissLoadingDialog();
        if (Navigator* nav = Navigator::of(this))
            nav->pop(true);
    } else if (std::holds_alternative<AuthFailure>(s)) {
        // The form and the typed code stay, so the user can correct the code and verify again.
        dismissLoadingDialog();
    } else if (std::holds_alternative<AuthOtpSent>(s)) {
        startCountdown();
    }
}

OtpVerifyScreenDesktop::OtpVerifyScreenDesktop(AuthCubit* cubit, const std::optional<QString>& mobile, bool isForgotPasscode,
                                               bool isSignup, QWidget* parent)
    : QWidget(parent)
{
    auto* row = bareLayout<QHBoxLayout>(this, 0);
    row->addWidget(new LeftBar(this), 1);
    auto* right = new QWidget(this);
    auto* col = new QVBoxLayout(right);
    col->addWidget(new BackButtonRow({}, nullptr, std::nullopt, right), 0, Qt::AlignLeft);
    col->addStretch(1);
    auto* center = new QWidget(right);
    auto* centerCol = new QVBoxLayout(center);
    centerCol->setSpacing(10);
    m_title = new QLabel(center);
    m_title->setObjectName(QStringLiteral("otpTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size:26px; font-weight:700;"));
    centerCol->addWidget(m_title);
    m_subtitle = new QLabel(center);
    centerCol->addWidget(m_subtitle);
    centerCol->addSpacing(10);
    // The form keeps its fixed width of 400 here, as setTouchSized is not called. A missing number
    // is passed as an empty string.
    centerCol->addWidget(new OTPViewForm(cubit, mobile.value_or(QString()), isForgotPasscode, isSignup, center));
    col->addWidget(center, 0, Qt::AlignHCenter);
    col->addStretch(1);
    row->addWidget(right, 1);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &OtpVerifyScreenDesktop::retranslateUi);
    retranslateUi();
}

void OtpVerifyScreenDesktop::retranslateUi()
{
    m_title->setText(loc("authVerifyYourNumber"));
    m_subtitle->setText(loc("authWeSentCode"));
}

// Owns the cubit that the layout and its form use through a plain pointer. As a member it is
// released before the QWidget base deletes the child widgets, so their destructors must not use
// it.
OTPVerifyScreen::OTPVerifyScreen(std::optional<QString> mobile, bool isForgotPasscode, bool isSignup, QWidget* parent)
    : QWidget(parent)
    , m_cubit(AuthScreens::createAuthCubit(this))
{
    setObjectName(QStringLiteral("otpVerifyScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    if (LayoutMode::instance().isPhone())
        col->addWidget(new OtpVerifyScreenMobile(m_cubit.get(), mobile, isForgotPasscode, isSignup, this));
    else
        col->addWidget(new OtpVerifyScreenDesktop(m_cubit.get(), mobile, isForgotPasscode, isSignup, this));
}

OTPVerifyScreen::~OTPVerifyScreen()
{
}
