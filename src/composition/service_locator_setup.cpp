#include "composition/service_locator.h"

#include "composition/api_registrations.h"
#include "composition/auth_registrations.h"
#include "cubit/settings/settings_cubit.h"
#include "cubit/theme/theme_cubit.h"
#include "db/app_database.h"
#include "db/database_lending.h"
#include "repositories/settings_repository.h"
#include "repositories/theme_repository.h"
#include "repositories/user_repository.h"
#include "platform/encrypted_preferences.h"
#include "composition/sync_services.h"
#include "composition/master_data_registrations.h"
#include "composition/transaction_registrations.h"
#include "composition/frame_registrations.h"
#include "composition/document_registrations.h"
#include "composition/editor_registrations.h"
#include "composition/holder_registrations.h"
#include "composition/printing_registrations.h"
#include "composition/pdf_registrations.h"
#include "composition/dashboard_registrations.h"
#include "composition/report_frame_registrations.h"
#include "composition/gst_report_registrations.h"
#include "composition/party_reports_registrations.h"
#include "composition/pos_report_registrations.h"
#include "composition/pos_registrations.h"
#include "composition/sales_report_registrations.h"
#include "composition/stock_report_registrations.h"
#include "composition/tally_registrations.h"

// Every registration of the program, in registration order. Each feature adds its own lines
// (preferably one call to a register function of its own).
void setupLocator()
{
    auto& locator = getIt();

    // The database may be on loan to a reading thread when the registry lets go of it: that
    // thread is waited for before any part of the object goes.
    locator.registerLazySingleton<AppDatabase>([] {
        return std::shared_ptr<AppDatabase>(new AppDatabase(), [](AppDatabase* database) {
            db::lending::forget(*database);
            delete database;
        });
    });
    registerApiServices(locator);
    registerSyncServices(locator);
    registerMasterDataServices(locator);
    registerAuthServices(locator);
    registerTransactionServices(locator);
    registerFrameServices(locator);
    registerDocumentServices(locator);
    registerHolderServices(locator);
    registerEditorServices(locator);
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
    locator.registerFactory<SettingsCubit>([] {
        auto& it = getIt();
        return std::make_unique<SettingsCubit>(it.get<SettingsRepository>(),
                                               it.isRegistered<UserRepository>() ? it.get<UserRepository>() : nullptr);
    });
    locator.registerLazySingleton<ThemeCubit>([] { return std::make_shared<ThemeCubit>(getIt().get<ThemeRepository>()); });

    // The encrypted preference store: the start-up sequence waits for it (allReady) before any
    // screen exists. The store's own instance stays the owner, hence the empty deleter.
    locator.registerSingletonAsync<EncryptedPreferences>([]() -> QCoro::Task<std::shared_ptr<EncryptedPreferences>> {
        co_return std::shared_ptr<EncryptedPreferences>(&EncryptedPreferences::init(), [](EncryptedPreferences*) {});
    });
}
