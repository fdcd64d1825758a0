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

    // How long start-up waits for the activity-log upload before the splash screen goes on.
    static constexpr std::chrono::seconds kActivityLogUploadTimeout{20};

    // Every step of the start-up, without a window between: runUntilFirstScreen, then
    // runAfterFirstFrame. Throws std::runtime_error when the encrypted preference store cannot be
    // created (nothing can work without it).
    static QCoro::Task<void> run(QStringList arguments);
    // The steps of run() that the first screen needs, up to the filled registry. The program shows
    // the splash screen after them and takes the rest once the splash has drawn its first frame.
    // Throws as run() does.
    static QCoro::Task<void> runUntilFirstScreen(QStringList arguments);
    // The rest of run(): the database opened beside the loop (openDatabase), the read of the
    // frames' names begun beside it (startReadingLineTables), then the sync work (startSyncWork).
    // Never throws: each step keeps its failures.
    static QCoro::Task<void> runAfterFirstFrame();

    // The steps, each alone; run() takes them in the order of the two parts above.
    // Adds the bundled CA roots to the default TLS configuration now (loadBundledCaCerts).
    static void loadCaBundle();
    // The start's form of loadCaBundle: the bundle is read on a thread of its own and its roots
    // installed on this thread once read (CaBundleLoad); startSyncWork waits for them. Its
    // messages go to the logger in effect now.
    static void beginCaBundleLoad();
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
    // The registry's database opened on a thread of its own (the key, the cipher settings and
    // the key's derivation, the checks, the schema's creation or upgrade) while this thread's event
    // loop goes on; completes once the database is this thread's again. The opening keeps its
    // failures as on any thread: the error the splash screen shows is stored, and a file that
    // cannot be used leaves the encrypted in-memory database. Nothing when the database is open.
    static QCoro::Task<void> openDatabase();
    // Once the bundled CA roots begun by beginCaBundleLoad are installed (waited for without
    // blocking the loop), the sync queue pass (not waited for) and the activity-log upload, waited for at most
    // `uploadTimeout`; every failure of the upload is absorbed. Yields the rows sent (0 on failure
    // or time-out, or when no hook is set).
    static QCoro::Task<int> startSyncWork(std::chrono::milliseconds uploadTimeout = kActivityLogUploadTimeout);
    // After the application object exists: show and activate its window, install the error hook.
    static void afterAppCreated();
    // As the program leaves (the window closed, perhaps in the start's first seconds on a big
    // shop): the start's reads on loan stop and their thread is joined before anything goes.
    static void endStartReads();
};
