#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The encrypted key-value preference store: a small file in the application-support folder
// sealed with libsodium's secretbox. The store key is a deployment setting (PREFERENCES_KEY in
// the environment file); without one, a random key is made on first use and kept in the
// credential store. Every write reaches the disk before the call returns; a write that fails
// throws and changes nothing, neither the file nor the values held.
class EncryptedPreferences {
public:
    // Opens (or creates) the process-wide store. Throws std::runtime_error when the file exists
    // but cannot be opened with the key, or when no key can be obtained.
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

private:
    EncryptedPreferences(QString path, QByteArray key, QJsonObject values);
    // Seals `next` into the file and then holds it; throws file_writing::CannotWrite, holding what
    // it held, when the file cannot be written.
    void persist(QJsonObject next);

    QString m_path;
    QByteArray m_key;
    QJsonObject m_values;
};
