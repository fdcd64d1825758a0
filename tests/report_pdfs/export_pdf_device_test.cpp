/*
 * Runs the export-pdf command of a driver on a device and checks its JSON answer, its exit code
 * and the PDF it leaves. Each test first pulls the reference data and the device's data, then adds
 * parties, and exports last, so the PDF shows what the earlier commands stored. The print test
 * adds a local CUPS scheduler and compares the bytes that reach the queue with the file.
 */
#include "devices/device_fixture.h"
#include "support/report_tool.h"
#include "printing/cups_scheduler.h"

#include <QFile>

namespace {

using Json = nlohmann::ordered_json;

using report_tool::pdfText;

class ExportPdfDevices : public DevicesTest {};

} // namespace

// The driver writes the party list and a party's statement of its stored file through the report
// PDF frame and says what it wrote; bad input ends with exit 2 and no file.
TEST_F(ExportPdfDevices, ThePartyListAndAStatementAreWrittenFromTheStoredFile)
{
    ok(a, {QStringLiteral("pull-reference")});
    ok(a, {QStringLiteral("pull")});
    // The party's id is kept because the statement export below selects the party by id, not by
    // name.
    const QString ravi = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders"), QStringLiteral("--mobile"), QStringLiteral("9812345678")})["party"]);
    ok(a, {QStringLiteral("add-party"), QString::fromUtf8("રમેશભાઈ પટેલ")});

    const QString list = folders.root() + QStringLiteral("/out/parties.pdf");
    const Json r = ok(a, {QStringLiteral("export-pdf"), QStringLiteral("party-list"), list});
    EXPECT_EQ(r["ok"], true);
    // Two rows match the two parties added above, so the pull itself must not bring in any party.
    EXPECT_EQ(r["rows"], 2);
    EXPECT_EQ(r["pages"], 1);
    EXPECT_EQ(r["totals"]["parties"], 2);
    EXPECT_EQ(QString::fromStdString(r["file"].get<std::string>()), list);
    const QString text = pdfText(list);
    for (const char* t : {"Party List", "Ravi Traders", "9812345678", "રમેશભાઈ પટેલ"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();

    const QString statement = folders.root() + QStringLiteral("/out/ravi.pdf");
    const Json s = ok(a, {QStringLiteral("export-pdf"), QStringLiteral("party-details"), ravi, statement});
    // A party without transactions still gets a full page: zero rows, a notice in place of the
    // table rows and the balance line.
    EXPECT_EQ(s["rows"], 0);
    EXPECT_EQ(s["pages"], 1);
    const QString statementText = pdfText(statement);
    for (const char* t : {"Party Statement", "Ravi Traders", "9812345678", "No transactions found for this period.", "Total Receivable balance:"})
        EXPECT_TRUE(statementText.contains(QString::fromUtf8(t))) << t << "\n" << statementText.toStdString();

    struct Bad {
        QStringList args;
    };
    // The first three name an id that does not exist, the fourth gives a kind followed directly by
    // a path, and the last leaves out the path.
    for (const Bad& b : {Bad{{QStringLiteral("party-details"), QStringLiteral("nope"), folders.root() + QStringLiteral("/out/x.pdf")}},
                         Bad{{QStringLiteral("account-statement"), QStringLiteral("nope"), folders.root() + QStringLiteral("/out/x.pdf")}},
                         Bad{{QStringLiteral("stock-transfer"), QStringLiteral("nope"), folders.root() + QStringLiteral("/out/x.pdf")}},
                         Bad{{QStringLiteral("gstr9"), folders.root() + QStringLiteral("/out/x.pdf")}},
                         Bad{{QStringLiteral("party-list")}}}) {
        SCOPED_TRACE(b.args.join(QLatin1Char(' ')).toStdString());
        // These commands are expected to fail, so the exit code is taken from run and compared
        // here. The cases share one output path, and no case may create it.
        const Run bad = run(a, QStringList{QStringLiteral("export-pdf")} + b.args);
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_FALSE(QFile::exists(folders.root() + QStringLiteral("/out/x.pdf")));
    }
}

// With --print the PDF also goes to the default printer: the job's bytes are the file's.
TEST_F(ExportPdfDevices, PrintGoesToTheDefaultPrinter)
{
    CupsScheduler cups;
    // start returns an empty string on success and otherwise the reason, which becomes the skip
    // message on machines where the scheduler can't run.
    if (const QString why = cups.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(cups.addRawQueue(QStringLiteral("Office")), QString());
    // The export names no printer, so the queue has to be made the default before the command
    // runs.
    ASSERT_TRUE(cups.admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Office")}));
    ok(a, {QStringLiteral("pull-reference")});
    ok(a, {QStringLiteral("pull")});
    ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")});
    const QString file = folders.root() + QStringLiteral("/out/parties.pdf");
    const Json r = ok(a, {QStringLiteral("export-pdf"), QStringLiteral("party-list"), file, QStringLiteral("--print")});
    ASSERT_TRUE(r.contains("job")) << r.dump();
    // Printing goes on after the command has returned, so the test waits for the job by the number
    // in the answer.
    const QByteArray job = cups.waitForJob(r["job"].get<int>());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(job.startsWith("%PDF"));
    // A raw queue passes data on without filtering, which is why the job can be compared byte for
    // byte with the file.
    EXPECT_EQ(job, f.readAll());
}
