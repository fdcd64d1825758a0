#include "api/auth_repository.h"

#include "api/api_endpoints.h"
#include "platform/device_info_service.h"
#include "platform/logger/logger.h"

using nlohmann::ordered_json;

namespace {

const QString kLoginFailed = QStringLiteral("Login failed");

} // namespace

AuthRepository::AuthRepository(std::shared_ptr<ApiClient> apiClient, std::shared_ptr<DeviceInfoService> deviceInfo)
    : m_api(std::move(apiClient))
    , m_deviceInfo(std::move(deviceInfo))
{
}

QCoro::Task<HttpResponse> AuthRepository::sendOtp(QString mobile)
{
    ordered_json body = ordered_json::object();
    body["phone_no"] = mobile.toStdString();
    co_return co_await m_api->post(ApiEndpoints::login, std::move(body));
}

QCoro::Task<HttpResponse> AuthRepository::resendOtp(QString mobile)
{
    ordered_json body = ordered_json::object();
    body["phone_no"] = mobile.toStdString();
    co_return co_await m_api->post(ApiEndpoints::resendOtp, std::move(body));
}

ordered_json AuthRepository::validateOtpBody(const QString& mobile, const QString& otp)
{
    const QString deviceId = m_deviceInfo->getDeviceId();
    const QString fingerprint = m_deviceInfo->getDeviceFingerprint();
    const QString deviceName = m_deviceInfo->getDeviceName();
    ordered_json body = ordered_json::object();
    body["device_id"] = deviceId.toStdString();
    body["device_fingerprint"] = fingerprint.toStdString();
    body["device_type"] = "desktop";
    body["device_name"] = deviceName.toStdString();
    body["device_info"] = m_deviceInfo->getDeviceInfo();
    body["phone_no"] = mobile.toStdString();
    body["otp"] = otp.toStdString();
    return body;
}

QCoro::Task<ApiResponse> AuthRepository::loginRequest(QString mobile, QString otp)
{
    ordered_json body = validateOtpBody(mobile, otp);
    auto posting = m_api->post(ApiEndpoints::validateOtp, std::move(body));
    const HttpResponse response = co_await std::move(posting);
    const auto decoded = decodeJsonBody(response.body);
    if (response.statusCode == 200) {
        if (!decoded || !decoded->is_object()) {
            loggerDavuveZaz().error(QStringLiteral("[Auth] validate-otp answered 200 without a JSON object"));
            co_return ApiResponse::failure(kLoginFailed);
        }
        try {
            co_return ApiResponse::fromJson(*decoded);
        } catch (const ApiFormatError& e) {
            loggerDavuveZaz().error(QStringLiteral("[Auth] validate-otp answer is not an envelope: ") + QString::fromUtf8(e.what()));
            co_return ApiResponse::failure(kLoginFailed);
        }
    }
    QString message = kLoginFailed;
    if (decoded && decoded->is_object()) {
        const auto it = decoded->find("message");
        if (it != decoded->end() && it->is_string())
            message = QString::fromStdString(it->get<std::string>());
    }
    co_return ApiResponse::failure(message);
}

QCoro::Task<HttpResponse> AuthRepository::registerBusiness(ordered_json body)
{
    co_return co_await m_api->post(ApiEndpoints::registration, std::move(body));
}

QCoro::Task<HttpResponse> AuthRepository::deleteAccount()
{
    co_return co_await m_api->post(ApiEndpoints::deleteUser);
}
