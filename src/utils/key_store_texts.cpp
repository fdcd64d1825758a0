#include "utils/key_store_texts.h"

#include "generated/app_localizations.h"
#include "platform/app_paths.h"


KeyStoreTextKeys keyStoreTextKeys(KeyStoreFailure::Cause cause)
{
    using Cause = KeyStoreFailure::Cause;
    switch (cause) {
    case Cause::KeyringLocked:
        return {"keyStoreLockedTitle", "keyStoreLockedMessage"};
    case Cause::KeyringNoAnswer:
        return {"keyStoreNoAnswerTitle", "keyStoreNoAnswerMessage"};
    case Cause::KeysElsewhere:
        return {"keyStoreElsewhereTitle", "keyStoreElsewhereMessage"};
    case Cause::WrongKey:
        return {"keyStoreWrongKeyTitle", "keyStoreWrongKeyMessage"};
    case Cause::Damaged:
        return {"keyStoreDamagedTitle", "keyStoreDamagedMessage"};
    case Cause::Unreadable:
        return {"keyStoreUnreadableTitle", "keyStoreUnreadableMessage"};
    case Cause::KeyNotKept:
        return {"keyStoreNotKeptTitle", "keyStoreNotKeptMessage"};
    }
    return {"keyStoreOtherTitle", "keyStoreOtherMessage"};
}

StartFailureText startFailureText(const std::exception& e, const QString& language)
{
    const auto* failure = dynamic_cast<const KeyStoreFailure*>(&e);
    const KeyStoreTextKeys keys = failure ? keyStoreTextKeys(failure->cause()) : KeyStoreTextKeys{"keyStoreOtherTitle", "keyStoreOtherMessage"};
    const QString path = failure ? failure->path() : AppPaths::applicationSupportDir();
    const auto texts = lookupAppLocalizations(language);
    return {texts->text(keys.title), texts->format(keys.message, {path})};
}
