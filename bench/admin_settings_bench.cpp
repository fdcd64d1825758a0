// The company switcher on the busy shop: the top-level companies with the customer count of each,
// over the shop's parties (and three smaller companies beside it).
#include "bench_paths.h"
#include "report_bench.h"

#include "cubit/company_switch/company_switch_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/party_repository.h"

#include <cstdio>
#include <memory>

namespace {

void addAdminSettingsPaths(report_bench::Context& c)
{
    auto companies = std::make_shared<CompanyRepository>(c.db);
    auto parties = std::make_shared<PartyRepository>(*c.db);
    for (const char* name : {"Laxmi Stores", "Ganesh Kirana", "Shree Traders"}) {
        CompanyModel m;
        m.id = QStringLiteral("bench-company-") + QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('-'));
        m.businessName = QString::fromLatin1(name);
        m.createdAt = m.updatedAt = c.start;
        if (!companies->getCompanyById(*m.id))
            companies->insertCompany(m);
    }
    auto cubit = std::make_shared<CompanySwitchCubit>(companies, parties);
    cubit->loadCompanies();
    if (const auto* loaded = std::get_if<CompanySwitchLoaded>(&cubit->state()))
        for (const CompanySwitchEntry& e : loaded->companies)
            std::fprintf(stderr, "Company switcher: %s, %lld customers\n", qPrintable(e.company.businessName), qlonglong(e.customerCount));
    benchpaths::addReadPath(*c.db, c.plain, "company_switcher_load", 50, [cubit] { cubit->loadCompanies(); });
}

[[maybe_unused]] const bool kRegistered = report_bench::registerPaths("admin_settings", addAdminSettingsPaths);

} // namespace
