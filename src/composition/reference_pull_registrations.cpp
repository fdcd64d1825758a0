#include "composition/reference_pull_registrations.h"

#include "repositories/business_category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/state_repository.h"
#include "models/auth/business_category_model.h"
#include "models/auth/module_group_model.h"
#include "models/auth/module_model.h"
#include "models/company_model.h"
#include "composition/service_locator.h"
#include "sync/sync_registry.h"
#include "platform/logger/logger.h"

namespace {

template <typename R>
std::shared_ptr<R> referenceRepo()
{
    return getIt().get<R>();
}

void addReferenceList(PullListHandler handler)
{
    for (const auto& h : ReferencePullRegistry::instance().ordered())
        if (h.key == handler.key)
            return;
    ReferencePullRegistry::instance().add(std::move(handler));
}

// The pull's records carry their key as "id"; the access records read it under their own name.
SyncJson withReferenceKey(const SyncJson& record, const char* key)
{
    SyncJson copy = record;
    if (record.contains("id"))
        copy[key] = record["id"];
    return copy;
}

// A refusal of the module repositories (a second name under another id) is logged, not fatal.
void logReferenceRefusal(const char* list, const std::optional<QString>& refusal)
{
    if (refusal)
        loggerDavuveZaz().info(QStringLiteral("[MasterDataSync] %1 not stored: %2").arg(QLatin1String(list), *refusal));
}

} // namespace

void registerReferencePullLists()
{
    addReferenceList({.key = QStringLiteral("financialYears"), .order = 0,
             .store = [](const SyncJson& r) {
                 FinancialYearModel year = FinancialYearModel::fromJson(r);
                 year.isSynced = true;
                 referenceRepo<FinancialYearRepository>()->upsert(year);
             },
             .singleObject = true, .required = true});
    addReferenceList({.key = QStringLiteral("states"), .order = 4, .store = [](const SyncJson& r) {
                 StateModel state = StateModel::fromJson(r);
                 state.isSynced = true;
                 referenceRepo<StateRepository>()->upsert(state);
             }});
    addReferenceList({.key = QStringLiteral("moduleGroups"), .order = 5, .store = [](const SyncJson& r) {
                 ModuleGroupModel group = ModuleGroupModel::fromJson(withReferenceKey(r, "module_group_id"));
                 group.isSync = true;
                 logReferenceRefusal("moduleGroups", referenceRepo<ModuleGroupRepository>()->upsertModuleGroup(group));
             }});
    addReferenceList({.key = QStringLiteral("modules"), .order = 6, .store = [](const SyncJson& r) {
                 ModuleModel module = ModuleModel::fromJson(withReferenceKey(r, "module_id"));
                 module.isSync = true;
                 logReferenceRefusal("modules", referenceRepo<ModuleRepository>()->upsertModule(module));
             }});
    addReferenceList({.key = QStringLiteral("businessCategories"), .order = 7, .store = [](const SyncJson& r) {
                 referenceRepo<BusinessCategoryRepository>()->upsertBusinessCategory(BusinessCategoryModel::fromJson(r));
             }});
    // The pull replaces an https "logo_path" by the cached file's path before `store` runs; a
    // company with a queued local change keeps its local copy until the queue delivers it.
    addReferenceList({.key = QStringLiteral("companies"), .order = 8,
             .store = [](const SyncJson& r) {
                 CompanyModel company = CompanyModel::fromJson(r);
                 company.isSynced = true;
                 referenceRepo<CompanyRepository>()->upsert(company);
             },
             .queueTypes = {QStringLiteral("company"), QStringLiteral("company_delete")},
             .cacheImageMember = QStringLiteral("logo_path")});
}
