#pragma once

#include "models/auth/staff_device_model.h"
#include "models/auth/staff_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class AppDatabase;
class ApiClient;

// Raised when the server refuses a staff-device request; what() is the server's message.
class StaffDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The `staffs` table, plus the server's list of the devices a staff member signed in on.
// Database methods throw db::DatabaseException when the database fails.
class StaffRepository {
public:
    StaffRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<ApiClient> api);

    struct UpsertResult {
        std::optional<QString> error;
        std::optional<QString> staffId;
    };

    // The live staff members with a live link to the company (active or not), by name, once each.
    std::vector<StaffModel> getAllStaff(const QString& companyId);
    StaffModel insertStaffAndReturn(const StaffModel& staff);
    // The first live staff member with exactly this phone whose live, active link names the company.
    std::optional<StaffModel> getStaffByPhoneAndCompany(const QString& phone, const QString& companyId);
    // The live row with this staff id, active or not.
    std::optional<StaffModel> getStaffById(const QString& staffId);
    // The live row bound to this user, active or not; fails when the user has several.
    std::optional<StaffModel> getStaffByUserId(const QString& userId);
    // Staff of the company (live, active link) whose name or phone contains the text, by name.
    std::vector<StaffModel> searchStaff(const QString& companyId, const QString& text);
    // Saves a staff member (new when no row has its id); refuses a phone another staff member of
    // the company already uses ("Staff with phone "…" already exists"), writing nothing.
    UpsertResult upsertStaff(const StaffModel& staff);
    void markStaffSynced(const QString& staffId);

    // GET "/staffs/{id}/devices". Throws StaffDeviceError with the server's message (or "Failed to
    // get staff devices") unless the answer's "success" is true; ModelParseError for a bad list.
    QCoro::Task<StaffDeviceResponse> getStaffDevices(QString staffId);
    // DELETE "/staffs/{id}/devices/{deviceId}". Throws StaffDeviceError (message or "Failed to
    // remove device") unless the answer's "success" is true.
    QCoro::Task<void> removeStaffDevice(QString staffId, QString deviceId);

private:
    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<ApiClient> m_api;
};
