/*
 * Connects the transaction records to three sync registries: replay of queued changes, storing of
 * pulled lists and settling of conflicts. registerTransactionSyncTypes fills them with lambdas,
 * and the repositories are looked up when one of these runs. Going out, a queued sale or purchase
 * has its account entries corrected by fixAccountTransactionTypes, and the success callbacks then
 * mark the row synced. Coming in, the store functions decide whether a local change must be kept
 * before they write. The parts are tied together by strings: a queue type such as "sale_order" has
 * to be spelled alike in the replay types, the pull lists and the hasUnsentChanges tests.
 */
#include "composition/transaction_sync_types.h"
#include "composition/document_stores_lookup.h"

#include "platform/logger/logger.h"

#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "composition/service_locator.h"
#include "services/documents/document_copy.h"
#include "composition/payment_sync.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_helper.h"
#include "models/json_rules.h"

namespace {

// Asks the locator anew on each call and keeps nothing. The lambdas below can therefore capture
// nothing, and registering them needs no repository to exist yet.
template <typename T>
std::shared_ptr<T> repo()
{
    return getIt().get<T>();
}

// Fills only the endpoint, the id path and the synced callback. Body building, version handling
// and conflict settings stay at their defaults until the caller sets them on the returned config,
// which must happen before it is passed to the registry.
SyncConfig plain(const char* endpoint, const char* idPath, std::function<void(const QString&)> onSynced = {})
{
    SyncConfig c;
    c.endpoint = QString::fromLatin1(endpoint);
    c.idPath = QString::fromLatin1(idPath);
    c.onSynced = std::move(onSynced);
    return c;
}

// The received version; the pulled record keeps the larger in the upserts that compare.
std::optional<qint64> versionOf(const SyncJson& record)
{
    // The result may be empty. Callers that need a number test it first; the others hand the
    // optional on as it is.
    return SyncConflictSupport::extractVersion(record);
}

// Types that set a conflictType also set setConflictState, and the name they give is the one
// registerConflictHandlers uses: the queue type "sale_order" reports its conflicts as "sale". The
// deletion types set neither; they only mark the row and take over the version.
void registerReplayTypes()
{
    auto& types = SyncTypeRegistry::instance();
    SyncConfig sale = plain("/sales/sync", "id", [](const QString& id) { repo<SaleRepository>()->markSynced(id); });
    // fixAccountTransactionTypes works on its own copy of the body, so the JSON handed in here
    // keeps its old entries. The stored account entries may change as a side effect of building
    // the body.
    sale.buildBody = [](const SyncJson& body) { return fixAccountTransactionTypes(QStringLiteral("sale_order"), body); };
    sale.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<SaleRepository>()->applySyncSuccess(id, v); };
    // Must equal the name of the "sale" handler in registerConflictHandlers, not the queue type,
    // or the conflict and its handler would carry different names.
    sale.conflictType = QStringLiteral("sale");
    sale.setConflictState = [](const QString& id, bool f) { repo<SaleRepository>()->setConflictState(id, f); };
    types.add(QStringLiteral("sale_order"), sale);
    // A deletion is a version of its own: the device holds it at the server's.
    SyncConfig saleDeletion = plain("/sales/sync-delete", "id", [](const QString& id) { repo<SaleRepository>()->markSynced(id); });
    saleDeletion.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<SaleRepository>()->applySyncSuccess(id, v); };
    types.add(QStringLiteral("sale_order_delete"), saleDeletion);

    SyncConfig purchase = plain("/purchases/sync", "id", [](const QString& id) { repo<PurchaseRepository>()->markSynced(id); });
    // The queue type is passed on because it selects the module, "purchase" here, in which the
    // transaction type is looked up.
    purchase.buildBody = [](const SyncJson& body) { return fixAccountTransactionTypes(QStringLiteral("purchase_order"), body); };
    purchase.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<PurchaseRepository>()->applySyncSuccess(id, v); };
    purchase.conflictType = QStringLiteral("purchase");
    purchase.setConflictState = [](const QString& id, bool f) { repo<PurchaseRepository>()->setConflictState(id, f); };
    types.add(QStringLiteral("purchase_order"), purchase);
    SyncConfig purchaseDeletion = plain("/purchases/sync-delete", "id", [](const QString& id) { repo<PurchaseRepository>()->markSynced(id); });
    purchaseDeletion.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<PurchaseRepository>()->applySyncSuccess(id, v); };
    types.add(QStringLiteral("purchase_order_delete"), purchaseDeletion);

    payment_sync::registerTypes();
    // A cheque has no version callback and no conflict type, only the synced mark. That is why
    // storeCheque settles which copy wins by the synced flag and the timestamps.
    types.add(QStringLiteral("cheque"), plain("/cheques/sync", "cheque.id", [](const QString& id) { repo<ChequeRepository>()->markSynced(id); }));

    SyncConfig account = plain("/accounts/sync", "account.id|id", [](const QString& id) { repo<AccountRepository>()->markAccountSynced(id); });
    // The wrap key and the first part of the id path name the same object, "account", so a change
    // to one needs the same change to the other. Expenses and recurring expenses follow this
    // pattern with their own names.
    account.wrapKey = QStringLiteral("account");
    account.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<AccountRepository>()->applySyncSuccess(id, v); };
    account.conflictType = QStringLiteral("account");
    account.setConflictState = [](const QString& id, bool f) { repo<AccountRepository>()->setConflictState(id, f); };
    types.add(QStringLiteral("account"), account);
    SyncConfig accountDelete = plain("/accounts/sync-delete", "id", [](const QString& id) { repo<AccountRepository>()->markAccountSynced(id); });
    accountDelete.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<AccountRepository>()->applySyncSuccess(id, v); };
    types.add(QStringLiteral("account_delete"), accountDelete);

    SyncConfig expense = plain("/expenses/sync", "expense.id|id", [](const QString& id) { repo<ExpenseRepository>()->markExpenseSynced(id); });
    expense.wrapKey = QStringLiteral("expense");
    expense.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<ExpenseRepository>()->applySyncSuccess(id, v); };
    expense.conflictType = QStringLiteral("expense");
    expense.setConflictState = [](const QString& id, bool f) { repo<ExpenseRepository>()->setConflictState(id, f); };
    types.add(QStringLiteral("expense"), expense);
    SyncConfig expenseDelete = plain("/expenses/sync-delete", "expense.id", [](const QString& id) { repo<ExpenseRepository>()->markExpenseSynced(id); });
    expenseDelete.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<ExpenseRepository>()->applySyncSuccess(id, v); };
    types.add(QStringLiteral("expense_delete"), expenseDelete);
    // Categories are handled without versions: saving and deleting both end in the same synced
    // mark, and neither can raise a conflict through a conflictType.
    types.add(QStringLiteral("expense_category"),
              plain("/expense-categories/sync", "expense_category.id",
                    [](const QString& id) { repo<ExpenseCategoryRepository>()->markExpenseCategorySynced(id); }));
    types.add(QStringLiteral("expense_category_delete"),
              plain("/expense-categories/sync-delete", "expense_category.id",
                    [](const QString& id) { repo<ExpenseCategoryRepository>()->markExpenseCategorySynced(id); }));

    // Recurring expenses share ExpenseModel with ordinary ones but have their own repository and
    // queue type. A waiting "expense" change therefore does not hold back a pulled recurring
    // expense, nor the other way round.
    SyncConfig recurring = plain("/recurring-expenses/sync", "recurring_expense.id|id",
                                 [](const QString& id) { repo<RecurringExpenseRepository>()->markRecurringExpenseSynced(id); });
    recurring.wrapKey = QStringLiteral("recurring_expense");
    recurring.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<RecurringExpenseRepository>()->applySyncSuccess(id, v); };
    recurring.conflictType = QStringLiteral("recurring_expense");
    recurring.setConflictState = [](const QString& id, bool f) { repo<RecurringExpenseRepository>()->setConflictState(id, f); };
    types.add(QStringLiteral("recurring_expense"), recurring);
    SyncConfig recurringExpenseDelete = plain("/recurring-expenses/sync-delete", "recurring_expense.id", [](const QString& id) { repo<RecurringExpenseRepository>()->markRecurringExpenseSynced(id); });
    recurringExpenseDelete.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { repo<RecurringExpenseRepository>()->applySyncSuccess(id, v); };
    types.add(QStringLiteral("recurring_expense_delete"), recurringExpenseDelete);
}

