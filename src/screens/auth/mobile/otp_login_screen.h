#pragma once

#include "cubit/auth/auth_cubit.h"

#include <QWidget>

class CommonTextField;
class CustomButton;
class QLabel;
class QPushButton;

// The phone sign-in card: the logo, the heading, the number field, "Send OTP" (without effect
// while a request runs) and the sign-up line. A sent code opens "/otp_verify" with the number.
class OTPLoginCard : public QWidget {
    Q_OBJECT
public:
    explicit OTPLoginCard(QWidget* parent = nullptr);

    AuthCubit* cubit() const { return m_cubit.get(); }
    CommonTextField* phoneField() const { return m_phone; }
    CustomButton* sendButton() const { return m_send; }
    void sendOtp();

private:
    void retranslateUi();
    void render();

    AuthCubitPtr m_cubit;
    QLabel* m_heading;
    QLabel* m_line;
    CommonTextField* m_phone;
    CustomButton* m_send;
    QLabel* m_noAccount;
    QPushButton* m_signUp;
    QString m_mobile;
};

// The phone layout of the sign-in screen: the card over the phone sign-in backdrop.
class OTPLoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit OTPLoginScreen(QWidget* parent = nullptr);
    OTPLoginCard* card() const { return m_card; }

private:
    OTPLoginCard* m_card;
};
