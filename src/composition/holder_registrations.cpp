#include "composition/holder_registrations.h"

#include "composition/holders_from_registry.h"
#include "cubit/account/account_cubit.h"
#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "cubit/category/category_cubit.h"
#include "cubit/cheque/cheque_cubit.h"
#include "cubit/company/company_cubit.h"
#include "cubit/create_role/create_role_cubit.h"
#include "cubit/expense/expense_cubit.h"
#include "cubit/expense_category/expense_category_cubit.h"
#include "cubit/firm/firm_cubit.h"
#include "cubit/item/item_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/staff/staff_cubit.h"
#include "cubit/stock_internal_transfer/stock_internal_transfer_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/app_database.h"
#include "repositories/category_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/party_group_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "service_locator.h"
#include "session/session_manager.h"

namespace {

template <typename T>
std::shared_ptr<T> holderRepo()
{
    return getIt().get<T>();
}

} // namespace

void registerHolderServices(ServiceLocator& locator)
{
    locator.registerLazySingleton<ItemCubit>([] { return std::make_shared<ItemCubit>(itemStoresOf(getIt())); });
    locator.registerLazySingleton<CategoryCubit>(
        [] { return std::make_shared<CategoryCubit>(holderRepo<CategoryRepository>(), holderRepo<AppDatabase>()); });
    locator.registerLazySingleton<UnitCubit>([] { return std::make_shared<UnitCubit>(holderRepo<UnitRepository>(), holderRepo<AppDatabase>()); });
    locator.registerLazySingleton<UnitConversationCubit>(
        [] { return std::make_shared<UnitConversationCubit>(holderRepo<UnitConversationRepository>(), holderRepo<AppDatabase>()); });
    // The shared holders start empty for the next user or company.
    SessionManager::addSingletonResetHook([] {
        if (!getIt().isRegistered<ItemCubit>())
            return;
        getIt().get<ItemCubit>()->reset();
        getIt().get<CategoryCubit>()->resetCategoryState();
        getIt().get<UnitCubit>()->resetUnitState();
    });

    locator.registerFactory<PaymentCubit>([] { return std::make_unique<PaymentCubit>(); });
    locator.registerFactory<TransactionCubit>([] { return std::make_unique<TransactionCubit>(); });
    locator.registerFactory<AccountCubit>([] { return std::make_unique<AccountCubit>(); });
    locator.registerFactory<ChequeCubit>([] { return std::make_unique<ChequeCubit>(); });
    locator.registerFactory<AddBankAccountCubit>([] { return std::make_unique<AddBankAccountCubit>(); });
    locator.registerFactory<ExpenseCubit>([] { return std::make_unique<ExpenseCubit>(); });
    locator.registerFactory<ExpenseCategoryCubit>([] { return std::make_unique<ExpenseCategoryCubit>(); });
    locator.registerFactory<PartyCubit>([] { return std::make_unique<PartyCubit>(); });
    locator.registerFactory<PartyGroupCubit>([] { return std::make_unique<PartyGroupCubit>(holderRepo<PartyGroupRepository>()); });
    locator.registerFactory<TaxGroupCubit>([] {
        std::shared_ptr<TaxRateRepository> rates;
        if (getIt().isRegistered<TaxRateRepository>())
            rates = holderRepo<TaxRateRepository>();
        return std::make_unique<TaxGroupCubit>(holderRepo<TaxGroupRepository>(), std::move(rates));
    });
    locator.registerFactory<WarehouseCubit>(
        [] { return std::make_unique<WarehouseCubit>(holderRepo<WarehouseRepository>(), holderRepo<AppDatabase>()); });
    locator.registerFactory<PrefixSettingsCubit>([] {
        std::shared_ptr<FinancialYearRepository> years;
        if (getIt().isRegistered<FinancialYearRepository>())
            years = holderRepo<FinancialYearRepository>();
        return std::make_unique<PrefixSettingsCubit>(holderRepo<PrefixSettingsRepository>(), std::move(years), holderRepo<AppDatabase>());
    });
    locator.registerFactory<StockTransactionCubit>([] { return std::make_unique<StockTransactionCubit>(); });
    locator.registerFactory<StockInternalTransferCubit>([] { return std::make_unique<StockInternalTransferCubit>(); });
    locator.registerFactory<StockTransactionHistoryCubit>([] {
        return std::make_unique<StockTransactionHistoryCubit>(holderRepo<StockInternalTransferRepository>(), holderRepo<WarehouseRepository>());
    });
    locator.registerFactory<CompanyCubit>([] { return std::make_unique<CompanyCubit>(); });
    locator.registerFactory<FirmCubit>([] { return std::make_unique<FirmCubit>(holderRepo<FirmRepository>()); });
    locator.registerFactory<StaffCubit>([] { return std::make_unique<StaffCubit>(); });
    locator.registerFactory<StaffFormCubit>([] { return std::make_unique<StaffFormCubit>(); });
    locator.registerFactory<CreateRoleCubit>([] { return std::make_unique<CreateRoleCubit>(); });
}
