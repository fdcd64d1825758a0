#include "composition/start_hooks.h"
#include "composition/registry_reads.h"

#include "db/app_database.h"
#include "db/database_lending.h"
#include "repositories/transaction_repository_support.h"
#include "platform/encrypted_preferences.h"
#include "composition/service_locator.h"
#include "repositories/dashboard_statistics_repository.h"
#include "session/session_manager.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

std::optional<QString> readKey(const char* key)
{
    return EncryptedPreferences::init().getString(QString::fromLatin1(key));
}

std::shared_ptr<AppDatabase> registeredDatabase()
{
    return registeredOrNull<AppDatabase>();
}

// Reads what the dashboard opens with on a loan that gives way, so that a statement of the UI
// thread meanwhile (a reply of the queue's replay marking its rows, the upload's) never waits for
// the reads, which take a second on a shop with years of bills; the reads start again after it,
// a few times at most (what was read is in the cache already). The registry keeps the database
// object and waits for a loan before it lets it go; none is begun once it has.
QCoro::Task<void> readForTheDashboard(std::weak_ptr<AppDatabase> kept, QString company)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        AppDatabase* raw = nullptr;
        if (const std::shared_ptr<AppDatabase> database = kept.lock())
            raw = database.get();
        if (!raw)
            co_return;
        auto reading = db::lending::readGivingWay(*raw, [raw, company] {
            const std::shared_ptr<AppDatabase> borrowed(std::shared_ptr<AppDatabase>{}, raw);
            const std::optional<QString> shown = company;
            DashboardStatisticsRepository(borrowed, txn_support::companyAndChildIdsFrom(borrowed), {}, [shown] { return shown; })
                .readWhatTheDashboardOpensWith();
        });
        if (co_await std::move(reading) != db::lending::ReadOutcome::gaveWay)
            co_return;
        // The UI thread's statement first; then the rest of the reads.
        auto later = QCoro::sleepFor(std::chrono::milliseconds(20));
        co_await std::move(later);
    }
}

// The session's company is read here, on the UI thread.
void warmUpDatabase()
{
    const std::optional<QString> company = SessionManager::getCompanyId();
    if (!company || company->isEmpty())
        return;
    const std::shared_ptr<AppDatabase> database = registeredDatabase();
    if (!database || !database->isOpen())
        return;
    readForTheDashboard(database, *company);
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
