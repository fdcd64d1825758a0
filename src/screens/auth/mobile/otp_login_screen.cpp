/*
 * Runs the phone version of the number entry, from typing to the verification route. sendOtp
 * checks the state and the field, stores the number and calls the cubit; each change of the cubit
 * returns through render, which sets the button and navigates once the code is out. OTPLoginScreen
 * only wraps the card in the scrolling backdrop, and the card owns the cubit and the flow.
 */
#include "screens/auth/mobile/otp_login_screen.h"

#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "screens/auth/mobile/phone_auth_parts.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/widget_app_logo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

OTPLoginCard::OTPLoginCard(QWidget* parent)
    : QWidget(parent)
    , m_cubit(AuthScreens::createAuthCubit(this))
{
    setObjectName(QStringLiteral("otpLoginCard"));
    // Logged when the card is built, so showing the same card again does not count as another
    // view.
    Utils::logAnalyticsEvent(QStringLiteral("login_screen_view"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 40, 24, 24);
    col->setSpacing(12);
    auto* logo = new WidgetAppLogo(this);
    col->addWidget(logo, 0, Qt::AlignHCenter);
    col->addWidget(phone_auth::accentBar(this), 0, Qt::AlignHCenter);
    m_heading = phone_auth::heading(QStringLiteral("otpLoginHeading"), this);
    col->addWidget(m_heading);
    m_line = phone_auth::subline(this);
    col->addWidget(m_line);
    col->addSpacing(8);

    QVBoxLayout* ccol = nullptr;
    // formCard creates the layout together with the card and returns it through the last argument,
    // so ccol is usable only after this call.
    QFrame* card = phone_auth::formCard(QStringLiteral("otpLoginForm"), this, &ccol);
    m_phone = AuthScreens::createMobileField(QString(), card);
    m_phone->setObjectName(QStringLiteral("phoneField"));
    ccol->addWidget(m_phone);
    m_send = new CustomButton(QString(), [this] { sendOtp(); }, card, 50);
    m_send->setObjectName(QStringLiteral("sendOtpButton"));
    ccol->addWidget(m_send);
    auto* signUpRow = new QHBoxLayout();
    signUpRow->setSpacing(0);
    signUpRow->addStretch(1);
    m_noAccount = new QLabel(card);
    m_noAccount->setStyleSheet(QStringLiteral("border: none;"));
    signUpRow->addWidget(m_noAccount);
    m_signUp = phone_auth::linkButton("signUpLink", card);
    signUpRow->addWidget(m_signUp);
    signUpRow->addStretch(1);
    ccol->addLayout(signUpRow);
    col->addWidget(card);
    col->addStretch(1);

    connect(m_signUp, &QPushButton::clicked, this, [this] {
        Utils::logAnalyticsEvent(QStringLiteral("signup_click"));
        if (Navigator* nav = Navigator::of(this))
            nav->pushNamed(QStringLiteral("/registration"));
    });
    // The connection is made after m_send exists, since render touches the button on every change.
    connect(m_cubit.get(), &CubitBase::changed, this, &OTPLoginCard::render);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &OTPLoginCard::retranslateUi);
    retranslateUi();
}

void OTPLoginCard::retranslateUi()
{
    m_heading->setText(loc("pmnLoginToManage"));
    m_line->setText(loc("pmnEnterPhoneToLogin"));
    m_phone->setLabel(loc("authEnterPhoneNumber"));
    m_send->setText(loc("authSendOtp"));
    m_noAccount->setText(loc("authDontHaveAccount"));
    m_signUp->setText(loc("authSignUp"));
}

void OTPLoginCard::sendOtp()
{
    // A second press while the first request runs does nothing.
    if (std::holds_alternative<AuthLoading>(m_cubit->state()))
        return;
    // A number that fails the field's validator ends the attempt here, before m_mobile or the
    // cubit is touched.
    if (!m_phone->validate())
        return;
    // Kept before the request so that render can pass on the number that was submitted, not
    // whatever the field holds by then.
    m_mobile = m_phone->text().trimmed();
    m_cubit->loginRequest(m_mobile);
}

void OTPLoginCard::render()
{
    const bool loading = std::holds_alternative<AuthLoading>(m_cubit->state());
    // Enabled in every state except AuthLoading, so the button comes back after a failure and the
    // user can try again.
    m_send->setEnabled(!loading);
    if (!std::holds_alternative<AuthOtpSent>(m_cubit->state()))
        return;
    if (Navigator* nav = Navigator::of(this))
        nav->pushNamed(QStringLiteral("/otp_verify"), QVariantMap{{QStringLiteral("mobile"), m_mobile}});
}

OTPLoginScreen::OTPLoginScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("otpLoginScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; the backdrop puts it into its layout, which gives it a parent and
    // thereby an owner.
    m_card = new OTPLoginCard();
    col->addWidget(new PhoneAuthBackdrop(m_card, this));
}
