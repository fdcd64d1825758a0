#include "composition/pdf_registrations.h"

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
#include "service_locator.h"
#include "services/pdf/pdf_template_source.h"
#include "session/session_manager.h"

namespace {

template <typename T>
std::shared_ptr<T> registeredOrNull(ServiceLocator& locator)
{
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

} // namespace

PdfDataConverter::Stores pdfConverterStores(ServiceLocator& locator)
{
    PdfDataConverter::Stores s;
    s.sales = registeredOrNull<SaleRepository>(locator);
    s.saleItems = registeredOrNull<SaleItemRepository>(locator);
    s.saleItemBatches = registeredOrNull<SaleItemBatchRepository>(locator);
    s.saleCharges = registeredOrNull<SaleAdditionalChargeRepository>(locator);
    s.purchases = registeredOrNull<PurchaseRepository>(locator);
    s.purchaseItems = registeredOrNull<PurchaseItemRepository>(locator);
    s.purchaseItemBatches = registeredOrNull<PurchaseItemBatchRepository>(locator);
    s.purchaseCharges = registeredOrNull<PurchaseAdditionalChargeRepository>(locator);
    s.parties = registeredOrNull<PartyRepository>(locator);
    s.batches = registeredOrNull<BatchRepository>(locator);
    s.warehouses = registeredOrNull<WarehouseRepository>(locator);
    s.companies = registeredOrNull<CompanyRepository>(locator);
    s.states = registeredOrNull<StateRepository>(locator);
    s.prefixSettings = registeredOrNull<PrefixSettingsRepository>(locator);
    s.partyPayments.states = s.states;
    s.partyPayments.addresses = registeredOrNull<PartyAddressRepository>(locator);
    s.partyPayments.accounts = registeredOrNull<AccountRepository>(locator);
    s.partyPayments.cheques = registeredOrNull<ChequeRepository>(locator);
    s.partyPayments.payments = registeredOrNull<TransactionPaymentRepository>(locator);
    return s;
}

PdfRepository::Parts pdfRepositoryParts(ServiceLocator& locator)
{
    PdfRepository::Parts parts;
    parts.templates = registeredOrNull<PdfTemplateSource>(locator);
    parts.accounts = registeredOrNull<AccountRepository>(locator);
    parts.items = registeredOrNull<ItemRepository>(locator);
    parts.companies = registeredOrNull<CompanyRepository>(locator);
    return parts;
}

void registerPdfServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<PdfTemplateCubit>(
        [] { return std::make_shared<PdfTemplateCubit>(getIt().get<TemplateSettingsRepository>(), getIt().get<AppDatabase>()); });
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
    // Built at first use, after every registration of the start.
    locator.registerLazySingleton<PdfRepository>([] { return std::make_shared<PdfRepository>(pdfRepositoryParts(getIt())); });
    locator.registerLazySingleton<PdfDataConverter>([] { return std::make_shared<PdfDataConverter>(pdfConverterStores(getIt())); });
    locator.registerFactory<PdfCubit>([] { return std::make_unique<PdfCubit>(getIt().get<PdfRepository>()); });
}