// A pulled document is applied whole (its lines decide which of its rows stay live here); one
// whose local change still waits in the queue is left alone: the next pull brings the server's answer.
void storeSale(const SyncJson& record)
{
    // Parsed only to learn the id; applySale gets the raw record, because the lines belonging to
    // the document travel in it as well.
    const SaleModel sale = SaleModel::fromJson(record);
    // A record without an id cannot be matched with the queue, so it skips this test and goes
    // straight to applySale.
    if (sale.id && SyncHelper::hasUnsentChanges(QStringLiteral("sale_order"), *sale.id))
        return;
    // No version is passed along and the origin is Pulled, whereas the conflict handlers pass a
    // version and Settled. Keep the two apart when changing either call.
    document_copy::applySale(documentStoresOf(getIt()), record, std::nullopt, document_copy::Origin::Pulled);
}

void storePurchase(const SyncJson& record)
{
    // Same course as storeSale: the model serves only for the id and the queue test, and the raw
    // record is what gets applied.
    const PurchaseModel purchase = PurchaseModel::fromJson(record);
    if (purchase.id && SyncHelper::hasUnsentChanges(QStringLiteral("purchase_order"), *purchase.id))
        return;
    document_copy::applyPurchase(documentStoresOf(getIt()), record, std::nullopt, document_copy::Origin::Pulled);
}

