#pragma once

#include "cubit/cubit.h"
#include "models/auth/role_model.h"
#include "models/auth/staff_device_model.h"
#include "models/auth/staff_model.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class RoleRepository;
class StaffCompanyRepository;
class StaffRepository;

struct StaffInitial {
    bool operator==(const StaffInitial&) const = default;
};
struct StaffLoading {
    bool operator==(const StaffLoading&) const = default;
};
struct StaffLoaded {
    std::vector<StaffModel> staffList;
    std::optional<StaffModel> selectedStaff;
    bool operator==(const StaffLoaded&) const = default;
};
struct StaffSaving {
    bool operator==(const StaffSaving&) const = default;
};
struct StaffSaved {
    StaffModel savedStaff;
    bool operator==(const StaffSaved&) const = default;
};
struct StaffError {
    QString errorMessage;
    bool operator==(const StaffError&) const = default;
};
using StaffState = std::variant<StaffInitial, StaffLoading, StaffLoaded, StaffSaving, StaffSaved, StaffError>;

// What the staff form hands over; no id for a new member.
struct StaffForm {
    std::optional<QString> staffId;
    QString name;
    QString phone;
    std::optional<QString> roleId;
    bool isActive = true;
    QStringList companyIds;
};

// The staff of the current company. A save needs the network (the device asks first); the member,
// its company links and its sync-queue row are written in one transaction, the send follows.
// Never throws.
class StaffCubit : public Cubit<StaffState>, public std::enable_shared_from_this<StaffCubit> {
public:
    using OnlineCheck = std::function<QCoro::Task<bool>()>;

    // What the staff are read from and written through.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<StaffRepository> staff;
        std::shared_ptr<RoleRepository> roles;
        std::shared_ptr<StaffCompanyRepository> links;
    };

    // `online` defaults to the program's check, which also tells an offline user why.
    explicit StaffCubit(Stores stores, OnlineCheck online = {});

    QCoro::Task<void> loadStaff();
    QCoro::Task<void> searchStaff(QString text);
    void selectStaff(StaffModel staff);
    std::optional<QString> getRoleNameById(const QString& roleId);
    QCoro::Task<void> saveStaff(StaffForm form);
    // Signs a member's device out on the server (needs the right to edit staff). Gives the
    // failure text, none when the device is gone.
    QCoro::Task<std::optional<QString>> removeDevice(QString staffId, QString deviceRecordId);
    // The devices the server lists for the member. Throws with the server's message, or when the
    // answer cannot be read.
    QCoro::Task<StaffDeviceResponse> staffDevices(QString staffId);

private:
    // Publishes the company's staff as `read` finds them (`doing` names the read in the log).
    void showList(const QString& doing, const std::function<std::vector<StaffModel>(const QString& company)>& read);

    const std::shared_ptr<AppDatabase> m_database;
    const std::shared_ptr<StaffRepository> m_staff;
    const std::shared_ptr<RoleRepository> m_roles;
    const std::shared_ptr<StaffCompanyRepository> m_links;
    OnlineCheck m_online;
    std::vector<StaffModel> m_list;
    bool m_busy = false;
};

// The transient choices of the staff form.
struct StaffFormState {
    std::optional<RoleModel> selectedRole;
    bool isActive = true;
    QStringList selectedCompanies;
    StaffFormState copyWith(std::optional<RoleModel> role = std::nullopt, std::optional<bool> active = std::nullopt,
                            std::optional<QStringList> companies = std::nullopt, bool clearRole = false) const
    {
        return {clearRole ? std::nullopt : (role ? role : selectedRole), active.value_or(isActive), companies.value_or(selectedCompanies)};
    }
    bool operator==(const StaffFormState&) const = default;
};

class StaffFormCubit : public Cubit<StaffFormState> {
public:
    StaffFormCubit()
        : Cubit<StaffFormState>(StaffFormState{})
    {
    }
    void initFormForEdit(const StaffModel& staff, const std::vector<RoleModel>& roles);
    void updateIsActive(bool active) { emitState(state().copyWith(std::nullopt, active), true); }
    void updateSelectedRole(std::optional<RoleModel> role)
    {
        const bool clear = !role.has_value();
        emitState(state().copyWith(std::move(role), std::nullopt, std::nullopt, clear), true);
    }
};
