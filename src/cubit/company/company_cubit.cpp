#include "cubit/company/company_cubit.h"

#include "utils/bounded_json.h"
#include "sync/record_sync_payloads.h"
#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/business_category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/state_repository.h"
#include "repositories/warehouse_repository.h"
#include "generated/app_localizations.h"
#include "models/company_defaults.h"
#include "platform/ui_host.h"
#include "services/money/holder_permissions.h"
#include "sync/sync_outbox.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

using holder_support::errorText;

bool isWebAddress(const QString& text)
{
    return text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) || text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// A company of that business name among the live top-level companies (trimmed, any case).
bool nameTaken(CompanyRepository& companies, const QString& businessName, const std::optional<QString>& exceptId = std::nullopt)
{
    const QString wanted = businessName.trimmed();
    for (const auto& c : companies.getAllCompanies())
        if (c.id != exceptId && !c.deletedAt && c.businessName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::optional<QString> CompanyCubit::gstinError(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}$"));
    if (text.trimmed().isEmpty() || pattern.match(text).hasMatch())
        return std::nullopt;
    return loc("authInvalidGst");
}

QString companyStatusText(CompanyStatus status)
{
    static const char* names[] = {"initial", "loading", "success", "failure", "addSuccess", "addFailed"};
    return QStringLiteral("CompanyStatus.") + QLatin1String(names[int(status)]);
}

CompanyCubit::CompanyCubit(Stores stores)
    : Cubit<CompanyState>(CompanyState{})
    , m_database(std::move(stores.database))
    , m_companies(std::move(stores.companies))
    , m_warehouses(std::move(stores.warehouses))
    , m_accounts(std::move(stores.accounts))
    , m_states(std::move(stores.states))
    , m_categories(std::move(stores.categories))
{
}

std::vector<StateModel> CompanyCubit::states() const
{
    if (!m_states)
        throw std::runtime_error("No state store");
    return m_states->getAll();
}

std::vector<BusinessCategoryModel> CompanyCubit::businessCategories() const
{
    if (!m_categories)
        throw std::runtime_error("No business category store");
    return m_categories->getAllBusinessCategories();
}

StagedRecord CompanyCubit::stageOwnCompany(const CompanyModel& company, const std::optional<WarehouseModel>& warehouse,
                                           const std::optional<AccountModel>& account, bool isRemoveLogo)
{
    const QString id = company.id.value_or(QString());
    return stageCompany(company, warehouse, account, isRemoveLogo, false, [companies = m_companies, id](std::optional<qint64>) {
        loggerDavuveZaz().info(QStringLiteral("[Company] CompanyCubit _syncCompany markSynced"));
        companies->markCompanySynced(id);
    });
}

StagedRecord CompanyCubit::stageCompany(const CompanyModel& company, const std::optional<WarehouseModel>& warehouse,
                                        const std::optional<AccountModel>& account, bool isRemoveLogo, bool keepLogoKey,
                                        std::function<void(std::optional<qint64>)> onAccepted)
{
    SyncJson body = CompanySyncRequest::buildPayload(company, warehouse, account);
    StagedRecord r;
    r.endpoint = QStringLiteral("/companies/sync");
    r.queueType = QStringLiteral("company");
    r.recordId = company.id.value_or(QString());
    if (company.logo && !company.logo->isEmpty() && !isWebAddress(*company.logo))
        r.file = *company.logo;
    if (!keepLogoKey)
        body.erase("logo");
    if (isRemoveLogo)
        body["logo_removed"] = true;
    r.onAccepted = std::move(onAccepted);
    return SyncOutbox::stage(body, r);
}

void CompanyCubit::switchTo(const QString& id, const QString& name)
{
    SessionManager::setCompanyId(id);
    SessionManager::setCompanyName(name);
    loggerDavuveZaz().info(QStringLiteral("[Company] CompanyCubit selectCompany selected company: ") + name);
    SessionManager::resetSingletonCubits();
}

QCoro::Task<void> CompanyCubit::loadCompanies()
{
    emitState(state().copyWith(CompanyStatus::loading));
    try {
        emitState(state().copyWith(CompanyStatus::success, m_companies->getAllCompanies(), SessionManager::getCompanyId()));
    } catch (const std::exception& e) {
        emitState(state().copyWith(CompanyStatus::failure, std::nullopt, std::nullopt, errorText(e)));
    }
    co_return;
}

QCoro::Task<void> CompanyCubit::selectCompany(CompanyModel company)
{
    if (!company.id)
        co_return;
    try {
        switchTo(*company.id, company.businessName);
        emitState(state().copyWith(std::nullopt, std::nullopt, company.id));
    } catch (const std::exception& e) {
        emitState(state().copyWith(CompanyStatus::failure, std::nullopt, std::nullopt, errorText(e)));
    }
    co_return;
}

QCoro::Task<bool> CompanyCubit::permitted(CompanyStatus refusedStatus)
{
    return holder_support::allowsOr(ModuleKey::companySettings, [this, refusedStatus](const QString& refused) {
        UiHost::instance().showError(refused);
        emitState(state().copyWith(refusedStatus, std::nullopt, std::nullopt, refused));
    });
}

QCoro::Task<void> CompanyCubit::addCompany(QString businessName)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    auto rightTask = permitted(CompanyStatus::addFailed);
    if (!co_await std::move(rightTask))
        co_return;
    std::vector<StagedRecord> staged;
    CompanyModel company;
    try {
        businessName = businessName.trimmed();
        if (businessName.isEmpty())
            throw std::invalid_argument("The business name is required");
        if (nameTaken(*m_companies, businessName)) {
            UiHost::instance().showError(loc("companySameNameExists"));
            emitState(state().copyWith(CompanyStatus::addFailed, std::nullopt, std::nullopt,
                                       QStringLiteral("Company with same name already exists")));
            co_return;
        }
        QString phone;
        if (const auto info = SessionManager::getCompanyInfo(); info && !info->isEmpty()) {
            const auto json = bounded_json::parseOrDiscarded(*info);
            if (json.is_object() && json.contains("phone_no") && json["phone_no"].is_string())
                phone = QString::fromStdString(json["phone_no"].get<std::string>());
        }
        const QDateTime now = QDateTime::currentDateTime();
        holder_support::stampNew(company, now);
        company.businessName = businessName;
        company.phoneNo = phone;
        company.isDefault = false;
        m_database->transaction([&] {
            company.id = m_companies->insertCompany(company, false);
            const WarehouseModel w =
                company_defaults::warehouse(db::newUuidV4(), *company.id, QStringLiteral("Main Warehouse"), now);
            m_warehouses->insertWarehouse(w);
            const AccountModel a = company_defaults::cashAccount(db::newUuidV4(), *company.id, now);
            m_accounts->insert(a);
            const CompanyModel stored = m_companies->getCompanyById(*company.id).value_or(company);
            staged.push_back(stageOwnCompany(stored, w, a, false));
        });
    } catch (const std::exception& e) {
        // The real cause reaches the user.
        loggerDavuveZaz().error(QStringLiteral("[Company] CompanyCubit addCompany e:") + errorText(e));
        UiHost::instance().showError(errorText(e));
        emitState(state().copyWith(CompanyStatus::addFailed, std::nullopt, std::nullopt, errorText(e)));
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    emitState(state().copyWith(CompanyStatus::addSuccess));
    try {
        switchTo(*company.id, company.businessName);
        emitState(state().copyWith(std::nullopt, std::nullopt, company.id));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] CompanyCubit addCompany e:") + errorText(e));
    }
    loggerDavuveZaz().info(QStringLiteral("[Company] CompanyCubit addCompany added successfully"));
}

