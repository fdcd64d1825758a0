#include "db/opening_fixture.h"

#include "db/database_key.h"
#include "db/tables/sync_queue_table.h"
#include "platform/credential_store.h"
#include "platform/env_file.h"

namespace {

// The environment file names key B while the file was written with key A (the fixture's key).
class DatabaseKeyTest : public OpeningTest {
protected:
    const QString envKey = QStringLiteral("EnvKeyB0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000");
    const QString credentialKey = QString::fromLatin1(DatabaseKey::kCredentialKey);

    void TearDown() override
    {
        EnvFile::setValues({});
        OpeningTest::TearDown();
    }

    // An encrypted file made with key A, holding one queued row; closed again.
    void makeFileWithKeyA()
    {
        AppDatabase database(options());
        database.insert(database.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q1"), QStringLiteral("sale"), QStringLiteral("{}")));
        ASSERT_EQ(database.connectionKind(), DatabaseConnectionKind::File);
        database.connection().query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    }

    bool logMentionsAKey() const
    {
        for (const QString& l : logLines)
            if (l.contains(key) || l.contains(envKey))
                return true;
        return false;
    }
};

} // namespace

// The key kept by this installation opens the file that the environment file's key does not:
// it is used, the books are there and nothing is reported.
TEST_F(DatabaseKeyTest, EnvironmentKeyThatDoesNotOpenTheFileFallsBackToTheStoredKey)
{
    makeFileWithKeyA();
    ASSERT_TRUE(CredentialStore::write(credentialKey, key));
    EnvFile::setValues({{QStringLiteral("DATABASE_KEY"), envKey}});
    const DatabaseOpenOptions o = DatabaseOpenOptions::standard();
    ASSERT_EQ(o.key, envKey);
    ASSERT_EQ(o.otherKeys, std::vector<QString>{key});

    AppDatabase database(o);
    const auto rows = database.select(database.syncQueue()).get();
    EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::File);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(DatabaseErrorStateService::hasError());
    EXPECT_EQ(database.userVersion(), 43);
    EXPECT_FALSE(logMentionsAKey());
}

// No key of this installation opens the file: it is not converted, not replaced, not backed up,
// and the error says the key does not open it (not corruption); the splash dialog only closes
// the program.
TEST_F(DatabaseKeyTest, KeyThatOpensNothingLeavesTheFileByteForByteAndSaysSo)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
    };
    const std::vector<Case> cases = {
        {"nothing kept", std::nullopt},
        {"a kept key that is wrong too", QStringLiteral("KeptKeyC000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000")},
    };
    makeFileWithKeyA();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseErrorStateService::resetForTests();
        CredentialStore::remove(credentialKey);
        if (c.stored)
            ASSERT_TRUE(CredentialStore::write(credentialKey, *c.stored));
        EnvFile::setValues({{QStringLiteral("DATABASE_KEY"), envKey}});
        const QByteArray before = readAll(dbPath());
        const QStringList filesBefore = filesInSupport();
        ASSERT_FALSE(before.startsWith("SQLite format 3"));

        {
            AppDatabase database(DatabaseOpenOptions::standard());
            database.insert(database.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q2"), QStringLiteral("sale"), QStringLiteral("{}")));
            EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::InMemory);
        }
        EXPECT_EQ(readAll(dbPath()), before) << "the file is left byte for byte";
        EXPECT_EQ(filesInSupport(), filesBefore) << "no backup, no temporary copy";
        const auto error = DatabaseErrorStateService::error();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->type, DatabaseErrorType::wrongKey);
        EXPECT_EQ(error->detail, dbPath());
        EXPECT_TRUE(error->message.startsWith(QStringLiteral("The database key does not open the database file:"))) << error->message.toStdString();
        EXPECT_FALSE(error->message.contains(QStringLiteral("corrupt"), Qt::CaseInsensitive));
        EXPECT_FALSE(error->message.contains(QStringLiteral("migration"), Qt::CaseInsensitive));
        EXPECT_EQ(DatabaseErrorStateService::titleFor(error->type), QStringLiteral("Database Key Does Not Open the File"));
        EXPECT_EQ(CredentialStore::read(credentialKey), c.stored) << "the kept key is not replaced";
        EXPECT_FALSE(logMentionsAKey());
        for (const QString& l : logLines)
            EXPECT_FALSE(l.contains(QStringLiteral("attempting migration"))) << l.toStdString();
    }

    // The right key still opens the untouched file afterwards.
    DatabaseErrorStateService::resetForTests();
    AppDatabase again(options());
    EXPECT_EQ(again.select(again.syncQueue()).get().size(), 1u);
    EXPECT_EQ(again.connectionKind(), DatabaseConnectionKind::File);
}
