#include "utils/startup_wait.h"
#include "platform/file_dialogs.h"
#include "support/temp_app_folders.h"
#include "utils/file_download_helper.h"
#include "utils/image_selection_service.h"
#include "utils/share_helper.h"
#include "utils/utills.h"
#include "platform/build_flavour.h"

#include "shell_test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class FileUtilsTest : public AppFoldersTest {
protected:
    FileUtilsTest() { FileDialogs::install(&dialogs); }
    ~FileUtilsTest() override { FileDialogs::install(nullptr); }

    QString inDownloads(const QString& name) const { return folders.downloads() + QLatin1Char('/') + name; }

    ScriptedFileDialogs dialogs;
};

} // namespace

TEST_F(FileUtilsTest, SavePathExtensionRule)
{
    struct Case {
        QString chosen, suggested;
        QStringList allowed;
        QString expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("/d/march"), QStringLiteral("invoice_12.pdf"), {QStringLiteral("pdf")}, QStringLiteral("/d/march.pdf")},
        {QStringLiteral("/d/report.csv"), QStringLiteral("report.xlsx"), {QStringLiteral("xlsx"), QStringLiteral("csv")}, QStringLiteral("/d/report.csv")},
        {QStringLiteral("/d/report.txt"), QStringLiteral("report.xlsx"), {QStringLiteral("xlsx")}, QStringLiteral("/d/report.txt.xlsx")},
        {QStringLiteral("/d/bill.png"), QStringLiteral("bill.jpg"), {}, QStringLiteral("/d/bill.png.jpg")},
        {QStringLiteral("/d/anything.bin"), QStringLiteral("noext"), {QStringLiteral("pdf")}, QStringLiteral("/d/anything.bin")},
        {QStringLiteral("/d/REPORT.PDF"), QStringLiteral("report.pdf"), {QStringLiteral("pdf")}, QStringLiteral("/d/REPORT.PDF")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDownloadHelper::resolveSavePath(c.chosen, c.suggested, c.allowed), c.expected) << c.chosen.toStdString();
}

TEST_F(FileUtilsTest, DownloadWritesTheBytesAndShowsTheToast)
{
    RecordingUiHost host;
    dialogs.enqueue(inDownloads(QStringLiteral("nested/march")));
    EXPECT_TRUE(waitForTask(Utils::userSpecificDownload({QStringLiteral("pdf")}, "%PDF-1.7", QStringLiteral("invoice_12.pdf"))));
    EXPECT_EQ(readText(inDownloads(QStringLiteral("nested/march.pdf"))), QStringLiteral("%PDF-1.7"));
    EXPECT_EQ(host.successes, QStringList{QStringLiteral("File successfully downloaded")});
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const auto& request = dialogs.requests()[0];
    EXPECT_EQ(request.suggestedName, QStringLiteral("invoice_12.pdf"));
    EXPECT_EQ(request.group.label, QStringLiteral("Allowed Files"));
    EXPECT_EQ(request.initialFolder, folders.downloads());
}

TEST_F(FileUtilsTest, CancelledSaveWritesNothingAndSaveForAllAnswersEmpty)
{
    RecordingUiHost host;
    dialogs.enqueue(std::nullopt);
    EXPECT_EQ(waitForTask(Utils::saveFileForAllPlatform({}, "a,b", QStringLiteral("r.csv"))), QString());
    EXPECT_TRUE(host.successes.isEmpty());
    EXPECT_EQ(dialogs.requests()[0].group.label, QStringLiteral("All Files"));
    dialogs.enqueue(inDownloads(QStringLiteral("r.csv")));
    EXPECT_EQ(waitForTask(Utils::saveFileForAllPlatform({}, "a,b", QStringLiteral("r.csv"))), QString());
    EXPECT_TRUE(QFileInfo::exists(inDownloads(QStringLiteral("r.csv"))));
}

TEST_F(FileUtilsTest, WriteFailureIsFalseNotAnException)
{
    writeText(folders.root() + QStringLiteral("/blocker"), "file, not folder");
    dialogs.enqueue(folders.root() + QStringLiteral("/blocker/out.pdf"));
    EXPECT_FALSE(waitForTask(FileDownloadHelper::downloadFileWithUserSelection({}, "x", QStringLiteral("out.pdf"))));
}