// Keeps the device's cheque when it is unsynced, whatever the times say, or when it is strictly
// newer than the pulled one. With a synced local copy of 10:00, an incoming 09:59 is dropped,
// while 10:00 or later is stored. A cheque the device does not have is stored without comparison.
void storeCheque(const SyncJson& record)
{
    const ChequeModel cheque = ChequeModel::fromJson(record).copyWith({.isSynced = true});
    auto cheques = repo<ChequeRepository>();
    if (cheque.id) {
        if (const auto local = cheques->getById(*cheque.id)) {
            // A cheque never updated has no updatedAt, so its creation time stands in. Both sides
            // use the same fallback, which keeps the comparison fair.
            const QDateTime localTime = local->updatedAt.value_or(local->createdAt);
            const QDateTime incoming = cheque.updatedAt.value_or(cheque.createdAt);
            if (!local->isSynced || incoming < localTime)
                return;
        }
    }
    cheques->upsert(cheque);
    // Comes after the upsert because it finds the row by id, which a newly pulled cheque does not
    // have in the store before that. A cheque without an id is stored but not marked here.
    if (cheque.id)
        cheques->markSynced(*cheque.id);
}

// A ledger transaction the device changed after the pulled copy was written (a link moved its
// balance) and has not heard the server take: the pulled copy is older than what the device holds.
bool localIsNewer(const TransactionModel& pulled)
{
    // A bill's or a purchase's ledger row travels in its document's body: whether the device's copy
    // is still on its way is the queue's to say (document_copy::admitPulledLedger), not the clocks'
    // (another device's later save can carry an earlier time).
    if ((pulled.saleId && !pulled.saleId->isEmpty()) || (pulled.purchaseId && !pulled.purchaseId->isEmpty()))
        return false;
    // A pulled row without an id cannot be looked up, so it counts as not held locally and the
    // result is false.
    const auto local = pulled.id ? repo<TransactionRepository>()->getById(*pulled.id) : std::nullopt;
    // A synced local row holds nothing the server has not heard of, so its time does not matter
    // and the pulled copy may replace it.
    if (!local || local->isSynced)
        return false;
    // The comparison is strict. An unsynced local row of 10:05 beats a pulled one of 10:00, but
    // with equal times the pulled copy is taken.
    return local->updatedAt.value_or(local->createdAt) > pulled.updatedAt.value_or(pulled.createdAt);
}

