#include "cubit/registration/registration_cubit.h"

#include "api/api_client.h"
#include "api/api_response.h"
#include "sync/record_sync_payloads.h"
#include "repositories/business_category_repository.h"
#include "generated/app_localizations.h"
#include "models/auth/auth_json.h"
#include "models/auth/user_model.h"
#include "models/company_defaults.h"
#include "models/company_model.h"
#include "platform/connectivity.h"
#include "platform/ui_host.h"
#include "platform/logger/logger.h"

#include <QDebug>
#include <QUuid>

#include <exception>

namespace {

using json = nlohmann::ordered_json;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

json companyJson(const CompanyModel& company)
{
    const QVariantMap map = company.toMap();
    json out = json::object();
    for (const QString& key : CompanyModel::mapKeys())
        out[key.toStdString()] = sync_payload::variantJson(map.value(key));
    return out;
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

RegistrationCubit::RegistrationCubit(std::shared_ptr<ApiClient> api, std::shared_ptr<BusinessCategoryRepository> categories,
                                     QObject* parent)
    : Cubit<RegistrationState>(RegistrationInitial{}, parent)
    , m_api(std::move(api))
    , m_categories(std::move(categories))
{
}

void RegistrationCubit::release()
{
    close();
    m_released = true;
    if (m_running == 0)
        delete this;
}

json RegistrationCubit::buildBody(const std::optional<QString>& businessCategoryId, const QString& name, const QString& email,
                                  const QString& mobile, const QString& companyName, const QString& gstNumber,
                                  const QString& companyAddress)
{
    const QString companyId = newId();
    const QDateTime now = QDateTime::currentDateTime();

    UserModel user;
    user.id = newId();
    user.userType = QStringLiteral("admin");
    user.name = name;
    user.email = email;
    user.phone = mobile;
    user.companyId = companyId;
    user.companyName = std::nullopt;
    user.businessCategoryId = businessCategoryId && !businessCategoryId->isEmpty() ? businessCategoryId : std::nullopt;
    user.isSynced = false;

    CompanyModel company;
    company.id = companyId;
    company.name = name;
    company.businessName = companyName;
    company.gstin = nonEmpty(gstNumber);
    company.location = nonEmpty(companyAddress);
    company.phoneNo = mobile;
    company.email = email;
    company.isDefault = true;
    company.isSynced = false;

    WarehouseModel warehouse = company_defaults::warehouse(newId(), companyId, companyName, now);
    warehouse.phoneNo = mobile;
    warehouse.emailId = email;
    warehouse.isSynced = true;

    const AccountModel account = company_defaults::cashAccount(newId(), companyId, now);

    json body = json::object();
    body["user"] = user.toMap();
    body["company"] = companyJson(company);
    body["warehouse"] = warehouse.toJson();
    body["account"] = account.toJson();
    return body;
}

QCoro::Task<void> RegistrationCubit::register_(std::optional<QString> businessCategoryId, QString name, QString email,
                                               QString mobile, QString companyName, QString gstNumber, QString companyAddress)
{
    ++m_running;
    struct Done {
        RegistrationCubit* c;
        ~Done()
        {
            if (--c->m_running == 0 && c->m_released)
                c->deleteLater();
        }
    } done{this};
    if (m_checkUserExists) {
        const bool mayGoOn = co_await m_checkUserExists(mobile);
        if (!mayGoOn)
            co_return;
    }
    emitState(RegistrationLoading{});
    try {
        if (!NetworkHelper::isOnline()) {
            loggerDavuveZaz().info(QStringLiteral("[Auth] RegistrationCubit register noInternet"));
            emitState(RegistrationFailure{loc("authNoInternetConnection")});
            co_return;
        }
        json body = buildBody(businessCategoryId, name, email, mobile, companyName, gstNumber, companyAddress);
        const std::optional<ApiResponse> response = co_await syncToServer(std::move(body));
        if (!response) {
            emitState(RegistrationFailure{loc("authRegistrationFailed")});
            co_return;
        }
        if (!response->status) {
            if (response->containsErrorKey(QStringLiteral("user.email"))) {
                loggerDavuveZaz().info(QStringLiteral("[Auth] RegistrationCubit register emailExist apiResponse"));
                emitState(RegistrationFailure{loc("authEmailAlreadyExists")});
            } else if (response->containsErrorKey(QStringLiteral("user.phone"))) {
                loggerDavuveZaz().info(QStringLiteral("[Auth] RegistrationCubit register phoneExist apiResponse"));
                emitState(RegistrationFailure{loc("authPhoneAlreadyExists")});
            } else {
                loggerDavuveZaz().info(QStringLiteral("[Auth] RegistrationCubit register registrationFailed apiResponse"));
                emitState(RegistrationFailure{loc("authRegistrationFailed")});
            }
            co_return;
        }
        UiHost::instance().showSuccess(response->message.value_or(QString()));
        emitState(RegistrationSentOTP{mobile});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Auth] RegistrationCubit register e:"), QString::fromUtf8(e.what()));
        emitState(RegistrationFailure{loc("authRegistrationFailed")});
    }
}

QCoro::Task<std::optional<ApiResponse>> RegistrationCubit::syncToServer(json body)
{
    try {
        const QString path = QStringLiteral("/auth/register");
        const HttpResponse response = co_await m_api->post(path, std::move(body));
        if (!response.hasAnswer())
            throw std::runtime_error(response.transportError.toStdString());
        const auto decoded = decodeJsonBody(response.body);
        if (!decoded || !decoded->is_object())
            throw ApiFormatError("The answer is not a JSON object");
        qDebug().noquote() << "json:" << QString::fromStdString(decoded->dump());
        co_return ApiResponse::fromJson(*decoded);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Auth] RegistrationCubit syncToServer e:"), QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

std::vector<BusinessCategoryModel> RegistrationCubit::businessCategories() const
{
    return m_categories->getAllBusinessCategories();
}

WatchHandle RegistrationCubit::watchBusinessCategories(std::function<void()> changed) const
{
    return WatchHandle(m_categories->watchChanges(std::move(changed)));
}
