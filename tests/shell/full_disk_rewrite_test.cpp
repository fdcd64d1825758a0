#include "utils/startup_wait.h"
#include "platform/credential_file.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "platform/file_dialogs.h"
#include "composition/service_locator.h"
#include "services/reports/report_stream.h"
#include "support/file_access.h"
#include "support/small_disk.h"
#include "support/temp_app_folders.h"
#include "utils/share_helper.h"
#include "utils/utills.h"

#include "shell_test_support.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every file the program rewrites lies on a small disk of its own (mounted over the
// application-support folder before anything is written there).
class FullDiskRewrite : public AppFoldersTest {
protected:
    void SetUp() override
    {
        disk = std::make_unique<test_support::SmallDisk>(folders.appSupport(), 2 * 1024 * 1024);
        if (!disk->mounted())
            GTEST_SKIP() << disk->why().toStdString();
        EncryptedPreferences::resetForTests();
        EnvFile::setValues({{QStringLiteral("PREFERENCES_KEY"), QStringLiteral("k3y!Of16Chars#ab")}});
        FileDialogs::install(&dialogs);
    }
    void TearDown() override
    {
        FileDialogs::install(nullptr);
        EncryptedPreferences::resetForTests();
        EnvFile::setValues({});
        getIt().resetForTests();
        disk.reset();
    }
    QString inSupport(const QString& name) const { return folders.appSupport() + QLatin1Char('/') + name; }
    // What the folder holds besides the disk's filler and the day's log (a part file left behind
    // would show here).
    QStringList entries() const
    {
        QStringList out;
        for (const QString& name : QDir(folders.appSupport()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            if (name != test_support::SmallDisk::fillerFileName() && !name.startsWith(QStringLiteral("windows_orvane_pro_log_")))
                out << name;
        return out;
    }

    std::unique_ptr<test_support::SmallDisk> disk;
    ScriptedFileDialogs dialogs;
};

// A report of three pieces of 16 KiB, as a streamed export writes a page of rows at a time.
class ThreePieces : public reports::ReportFileStream {
public:
    explicit ThreePieces(char fill) : m_fill(fill) {}
    bool writeNext(QIODevice& out) override
    {
        if (m_done == 3)
            return false;
        out.write(QByteArray(16 * 1024, m_fill));
        ++m_done;
        return true;
    }
    qint64 done() const override { return m_done; }
    qint64 total() const override { return 3; }

private:
    char m_fill;
    int m_done = 0;
};

// The piece of text of a failure (an exception's text, or empty when the call went through).
QString failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// Each file the program rewrites in place (the preference store, which holds the settings too;
// the credential file; an exported file saved, copied or written a page at a time), rewritten on
// a disk with no room: the write fails and says so, the file keeps every byte it held (the same
// hash), nothing half-written stays beside it, and the values held in memory are still the
// stored ones. With room again the same rewrite goes through.
TEST_F(FullDiskRewrite, EachRewrittenFileKeepsWhatItHeldWhenTheDiskIsFull)
{
    RecordingUiHost host;
    const QByteArray big(48 * 1024, 'n');
    const QString refused = QStringLiteral("refused");
    struct Case {
        const char* name;
        QString file;
        std::function<void()> writeOld;
        // The rewrite: empty when it went through, else its failure's text (`refused` where the
        // caller hears only that it failed).
        std::function<QString()> rewrite;
        // What is held once a rewrite was refused (beside the file's bytes), and once it went through.
        std::function<void()> checkKept;
        std::function<void()> checkNew;
    };
    const QString source = folders.root() + QStringLiteral("/statement.pdf");
    writeText(source, "%PDF-new " + big);
    const std::vector<Case> cases = {
        {"the preference store (settings and session)", inSupport(QStringLiteral("preferences.enc")),
         [] { EncryptedPreferences::init().setString(QStringLiteral("locale_language"), QStringLiteral("gu")); },
         [&] { return failureOf([&] { EncryptedPreferences::instance().setString(QStringLiteral("company_info"), QString::fromLatin1(big)); }); },
         [] {
             auto& store = EncryptedPreferences::instance();
             EXPECT_EQ(store.getString(QStringLiteral("company_info")), std::nullopt) << "the store holds what its file holds";
             EXPECT_EQ(store.getString(QStringLiteral("locale_language")), QStringLiteral("gu"));
         },
         [&] {
             EncryptedPreferences::resetForTests();
             auto& reopened = EncryptedPreferences::init();
             EXPECT_EQ(reopened.getString(QStringLiteral("locale_language")), QStringLiteral("gu"));
             EXPECT_EQ(reopened.getString(QStringLiteral("company_info")), QString::fromLatin1(big));
             EXPECT_EQ(fileMode(reopened.filePath()), 0600);
         }},
        {"the credential file", inSupport(QStringLiteral("credentials.json")),
         [&] { CredentialFile(inSupport(QStringLiteral("credentials.json"))).write(QStringLiteral("orvane_database_key"), QStringLiteral("kept")); },
         [&] {
             const bool written = CredentialFile(inSupport(QStringLiteral("credentials.json"))).write(QStringLiteral("other"), QString::fromLatin1(big));
             return written ? QString() : refused;
         },
         [&] {
             CredentialFile file(inSupport(QStringLiteral("credentials.json")));
             EXPECT_EQ(file.read(QStringLiteral("orvane_database_key")).value, QStringLiteral("kept"));
             EXPECT_FALSE(file.read(QStringLiteral("other")).found());
         },
         [&] {
             CredentialFile file(inSupport(QStringLiteral("credentials.json")));
             EXPECT_EQ(file.read(QStringLiteral("orvane_database_key")).value, QStringLiteral("kept"));
             EXPECT_EQ(file.read(QStringLiteral("other")).value, QString::fromLatin1(big));
             EXPECT_EQ(fileMode(file.path()), 0600);
         }},
        {"an exported file saved over an older one", inSupport(QStringLiteral("invoice.pdf")),
         [&] { writeText(inSupport(QStringLiteral("invoice.pdf")), "%PDF-old"); },
         [&] {
             dialogs.enqueue(inSupport(QStringLiteral("invoice.pdf")));
             const bool saved = waitForTask(Utils::userSpecificDownload({QStringLiteral("pdf")}, "%PDF-new " + big, QStringLiteral("invoice.pdf")));
             return saved ? QString() : refused;
         },
         [] {},
         [&] { EXPECT_EQ(readText(inSupport(QStringLiteral("invoice.pdf"))), QString::fromLatin1("%PDF-new " + big)); }},
        {"a copy saved over an older one", inSupport(QStringLiteral("copy.pdf")),
         [&] { writeText(inSupport(QStringLiteral("copy.pdf")), "%PDF-old"); },
         [&] { return ShareHelper::saveCopy(source, inSupport(QStringLiteral("copy.pdf"))) == ShareHelper::SaveOutcome::saved ? QString() : refused; },
         [] {},
         [&] { EXPECT_EQ(readText(inSupport(QStringLiteral("copy.pdf"))), readText(source)); }},
        {"a report written a page at a time over an older one", inSupport(QStringLiteral("gstr1.csv")),
         [&] { writeText(inSupport(QStringLiteral("gstr1.csv")), "old,report"); },
         [&] {
             ThreePieces pieces('r');
             return failureOf([&] { waitForTask(reports::writeStreamed(pieces, inSupport(QStringLiteral("gstr1.csv")), {}, {})); });
         },
         [] {},
         [&] { EXPECT_EQ(readText(inSupport(QStringLiteral("gstr1.csv"))), QString(3 * 16 * 1024, QLatin1Char('r'))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.writeOld();
        const QByteArray before = sha256Of(c.file);
        ASSERT_FALSE(before.isEmpty());
        const QStringList files = entries();
        // Full to the last page, and a few pages free: a part file may start, never finish.
        for (const qint64 leftFree : {qint64(0), qint64(16 * 1024)}) {
            SCOPED_TRACE(leftFree);
            disk->fill(leftFree);
            const QString failure = c.rewrite();
            ASSERT_FALSE(failure.isEmpty()) << "the rewrite is refused";
            if (failure != refused)
                EXPECT_TRUE(failure.endsWith(QStringLiteral("cannot write ") + c.file + QStringLiteral(": No space left on device")))
                    << failure.toStdString();
            EXPECT_EQ(sha256Of(c.file), before) << "the file keeps every byte";
            EXPECT_EQ(entries(), files) << "nothing is left beside it";
            c.checkKept();
        }
        disk->release();
        EXPECT_EQ(c.rewrite(), QString());
        c.checkNew();
        EXPECT_EQ(entries(), files);
    }
}
