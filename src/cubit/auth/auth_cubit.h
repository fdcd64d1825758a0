#pragma once

#include "cubit/auth/auth_state.h"
#include "cubit/cubit.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

class ApiClient;
class AppDatabase;
class AuthRepository;
class CompanyRepository;
class SettingsRepository;
class StaffPermissionService;
struct HttpResponse;
class UserRepository;
struct WarehouseModel;
class AuthCubit;

// Releases a sign-in state holder held by a screen (see AuthCubit::release).
struct AuthCubitRelease {
    void operator()(class AuthCubit* cubit) const;
};

// The state holder of the sign-in screens: sends and re-sends the one-time code, offers to wipe
// another user's local data, verifies the code, stores the signed-in company, user and warehouse,
// saves the session, runs the pulls and publishes AuthSuccess; also deletes the account. Every
// operation publishes AuthLoading first and ends in one result state; no operation throws (a
// failure of any step, a missing answer included, ends in AuthFailure with its text).
class AuthCubit : public Cubit<AuthState> {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<ApiClient> api;
        std::shared_ptr<AuthRepository> authRepository;
        std::shared_ptr<UserRepository> userRepository;
        std::shared_ptr<CompanyRepository> companyRepository;
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<StaffPermissionService> permissions; // may be null
        std::shared_ptr<SettingsRepository> settings; // may be null: the settings are then written to a fresh store
        // Stores the company's default warehouse of the sign-in answer.
        std::function<void(const WarehouseModel&)> upsertWarehouse;
    };
    // Asks the user whether the local data of another mobile number may be deleted; true to go on.
    using ConfirmWipe = std::function<QCoro::Task<bool>()>;

    explicit AuthCubit(Dependencies dependencies, QObject* parent = nullptr);

    // Closes the state holder and deletes it now, or once its running operations have ended (a
    // screen that goes away must not delete a holder whose request is still on its way).
    void release();

    // The screen's wipe confirmation; without one a wipe is never confirmed.
    void setConfirmWipe(ConfirmWipe confirm) { m_confirmWipe = std::move(confirm); }

    // Asks for a code ("/auth/login"; resendOtp: "/auth/resend-otp"). AuthOtpSent only when the
    // server answers 2xx with the envelope's `status` true; anything else is AuthFailure with the
    // server's refusal message, or "Failed to send OTP.".
    QCoro::Task<void> loginRequest(QString mobile);
    // True when signing in with this number may go on: no local user, a local user with this
    // number, or the user confirmed the wipe of the other user's data (done before answering).
    QCoro::Task<bool> checkUserExists(QString mobile);
    QCoro::Task<void> resendOtp(QString mobile);
    QCoro::Task<void> loginWithMobile(QString mobile, QString otp, bool isForgotPasscode);
    QCoro::Task<void> deleteAccountAPI();

    // Stores what a successful "/auth/validate-otp" answered (company, user, warehouse, session).
    // Throws on a malformed answer or a failing store; the caller reports it.
    void storeSignIn(const nlohmann::ordered_json& data);

    // Installs the reference-data and company-data pulls run after a sign-in (the application
    // installs them; without one the sign-in runs no pull). Empty removes it.
    static void setPullRunner(std::function<QCoro::Task<void>()> runner);

private:
    // Asks the server for a code through `send` (named `step` in the log) and moves to AuthOtpSent or
    // AuthFailure. The first ask also shows the server's refusal and logs its answer.
    QCoro::Task<void> askForCode(std::function<QCoro::Task<HttpResponse>()> send, QString step, bool firstAsk);
    QCoro::Task<void> runPulls();
    void wipeForDifferentUser(const QString& incomingUserId);
    void forgetPreviousUsersPasscode();

    struct Running {
        explicit Running(AuthCubit* c);
        ~Running();
        AuthCubit* cubit;
    };

    Dependencies m_deps;
    ConfirmWipe m_confirmWipe;
    int m_running = 0;
    bool m_released = false;
};

using AuthCubitPtr = std::unique_ptr<AuthCubit, AuthCubitRelease>;
