#include "frame_fixture.h"

#include "repositories/company_repository.h"
#include "report_command.h"
#include "services/reports/generic_report_file_writer.h"
#include "support/driver_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <stdexcept>

using frame_test::at;
using Json = nlohmann::ordered_json;
using report_runner::ReportArgs;
using report_runner::ReportResult;

namespace {

const QDate kToday(2026, 1, 15);

// What the command handed to the test's runner.
std::shared_ptr<std::optional<ReportArgs>>& lastArgs()
{
    static auto args = std::make_shared<std::optional<ReportArgs>>();
    return args;
}

reports::ReportDocument fakeDocument(const ReportArgs& args)
{
    reports::ReportDocument d;
    d.type = args.type;
    d.title = QStringLiteral("Test Report");
    d.stem = QStringLiteral("test_report_");
    d.from = args.period ? args.period->from : std::nullopt;
    d.to = args.period ? args.period->to : std::nullopt;
    reports::ReportTable t;
    t.columns = {{QStringLiteral("Party"), reports::ColumnKind::text}, {QStringLiteral("Amount"), reports::ColumnKind::amount}};
    t.rows = {{QStringLiteral("Mehta & Sons, Pune"), 1180.0}, {QStringLiteral("=cmd"), -20.5}};
    t.totals = {QStringLiteral("Total"), 1159.5};
    d.tables = {t};
    return d;
}

// A runner as a report area registers one: it loads through its holders and answers JSON and
// the document. This one answers what it was given.
QCoro::Task<ReportResult> fakeRunner(ReportArgs args)
{
    *lastArgs() = args;
    ReportResult r;
    if (args.search && *args.search == QLatin1String("throw"))
        throw std::runtime_error("the database is locked");
    r.ok = true;
    r.json["ok"] = false; // a runner's own "ok" does not override the command's
    r.json["period"] = report_runner::periodJson(args.period);
    r.json["rows"] = Json::array({Json{{"party", "Mehta & Sons, Pune"}, {"amount", 1180.0}}, Json{{"party", "=cmd"}, {"amount", -20.5}}});
    r.json["totals"] = Json{{"amount", 1159.5}};
    r.document = fakeDocument(args);
    co_return r;
}

QCoro::Task<ReportResult> refusingRunner(ReportArgs)
{
    ReportResult r;
    r.ok = false;
    r.error = QStringLiteral("You do not have permission for this action");
    co_return r;
}

class ReportCommandTest : public frame_test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        report_runner::registerRunner(ReportType::gstr3b, fakeRunner);
        report_runner::registerRunner(ReportType::gstr2b, refusingRunner);
        lastArgs()->reset();
    }

    report_runner::CommandOutput run(const QStringList& arguments) { return wait(report_runner::runCommand(arguments, kToday)); }
};

struct ArgsCase {
    const char* title;
    QStringList arguments;
    int exitCode;
    std::optional<reports::ReportPeriod> period; // what the runner got (exit 0)
    const char* error;                          // the error's start (exit 1 and 2)
};

void PrintTo(const ArgsCase& c, std::ostream* os)
{
    *os << c.title;
}

class ReportArgumentsTest : public ReportCommandTest, public ::testing::WithParamInterface<ArgsCase> {};

const QString kRefused = QStringLiteral("The start date is after the end date. Choose a start date on or before the end date.");

} // namespace

