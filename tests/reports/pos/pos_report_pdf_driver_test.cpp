// The report command's --export pdf through the built device driver on the stored file (the
// report's own PDF design written to the file, its pages, rows and totals printed, --print sending
// it to the default queue of a private CUPS scheduler), and report-pdf from JSON inputs.
#include "pos_report_driven.h"

#include "cubit/reports/report_support.h"
#include "printing/cups_scheduler.h"
#include "support/driver_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <nlohmann/json.hpp>

using namespace pos_report_test;

namespace {

using Json = nlohmann::ordered_json;

// What one run of the driver leaves behind. The members are filled by position in driver(), so
// their order matters. The -1 stands until a run fills it in and matches none of the exit codes
// the tests expect (0, 1 and 2).
struct DriverOutput {
    int exitCode = -1;
    Json json;
    QString errors;
};

// Runs a command line tool and returns only its standard output, waiting at most 30 seconds. The
// result of the wait is not looked at: a tool that is not installed or prints nothing yields an
// empty string, and the callers' text checks then fail with that empty output.
QString pdfTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PosReportPdfDriverTest : public PosReportTest {
protected:
    // The built driver on this test's folder (the same encrypted file), signed in as user-1.
    DriverOutput driver(const QStringList& command)
    {
        // The session arguments come first and the command follows, so a test passes only the
        // command's own words.
        const auto run = test_support::runDriver(test_support::offlineSession(folders.root(), QStringLiteral("tok"), kCompany, kUser) + command);
        return {run.exitCode, run.json, run.errors};
    }
    // Paths lie in the test's own folder, the same root the driver is run on.
    QString out(const QString& name) const { return QDir(folders.root()).filePath(name); }
};

} // namespace

