#include "composition/auth_registrations.h"
#include "composition/registry_reads.h"
#include "composition/report_sources_install.h"

#include "repositories/warehouse_repository.h"

#include "api/api_client.h"
#include "api/auth_repository.h"
#include "cubit/auth/auth_cubit.h"
#include "cubit/passcode/passcode_cubit.h"
#include "cubit/registration/registration_cubit.h"
#include "db/app_database.h"
#include "db/database_maintenance.h"
#include "repositories/business_category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/settings_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/state_repository.h"
#include "repositories/user_repository.h"
#include "db/tables/warehouses_table.h"
#include "models/auth/role_model.h"
#include "models/auth/role_permission_model.h"
#include "models/auth/staff_company_model.h"
#include "models/auth/staff_model.h"
#include "models/warehouse_model.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "composition/reference_pull_registrations.h"
#include "services/money/holder_permissions.h"
#include "services/staff_permission_service.h"
#include "sync/sync_registry.h"
#include "platform/logger/logger.h"

namespace {

using json = nlohmann::ordered_json;

void addSyncType(const QString& type, SyncConfig config)
{
    if (!SyncTypeRegistry::instance().find(type))
        SyncTypeRegistry::instance().add(type, std::move(config));
}

void addPullList(PullListHandler handler)
{
    for (const auto& h : CompanyPullRegistry::instance().ordered())
        if (h.key == handler.key)
            return;
    CompanyPullRegistry::instance().add(std::move(handler));
}

// The pull's records carry their key as "id"; the access records read it under their own name.
json withKey(const json& record, const char* key)
{
    json copy = record;
    if (record.contains("id"))
        copy[key] = record["id"];
    return copy;
}

void registerSyncTypes(ServiceLocator& locator)
{
    auto users = [&locator] { return locator.get<UserRepository>(); };
    auto companies = [&locator] { return locator.get<CompanyRepository>(); };
    auto staff = [&locator] { return locator.get<StaffRepository>(); };
    auto roles = [&locator] { return locator.get<RoleRepository>(); };

    addSyncType(QStringLiteral("registration"),
                {.endpoint = QStringLiteral("/auth/register"), .idPath = QStringLiteral("user.id"),
                 .onSynced = [users](const QString& id) { users()->markUserSynced(id); }});
    addSyncType(QStringLiteral("company"),
                {.endpoint = QStringLiteral("/companies/sync"), .idPath = QStringLiteral("id"),
                 .onSynced = [companies](const QString& id) { companies()->markCompanySynced(id); }});
    addSyncType(QStringLiteral("company_delete"),
                {.endpoint = QStringLiteral("/companies/sync-delete"), .idPath = QStringLiteral("id"),
                 .onSynced = [companies](const QString& id) { companies()->markCompanySynced(id); }});
    addSyncType(QStringLiteral("role"),
                {.endpoint = QStringLiteral("/roles/sync"), .idPath = QStringLiteral("role.id"),
                 .onSynced = [roles](const QString& id) { roles()->markRoleSynced(id); }});
    addSyncType(QStringLiteral("staff"),
                {.endpoint = QStringLiteral("/staffs/sync"), .idPath = QStringLiteral("staff.id"),
                 .onSynced = [staff](const QString& id) { staff()->markStaffSynced(id); }});
    addSyncType(QStringLiteral("staff_delete"),
                {.endpoint = QStringLiteral("/staffs/sync-delete"), .idPath = QStringLiteral("staff.id"),
                 .onSynced = [staff](const QString& id) { staff()->markStaffSynced(id); }});

    addPullList({.key = QStringLiteral("rolesUpdated"), .order = 25, .emptyWhenMissing = true,
                 .store = [roles](const json& record) {
                     RoleModel role = RoleModel::fromJson(withKey(record, "role_id"));
                     role.isSync = true;
                     roles()->upsertRoleAndReturn(role);
                 }});
    addPullList({.key = QStringLiteral("rolePermissionsUpdated"), .order = 26, .emptyWhenMissing = true,
                 .store = [&locator](const json& record) {
                     loggerDavuveZaz().info(QStringLiteral("Syncing rolePermission ") + QString::fromStdString(record.value("id", json("")).dump()));
                     RolePermissionModel grant = RolePermissionModel::fromJson(withKey(record, "role_permission_id"));
                     grant.isSync = true;
                     locator.get<RolePermissionRepository>()->upsertRolePermission(grant);
                 }});
    addPullList({.key = QStringLiteral("staffsUpdated"), .order = 27, .guarded = true,
                 .store = [staff](const json& record) {
                     StaffModel s = StaffModel::fromJson(withKey(record, "staff_id"));
                     s.isSync = true;
                     staff()->upsertStaff(s);
                 }});
    addPullList({.key = QStringLiteral("staffCompaniesUpdated"), .order = 28, .guarded = true,
                 .store = [&locator](const json& record) {
                     locator.get<StaffCompanyRepository>()->upsertStaffCompany(StaffCompanyModel::fromJson(record));
                 }});
}

} // namespace

