#pragma once

#include "utils/startup_wait.h"
#include "cubit/cubit.h"
#include "db/app_database.h"
#include "generated/app_localizations.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "support/qstring_print.h"
#include "support/temp_app_folders.h"
#include "platform/logger/logger.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

inline void PrintTo(const QDateTime& value, std::ostream* os)
{
    *os << value.toString(Qt::ISODateWithMs).toStdString();
}

namespace frame_test {

// Keeps what the process-wide logger is told, by level.
class CapturingLogger : public Logger {
public:
    void log(LogLevel level, const QString& message, const std::optional<QString>& error, const std::optional<QString>&) override
    {
        const QString line = message + (error ? QStringLiteral(" | ") + *error : QString());
        (level == LogLevel::Warning ? warnings : level >= LogLevel::Info ? infos : others) << line;
    }
    QStringList warnings;
    QStringList infos;
    QStringList others;
};

// Installs a capturing logger for the life of the object.
class LogCapture {
public:
    LogCapture()
    {
        auto owned = std::make_unique<CapturingLogger>();
        m_logger = owned.get();
        setLoggerForTests(std::move(owned));
    }
    ~LogCapture() { setLoggerForTests(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    CapturingLogger& operator*() const { return *m_logger; }
    CapturingLogger* operator->() const { return m_logger; }

private:
    CapturingLogger* m_logger;
};

// Counts the states a state holder publishes.
class PublishCounter {
public:
    explicit PublishCounter(CubitBase& cubit)
        : m_connection(QObject::connect(&cubit, &CubitBase::changed, &cubit, [this] { ++m_count; }))
    {
    }
    ~PublishCounter() { QObject::disconnect(m_connection); }
    PublishCounter(const PublishCounter&) = delete;
    PublishCounter& operator=(const PublishCounter&) = delete;
    int count() const { return m_count; }

private:
    int m_count = 0;
    QMetaObject::Connection m_connection;
};

inline QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

// The program's registry over the real encrypted database file in the test's own folders.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EncryptedPreferences::resetForTests();
        EncryptedPreferences::init();
        SessionManager::resetHooksForTests();
        EnvFile::setValues({});
        getIt().resetForTests();
        setupLocator();
        database = getIt().get<AppDatabase>();
        LocalizationX::instance().setLocale(QStringLiteral("en"));
    }

    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        database.reset();
        getIt().resetForTests();
        EnvFile::setValues({});
        SessionManager::resetHooksForTests();
        EncryptedPreferences::resetForTests();
    }

    template <typename T>
    static T wait(QCoro::Task<T>&& task)
    {
        return waitForTask(std::move(task));
    }
    static void wait(QCoro::Task<void>&& task) { waitForTask(std::move(task)); }

    TempAppFolders folders;
    std::shared_ptr<AppDatabase> database;
};

} // namespace frame_test
