#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

#include <chrono>
#include <functional>
#include <stdexcept>

// Another program holds the application-support folder; what() is the refusal in the user's
// language.
struct BooksOpenElsewhere : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The start-up sequence of the process, before the application object exists. Each step is
// public so that it can be tested alone; run() does them all in order.
class AppStartup {
public:
    // The sync work started once the registry is ready. The sync feature fills these when it
    // registers its services; while they are empty the steps are skipped.
    struct SyncHooks {
        // Starts one pass over the sync queue when a connection is reported; not waited for.
        std::function<void()> startSyncQueue;
        // Uploads unsent activity-log rows; yields the number sent.
        std::function<QCoro::Task<int>()> syncPendingLogs;
    };
    static void setSyncHooks(SyncHooks hooks);

    // How long start-up waits for the activity-log upload before showing the first screen.
    static constexpr std::chrono::seconds kActivityLogUploadTimeout{20};

    // Every step up to the creation of the application object. Throws std::runtime_error when
    // the encrypted preference store cannot be created (nothing can work without it).
    static QCoro::Task<void> run(QStringList arguments);

    // The steps, in the order run() takes them.
    static void loadCaBundle();
    // Loads the asset ".env"; a missing or empty file is reported on the console.
    static void loadEnvironment();
    // Initialises the push-messaging client from the environment; missing options are reported.
    static bool initPushMessaging();
    // Subscribes to incoming application links (they are not acted on) and delivers `arguments`.
    static void subscribeToLinks(const QStringList& arguments);
    static QCoro::Task<bool> determineBuildFlavour();
    static void initLogging();
    // Takes the application-support folder for this process for its whole life (FolderLock).
    // Throws BooksOpenElsewhere when another program holds it: nothing in the folder may be
    // touched then, not even the temporary files.
    static void holdBooksFolder();
    // The refusal of a second program on the folder, in the saved language of the interface
    // (the system's language before one is saved).
    static QString booksOpenElsewhereText();
    static QCoro::Task<bool> clearTemporaryFolder();
    // setupLocator, then the wait for the asynchronous singletons.
    static QCoro::Task<void> fillRegistry();
    // The sync queue pass (not waited for) and the activity-log upload, waited for at most
    // `uploadTimeout`; every failure of the upload is absorbed. Yields the rows sent (0 on failure
    // or time-out, or when no hook is set).
    static QCoro::Task<int> startSyncWork(std::chrono::milliseconds uploadTimeout = kActivityLogUploadTimeout);
    // After the application object exists: show and activate its window, install the error hook.
    static void afterAppCreated();
};
