#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The encrypted key-value preference store: a small file in the application-support folder
// sealed with libsodium's secretbox. The store key is a deployment setting (PREFERENCES_KEY in
// the environment file); without one, a random key is made when the store is first made and kept
// in the credential store (never where a kept key may exist: see init()). Every write reaches the
// disk before the call returns; a write that fails throws and changes nothing, neither the file
// nor the values held.
class EncryptedPreferences {
public:
    // Opens (or creates) the process-wide store. Throws KeyStoreFailure, having written nothing,
    // when the file exists and no kept key opens it, when the keyring gives no definite answer
    // about the key, or when a new key cannot be kept. Where the books here have no key on this
    // computer, the store is made in memory only for this start (no key is made, nothing written).
    static EncryptedPreferences& init();
    // The process-wide store; init() must have run.
    static EncryptedPreferences& instance();
    static bool isInitialised();
    // Forgets the process-wide store so that the next init() opens the file again (tests).
    static void resetForTests();

    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    bool containsKey(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setBool(const QString& key, bool value);
    void setInt(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void remove(const QString& key);
    void clear();

    QString filePath() const { return m_path; }
    // True in a start whose books have no key here: the values live in memory only.
    bool keptInMemoryOnly() const { return m_unkept; }

private:
    EncryptedPreferences(QString path, QByteArray key, QJsonObject values);
    // The values with `key` set to `value`, kept as keep() keeps them.
    void put(const QString& key, QJsonValue value);
    // Holds `next`, and first writes it unless this start keeps its values in memory only.
    void keep(QJsonObject next);
    // Seals `next` into the file and then holds it; throws file_writing::CannotWrite, holding what
    // it held, when the file cannot be written.
    void persist(QJsonObject next);

    QString m_path;
    QByteArray m_key;
    QJsonObject m_values;
    bool m_unkept = false;
};