TEST_F(FileUtilsTest, CopyFromPathUsesTheSourceNameAndNeedsTheSource)
{
    const QString source = folders.root() + QStringLiteral("/attachments/bill.jpg");
    writeText(source, "JPEGDATA");
    dialogs.enqueue(inDownloads(QStringLiteral("bill.png")));
    EXPECT_TRUE(waitForTask(Utils::userSpecificDownloadFromPath(source)));
    EXPECT_EQ(dialogs.requests()[0].suggestedName, QStringLiteral("bill.jpg"));
    EXPECT_EQ(readText(inDownloads(QStringLiteral("bill.png.jpg"))), QStringLiteral("JPEGDATA"));

    EXPECT_FALSE(waitForTask(Utils::userSpecificDownloadFromPath(folders.root() + QStringLiteral("/missing.jpg"))));
    EXPECT_EQ(dialogs.requests().size(), 1u) << "no dialog for a missing source";
}

TEST_F(FileUtilsTest, SeveralFilesGoIntoTheChosenFolderAndCannotLeaveIt)
{
    dialogs.enqueue(folders.downloads());
    const QString folder = waitForTask(FileDownloadHelper::downloadFilesToUserDirectory(
        {{QStringLiteral("masters.xml"), "<m/>"}, {QStringLiteral("vouchers/v.xml"), "<v/>"}}));
    EXPECT_EQ(folder, folders.downloads());
    EXPECT_EQ(readText(inDownloads(QStringLiteral("vouchers/v.xml"))), QStringLiteral("<v/>"));

    dialogs.enqueue(folders.downloads());
    EXPECT_EQ(waitForTask(FileDownloadHelper::downloadFilesToUserDirectory({{QStringLiteral("../escape.xml"), "x"}})), QString());
    EXPECT_FALSE(QFileInfo::exists(folders.root() + QStringLiteral("/escape.xml")));

    dialogs.enqueue(std::nullopt);
    EXPECT_EQ(waitForTask(FileDownloadHelper::downloadFilesToUserDirectory({{QStringLiteral("a"), "x"}})), QString());
}

TEST_F(FileUtilsTest, DefaultDownloadsFallsBackToDocuments)
{
    EXPECT_EQ(FileDownloadHelper::getDefaultDownloadsDirectory(), folders.downloads());
    QDir(folders.downloads()).removeRecursively();
    EXPECT_EQ(FileDownloadHelper::getDefaultDownloadsDirectory(), folders.documents());
}

TEST_F(FileUtilsTest, AppSupportImagesFolderPerFlavour)
{
    EXPECT_EQ(Utils::appSupportPath(), folders.appSupport() + QStringLiteral("/Images"));
    setIsDevApp(true);
    EXPECT_EQ(Utils::appSupportPath(), folders.appSupport() + QStringLiteral("/DavuveZazDev/Images"));
    EXPECT_TRUE(QFileInfo(Utils::appSupportPath()).isDir());
    setIsDevApp(false);
    EXPECT_EQ(Utils::fileDownloadPath(), folders.downloads());
}

TEST_F(FileUtilsTest, ImageSizeLimitAcceptsExactlyTheLimit)
{
    RecordingUiHost host;
    const QString image = folders.root() + QStringLiteral("/logo.png");
    writeText(image, QByteArray(2048, 'p'));
    dialogs.enqueue(image);
    EXPECT_EQ(waitForTask(ImageSelectionService::selectImageWithSizeLimit({QStringLiteral("png")}, QStringLiteral("Images"), 2048)), image);
    EXPECT_EQ(dialogs.requests()[0].group.label, QStringLiteral("Images"));

    dialogs.enqueue(image);
    EXPECT_EQ(waitForTask(ImageSelectionService::selectImageWithSizeLimit({QStringLiteral("png")}, QStringLiteral("Images"), 2047)),
              std::nullopt);
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("File too large. Please select a file smaller than 2.0 KB")});

    dialogs.enqueue(std::nullopt);
    EXPECT_EQ(waitForTask(ImageSelectionService::selectImageWithSizeLimit({}, QString(), 10)), std::nullopt);
    EXPECT_EQ(ImageSelectionService::getImageFileSize(folders.root() + QStringLiteral("/none.png")), std::nullopt);
}

