#pragma once

// The built device driver (beside the test executable) as a process of its own: none of the
// driver's own environment variables leak in from the shell that runs the tests, and a guard stops
// a hung driver (long enough for a sanitized start on a loaded machine).

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>

namespace test_support {

struct DriverRun {
    int exitCode = -1;
    QByteArray output;
    nlohmann::ordered_json json;
    QString errors;
};

inline QString driverProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/orvane-device-driver");
}

// The arguments that open the file in `folder` signed in offline as `user` of `company`.
inline QStringList offlineSession(const QString& folder, const QString& token, const QString& company, const QString& user)
{
    return {QStringLiteral("--folder"), folder,  QStringLiteral("--token"), token, QStringLiteral("--company"),
            company,                    QStringLiteral("--user"), user,    QStringLiteral("--offline")};
}

// The system environment without the driver's variables `unset`, with `extra` added.
inline QProcessEnvironment driverEnvironment(std::initializer_list<const char*> unset, const QProcessEnvironment& extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : unset)
        env.remove(QString::fromLatin1(name));
    env.insert(extra);
    return env;
}

// A driver process run to its end in an event loop (the in-process stand-in answers on this
// thread); `finished` false when the guard stopped it.
struct EndedProcess {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1; // -1 when it crashed
    QByteArray output;
    QString errors;
    qint64 elapsedMs = 0;
};

inline EndedProcess runToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    EndedProcess ended;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // Only a guard against a hung driver: a loaded machine may take long over a sanitized start.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    loop.exec();
    ended.elapsedMs = clock.elapsed();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
        return ended;
    }
    ended.finished = true;
    ended.status = process.exitStatus();
    ended.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ended.errors = QString::fromUtf8(process.readAllStandardError());
    ended.output = process.readAllStandardOutput();
    return ended;
}

inline DriverRun runDriver(const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    const QString driver = driverProgram();
    EXPECT_TRUE(QFileInfo(driver).isExecutable()) << driver.toStdString();
    const EndedProcess ended =
        runToEnd(driver, arguments, driverEnvironment({"ORVANE_APP_SUPPORT_DIR", "ORVANE_DEVICE_TOKEN", "ORVANE_DEVICE_NETWORK"}, extra));
    DriverRun run;
    if (!ended.finished) {
        ADD_FAILURE() << "the driver did not finish";
        return run;
    }
    run.exitCode = ended.exitCode;
    run.errors = ended.errors;
    run.output = ended.output;
    run.json = nlohmann::ordered_json::parse(run.output.trimmed().toStdString(), nullptr, false);
    return run;
}

} // namespace test_support
