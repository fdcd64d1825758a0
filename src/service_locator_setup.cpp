#include "service_locator.h"

#include "api/api_registrations.h"
#include "services/auth_registrations.h"
#include "cubit/settings/settings_cubit.h"
#include "cubit/theme/theme_cubit.h"
#include "db/app_database.h"
#include "db/repositories/settings_repository.h"
#include "db/repositories/theme_repository.h"
#include "platform/encrypted_preferences.h"
#include "services/sync/sync_services.h"
#include "services/master_data_registrations.h"
#include "services/transaction_registrations.h"
#include "services/update/frame_registrations.h"
#include "services/documents/document_registrations.h"
#include "services/money/holder_registrations.h"
#include "services/printing/printing_registrations.h"
#include "services/pdf/pdf_registrations.h"
#include "services/dashboard/dashboard_registrations.h"
#include "services/reports/report_frame_registrations.h"
#include "services/reports/gst_report_registrations.h"
#include "cubit/reports/party_reports_registrations.h"
#include "cubit/reports/pos_report_registrations.h"
#include "cubit/pos/pos_registrations.h"
#include "cubit/reports/sales_report_registrations.h"
#include "services/reports/stock_report_registrations.h"
#include "services/tally/tally_registrations.h"

// Every registration of the program, in registration order. Each feature adds its own lines
// (preferably one call to a register function of its own).
void setupLocator()
{
    auto& locator = getIt();

    locator.registerLazySingleton<AppDatabase>([] { return std::make_shared<AppDatabase>(); });
    registerApiServices(locator);
    registerSyncServices(locator);
    registerMasterDataServices(locator);
    registerAuthServices(locator);
    registerTransactionServices(locator);
    registerFrameServices(locator);
    registerDocumentServices(locator);
    registerHolderServices(locator);
    registerPrintingServices(locator);
    registerPdfServices(locator);
    registerDashboardServices(locator);
    registerReportFrameServices(locator);
    registerGstReportServices(locator);
    registerPartyReportServices(locator);
    registerPosReportServices(locator);
    registerSalesReportServices(locator);
    registerStockReportServices(locator);
    registerTallyExportServices(locator);
    registerPosServices(locator);

    // Preference-backed settings stores.
    locator.registerLazySingleton<SettingsRepository>([] { return std::make_shared<SettingsRepository>(); });
    locator.registerLazySingleton<ThemeRepository>([] { return std::make_shared<ThemeRepository>(); });

    // Application settings and theme state.
    locator.registerFactory<SettingsCubit>([] { return std::make_unique<SettingsCubit>(getIt().get<SettingsRepository>()); });
    locator.registerLazySingleton<ThemeCubit>([] { return std::make_shared<ThemeCubit>(getIt().get<ThemeRepository>()); });

    // The encrypted preference store: the start-up sequence waits for it (allReady) before any
    // screen exists. The store's own instance stays the owner, hence the empty deleter.
    locator.registerSingletonAsync<EncryptedPreferences>([]() -> QCoro::Task<std::shared_ptr<EncryptedPreferences>> {
        co_return std::shared_ptr<EncryptedPreferences>(&EncryptedPreferences::init(), [](EncryptedPreferences*) {});
    });
}
