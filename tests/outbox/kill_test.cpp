#include "devices/device_fixture.h"

#include <QSet>

#include <random>

// A program instance writing customers in a loop, killed (SIGKILL) at random moments again and
// again: while it writes, while it sends, between the server's answer and the removal of the
// queue row. After every kill the file must open, pass the integrity check, hold every record
// reported committed, and every record not marked synced must still have its queue row; at the
// end one replay delivers everything, and a resend the server already holds is no conflict.
// ORVANE_KILL_ROUNDS sets the number of kills (default 20), ORVANE_KILL_SEED the random seed.
class KillTest : public DevicesTest {
protected:
    struct Killed {
        QStringList committed;
        bool finishedByItself = false;
    };

    // Starts `add-parties` and kills it once `commits` commits were reported, plus `extraMs`.
    Killed writeAndKill(const Device& device, int round, int commits, int extraMs, bool online)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"ORVANE_APP_SUPPORT_DIR", "ORVANE_DEVICE_NETWORK", "ORVANE_DEVICE_TOKEN"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("ORVANE_API_BASE_URL"), server->baseUrl());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);

        Killed result;
        QByteArray pending;
        QEventLoop loop;
        bool killScheduled = false;
        auto killNow = [&] {
            if (process.state() != QProcess::NotRunning)
                process.kill();
        };
        auto scheduleKill = [&] {
            if (killScheduled)
                return;
            killScheduled = true;
            QTimer::singleShot(extraMs, &process, killNow);
        };
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&] {
            pending += process.readAllStandardOutput();
            int end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const Json line = Json::parse(pending.left(end).toStdString(), nullptr, false);
                pending.remove(0, end + 1);
                if (line.is_object() && line.contains("committed"))
                    result.committed << QString::fromStdString(line["committed"].get<std::string>());
            }
            if (result.committed.size() >= commits)
                scheduleKill();
        });
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        process.start(driver, {QStringLiteral("--folder"), device.folder, QStringLiteral("--token"), device.token,
                               QStringLiteral("--company"), kCompanyId, QStringLiteral("--user"), kUserId,
                               online ? QStringLiteral("--online") : QStringLiteral("--offline"), QStringLiteral("add-parties"),
                               QStringLiteral("100000"), QStringLiteral("Round %1 customer").arg(round)});
        if (commits == 0)
            scheduleKill();
        loop.exec();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
        // Lines that reached the pipe before the kill were reported.
        pending += process.readAllStandardOutput();
        for (const QByteArray& rest : pending.split('\n')) {
            const Json line = Json::parse(rest.toStdString(), nullptr, false);
            if (line.is_object() && line.contains("committed"))
                result.committed << QString::fromStdString(line["committed"].get<std::string>());
        }
        result.finishedByItself = process.exitStatus() == QProcess::NormalExit;
        return result;
    }

    static int envInt(const char* name, int fallback)
    {
        bool ok = false;
        const int value = qEnvironmentVariable(name).toInt(&ok);
        return ok && value > 0 ? value : fallback;
    }
};

TEST_F(KillTest, EveryCommittedRecordSurvivesAKillAndReachesTheServer)
{
    const int rounds = envInt("ORVANE_KILL_ROUNDS", 20);
    const unsigned seed = unsigned(envInt("ORVANE_KILL_SEED", int(std::random_device{}() % 1000000) + 1));
    SCOPED_TRACE("ORVANE_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    QStringList committed;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int commits = int(random() % 12);
        const int extraMs = int(random() % 40);
        const bool online = random() % 5 != 0;
        const Killed killed = writeAndKill(a, round, commits, extraMs, online);
        EXPECT_FALSE(killed.finishedByItself);
        committed += killed.committed;

        const Json store = ok(a, {QStringLiteral("check-store")});
        ASSERT_EQ(store["integrity"], "ok");
        ASSERT_EQ(store["in_memory"], false);
        QSet<QString> queued;
        for (const auto& id : store["queued_parties"])
            queued.insert(QString::fromStdString(id.get<std::string>()));
        for (const QString& id : committed) {
            const std::string key = id.toStdString();
            ASSERT_TRUE(store["parties"].contains(key)) << "a committed record is missing: " << key;
            EXPECT_TRUE(store["parties"][key].get<bool>() || queued.contains(id)) << "unsynced without its queue row: " << key;
        }
        // Nothing half-written: every party on file is either synced or queued.
        for (auto it = store["parties"].begin(); it != store["parties"].end(); ++it)
            EXPECT_TRUE(it.value().get<bool>() || queued.contains(QString::fromStdString(it.key()))) << it.key();
    }
    ASSERT_FALSE(committed.isEmpty()) << "no round got as far as a commit";

    ok(a, {QStringLiteral("replay")});
    const Json after = ok(a, {QStringLiteral("check-store")});
    EXPECT_TRUE(after["queued_parties"].empty()) << after["queued_parties"].dump();
    for (const QString& id : committed) {
        EXPECT_TRUE(after["parties"][id.toStdString()].get<bool>()) << id.toStdString();
        EXPECT_TRUE(server->store().record(QStringLiteral("party"), id).has_value()) << id.toStdString();
    }
    EXPECT_TRUE(ok(a, {QStringLiteral("list-conflicts")})["conflicts"].empty());
}
