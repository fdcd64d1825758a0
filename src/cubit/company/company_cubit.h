#pragma once

#include "cubit/cubit.h"
#include "models/account_model.h"
#include "models/auth/business_category_model.h"
#include "models/company_model.h"
#include "models/warehouse_model.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccountRepository;
class AppDatabase;
class BusinessCategoryRepository;
class CompanyRepository;
class StateRepository;
class WarehouseRepository;
struct StagedRecord;

enum class CompanyStatus { initial, loading, success, failure, addSuccess, addFailed };
// "CompanyStatus.initial" and so on.
QString companyStatusText(CompanyStatus status);

// Every publication reaches the listeners; copies keep what they are not given.
struct CompanyState {
    CompanyStatus status = CompanyStatus::initial;
    std::vector<CompanyModel> companies;
    std::optional<QString> selectedCompanyId;
    std::optional<QString> error;

    CompanyState copyWith(std::optional<CompanyStatus> s = std::nullopt, std::optional<std::vector<CompanyModel>> c = std::nullopt,
                          std::optional<QString> selected = std::nullopt, std::optional<QString> e = std::nullopt) const
    {
        return {s.value_or(status), c ? std::move(*c) : companies, selected ? selected : selectedCompanyId, e ? e : error};
    }
    friend bool operator==(const CompanyState&, const CompanyState&) { return false; }
};

// The top-level companies of the user and the company the session works in. A new company, its
// default cash account and warehouse and its sync-queue row are written in
// one transaction; the send follows the commit, then the session switches to it. Never throws;
// toasts go through the UI host.
class CompanyCubit : public Cubit<CompanyState>, public std::enable_shared_from_this<CompanyCubit> {
public:
    // What the companies are read from and written through, and the lists the company form offers
    // (`states` and `categories` may be null when no such store is registered).
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<CompanyRepository> companies;
        std::shared_ptr<WarehouseRepository> warehouses;
        std::shared_ptr<AccountRepository> accounts;
        std::shared_ptr<StateRepository> states;
        std::shared_ptr<BusinessCategoryRepository> categories;
    };

    explicit CompanyCubit(Stores stores);

    QCoro::Task<void> loadCompanies();
    QCoro::Task<void> selectCompany(CompanyModel company);
    // Refuses a business name that another live top-level company already has.
    QCoro::Task<void> addCompany(QString businessName);
    QCoro::Task<void> updateCompany(CompanyModel company, bool isRemoveLogo = false);

    // The message for a GSTIN that is not blank and does not match the GSTIN pattern (tested on
    // the text as given), or none.
    static std::optional<QString> gstinError(const QString& text);

    // The live states and the business categories the company form offers. Throw what the read
    // throws, and std::runtime_error without the store.
    std::vector<StateModel> states() const;
    std::vector<BusinessCategoryModel> businessCategories() const;

    // The company body with the default rows when given; "logo" is left out and sent as a file
    // when it is a local path. `onAccepted` runs when the server took it.
    static StagedRecord stageCompany(const CompanyModel& company, const std::optional<WarehouseModel>& warehouse,
                                     const std::optional<AccountModel>& account, bool isRemoveLogo, bool keepLogoKey,
                                     std::function<void(std::optional<qint64>)> onAccepted);

private:
    void switchTo(const QString& id, const QString& name);
    // Whether the user may change the company settings; when not, the refusal is shown and
    // published with `refusedStatus`.
    QCoro::Task<bool> permitted(CompanyStatus refusedStatus);

    // Stages `company` (with the default rows when given), marked synced once the server took it.
    StagedRecord stageOwnCompany(const CompanyModel& company, const std::optional<WarehouseModel>& warehouse,
                                 const std::optional<AccountModel>& account, bool isRemoveLogo);

    const std::shared_ptr<AppDatabase> m_database;
    const std::shared_ptr<CompanyRepository> m_companies;
    const std::shared_ptr<WarehouseRepository> m_warehouses;
    const std::shared_ptr<AccountRepository> m_accounts;
    const std::shared_ptr<StateRepository> m_states;
    const std::shared_ptr<BusinessCategoryRepository> m_categories;
    bool m_busy = false;
};
