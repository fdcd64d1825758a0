#include "composition/editor_registrations.h"
#include "composition/registry_reads.h"

#include "cubit/account/account_cubit.h"
#include "composition/document_stores_lookup.h"
#include "cubit/document_list/document_list_controller.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/item/item_cubit.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/party/party_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "repositories/company_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/state_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/template_settings_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "composition/service_locator.h"
#include "services/order_number_generator.h"
#include "services/staff_permission_service.h"

namespace {

// A registered singleton, or none in a program without it.
// The maker of a registered factory's holder, or none in a program without it.
template <typename T>
std::function<std::unique_ptr<T>()> optionalMaker()
{
    if (!getIt().isRegistered<T>())
        return {};
    return [] { return getIt().create<T>(); };
}

// What both document editors are built with: their own picker holders, the shared ones and the
// stores they read (the optional ones none when not registered).
DocumentEditorParts editorParts()
{
    return DocumentEditorParts{
        .warehouses = getIt().create<WarehouseCubit>(),
        .parties = getIt().create<PartyCubit>(),
        .accounts = getIt().create<AccountCubit>(),
        .firms = getIt().create<FirmCubit>(),
        .items = getIt().get<ItemCubit>(),
        .prefixSettings = [] { return getIt().create<PrefixSettingsCubit>(); },
        .numbers = getIt().get<OrderNumberGenerator>(),
        .templateSettings = getIt().get<TemplateSettingsRepository>(),
        .financialYears = getIt().get<FinancialYearRepository>(),
        .states = registeredOrNull<StateRepository>(),
        .partyAddresses = registeredOrNull<PartyAddressRepository>(),
        .companies = registeredOrNull<CompanyRepository>(),
        .staff = registeredOrNull<StaffPermissionService>(),
        .documents = documentStoresOf(getIt()),
    };
}

} // namespace

void registerEditorServices(ServiceLocator& locator)
{
    // Each line grid gets its own tax-group holder.
    locator.registerFactory<OrderItemTableState::Parts>([] {
        return std::make_unique<OrderItemTableState::Parts>(OrderItemTableState::Parts{
            .items = registeredOrNull<ItemCubit>(),
            .taxGroups = getIt().isRegistered<TaxGroupCubit>() ? getIt().create<TaxGroupCubit>() : nullptr,
            .conversions = registeredOrNull<UnitConversationRepository>(),
            .taxRates = registeredOrNull<TaxRateRepository>(),
            .batches = registeredOrNull<BatchRepository>(),
        });
    });

    locator.registerFactory<DocumentListController::Parts>([] {
        auto totals = getIt().isRegistered<BillsTotalsStore>() ? getIt().get<BillsTotalsStore>()
                                                               : std::make_shared<BillsTotalsStore>(getIt().get<AppDatabase>());
        return std::make_unique<DocumentListController::Parts>(DocumentListController::Parts{
            .sales = [] { return getIt().create<SaleCubit>(); },
            .purchases = [] { return getIt().create<PurchaseCubit>(); },
            .firms = optionalMaker<FirmCubit>(),
            .warehouses = optionalMaker<WarehouseCubit>(),
            .totals = std::move(totals),
            .tabs = registeredOrNull<WorkspaceTabsCubit>(),
        });
    });

    locator.registerFactory<SaleEditorCubit::Parts>(
        [] { return std::make_unique<SaleEditorCubit::Parts>(SaleEditorCubit::Parts{editorParts(), getIt().create<SaleCubit>()}); });
    locator.registerFactory<PurchaseEditorCubit::Parts>([] {
        return std::make_unique<PurchaseEditorCubit::Parts>(PurchaseEditorCubit::Parts{editorParts(), getIt().create<PurchaseCubit>()});
    });
}
