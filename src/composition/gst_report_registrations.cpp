#include "composition/gst_report_registrations.h"
#include "composition/registry_reads.h"
#include "composition/report_sources_install.h"

#include "cubit/reports/gst_rate_report_cubit.h"
#include "cubit/reports/gstr1_report_cubit.h"
#include "db/app_database.h"
#include "repositories/gst_rate_report_repository.h"
#include "repositories/gstr1_report_repository.h"
#include "composition/service_locator.h"

void registerGstReportServices(ServiceLocator& locator)
{
    installReportSources();
    if (!locator.isRegistered<Gstr1ReportRepository>())
        locator.registerLazySingleton<Gstr1ReportRepository>([] { return std::make_shared<Gstr1ReportRepository>(getIt().get<AppDatabase>()); });
    if (!locator.isRegistered<Gstr3bReportRepository>())
        locator.registerLazySingleton<Gstr3bReportRepository>([] { return std::make_shared<Gstr3bReportRepository>(getIt().get<AppDatabase>()); });
    if (!locator.isRegistered<GstRateReportRepository>())
        locator.registerLazySingleton<GstRateReportRepository>(
            [] { return std::make_shared<GstRateReportRepository>(getIt().get<AppDatabase>()); });
    if (!locator.isRegistered<Gstr1ReportCubit>())
        locator.registerFactory<Gstr1ReportCubit>([] {
            // Asked for at each export: tests put a writer of their own in after the holder is made.
            auto writer = []() -> std::shared_ptr<reports::ReportFileWriter> {
                return registeredOrNull<reports::ReportFileWriter>();
            };
            return std::make_unique<Gstr1ReportCubit>(getIt().get<Gstr1ReportRepository>(), getIt().get<AppDatabase>(), std::move(writer));
        });
    if (!locator.isRegistered<Gstr3bReportCubit>())
        locator.registerFactory<Gstr3bReportCubit>([] { return std::make_unique<Gstr3bReportCubit>(getIt().get<Gstr3bReportRepository>()); });
    if (!locator.isRegistered<GstRateReportCubit>())
        locator.registerFactory<GstRateReportCubit>([] { return std::make_unique<GstRateReportCubit>(getIt().get<GstRateReportRepository>(), getIt().get<AppDatabase>()); });
}
