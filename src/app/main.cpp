#include "app/app_start_hooks.h"
#include "app/first_frame_start.h"
#include "app/my_app.h"
#include "app/start_failure_box.h"
#include "app/start_timing.h"
#include "composition/app_startup.h"
#include "utils/startup_wait.h"
#include "platform/build_flavour.h"
#include "platform/file_dialogs.h"
#include "screens/auth/auth_screen_support.h"
#include "screens/pdf_preview/pdf_preview_dialog.h"
#include "composition/service_locator.h"
#include "services/documents/document_sync.h"
#include "platform/logger/logger.h"
#include "utils/loop_pause_probe.h"
#include "widgets/common/qt_file_dialogs.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include <exception>

int main(int argc, char** argv)
{
    QElapsedTimer mainStarted;
    mainStarted.start();
    QApplication app(argc, argv);
    installLoopPauseProbeFromEnvironment();
    // The package name gives the program its own application-support folder per build flavour.
    QCoreApplication::setApplicationName(BuildFlavour::packageName());
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));

    QtFileDialogs fileDialogs;
    FileDialogs::install(&fileDialogs);
    installPdfPrinting();

    try {
        // What the splash screen needs; the rest follows its first frame (installFirstFrameStart).
        waitForTask(AppStartup::runUntilFirstScreen(app.arguments()));
    } catch (const BooksOpenElsewhere& e) {
        // A second program on the same folder: the first keeps the books.
        QMessageBox::warning(nullptr, BuildFlavour::windowTitle(), QString::fromUtf8(e.what()));
        return 3;
    } catch (const std::exception& e) {
        loggerDavuveZaz().fatal(QStringLiteral("[Startup] Start-up failed: ") + QString::fromUtf8(e.what()));
        StartFailureBox box(e);
        box.exec();
        return 1;
    }

    AuthScreens::installAuthStartHooks();
    installAppStartHooks();
    installFirstFrameStart();
    if (qEnvironmentVariableIntValue("ORVANE_START_TIMING") == 1)
        installStartTiming(mainStarted);
    int rc = 0;
    {
        MyApp myApp;
        if (myApp.mainWindow()->windowTitle().isEmpty())
            myApp.mainWindow()->setWindowTitle(BuildFlavour::windowTitle());
        myApp.start();
        AppStartup::afterAppCreated();
        rc = app.exec();
        AppStartup::endStartReads();
    }
    FileDialogs::install(nullptr);
    // The sends of the last saves end before the database closes, for a few seconds at most; one
    // still waiting for its answer then stays queued and the next start's replay sends it.
    document_sync::drainSends(std::chrono::seconds(5));
    // The screens are gone; the database closes now, not in static destruction.
    getIt().shutdown();
    return rc;
}
