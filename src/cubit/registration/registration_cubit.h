#pragma once

#include "cubit/cubit.h"
#include "cubit/watch_handle.h"
#include "models/auth/business_category_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class ApiClient;
class BusinessCategoryRepository;
struct ApiResponse;

struct RegistrationInitial {
    bool operator==(const RegistrationInitial&) const = default;
};
struct RegistrationLoading {
    bool operator==(const RegistrationLoading&) const = default;
};
// The server accepted and sent a code to `mobile`.
struct RegistrationSentOTP {
    QString mobile;
    bool operator==(const RegistrationSentOTP&) const = default;
};
struct RegistrationFailure {
    QString message;
    bool operator==(const RegistrationFailure&) const = default;
};
using RegistrationState = std::variant<RegistrationInitial, RegistrationLoading, RegistrationSentOTP, RegistrationFailure>;

// Registers a new business: builds the owner's user, the company, its default warehouse and its
// cash account with new ids and sends them in one "/auth/register" request. Stores nothing on the
// device (the sign-in after the code does). Never throws; failures end in RegistrationFailure.
class RegistrationCubit : public Cubit<RegistrationState> {
    Q_OBJECT
public:
    // The local-user check of the sign-in (may wipe another user's data after confirmation).
    using CheckUserExists = std::function<QCoro::Task<bool>(QString mobile)>;

    RegistrationCubit(std::shared_ptr<ApiClient> api, std::shared_ptr<BusinessCategoryRepository> categories, QObject* parent = nullptr);

    void setCheckUserExists(CheckUserExists check) { m_checkUserExists = std::move(check); }
    // Closes the state holder and deletes it now, or once a running registration has ended.
    void release();

    // The texts are trimmed by the caller; empty e-mail, GST number and address are allowed.
    QCoro::Task<void> register_(std::optional<QString> businessCategoryId, QString name, QString email, QString mobile,
                                QString companyName, QString gstNumber, QString companyAddress);
    // POST "/auth/register"; none when the request or its decoding failed.
    QCoro::Task<std::optional<ApiResponse>> syncToServer(nlohmann::ordered_json body);

    // The business categories stored on the device. Throws when they cannot be read.
    std::vector<BusinessCategoryModel> businessCategories() const;
    // Calls `changed` after each change of the stored categories while the handle lives.
    WatchHandle watchBusinessCategories(std::function<void()> changed) const;

    // The request body with new ids, in the server's key order.
    static nlohmann::ordered_json buildBody(const std::optional<QString>& businessCategoryId, const QString& name,
                                            const QString& email, const QString& mobile, const QString& companyName,
                                            const QString& gstNumber, const QString& companyAddress);

private:
    const std::shared_ptr<ApiClient> m_api;
    const std::shared_ptr<BusinessCategoryRepository> m_categories;
    CheckUserExists m_checkUserExists;
    int m_running = 0;
    bool m_released = false;
};

struct RegistrationCubitRelease {
    void operator()(RegistrationCubit* cubit) const
    {
        if (cubit)
            cubit->release();
    }
};
using RegistrationCubitPtr = std::unique_ptr<RegistrationCubit, RegistrationCubitRelease>;
