#include "composition/pdf_registrations.h"

#include "cubit/pdf/pdf_cubit.h"
#include "cubit/pdf_template/pdf_template_cubit.h"
#include "repositories/template_settings_repository.h"
#include "service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/pdf/pdf_template_source.h"
#include "session/session_manager.h"

void registerPdfServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<PdfTemplateCubit>(
        [] { return std::make_shared<PdfTemplateCubit>(getIt().get<TemplateSettingsRepository>()); });
    // The next user or company starts with its own settings.
    SessionManager::addSingletonResetHook([] {
        if (getIt().isRegistered<PdfTemplateCubit>())
            getIt().get<PdfTemplateCubit>()->reset();
    });
    locator.registerLazySingleton<PdfTemplateSource>([] {
        auto source = std::make_shared<PdfTemplateSource>();
        source->settingsFor = [](const QString& kindId) {
            auto cubit = getIt().get<PdfTemplateCubit>();
            cubit->loadTemplateSettingsNow(false);
            return cubit->settingsFor(kindId);
        };
        source->itemTableConfig = [] { return getIt().get<PdfTemplateCubit>()->getItemTableConfig(); };
        return source;
    });
    locator.registerLazySingleton<PdfRepository>([] { return std::make_shared<PdfRepository>(); });
    locator.registerFactory<PdfCubit>([] { return std::make_unique<PdfCubit>(getIt().get<PdfRepository>()); });
}