TEST_P(ReportArgumentsTest, ThePeriodComesFromOneOptionAndBadInputIsRefused)
{
    const ArgsCase& c = GetParam();
    const report_runner::CommandOutput out = run(c.arguments);
    ASSERT_EQ(out.exitCode, c.exitCode) << out.output.toStdString();
    ASSERT_TRUE(out.json.is_object()) << out.output.toStdString();
    EXPECT_EQ(out.output, QByteArray::fromStdString(out.json.dump() + "\n")) << "one JSON line";
    if (c.exitCode == 0) {
        ASSERT_TRUE(lastArgs()->has_value());
        EXPECT_EQ((*lastArgs())->period, c.period);
        EXPECT_EQ(out.json["period"], report_runner::periodJson(c.period));
        return;
    }
    EXPECT_FALSE(lastArgs()->has_value()) << "the runner is not called";
    EXPECT_EQ(out.json.value("ok", true), false);
    const QString error = QString::fromStdString(out.json.value("error", std::string()));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Periods, ReportArgumentsTest,
    ::testing::Values(
        ArgsCase{"no period option: the report's own default", {"gstr3b"}, 0, std::nullopt, ""},
        ArgsCase{"a preset on the given day", {"gstr3b", "--preset", "This Week"}, 0,
                 reports::ReportPeriod{at(2026, 1, 12), at(2026, 1, 18, 23, 59, 59)}, ""},
        ArgsCase{"a preset in any letter case", {"gstr3b", "--preset", "this financial year"}, 0,
                 reports::ReportPeriod{at(2025, 4, 1), at(2026, 3, 31, 23, 59, 59)}, ""},
        ArgsCase{"from and to", {"gstr3b", "--from", "2026-04-01", "--to", "2026-04-30"}, 0,
                 reports::ReportPeriod{at(2026, 4, 1), at(2026, 4, 30, 23, 59, 59)}, ""},
        ArgsCase{"from alone leaves the end open", {"gstr3b", "--from", "2026-04-01"}, 0, reports::ReportPeriod{at(2026, 4, 1), std::nullopt}, ""},
        ArgsCase{"Custom with dates", {"gstr3b", "--preset", "Custom", "--from", "2026-04-01", "--to", "2026-04-03"}, 0,
                 reports::ReportPeriod{at(2026, 4, 1), at(2026, 4, 3, 23, 59, 59)}, ""},
        ArgsCase{"a day", {"gstr3b", "--day", "2024-02-29"}, 0, reports::ReportPeriod{at(2024, 2, 29), at(2024, 2, 29, 23, 59, 59)}, ""},
        ArgsCase{"months", {"gstr3b", "--months", "2026-04..2026-06"}, 0, reports::ReportPeriod{at(2026, 4, 1), at(2026, 6, 30, 23, 59, 59)}, ""},
        ArgsCase{"a day that does not exist", {"gstr3b", "--day", "2026-02-29"}, 2, std::nullopt, "--day needs a date"},
        ArgsCase{"reversed months", {"gstr3b", "--months", "2026-06..2026-04"}, 1, std::nullopt, "The start date is after the end date."},
        ArgsCase{"start after end", {"gstr3b", "--from", "2026-05-01", "--to", "2026-04-01"}, 1, std::nullopt, "The start date is after the end date."},
        ArgsCase{"an unknown preset", {"gstr3b", "--preset", "Next Year"}, 2, std::nullopt, "There is no period called “Next Year”."},
        ArgsCase{"a preset with dates", {"gstr3b", "--preset", "Today", "--from", "2026-04-01"}, 2, std::nullopt, "--from and --to go with"},
        ArgsCase{"Custom without dates", {"gstr3b", "--preset", "Custom"}, 2, std::nullopt, "--preset Custom needs"},
        ArgsCase{"a day with an end", {"gstr3b", "--day", "2026-04-01", "--to", "2026-04-02"}, 2, std::nullopt, "--day excludes"},
        ArgsCase{"a date with a time", {"gstr3b", "--from", "2026-04-01T10:00"}, 2, std::nullopt, "--from needs a date"},
        ArgsCase{"months with a day format", {"gstr3b", "--months", "2026-04-01..2026-05-01"}, 2, std::nullopt, "--months needs"},
        ArgsCase{"a payment mode out of range", {"gstr3b", "--payment-mode", "5"}, 2, std::nullopt, "--payment-mode must be"},
        ArgsCase{"a party type out of range", {"gstr3b", "--party-type", "0"}, 2, std::nullopt, "--party-type must be"},
        ArgsCase{"an empty party id", {"gstr3b", "--party", " "}, 2, std::nullopt, "--party needs a value"},
        ArgsCase{"an unknown report type", {"gstr4"}, 2, std::nullopt, "Unknown report type: gstr4"},
        ArgsCase{"a report type in the wrong case", {"GSTR1"}, 2, std::nullopt, "Unknown report type: GSTR1"},
        ArgsCase{"no report type", {}, 2, std::nullopt, "report needs a report type"},
        ArgsCase{"two report types", {"gstr3b", "gstr1"}, 2, std::nullopt, "report takes one report type"},
        ArgsCase{"an unknown option", {"gstr3b", "--colour", "red"}, 2, std::nullopt, "Unknown option"},
        ArgsCase{"an unknown format", {"gstr3b", "--format", "xml"}, 2, std::nullopt, "--format must be json or csv"}));

