#pragma once

// The built device driver (beside the test executable) as a process of its own: none of the
// driver's own environment variables leak in from the shell that runs the tests, and a guard stops
// a hung driver (long enough for a sanitized start on a loaded machine).

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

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

inline DriverRun runDriver(const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    const QString driver = driverProgram();
    EXPECT_TRUE(QFileInfo(driver).isExecutable()) << driver.toStdString();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ORVANE_APP_SUPPORT_DIR", "ORVANE_DEVICE_TOKEN", "ORVANE_DEVICE_NETWORK"})
        env.remove(QString::fromLatin1(name));
    env.insert(extra);
    process.setProcessEnvironment(env);
    DriverRun run;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    process.start(driver, arguments);
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
        ADD_FAILURE() << "the driver did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    run.output = process.readAllStandardOutput();
    run.json = nlohmann::ordered_json::parse(run.output.trimmed().toStdString(), nullptr, false);
    return run;
}

} // namespace test_support
