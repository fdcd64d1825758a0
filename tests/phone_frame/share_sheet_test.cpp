#include "utils/startup_wait.h"
#include "support/shop_toasts.h"
#include "generated/app_localizations.h"
#include "shell/shell_test_support.h"
#include "support/temp_app_folders.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"
#include "support/wait_and_shots.h"
#include "platform/app_paths.h"
#include "platform/build_flavour.h"
#include "utils/utills.h"

#include <QProcess>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using test_support::toastMessages;

namespace {

using Outcome = ShareBottomSheet::Outcome;

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(390, 844);
        window.show();
        CommonSnackbar::setHost(&window);
        QTest::qWait(10);
        pdf = QDir(folders.root()).filePath(QStringLiteral("INV-7.pdf"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        ShareBottomSheet::setSaveChooserForTesting({});
        for (ModalOverlay* o : ModalOverlay::openOverlays(&window))
            o->closeWith();
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        QTest::qWait(10);
    }

    void shot(const QString& name) { test_support::frameShot(window, name); }
    static bool waitFor(const std::function<bool()>& cond, int ms = 3000) { return test_support::waitFor(cond, ms); }

    // Opens the sheet, taps the entry labelled `label` and gives the outcome.
    Outcome shareAndTap(const QString& label)
    {
        QCoro::Task<Outcome> sharing = ShareBottomSheet::share(&window, pdf, QStringLiteral("INV-7"));
        ShareBottomSheet* sheet = nullptr;
        EXPECT_TRUE(waitFor([&] { return (sheet = window.findChild<ShareBottomSheet*>()) && sheet->isVisible(); }));
        if (!sheet)
            return Outcome::dismissed;
        QWidget* row = sheet->findChild<QWidget*>(QStringLiteral("shareItem_") + label);
        EXPECT_TRUE(row) << label.toStdString();
        if (!row)
            return Outcome::dismissed;
        EXPECT_GE(row->height(), 48);
        shot(QStringLiteral("phone-share-sheet"));
        EXPECT_LE(row->mapTo(&window, QPoint(row->width(), 0)).x(), window.width());
        QTest::mouseClick(row, Qt::LeftButton);
        return waitForTask(std::move(sharing));
    }

    TempAppFolders folders;
    RecordingLauncher launcher;
    QWidget window;
    QString pdf;
    const QByteArray content = QByteArray("%PDF-1.4 bill INV-7\n") + QByteArray(200000, 'x');
};

} // namespace

// "Save a copy…": the chosen place gets the file's bytes (also over an older file there); a
// cancelled choice writes nothing; a place that cannot be written says so and leaves the old
// file there whole.
TEST_F(ShareSheetTest, SaveACopySavesCancelsAndFails)
{
    const QString target = QDir(folders.root()).filePath(QStringLiteral("copies/INV-7 copy.pdf"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString suggested;
    ShareBottomSheet::setSaveChooserForTesting([&](QWidget*, const QString& s) {
        suggested = s;
        return target;
    });
    EXPECT_EQ(shareAndTap(loc("shareSaveCopy")), Outcome::saved);
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/INV-7.pdf"))) << suggested.toStdString();
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), content);
    copy.close();
    EXPECT_TRUE(toastMessages().contains(loc("shareCopySaved")));
    CommonSnackbar::closeAll();

    // Cancelled: nothing written, nothing said.
    QFile::remove(target);
    ShareBottomSheet::setSaveChooserForTesting([](QWidget*, const QString&) { return QString(); });
    EXPECT_EQ(shareAndTap(loc("shareSaveCopy")), Outcome::cancelled);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(toastMessages().isEmpty());

    // A folder that does not exist: failed, told.
    const QString nowhere = QDir(folders.root()).filePath(QStringLiteral("missing/deeper/INV-7.pdf"));
    ShareBottomSheet::setSaveChooserForTesting([&](QWidget*, const QString&) { return nowhere; });
    EXPECT_EQ(shareAndTap(loc("shareSaveCopy")), Outcome::failed);
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_TRUE(toastMessages().contains(loc("shareCopyFailed")));
    CommonSnackbar::closeAll();

    // The file itself as the target: refused, the file stays whole.
    ShareBottomSheet::setSaveChooserForTesting([&](QWidget*, const QString&) { return pdf; });
    EXPECT_EQ(shareAndTap(loc("shareSaveCopy")), Outcome::failed);
    QFile again(pdf);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), content);
}