TEST_F(ReportCommandTest, EveryFilterReachesTheRunnerAsGiven)
{
    const report_runner::CommandOutput out =
        run({"gstr3b", "--party-type", "2", "--payment-mode", "1", "--party", "p-1", "--item", "i-1", "--category", "Indirect",
             "--terminal", "t-1", "--search", "50%_off", "--hide-inactive", "--preset", "Yesterday"});
    ASSERT_EQ(out.exitCode, 0) << out.output.toStdString();
    ASSERT_TRUE(lastArgs()->has_value());
    const ReportArgs& a = **lastArgs();
    EXPECT_EQ(a.type, ReportType::gstr3b);
    EXPECT_EQ(a.partyType, QStringLiteral("2"));
    EXPECT_EQ(a.paymentMode, QStringLiteral("1"));
    EXPECT_EQ(a.party, QStringLiteral("p-1"));
    EXPECT_EQ(a.item, QStringLiteral("i-1"));
    EXPECT_EQ(a.category, QStringLiteral("Indirect"));
    EXPECT_EQ(a.terminal, QStringLiteral("t-1"));
    EXPECT_EQ(a.search, QStringLiteral("50%_off"));
    EXPECT_TRUE(a.hideInactive);
    EXPECT_EQ(a.preset, QStringLiteral("Yesterday"));
    EXPECT_EQ(a.period, (reports::ReportPeriod{at(2026, 1, 14), at(2026, 1, 14, 23, 59, 59)}));
    EXPECT_FALSE(a.from || a.to || a.day || a.months);
}

