#pragma once

#include "test_server/server_types.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace testserver {

// The stand-in's records in one SQLite file ("test_server.sqlite" in the data folder). Accounts,
// one-time codes, tokens (kept as SHA-256 digests) and devices have tables of their own; every
// business record (companies, warehouses, accounts, reference data, and later all synced types)
// lives in `records`, keyed by type and id, with its JSON, a version and the server time of its
// last change, so that sync pulls "since a time" and version conflicts work on one table.
// Every method throws std::runtime_error when SQLite fails.
class ServerStore {
public:
    struct User {
        QString id;
        QString phone;
        QString email;
        QString name;
        QString userType;
        QString companyId;
        QString businessCategoryId;
        QString createdAt;
        QString updatedAt;
    };
    struct Otp {
        QString codeHash;
        qint64 expiresAtMs = 0;
        int attempts = 0;
    };
    struct Record {
        QString type;
        QString id;
        QString companyId;
        ordered_json data;
        qint64 version = 1;
        qint64 serverUpdatedAtMs = 0;
        std::optional<QString> deletedAt;
    };

    explicit ServerStore(const QString& dataDir);
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    QString filePath() const { return m_path; }

    // Runs `body` in one transaction; rolls back and rethrows on an exception.
    void transaction(const std::function<void()>& body);

    std::optional<User> userByPhone(const QString& phone);
    std::optional<User> userById(const QString& id);
    bool emailTaken(const QString& email);
    void insertUser(const User& user);
    void deleteUser(const QString& id);
    // The companies of the registered users.
    QStringList registeredCompanyIds();
    // An account works in the company it registered and in those it created since.
    void addUserCompany(const QString& userId, const QString& companyId);
    QStringList userCompanyIds(const QString& userId);
    bool userHasCompany(const QString& userId, const QString& companyId);

    void putOtp(const QString& phone, const QString& codeHash, qint64 expiresAtMs);
    std::optional<Otp> otp(const QString& phone);
    void countWrongAttempt(const QString& phone);
    void removeOtp(const QString& phone);

    void putToken(const QString& tokenHash, const AuthContext& context);
    std::optional<AuthContext> tokenContext(const QString& tokenHash);
    void removeTokensOf(const QString& userId);

    void upsertDevice(const QString& userId, const ordered_json& validateBody);
    void removeDevicesOf(const QString& userId);

    std::optional<Record> record(const QString& type, const QString& id);
    // Inserts or replaces the record; stamps the server time of the change.
    void putRecord(Record record);
    QList<Record> records(const QString& type, const QString& companyId);
    // Records of the company (and the shared reference data) changed after `sinceMs`.
    QList<Record> changedSince(const QString& companyId, qint64 sinceMs);

    static QString nowIso();

private:
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    void migrate();
    void createFirstTables();
    void seedReferenceData();
    static Record recordFrom(QSqlQuery& q);

    QString m_connection;
    QString m_path;
};

} // namespace testserver