// A failed copy over an existing file leaves that file as it was.
TEST_F(ShareSheetTest, AFailedCopyKeepsTheFileItWouldReplace)
{
    const QString target = QDir(folders.root()).filePath(QStringLiteral("old.pdf"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older bill");
    }
    const QString missing = QDir(folders.root()).filePath(QStringLiteral("gone.pdf"));
    EXPECT_EQ(ShareHelper::saveCopy(missing, target), ShareHelper::SaveOutcome::failed);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("older bill"));
    f.close();
    EXPECT_EQ(ShareHelper::saveCopy(pdf, target), ShareHelper::SaveOutcome::saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
}

// "Open" hands the file to its application and "Show in folder" to the file manager; either
// failing says so; a file gone before the tap is reported and nothing is started.
TEST_F(ShareSheetTest, OpenAndShowInFolderReportWhatHappened)
{
    EXPECT_EQ(shareAndTap(loc("shareOpen")), Outcome::shared);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], QUrl::fromLocalFile(QFileInfo(pdf).absoluteFilePath()));

    EXPECT_EQ(shareAndTap(loc("shareShowInFolder")), Outcome::shared);
    EXPECT_EQ(launcher.shownInFolder, QStringList{QFileInfo(pdf).absoluteFilePath()});

    launcher.folderOpens = false;
    EXPECT_EQ(shareAndTap(loc("shareShowInFolder")), Outcome::failed);
    EXPECT_TRUE(toastMessages().contains(loc("shareFolderFailed")));
    CommonSnackbar::closeAll();

    QFile::remove(pdf);
    EXPECT_EQ(shareAndTap(loc("shareOpen")), Outcome::failed);
    EXPECT_EQ(launcher.opened.size(), 1u) << "nothing started for a missing file";
    EXPECT_TRUE(toastMessages().contains(loc("shareFileMissing")));
}

// "Save a copy…" starts in the documents folder; without one (a fresh account, a server profile)
// in the home folder, never in the working folder of the program.
TEST_F(ShareSheetTest, SaveACopyStartsInDocumentsElseHome)
{
    QString suggested;
    ShareBottomSheet::setSaveChooserForTesting([&](QWidget*, const QString& s) {
        suggested = s;
        return QString();
    });
    EXPECT_EQ(shareAndTap(loc("shareSaveCopy")), Outcome::cancelled);
    EXPECT_EQ(QFileInfo(suggested).absolutePath(), QFileInfo(folders.documents()).absoluteFilePath());

    ASSERT_TRUE(QDir(folders.documents()).removeRecursively());
    suggested.clear();
    EXPECT_EQ(shareAndTap(loc("shareSaveCopy")), Outcome::cancelled);
    EXPECT_EQ(QFileInfo(suggested).absolutePath(), QFileInfo(QDir::homePath()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(suggested).fileName(), QStringLiteral("INV-7.pdf"));
    QDir().mkpath(folders.documents());
}

// With the desktop's own hand-off: a file type that no application of the desktop takes (here a
// desktop with no applications at all) is not "opened" in silence; the sheet says it could not
// open the file, or its folder, in the interface language.
TEST_F(ShareSheetTest, OpenWithoutAnApplicationForTheFileSaysSo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "no xdg-mime on this machine";
    QTemporaryDir empty;
    const QByteArray names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP",
                                "DBUS_SESSION_BUS_ADDRESS"};
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved;
    for (const QByteArray& n : names) {
        saved.emplace_back(n, qEnvironmentVariableIsSet(n.constData()) ? std::optional(qgetenv(n.constData())) : std::nullopt);
        if (n == "XDG_CURRENT_DESKTOP")
            qunsetenv(n.constData());
        else if (n == "DBUS_SESSION_BUS_ADDRESS")
            qputenv(n.constData(), "unix:path=" + empty.path().toUtf8() + "/no-bus");
        else
            qputenv(n.constData(), empty.path().toUtf8());
    }
    PlatformLauncher::install(nullptr);
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    ASSERT_NE(loc("shareOpenFailed"), QStringLiteral("Could not open the file"));

    EXPECT_EQ(shareAndTap(loc("shareOpen")), Outcome::failed);
    EXPECT_TRUE(toastMessages().contains(loc("shareOpenFailed"))) << toastMessages().join(QStringLiteral(" | ")).toStdString();
    CommonSnackbar::closeAll();
    QTest::qWait(10);
    // No file manager answers on the session bus here either, and no application takes folders.
    EXPECT_EQ(shareAndTap(loc("shareShowInFolder")), Outcome::failed);
    EXPECT_TRUE(toastMessages().contains(loc("shareFolderFailed"))) << toastMessages().join(QStringLiteral(" | ")).toStdString();

    PlatformLauncher::install(&launcher);
    for (const auto& [n, v] : saved)
        if (v)
            qputenv(n.constData(), *v);
        else
            qunsetenv(n.constData());
}

