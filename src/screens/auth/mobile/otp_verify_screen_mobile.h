#pragma once

#include "cubit/auth/auth_cubit.h"

#include <QWidget>

#include <optional>

class BackButtonRow;
class OTPViewForm;
class QLabel;

// The phone layout of "/otp_verify": over the phone sign-in backdrop, the back arrow, the logo,
// "Verify your number", the line naming where the code went, and the code form in a white card
// as wide as the screen allows.
class OtpVerifyScreenMobile : public QWidget {
    Q_OBJECT
public:
    OtpVerifyScreenMobile(AuthCubit* cubit, const std::optional<QString>& mobile, bool isForgotPasscode, bool isSignup,
                          QWidget* parent = nullptr);

    OTPViewForm* form() const { return m_form; }

private:
    void retranslateUi();

    QLabel* m_title;
    QLabel* m_subtitle;
    OTPViewForm* m_form;
};
