#pragma once

#include "cubit/auth/auth_cubit.h"
#include "cubit/passcode/passcode_cubit.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CustomButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The passcode field of the gate: four digits shown as "●", validated as typed; "Submit" checks it.
class PinEntryForm : public QWidget {
    Q_OBJECT
public:
    PinEntryForm(PasscodeCubit* cubit, QWidget* parent = nullptr);
    std::optional<QString> validationError() const;

private:
    void validate();
    void submit();

    PasscodeCubit* m_cubit;
    QLineEdit* m_pin;
    QLabel* m_error;
    CustomButton* m_submit;
};

// The mobile-number form of the forgotten-passcode dialog; hands a valid number to `onSubmit`.
class ForgotPasscodeForm : public QWidget {
    Q_OBJECT
public:
    ForgotPasscodeForm(std::function<void(const QString&)> onSubmit, QWidget* parent = nullptr);
    static std::optional<QString> validateMobile(const QString& text);

private:
    void submit();

    std::function<void(const QString&)> m_onSubmit;
    QLineEdit* m_mobile;
    QLabel* m_error;
};

// The page inside the passcode dialog: the passcode form, "Forgot Passcode?" (proves the signed-in
// user's own number with a one-time code and sets a new passcode) and the fingerprint button where
// the platform offers it. Calls `done(true)` once the user has passed; never `done(false)`.
class PinEntryScreen : public QWidget {
    Q_OBJECT
public:
    explicit PinEntryScreen(std::function<void(bool)> done, QWidget* parent = nullptr);
    ~PinEntryScreen() override;

private:
    void render();
    void showForgotPinDialog();
    QCoro::Task<void> forgotPasscode(QString mobile);
    QCoro::Task<void> showPinSetup();

    std::function<void(bool)> m_done;
    std::unique_ptr<PasscodeCubit> m_cubit;
    AuthCubitPtr m_authCubit;
    bool m_finished = false;
};
