/*
 * Loads, saves and repairs the bank accounts and the cash account of the current company. The
 * fetch methods publish a loading state, read the repository and end in a loaded or a failure
 * state; two of them first add a missing opening entry. Both save methods build an AccountModel
 * from their input and meet in save(), which writes in one transaction and hands the staged sync
 * record to the outbox after the commit. m_saving ties these paths together: it turns away a
 * second save and keeps refreshQuietly from publishing over a running one.
 */
#include "cubit/add_bank_account/add_bank_account_cubit.h"

#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "models/stored_codes.h"
#include "services/activity_logger.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kOpeningBalance = QStringLiteral("Opening Balance");

// Clears the flag on every way out of save(): a normal end, an early co_return or an exception.
// Without it one failed save would block all later ones, since both save methods return at once
// while the flag is set.
struct SavingGuard {
    bool& flag;
    ~SavingGuard() { flag = false; }
};

using holder_support::errorText;

// An empty stored id counts as no company, so save() needs a single test before it refuses to
// write. The readers turn an absent id into an empty string and let the query run.
std::optional<QString> company()
{
    auto id = SessionManager::getCompanyId();
    if (id && id->isEmpty())
        id.reset();
    return id;
}

} // namespace

AddBankAccountCubit::AddBankAccountCubit(std::shared_ptr<AccountRepository> accounts, std::shared_ptr<AccountTransactionRepository> entries,
                                         std::shared_ptr<AppDatabase> database)
    : Cubit<AddBankAccountState>(AddBankAccountInitial{})
    , m_accounts(std::move(accounts))
    , m_entries(std::move(entries))
    , m_database(std::move(database))
{
}

// With a stored upi_id, its flag true and the UPI switch now off, the result keeps upi_id and has
// the flag false. With the switch on and the field empty, upi_id is erased.
std::optional<OrderedJson> AddBankAccountCubit::buildDetails(const BankAccountForm& form, const std::optional<OrderedJson>& stored)
{
    // What the form does not show stays as stored: a switched-off group keeps its values (and
    // any key this form does not know), only its flag says it is not printed.
    OrderedJson d = stored && stored->is_object() ? *stored : OrderedJson::object();
    auto put = [&](const char* key, const QString& value) {
        if (value.isEmpty())
            d.erase(key);
        else
            d[key] = value.toStdString();
    };
    // The flag is lowered only where it exists. A map that never had the group gains no false
    // flag, so a new account with both switches off ends as an empty map and gets absent details.
    auto switchOff = [&](const char* flag) {
        if (d.contains(flag))
            d[flag] = false;
    };
    if (form.printBankDetails) {
        d["print_bank_details"] = true;
        put("account_holder_name", form.accountHolderName);
        put("account_number", form.accountNumber);
        put("ifsc_code", form.ifscCode.toUpper());
        put("branch_name", form.branchName);
    } else {
        switchOff("print_bank_details");
    }
    if (form.printUpiQrCode) {
        d["print_upi_qr_code"] = true;
        put("upi_id", form.upiId);
    } else {
        switchOff("print_upi_qr_code");
    }
    if (d.empty())
        return std::nullopt;
    return d;
}

// Builds the entry without storing it. The sign goes into the type and the amount stays
// non-negative: -250 gives moneyOut with 250, and 250 gives moneyIn with 250. Zero would come out
// as moneyIn with 0, so both callers rule out near-zero balances first.
AccountTransactionModel AddBankAccountCubit::openingEntry(const QString& accountId, const QDateTime& asOfDate,
                                                          double openingBalance) const
{
    AccountTransactionModel e;
    e.id = db::newUuidV4();
    e.accountId = accountId;
    e.date = asOfDate;
    e.type = code(openingBalance >= 0 ? AccountEntryType::moneyIn : AccountEntryType::moneyOut);
    e.amount = std::abs(openingBalance);
    e.isOpeningBalance = code(AccountEntryOrigin::openingBalance);
    e.narration = kOpeningBalance;
    e.isSynced = code(AccountEntrySync::pending);
    e.createdBy = SessionManager::getUserId().value_or(company().value_or(QString()));
    e.createdAt = QDateTime::currentDateTime();
    return e;
}

