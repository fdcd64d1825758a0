/*
 * Lays out code verification for a phone and leaves the work to OTPViewForm. The content column is
 * built first and then handed to PhoneAuthBackdrop, which makes it scroll. Only the title and
 * subtitle are translated here, as the form listens for language changes itself.
 */
#include "screens/auth/mobile/otp_verify_screen_mobile.h"

#include "generated/app_localizations.h"
#include "screens/auth/mobile/phone_auth_parts.h"
#include "screens/auth/otp_verify_screen.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/widget_app_logo.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The cubit is borrowed: it is passed to the form and must stay valid while the form can still
// react to it.
OtpVerifyScreenMobile::OtpVerifyScreenMobile(AuthCubit* cubit, const std::optional<QString>& mobile, bool isForgotPasscode,
                                             bool isSignup, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("otpVerifyScreenMobile"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 8, 16, 24);
    col->setSpacing(12);
    auto* back = new BackButtonRow({}, nullptr, std::nullopt, content);
    back->backButton()->setObjectName(QStringLiteral("otpBack"));
    back->backButton()->setMinimumSize(48, 48);
    col->addWidget(back, 0, Qt::AlignLeft);
    col->addWidget(new WidgetAppLogo(content), 0, Qt::AlignHCenter);
    col->addWidget(phone_auth::accentBar(content), 0, Qt::AlignHCenter);
    m_title = phone_auth::heading(QStringLiteral("otpTitle"), content);
    col->addWidget(m_title);
    m_subtitle = phone_auth::subline(content);
    m_subtitle->setObjectName(QStringLiteral("otpSubtitle"));
    col->addWidget(m_subtitle);
    col->addSpacing(8);
    QVBoxLayout* cardCol = nullptr;
    QFrame* card = phone_auth::formCard(QStringLiteral("otpVerifyCard"), content, &cardCol);
    // A missing number reaches the form as an empty string.
    m_form = new OTPViewForm(cubit, mobile.value_or(QString()), isForgotPasscode, isSignup, card);
    // Lifts the form's fixed width of 400 so that it follows the card. With the content limited to
    // 520, two margins of 16 on the column and two on the card leave it at most 456.
    m_form->setTouchSized();
    cardCol->addWidget(m_form);
    col->addWidget(card);
    col->addStretch(1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new PhoneAuthBackdrop(content, this));
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &OtpVerifyScreenMobile::retranslateUi);
    retranslateUi();
}

void OtpVerifyScreenMobile::retranslateUi()
{
    m_title->setText(loc("authVerifyYourNumber"));
    m_subtitle->setText(loc("authWeSentCode"));
}
