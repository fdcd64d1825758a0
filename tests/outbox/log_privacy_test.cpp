#include "sync/sync_test_fixture.h"

#include "services/sync/sync_manager.h"
#include "services/sync/sync_outbox.h"
#include "utils/logger/logger.h"

#include <QDir>
#include <QFile>

using testserver::ServerReply;
using testserver::ServerRequest;

// What reaches the daily log file while records travel: the record type, its id, the HTTP status
// and the server's message, never a body, a person's name or number.
class LogPrivacyTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        logFolder = folders.root() + QStringLiteral("/logs");
        QDir().mkpath(logFolder);
        std::vector<std::unique_ptr<LogOutput>> outputs;
        outputs.push_back(std::make_unique<LoggerFileOutput>(logFolder));
        setLoggerForTests(std::make_unique<ConfiguredLogger>(LogLevel::Trace, PrettyLogFormatter(), std::move(outputs)));

        SyncConfig config;
        config.endpoint = QStringLiteral("/parties/sync");
        config.idPath = QStringLiteral("party.id|id");
        config.conflictType = QStringLiteral("party");
        config.applySyncSuccess = [](const QString&, std::optional<qint64>) {};
        config.setConflictState = [](const QString&, bool) {};
        SyncTypeRegistry::instance().add(QStringLiteral("party"), config);
    }

    void TearDown() override
    {
        setLoggerForTests(nullptr);
        SyncTest::TearDown();
    }

    QString logText() const
    {
        QString all;
        for (const QString& name : QDir(logFolder).entryList(QDir::Files)) {
            QFile f(logFolder + QLatin1Char('/') + name);
            if (f.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(f.readAll());
        }
        return all;
    }

    static SyncJson party(const char* id, const char* name, const char* mobile, double balance)
    {
        return SyncJson{{"party", {{"id", id}, {"name", name}, {"mobile_no", mobile}, {"total_balance", balance}, {"version", 1}}}};
    }

    QString logFolder;
};

TEST_F(LogPrivacyTest, NoLogFileHoldsANameOrANumberAfterAReplay)
{
    NetworkHelper::setOverrideForTests(false);
    database->transaction([&] {
        SyncOutbox::stage(party("p-refused", "Ramesh Kumar", "9812345670", 125000.75), QStringLiteral("party"));
        SyncOutbox::stage(party("p-broken", "Sunita Devi", "9876501234", 99.5), QStringLiteral("party"));
        SyncOutbox::stage(party("p-bad", "Harish Chandra", "9811122233", 4567.25), QStringLiteral("party"));
    });
    NetworkHelper::setOverrideForTests(true);
    server->addRoute("POST", QStringLiteral("/parties/sync"), [](const ServerRequest& r) {
        const std::string id = r.json->at("party").at("id").get<std::string>();
        if (id == "p-refused")
            return ServerReply::failure(422, QStringLiteral("The mobile number is taken."),
                                        SyncJson{{"mobile_no", {"9812345670 is already used by Ramesh Kumar"}}});
        ServerReply reply;
        reply.status = 500;
        if (id == "p-broken")
            reply.rawBody = QByteArray("<html>Sunita Devi 9876501234</html>");
        else
            reply.body = SyncJson{{"status", false}, {"message", "Server error"}, {"data", r.json->at("party")}};
        return reply;
    });
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
    EXPECT_EQ(queue->getAll().size(), 3u);

    const QString text = logText();
    ASSERT_FALSE(text.isEmpty()) << "the failures are logged";
    for (const char* id : {"p-refused", "p-broken", "p-bad"})
        EXPECT_TRUE(text.contains(QLatin1String(id))) << id;
    EXPECT_TRUE(text.contains(QStringLiteral("422")));
    EXPECT_TRUE(text.contains(QStringLiteral("500")));
    for (const char* secret : {"Ramesh", "Sunita", "Harish", "9812345670", "9876501234", "9811122233", "125000", "4567.25"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret << "\n" << text.toStdString();
}
