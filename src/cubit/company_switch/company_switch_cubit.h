#pragma once

#include "cubit/cubit.h"
#include "models/company_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <variant>
#include <vector>

class CompanyRepository;
class PartyRepository;

// One company as the switcher lists it.
struct CompanySwitchEntry {
    CompanyModel company;
    qint64 customerCount = 0;
    bool operator==(const CompanySwitchEntry& o) const { return company.id == o.company.id && customerCount == o.customerCount; }
};

struct CompanySwitchInitial {
    bool operator==(const CompanySwitchInitial&) const = default;
};
struct CompanySwitchLoaded {
    std::vector<CompanySwitchEntry> companies;
    std::optional<QString> selectedCompanyId;
    bool operator==(const CompanySwitchLoaded&) const = default;
};
struct CompanySwitchFailure {
    QString message;
    bool operator==(const CompanySwitchFailure&) const = default;
};
using CompanySwitchState = std::variant<CompanySwitchInitial, CompanySwitchLoaded, CompanySwitchFailure>;

// The companies the signed-in user can switch between (live top-level companies, with their
// customer counts) and the switch itself. Failures are published, never thrown.
class CompanySwitchCubit : public Cubit<CompanySwitchState> {
    Q_OBJECT
public:
    CompanySwitchCubit(std::shared_ptr<CompanyRepository> companies, std::shared_ptr<PartyRepository> parties,
                       QObject* parent = nullptr);

    void loadCompanies();
    // Makes `company` the session's company (id and business name), logs the change and resets the
    // shared state holders. False, with a failure published, when the session could not be written.
    QCoro::Task<bool> selectCompany(CompanyModel company);

private:
    std::shared_ptr<CompanyRepository> m_companies;
    std::shared_ptr<PartyRepository> m_parties;
};
