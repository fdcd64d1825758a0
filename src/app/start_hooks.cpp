#include "app/start_hooks.h"

#include "db/app_database.h"
#include "db/database_opener_thread.h"
#include "platform/encrypted_preferences.h"
#include "service_locator.h"

namespace {

std::optional<QString> readKey(const char* key)
{
    return EncryptedPreferences::init().getString(QString::fromLatin1(key));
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
    h.databaseOpening = [] {
        return getIt().isRegistered<AppDatabase>() && db::opener_thread::running(*getIt().get<AppDatabase>());
    };
    h.databaseOpened = []() -> QCoro::Task<void> {
        if (!getIt().isRegistered<AppDatabase>())
            co_return;
        const std::shared_ptr<AppDatabase> database = getIt().get<AppDatabase>();
        co_await db::opener_thread::handedOver(*database);
    };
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
