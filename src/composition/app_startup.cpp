#include "composition/app_startup.h"

#include "platform/folder_lock.h"
#include "composition/qt_error_hook.h"
#include "utils/startup_wait.h"
#include "db/app_database.h"
#include "db/database_lending.h"
#include "platform/app_paths.h"
#include "platform/build_flavour.h"
#include "platform/ca_bundle.h"
#include "platform/deep_links.h"
#include "platform/env_file.h"
#include "platform/push_messaging.h"
#include "platform/window_activation.h"
#include "composition/service_locator.h"
#include "generated/app_localizations.h"
#include "utils/locale_storage.h"
#include "platform/logger/logger.h"
#include "platform/logger/stack_frames.h"
#include "utils/utils_texts.h"
#include "utils/utills.h"

#include <QCoro/QCoroTimer>
#include <QLocale>

#include <cstdio>
#include <stdexcept>

namespace {

AppStartup::SyncHooks& hooks()
{
    static AppStartup::SyncHooks value;
    return value;
}

// Problems found before the logger is configured: printed at once and logged as warnings as
// soon as the logger exists.
QStringList& pendingNotes()
{
    static QStringList notes;
    return notes;
}

void printConsole(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
    pendingNotes().append(text);
}

} // namespace

void AppStartup::setSyncHooks(SyncHooks value)
{
    hooks() = std::move(value);
}

void AppStartup::loadCaBundle()
{
    loadBundledCaCerts();
}

void AppStartup::beginCaBundleLoad()
{
    CaBundleLoad::start();
}

void AppStartup::loadEnvironment()
{
    const QString path = AppPaths::assetPath(QStringLiteral(".env"));
    switch (EnvFile::load(path)) {
    case EnvFile::LoadResult::Loaded:
        break;
    case EnvFile::LoadResult::Missing:
        printConsole(QStringLiteral("Environment file not found: ") + path + QStringLiteral("; using default settings"));
        break;
    case EnvFile::LoadResult::Empty:
        printConsole(QStringLiteral("Environment file is empty: ") + path + QStringLiteral("; using default settings"));
        break;
    }
}

bool AppStartup::initPushMessaging()
{
    if (PushMessaging::initialize(PushMessagingOptions::fromSettings()))
        return true;
    printConsole(QStringLiteral("Push messaging is not initialised: PUSH_API_KEY, PUSH_APP_ID, PUSH_MESSAGING_SENDER_ID, "
                                "PUSH_PROJECT_ID, PUSH_AUTH_DOMAIN and PUSH_STORAGE_BUCKET must all be set"));
    return false;
}

void AppStartup::subscribeToLinks(const QStringList& arguments)
{
    // The program opens no screen from a link; the subscription only keeps the stream drained.
    QObject::connect(&DeepLinks::instance(), &DeepLinks::linkReceived, &DeepLinks::instance(), [](const QUrl&) {});
    DeepLinks::instance().deliverArguments(arguments);
}

QCoro::Task<bool> AppStartup::determineBuildFlavour()
{
    const bool dev = co_await Utils::isDevApps();
    setIsDevApp(dev);
    co_return dev;
}

void AppStartup::initLogging()
{
    initLogger();
    for (const QString& note : pendingNotes())
        loggerDavuveZaz().warning(QStringLiteral("[Startup] ") + note);
    pendingNotes().clear();
}

QCoro::Task<bool> AppStartup::clearTemporaryFolder()
{
    co_return co_await Utils::clearTempFolder();
}

QCoro::Task<void> AppStartup::fillRegistry()
{
    setupLocator();
    try {
        co_await getIt().allReady();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Startup] The encrypted preference store could not be created: ")
                                + QString::fromUtf8(e.what()));
        // As it is: the start's message names its cause and the next step.
        throw;
    }
}

QCoro::Task<int> AppStartup::startSyncWork(std::chrono::milliseconds uploadTimeout)
{
    const SyncHooks current = hooks();
    // The queue pass and the upload are the start's first HTTPS requests: the bundled roots are
    // in the trust store before them.
    auto certificates = CaBundleLoad::installed();
    co_await std::move(certificates);
    if (current.startSyncQueue)
        current.startSyncQueue();
    if (!current.syncPendingLogs)
        co_return 0;
    // The upload reads its rows in a turn of the loop of its own, not in the queue pass's.
    auto nextTurn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(nextTurn);
    try {
        QCoro::Task<int> upload = current.syncPendingLogs();
        const std::optional<int> sent = co_await awaitWithTimeout<int>(std::move(upload), uploadTimeout);
        if (!sent) {
            loggerDavuveZaz().warning(QStringLiteral("[Startup] Activity-log upload still running after %1 s; going on")
                                          .arg(uploadTimeout.count() / 1000.0));
            co_return 0;
        }
        co_return *sent;
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Startup] Activity-log upload failed: ") + QString::fromUtf8(e.what()));
        co_return 0;
    } catch (...) {
        co_return 0;
    }
}

QCoro::Task<void> AppStartup::run(QStringList arguments)
{
    auto firstScreen = runUntilFirstScreen(std::move(arguments));
    co_await std::move(firstScreen);
    auto afterFrame = runAfterFirstFrame();
    co_await std::move(afterFrame);
}

QCoro::Task<void> AppStartup::runUntilFirstScreen(QStringList arguments)
{
    beginCaBundleLoad();
    // The push options are settings of the environment file, so it is read first.
    loadEnvironment();
    initPushMessaging();
    subscribeToLinks(arguments);
    co_await determineBuildFlavour();
    initLogging();
    holdBooksFolder();
    co_await clearTemporaryFolder();
    co_await fillRegistry();
}

QCoro::Task<void> AppStartup::runAfterFirstFrame()
{
    auto opening = openDatabase();
    co_await std::move(opening);
    // The frames' names are read beside the loop from now on: the read holds the loader lock,
    // which the opening needs to load the database library and the loop before the first frame
    // needed for Qt's thread-local objects. The events held until then follow the read.
    startReadingLineTables();
    auto syncWork = startSyncWork();
    co_await std::move(syncWork);
}

QCoro::Task<void> AppStartup::openDatabase()
{
    if (!getIt().isRegistered<AppDatabase>())
        co_return;
    const std::shared_ptr<AppDatabase> database = getIt().get<AppDatabase>();
    auto opening = db::lending::openBeside(*database);
    co_await std::move(opening);
}

void AppStartup::holdBooksFolder()
{
    const QString folder = AppPaths::applicationSupportDir();
    if (folder.isEmpty() || FolderLock::acquire(folder))
        return;
    loggerDavuveZaz().error(QStringLiteral("[Startup] Another program has this folder's books open; not starting"));
    throw BooksOpenElsewhere(booksOpenElsewhereText().toStdString());
}

QString AppStartup::booksOpenElsewhereText()
{
    std::optional<QString> saved;
    try {
        saved = LocaleStorage::getSavedLocale();
    } catch (const std::exception&) {
        // The system's language then.
    }
    const QString language = saved.value_or(LocalizationX::resolveSystemLanguage(QLocale::system().uiLanguages()));
    return utilsText(UtilsText::BooksOpenElsewhere, language);
}

void AppStartup::afterAppCreated()
{
    // The main window belongs to the application object, so the window step runs once it exists.
    if (!showAndActivateWindow(BuildFlavour::windowTitle()))
        loggerDavuveZaz().warning(QStringLiteral("[Startup] No window titled ") + BuildFlavour::windowTitle());
    installQtErrorHook();
}

void AppStartup::endStartReads()
{
    db::lending::endLoans();
}
