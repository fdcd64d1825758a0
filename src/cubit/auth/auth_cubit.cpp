/*
 * Runs the sign-in by mobile number and one-time code, and the deletion of the account.
 * loginRequest first settles with checkUserExists whether another user's local data may be wiped,
 * then asks for a code; loginWithMobile checks the code, stores user, company and session through
 * storeSignIn, runs the data pulls and only then publishes AuthSuccess. Failures end as
 * AuthFailure or as a message through UiHost. The public coroutines hold a Running object, whose
 * count lets release() put off the destruction until the last one has ended.
 */
#include "cubit/auth/auth_cubit.h"

#include "repositories/settings_repository.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "api/auth_repository.h"
#include "api/log_redaction.h"
#include "db/app_database.h"
#include "db/database_maintenance.h"
#include "repositories/company_repository.h"
#include "repositories/local_activity_log_repository.h"
#include "repositories/settings_repository.h"
#include "repositories/user_repository.h"
#include "generated/app_localizations.h"
#include "models/auth/auth_json.h"
#include "models/auth/user_model.h"
#include "models/company_model.h"
#include "models/warehouse_model.h"
#include "platform/ui_host.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "platform/logger/logger.h"


#include <chrono>
#include <exception>

namespace {

using json = nlohmann::ordered_json;

// Absent for a body that is no object and for a missing or null message, so callers can put their
// own text in with value_or.
std::optional<QString> messageOf(const json& body)
{
    if (!body.is_object())
        return std::nullopt;
    const auto it = body.find("message");
    if (it == body.end() || it->is_null())
        return std::nullopt;
    return jsonValueText(*it);
}

// The server took the request for a code: a 2xx answer whose envelope says `status` true. An
// HTML page, an empty or cut-off body, or an envelope without a clear true is no code sent.
bool codeSent(const HttpResponse& response)
{
    if (response.statusCode < 200 || response.statusCode > 299)
        return false;
    const json body = response.jsonObject();
    const auto status = body.find("status");
    // Only a JSON boolean counts; a status of 1 or the text "true" is not taken as success.
    return status != body.end() && status->is_boolean() && status->get<bool>();
}

// The reason to show when no code was sent: the server's message when it refused outright (an
// HTTP error, or an envelope with `status` false), else none.
std::optional<QString> refusalMessage(const HttpResponse& response)
{
    const json body = response.jsonObject();
    // A 2xx answer without a boolean status is no clear refusal, so its message is withheld and
    // the caller's own text is shown. The same body under HTTP 500 does give its message.
    if (response.statusCode >= 200 && response.statusCode <= 299) {
        const auto status = body.find("status");
        if (status == body.end() || !status->is_boolean())
            return std::nullopt;
    }
    return messageOf(body);
}

QString logText(const json& value)
{
    return redactedBodyForLog(QByteArray::fromStdString(value.dump()));
}

// The sign-in company object as CompanyModel::fromMap reads it: date texts become date-times.
QVariantMap companyMap(const json& company)
{
    QVariantMap map;
    for (auto it = company.begin(); it != company.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const json& v = it.value();
        // The order of the tests matters: is_number() is also true for integers, so the integer
        // test comes before it and 7 becomes a qint64 while 7.5 becomes a double. A null keeps its
        // key with an empty QVariant, and a nested object or array is stored as its JSON text.
        if (v.is_null())
            map.insert(key, QVariant());
        else if (v.is_string()) {
            const QString text = QString::fromStdString(v.get<std::string>());
            if (key == QLatin1String("created_at") || key == QLatin1String("updated_at") || key == QLatin1String("deleted_at")) {
                const auto at = AuthJson::parseIso8601(text);
                // The throw reaches loginWithMobile, which publishes it as a failure. It happens
                // before the company and user rows are written.
                if (!at)
                    throw ModelParseError("The company's " + it.key() + " is not a date-time");
                map.insert(key, *at);
            } else {
                map.insert(key, text);
            }
        } else if (v.is_boolean())
            map.insert(key, v.get<bool>());
        else if (v.is_number_integer())
            map.insert(key, qint64(v.get<std::int64_t>()));
        else if (v.is_number())
            map.insert(key, v.get<double>());
        else
            map.insert(key, QString::fromStdString(v.dump()));
    }
    return map;
}

// One runner shared by all AuthCubit objects, created empty on first use. It is returned by
// reference so that setPullRunner can assign it.
std::function<QCoro::Task<void>()>& pullRunner()
{
    static std::function<QCoro::Task<void>()> runner;
    return runner;
}

} // namespace

AuthCubit::AuthCubit(Dependencies dependencies, QObject* parent)
    : Cubit<AuthState>(AuthInitial{}, parent)
    , m_deps(std::move(dependencies))
{
}

