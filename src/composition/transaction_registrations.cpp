/*
 * Registers the repositories for sales, purchases, payments, cheques, accounts and expenses, each
 * built once, at its first request. They take the database from the registry when they are built,
 * and the sale, purchase and purchase bill repositories also take a function that turns a company
 * id into the ids of that company and its children. Because lookups wait until then, a factory may
 * depend on a type registered further down. The sync types are the exception: they are registered
 * immediately, at the end.
 */
#include "composition/transaction_registrations.h"

#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_bill_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "composition/service_locator.h"
#include "composition/transaction_sync_types.h"

void registerTransactionServices(ServiceLocator& locator)
{
    // Looks the database up at each call, so registering the repositories does not create it.
    auto database = [] { return getIt().get<AppDatabase>(); };
    // The company and its firms from the firm repository; the companies table directly when the
    // registry has none (tests of this module alone).
    auto companyIds = [database]() -> txn_support::CompanyIdsFn {
        // Tested when a repository is built, not when this function runs, so a FirmRepository
        // registered later than this module is still found, provided it is there before the first
        // sale or purchase repository is requested.
        if (!getIt().isRegistered<FirmRepository>())
            return txn_support::companyAndChildIdsFrom(database());
        auto firms = getIt().get<FirmRepository>();
        // The returned function owns a share of the firm repository, so it stays usable as long as
        // a repository holds it. It asks for the ids again on each call, so firms added later can
        // appear without rebuilding anything. The list is copied into a vector in the same order:
        // ids A, B, C come out as A, B, C.
        return [firms](const QString& companyId) {
            const QStringList ids = firms->getCompanyAndChildIds(companyId);
            return std::vector<QString>(ids.begin(), ids.end());
        };
    };

    // The inner companyIds() call picks the source of the ids once, while the repository is being
    // built; that instance keeps the choice for its whole life.
    locator.registerLazySingleton<SaleRepository>([database, companyIds] { return std::make_shared<SaleRepository>(database(), companyIds()); });
    locator.registerLazySingleton<PurchaseRepository>(
        [database, companyIds] { return std::make_shared<PurchaseRepository>(database(), companyIds()); });
    locator.registerLazySingleton<PurchaseBillRepository>(
        [database, companyIds] { return std::make_shared<PurchaseBillRepository>(database(), companyIds()); });
    // Line repositories like this one get the database alone, with no company function.
    locator.registerLazySingleton<SaleItemRepository>([database] { return std::make_shared<SaleItemRepository>(database()); });
    locator.registerLazySingleton<PurchaseItemRepository>([database] { return std::make_shared<PurchaseItemRepository>(database()); });
    locator.registerLazySingleton<SaleItemBatchRepository>([database] { return std::make_shared<SaleItemBatchRepository>(database()); });
    locator.registerLazySingleton<PurchaseItemBatchRepository>(
        [database] { return std::make_shared<PurchaseItemBatchRepository>(database()); });
    locator.registerLazySingleton<SaleAdditionalChargeRepository>(
        [database] { return std::make_shared<SaleAdditionalChargeRepository>(database()); });
    locator.registerLazySingleton<PurchaseAdditionalChargeRepository>(
        [database] { return std::make_shared<PurchaseAdditionalChargeRepository>(database()); });
    // Requesting this also builds the AccountTransactionRepository, which is registered further
    // down; that works because the lookup happens only at the request.
    locator.registerLazySingleton<TransactionRepository>(
        [database] { return std::make_shared<TransactionRepository>(database(), getIt().get<AccountTransactionRepository>()); });
    locator.registerLazySingleton<TransactionPaymentRepository>(
        [database] { return std::make_shared<TransactionPaymentRepository>(database()); });
    locator.registerLazySingleton<TransactionTypeRepository>([database] { return std::make_shared<TransactionTypeRepository>(database()); });
    locator.registerLazySingleton<ChequeRepository>([database] { return std::make_shared<ChequeRepository>(database()); });
    locator.registerLazySingleton<AccountRepository>([database] { return std::make_shared<AccountRepository>(database()); });
    // The entry repository writes balances through an account repository of its own.
    locator.registerLazySingleton<AccountTransactionRepository>([database] {
        // Fetched once and passed to both objects, so entries and balances go through the same
        // database object. The inner account repository is a separate instance from the registered
        // AccountRepository, so anything one of them keeps in memory is not shared with the other.
        auto db = database();
        return std::make_shared<AccountTransactionRepository>(db, std::make_shared<AccountRepository>(db));
    });
    locator.registerLazySingleton<ExpenseRepository>([database] { return std::make_shared<ExpenseRepository>(database()); });
    locator.registerLazySingleton<ExpenseCategoryRepository>([database] { return std::make_shared<ExpenseCategoryRepository>(database()); });
    locator.registerLazySingleton<RecurringExpenseRepository>(
        [database] { return std::make_shared<RecurringExpenseRepository>(database()); });

    // Takes no locator and runs during registration, before any of the repositories above has been
    // built by this function.
    registerTransactionSyncTypes();
}
