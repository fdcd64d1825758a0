#include "sync/sync_test_fixture.h"

#include "api/log_redaction.h"
#include "sync/sync_helper.h"
#include "sync/sync_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

using testserver::ServerReply;
using testserver::ServerRequest;

namespace {

// Everything the process writes to its standard output while it lives, as the console shows it.
class ConsoleCapture {
public:
    // The swap is made on the descriptor, not on a stream object, so it catches whatever reaches
    // standard output, whichever stream or call wrote it.
    ConsoleCapture()
    {
        // Text still buffered from before the capture goes to the real console here; without the
        // flush it would end up in the temporary file.
        std::fflush(stdout);
        m_file = std::tmpfile();
        m_saved = ::dup(STDOUT_FILENO);
        // If either the file or the saved descriptor could not be had, standard output stays where
        // it was and text() finds nothing captured.
        if (m_file && m_saved >= 0)
            ::dup2(::fileno(m_file), STDOUT_FILENO);
    }
    ~ConsoleCapture()
    {
        restore();
        if (m_file)
            std::fclose(m_file);
    }
    // Ends the capture and gives what was written.
    QString text()
    {
        // Standard output is put back before reading, which also pushes the last buffered lines
        // into the file. Anything printed after this call is no longer captured.
        restore();
        if (!m_file)
            return {};
        // The duplicated descriptor shares its file position with m_file, so after the captured
        // writes the position stands at the end and a read would give nothing.
        std::rewind(m_file);
        QByteArray all;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, m_file))
            all.append(buffer, qsizetype(n));
        return QString::fromUtf8(all);
    }