// Gives each list its JSON key, its place in the order and the function that stores one record.
// The numbers put ledger transactions (12) ahead of their payments (13), accounts (14) ahead of
// account entries (15), and purchases (18) ahead of sales (19). A new list needs a number that
// respects what its records refer to.
void registerPullLists()
{
    auto& pulls = CompanyPullRegistry::instance();
    // The helper holds a reference to the registry and is used only inside this function. The
    // stored handlers do not capture it, so nothing outlives the local lambda.
    auto add = [&pulls](const char* key, int order, std::function<void(const SyncJson&)> store, QStringList queueTypes = {}) {
        PullListHandler h;
        h.key = QString::fromLatin1(key);
        h.order = order;
        h.store = std::move(store);
        // Filled only for lists whose store function asks hasUnsentChanges, and with the same
        // queue type that function tests. The two strings have to stay equal.
        h.queueTypes = std::move(queueTypes);
        pulls.add(h);
    };
    add("transactionUpdated", 12, [](const SyncJson& r) {
        // Marked as synced because the copy comes from the server; without the flag the row would
        // look like a local change to localIsNewer on the next pull.
        const TransactionModel pulled = TransactionModel::fromJson(r).copyWith({.isSynced = true});
        if (localIsNewer(pulled))
            return; // the device's change of it is on its way; the next pull brings the server's answer
        // The second gate. Rows tied to a sale or purchase pass localIsNewer untested, so for them
        // this call alone decides whether the pulled copy is written.
        if (!document_copy::admitPulledLedger(documentStoresOf(getIt()), pulled))
            return;
        // The row is written before takeVersion, so a transaction that is new to this device
        // exists by the time its version is set.
        repo<TransactionRepository>()->upsert(pulled);
        // A payment is versioned: the device holds it at the server's version.
        if (const auto v = versionOf(r); v && pulled.id)
            repo<TransactionRepository>()->takeVersion(*pulled.id, *v);
    });
    add("transactionPaymentUpdated", 13, [](const SyncJson& r) {
        const TransactionPaymentModel pulled = TransactionPaymentModel::fromJson(r).copyWith({.isSynced = true});
        // Payments have no clock test of their own; a payment that is not admitted is dropped
        // without any write.
        if (document_copy::admitPulledPayment(documentStoresOf(getIt()), pulled))
            repo<TransactionPaymentRepository>()->upsert(pulled);
    });
    add("accountUpdated", 14, [](const SyncJson& r) {
        const AccountModel account = AccountModel::fromJson(r).copyWith({.isSynced = true});
        if (account.id && SyncHelper::hasUnsentChanges(QStringLiteral("account"), *account.id))
            return;
        repo<AccountRepository>()->upsert(account);
    }, {QStringLiteral("account")});
    // Account entries are stored as they come: no queue test, no time comparison and no synced
    // flag, unlike the accounts they belong to.
    add("accountTransactionUpdated", 15, [](const SyncJson& r) { repo<AccountTransactionRepository>()->upsert(AccountTransactionModel::fromJson(r)); });
    add("chequeUpdated", 16, storeCheque);
    add("purchaseUpdated", 18, storePurchase, {QStringLiteral("purchase_order")});
    add("saleUpdated", 19, storeSale, {QStringLiteral("sale_order")});
    add("expenseCategoryUpdated", 22, [](const SyncJson& r) {
        repo<ExpenseCategoryRepository>()->upsertCategory(ExpenseCategoryModel::fromJson(r).copyWith({.isSynced = true}));
    });
    // The pull replaces an https "attachment_path" by its cached local file before this runs.
    add("expenseUpdated", 23, [](const SyncJson& r) {
        const ExpenseModel expense = ExpenseModel::fromJson(r).copyWith({.isSynced = true});
        // The id of an expense is a plain value, not an optional as in the account model, so it
        // goes into the queue test without a check.
        if (SyncHelper::hasUnsentChanges(QStringLiteral("expense"), expense.id))
            return;
        repo<ExpenseRepository>()->upsertExpense(expense);
    }, {QStringLiteral("expense")});
    add("recurringExpenseUpdated", 24, [](const SyncJson& r) {
        const ExpenseModel model = ExpenseModel::fromJson(r).copyWith({.isSynced = true});
        if (SyncHelper::hasUnsentChanges(QStringLiteral("recurring_expense"), model.id))
            return;
        repo<RecurringExpenseRepository>()->upsertRecurringExpense(model);
    }, {QStringLiteral("recurring_expense")});

    // Reference data: the transaction types, stamped with the time of the pull.
    PullListHandler types;
    types.key = QStringLiteral("transactionTypes");
    types.order = 3;
    types.store = [](const SyncJson& r) {
        // Works on a copy because the record is const. Both timestamps are set from one reading of
        // the clock, so they are equal, and any values the record carried are replaced before
        // fromJson reads them.
        SyncJson stamped = r;
        const std::string now = json_rules::isoText(QDateTime::currentDateTimeUtc()).toStdString();
        stamped["created_at"] = now;
        stamped["updated_at"] = now;
        TransactionTypeModel model = TransactionTypeModel::fromJson(stamped);
        model.isSynced = true;
        repo<TransactionTypeRepository>()->upsert(model);
    };
    // Goes to the reference registry rather than the company one, so its order number 3 is not in
    // the same list as the 12 to 24 above.
    ReferencePullRegistry::instance().add(types);
}

