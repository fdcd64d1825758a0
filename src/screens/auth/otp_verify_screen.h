#pragma once

#include "cubit/auth/auth_cubit.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CustomButton;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The code entry: six digits, "Verify" (inactive while a request runs), the resend line with its
// 60-second countdown and the "Syncing data..." dialog that stays up through the sign-in.
class OTPViewForm : public QWidget {
    Q_OBJECT
public:
    OTPViewForm(AuthCubit* cubit, QString mobile, bool isForgotPasscode, bool isSignup, QWidget* parent = nullptr);
    ~OTPViewForm() override;

    int secondsLeft() const { return m_secondsLeft; }
    bool resendAllowed() const { return m_resendAllowed; }
    bool loadingDialogShown() const { return m_loadingShown; }
    // The phone layout: the form takes the card's width and its resend link a finger's size.
    void setTouchSized();

protected:
    // The code is what the user types next: its field takes the focus as the page shows.
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    std::optional<QString> validationError() const;
    void validate();
    void startCountdown();
    void tick();
    void resendOtp();
    void verify();
    void showLoadingDialog();
    void dismissLoadingDialog();
    void render();
    void updateResendLine();

    AuthCubit* m_cubit;
    QString m_mobile;
    bool m_isForgotPasscode;
    bool m_isSignup;
    QLineEdit* m_code;
    QLabel* m_error;
    CustomButton* m_verify;
    QLabel* m_resendPrefix;
    QPushButton* m_resend;
    QTimer* m_timer;
    int m_secondsLeft = 0;
    bool m_resendAllowed = true;
    bool m_loadingShown = false;
    QPointer<ModalOverlay> m_loading;
};

// The desktop layout: the left panel, the back row, the title and the form.
class OtpVerifyScreenDesktop : public QWidget {
    Q_OBJECT
public:
    OtpVerifyScreenDesktop(AuthCubit* cubit, const std::optional<QString>& mobile, bool isForgotPasscode, bool isSignup,
                           QWidget* parent = nullptr);

private:
    void retranslateUi();

    QLabel* m_title;
    QLabel* m_subtitle;
};

// "/otp_verify": verifies the code sent to `mobile` (an empty number when absent). A sign-in ends on
// "/dashboard" with nothing below it; the forgotten-passcode road closes this screen with true.
class OTPVerifyScreen : public QWidget {
    Q_OBJECT
public:
    OTPVerifyScreen(std::optional<QString> mobile, bool isForgotPasscode, bool isSignup, QWidget* parent = nullptr);
    ~OTPVerifyScreen() override;

    AuthCubit* cubit() const { return m_cubit.get(); }

private:
    AuthCubitPtr m_cubit;
};