// Each day report written as its designed PDF: the file, its page count as pdfinfo reads it, the
// rows and totals of the report, the design's texts in the file.
TEST_F(PosReportPdfDriverTest, ExportWritesTheDesignedPdf)
{
    // The totals differ in their keys from report to report, so each case brings its own check
    // instead of one expected number.
    struct Case {
        const char* type;
        int rows;
        QStringList texts;
        std::function<void(const Json&)> totals;
    };
    // The texts are matched as the PDF prints them, while the totals are matched as numbers from
    // the driver's JSON. The daily summary's gross sales, for example, must appear as ₹1,800.00 on
    // the page and as 1800.0 in the JSON.
    const std::vector<Case> cases = {
        {"counterWiseSales", 3, {"Counter Wise Sales Report", "Date: 15/04/2026", "Total Collection", "Final Collection", "Meena"},
         [](const Json& t) { EXPECT_EQ(t["totalBills"], 4); }},
        {"taxSummaryReport", 4, {"Tax Summary Report", "Total Tax Collected", "POS-1", "18.0%"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["taxAmountCollected"].get<double>(), 100.0); }},
        {"paymentModeReport", 7, {"Payment Mode Report", "Net Amount", "₹1,682.00"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["net"].get<double>(), 1682.0); }},
        {"dailySalesSummary", 1, {"POS Daily Sales Report", "Gross Sales", "₹1,800.00", "Opening", "₹1,750.00"},
         [](const Json& t) { EXPECT_DOUBLE_EQ(t["grossSales"].get<double>(), 1800.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString file = out(QString::fromLatin1(c.type) + QStringLiteral(".pdf"));
        // The day goes in as 2026-04-15 and is looked for on the page as 15/04/2026.
        const DriverOutput r = driver({QStringLiteral("report"), QString::fromLatin1(c.type), QStringLiteral("--day"), QStringLiteral("2026-04-15"),
                              QStringLiteral("--export"), QStringLiteral("pdf"), file});
        // An assertion, because the lines below read keys and a file that a failed run need not
        // have. It ends the whole test, so the cases after a failing one do not run. Only the last
        // 3000 characters of the error output are shown.
        ASSERT_EQ(r.exitCode, 0) << r.json.dump() << "\n" << r.errors.right(3000).toStdString();
        // The fallback is the opposite of the expected value, so an answer without "ok" fails the
        // check. The refusal tests use true as the fallback for the same reason.
        EXPECT_EQ(r.json.value("ok", false), true);
        EXPECT_EQ(r.json["file"], QFileInfo(file).absoluteFilePath().toStdString());
        EXPECT_EQ(r.json["rows"], c.rows);
        ASSERT_TRUE(QFileInfo::exists(file));
        const QString info = pdfTool(QStringLiteral("pdfinfo"), {file});
        // The run of spaces copies pdfinfo's column padding and has to match it exactly.
        EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1").arg(r.json["pages"].get<int>()))) << info.toStdString();
        // With -layout the text keeps its place on the page, so the words of a table row stay on
        // one line. The final "-" sends the text to standard output, the only stream pdfTool
        // returns.
        const QString text = pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not in\n" << text.toStdString();
        // One match comes from a heading such as "Date: 15/04/2026", so a second has to come from
        // elsewhere. A date broken over two lines in a narrow cell would not be counted.
        EXPECT_GE(text.count(QStringLiteral("15/04/2026")), 2) << "the day's date whole in the table too\n" << text.toStdString();
        c.totals(r.json["totals"]);
    }
}

// Wrong invocations end with exit 2 and write nothing.
TEST_F(PosReportPdfDriverTest, WrongExportInvocationsAreRefused)
{
    const QString file = out(QStringLiteral("x.pdf"));
    // In order: a format that is not offered, --print with a format other than pdf, --export
    // without a file, --print without --export, and --format together with --export.
    for (const QStringList& args : {QStringList{"report", "taxSummaryReport", "--day", "2026-04-15", "--export", "ods", file},
                                    QStringList{"report", "taxSummaryReport", "--day", "2026-04-15", "--export", "xlsx", file, "--print"},
                                    QStringList{"report", "taxSummaryReport", "--day", "2026-04-15", "--export", "pdf"},
                                    QStringList{"report", "taxSummaryReport", "--day", "2026-04-15", "--print"},
                                    QStringList{"report", "taxSummaryReport", "--day", "2026-04-15", "--format", "csv", "--export", "pdf", file}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const DriverOutput r = driver(args);
        // Exit code 2 stands for a command that was put wrongly. A well-formed command that fails
        // while running ends with 1, as the print test below expects.
        EXPECT_EQ(r.exitCode, 2) << r.json.dump();
        EXPECT_EQ(r.json.value("ok", true), false);
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

// --print hands the written PDF to the default queue; without a default queue the export fails
// with the print failure after the file is written.
TEST_F(PosReportPdfDriverTest, PrintSendsThePdfToTheDefaultQueue)
{
    CupsScheduler cups;
    // start() returns the reason it could not start, or an empty string on success. A machine
    // where the scheduler cannot run skips the test instead of failing it.
    const QString why = cups.start();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // The queue exists from here on but is not yet the default, which is the state the first
    // export needs.
    ASSERT_EQ(cups.addRawQueue(QStringLiteral("Office")), QString());

    const QString noDefault = out(QStringLiteral("no-default.pdf"));
    const DriverOutput refused = driver({QStringLiteral("report"), QStringLiteral("counterWiseSales"), QStringLiteral("--day"), QStringLiteral("2026-04-15"),
                                QStringLiteral("--export"), QStringLiteral("pdf"), noDefault, QStringLiteral("--print")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(QString::fromStdString(refused.json.value("error", std::string())).startsWith(QStringLiteral("Failed to print PDF: ")))
        << refused.json.dump();

    // lpadmin -d makes Office the default destination. This has to come after the refused run
    // above, which depends on there being no default.
    ASSERT_TRUE(cups.admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Office")}));
    const QString file = out(QStringLiteral("counters.pdf"));
    const DriverOutput r = driver({QStringLiteral("report"), QStringLiteral("counterWiseSales"), QStringLiteral("--day"), QStringLiteral("2026-04-15"),
                          QStringLiteral("--export"), QStringLiteral("pdf"), file, QStringLiteral("--print")});
    ASSERT_EQ(r.exitCode, 0) << r.json.dump() << "\n" << r.errors.right(3000).toStdString();
    EXPECT_EQ(r.json["printed"]["printer"], "Office");
    // The job number comes from the driver's own answer, so the bytes fetched belong to this
    // export and not to another job.
    const QByteArray job = cups.waitForJob(r.json["printed"]["job"].get<int>());
    EXPECT_TRUE(job.startsWith("%PDF")) << job.left(20).toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(job, written.readAll()) << "the queue gets the file as written";
}

namespace {

// The function returns void because ASSERT_TRUE leaves by a plain return. The file is closed when
// f goes out of scope, so the inputs are complete on disk before the driver is started.
void writeJson(const QString& path, const Json& json)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(json.dump()));
}

} // namespace

// report-pdf lays out the inputs given as JSON through the report's design: the file, its pages,
// the rows and the sums of their figures; bad inputs and a design failure end without a file.
TEST_F(PosReportPdfDriverTest, ReportPdfLaysOutTheGivenInputs)
{
    struct Case {
        const char* type;
        const char* inputs; // JSON
        // 0 means the PDF was written, 1 that the design failed on the values, and 2 that the
        // inputs or the report type were refused.
        int exitCode;
        int rows;
        QStringList texts;  // in the file when written
        QString errorStart; // of the message when refused
    };
    const char* summary = R"({"date": "2026-04-15", "summary": {"date": "2026-04-15", "totalBills": 5, "totalItemsSold": 10.5,
        "grossSales": 1800.0, "discounts": 50.0, "netSales": 1750.0, "taxAmount": 100.0, "returns": 118.0,
        "finalSalesTotal": 1750.0, "openingCash": 0.0, "closingCash": 1750.0}})";
    // Same as the summary above except that grossSales is text, so the expected failure can only
    // come from that figure.
    const char* badSummary = R"({"date": "2026-04-15", "summary": {"date": "2026-04-15", "totalBills": 5, "totalItemsSold": 10.5,
        "grossSales": "a lot", "discounts": 50.0, "netSales": 1750.0, "taxAmount": 100.0, "returns": 118.0,
        "finalSalesTotal": 1750.0, "openingCash": 0.0, "closingCash": 1750.0}})";
    // The order matters: the position of a case names its inputs file, and the end of the test
    // uses inputs-0.json and inputs-2.json again. In the first case 5 percent of 125000 is 6250,
    // which gives the refund of 131250, printed with Indian digit grouping as ₹1,31,250.00.
    const std::vector<Case> cases = {
        {"salesReturn",
         R"({"from": "2026-04-01", "to": "2026-04-30", "rows": [{"serialNo": 1, "returnDate": "2026-04-10", "partyName": "Ramesh Patel",
             "businessName": "Patel Stores", "returnNo": "SR/1", "originalInvoiceNo": "SB/4", "originalInvoiceDate": "2026-04-02",
             "itemName": "Rice", "quantity": 2, "amount": 125000, "gstPercent": 5, "refundAmount": 131250}]})",
         0, 1, {"Sale Return Report", "Duration: 01/04/2026 to 30/04/2026", "SR/1", "Patel Stores", "₹1,31,250.00", "Total Refund"}, {}},
        {"gstrRateReport",
         R"({"from": "2026-04-01", "to": "2026-04-30", "rows": [{"taxName": "GST@18.0%", "rate": 18, "saleTaxableAmount": 1000,
             "saleTax": 180, "invoiceNumbers": ["SB/1", "SB/2"]}]})",
         0, 1, {"GST Rate Report", "Duration: From 01/04/2026 to 30/04/2026", "SB/1, SB/2", "18.0%", "₹ 1000.00", "₹ 180.00"}, {}},
        {"dailySalesSummary", summary, 0, 1, {"POS Daily Sales Report", "Date: 15/04/2026", "₹1,800.00"}, {}},
        {"dailySalesSummary", badSummary, 1, 0, {},
         QStringLiteral("Failed to generate Daily Sales POS Report PDF: the daily sales summary's grossSales is not a number")},
        {"expenseTransactionReport", R"({"from": "2026-04-01", "rows": [{"totalAmount": "100"}]})", 2, 0, {},
         QStringLiteral("\"totalAmount\" must be a number")},
        // Every report with a PDF design reads JSON inputs now; one without a design still has none.
        {"gstr2b", R"({"rows": []})", 2, 0, {}, QStringLiteral("report-pdf has no JSON inputs for the report gstr2b")},
    };
    // Numbers the files, since dailySalesSummary occurs twice and the type alone would give two
    // cases the same names.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(n));
        const QString inputs = out(QStringLiteral("inputs-%1.json").arg(n));
        const QString file = out(QStringLiteral("report-%1.pdf").arg(n));
        ++n;
        // Parsing first means a mistyped literal throws here instead of passing for a refusal by
        // the driver.
        writeJson(inputs, Json::parse(c.inputs));
        const DriverOutput r = driver({QStringLiteral("report-pdf"), QString::fromLatin1(c.type), inputs, file});
        ASSERT_EQ(r.exitCode, c.exitCode) << r.json.dump() << "\n" << r.errors.right(3000).toStdString();
        // Checks both directions: a success must leave a file and a refusal must leave none.
        EXPECT_EQ(QFileInfo::exists(file), c.exitCode == 0);
        if (c.exitCode != 0) {
            EXPECT_EQ(r.json.value("ok", true), false);
            EXPECT_TRUE(QString::fromStdString(r.json.value("error", std::string())).startsWith(c.errorStart)) << r.json.dump();
            // A refused case has no rows, pages or file to compare.
            continue;
        }
        EXPECT_EQ(r.json["rows"], c.rows);
        EXPECT_EQ(r.json["file"], QFileInfo(file).absoluteFilePath().toStdString());
        const QString info = pdfTool(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1").arg(r.json["pages"].get<int>()))) << info.toStdString();
        const QString text = pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not in\n" << text.toStdString();
    }
    // The sums of the rows' figures.
    const DriverOutput sums = driver({QStringLiteral("report-pdf"), QStringLiteral("salesReturn"), out(QStringLiteral("inputs-0.json")),
                             out(QStringLiteral("again.pdf"))});
    // The inputs hold a single row, so the total equals that row's refund of 131250.
    EXPECT_DOUBLE_EQ(sums.json["totals"]["refundAmount"].get<double>(), 131250.0);

    // A staff role without the point-of-sale reports is refused, and nothing is written.
    signInAs(false, {QStringLiteral("sales_report")});
    const QString refusedFile = out(QStringLiteral("refused.pdf"));
    // These inputs produced a PDF in the loop above, so the changed sign-in is what makes the
    // difference here.
    const DriverOutput refused = driver({QStringLiteral("report-pdf"), QStringLiteral("dailySalesSummary"), out(QStringLiteral("inputs-2.json")), refusedFile});
    // A missing right counts as a failed run, not as a wrong invocation, hence 1 and not 2.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(QString::fromStdString(refused.json.value("error", std::string())), reports::refusedText()) << refused.json.dump();
    EXPECT_FALSE(QFileInfo::exists(refusedFile));
}
