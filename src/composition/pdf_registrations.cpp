/*
 * Wires the invoice document services and gathers the stores they read through. Two functions fill
 * bundles of stores from a locator, and the registrations call them when a service is first built.
 * Template settings flow from the shared settings holder through PdfTemplateSource, whose
 * callbacks look the holder up at each call. A reset hook clears that holder between sessions.
 */
#include "composition/pdf_registrations.h"
#include "composition/report_sources_install.h"

#include "cubit/pdf/pdf_cubit.h"
#include "cubit/pdf_template/pdf_template_cubit.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/batch_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/company_repository.h"
#include "repositories/item_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/state_repository.h"
#include "repositories/template_settings_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/warehouse_repository.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_template_source.h"
#include "session/session_manager.h"

namespace {

// Each store from what `locator` holds, or empty when it holds none of that kind.
template <typename... T>
void fillFrom(ServiceLocator& locator, std::shared_ptr<T>&... stores)
{
    ((stores = locator.isRegistered<T>() ? locator.get<T>() : nullptr), ...);
}

} // namespace

PdfDataConverter::Stores pdfConverterStores(ServiceLocator& locator)
{
    PdfDataConverter::Stores s;
    // The type to look up is taken from each field's own pointer type, so a new store needs only
    // its field added to this list. A store missing from the list keeps its default even when the
    // locator holds it.
    fillFrom(locator, s.sales, s.saleItems, s.saleItemBatches, s.saleCharges, s.purchases, s.purchaseItems, s.purchaseItemBatches,
             s.purchaseCharges, s.parties, s.batches, s.warehouses, s.companies, s.states, s.prefixSettings);
    // A reference, so filling `p` fills the nested bundle inside `s`; a copy would leave the
    // returned bundle without these stores.
    pdf_party_payments::Stores& p = s.partyPayments;
    fillFrom(locator, p.states, p.addresses, p.accounts, p.cheques, p.payments);
    return s;
}

PdfRepository::Parts pdfRepositoryParts(ServiceLocator& locator)
{
    PdfRepository::Parts parts;
    fillFrom(locator, parts.templates, parts.accounts, parts.items, parts.companies);
    return parts;
}

void registerPdfServices(ServiceLocator& locator)
{
    installReportSources();
    locator.registerLazySingleton<PdfTemplateCubit>(
        [] { return std::make_shared<PdfTemplateCubit>(getIt().get<TemplateSettingsRepository>(), getIt().get<AppDatabase>()); });
    // The next user or company starts with its own settings.
    SessionManager::addSingletonResetHook([] {
        // The hook stays in place apart from the locator's contents, so it tests that the holder
        // is still registered before asking for it.
        if (getIt().isRegistered<PdfTemplateCubit>())
            getIt().get<PdfTemplateCubit>()->reset();
    });
    locator.registerLazySingleton<PdfTemplateSource>([] {
        auto source = std::make_shared<PdfTemplateSource>();
        // The settings are loaded before they are read, so a caller gets an answer for its kind
        // without having opened the settings holder first.
        source->settingsFor = [](const QString& kindId) {
            auto cubit = getIt().get<PdfTemplateCubit>();
            cubit->loadTemplateSettingsNow(false);
            return cubit->settingsFor(kindId);
        };
        // Unlike the callback above, this one reads the holder as it stands and starts no load.
        source->itemTableConfig = [] { return getIt().get<PdfTemplateCubit>()->getItemTableConfig(); };
        return source;
    });
    // Built at first use, after every registration of the start.
    locator.registerLazySingleton<PdfRepository>([] { return std::make_shared<PdfRepository>(pdfRepositoryParts(getIt())); });
    // The stores are collected once, when the reader is built; a repository registered after that
    // is not seen by it.
    locator.registerLazySingleton<PdfDataConverter>([] { return std::make_shared<PdfDataConverter>(pdfConverterStores(getIt())); });
    locator.registerFactory<PdfCubit>([] { return std::make_unique<PdfCubit>(getIt().get<PdfRepository>()); });
}
