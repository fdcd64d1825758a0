/*
 * Wires three reports, each as a state holder layered on a query repository. The builders run
 * after the registration and look up what they need through getIt() at that moment. The database
 * therefore has to be registered by the first use of a report, not before this call.
 */
#include "composition/party_reports_registrations.h"
#include "composition/report_sources_install.h"

#include "cubit/reports/day_book_report_cubit.h"
#include "cubit/reports/party_report_cubit.h"
#include "cubit/reports/party_statement_report_cubit.h"
#include "db/app_database.h"
#include "repositories/day_book_report_repository.h"
#include "repositories/party_report_repository.h"
#include "repositories/party_statement_report_repository.h"
#include "composition/service_locator.h"

void registerPartyReportServices(ServiceLocator& locator)
{
    installReportSources();
    // The builder captures nothing and asks getIt() instead of `locator`, so it holds no reference
    // to the parameter after this function returns.
    locator.registerLazySingleton<DayBookReportRepository>(
        [] { return std::make_shared<DayBookReportRepository>(getIt().get<AppDatabase>()); });
    locator.registerLazySingleton<PartyStatementReportRepository>(
        [] { return std::make_shared<PartyStatementReportRepository>(getIt().get<AppDatabase>()); });
    locator.registerLazySingleton<PartyReportRepository>(
        [] { return std::make_shared<PartyReportRepository>(getIt().get<AppDatabase>()); });
    // Holders made by separate requests keep separate state while reading through the one shared
    // repository.
    locator.registerFactory<DayBookReportCubit>(
        [] { return std::make_unique<DayBookReportCubit>(getIt().get<DayBookReportRepository>()); });
    locator.registerFactory<PartyStatementReportCubit>(
        [] { return std::make_unique<PartyStatementReportCubit>(getIt().get<PartyStatementReportRepository>()); });
    locator.registerFactory<PartyReportCubit>([] { return std::make_unique<PartyReportCubit>(getIt().get<PartyReportRepository>()); });
}
