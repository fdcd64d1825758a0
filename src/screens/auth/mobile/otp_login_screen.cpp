#include "screens/auth/mobile/otp_login_screen.h"

#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/auth/auth_screen_support.h"
#include "theme/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/widget_app_logo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantMap>

OTPLoginCard::OTPLoginCard(QWidget* parent)
    : QWidget(parent)
    , m_cubit(AuthScreens::createAuthCubit(this))
{
    setObjectName(QStringLiteral("otpLoginCard"));
    Utils::logAnalyticsEvent(QStringLiteral("login_screen_view"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 40, 24, 24);
    col->setSpacing(12);
    auto* logo = new WidgetAppLogo(this);
    col->addWidget(logo, 0, Qt::AlignHCenter);
    auto* bar = new QFrame(this);
    bar->setFixedSize(48, 4);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(AppColors::primaryBlue.name()));
    col->addWidget(bar, 0, Qt::AlignHCenter);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("otpLoginHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    m_heading->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 700; color: %1;").arg(AppColors::textDark.name()));
    col->addWidget(m_heading);
    m_line = new QLabel(this);
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    m_line->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
    col->addWidget(m_line);
    col->addSpacing(8);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("otpLoginForm"));
    card->setStyleSheet(QStringLiteral("#otpLoginForm { background: white; border-radius: 16px; border: 1px solid %1; }").arg(AppColors::border.name()));
    auto* ccol = new QVBoxLayout(card);
    ccol->setContentsMargins(16, 20, 16, 16);
    ccol->setSpacing(14);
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
    m_signUp = new QPushButton(card);
    m_signUp->setObjectName(QStringLiteral("signUpLink"));
    m_signUp->setFlat(true);
    m_signUp->setCursor(Qt::PointingHandCursor);
    m_signUp->setStyleSheet(QStringLiteral("QPushButton{border:none; color:%1; font-weight:600; padding:0;}").arg(AppColors::primaryBlue.name()));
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
    if (!m_phone->validate())
        return;
    m_mobile = m_phone->text().trimmed();
    m_cubit->loginRequest(m_mobile);
}

void OTPLoginCard::render()
{
    const bool loading = std::holds_alternative<AuthLoading>(m_cubit->state());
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
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_card = new OTPLoginCard(scroll);
    m_card->setMaximumWidth(520);
    auto* holder = new QWidget(scroll);
    auto* hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(m_card);
    scroll->setWidget(holder);
    col->addWidget(scroll);
}

void OTPLoginScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xEE, 0xF4, 0xFF));
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
    QColor soft = AppColors::primaryBlue;
    soft.setAlphaF(0.07);
    p.setPen(Qt::NoPen);
    p.setBrush(soft);
    p.drawEllipse(QPointF(width() - 40, 60), 110, 110);
    p.drawEllipse(QPointF(30, height() - 80), 90, 90);
    QColor ring = AppColors::primaryBlue;
    ring.setAlphaF(0.15);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, 2));
    p.drawEllipse(QPointF(60, 180), 35, 35);
}
