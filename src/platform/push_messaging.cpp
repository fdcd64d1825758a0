#include "platform/push_messaging.h"

#include "platform/env_file.h"

namespace {

std::optional<PushMessagingOptions>& current()
{
    static std::optional<PushMessagingOptions> value;
    return value;
}

QString setting(const char* key)
{
    return EnvFile::value(QString::fromLatin1(key)).value_or(QString()).trimmed();
}

} // namespace

bool PushMessagingOptions::isComplete() const
{
    return !apiKey.isEmpty() && !appId.isEmpty() && !messagingSenderId.isEmpty() && !projectId.isEmpty()
        && !authDomain.isEmpty() && !storageBucket.isEmpty();
}

PushMessagingOptions PushMessagingOptions::fromSettings()
{
    PushMessagingOptions o;
    o.apiKey = setting("PUSH_API_KEY");
    o.appId = setting("PUSH_APP_ID");
    o.messagingSenderId = setting("PUSH_MESSAGING_SENDER_ID");
    o.projectId = setting("PUSH_PROJECT_ID");
    o.authDomain = setting("PUSH_AUTH_DOMAIN");
    o.storageBucket = setting("PUSH_STORAGE_BUCKET");
    return o;
}

bool PushMessaging::initialize(const PushMessagingOptions& options)
{
    if (!options.isComplete()) {
        current().reset();
        return false;
    }
    current() = options;
    return true;
}

bool PushMessaging::isInitialized()
{
    return current().has_value();
}

std::optional<PushMessagingOptions> PushMessaging::options()
{
    return current();
}

void PushMessaging::resetForTests()
{
    current().reset();
}
