#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The app store's view of this program: whether the store offers a newer version, and opening
// the program's store page. Phone builds have a store; this Linux build has none, so the check
// answers "no update" with "Could not fetch version status" and the redirect does nothing. Tests
// install their own.
class AppStoreUpdate {
public:
    struct Status {
        bool updateAvailable = false;
        QString currentVersion;
        QString latestVersion;
        QString storeUrl;
        QString error;
    };

    virtual ~AppStoreUpdate() = default;
    // Never throws: a failure is "no update" with the failure's text under `error`.
    virtual QCoro::Task<Status> checkForAppUpdate();
    // Opens the store page where one exists; whether it did.
    virtual QCoro::Task<bool> redirectToStore();

    static AppStoreUpdate& instance();
    // Installs `store` as the process-wide one (not owned); nullptr restores the default.
    static void install(AppStoreUpdate* store);
};
