#pragma once

#include "cubit/auth/auth_cubit.h"

#include <QWidget>

#include <memory>

class CommonTextField;
class CustomButton;
class QLabel;
class QPushButton;

// The desktop sign-in: the left panel, and on the right the number field and "Request OTP".
// A sent code opens "/otp_verify" with the number; failures were already shown by the state holder.
class LoginScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreenDesktop(QWidget* parent = nullptr);
    ~LoginScreenDesktop() override;

    AuthCubit* cubit() const { return m_cubit.get(); }

private:
    void retranslateUi();
    void requestOtp();
    void render();

    AuthCubitPtr m_cubit;
    QLabel* m_title;
    QLabel* m_noAccount;
    QPushButton* m_signUp;
    CommonTextField* m_phone;
    CustomButton* m_request;
    QString m_mobile;
};

// "/login": the sign-in screen in the layout in use.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);
};