// Removes the flags that describe only this device's state, so that they do not appear in the body
// compared or sent. The record is taken by value and the caller's JSON stays intact; a key that is
// absent is simply passed over.
SyncJson withoutLocalFlags(SyncJson record)
{
    record.erase("is_synced");
    record.erase("has_conflict");
    return record;
}

// The handlers are filled by position: type name, take the winning data, set the conflict flag,
// write a record at a given version, mark an id as synced at a version, read the device's current
// body. Keep that order when adding one. The flag and mark lambdas differ only in bool against
// qint64, which convert to each other, so swapping them could go unnoticed by the compiler.
void registerConflictHandlers()
{
    auto& conflicts = ConflictTypeRegistry::instance();
    // The winner of a settled conflict replaces the device's document whole, as an edit would.
    conflicts.add(ConflictTypeHandler{
        QStringLiteral("sale"),
        [](const SyncJson& data) {
            // The document is replaced first and marked afterwards, both with the version found in
            // the data. If the data has no id, the document is still applied but the mark is
            // skipped.
            document_copy::applySale(documentStoresOf(getIt()), data, versionOf(data), document_copy::Origin::Settled);
            if (const auto id = SaleModel::fromJson(data).id)
                repo<SaleRepository>()->applySyncSuccess(*id, versionOf(data));
        },
        [](const QString& id, bool f) { repo<SaleRepository>()->setConflictState(id, f); },
        [](const SyncJson& record, qint64 version) { document_copy::applySale(documentStoresOf(getIt()), record, version, document_copy::Origin::Settled); },
        [](const QString& id, qint64 version) { repo<SaleRepository>()->applySyncSuccess(id, version); },
        [](const QString& id) { return document_copy::currentSaleBody(documentStoresOf(getIt()), id); }});
    conflicts.add(ConflictTypeHandler{
        QStringLiteral("purchase"),
        [](const SyncJson& data) {
            // Purchases settle exactly as sales do, through their own document function and
            // repository; a change to one handler usually belongs in both.
            document_copy::applyPurchase(documentStoresOf(getIt()), data, versionOf(data), document_copy::Origin::Settled);
            if (const auto id = PurchaseModel::fromJson(data).id)
                repo<PurchaseRepository>()->applySyncSuccess(*id, versionOf(data));
        },
        [](const QString& id, bool f) { repo<PurchaseRepository>()->setConflictState(id, f); },
        [](const SyncJson& record, qint64 version) { document_copy::applyPurchase(documentStoresOf(getIt()), record, version, document_copy::Origin::Settled); },
        [](const QString& id, qint64 version) { repo<PurchaseRepository>()->applySyncSuccess(id, version); },
        [](const QString& id) { return document_copy::currentPurchaseBody(documentStoresOf(getIt()), id); }});
    conflicts.add(ConflictTypeHandler{
        QStringLiteral("account"),
        [](const SyncJson& data) {
            AccountModel account = AccountModel::fromJson(data).copyWith({.hasConflict = false, .isSynced = true});
            // The model's version is overwritten only when the data yields one; otherwise it keeps
            // what fromJson gave it.
            if (const auto v = versionOf(data))
                account = account.copyWith({.version = *v});
            repo<AccountRepository>()->upsert(account);
            repo<AccountRepository>()->applySyncSuccess(account.id.value_or(QString()), versionOf(data));
        },
        [](const QString& id, bool f) { repo<AccountRepository>()->setConflictState(id, f); },
        [](const SyncJson& record, qint64 version) {
            // The version passed in takes precedence over the one in the record. This callback
            // only writes the row; the sync mark is the separate callback below.
            repo<AccountRepository>()->upsert(
                AccountModel::fromJson(record).copyWith({.version = version, .hasConflict = false, .isSynced = true}));
        },
        [](const QString& id, qint64 version) { repo<AccountRepository>()->applySyncSuccess(id, version); },
        [](const QString& id) -> std::optional<SyncJson> {
            const auto account = repo<AccountRepository>()->getById(id);
            // An account the device does not hold gives an empty result, not an empty JSON object,
            // so the caller can tell the two apart.
            if (!account)
                return std::nullopt;
            return withoutLocalFlags(account->toJson());
        }});
    conflicts.add(ConflictTypeHandler{
        QStringLiteral("expense"),
        [](const SyncJson& data) {
            // Unlike the account handler, no version is put on the model here. It reaches the row
            // through applySyncSuccess, so that call has to stay after the upsert.
            ExpenseModel expense = ExpenseModel::fromJson(data).copyWith({.hasConflict = false, .isSynced = true});
            repo<ExpenseRepository>()->upsertExpense(expense);
            repo<ExpenseRepository>()->applySyncSuccess(expense.id, versionOf(data));
        },
        [](const QString& id, bool f) { repo<ExpenseRepository>()->setConflictState(id, f); },
        [](const SyncJson& record, qint64 version) {
            // The expense upsert leaves the version alone; the sync mark that follows sets it.
            repo<ExpenseRepository>()->upsertExpense(
                ExpenseModel::fromJson(record).copyWith({.version = version, .hasConflict = false, .isSynced = true}));
        },
        [](const QString& id, qint64 version) { repo<ExpenseRepository>()->applySyncSuccess(id, version); },
        [](const QString& id) -> std::optional<SyncJson> {
            const auto expense = repo<ExpenseRepository>()->getExpenseById(id);
            if (!expense)
                return std::nullopt;
            return ExpenseRepository::cleanPayload(expense->toJson());
        }});
    conflicts.add(ConflictTypeHandler{
        QStringLiteral("recurring_expense"),
        [](const SyncJson& data) {
            // Parsed as an ExpenseModel but written through the recurring repository; using the
            // expense repository here would put the row in the wrong place.
            ExpenseModel model = ExpenseModel::fromJson(data).copyWith({.hasConflict = false, .isSynced = true});
            repo<RecurringExpenseRepository>()->upsertRecurringExpense(model);
            repo<RecurringExpenseRepository>()->applySyncSuccess(model.id, versionOf(data));
        },
        [](const QString& id, bool f) { repo<RecurringExpenseRepository>()->setConflictState(id, f); },
        [](const SyncJson& record, qint64 version) {
            repo<RecurringExpenseRepository>()->upsertRecurringExpense(
                ExpenseModel::fromJson(record).copyWith({.version = version, .hasConflict = false, .isSynced = true}));
        },
        [](const QString& id, qint64 version) { repo<RecurringExpenseRepository>()->applySyncSuccess(id, version); },
        [](const QString& id) -> std::optional<SyncJson> {
            const auto expense = repo<RecurringExpenseRepository>()->getRecurringExpenseById(id);
            if (!expense)
                return std::nullopt;
            // Recurring expenses borrow ExpenseRepository's cleanPayload, since both kinds share
            // one model. A change to that function affects the bodies of both.
            return ExpenseRepository::cleanPayload(expense->toJson());
        }});
}

}  // namespace

