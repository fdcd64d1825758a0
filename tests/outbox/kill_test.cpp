#include "devices/device_fixture.h"
#include "support/speed_limits.h"

#include <QMap>
#include <QSet>

#include <cmath>
#include <iostream>

#include <random>
#include <tuple>

// A program instance writing customers in a loop, killed (SIGKILL) at random moments again and
// again: while it writes, while it sends, between the server's answer and the removal of the
// queue row. After every kill the file must open, pass the integrity check, hold every record
// reported committed, and every record not marked synced must still have its queue row; at the
// end one replay delivers everything, and a resend the server already holds is no conflict.
// ORVANE_KILL_ROUNDS sets the number of kills (default 20; 8 in the sanitized build, whose
// processes start and run several times slower), ORVANE_KILL_SEED the random seed.
class KillTest : public DevicesTest {
protected:
    struct Killed {
        QStringList committed;
        QStringList ops; // the kind of each committed change, where the command reports one
        bool finishedByItself = false;
    };

    // Starts `add-parties` and kills it once `commits` commits were reported, plus `extraMs`.
    Killed writeAndKill(const Device& device, int round, int commits, int extraMs, bool online)
    {
        return runAndKill(device, {QStringLiteral("add-parties"), QStringLiteral("100000"), QStringLiteral("Round %1 customer").arg(round)},
                          commits, extraMs, online);
    }

    // Starts the driver with `command` and kills it once `commits` commits were reported, plus `extraMs`.
    Killed runAndKill(const Device& device, const QStringList& command, int commits, int extraMs, bool online)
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
                if (line.is_object() && line.contains("committed")) {
                    result.committed << QString::fromStdString(line["committed"].get<std::string>());
                    result.ops << QString::fromStdString(line.value("op", std::string()));
                }
            }
            if (result.committed.size() >= commits)
                scheduleKill();
        });
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        process.start(driver, QStringList{QStringLiteral("--folder"), device.folder, QStringLiteral("--token"), device.token,
                                          QStringLiteral("--company"), kCompanyId, QStringLiteral("--user"), kUserId,
                                          online ? QStringLiteral("--online") : QStringLiteral("--offline")}
                                  + command);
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
            if (line.is_object() && line.contains("committed")) {
                result.committed << QString::fromStdString(line["committed"].get<std::string>());
                result.ops << QString::fromStdString(line.value("op", std::string()));
            }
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
    const int rounds = envInt("ORVANE_KILL_ROUNDS", sanitizedBuild() ? 8 : 20);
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

