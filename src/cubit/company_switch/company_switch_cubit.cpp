/*
 * Lists the companies to switch between and moves the session from one to another. loadCompanies()
 * publishes a fresh list with the session's company marked; selectCompany() writes the session
 * first, then resets the shared holders, logs the switch and moves the mark in the list already
 * published. The session is the source of the selected id in both.
 */
#include "cubit/company_switch/company_switch_cubit.h"

#include "repositories/company_repository.h"
#include "repositories/party_repository.h"
#include "services/activity_logger.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <exception>
#include <stdexcept>

CompanySwitchCubit::CompanySwitchCubit(std::shared_ptr<CompanyRepository> companies, std::shared_ptr<PartyRepository> parties,
                                       QObject* parent)
    : Cubit<CompanySwitchState>(CompanySwitchInitial{}, parent)
    , m_companies(std::move(companies))
    , m_parties(std::move(parties))
{
}

void CompanySwitchCubit::loadCompanies()
{
    try {
        CompanySwitchLoaded loaded;
        loaded.selectedCompanyId = SessionManager::getCompanyId();
        for (const CompanyModel& c : m_companies->getAllCompanies()) {
            if (c.deletedAt || c.isFirm())
                continue;
            // The count stays 0 when there is no party repository or its query throws, so one
            // failed count does not cost the user the whole list.
            qint64 customers = 0;
            if (m_parties) {
                try {
                    customers = m_parties->getCountByType(c.id);
                } catch (const std::exception& e) {
                    loggerDavuveZaz().error(QStringLiteral("[Company] Customer count failed: ") + QString::fromUtf8(e.what()));
                }
            }
            loaded.companies.push_back({c, customers});
        }
        // Published even when equal to the last list: entries compare by id and customer count
        // alone, so suppressing equal states would hide a changed business name.
        emitState(std::move(loaded));
    } catch (const std::exception& e) {
        emitState(CompanySwitchFailure{QString::fromUtf8(e.what())});
    }
}

QCoro::Task<bool> CompanySwitchCubit::selectCompany(CompanyModel company)
{
    try {
        // Read before setCompanyId() overwrites it; otherwise the log entry would show the new id
        // as both before and after.
        const std::optional<QString> previous = SessionManager::getCompanyId();
        const QString id = company.id.value_or(QString());
        if (id.isEmpty())
            throw std::invalid_argument("the company has no id");
        SessionManager::setCompanyId(id);
        SessionManager::setCompanyName(company.businessName);
        loggerDavuveZaz().info(QStringLiteral("[Company] Switched to company ") + id);
        SessionManager::resetSingletonCubits();
        nlohmann::ordered_json after = {{"company_id", id.toStdString()}};
        nlohmann::ordered_json before = {{"company_id", previous.value_or(QString()).toStdString()}};
        QCoro::Task<void> logged = ActivityLogger::logSafely(QStringLiteral("switch_company"), id, QStringLiteral("company"), after, before);
        co_await std::move(logged);
        // Looked up after the wait, so the mark lands on the list held now. Without a loaded list
        // no state is published, yet the switch still returns true.
        if (auto* loaded = std::get_if<CompanySwitchLoaded>(&state())) {
            CompanySwitchLoaded next = *loaded;
            next.selectedCompanyId = id;
            emitState(std::move(next));
        }
        co_return true;
    } catch (const std::exception& e) {
        emitState(CompanySwitchFailure{QString::fromUtf8(e.what())});
        co_return false;
    }
}
