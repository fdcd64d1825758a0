/*
 * Runs the driver program as child processes on one shared folder and checks what each prints, its
 * exit code and what the test server received. A child is given its environment and arguments,
 * started, and then either waited for or kept busy with a very long write while a rival tries the
 * same folder. Tests that need a holder wait until its output reports a commit before the rival
 * starts, because only then is the folder surely taken. The start-up test is the exception: there
 * the rival is this test process itself, calling the start-up step directly. Holders are killed
 * and waited for before the folder is looked at again.
 */
#include "devices/device_fixture.h"

#include "composition/app_startup.h"
#include "platform/folder_lock.h"
#include "platform/encrypted_preferences.h"
#include "support/file_access.h"
#include "support/wait_and_shots.h"
#include "utils/locale_storage.h"

#include <QDirIterator>
#include <QMap>

// Two program instances on one folder: the books are written by one at a time. A second instance
// is told the books are open elsewhere and touches nothing; two replays of one queue started
// together never send a row twice.
class OneFolderTwoProgramsTest : public DevicesTest {
protected:
    // Options come first and the command with its own arguments last. Two processes given the same
    // device get the same folder, which is what makes them rivals.
    QStringList argumentsFor(const Device& device, const QStringList& command, bool online) const
    {
        return QStringList{QStringLiteral("--folder"), device.folder, QStringLiteral("--token"), device.token,
                           QStringLiteral("--company"), kCompanyId, QStringLiteral("--user"), kUserId,
                           online ? QStringLiteral("--online") : QStringLiteral("--offline")}
               + command;
    }

    // Must run before start(), since a QProcess takes its environment at launch. The child
    // inherits this process's environment, so the three variables are removed to keep values set
    // outside the test from reaching it, and the server address is set to the test server.
    void prepare(QProcess& process) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"ORVANE_APP_SUPPORT_DIR", "ORVANE_DEVICE_NETWORK", "ORVANE_DEVICE_TOKEN"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("ORVANE_API_BASE_URL"), server->baseUrl());
        process.setProcessEnvironment(env);
    }

    // Takes the last line of standard output as the result, so progress lines before it do no
    // harm. The read consumes the output, so a second call on the same process would find nothing.
    // Text that is not JSON, or no output, gives a discarded value instead of a parse exception.
    static Json resultOf(QProcess& process)
    {
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        return Json::parse(lines.value(lines.size() - 1).toStdString(), nullptr, false);
    }

    // Compared as a whole string, so a change of even one character in the English message fails
    // these tests.
    static inline const std::string kRefusal =
        "The books in this folder are already open in another Orvane Pro window. Work in that window, or close it and open "
        "Orvane Pro again.";
};

TEST_F(OneFolderTwoProgramsTest, ASecondInstanceIsToldTheBooksAreOpenElsewhereAndTouchesNothing)
{
    ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")}, false);

    // The first instance writes customers until it is ended.
    QProcess first;
    prepare(first);
    first.setProcessChannelMode(QProcess::SeparateChannels);
    first.start(driver, argumentsFor(a, {QStringLiteral("add-parties"), QStringLiteral("100000"), QStringLiteral("Busy")}, false));
    // Output is gathered across reads because the awaited word may arrive in two pieces, such as
    // "comm" and then "itted".
    QByteArray out;
    ASSERT_TRUE(test_support::waitFor([&] {
        out += first.readAllStandardOutput();
        return out.contains("committed");
    }, 30000)) << "the first instance never wrote";

    const Run second = run(a, {QStringLiteral("add-party"), QStringLiteral("Second window")}, false);
    EXPECT_EQ(second.exitCode, 1) << second.result.dump();
    EXPECT_EQ(second.result["ok"], false);
    EXPECT_EQ(second.result.value("error", std::string()), kRefusal);

    // A kill gives the process no chance to tidy up, so the checks below also show that an abrupt
    // end leaves the folder usable. Waiting for the end matters: until then the process may still
    // hold it.
    first.kill();
    first.waitForFinished(10000);
    // Ended, the first instance holds nothing: the books open again, without the second's party.
    const Json parties = partiesOf(a);
    for (const auto& p : parties)
        EXPECT_NE(p.value("name", std::string()), "Second window");
    EXPECT_EQ(ok(a, {QStringLiteral("check-store")})["integrity"], "ok");
}