TEST(FileSizeTextTest, Units)
{
    const std::vector<std::pair<qint64, QString>> cases = {
        {1023, QStringLiteral("1023 B")},       {1024, QStringLiteral("1.0 KB")},
        {1048576, QStringLiteral("1.0 MB")},    {1073741824, QStringLiteral("1.0 GB")},
        {5242880, QStringLiteral("5.0 MB")},    {1073741823, QStringLiteral("1024.0 MB")},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ImageSelectionService::formatFileSize(bytes), text) << bytes;
}

TEST_F(FileUtilsTest, SharingOnTheDesktop)
{
    RecordingLauncher launcher;
    const QString pdf = folders.root() + QStringLiteral("/invoice.pdf");
    writeText(pdf, "%PDF");

    EXPECT_TRUE(ShareHelper::shareFile(pdf, QStringLiteral("INV-7")));
    EXPECT_EQ(launcher.sharedTexts, QStringList{QStringLiteral("Share via Orvane Pro: INV-7")});

    EXPECT_TRUE(ShareHelper::shareFileDirectToWhatsAppBusiness(pdf, QString(), false));
    EXPECT_TRUE(launcher.whatsAppCalls.isEmpty()) << "no channel here: the share sheet stands in";
    EXPECT_EQ(launcher.sharedFiles.size(), 2);

    QFile::remove(pdf);
    EXPECT_FALSE(ShareHelper::shareFile(pdf, QString()));
    EXPECT_FALSE(ShareHelper::shareFileDirectToWhatsAppBusiness(pdf, QString()));
    EXPECT_EQ(launcher.sharedFiles.size(), 2);
}

TEST_F(FileUtilsTest, WhatsAppChannelFallsBackWhenItRefuses)
{
    RecordingLauncher launcher;
    launcher.whatsApp = true;
    launcher.whatsAppAccepts = false;
    const QString pdf = folders.root() + QStringLiteral("/a.pdf");
    writeText(pdf, "%PDF");
    EXPECT_TRUE(ShareHelper::shareFileDirectToWhatsAppBusiness(pdf, QStringLiteral("hi")));
    EXPECT_EQ(launcher.whatsAppCalls, QStringList{pdf + QStringLiteral("|hi|business")});
    EXPECT_EQ(launcher.sharedFiles, QStringList{pdf});
}

TEST_F(FileUtilsTest, SmsLinkIsFormEncodedAndUnavailableTargetsAreMarked)
{
    RecordingLauncher launcher;
    EXPECT_EQ(ShareHelper::smsUri(QStringLiteral("Bill ₹500 & more")).toString(QUrl::FullyEncoded),
              QStringLiteral("sms:?body=Bill+%E2%82%B9500+%26+more"));
    EXPECT_TRUE(ShareHelper::shareViaSms(QStringLiteral("hello")));
    EXPECT_TRUE(launcher.opened.empty()) << "no sms handler: handed to the share sheet";
    EXPECT_EQ(launcher.sharedTexts, QStringList{QStringLiteral("sms:?body=hello")});

    // No system share sheet on the desktop: the file's own actions stand in for it.
    const auto targets = ShareHelper::shareTargets(false);
    ASSERT_EQ(targets.size(), 7u);
    EXPECT_EQ(targets[2].label, QStringLiteral("SMS"));
    EXPECT_FALSE(targets[0].available);
    EXPECT_FALSE(targets[2].available);
    EXPECT_EQ(targets[3].target, ShareHelper::Target::More);
    EXPECT_FALSE(targets[3].available);
    EXPECT_EQ(targets[4].target, ShareHelper::Target::SaveCopy);
    EXPECT_EQ(targets[5].target, ShareHelper::Target::Open);
    EXPECT_EQ(targets[6].target, ShareHelper::Target::ShowInFolder);
    for (std::size_t i = 4; i < targets.size(); ++i)
        EXPECT_TRUE(targets[i].available);
    EXPECT_EQ(ShareHelper::shareTargets(true).size(), 6u);
}