// Goes through release() instead of deleting, so a cubit whose coroutine is still waiting outlives
// its owner's pointer.
void AuthCubitRelease::operator()(AuthCubit* cubit) const
{
    if (cubit)
        cubit->release();
}

// Counts one coroutine that uses the cubit. Calls nest: loginRequest waiting for checkUserExists
// makes the count 2, and only the outer one brings it back to 0.
AuthCubit::Running::Running(AuthCubit* c)
    : cubit(c)
{
    ++cubit->m_running;
}

AuthCubit::Running::~Running()
{
    // Deletion is left to the event loop because this destructor runs while the coroutine, a
    // member function of the cubit, is still finishing.
    if (--cubit->m_running == 0 && cubit->m_released)
        cubit->deleteLater();
}

// Closes the cubit at once but frees it only when no coroutine runs; otherwise the last Running
// sees m_released and does it. After this call the caller must not touch the cubit.
void AuthCubit::release()
{
    close();
    m_released = true;
    if (m_running == 0)
        delete this;
}

// True means that the sign-in may go on, not that the user exists. An empty user table or a known
// number passes at once; a number unknown to a table with users needs a confirmed wipe first.
// Every false leaves the state unchanged.
QCoro::Task<bool> AuthCubit::checkUserExists(QString mobile)
{
    Running running(this);
    try {
        const bool known = m_deps.userRepository->existsByPhone(mobile);
        const bool anyUsers = !m_deps.userRepository->getAllUsers().empty();
        if (!anyUsers || known)
            co_return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Auth] checkUserExists failed: ") + QString::fromUtf8(e.what()));
        UiHost::instance().showError(QString::fromUtf8(e.what()));
        co_return false;
    }
    // Without a way to ask, the answer is no and the local data stays.
    if (!m_confirmWipe)
        co_return false;
    const bool confirmed = co_await m_confirmWipe();
    if (!confirmed)
        co_return false;
    loggerDavuveZaz().info(QStringLiteral("[Auth] checkUserExists onDelete data clear"));
    try {
        // Another user's unsent activity and conflicts must not be uploaded under this user's token.
        DatabaseMaintenance::clearAllDataForDifferentUser(*m_deps.database);
        // Comes after the wipe, so a wipe that throws leaves the passcode setting as it was.
        forgetPreviousUsersPasscode();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Auth] checkUserExists wipe failed: ") + QString::fromUtf8(e.what()));
        UiHost::instance().showError(QString::fromUtf8(e.what()));
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> AuthCubit::loginRequest(QString mobile)
{
    Running running(this);
    const bool mayGoOn = co_await checkUserExists(mobile);
    if (!mayGoOn)
        co_return;
    // The lambda owns its copy of the number, and askForCode takes the function by value, so both
    // last as long as the request does.
    auto asking = askForCode([this, mobile] { return m_deps.authRepository->sendOtp(mobile); }, QStringLiteral("loginRequest"), true);
    co_await std::move(asking);
}

QCoro::Task<void> AuthCubit::resendOtp(QString mobile)
{
    Running running(this);
    auto asking = askForCode([this, mobile] { return m_deps.authRepository->resendOtp(mobile); }, QStringLiteral("resendOtp"), false);
    co_await std::move(asking);
}

// Shared by the first request and the repeat. With firstAsk a refusal is also shown through UiHost
// and logged in more detail; a repeat reports it through AuthFailure alone. It holds no Running of
// its own and relies on its callers, which wait for it.
QCoro::Task<void> AuthCubit::askForCode(std::function<QCoro::Task<HttpResponse>()> send, QString step, bool firstAsk)
{
    emitState(AuthLoading{});
    try {
        auto sending = send();
        const HttpResponse response = co_await std::move(sending);
        const json body = response.jsonObject();
        if (codeSent(response)) {
            if (auto message = messageOf(body))
                UiHost::instance().showSuccess(*message);
            emitState(AuthOtpSent{});
            co_return;
        }
        loggerDavuveZaz().warning(QStringLiteral("[Auth] %1: no code was sent (HTTP %2)").arg(step).arg(response.statusCode));
        const auto message = refusalMessage(response);
        if (firstAsk) {
            loggerDavuveZaz().debug(QStringLiteral("[Auth] loginRequest response.data: ") + logText(body));
            if (message)
                UiHost::instance().showError(*message);
        }
        emitState(AuthFailure{message.value_or(loc("authFailedToSendOtp"))});
    } catch (const std::exception& e) {
        if (firstAsk)
            loggerDavuveZaz().error(QStringLiteral("[Auth] loginRequest failed: ") + QString::fromUtf8(e.what()));
        emitState(AuthFailure{QString::fromUtf8(e.what())});
    }
}

