#include "app/start_hooks.h"

#include "db/app_database.h"
#include "db/database_lending.h"
#include "db/repositories/transaction_repository_support.h"
#include "platform/encrypted_preferences.h"
#include "service_locator.h"
#include "services/dashboard/dashboard_statistics_repository.h"
#include "sync/session_manager.h"

namespace {

std::optional<QString> readKey(const char* key)
{
    return EncryptedPreferences::init().getString(QString::fromLatin1(key));
}

std::shared_ptr<AppDatabase> registeredDatabase()
{
    return getIt().isRegistered<AppDatabase>() ? getIt().get<AppDatabase>() : nullptr;
}

// The session's company is read here, on the UI thread; the reads borrow the database object
// (the registry keeps it and waits for them before it lets it go).
void warmUpDatabase()
{
    const std::optional<QString> company = SessionManager::getCompanyId();
    if (!company || company->isEmpty())
        return;
    const std::shared_ptr<AppDatabase> database = registeredDatabase();
    if (!database)
        return;
    AppDatabase* raw = database.get();
    db::lending::lend(*database, [raw, company] {
        const std::shared_ptr<AppDatabase> borrowed(std::shared_ptr<AppDatabase>{}, raw);
        DashboardStatisticsRepository(borrowed, txn_support::companyAndChildIdsFrom(borrowed), {}, [company] { return company; })
            .readWhatTheDashboardOpensWith();
    });
}

QCoro::Task<void> databaseHandedOver()
{
    const std::shared_ptr<AppDatabase> database = registeredDatabase();
    if (!database)
        co_return;
    co_await db::lending::handedOver(*database);
}

StartHooks defaults()
{
    StartHooks h;
    h.isOnline = []() -> QCoro::Task<bool> { co_return true; };
    h.isLogin = [] { return EncryptedPreferences::init().containsKey(QStringLiteral("session_token")); };
    h.getToken = [] { return readKey("session_token"); };
    h.getUserId = [] { return readKey("user_id"); };
    h.getLocale = [] { return readKey("locale_language"); };
    h.saveLocale = [](const QString& code) { EncryptedPreferences::init().setString(QStringLiteral("locale_language"), code); };
    h.warmUpDatabase = warmUpDatabase;
    h.databaseHandedOver = databaseHandedOver;
    return h;
}

} // namespace

StartHooks& StartHooks::instance()
{
    static StartHooks hooks = defaults();
    return hooks;
}

void StartHooks::reset()
{
    instance() = defaults();
}