private:
    void restore()
    {
        // The flush has to come before the descriptor is switched back, or the buffered tail would
        // appear on the console and be missing from the captured text.
        std::fflush(stdout);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
            // Marks the capture as ended. The destructor calls restore() again after text(), and
            // must not close a descriptor number that may by then belong to something else.
            m_saved = -1;
        }
    }
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

} // namespace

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
        // Trace is the lowest threshold used here, so a body logged at a detailed level would
        // reach the file and be found.
        setLoggerForTests(std::make_unique<ConfiguredLogger>(LogLevel::Trace, PrettyLogFormatter(), std::move(outputs)));

        SyncConfig config;
        config.endpoint = QStringLiteral("/parties/sync");
        config.idPath = QStringLiteral("party.id|id");
        config.conflictType = QStringLiteral("party");
        // The tests stage bodies without creating a local party record, so the callbacks for
        // success and conflict have nothing to update.
        config.applySyncSuccess = [](const QString&, std::optional<qint64>) {};
        config.setConflictState = [](const QString&, bool) {};
        SyncTypeRegistry::instance().add(QStringLiteral("party"), config);
    }

    void TearDown() override
    {
        // The logger goes first, because its output writes to a folder under the fixture's root.
        setLoggerForTests(nullptr);
        SyncTest::TearDown();
    }

    // Joins every file in the folder, so the result does not depend on file names or on a run that
    // crosses midnight into a second daily file.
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

    // The record sits under "party", where the route handlers look up the id that selects their
    // answer.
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
        // Both remaining rows get a 500, in two shapes: p-broken an HTML page that is no JSON,
        // p-bad a JSON answer that echoes the whole record under "data".
        ServerReply reply;
        reply.status = 500;
        if (id == "p-broken")
            reply.rawBody = QByteArray("<html>Sunita Devi 9876501234</html>");
        else
            reply.body = SyncJson{{"status", false}, {"message", "Server error"}, {"data", r.json->at("party")}};
        return reply;
    });
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
    // None of the three answers is a success, so every row must still be queued.
    EXPECT_EQ(queue->getAll().size(), 3u);

    const QString text = logText();
    ASSERT_FALSE(text.isEmpty()) << "the failures are logged";
    for (const char* id : {"p-refused", "p-broken", "p-bad"})
        EXPECT_TRUE(text.contains(QLatin1String(id))) << id;
    EXPECT_TRUE(text.contains(QStringLiteral("422")));
    EXPECT_TRUE(text.contains(QStringLiteral("500")));
    // First names alone also match the full names, and "125000" without decimals finds the balance
    // 125000.75 however its fraction is printed.
    for (const char* secret : {"Ramesh", "Sunita", "Harish", "9812345670", "9876501234", "9811122233", "125000", "4567.25"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret << "\n" << text.toStdString();
}

// The console shows every level, trace included, in a development build: a queued body, the
// bodies sent and answered, the validation errors and the pages a broken server returns reach
// it with every name, number, address and e-mail taken out.
TEST_F(LogPrivacyTest, NoConsoleLineHoldsANameOrANumberAtTraceLevel)
{
    // Replaces the file logger that SetUp installed; TearDown removes this one in the same way.
    std::vector<std::unique_ptr<LogOutput>> outputs;
    outputs.push_back(std::make_unique<ConsoleLogOutput>());
    setLoggerForTests(std::make_unique<ConfiguredLogger>(LogLevel::Trace, PrettyLogFormatter(), std::move(outputs)));

    // Each entry occurs in a staged body or in one of the direct log calls further down. Amounts
    // are not in the list: 250 is even expected in the output.
    const char* secrets[] = {"Ramesh", "Sunita", "Harish", "Meena", "9812345670", "9876501234", "9811122233", "9822233344",
                             "meena@example.in", "Shivaji Nagar", "27ABCDE1234F1Z5"};
    // Capture starts before the first row is staged, so lines logged during queueing are examined
    // too.
    ConsoleCapture console;
    NetworkHelper::setOverrideForTests(false);
    database->transaction([&] {
        SyncOutbox::stage(party("p-refused", "Ramesh Kumar", "9812345670", 125000.75), QStringLiteral("party"));
        SyncOutbox::stage(party("p-broken", "Sunita Devi", "9876501234", 99.5), QStringLiteral("party"));
        SyncOutbox::stage(party("p-bad", "Harish Chandra", "9811122233", 4567.25), QStringLiteral("party"));
        // This is the row the server accepts. Its e-mail and nested address make the redaction
        // reach below the top level of the record.
        SyncJson taken = party("p-taken", "Meena Shah", "9822233344", 10);
        taken["party"]["email"] = "meena@example.in";
        taken["party"]["billing_address"] = {{"address_line1", "12 Shivaji Nagar"}, {"gstin", "27ABCDE1234F1Z5"}};
        SyncOutbox::stage(taken, QStringLiteral("party"));
    });
    NetworkHelper::setOverrideForTests(true);
    server->addRoute("POST", QStringLiteral("/parties/sync"), [](const ServerRequest& r) {
        const SyncJson sent = r.json->at("party");
        const std::string id = sent.at("id").get<std::string>();
        if (id == "p-refused")
            return ServerReply::failure(422, QStringLiteral("The mobile number is taken."),
                                        SyncJson{{"mobile_no", {"9812345670 is already used by Ramesh Kumar"}}});
        ServerReply reply;
        if (id == "p-broken") {
            reply.status = 500;
            reply.rawBody = QByteArray("<html>Sunita Devi 9876501234</html>");
        } else if (id == "p-bad") {
            reply.status = 500;
            reply.body = SyncJson{{"status", false}, {"message", "Server error"}, {"data", sent}};
        } else {
            // The success answer echoes the record as well, so an accepted body is a possible leak
            // just like a refused one.
            reply.body = SyncJson{{"status", true}, {"message", "Party saved"}, {"data", sent}};
        }
        return reply;
    });
    waitForTask(getIt().get<SyncManager>()->processPendingSyncs());

    // The texts the program logs bodies with, on bodies of every kind it sends and receives.
    const SyncJson payment = {{"transaction", {{"id", "t-1"}, {"amount", 500}}},
                              {"party", {{"id", "p-1"}, {"name", "Ramesh Kumar"}, {"phone_no", "9812345670"}}},
                              {"lines", {{{"reference", "cash"}, {"contact_person", "Sunita Devi"}}}}};
    // One name lies in a nested object and another in an array element; both must go while the id
    // t-1 stays readable.
    loggerDavuveZaz().trace(QStringLiteral("[Payment] payload:") + SyncHelper::logText(payment));
    loggerDavuveZaz().debug(QStringLiteral("[Auth] response.data: ")
                            + redactedBodyForLog(R"({"user":{"id":"u1","name":"Harish Chandra","phone_no":"9811122233"}})"));
    // Plain text offers no field names to tell a name from other words, yet nothing of it may
    // show.
    loggerDavuveZaz().debug(QStringLiteral("[ApiClient] body:") + redactedBodyForLog("Harish Chandra 9811122233"));
    // Form fields come as key and value pairs, one of them with a bracketed key. The three
    // identifying values must vanish and the amount 250 must remain.
    loggerDavuveZaz().debug(QStringLiteral("[ApiClient] Fields: ")
                            + redactedFieldsForLog({{QStringLiteral("expense[party_name]"), QStringLiteral("Meena Shah")},
                                                    {QStringLiteral("business_name"), QStringLiteral("Meena Stores")},
                                                    {QStringLiteral("phone_no"), QStringLiteral("9822233344")},
                                                    {QStringLiteral("amount"), QStringLiteral("250")}}));
    // Taken before the expectations, so that their failure messages, which print the secrets, go
    // to the real console and not into the text under test.
    const QString text = console.text();

    EXPECT_EQ(queue->getAll().size(), 3u) << "the refused rows stay; the accepted one is gone";
    EXPECT_TRUE(text.contains(QStringLiteral("Queued body"))) << "bodies are logged, redacted";
    for (const char* id : {"p-refused", "p-broken", "p-bad", "p-taken", "t-1"})
        EXPECT_TRUE(text.contains(QLatin1String(id))) << id;
    EXPECT_TRUE(text.contains(QStringLiteral("250")));
    for (const char* secret : secrets)
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret << "\n" << text.toStdString();
}
