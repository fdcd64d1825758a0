/*
 * Takes a mobile number, asks the cubit for a code and moves on to the verification route once the
 * code has been sent. A press runs requestOtp, which validates, remembers the number and starts
 * the request; the cubit's change signal then brings control to render, which navigates.
 * LoginScreen is a thin shell that puts either this desktop form or the phone screen into itself.
 */
#include "screens/auth/login_screen.h"

#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "platform/layout_mode.h"
#include "screens/auth/left_bar.h"
#include "screens/auth/mobile/otp_login_screen.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

// The cubit is created before the body runs because the connections below need it. It gets this
// widget as the place for its wipe dialog.
LoginScreenDesktop::LoginScreenDesktop(QWidget* parent)
    : QWidget(parent)
    , m_cubit(AuthScreens::createAuthCubit(this))
{
    setObjectName(QStringLiteral("loginScreenDesktop"));
    auto* row = bareLayout<QHBoxLayout>(this, 0);
    row->addWidget(new LeftBar(this), 1);

    auto* right = new QWidget(this);
    auto* outer = new QVBoxLayout(right);
    outer->addStretch(1);
    auto* form = new QWidget(right);
    form->setFixedWidth(400);
    auto* col = bareLayout<QVBoxLayout>(form, 12);
    m_title = new QLabel(form);
    m_title->setObjectName(QStringLiteral("loginTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size:28px; font-weight:700;"));
    col->addWidget(m_title);
    auto* signUpRow = new QHBoxLayout;
    signUpRow->setSpacing(0);
    m_noAccount = new QLabel(form);
    signUpRow->addWidget(m_noAccount);
    m_signUp = new QPushButton(form);
    m_signUp->setObjectName(QStringLiteral("signUpLink"));
    m_signUp->setFlat(true);
    m_signUp->setCursor(Qt::PointingHandCursor);
    m_signUp->setStyleSheet(QStringLiteral("QPushButton{border:none; color:%1; text-decoration:underline; font-weight:600; padding:0;}")
                                .arg(AppColors::primaryBlue.name()));
    signUpRow->addWidget(m_signUp);
    signUpRow->addStretch(1);
    col->addLayout(signUpRow);
    col->addSpacing(8);
    // The label is empty at first, like the other texts; retranslateUi at the end of the
    // constructor fills them all, so it must run after the widgets exist.
    m_phone = AuthScreens::createMobileField(QString(), form);
    m_phone->setObjectName(QStringLiteral("phoneField"));
    col->addWidget(m_phone);
    m_request = new CustomButton(QString(), [this] { requestOtp(); }, form, 50);
    m_request->setObjectName(QStringLiteral("requestOtpButton"));
    col->addWidget(m_request);
    outer->addWidget(form, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    row->addWidget(right, 1);

    // The navigator is looked up at the time of the click, and without one the click does nothing.
    connect(m_signUp, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->pushNamed(QStringLiteral("/registration"));
    });
    connect(m_cubit.get(), &CubitBase::changed, this, &LoginScreenDesktop::render);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &LoginScreenDesktop::retranslateUi);
    retranslateUi();
}

LoginScreenDesktop::~LoginScreenDesktop()
{
}

void LoginScreenDesktop::retranslateUi()
{
    m_title->setText(loc("authLoginTitle"));
    m_noAccount->setText(loc("authDontHaveAccount"));
    m_signUp->setText(loc("authSignUp"));
    m_phone->setLabel(loc("authEnterPhoneNumber"));
    m_request->setText(loc("authRequestOtp"));
}

void LoginScreenDesktop::requestOtp()
{
    if (!m_phone->validate())
        return;
    // The number is stored before the request starts because render reads it when the answer
    // arrives. It is therefore the number the request was made for, even if the field has been
    // edited since.
    m_mobile = m_phone->text().trimmed();
    m_cubit->loginRequest(m_mobile);
}

// Runs on every change of the cubit but acts on AuthOtpSent alone; in the other states the form
// stays as it is.
void LoginScreenDesktop::render()
{
    if (!std::holds_alternative<AuthOtpSent>(m_cubit->state()))
        return;
    if (Navigator* nav = Navigator::of(this))
        nav->pushNamed(QStringLiteral("/otp_verify"), QVariantMap{{QStringLiteral("mobile"), m_mobile}});
}

LoginScreen::LoginScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The layout is chosen once, at construction. A later change of the layout mode does not
    // rebuild this widget.
    if (LayoutMode::instance().isPhone())
        col->addWidget(new OTPLoginScreen(this));
    else
        col->addWidget(new LoginScreenDesktop(this));
}