QCoro::Task<void> AuthCubit::loginWithMobile(QString mobile, QString otp, bool isForgotPasscode)
{
    Running running(this);
    emitState(AuthLoading{});
    // Has its own try block so that a failure to clear the old permissions is only a warning and
    // the login goes on.
    try {
        if (m_deps.permissions) {
            m_deps.permissions->clear();
            loggerDavuveZaz().info(QStringLiteral("[Auth] Cleared previous user permissions before login"));
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Auth] Error clearing permissions: ") + QString::fromUtf8(e.what()));
    }
    try {
        const ApiResponse response = co_await m_deps.authRepository->loginRequest(mobile, otp);
        loggerDavuveZaz().info(QStringLiteral("[Auth] otpVerify isSuccess: ") + (response.status ? QStringLiteral("true") : QStringLiteral("false")));
        if (!response.status) {
            loggerDavuveZaz().debug(QStringLiteral("[Auth] loginWithMobile response.data: ") + logText(response.data));
            const QString message = response.message.value_or(QString());
            if (!message.isEmpty())
                UiHost::instance().showError(message);
            emitState(AuthFailure{response.message ? message : QStringLiteral("Login failed")});
            co_return;
        }
        // For a forgotten passcode the verified code is all that is needed: no rows or session are
        // stored and no pulls run.
        if (isForgotPasscode) {
            emitState(AuthPasscodeVerified{});
            co_return;
        }
        const json& data = response.data;
        // Each test guards the next: operator[] on a const JSON object requires the key to exist,
        // so contains() has to come before it, and is_object() before both.
        if (!data.is_object() || !data.contains("user") || !data.contains("company") || !data["user"].is_object()
            || !data["company"].is_object() || !data.contains("access_token") || !data["access_token"].is_string()
            || data["access_token"].get<std::string>().empty()) {
            // Reporting success without a stored session would leave the user signed in to nothing.
            loggerDavuveZaz().error(QStringLiteral("[Auth] loginWithMobile: the answer lacks the token, user or company"));
            UiHost::instance().showError(QStringLiteral("Login failed"));
            emitState(AuthFailure{QStringLiteral("Login failed")});
            co_return;
        }
        // The session is stored before the pulls start. Success is published after them, so its
        // listeners find whatever the pulls brought in.
        storeSignIn(data);
        co_await runPulls();
        emitState(AuthSuccess{QString::fromStdString(data["access_token"].get<std::string>())});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Auth] loginWithMobile failed: ") + QString::fromUtf8(e.what()));
        UiHost::instance().showError(QString::fromUtf8(e.what()));
        emitState(AuthFailure{QString::fromUtf8(e.what())});
    }
}

// The passcode was the previous user's (its digest went with their user row): left switched on,
// the gate would ask the new user for a passcode they never set.
void AuthCubit::forgetPreviousUsersPasscode()
{
    const std::shared_ptr<SettingsRepository> settings = m_deps.settings ? m_deps.settings : std::make_shared<SettingsRepository>();
    settings->updatePasscodeEnabled(false);
}

// Second check, by the server's user id, where checkUserExists went by phone number. A user
// already stored under this id keeps all data; otherwise other users' rows cause a wipe without a
// question.
void AuthCubit::wipeForDifferentUser(const QString& incomingUserId)
{
    AppDatabase& db = *m_deps.database;
    if (m_deps.userRepository->getUserById(incomingUserId))
        return;
    const bool otherUsers = !m_deps.userRepository->getAllUsers().empty();
    // Checked apart from the user table, because activity rows of another user are reason enough
    // for a wipe even when no user row is left.
    const bool otherActivity = LocalActivityLogRepository(db).hasRowsOfOtherUsers(incomingUserId);
    if (otherUsers || otherActivity) {
        loggerDavuveZaz().info(QStringLiteral("[Auth] Local data belongs to a previous user; clearing it before sign-in"));
        DatabaseMaintenance::clearAllDataForDifferentUser(db);
        forgetPreviousUsersPasscode();
    }
}