// Keeps exactly one opening-balance entry of the opening balance's sign and size (none for 0).
void AddBankAccountCubit::keepOpeningEntry(const QString& accountId, const QDateTime& asOfDate, double openingBalance, bool cash)
{
    // ensureOpeningEntry picks its query by the same flag. The two must agree on what counts as an
    // existing entry, or the repair on loading could add a second one beside the entry kept here.
    const auto entries = cash ? m_entries->getAllOpeningBalanceTransactions(accountId) : m_entries->getOpeningBalances(accountId);
    // Less than half a hundredth counts as zero: 0.004 gets no entry, 0.01 does.
    // ensureOpeningEntry uses the same limit.
    const bool none = std::abs(openingBalance) < 0.005;
    if (entries.empty()) {
        if (!none)
            m_entries->insert(openingEntry(accountId, asOfDate, openingBalance));
        return;
    }
    // The first entry is rewritten and the rest are soft-deleted, so three entries and a balance
    // of 500 end as one live entry of 500. With a zero balance the first one goes too, because the
    // rewriting branch is then closed to it.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 && !none) {
            // Starting from the stored entry keeps its id, creator and creation time, so the
            // upsert addresses the same entry instead of adding another.
            AccountTransactionModel e = entries.front();
            e.date = asOfDate;
            e.type = code(openingBalance >= 0 ? AccountEntryType::moneyIn : AccountEntryType::moneyOut);
            e.amount = std::abs(openingBalance);
            e.isOpeningBalance = code(AccountEntryOrigin::openingBalance);
            e.narration = kOpeningBalance;
            e.updatedAt = QDateTime::currentDateTime();
            e.isSynced = code(AccountEntrySync::pending);
            m_entries->upsert(e);
            if (cash)
                loggerDavuveZaz().info(QStringLiteral("[Cash] Updated opening balance: %1, amount=%2").arg(*e.id).arg(openingBalance));
        } else if (entries[i].id) {
            m_entries->softDelete(*entries[i].id);
        }
    }
}

// Adds the opening entry to an account that has a balance but no such entry. True means that one
// was inserted and the caller's copy of the account may be out of date. A failure is logged and
// gives false, so one account that cannot be repaired does not stop the list from loading.
bool AddBankAccountCubit::ensureOpeningEntry(const AccountModel& account, bool cash)
{
    try {
        if (!account.id || std::abs(account.openingBalance) < 0.005)
            return false;
        const auto entries = cash ? m_entries->getAllOpeningBalanceTransactions(*account.id) : m_entries->getOpeningBalances(*account.id);
        if (!entries.empty())
            return false;
        m_entries->insert(openingEntry(*account.id, account.initialBalanceDate, account.openingBalance));
        return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error((cash ? QStringLiteral("[Cash] AddBankAccountCubit _ensureCashOpeningBalanceTransaction e:")
                                      : QStringLiteral("[Bank] AddBankAccountCubit _ensureOpeningBalanceTransaction e:"))
                                + errorText(e));
        return false;
    }
}

QCoro::Task<void> AddBankAccountCubit::fetchAccounts()
{
    // Copied out before the loading state is emitted: emitState replaces the state that `loaded`
    // points into, and the earlier selection would be lost.
    std::optional<AccountModel> remembered;
    if (const auto* loaded = std::get_if<AddBankAccountLoaded>(&state()))
        remembered = loaded->selected;
    emitState(AddBankAccountLoading{});
    try {
        const QString companyId = company().value_or(QString());
        auto accounts = m_accounts->getAll(companyId, false);
        bool repaired = false;
        // The call has to stand left of the ||. The other way round, the first repair would
        // short-circuit the rest and leave later accounts without their entry.
        for (const auto& a : accounts)
            repaired = ensureOpeningEntry(a, false) || repaired;
        if (repaired)
            accounts = m_accounts->getAll(companyId, false);
        std::optional<AccountModel> selected;
        // The earlier selection is looked up by id, then by name, and the first account stands in
        // when neither is found. Among equal names the first match counts.
        if (!accounts.empty()) {
            selected = accounts.front();
            if (remembered) {
                const AccountModel* byName = nullptr;
                const AccountModel* byId = nullptr;
                for (const auto& a : accounts) {
                    if (a.id == remembered->id)
                        byId = &a;
                    if (!byName && a.name == remembered->name)
                        byName = &a;
                }
                if (byId)
                    selected = *byId;
                else if (byName)
                    selected = *byName;
            }
        }
        emitState(AddBankAccountLoaded{accounts, selected});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Bank] AddBankAccountCubit fetchAccounts e:") + errorText(e));
        emitState(AddBankAccountFailure{QStringLiteral("Failed to fetch accounts: ") + errorText(e)});
    }
    co_return;
}

