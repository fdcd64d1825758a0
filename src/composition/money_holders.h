#pragma once

#include <memory>

class AccountCubit;
class AddBankAccountCubit;
class ChequeCubit;
class PartyGroupCubit;
class PartyCubit;
class PaymentCubit;
class ServiceLocator;
class TransactionCubit;

// The party, payment, cheque and bank holders, built with the repositories and services the
// program registered. The holder registrations hand these to the factories; tests and tools that
// build a holder of their own use them too, so every holder is wired one way.
std::unique_ptr<TransactionCubit> makeTransactionCubit(ServiceLocator& locator);
std::unique_ptr<AccountCubit> makeAccountCubit(ServiceLocator& locator);
std::unique_ptr<AddBankAccountCubit> makeAddBankAccountCubit(ServiceLocator& locator);
std::unique_ptr<PartyGroupCubit> makePartyGroupCubit(ServiceLocator& locator);
std::unique_ptr<ChequeCubit> makeChequeCubit(ServiceLocator& locator);
std::unique_ptr<PaymentCubit> makePaymentCubit(ServiceLocator& locator);
// The state list is optional: without it the holder is built with none.
std::unique_ptr<PartyCubit> makePartyCubit(ServiceLocator& locator);