TEST_F(OneFolderTwoProgramsTest, TwoReplaysStartedTogetherSendEachQueuedRowOnce)
{
    constexpr int kParties = 40;
    const Run written = run(a, {QStringLiteral("add-parties"), QString::number(kParties), QStringLiteral("Queued")}, false);
    ASSERT_EQ(written.exitCode, 0) << written.errorOutput.right(2000).toStdString();
    ASSERT_EQ(ok(a, {QStringLiteral("queue-size")}, false)["size"], kParties);
    // Leaves only the requests of the two replays to be counted below.
    server->clearRequests();

    QProcess replays[2];
    int finished = 0;
    QEventLoop loop;
    for (QProcess& p : replays) {
        prepare(p);
        // Connected before either process starts, so a quick finish cannot be missed. A process
        // that fails to start emits no finished signal; the timer then ends the loop and the count
        // stays below 2.
        QObject::connect(&p, &QProcess::finished, &loop, [&] {
            if (++finished == 2)
                loop.quit();
        });
    }
    for (QProcess& p : replays)
        p.start(driver, argumentsFor(a, {QStringLiteral("replay")}, true));
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(finished, 2) << "a replay did not finish";

    int ran = 0;
    for (QProcess& p : replays) {
        const Json result = resultOf(p);
        if (p.exitCode() == 0) {
            ++ran;
            continue;
        }
        // The one that found the folder taken says so and sends nothing.
        EXPECT_EQ(result.value("error", std::string()), kRefusal) << result.dump();
    }
    // Both outcomes are valid: with overlap one replay is refused and ran is 1, while if one ends
    // before the other opens the folder, both exit with 0 and ran is 2.
    EXPECT_GE(ran, 1);

    QMap<std::string, int> sends;
    for (const auto& r : server->requests()) {
        if (r.path != QStringLiteral("/api/parties/sync"))
            continue;
        const Json body = Json::parse(r.body.toStdString(), nullptr, false);
        if (body.is_object() && body.contains("party"))
            ++sends[body["party"].value("id", std::string())];
    }
    // The two checks catch different failures. A party never sent makes the map smaller than 40; a
    // party sent twice leaves its size at 40 but gives that entry the value 2.
    EXPECT_EQ(sends.size(), kParties);
    for (auto it = sends.begin(); it != sends.end(); ++it)
        EXPECT_EQ(it.value(), 1) << "party " << it.key() << " was sent " << it.value() << " times";
    EXPECT_EQ(ok(a, {QStringLiteral("queue-size")})["size"], 0);
}

