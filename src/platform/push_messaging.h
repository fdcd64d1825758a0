#pragma once

#include <QString>

#include <optional>

// The six deployment options of the push-messaging project.
struct PushMessagingOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;

    bool isComplete() const;
    // The options from the environment file: PUSH_API_KEY, PUSH_APP_ID, PUSH_MESSAGING_SENDER_ID,
    // PUSH_PROJECT_ID, PUSH_AUTH_DOMAIN, PUSH_STORAGE_BUCKET (missing keys are left empty).
    static PushMessagingOptions fromSettings();
};

// The push-messaging client of the process. The program only initialises it; nothing else of the
// push service is used. Desktop Linux has no push service of its own, so the client keeps the
// options for the device-token code that may use them.
class PushMessaging {
public:
    // Keeps the options; false (and not initialised) when any option is missing.
    static bool initialize(const PushMessagingOptions& options);
    static bool isInitialized();
    static std::optional<PushMessagingOptions> options();
    static void resetForTests();
};