QCoro::Task<void> AddBankAccountCubit::fetchAccountsAndSelectById(QString accountId)
{
    emitState(AddBankAccountLoading{});
    try {
        std::vector<AccountModel> accounts;
        // Filtering by type here means that only bank accounts reach the state, whatever else this
        // reading returns.
        for (auto& a : m_accounts->getAll(company().value_or(QString()), true))
            if (a.type == AccountType::bank)
                accounts.push_back(a);
        std::optional<AccountModel> selected;
        for (const auto& a : accounts)
            if (a.id == accountId)
                selected = a;
        // An id that is not among the bank accounts, such as the cash account's, selects the first
        // one. Only an empty list leaves the selection absent.
        if (!selected && !accounts.empty())
            selected = accounts.front();
        loggerDavuveZaz().info(QStringLiteral("[Bank] AddBankAccountCubit fetchAccountsAndSelectById: Accounts fetched successfully"));
        emitState(AddBankAccountLoaded{accounts, selected});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Bank] AddBankAccountCubit fetchAccountsAndSelectById e:") + errorText(e));
        emitState(AddBankAccountFailure{QStringLiteral("Failed to fetch accounts: ") + errorText(e)});
    }
    co_return;
}

void AddBankAccountCubit::followStoredChanges(bool cash, std::function<void()> afterChange)
{
    // Stored before the watch is set up, so that a refresh started by the watch already finds it.
    // A second call replaces both the callback and the subscription.
    m_afterChange = std::move(afterChange);
    m_watch = m_accounts->watchAccountsAndEntries([this, cash] { refreshQuietly(cash); });
}

void AddBankAccountCubit::refreshQuietly(bool cash)
{
    // A load or a save under way publishes its own states; a failure waits for its retry.
    const auto* loaded = std::get_if<AddBankAccountLoaded>(&state());
    if (m_saving || !loaded)
        return;
    // Only the id is carried over. The account itself comes from the new reading, so a changed
    // name or balance shows up in the selection as well.
    const std::optional<QString> selectedId = loaded->selected ? loaded->selected->id : std::nullopt;
    try {
        const QString companyId = company().value_or(QString());
        AddBankAccountLoaded next;
        if (cash) {
            next.selected = m_accounts->getCashAccount(companyId);
        } else {
            next.accounts = m_accounts->getAll(companyId, false);
            for (const auto& a : next.accounts)
                if (selectedId && a.id == selectedId)
                    next.selected = a;
            // A selected account that has vanished gives way to the first one, while a view with
            // nothing selected stays that way.
            if (!next.selected && selectedId && !next.accounts.empty())
                next.selected = next.accounts.front();
        }
        // The callback hangs on the result of emitState, so a commit that leaves the shown data as
        // it was does not run it. It comes second and therefore finds the new state in place.
        if (emitState(std::move(next), true) && m_afterChange)
            m_afterChange();
    } catch (const std::exception& e) {
        // Only logged: the screen keeps the data it already shows instead of falling into a
        // failure state.
        loggerDavuveZaz().error(QStringLiteral("[Bank] AddBankAccountCubit refresh e:") + errorText(e));
    }
}

// Works in the loaded state only; during a load or a save the choice is dropped. An absent account
// clears the selection.
void AddBankAccountCubit::selectAccount(std::optional<AccountModel> account)
{
    if (const auto* loaded = std::get_if<AddBankAccountLoaded>(&state()))
        emitState(loaded->copyWith(std::move(account)));
}

