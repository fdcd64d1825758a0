#include "app/start_hooks.h"

#include "platform/encrypted_preferences.h"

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