TEST_F(ReportCommandTest, TheJsonCarriesTheRunnersRowsAfterTheTypeAndPeriod)
{
    const report_runner::CommandOutput out = run({"gstr3b", "--from", "2026-04-01", "--to", "2026-04-30"});
    ASSERT_EQ(out.exitCode, 0);
    const Json expected = Json::parse(R"({"ok":true,"type":"gstr3b","period":{"from":"2026-04-01T00:00:00","to":"2026-04-30T23:59:59"},)"
                                      R"("rows":[{"party":"Mehta & Sons, Pune","amount":1180.0},{"party":"=cmd","amount":-20.5}],)"
                                      R"("totals":{"amount":1159.5}})");
    EXPECT_EQ(out.json, expected) << out.json.dump();
    EXPECT_EQ(out.output.left(40), QByteArray(R"({"ok":true,"type":"gstr3b","period":{"fr)"));
}

TEST_F(ReportCommandTest, CsvIsTheReportFileWritersBytesOfTheRunnersDocument)
{
    CompanyModel company{.id = QStringLiteral("c1"), .businessName = QStringLiteral("Shree Ganesh Traders"),
                         .gstin = QStringLiteral("24ABCDE1234F1Z5"), .updatedAt = at(2026, 1, 1)};
    getIt().get<CompanyRepository>()->insertCompany(company);
    SessionManager::saveSession(QStringLiteral("token"), QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("Shree Ganesh Traders"));

    const report_runner::CommandOutput out = run({"gstr3b", "--day", "2026-04-02", "--format", "csv"});
    ASSERT_EQ(out.exitCode, 0) << out.output.toStdString();
    EXPECT_TRUE(out.json.is_null());
    ASSERT_TRUE(lastArgs()->has_value());
    const QByteArray expected = reports::GenericReportFileWriter().render(*getIt().get<CompanyRepository>()->getCompanyById(QStringLiteral("c1")),
                                                                          fakeDocument(**lastArgs()), reports::ReportFileFormat::csv);
    EXPECT_EQ(out.output, expected);
    EXPECT_TRUE(out.output.startsWith("\xEF\xBB\xBFShree Ganesh Traders\r\nGSTIN: 24ABCDE1234F1Z5\r\n")) << out.output.toStdString();
    const QString text = QString::fromUtf8(out.output);
    EXPECT_TRUE(text.contains(QStringLiteral("Date: 02/04/2026\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Mehta & Sons, Pune\",1180.00\r\n'=cmd,-20.50\r\nTotal,1159.50\r\n"))) << text.toStdString();
}

// "--export csv|xlsx FILE" writes the report's file through the registry's writer and prints
// where it went, its rows and the runner's totals; a wrong format or a missing file is a wrong
// invocation and writes nothing.
TEST_F(ReportCommandTest, ExportWritesTheReportsFileAndSaysWhere)
{
    const QString folder = QDir(folders.root()).filePath(QStringLiteral("out"));
    for (const char* format : {"csv", "xlsx"}) {
        SCOPED_TRACE(format);
        const QString file = QDir(folder).filePath(QStringLiteral("april.") + QString::fromLatin1(format));
        const report_runner::CommandOutput out =
            run({QStringLiteral("gstr3b"), QStringLiteral("--day"), QStringLiteral("2026-04-02"), QStringLiteral("--export"),
                 QString::fromLatin1(format), file});
        ASSERT_EQ(out.exitCode, 0) << out.output.toStdString();
        EXPECT_EQ(out.json, Json::parse(R"({"ok":true,"file":")" + QFileInfo(file).absoluteFilePath().toStdString()
                                        + R"(","rows":2,"totals":{"amount":1159.5}})"));
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_TRUE(std::string_view(format) == "csv" ? bytes.startsWith("\xEF\xBB\xBF") : bytes.startsWith("PK")) << "a real file";
    }
    struct Wrong {
        QStringList tail;
        const char* message;
    };
    for (const Wrong& w : {Wrong{{QStringLiteral("--export"), QStringLiteral("ods"), QStringLiteral("x.ods")}, "--export must be pdf, csv or xlsx"},
                           Wrong{{QStringLiteral("--export"), QStringLiteral("csv")}, "--export needs pdf, csv or xlsx and the file"},
                           Wrong{{QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--search")}, "Missing value after '--search'"}}) {
        const report_runner::CommandOutput out = run(QStringList{QStringLiteral("gstr3b"), QStringLiteral("--day"), QStringLiteral("2026-04-02")} + w.tail);
        EXPECT_EQ(out.exitCode, 2) << out.output.toStdString();
        EXPECT_NE(out.output.indexOf(w.message), -1) << out.output.toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST_F(ReportCommandTest, ARunnersRefusalOrFailureEndsWithExitOne)
{
    const report_runner::CommandOutput refused = run({"gstr2b", "--preset", "Today"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.json, (Json{{"ok", false}, {"error", "You do not have permission for this action"}}));

    const report_runner::CommandOutput failed = run({"gstr3b", "--search", "throw"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.json, (Json{{"ok", false}, {"error", "the database is locked"}}));

    const report_runner::CommandOutput refusedCsv = run({"gstr2b", "--format", "csv"});
    EXPECT_EQ(refusedCsv.exitCode, 1) << "a refusal is JSON also when CSV was asked for";
    EXPECT_EQ(refusedCsv.json.value("error", std::string()), "You do not have permission for this action");
}

namespace {

// The built driver as a process of its own, in a folder of its own.
class ReportDriverTest : public frame_test::FrameTest {
protected:
    using Run = test_support::DriverRun;

    Run runDriver(const QStringList& command)
    {
        return test_support::runDriver(QStringList{QStringLiteral("--folder"), folders.root() + QStringLiteral("/device")} + command);
    }
};

} // namespace

// The command through the real driver: options reach it past the driver's own parser, exit codes
// and the one JSON line on standard output.
TEST_F(ReportDriverTest, TheDriverRunsTheReportCommand)
{
    struct DriverCase {
        QStringList command;
        int exitCode;
        const char* error;
    };
    const DriverCase cases[] = {
        {{"report", "gstr1", "--from", "2026-05-01", "--to", "2026-04-01"}, 1, "The start date is after the end date."},
        {{"report", "gstr1", "--preset", "Next Year"}, 2, "There is no period called “Next Year”."},
        {{"report", "noSuchReport"}, 2, "Unknown report type: noSuchReport"},
        {{"report", "gstr2b", "--preset", "This Month"}, 2, "No runner for the report gstr2b"},
        {{"report", "gstr1", "--format", "pdf"}, 2, "--format must be json or csv"},
        {{"list-parties", "--preset", "Today"}, 2, "the report options go with the report command only"},
    };
    for (const DriverCase& c : cases) {
        const Run r = runDriver(c.command);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.command.join(QLatin1Char(' ')).toStdString() << "\n" << r.errors.right(2000).toStdString();
        ASSERT_TRUE(r.json.is_object()) << c.command.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.json.value("ok", true), false);
        EXPECT_TRUE(QString::fromStdString(r.json.value("error", std::string())).startsWith(QString::fromUtf8(c.error)))
            << c.command.join(QLatin1Char(' ')).toStdString() << ": " << r.json.dump();
    }
}