QCoro::Task<void> AddBankAccountCubit::fetchCashAccounts()
{
    emitState(AddBankAccountLoading{});
    try {
        auto cash = m_accounts->getCashAccount(company().value_or(QString()));
        // Only a repair calls for a second reading. If that finds nothing, the first reading is
        // kept.
        if (cash && ensureOpeningEntry(*cash, true))
            if (auto again = m_accounts->getById(*cash->id))
                cash = again;
        emitState(AddBankAccountLoaded{{}, cash});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Bank] AddBankAccountCubit fetchCashAccounts e:") + errorText(e));
        emitState(AddBankAccountFailure{QStringLiteral("Failed to fetch accounts: ") + errorText(e)});
    }
    co_return;
}

// Unlike fetchCashAccounts this only reads: a missing opening entry is not added here.
QCoro::Task<void> AddBankAccountCubit::fetchCashAccountsAndSelectById()
{
    emitState(AddBankAccountLoading{});
    try {
        auto cash = m_accounts->getCashAccount(company().value_or(QString()));
        loggerDavuveZaz().info(QStringLiteral("[Cash] AddBankAccountCubit fetchCashAccountsAndSelectById: Cash account fetched"));
        emitState(AddBankAccountLoaded{{}, cash});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Cash] AddBankAccountCubit fetchCashAccountsAndSelectById e:") + errorText(e));
        emitState(AddBankAccountFailure{QStringLiteral("Failed to fetch cash account: ") + errorText(e)});
    }
    co_return;
}

QCoro::Task<void> AddBankAccountCubit::saveAccount(BankAccountForm form)
{
    if (m_saving)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Bank] AddBankAccountCubit saveAccount: Saving account"));
    AccountModel account;
    std::optional<AccountModel> stored;
    // The stored account is needed first: its details are the base for buildDetails, and save()
    // tells an update from a creation by it. A given id that is not found counts as a creation
    // under that id.
    try {
        if (form.accountId && !form.accountId->isEmpty())
            stored = m_accounts->getById(*form.accountId);
    } catch (const std::exception& e) {
        emitState(AddBankAccountFailure{QStringLiteral("Failed to save account: ") + errorText(e)});
        co_return;
    }
    account.id = form.accountId && !form.accountId->isEmpty() ? *form.accountId : db::newUuidV4();
    account.type = code(AccountType::bank);
    account.name = form.name.trimmed();
    account.openingBalance = form.openingBalance;
    account.initialBalanceDate = form.asOfDate;
    account.details = buildDetails(form, stored ? stored->details : std::nullopt);
    account.isDefault = form.isDefaultBank;
    co_await save(account, stored, form.isDefaultBank, false);
}

QCoro::Task<void> AddBankAccountCubit::saveCashAccount(QDateTime asOfDate, std::optional<QString> accountId, QString name,
                                                       double openingBalance)
{
    if (m_saving)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Cash] AddBankAccountCubit saveCashAccount: Saving cash account"));
    std::optional<AccountModel> stored;
    try {
        if (accountId && !accountId->isEmpty())
            stored = m_accounts->getById(*accountId);
    } catch (const std::exception& e) {
        emitState(AddBankAccountFailure{QStringLiteral("Failed to save cash account: ") + errorText(e)});
        co_return;
    }
    // An edited cash account is the stored one with the form's opening balance and date: what the
    // form does not show (its details, its default mark) stays as stored.
    AccountModel account = stored && stored->type == AccountType::cash ? *stored : AccountModel{};
    // If the id belongs to an account of another type, `account` started blank but `stored` is
    // still set, and save() then refuses because the types differ.
    account.id = accountId && !accountId->isEmpty() ? *accountId : db::newUuidV4();
    account.type = code(AccountType::cash);
    account.name = name.trimmed();
    account.openingBalance = openingBalance;
    account.initialBalanceDate = asOfDate;
    if (!stored)
        account.isDefault = false;
    co_await save(account, stored, false, true);
}

