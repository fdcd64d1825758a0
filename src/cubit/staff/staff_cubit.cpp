#include "cubit/staff/staff_cubit.h"

#include "sync/record_sync_payloads.h"
#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "services/money/holder_permissions.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <stdexcept>

namespace {

using holder_support::errorText;
using holder_support::stageRecord;

// Carries a refusal out of the write transaction (so nothing of it stays).
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

void StaffFormCubit::initFormForEdit(const StaffModel& staff, const std::vector<RoleModel>& roles)
{
    std::optional<RoleModel> role;
    for (const auto& r : roles)
        if (r.roleId && r.roleId == staff.roleId) {
            role = r;
            break;
        }
    emitState(StaffFormState{role, staff.isActive, {}}, true);
}

StaffCubit::StaffCubit(Stores stores, OnlineCheck online)
    : Cubit<StaffState>(StaffInitial{})
    , m_database(std::move(stores.database))
    , m_staff(std::move(stores.staff))
    , m_roles(std::move(stores.roles))
    , m_links(std::move(stores.links))
    , m_online(online ? std::move(online) : OnlineCheck([]() { return Utils::isInternetRequired(); }))
{
}

void StaffCubit::showList(const QString& doing, const std::function<std::vector<StaffModel>(const QString& company)>& read)
{
    emitState(StaffLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(StaffError{QStringLiteral("No company in session")}, true);
        return;
    }
    try {
        m_list = read(*company);
        emitState(StaffLoaded{m_list, m_list.empty() ? std::nullopt : std::optional(m_list.front())}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[StaffCubit] Error %1 staff: ").arg(doing) + errorText(e));
        emitState(StaffError{errorText(e)}, true);
    }
}

QCoro::Task<void> StaffCubit::loadStaff()
{
    showList(QStringLiteral("loading"), [this](const QString& company) { return m_staff->getAllStaff(company); });
    co_return;
}

QCoro::Task<void> StaffCubit::searchStaff(QString text)
{
    if (text.trimmed().isEmpty()) {
        co_await loadStaff();
        co_return;
    }
    const QString needle = text.trimmed();
    showList(QStringLiteral("searching"), [this, &needle](const QString& company) { return m_staff->searchStaff(company, needle); });
}

void StaffCubit::selectStaff(StaffModel staff)
{
    if (const auto* loaded = std::get_if<StaffLoaded>(&state()))
        emitState(StaffLoaded{loaded->staffList, std::move(staff)}, true);
}

std::optional<QString> StaffCubit::getRoleNameById(const QString& roleId)
{
    try {
        if (const auto role = m_roles->getRoleById(roleId))
            return role->name;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[StaffCubit] Error fetching role: ") + errorText(e));
    }
    return std::nullopt;
}

QCoro::Task<void> StaffCubit::saveStaff(StaffForm form)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    if (!co_await m_online())
        co_return;
    const bool editing = form.staffId && !form.staffId->isEmpty();
    if (!co_await holder_permissions::allows(editing ? ModuleKey::editUser : ModuleKey::createUser)) {
        emitState(StaffError{holder_permissions::refusedText()}, true);
        co_return;
    }
    emitState(StaffSaving{}, true);
    if (form.companyIds.isEmpty()) {
        const auto company = SessionManager::getCompanyId();
        if (!company || company->isEmpty()) {
            emitState(StaffError{QStringLiteral("No company selected")}, true);
            co_return;
        }
        form.companyIds = {*company};
    }
    std::vector<StagedRecord> staged;
    StaffModel saved;
    try {
        if (form.name.trimmed().isEmpty())
            throw std::invalid_argument("The staff name is required");
        if (form.phone.trimmed().isEmpty())
            throw std::invalid_argument("The phone number is required");
        const QDateTime now = QDateTime::currentDateTime();
        // An edit names a member of the current company, never one of another company.
        if (editing) {
            const auto stored = m_staff->getStaffById(*form.staffId);
            if (!stored || (stored->companyId != form.companyIds.front() && !m_links->isStaffInCompany(*form.staffId, form.companyIds.front())))
                throw Refused("Staff not found");
        }
        StaffModel m;
        m.staffId = form.staffId && !form.staffId->isEmpty() ? form.staffId : std::nullopt;
        m.name = form.name.trimmed();
        m.phone = form.phone.trimmed();
        m.roleId = form.roleId;
        m.companyId = form.companyIds.front();
        m.isActive = form.isActive;
        m.isSync = false;
        m.createdAt = now;
        m.updatedAt = now;
        m_database->transaction([&] {
            const auto result = m_staff->upsertStaff(m);
            if (result.error)
                throw Refused(result.error->toStdString());
            const auto read = result.staffId ? m_staff->getStaffById(*result.staffId) : std::nullopt;
            if (!read)
                throw Refused("Failed to retrieve saved staff");
            saved = *read;
            for (const QString& companyId : form.companyIds)
                if (!m_links->isStaffInCompany(*saved.staffId, companyId)) {
                    StaffCompanyModel link;
                    link.id = db::newUuidV4();
                    link.staffId = *saved.staffId;
                    link.companyId = companyId;
                    link.isActive = true;
                    link.createdAt = now;
                    link.updatedAt = now;
                    m_links->insertStaffCompany(link);
                }
            loggerDavuveZaz().info(QStringLiteral("[StaffCubit] Syncing staff: ") + *saved.staffId);
            const QString id = *saved.staffId;
            const auto synced = [staff = m_staff, id](std::optional<qint64>) {
                staff->markStaffSynced(id);
                loggerDavuveZaz().info(QStringLiteral("[StaffCubit] Staff marked as synced"));
            };
            staged.push_back(stageRecord(StaffSyncRequest::buildPayload(saved, form.companyIds), QStringLiteral("/staffs/sync"),
                                         QStringLiteral("staff"), id, synced));
        });
    } catch (const Refused& e) {
        emitState(StaffError{errorText(e)}, true);
        co_return;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[StaffCubit] Error saving staff: ") + errorText(e));
        emitState(StaffError{errorText(e)}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    emitState(StaffSaved{saved}, true);
}

QCoro::Task<std::optional<QString>> StaffCubit::removeDevice(QString staffId, QString deviceRecordId)
{
    auto keep = weak_from_this().lock();
    if (!co_await holder_permissions::allows(ModuleKey::editUser))
        co_return holder_permissions::refusedText();
    try {
        auto task = m_staff->removeStaffDevice(staffId, deviceRecordId);
        co_await std::move(task);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[StaffCubit] Error removing device: ") + errorText(e));
        co_return errorText(e);
    }
    co_return std::nullopt;
}

QCoro::Task<StaffDeviceResponse> StaffCubit::staffDevices(QString staffId)
{
    const std::shared_ptr<StaffRepository> staff = m_staff;
    QCoro::Task<StaffDeviceResponse> fetching = staff->getStaffDevices(staffId);
    StaffDeviceResponse response = co_await std::move(fetching);
    co_return response;
}