QCoro::Task<void> CompanyCubit::updateCompany(CompanyModel company, bool isRemoveLogo)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    auto rightTask = permitted(CompanyStatus::failure);
    if (!co_await std::move(rightTask))
        co_return;
    emitState(state().copyWith(CompanyStatus::loading));
    std::vector<StagedRecord> staged;
    try {
        if (!company.id)
            throw std::invalid_argument("Company ID is null");
        company.businessName = company.businessName.trimmed();
        if (company.businessName.isEmpty())
            throw std::invalid_argument("The business name is required");
        const auto stored = m_companies->getCompanyById(*company.id);
        if (!stored)
            throw std::runtime_error("Company not found");
        if (!stored->parentCompanyId && nameTaken(*m_companies, company.businessName, company.id))
            throw std::invalid_argument("Company with same name already exists");
        if (company.gstin) {
            company.gstin = company.gstin->trimmed();
            if (const auto bad = gstinError(*company.gstin))
                throw std::invalid_argument(bad->toStdString());
        }
        // The stored row is the base: the form's copy may be older, and it changes only what an
        // edit form shows. A value the copy leaves absent stays as stored.
        CompanyModel changed = *stored;
        changed.businessName = company.businessName;
        for (auto [to, from] : {std::pair{&changed.email, &company.email}, std::pair{&changed.phoneNo, &company.phoneNo},
                                std::pair{&changed.location, &company.location}, std::pair{&changed.gstin, &company.gstin},
                                std::pair{&changed.stateId, &company.stateId}, std::pair{&changed.logo, &company.logo},
                                std::pair{&changed.businessCategoryId, &company.businessCategoryId}})
            if (*from)
                *to = *from;
        // A removed logo is stored as the empty text; the server hears of it through the flag.
        if (isRemoveLogo)
            changed.logo = QString();
        changed.updatedAt = QDateTime::currentDateTime();
        changed.isSynced = false;
        company = changed;
        m_database->transaction([&] {
            m_companies->updateCompany(company);
            const CompanyModel saved = m_companies->getCompanyById(*company.id).value_or(company);
            staged.push_back(stageOwnCompany(saved, std::nullopt, std::nullopt, isRemoveLogo));
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] CompanyCubit updateCompany e:") + errorText(e));
        UiHost::instance().showError(loc("companyUpdateFailed"));
        emitState(state().copyWith(CompanyStatus::failure, std::nullopt, std::nullopt, errorText(e)));
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    emitState(state().copyWith(CompanyStatus::success));
    loggerDavuveZaz().info(QStringLiteral("[Company] CompanyCubit updateCompany updated successfully"));
    try {
        if (SessionManager::getCompanyId() == company.id)
            SessionManager::setCompanyName(company.businessName);
        if (company.businessCategoryId && !company.businessCategoryId->isEmpty())
            SessionManager::setBusinessCategoryId(company.businessCategoryId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] CompanyCubit updateCompany e:") + errorText(e));
    }
    UiHost::instance().showSuccess(loc("companyUpdatedSuccessfully"));
}
