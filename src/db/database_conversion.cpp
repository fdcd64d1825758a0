// Conversion of a database file that an older build left unencrypted.
#include "db/database_opener.h"

#include "db/database_error_state_service.h"
#include "platform/logger/logger.h"

#include <QDateTime>
#include <QFile>

namespace {

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

bool startsWithWords(const QString& sql, const QStringList& prefixes)
{
    const QString s = sql.simplified().toUpper();
    for (const QString& p : prefixes)
        if (s.startsWith(p))
            return true;
    return false;
}

void removeFileAndJournals(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

OpenedDatabase DatabaseOpener::migrateUnencryptedToEncrypted(const std::shared_ptr<db::SqliteLibrary>& library)
{
    auto& log = loggerDavuveZaz();
    const QString path = m_options.path;
    try {
        log.info(QStringLiteral("Starting migration of unencrypted database to encrypted format..."));
        try {
            auto plain = db::SqliteConnection::open(library, path);
            plain->query(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
            // Fold a write-ahead log into the file so that the backup copy holds everything.
            plain->query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
            log.info(QStringLiteral("Confirmed: Database is unencrypted and accessible"));
        } catch (const std::exception& e) {
            log.error(QStringLiteral("Cannot access existing database for migration: ") + errorText(e));
            throw db::DatabaseException(QStringLiteral("Database migration failed - cannot access existing database: ") + errorText(e));
        }

        const QString backup = path + QStringLiteral(".backup_") + QString::number(QDateTime::currentMSecsSinceEpoch());
        if (!QFile::copy(path, backup))
            throw db::DatabaseException(QStringLiteral("Database migration failed - cannot write the backup copy ") + backup);
        log.info(QStringLiteral("Created backup of original database: ") + backup);

        const QString temp = path + QStringLiteral(".encrypted_temp");
        removeFileAndJournals(temp);
        std::unique_ptr<db::SqliteConnection> enc;
        bool originalDeleted = false;
        try {
            enc = db::SqliteConnection::open(library, temp);
            enc->execute(QStringLiteral("PRAGMA busy_timeout = %1;").arg(m_options.busyTimeoutMs));
            sendKeyAndCipherSettings(*enc, m_options.key, QStringLiteral("Some SQLCipher optimizations failed on migrated database: "),
                                     m_options.lockedMemory);
            log.info(QStringLiteral("Created new encrypted database for migration"));

            log.info(QStringLiteral("Attaching unencrypted database for data migration..."));
            enc->execute(QStringLiteral("ATTACH DATABASE ? AS unencrypted_db KEY '';"), {path});

            const auto tables = enc->query(QStringLiteral(
                "SELECT name, sql FROM unencrypted_db.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
            log.info(QStringLiteral("Found %1 tables to migrate").arg(tables.rows.size()));
            enc->execute(QStringLiteral("BEGIN"));
            for (const auto& row : tables.rows) {
                const QString name = row.readText(QStringLiteral("name"));
                const QString sql = row.readText(QStringLiteral("sql"));
                log.info(QStringLiteral("Migrating table: ") + name);
                try {
                    // Only a table definition is run; the statement runs alone (nothing after it).
                    if (!startsWithWords(sql, {QStringLiteral("CREATE TABLE")}))
                        throw db::DatabaseException(QStringLiteral("unexpected table definition"));
                    enc->execute(sql);
                    enc->execute(QStringLiteral("INSERT INTO main.") + db::quoteIdentifier(name) + QStringLiteral(" SELECT * FROM unencrypted_db.")
                                 + db::quoteIdentifier(name));
                    log.info(QStringLiteral("Successfully migrated table: ") + name);
                } catch (const std::exception& e) {
                    // A partial copy must never replace the original.
                    log.warning(QStringLiteral("Failed to migrate table ") + name + QStringLiteral(": ") + errorText(e));
                    throw db::DatabaseException(QStringLiteral("Failed to migrate table ") + name + QStringLiteral(": ") + errorText(e));
                }
            }
            const auto sequences = enc->query(QStringLiteral("SELECT name FROM main.sqlite_master WHERE name = 'sqlite_sequence'"));
            if (!sequences.rows.empty())
                enc->execute(QStringLiteral("INSERT INTO main.sqlite_sequence SELECT * FROM unencrypted_db.sqlite_sequence"));
            const auto indexes = enc->query(QStringLiteral(
                "SELECT name, sql FROM unencrypted_db.sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND sql IS NOT NULL"));
            for (const auto& row : indexes.rows) {
                const QString sql = row.readText(QStringLiteral("sql"));
                try {
                    if (!startsWithWords(sql, {QStringLiteral("CREATE INDEX"), QStringLiteral("CREATE UNIQUE INDEX")}))
                        throw db::DatabaseException(QStringLiteral("unexpected index definition"));
                    enc->execute(sql);
                } catch (const std::exception& e) {
                    log.warning(QStringLiteral("Failed to create index: ") + errorText(e));
                    throw db::DatabaseException(QStringLiteral("Failed to create index ") + row.readText(QStringLiteral("name")) + QStringLiteral(": ") + errorText(e));
                }
            }
            // Trigger text from the old file is not run: the schema has no triggers of its own.
            const auto triggers = enc->query(QStringLiteral("SELECT count(*) AS n FROM unencrypted_db.sqlite_master WHERE type = 'trigger'"));
            if (const qint64 n = triggers.rows.front().readInt(QStringLiteral("n")); n > 0)
                log.warning(QStringLiteral("%1 triggers of the unencrypted database were not copied").arg(n));
            // The schema version travels with the data, so the upgrade steps still run.
            const qint64 version = db::intFromSql(enc->queryValue(QStringLiteral("PRAGMA unencrypted_db.user_version;")));
            enc->execute(QStringLiteral("PRAGMA main.user_version = %1;").arg(version));
            enc->execute(QStringLiteral("COMMIT"));
            enc->execute(QStringLiteral("DETACH DATABASE unencrypted_db;"));
            const auto count = enc->queryValue(QStringLiteral("SELECT count(*) as count FROM sqlite_master;"));
            log.info(QStringLiteral("Encrypted database verification: %1 objects migrated").arg(db::intFromSql(count)));
            enc->close();
            enc.reset();

            removeFileAndJournals(path);
            originalDeleted = true;
            if (!QFile::rename(temp, path) && !(QFile::copy(temp, path) && QFile::remove(temp)))
                throw db::DatabaseException(QStringLiteral("cannot move the encrypted copy to ") + path);

            auto c = db::SqliteConnection::open(library, path);
            applyFileSettings(*c, m_options.key, m_options.busyTimeoutMs);
            log.info(QStringLiteral("Applied SQLCipher optimizations to migrated database"));
            log.info(QStringLiteral("✅ Successfully migrated unencrypted database to encrypted format"));
            log.info(QStringLiteral("Original database backed up to: ") + backup);
            return OpenedDatabase{std::move(c), DatabaseConnectionKind::ConvertedFile, library};
        } catch (const std::exception& e) {
            if (enc)
                enc->close();
            // Once the original is gone the encrypted copy stays beside the backup.
            if (!originalDeleted)
                removeFileAndJournals(temp);
            log.error(QStringLiteral("Database migration failed: ") + errorText(e));
            DatabaseErrorStateService::storeDatabaseCorruption(QStringLiteral("Database migration from unencrypted to encrypted failed: ") + errorText(e));
            throw db::DatabaseException(QStringLiteral("Database migration to encrypted format failed: ") + errorText(e));
        }
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Critical error during database migration: ") + errorText(e));
        DatabaseErrorStateService::storeDatabaseCorruption(QStringLiteral("Database migration from unencrypted to encrypted failed: ") + errorText(e));
        throw db::DatabaseException(QStringLiteral("Database migration process failed: ") + errorText(e));
    }
}