// Turns the server's answer into local rows and a session. It works on copies of the company and
// user objects, since keys are added to them and the answer itself is const.
void AuthCubit::storeSignIn(const json& data)
{
    json company = data["company"];
    json user = data["user"];
    const QString userId = AuthJson::requiredText(user, "id");
    wipeForDifferentUser(userId);

    // The user model is read from this adjusted object; a key the server left out becomes null
    // instead of raising an error here.
    user["phone"] = user.value("phone_no", json(nullptr));
    user["company_id"] = company.value("id", json(nullptr));
    std::optional<QString> businessCategoryId;
    if (data.contains("business_category") && data["business_category"].is_object()) {
        businessCategoryId = AuthJson::optionalText(data["business_category"], "id");
        if (businessCategoryId) {
            user["business_category_id"] = businessCategoryId->toStdString();
            company["business_category_id"] = businessCategoryId->toStdString();
        }
    }

    // All models are built before the transaction starts, so an answer that cannot be parsed
    // writes none of these rows.
    CompanyModel companyModel = CompanyModel::fromMap(companyMap(company));
    // Set again on both models, so they hold the id from business_category, or none when that
    // object is missing, whatever the company object said.
    companyModel.businessCategoryId = businessCategoryId;
    const QString companyId = companyModel.id.value_or(QString());
    UserModel userModel = UserModel::fromMap(user);
    userModel.companyId = companyId;
    userModel.businessCategoryId = businessCategoryId;
    std::optional<WarehouseModel> warehouse;
    if (data.contains("warehouse") && data["warehouse"].is_object())
        warehouse = WarehouseModel::fromJson(data["warehouse"]);

    // The company first: users.company_id refers to it.
    m_deps.database->transaction([&] {
        m_deps.companyRepository->upsert(companyModel);
        m_deps.userRepository->upsertUser(userModel);
        if (warehouse && m_deps.upsertWarehouse)
            m_deps.upsertWarehouse(*warehouse);
    });
    // theme3 stays only with a dairy company. A device that had it selected and now signs in to
    // another kind of company falls back to theme1.
    if (!m_deps.companyRepository->isDairyIndustry(companyId).first && SessionManager::getRegularPdfTheme() == QStringLiteral("theme3"))
        SessionManager::setRegularPdfTheme(QStringLiteral("theme1"));

    // Follows the transaction, so a failed write of the rows cannot leave a session that points to
    // them.
    SessionManager::saveSession(QString::fromStdString(data["access_token"].get<std::string>()), companyId, userId,
                                companyModel.businessName);
    if (businessCategoryId)
        SessionManager::setBusinessCategoryId(businessCategoryId);
    json info = company;
    info.erase("created_at");
    info.erase("updated_at");
    info.erase("deleted_at");
    SessionManager::setCompanyInfo(QString::fromStdString(info.dump()));
}

void AuthCubit::setPullRunner(std::function<QCoro::Task<void>()> runner)
{
    pullRunner() = std::move(runner);
}

QCoro::Task<void> AuthCubit::runPulls()
{
    // With no runner set the sign-in still succeeds, only without pulled data.
    if (!pullRunner()) {
        loggerDavuveZaz().info(QStringLiteral("[Auth] No data pull in this build; skipping the pulls after sign-in"));
        co_return;
    }
    try {
        co_await pullRunner()();
    } catch (const std::exception& e) {
        // Each pull reports its own failure; the sign-in goes on.
        loggerDavuveZaz().error(QStringLiteral("[Auth] The pulls after sign-in failed: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> AuthCubit::deleteAccountAPI()
{
    Running running(this);
    emitState(AuthLoading{});
    // Only the owner of the account may delete it; a staff member's request never leaves the device.
    bool owner = false;
    try {
        if (m_deps.permissions) {
            auto init = m_deps.permissions->initialize();
            co_await std::move(init);
            owner = m_deps.permissions->isOwner();
        } else if (m_deps.userRepository) {
            // Without the permission service the stored user row decides; a missing user id or row
            // means not the owner.
            const QString userId = SessionManager::getUserId().value_or(QString());
            const auto user = userId.isEmpty() ? std::nullopt : m_deps.userRepository->getUserById(userId);
            owner = user && user->userType == QLatin1String("admin");
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Auth] deleteAccountAPI owner check failed: ") + QString::fromUtf8(e.what()));
    }
    if (!owner) {
        emitState(AuthFailure{QStringLiteral("You do not have permission for this action")});
        co_return;
    }
    try {
        const HttpResponse response = co_await m_deps.authRepository->deleteAccount();
        const json body = response.jsonObject();
        const auto status = body.find("status");
        // Stricter than codeSent: exactly 200 and a boolean true. A 204 without a body is not
        // accepted and the session stays.
        const bool accepted = response.statusCode == 200 && status != body.end() && status->is_boolean() && status->get<bool>();
        if (!accepted) {
            // Only an accepted deletion may remove this device's data.
            emitState(AuthFailure{messageOf(body).value_or(QStringLiteral("Something went wrong"))});
            co_return;
        }
        if (auto message = messageOf(body))
            UiHost::instance().showSuccess(*message);
        // Session and permissions are cleared before the state goes out, so its listeners no
        // longer meet the deleted account's session.
        SessionManager::clearSession(true);
        if (m_deps.permissions)
            m_deps.permissions->clear();
        emitState(AuthAccountDeleted{});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Auth] deleteAccountAPI failed: ") + QString::fromUtf8(e.what()));
        emitState(AuthFailure{QString::fromUtf8(e.what())});
    }
}