// Looks up the document's own "type" in its module and gives the direction found there to the
// entries that lack a valid one. Suppose a sale has type 5, the lookup yields direction 1, and its
// entries have types 2 and 7: the first stays 2, the second becomes 1, and the stored entry with
// the second's id is rewritten to 1 too. The body comes back unchanged when there is nothing to
// correct or no type to go by.
SyncJson fixAccountTransactionTypes(const QString& queueType, SyncJson body)
{
    // Both iterators point into body itself. No key is added to or removed from it below, only its
    // entries are edited, so they stay valid.
    auto entries = body.find("account_transactions");
    auto type = body.find("type");
    // The end() tests stand before the dereferences, and the integer test before get, which would
    // throw on a value of another kind.
    if (entries == body.end() || !entries->is_array() || entries->empty() || type == body.end() || !type->is_number_integer())
        return body;
    // Every queue type other than "sale_order" is treated as a purchase, so a third document type
    // would need its own case here.
    const QString module = queueType == QLatin1String("sale_order") ? QStringLiteral("sale") : QStringLiteral("purchase");
    const auto transactionType = repo<TransactionTypeRepository>()->getTransactionType(type->get<qint64>(), module);
    if (!transactionType)
        return body;
    auto accountEntries = repo<AccountTransactionRepository>();
    for (auto& entry : *entries) {
        if (!entry.is_object())
            continue;
        const auto entryType = entry.find("type");
        // Directions 1 and 2 are kept even when they differ from the document's, as an entry may
        // rightly run the other way.
        if (entryType != entry.end() && entryType->is_number_integer() && (entryType->get<qint64>() == 1 || entryType->get<qint64>() == 2))
            continue;
        // Adds the key if the entry has none, so a missing type is filled in like an invalid one.
        // The id is looked up after this, when the entry's keys no longer change.
        entry["type"] = transactionType->type;
        const auto id = entry.find("id");
        // An entry without a usable string id is still corrected in the outgoing body; only the
        // rewrite of the stored row is left out.
        if (id != entry.end() && id->is_string() && !id->get<std::string>().empty())
            try {
                // Keeps the device's ledger in step with what is sent. An entry not stored here is
                // passed over. The try covers a single entry, so a failure does not stop the ones
                // after it.
                if (const auto stored = accountEntries->getById(QString::fromStdString(id->get<std::string>())))
                    accountEntries->upsert(stored->copyWith({.type = transactionType->type}));
            } catch (const std::exception& e) {
                // The entry goes out with its type fixed even when this device cannot restate the
                // account's balance (an account it does not have).
                loggerDavuveZaz().warning(QStringLiteral("[Sync] account entry type not stored: ") + QString::fromUtf8(e.what()));
            }
    }
    return body;
}

// The replay types name their conflict handlers by string only, so the two registrations do not
// check each other: a misspelt name shows up when a conflict is handled, not here.
void registerTransactionSyncTypes()
{
    registerReplayTypes();
    registerPullLists();
    registerConflictHandlers();
}
