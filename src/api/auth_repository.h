#pragma once

#include "api/api_client.h"
#include "api/api_response.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <memory>

class DeviceInfoService;

// The server calls of sign-in, registration and account deletion. HTTP only: nothing is stored
// here. Never throws because of the server's answer; a missing answer comes back as the client's
// failure answer (see HttpResponse).
class AuthRepository {
public:
    AuthRepository(std::shared_ptr<ApiClient> apiClient, std::shared_ptr<DeviceInfoService> deviceInfo);

    // POST "/auth/login": asks the server to send a one-time code to `mobile`.
    QCoro::Task<HttpResponse> sendOtp(QString mobile);
    // POST "/auth/resend-otp": asks for a new code.
    QCoro::Task<HttpResponse> resendOtp(QString mobile);
    // POST "/auth/validate-otp" with this device's identity. HTTP 200 gives the server's envelope;
    // anything else an envelope with status false and the server's message, or "Login failed".
    QCoro::Task<ApiResponse> loginRequest(QString mobile, QString otp);
    // POST "/auth/register" with the user, company, warehouse and account of a new business.
    QCoro::Task<HttpResponse> registerBusiness(nlohmann::ordered_json body);
    // POST "/user/delete": deletes the signed-in user's account on the server.
    QCoro::Task<HttpResponse> deleteAccount();

    // The "/auth/validate-otp" body, keys in the server's order.
    nlohmann::ordered_json validateOtpBody(const QString& mobile, const QString& otp);

private:
    std::shared_ptr<ApiClient> m_api;
    std::shared_ptr<DeviceInfoService> m_deviceInfo;
};