// The refusal a second program meets at start-up is in the language the user chose: the real
// start-up step, in this process, while another instance holds the folder.
TEST_F(OneFolderTwoProgramsTest, TheStartUpRefusalIsInTheUsersLanguage)
{
    EncryptedPreferences::resetForTests();
    // Points the child at this process's own root folder instead of the device's, so that the
    // start-up step called below meets a folder held by someone else.
    const Device here{folders.root(), a.token};
    QProcess holder;
    prepare(holder);
    holder.start(driver, argumentsFor(here, {QStringLiteral("add-parties"), QStringLiteral("100000"), QStringLiteral("Busy")}, false));
    QByteArray out;
    ASSERT_TRUE(test_support::waitFor([&] {
        out += holder.readAllStandardOutput();
        return out.contains("committed");
    }, 30000)) << "the other instance never wrote";

    // Only the opening sentence of each translation is compared; the rest of the message may vary.
    const struct {
        const char* language;
        const char* starts;
    } cases[] = {{"hi", "इस फ़ोल्डर की बहियाँ Orvane Pro की दूसरी विंडो में पहले से खुली हैं।"},
                 {"gu", "આ ફોલ્ડરના ચોપડા Orvane Pro ની બીજી વિન્ડોમાં પહેલેથી ખુલ્લા છે."},
                 {"mr", "या फोल्डरमधील वह्या Orvane Pro च्या दुसऱ्या विंडोमध्ये आधीच उघडल्या आहेत."},
                 {"en", "The books in this folder are already open in another Orvane Pro window."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LocaleStorage::saveLocale(QString::fromLatin1(c.language));
        // Stays empty if nothing is thrown, and an empty string does not start with the expected
        // text, so a missing refusal fails the case too.
        std::string refusal;
        try {
            AppStartup::holdBooksFolder();
        } catch (const BooksOpenElsewhere& e) {
            refusal = e.what();
        }
        EXPECT_TRUE(QString::fromStdString(refusal).startsWith(QString::fromUtf8(c.starts))) << refusal;
    }

    holder.kill();
    holder.waitForFinished(10000);
    // Once the other instance has ended, the folder is this process's.
    EXPECT_NO_THROW(AppStartup::holdBooksFolder());
    // Gives back the lock taken just above, which would otherwise outlive this test within the
    // same process.
    FolderLock::release(folders.appSupport());
    EncryptedPreferences::resetForTests();
}

// A folder that cannot be written (every file and folder in it read-only, as on a read-only mount)
// is said to be exactly that, never taken for books open in another window; with another instance
// really holding it, the refusal stays. Either way nothing in the folder changes.
TEST_F(OneFolderTwoProgramsTest, AFolderThatCannotBeWrittenIsToldApartFromBooksOpenElsewhere)
{
    ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")}, false);
    const QString support = a.folder + QStringLiteral("/support");
    // Takes write permission away for the length of a scope. The destructor puts the recorded
    // modes back, also when a failed assertion leaves the test early.
    struct ReadOnly {
        QString folder;
        QMap<QString, int> modes;
        explicit ReadOnly(QString f)
            : folder(std::move(f))
        {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            QStringList paths{folder};
            while (it.hasNext())
                paths << it.next();
            // All paths are gathered before the first mode changes, so the walk never crosses a
            // tree that is being altered. Folders keep read and search (0500) and files keep read
            // (0400), so the contents can still be opened for reading.
            for (const QString& p : paths) {
                modes[p] = fileMode(p);
                setFileMode(p, QFileInfo(p).isDir() ? 0500 : 0400);
            }
        }
        ~ReadOnly()
        {
            for (auto it = modes.begin(); it != modes.end(); ++it)
                setFileMode(it.key(), it.value());
        }
    };
    auto addPartyObeyingModes = [&](const QString& name) {
        QProcess p;
        prepare(p);
        // Has to come before start() like the other set-up, as it concerns the child. File modes
        // do not stop a superuser from writing, so without obeying them the read-only case would
        // prove nothing.
        obeyFileModesInChild(p);
        p.start(driver, {QStringLiteral("--folder"), a.folder, QStringLiteral("--offline"), QStringLiteral("add-party"), name});
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::pair<int, Json>(p.exitCode(), resultOf(p));
    };

    {
        // The inner scope restores the modes before the next block, whose holder must be able to
        // write.
        const ReadOnly readOnly(support);
        const auto [code, result] = addPartyObeyingModes(QStringLiteral("Read-only folder"));
        EXPECT_EQ(code, 1) << result.dump();
        const QString error = QString::fromStdString(result.value("error", std::string()));
        EXPECT_NE(error.toStdString(), kRefusal);
        EXPECT_TRUE(error.contains(QStringLiteral("cannot write in the folder that holds the database file"))) << error.toStdString();
        EXPECT_TRUE(error.contains(support)) << error.toStdString();
    }
    {
        // The same read-only folder while another instance has it: that one is refused as before.
        QProcess holder;
        prepare(holder);
        holder.start(driver, argumentsFor(a, {QStringLiteral("add-parties"), QStringLiteral("100000"), QStringLiteral("Busy")}, false));
        QByteArray out;
        ASSERT_TRUE(test_support::waitFor([&] {
            out += holder.readAllStandardOutput();
            return out.contains("committed");
        }, 30000)) << "the other instance never wrote";
        {
            // Made read-only only after the holder has committed, since it could not have begun
            // writing otherwise. Both causes of failure now apply at once, and the expected
            // message shows that the held folder takes precedence over the missing permission.
            const ReadOnly readOnly(support);
            const auto [code, result] = addPartyObeyingModes(QStringLiteral("Second window"));
            EXPECT_EQ(code, 1) << result.dump();
            EXPECT_EQ(result.value("error", std::string()), kRefusal);
        }
        holder.kill();
        holder.waitForFinished(10000);
    }
    for (const auto& p : partiesOf(a)) {
        EXPECT_NE(p.value("name", std::string()), "Read-only folder");
        EXPECT_NE(p.value("name", std::string()), "Second window");
    }
    EXPECT_EQ(ok(a, {QStringLiteral("check-store")})["integrity"], "ok");
}
