#include "db/document_line_totals.h"
#include "db/gst_report_sums.h"
#include "db/account_balances.h"
#include "db/warehouse_stock_sums.h"
#include "db/item_search.h"
#include "db/stock_movement_totals.h"
#include "db/opening_fixture.h"
#include "support/file_access.h"
#include "generated/app_localizations.h"

#include "db/tables/conflicts_table.h"
#include "db/tables/sync_queue_table.h"
#include "db/database_key.h"
#include "platform/credential_store.h"
#include "platform/env_file.h"

#include <QRegularExpression>

#include <QDir>

#include <thread>

namespace {

QString pragma(db::SqliteConnection& c, const QString& name)
{
    return db::textFromSql(c.queryValue(QStringLiteral("PRAGMA ") + name + QStringLiteral(";")));
}

} // namespace

TEST_F(OpeningTest, FirstStartCreatesEncryptedFileWithAllSettingsAndTables)
{
    AppDatabase database(options());
    EXPECT_FALSE(QFile::exists(dbPath())) << "nothing opens before the first statement";
    database.insert(database.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q1"), QStringLiteral("sale"), QStringLiteral("{\"secret\":\"payload\"}")));
    EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::File);
    EXPECT_EQ(database.userVersion(), 43);
    EXPECT_FALSE(DatabaseErrorStateService::hasError());

    db::SqliteConnection& c = database.connection();
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("busy_timeout"), QStringLiteral("60000")},   {QStringLiteral("journal_mode"), QStringLiteral("wal")},
        {QStringLiteral("synchronous"), QStringLiteral("1")},        {QStringLiteral("cache_size"), QStringLiteral("10000")},
        {QStringLiteral("temp_store"), QStringLiteral("2")},         {QStringLiteral("foreign_keys"), QStringLiteral("1")},
        {QStringLiteral("cipher_page_size"), QStringLiteral("4096")}, {QStringLiteral("kdf_iter"), QStringLiteral("64000")},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(pragma(c, name), value) << name.toStdString();
    EXPECT_FALSE(pragma(c, QStringLiteral("cipher_version")).isEmpty());

    // The declared tables; the derived stores the reports keep by triggers (documents' line sums,
    // stock movement totals) and the items' search store come after them and are checked with the
    // schema.
    const QStringList derived = QStringList{QStringLiteral("document_line_sums")} + stock_totals::tableNames() + line_totals::tableNames()
        + item_search::tableNames() + gst_report_sums::tableNames() + account_balances::tableNames()
        + warehouse_stock_sums::tableNames();
    QStringList tables;
    for (const auto& row : database.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid")))
        if (!derived.contains(row.readText(QStringLiteral("name"))))
            tables << row.readText(QStringLiteral("name"));
    QStringList declared;
    for (const auto* t : database.allTables())
        declared << t->actualTableName();
    EXPECT_EQ(tables.join(QLatin1Char(',')).toStdString(), declared.join(QLatin1Char(',')).toStdString()) << "created in declaration order";
    for (const char* name : {"conflicts", "local_activity_logs", "sync_queue"})
        EXPECT_TRUE(tables.contains(QString::fromLatin1(name))) << name;

    c.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    const QByteArray bytes = readAll(dbPath());
    ASSERT_GE(bytes.size(), 4096);
    EXPECT_NE(bytes.left(16), QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(bytes.contains("secret"));

    // The file was written with the settings it is read with: the default key derivation
    // (256000 iterations) cannot read it, ours can.
    {
        auto other = db::SqliteConnection::open(cipherLibrary(), dbPath());
        other->execute(DatabaseOpener::keyStatement(key));
        EXPECT_THROW(other->query(QStringLiteral("SELECT count(*) FROM sqlite_master;")), db::DatabaseException);
    }
    auto same = rawEncrypted(dbPath());
    EXPECT_EQ(db::intFromSql(same->queryValue(QStringLiteral("SELECT count(*) FROM sync_queue"))), 1);

    for (const QString& line : logLines)
        EXPECT_FALSE(line.contains(key)) << "the key reached the log: " << line.toStdString();
}

TEST_F(OpeningTest, DatabaseNameComesFromTheEnvironmentFile)
{
    struct Case {
        QHash<QString, QString> env;
        QString file;
    };
    const std::vector<Case> cases = {
        {{}, QStringLiteral("inventory_test.sqlite")},
        {{{QStringLiteral("DATABASE_NAME"), QStringLiteral("books.sqlite")}, {QStringLiteral("DATABASE_KEY"), key}}, QStringLiteral("books.sqlite")},
    };
    for (const auto& c : cases) {
        EnvFile::setValues(c.env);
        const DatabaseOpenOptions o = DatabaseOpenOptions::standard();
        EXPECT_EQ(o.path, folders.appSupport() + QLatin1Char('/') + c.file);
        if (c.env.contains(QStringLiteral("DATABASE_KEY")))
            EXPECT_EQ(o.key, key);
    }
    EnvFile::setValues({});
}

TEST_F(OpeningTest, GeneratedKeyIsKeptInTheCredentialStore)
{
    EnvFile::setValues({});
    const QString first = DatabaseKey::resolve();
    EXPECT_EQ(first.size(), 104);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]+$")).match(first).hasMatch());
    EXPECT_EQ(DatabaseKey::resolve(), first);
    EXPECT_EQ(CredentialStore::read(QString::fromLatin1(DatabaseKey::kCredentialKey)), first);
    EXPECT_EQ(QFile::permissions(CredentialStore::storePath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(OpeningTest, PlainFileIsConvertedWithEveryTableRowAndIndex)
{
    {
        auto plain = db::SqliteConnection::open(cipherLibrary(), dbPath());
        plain->execute(QStringLiteral("PRAGMA journal_mode = WAL;"));
        plain->execute(ConflictsTable::tableSchema().createSql);
        plain->execute(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT)"));
        plain->execute(QStringLiteral("CREATE INDEX idx_notes_body ON notes(body)"));
        plain->execute(QStringLiteral("CREATE TRIGGER notes_ai AFTER INSERT ON notes BEGIN DELETE FROM notes WHERE 0; END"));
        for (int i = 0; i < 50; ++i)
            plain->execute(QStringLiteral("INSERT INTO notes (body) VALUES (?)"), {QStringLiteral("note %1").arg(i)});
        plain->execute(QStringLiteral("INSERT INTO conflicts (id, entity_type, entity_id, server_version, client_version, server_data, client_data, created_at) "
                                      "VALUES ('k1', 'sale', 's1', 2, 1, '{}', '{}', 1700000000)"));
        plain->execute(QStringLiteral("PRAGMA user_version = 43;"));
    }
    const QByteArray original = readAll(dbPath());
    ASSERT_EQ(original.left(16), QByteArray("SQLite format 3\0", 16));
    QFile leftover(dbPath() + QStringLiteral(".encrypted_temp"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("stale");
    leftover.close();

    AppDatabase database(options());
    const auto conflicts = database.select(database.conflicts()).get();
    EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::ConvertedFile);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts.front().status, QStringLiteral("pending"));
    EXPECT_EQ(conflicts.front().createdAt.toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(db::intFromSql(database.customSelect(QStringLiteral("SELECT count(*) AS n FROM notes")).front().value(QStringLiteral("n"))), 50);
    EXPECT_EQ(database.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name='idx_notes_body'")).size(), 1u);
    EXPECT_TRUE(database.customSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger'")).empty());
    EXPECT_EQ(database.userVersion(), 43);
    EXPECT_FALSE(DatabaseErrorStateService::hasError());

    database.connection().query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    EXPECT_NE(readAll(dbPath()).left(16), QByteArray("SQLite format 3\0", 16));
    QStringList backups;
    for (const QString& f : filesInSupport()) {
        EXPECT_FALSE(f.contains(QStringLiteral(".encrypted_temp"))) << f.toStdString();
        if (f.startsWith(QStringLiteral("inventory_test.sqlite.backup_")))
            backups << f;
    }
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(readAll(folders.appSupport() + QLatin1Char('/') + backups.front()), original);
}

TEST_F(OpeningTest, UnreadableFileStaysAsItWasAndMemoryIsUsed)
{
    QByteArray garbage;
    for (int i = 0; i < 8192; ++i)
        garbage.append(char((i * 131 + 7) % 251));
    QFile f(dbPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(garbage);
    f.close();

    AppDatabase database(options());
    database.insert(database.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q1"), QStringLiteral("sale"), QStringLiteral("{}")));
    EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::InMemory);
    EXPECT_EQ(database.select(database.syncQueue()).get().size(), 1u);

    EXPECT_EQ(readAll(dbPath()), garbage);
    EXPECT_EQ(filesInSupport(), QStringList{QStringLiteral("inventory_test.sqlite")}) << "no backup, no temporary file";
    const auto error = DatabaseErrorStateService::error();
    ASSERT_TRUE(error.has_value());
    // Unreadable bytes that are no plain SQLite file cannot be told apart from a file written with
    // another key: no conversion is tried, and the error says the key does not open the file.
    EXPECT_EQ(error->type, DatabaseErrorType::wrongKey);
    EXPECT_FALSE(error->message.contains(QStringLiteral("migration")));
}

TEST_F(OpeningTest, MissingLibraryStoresTheCriticalError)
{
    WindowsSqlite3Service::setExecutableDirForTests(folders.root());
    WindowsSqlite3Service::setLibraryFileNameForTests(QStringLiteral("libno-such-sqlcipher.so"));
    EXPECT_EQ(WindowsSqlite3Service::loadSqlite3Dll(), nullptr);
    EXPECT_TRUE(logLines.contains(QStringLiteral("=== SQLCipher DLL Loading Troubleshooting ===")));

    DatabaseOpenOptions o = options();
    o.loadDefaultLibrary = [] { return std::shared_ptr<db::SqliteLibrary>(); };
    AppDatabase database(o);
    EXPECT_THROW(database.select(database.syncQueue()).get(), db::DatabaseException);
    EXPECT_THROW(database.select(database.syncQueue()).get(), db::DatabaseException) << "every later statement fails too";
    const auto error = DatabaseErrorStateService::error();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->type, DatabaseErrorType::critical);
    EXPECT_TRUE(error->message.contains(QStringLiteral("Critical SQLCipher database error: SQLCipher library is required for encrypted database.")));
    EXPECT_FALSE(QFile::exists(dbPath()));
}

TEST_F(OpeningTest, PlainSqliteLibraryIsTreatedAsMissing)
{
    // A library that ignores the key must not be used: it would write the books in clear.
    QDir().mkpath(folders.root() + QStringLiteral("/exe"));
    const QString fake = folders.root() + QStringLiteral("/exe/libsqlcipher-probe.so");
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/lib/x86_64-linux-gnu/libsqlite3.so.0"), fake) || QFile::exists(fake));
    WindowsSqlite3Service::setExecutableDirForTests(folders.root() + QStringLiteral("/exe"));
    WindowsSqlite3Service::setLibraryFileNameForTests(QStringLiteral("libsqlcipher-probe.so"));
    EXPECT_EQ(WindowsSqlite3Service::_tryLoadDll(fake), nullptr);
    EXPECT_EQ(WindowsSqlite3Service::loadSqlite3Dll(), nullptr);
    WindowsSqlite3Service::setLibraryFileNameForTests(std::nullopt);
    WindowsSqlite3Service::setExecutableDirForTests(std::nullopt);
    EXPECT_NE(WindowsSqlite3Service::_tryLoadDll(QCoreApplication::applicationDirPath() + QStringLiteral("/libsqlcipher.so")), nullptr);
}

TEST_F(OpeningTest, NewerSchemaFileIsRefusedAndLeftAlone)
{
    {
        AppDatabase first(options());
        first.select(first.conflicts()).get();
        first.customStatement(QStringLiteral("PRAGMA user_version = 44;"));
    }
    DatabaseErrorStateService::resetForTests();
    AppDatabase database(options());
    EXPECT_NO_THROW(database.select(database.conflicts()).get());
    EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::InMemory);
    const auto error = DatabaseErrorStateService::error();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->type, DatabaseErrorType::critical);
    EXPECT_TRUE(error->message.contains(QStringLiteral("schema version 44")));
    EXPECT_EQ(db::intFromSql(rawEncrypted(dbPath())->queryValue(QStringLiteral("PRAGMA user_version;"))), 44);
}

TEST_F(OpeningTest, LockedFileIsOpenedByTheRecoveryConnection)
{
    {
        auto c = rawEncrypted(dbPath());
        c->execute(ConflictsTable::tableSchema().createSql);
        c->execute(QStringLiteral("PRAGMA user_version = 43;"));
    }
    auto blocker = rawEncrypted(dbPath());
    blocker->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    blocker->execute(QStringLiteral("INSERT INTO conflicts (id, entity_type, entity_id, server_version, client_version, server_data, client_data, created_at) "
                                    "VALUES ('k1', 'sale', 's1', 2, 1, '{}', '{}', 1700000000)"));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        blocker->execute(QStringLiteral("COMMIT"));
    });
    DatabaseOpenOptions o = options();
    o.busyTimeoutMs = 100;
    AppDatabase database(o);
    const auto rows = database.select(database.conflicts()).get();
    release.join();
    EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::RecoveredFile);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(logLines.contains(QStringLiteral("Database locked - attempting encrypted recovery...")));
    EXPECT_EQ(pragma(database.connection(), QStringLiteral("busy_timeout")), QStringLiteral("120000"));
    EXPECT_EQ(pragma(database.connection(), QStringLiteral("foreign_keys")), QStringLiteral("1"));
    EXPECT_EQ(pragma(database.connection(), QStringLiteral("kdf_iter")), QStringLiteral("64000"));
    EXPECT_FALSE(DatabaseErrorStateService::hasError()) << DatabaseErrorStateService::error()->message.toStdString() << logLines.join(QStringLiteral("\n")).toStdString();
}

TEST_F(OpeningTest, CandidateWithoutSqliteSymbolsIsSkipped)
{
    const QString exe = folders.root() + QStringLiteral("/exe");
    QDir().mkpath(exe + QStringLiteral("/assets/sqlcipher"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/lib/x86_64-linux-gnu/libz.so.1"), exe + QStringLiteral("/assets/sqlcipher/libsqlcipher.so")));
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libsqlcipher.so"), exe + QStringLiteral("/libsqlcipher.so")));
    WindowsSqlite3Service::setExecutableDirForTests(exe);
    const QStringList candidates = WindowsSqlite3Service::_generateDllPaths(exe);
    ASSERT_EQ(candidates.size(), 8);
    EXPECT_EQ(candidates.front(), exe + QStringLiteral("/assets/sqlcipher/libsqlcipher.so"));
    EXPECT_EQ(candidates.back(), QStringLiteral("libsqlcipher.so"));
    const auto lib = WindowsSqlite3Service::loadSqlite3Dll();
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->path(), exe + QStringLiteral("/libsqlcipher.so"));
    EXPECT_TRUE(logLines.filter(QStringLiteral("missing expected SQLCipher symbols")).size() == 1) << logLines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OpeningTest, KeyStatementKeepsQuotesInsideTheLiteral)
{
    struct Case {
        QString key;
        QString statement;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("abc123"), QStringLiteral("PRAGMA key = 'abc123';")},
        {QStringLiteral("it's'; DROP TABLE x; --"), QStringLiteral("PRAGMA key = 'it''s''; DROP TABLE x; --';")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseOpener::keyStatement(c.key), c.statement);

    // Such a key opens and reopens the same file.
    DatabaseOpenOptions o = options();
    o.key = cases[1].key;
    {
        AppDatabase first(o);
        first.insert(first.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q1"), QStringLiteral("sale"), QStringLiteral("{}")));
    }
    AppDatabase second(o);
    EXPECT_EQ(second.select(second.syncQueue()).get().size(), 1u);
    EXPECT_EQ(second.connectionKind(), DatabaseConnectionKind::File);
}

TEST_F(OpeningTest, MissingFolderIsCreatedAndAnUnusablePlaceIsReported)
{
    DatabaseOpenOptions o = options();
    o.path = folders.appSupport() + QStringLiteral("/not/yet/there/books.sqlite");
    {
        AppDatabase database(o);
        database.select(database.conflicts()).get();
        EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::File);
    }
    EXPECT_TRUE(QFile::exists(o.path));

    // A folder where the file should be: nothing can be opened there, memory is used, and the
    // user is told.
    o.path = folders.appSupport() + QStringLiteral("/a-folder");
    QDir().mkpath(o.path);
    AppDatabase database(o);
    database.select(database.conflicts()).get();
    EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::InMemory);
    ASSERT_TRUE(DatabaseErrorStateService::hasError());
    EXPECT_EQ(DatabaseErrorStateService::error()->type, DatabaseErrorType::critical);
}

// A healthy file that the program may not write (its folder or the file itself lacks write
// permission) is reported as exactly that, in the user's language, never as damage or a wrong
// key; the file stays byte for byte and opens again once it may be written.
TEST_F(OpeningTest, AHealthyFileThatMayNotBeWrittenIsReportedAsSuch)
{
    struct Case {
        const char* name;
        int folderMode;
        int fileMode;
        DatabaseErrorType type;
        bool namesFolder;
        QString hindiTitle;
    };
    const std::vector<Case> cases = {
        {"a folder without write permission", 0500, 0600, DatabaseErrorType::folderNotWritable, true,
         QStringLiteral("डेटाबेस फ़ोल्डर में लिखा नहीं जा सकता")},
        {"a folder and a file without write permission", 0500, 0400, DatabaseErrorType::folderNotWritable, true,
         QStringLiteral("डेटाबेस फ़ोल्डर में लिखा नहीं जा सकता")},
        {"a file without write permission", 0700, 0400, DatabaseErrorType::fileNotWritable, false,
         QStringLiteral("डेटाबेस फ़ाइल में लिखा नहीं जा सकता")},
    };
    const QString folder = folders.appSupport();
    {
        AppDatabase first(options());
        first.insert(first.syncQueue(), SyncQueueCompanion::insert(QStringLiteral("q1"), QStringLiteral("sale"), QStringLiteral("{}")));
    }
    struct RestoreModes {
        QString folder, file;
        ~RestoreModes()
        {
            setFileMode(folder, 0700);
            setFileMode(file, 0600);
        }
    } restore{folder, dbPath()};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseErrorStateService::resetForTests();
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        const QByteArray before = readAll(dbPath());
        ASSERT_TRUE(setFileMode(dbPath(), c.fileMode));
        ASSERT_TRUE(setFileMode(folder, c.folderMode));
        {
            ObeyFileModes obey;
            AppDatabase database(options());
            database.select(database.conflicts()).get();
            EXPECT_EQ(database.connectionKind(), DatabaseConnectionKind::InMemory);
        }
        setFileMode(folder, 0700);
        setFileMode(dbPath(), 0600);
        EXPECT_EQ(readAll(dbPath()), before) << "the file is left byte for byte";
        for (const QString& f : filesInSupport()) // the library may leave its empty -wal and -shm beside a read-only file
            EXPECT_TRUE(QStringList({QStringLiteral("inventory_test.sqlite"), QStringLiteral("inventory_test.sqlite-wal"),
                                     QStringLiteral("inventory_test.sqlite-shm")})
                            .contains(f))
                << "no probe, backup or temporary file: " << f.toStdString();

        const auto error = DatabaseErrorStateService::error();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->type, c.type) << toString(error->type).toStdString();
        const QString place = c.namesFolder ? folder : dbPath();
        EXPECT_EQ(error->detail, place);
        const QString title = DatabaseErrorStateService::displayTitle(*error);
        const QString message = DatabaseErrorStateService::displayMessage(*error);
        EXPECT_EQ(title, DatabaseErrorStateService::titleFor(c.type));
        EXPECT_TRUE(message.contains(place)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.namesFolder ? QStringLiteral("cannot write in the folder") : QStringLiteral("not write it")))
            << message.toStdString();
        for (const char* wrong : {"corrupt", "key", "migration", "security"})
            EXPECT_FALSE((title + message).contains(QLatin1String(wrong), Qt::CaseInsensitive)) << wrong;
        EXPECT_TRUE(message.contains(QStringLiteral("is not damaged")));

        LocalizationX::instance().setLocale(QStringLiteral("hi"));
        EXPECT_EQ(DatabaseErrorStateService::displayTitle(*error), c.hindiTitle);
        EXPECT_TRUE(DatabaseErrorStateService::displayMessage(*error).contains(place));
        LocalizationX::instance().setLocale(QStringLiteral("en"));
    }

    // Writable again: the same file opens with its row.
    DatabaseErrorStateService::resetForTests();
    AppDatabase again(options());
    EXPECT_EQ(again.select(again.syncQueue()).get().size(), 1u);
    EXPECT_EQ(again.connectionKind(), DatabaseConnectionKind::File);
    EXPECT_FALSE(DatabaseErrorStateService::hasError());
}