void registerAuthServices(ServiceLocator& locator)
{
    installReportSources();
    // The holders' and screens' permission checks ask for the service when they check.
    holder_permissions::install([]() -> std::shared_ptr<StaffPermissionService> {
        return registeredOrNull<StaffPermissionService>();
    });
    auto db = [&locator] { return locator.get<AppDatabase>(); };
    if (!locator.isRegistered<UserRepository>()) {
        locator.registerLazySingleton<UserRepository>([db] { return std::make_shared<UserRepository>(db()); });
        locator.registerLazySingleton<CompanyRepository>([db] { return std::make_shared<CompanyRepository>(db()); });
        locator.registerLazySingleton<FirmRepository>([db] { return std::make_shared<FirmRepository>(db()); });
        locator.registerLazySingleton<FinancialYearRepository>([db] { return std::make_shared<FinancialYearRepository>(db()); });
        locator.registerLazySingleton<BusinessCategoryRepository>([db] { return std::make_shared<BusinessCategoryRepository>(db()); });
        locator.registerLazySingleton<StateRepository>([db] { return std::make_shared<StateRepository>(db()); });
        locator.registerLazySingleton<StaffRepository>([db, &locator] {
            return std::make_shared<StaffRepository>(db(), locator.get<ApiClient>());
        });
        locator.registerLazySingleton<StaffCompanyRepository>([db] { return std::make_shared<StaffCompanyRepository>(db()); });
        locator.registerLazySingleton<RoleRepository>([db] { return std::make_shared<RoleRepository>(db()); });
        locator.registerLazySingleton<RolePermissionRepository>([db] { return std::make_shared<RolePermissionRepository>(db()); });
        locator.registerLazySingleton<ModuleRepository>([db] { return std::make_shared<ModuleRepository>(db()); });
        locator.registerLazySingleton<ModuleGroupRepository>([db] { return std::make_shared<ModuleGroupRepository>(db()); });
        locator.registerLazySingleton<StaffPermissionService>([&locator] {
            return std::make_shared<StaffPermissionService>(
                locator.get<StaffRepository>(), locator.get<RoleRepository>(), locator.get<RolePermissionRepository>(),
                locator.get<ModuleRepository>(), locator.get<UserRepository>(), locator.get<StaffCompanyRepository>());
        });
        locator.registerFactory<AuthCubit>([&locator, db] {
            AuthCubit::Dependencies deps;
            deps.api = locator.get<ApiClient>();
            deps.authRepository = locator.get<AuthRepository>();
            deps.userRepository = locator.get<UserRepository>();
            deps.companyRepository = locator.get<CompanyRepository>();
            deps.database = db();
            deps.permissions = locator.get<StaffPermissionService>();
            if (locator.isRegistered<SettingsRepository>())
                deps.settings = locator.get<SettingsRepository>();
            deps.upsertWarehouse = [&locator](const WarehouseModel& w) { locator.get<WarehouseRepository>()->upsertWarehouse(w); };
            return std::make_unique<AuthCubit>(std::move(deps));
        });
        locator.registerFactory<RegistrationCubit>(
            [&locator] { return std::make_unique<RegistrationCubit>(locator.get<ApiClient>(), locator.get<BusinessCategoryRepository>()); });
        locator.registerFactory<PasscodeCubit>([&locator] { return std::make_unique<PasscodeCubit>(locator.get<UserRepository>()); });
    }
    SessionManager::setDatabaseWipe([&locator] { DatabaseMaintenance::clearAllData(*locator.get<AppDatabase>()); });
    registerSyncTypes(locator);
    registerReferencePullLists();
}