// Dismissing the sheet runs nothing.
TEST_F(ShareSheetTest, DismissingRunsNothing)
{
    QCoro::Task<Outcome> sharing = ShareBottomSheet::share(&window, pdf, QStringLiteral("INV-7"));
    ASSERT_TRUE(waitFor([&] { return window.findChild<ShareBottomSheet*>() != nullptr; }));
    QTest::mouseClick(ModalOverlay::openOverlays(&window).first(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(waitForTask(std::move(sharing)), Outcome::dismissed);
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_TRUE(launcher.shownInFolder.isEmpty());
}

// The file actions speak the interface language.
TEST_F(ShareSheetTest, TheFileActionsAreInTheInterfaceLanguage)
{
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    ShareBottomSheet sheet(QStringLiteral("INV-7"), pdf, true);
    EXPECT_EQ(sheet.entryLabels(), (QStringList{QStringLiteral("એક નકલ સાચવો…"), QStringLiteral("ખોલો"), QStringLiteral("ફોલ્ડરમાં બતાવો")}));
    QCoro::Task<Outcome> sharing = ShareBottomSheet::share(&window, pdf, QStringLiteral("INV-7"));
    ASSERT_TRUE(waitFor([&] { return window.findChild<ShareBottomSheet*>() != nullptr; }));
    shot(QStringLiteral("phone-share-sheet-gu"));
    QTest::keyClick(window.findChild<ShareBottomSheet*>(), Qt::Key_Escape);
    EXPECT_EQ(waitForTask(std::move(sharing)), Outcome::dismissed);
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// Several copies of the program run side by side: each writes its shared and printed files into
// a temporary folder of its own, and a copy that starts empties only what no running copy uses,
// so the bill another copy is about to save a copy of is still there.
TEST_F(ShareSheetTest, EachRunningCopyKeepsItsOwnTemporaryFolder)
{
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 gonePid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());

    const QString shared = AppPaths::temporaryDir() + QLatin1Char('/') + BuildFlavour::folderName();
    const QString mine = Utils::fileTempPath();
    EXPECT_TRUE(mine.startsWith(shared + QLatin1Char('/'))) << mine.toStdString();
    EXPECT_TRUE(mine.endsWith(QString::number(QCoreApplication::applicationPid()))) << mine.toStdString();
    const auto put = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF") == 4;
    };
    const QString othersBill = QStringLiteral("%1/run-%2/Purchase-7.pdf").arg(shared).arg(other.processId());
    const QString oldBill = QStringLiteral("%1/run-%2/Old.pdf").arg(shared).arg(gonePid);
    const QString loose = shared + QStringLiteral("/Loose.pdf");
    const QString myBill = mine + QStringLiteral("/INV-7.pdf");
    for (const QString& p : {othersBill, oldBill, loose, myBill})
        ASSERT_TRUE(put(p)) << p.toStdString();

    // This copy starts again: what it left and what a copy that has ended left go; the running
    // copy's bill stays.
    EXPECT_TRUE(waitForTask(Utils::clearTempFolder()));
    EXPECT_TRUE(QFileInfo::exists(othersBill));
    EXPECT_FALSE(QFileInfo::exists(oldBill));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(oldBill).absolutePath()));
    EXPECT_FALSE(QFileInfo::exists(loose));
    EXPECT_FALSE(QFileInfo::exists(myBill));
    EXPECT_EQ(Utils::fileTempPath(), mine);
    EXPECT_EQ(QFileInfo(mine).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    other.kill();
    other.waitForFinished();
}