QCoro::Task<void> AddBankAccountCubit::save(AccountModel account, std::optional<AccountModel> stored, bool clearOtherDefaults, bool cash)
{
    // Set before the first suspension point, so a save requested while this one waits for the
    // outbox is turned away.
    m_saving = true;
    // Holds the cubit while the coroutine waits, so its owner may let go during the sending.
    // Declared before the guard, it is destroyed after it, which keeps m_saving alive when the
    // guard writes to it.
    auto keep = weak_from_this().lock();
    SavingGuard guard{m_saving};
    const QString failure = cash ? QStringLiteral("Failed to save cash account: ") : QStringLiteral("Failed to save account: ");
    emitState(AddBankAccountSaving{});
    const auto companyId = company();
    if (!companyId) {
        emitState(AddBankAccountFailure{failure + QStringLiteral("No company ID found")});
        co_return;
    }
    // Filled inside the transaction but declared outside, because the sending waits for the
    // commit. If the transaction throws, the method ends in the failure state and sends nothing.
    std::vector<StagedRecord> staged;
    try {
        if (account.name.isEmpty())
            throw std::invalid_argument("The account name is required");
        if (!std::isfinite(account.openingBalance))
            throw std::invalid_argument("The opening balance is not a number");
        if (stored && stored->type != account.type)
            throw std::invalid_argument("The account is of another kind");
        const QDateTime now = QDateTime::currentDateTime();
        account.companyId = *companyId;
        // Provisional for the first write; setBalance replaces it from the entries before the
        // transaction ends.
        account.currentBalance = stored ? stored->currentBalance : account.openingBalance;
        account.createdAt = stored ? stored->createdAt : now;
        account.updatedAt = now;
        account.version = stored ? stored->version : 1;
        account.hasConflict = stored ? stored->hasConflict : false;
        account.isSynced = false;
        if (!account.initialBalanceDate.isValid())
            account.initialBalanceDate = now;

        // The order inside matters: the account row, its opening entry, the balance computed from
        // the entries, and only then the reading back. The sync record and the activity row
        // therefore carry the final balance.
        m_database->transaction([&] {
            // The company's only bank account is its default: the counter takes UPI into it.
            if (!cash) {
                // none_of is also true for an empty list, so the first bank account becomes the
                // default, and so does a sole account edited with the mark switched off.
                const auto banks = m_accounts->getAll(*companyId, false);
                if (std::none_of(banks.begin(), banks.end(), [&](const AccountModel& a) { return a.id != account.id; }))
                    account.isDefault = true;
            }
            if (clearOtherDefaults)
                for (auto other : m_accounts->getAll(*companyId, false))
                    if (other.isDefault && other.id != account.id) {
                        // Only accounts that carried the mark are rewritten; the others keep their
                        // update time and sync mark.
                        other.isDefault = false;
                        other.updatedAt = now;
                        other.isSynced = false;
                        m_accounts->upsert(other);
                    }
            m_accounts->upsert(account);
            keepOpeningEntry(*account.id, account.initialBalanceDate, account.openingBalance, cash);
            // The current balance is what the live entries say, whatever was stored before.
            m_accounts->setBalance(*account.id, m_entries->getAccountBalance(*account.id));
            const AccountModel saved = m_accounts->getById(*account.id).value_or(account);
            const auto entries = m_entries->getOpeningBalances(*account.id);
            loggerDavuveZaz().info(QStringLiteral("[Bank] AddBankAccountCubit _syncAccount: Syncing account: ") + *account.id);
            staged.push_back(m_accounts->stageAccountSync(saved, entries));
            ActivityLogger::log(stored ? QStringLiteral("update") : QStringLiteral("create"), account.id, QStringLiteral("account"),
                                saved.toJson(), stored ? std::optional(stored->toJson()) : std::nullopt);
        });
        loggerDavuveZaz().info(cash ? QStringLiteral("[Cash] AddBankAccountCubit saveCashAccount: Cash account saved successfully")
                                    : QStringLiteral("[Bank] AddBankAccountCubit saveAccount: Account saved successfully"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error((cash ? QStringLiteral("[Cash] AddBankAccountCubit saveCashAccount e:")
                                      : QStringLiteral("[Bank] AddBankAccountCubit saveAccount e:"))
                                + errorText(e));
        emitState(AddBankAccountFailure{failure + errorText(e)});
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    // The guard is still alive here, so a save that a listener starts synchronously from this
    // state is turned away.
    emitState(AddBankAccountSaved{});
}
