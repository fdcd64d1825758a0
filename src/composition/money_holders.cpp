/*
 * Builds the money-related state holders from what the given locator holds. A function looks up
 * the repositories its holder needs, passes them to the constructor and hands the caller sole
 * ownership of the result. Nothing is kept between calls, so two calls give two separate holders.
 * The repositories have to be registered before a call; the state list is the one that is tested
 * for first.
 */
#include "composition/money_holders.h"

#include "cubit/account/account_cubit.h"
#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "cubit/cheque/cheque_cubit.h"
#include "composition/document_stores_lookup.h"
#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "db/app_database.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_group_repository.h"
#include "repositories/state_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "composition/service_locator.h"

std::unique_ptr<TransactionCubit> makeTransactionCubit(ServiceLocator& locator)
{
    return std::make_unique<TransactionCubit>(locator.get<TransactionRepository>(), locator.get<TransactionTypeRepository>());
}

std::unique_ptr<AccountCubit> makeAccountCubit(ServiceLocator& locator)
{
    return std::make_unique<AccountCubit>(locator.get<AccountRepository>(), locator.get<AccountTransactionRepository>());
}

std::unique_ptr<AddBankAccountCubit> makeAddBankAccountCubit(ServiceLocator& locator)
{
    return std::make_unique<AddBankAccountCubit>(locator.get<AccountRepository>(), locator.get<AccountTransactionRepository>(),
                                                 locator.get<AppDatabase>());
}

std::unique_ptr<PartyGroupCubit> makePartyGroupCubit(ServiceLocator& locator)
{
    return std::make_unique<PartyGroupCubit>(locator.get<PartyGroupRepository>(), locator.get<AppDatabase>());
}

std::unique_ptr<ChequeCubit> makeChequeCubit(ServiceLocator& locator)
{
    // Cheques and payments take their stores as two ready-made bundles, so a change to either
    // bundle reaches both holders.
    return std::make_unique<ChequeCubit>(documentStoresOf(locator), moneyStoresOf(locator));
}

std::unique_ptr<PaymentCubit> makePaymentCubit(ServiceLocator& locator)
{
    return std::make_unique<PaymentCubit>(documentStoresOf(locator), moneyStoresOf(locator), locator.get<TransactionTypeRepository>());
}

std::unique_ptr<PartyCubit> makePartyCubit(ServiceLocator& locator)
{
    // Filled by field name, so the order of these lines carries no meaning.
    PartyCubit::Stores stores;
    stores.database = locator.get<AppDatabase>();
    stores.parties = locator.get<PartyRepository>();
    stores.addresses = locator.get<PartyAddressRepository>();
    stores.groups = locator.get<PartyGroupRepository>();
    stores.transactions = locator.get<TransactionRepository>();
    stores.types = locator.get<TransactionTypeRepository>();
    // Tested before the lookup because a locator may hold no state list; the field then keeps its
    // default value.
    if (locator.isRegistered<StateRepository>())
        stores.states = locator.get<StateRepository>();
    // Moved because the bundle is not used again; a store added later must be set before this
    // line.
    return std::make_unique<PartyCubit>(std::move(stores));
}
