#include "db/opening_fixture.h"
#include "generated/app_localizations.h"

#include "db/tables/sync_queue_table.h"

#include "support/file_access.h"
#include "support/small_disk.h"

namespace {

// The database's folder lies on a small disk of its own, mounted before anything is written there.
class FullDiskOpening : public OpeningTest {
protected:
    void SetUp() override
    {
        OpeningTest::SetUp();
        disk = std::make_unique<test_support::SmallDisk>(folders.appSupport(), 8 * 1024 * 1024);
        if (!disk->mounted())
            GTEST_SKIP() << disk->why().toStdString();
    }
    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        disk.reset();
        OpeningTest::TearDown();
    }

    std::unique_ptr<test_support::SmallDisk> disk;
};

} // namespace

// A sound file on a disk with 0 to 16 KB free: opening it cannot make the log's index beside it
// (an I/O error of the library's, not a full disk by its own words). The start tells of a full
// disk in the user's language, never of a damaged file or another key; the file stays byte for
// byte and the program runs on memory. With room again the same file opens with every row.
TEST_F(FullDiskOpening, ASoundFileOnADiskWithNoRoomOpensToTheFullDiskMessage)
{
    {
        AppDatabase database(options());
        for (int i = 0; i < 50; ++i)
            database.insert(database.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q%1").arg(i), QStringLiteral("sale"), QStringLiteral("body")));
        ASSERT_EQ(database.connectionKind(), DatabaseConnectionKind::File);
    }
    const QByteArray before = sha256Of(dbPath());
    for (const qint64 leftFree : {qint64(0), qint64(4 * 1024), qint64(8 * 1024), qint64(12 * 1024), qint64(16 * 1024)}) {
        SCOPED_TRACE(leftFree);
        DatabaseErrorStateService::resetForTests();
        // Each case starts from the closed file alone: the index a refused opening began (its
        // empty log beside it) would otherwise keep the pages it got.
        QFile::remove(dbPath() + QStringLiteral("-shm"));
        ASSERT_LE(QFileInfo(dbPath() + QStringLiteral("-wal")).size(), 0);
        QFile::remove(dbPath() + QStringLiteral("-wal"));
        disk->fill(leftFree);
        {
            AppDatabase database(options());
            database.select(database.syncQueue()).get();
            EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::InMemory);
        }
        disk->release();
        EXPECT_EQ(sha256Of(dbPath()), before) << "the file is left byte for byte";
        const auto error = DatabaseErrorStateService::error();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->type, DatabaseErrorType::diskFull) << toString(error->type).toStdString();
        EXPECT_EQ(error->detail, folders.appSupport());
        const struct {
            const char* language;
            const char* title;
            const char* opening;
        } texts[] = {
            {"en", "Disk Full", "The disk that holds the database file is full:\n\n"},
            {"hi", "डिस्क भर गई", "जिस डिस्क पर डेटाबेस फ़ाइल रखी है, वह भर गई है:\n\n"},
            {"gu", "ડિસ્ક ભરાઈ ગઈ", "ડેટાબેઝ ફાઇલ જે ડિસ્ક પર છે તે ભરાઈ ગઈ છે:\n\n"},
            {"mr", "डिस्क भरली", "डेटाबेस फाइल ज्या डिस्कवर आहे ती भरली आहे:\n\n"},
        };
        for (const auto& t : texts) {
            LocalizationX::instance().setLocale(QString::fromLatin1(t.language));
            EXPECT_EQ(DatabaseErrorStateService::displayTitle(*error), QString::fromUtf8(t.title)) << t.language;
            const QString message = DatabaseErrorStateService::displayMessage(*error);
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(t.opening) + folders.appSupport())) << t.language << ": " << message.toStdString();
        }
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        for (const QString& f : filesInSupport())
            EXPECT_TRUE(f.startsWith(QStringLiteral("inventory_test.sqlite"))) << "no backup or probe is left: " << f.toStdString();
    }
    DatabaseErrorStateService::resetForTests();
    AppDatabase database(options());
    EXPECT_EQ(database.select(database.syncQueue()).get().size(), 50u);
    EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::File);
    EXPECT_FALSE(DatabaseErrorStateService::hasError());
}
