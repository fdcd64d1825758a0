#include "composition/holder_registrations.h"
#include "composition/registry_reads.h"
#include "composition/stock_holder_registrations.h"

#include "composition/money_holders.h"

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
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/business_category_repository.h"
#include "repositories/category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/party_group_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_company_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/state_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"

namespace {

template <typename T>
std::shared_ptr<T> holderRepo()
{
    return getIt().get<T>();
}

// The registered store, or null when there is none (the holder then refuses the reads it serves).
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

    locator.registerFactory<PaymentCubit>([] { return makePaymentCubit(getIt()); });
    locator.registerFactory<TransactionCubit>([] { return makeTransactionCubit(getIt()); });
    locator.registerFactory<AccountCubit>([] { return makeAccountCubit(getIt()); });
    locator.registerFactory<ChequeCubit>([] { return makeChequeCubit(getIt()); });
    locator.registerFactory<AddBankAccountCubit>([] { return makeAddBankAccountCubit(getIt()); });
    locator.registerFactory<ExpenseCubit>([] {
        return std::make_unique<ExpenseCubit>(ExpenseCubit::Stores{holderRepo<AppDatabase>(), holderRepo<ExpenseRepository>(),
                                                                   holderRepo<RecurringExpenseRepository>(),
                                                                   holderRepo<AccountTransactionRepository>(),
                                                                   holderRepo<ExpenseCategoryRepository>(), holderRepo<FinancialYearRepository>()});
    });
    locator.registerFactory<ExpenseCategoryCubit>([] {
        return std::make_unique<ExpenseCategoryCubit>(holderRepo<AppDatabase>(), holderRepo<ExpenseCategoryRepository>());
    });
    locator.registerFactory<PartyCubit>([] { return makePartyCubit(getIt()); });
    locator.registerFactory<PartyGroupCubit>([] { return makePartyGroupCubit(getIt()); });
    locator.registerFactory<TaxGroupCubit>([] {
        return std::make_unique<TaxGroupCubit>(holderRepo<TaxGroupRepository>(), registeredOrNull<TaxRateRepository>());
    });
    locator.registerFactory<WarehouseCubit>(
        [] { return std::make_unique<WarehouseCubit>(holderRepo<WarehouseRepository>(), holderRepo<AppDatabase>()); });
    locator.registerFactory<PrefixSettingsCubit>([] {
        return std::make_unique<PrefixSettingsCubit>(holderRepo<PrefixSettingsRepository>(), registeredOrNull<FinancialYearRepository>(), holderRepo<AppDatabase>());
    });
    registerStockHolders(locator);
    locator.registerFactory<CompanyCubit>([] {
        return std::make_unique<CompanyCubit>(CompanyCubit::Stores{holderRepo<AppDatabase>(), holderRepo<CompanyRepository>(),
                                                                   holderRepo<WarehouseRepository>(), holderRepo<AccountRepository>(),
                                                                   registeredOrNull<StateRepository>(), registeredOrNull<BusinessCategoryRepository>()});
    });
    locator.registerFactory<FirmCubit>(
        [] { return std::make_unique<FirmCubit>(holderRepo<AppDatabase>(), holderRepo<FirmRepository>(), registeredOrNull<StateRepository>()); });
    locator.registerFactory<StaffCubit>([] {
        return std::make_unique<StaffCubit>(StaffCubit::Stores{holderRepo<AppDatabase>(), holderRepo<StaffRepository>(),
                                                               holderRepo<RoleRepository>(), holderRepo<StaffCompanyRepository>()});
    });
    locator.registerFactory<StaffFormCubit>([] { return std::make_unique<StaffFormCubit>(); });
    locator.registerFactory<CreateRoleCubit>([] {
        return std::make_unique<CreateRoleCubit>(CreateRoleCubit::Stores{holderRepo<AppDatabase>(), holderRepo<RoleRepository>(),
                                                                         holderRepo<ModuleGroupRepository>(), holderRepo<ModuleRepository>(),
                                                                         holderRepo<RolePermissionRepository>()});
    });
}