// Sale bills saved, edited and deleted online, the program killed (SIGKILL) at random moments:
// while a change is written, while it is sent, between the answer and the removal of its queue
// row. After every kill the books on file must hold (checked in SQL), every committed change must
// be there, the queue must hold at most one body per record and kind, and a bill without a queued
// body must be on the server as on the device. After a final replay the server holds every bill
// as the device does: none deleted on the device is live on the server, and nothing is a conflict.
// ORVANE_KILL_DOCUMENT_ROUNDS sets the number of kills (default 12; 6 in the sanitized build),
// ORVANE_KILL_SEED the seed.
TEST_F(KillTest, DocumentChangesOnlineSurviveKillsAndTheServerEndsAsTheDevice)
{
    const int rounds = envInt("ORVANE_KILL_DOCUMENT_ROUNDS", sanitizedBuild() ? 6 : 12);
    const unsigned seed = unsigned(envInt("ORVANE_KILL_SEED", int(std::random_device{}() % 1000000) + 1));
    SCOPED_TRACE("ORVANE_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    for (const auto& [id, module, type] : {std::tuple{"tt-so", 4, 1}, std::tuple{"tt-sb", 5, 1}, std::tuple{"tt-sr", 6, 2}}) {
        testserver::ServerStore::Record r;
        r.type = QStringLiteral("transaction_type");
        r.id = QString::fromLatin1(id);
        r.data = Json{{"id", id}, {"name", id}, {"type", type}, {"module_type", module},
                      {"created_at", "2026-04-01T00:00:00.000Z"}, {"updated_at", "2026-04-01T00:00:00.000Z"}, {"deleted_at", nullptr}};
        server->store().putRecord(r);
    }
    ok(a, {QStringLiteral("pull-reference")});
    const QString party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")})["party"]);
    const QString item = idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);

    // The server's bill against the device's: live on both with the same version and total, or
    // deleted on both. Returns what differs, and counts a bill deleted on the device but live on
    // the server in `resurrected`.
    auto differences = [&](const Json& sales, bool onlyUnqueued, int& resurrected) {
        QStringList out;
        for (auto it = sales.begin(); it != sales.end(); ++it) {
            const Json& mine = it.value();
            if (onlyUnqueued && !mine["queued"].empty())
                continue;
            const auto held = server->store().record(QStringLiteral("sale"), QString::fromStdString(it.key()));
            const bool deletedHere = mine["deleted"].get<bool>();
            if (!held) {
                out << QString::fromStdString(it.key() + " is not on the server");
                continue;
            }
            if (deletedHere != held->deletedAt.has_value()) {
                resurrected += deletedHere ? 1 : 0;
                out << QString::fromStdString(it.key() + (deletedHere ? " deleted here, live on the server" : " live here, deleted on the server"));
                continue;
            }
            if (!deletedHere && (held->version != mine["version"].get<qint64>()
                                 || std::abs(held->data["total_amount_with_tax"].get<double>() - mine["total"].get<double>()) > 1e-6))
                out << QString::fromStdString(it.key() + " differs: server v" + std::to_string(held->version) + " " + held->data.dump().substr(0, 200)
                                              + ", device " + mine.dump());
        }
        return out;
    };

    QMap<QString, QString> lastChange;
    int changes = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int commits = int(random() % 6);
        const int extraMs = int(random() % 80);
        const Killed killed = runAndKill(a, {QStringLiteral("document-rounds"), QStringLiteral("100000"), party, item, QString::number(seed + round)},
                                         commits, extraMs, true);
        EXPECT_FALSE(killed.finishedByItself);
        for (int i = 0; i < killed.committed.size(); ++i)
            lastChange[killed.committed[i]] = killed.ops.value(i);
        changes += int(killed.committed.size());

        const Json check = ok(a, {QStringLiteral("check-documents")});
        ASSERT_EQ(check["integrity"], "ok");
        EXPECT_TRUE(check["violations"].empty()) << check["violations"].dump();
        const Json& sales = check["sales"];
        for (auto it = lastChange.begin(); it != lastChange.end(); ++it) {
            const std::string key = it.key().toStdString();
            ASSERT_TRUE(sales.contains(key)) << "a committed bill is missing: " << key;
            if (it.value() == QLatin1String("delete"))
                EXPECT_EQ(sales[key]["deleted"], true) << "a committed deletion is undone: " << key;
        }
        int resurrected = 0;
        const QStringList off = differences(sales, true, resurrected);
        EXPECT_TRUE(off.isEmpty()) << "a bill without a queued body differs from the server's:\n" << off.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_GT(changes, 0) << "no round got as far as a change";

    const Json replayed = ok(a, {QStringLiteral("replay")});
    const Json after = ok(a, {QStringLiteral("check-documents")});
    EXPECT_TRUE(after["violations"].empty()) << after["violations"].dump();
    int resurrected = 0;
    const QStringList off = differences(after["sales"], false, resurrected);
    EXPECT_TRUE(off.isEmpty()) << off.join(QLatin1Char('\n')).toStdString();
    int live = 0;
    for (const auto& s : after["sales"])
        live += s["deleted"].get<bool>() ? 0 : 1;
    int serverConflicts = 0;
    for (const auto& c : server->store().records(QStringLiteral("conflict"), kCompanyId))
        serverConflicts += c.data.value("status", std::string()) == "pending" ? 1 : 0;
    const Json deviceConflicts = ok(a, {QStringLiteral("list-conflicts")})["conflicts"];
    EXPECT_EQ(resurrected, 0);
    EXPECT_EQ(serverConflicts, 0);
    EXPECT_TRUE(deviceConflicts.empty()) << deviceConflicts.dump();
    EXPECT_EQ(ok(a, {QStringLiteral("queue-size")})["size"], 0);
    std::cout << "[kill test] " << rounds << " kills, " << changes << " committed changes, " << after["sales"].size() << " bills ("
              << live << " live), " << replayed["queued_before"] << " rows replayed at the end, " << resurrected << " resurrected, "
              << serverConflicts << " conflicts on the server, " << deviceConflicts.size() << " on the device" << std::endl;
}
