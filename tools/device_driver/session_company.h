#pragma once

// The company of the signed-in session, as the report commands render it: its stored row, else
// only the session's company name (a driver run before the company is synced).

#include "repositories/company_repository.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"

inline CompanyModel sessionCompany()
{
    const std::optional<QString> id = SessionManager::getCompanyId();
    if (id && !id->isEmpty() && getIt().isRegistered<CompanyRepository>()) {
        if (std::optional<CompanyModel> company = getIt().get<CompanyRepository>()->getCompanyById(*id))
            return *company;
    }
    CompanyModel none;
    none.businessName = SessionManager::getCompanyName().value_or(QString());
    return none;
}
