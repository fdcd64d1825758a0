// The load and export steps every report state holder shares: the latest load wins, refusals and
// failures reach the error state with their own texts, search text stays literal, and an export
// keeps saved, cancelled, failed and printed files apart.
#include "utils/startup_wait.h"
#include "cubit/reports/report_support.h"
#include "db/app_database.h"
#include "db/tables/companies_table.h"
#include "generated/app_localizations.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "platform/ui_host.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_export.h"
#include "session/session_manager.h"
#include "support/fixture_toast_recorder.h"
#include "reports/frame/frame_fixture.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

QCoro::Task<bool> answerLater(bool answer, std::chrono::milliseconds after)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(after);
    co_await timer;
    co_return answer;
}

QCoro::Task<bool> answerNow(bool answer)
{
    co_return answer;
}

using RecordingHost = test_support::ToastRecorder;

// A writer that answers what the test asks for and remembers what it was given.
class ScriptedWriter : public reports::ReportFileWriter {
public:
    QCoro::Task<reports::ReportFileOutcome> write(CompanyModel company, reports::ReportDocument document,
                                                  reports::ReportFileFormat format, bool temporary) override
    {
        companies << company.id.value_or(QString());
        titles << document.title;
        formats.push_back(format);
        temporaries.push_back(temporary);
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        co_return outcome;
    }
    QByteArray render(const CompanyModel&, const reports::ReportDocument&, reports::ReportFileFormat) override { return {}; }

    reports::ReportFileOutcome outcome;
    QString failure;
    QStringList companies;
    QStringList titles;
    std::vector<reports::ReportFileFormat> formats;
    std::vector<bool> temporaries;
};

// The report frame's registry over the real file, with a recording UI host and a scripted writer
// in place of the report files.
class ReportSupportTest : public frame_test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UiHost::install(&host);
        writer = std::make_shared<ScriptedWriter>();
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([w = writer] { return w; });
    }

    void TearDown() override
    {
        reports::setRightCheckForTests({});
        PdfRepository::setPrintHandler({});
        UiHost::install(nullptr);
        FrameTest::TearDown();
    }

    void storeCompany(const QString& id)
    {
        CompaniesCompanion c{.id = id, .businessName = QStringLiteral("Shree Traders"), .name = QStringLiteral("Asha"),
                             .updatedAt = QDateTime::currentDateTime()};
        database->insert(database->companies(), c);
        SessionManager::setCompanyId(id);
    }

    static std::optional<reports::ReportDocument> loadedReport()
    {
        reports::ReportDocument d;
        d.title = QStringLiteral("Day Book");
        d.stem = QStringLiteral("day_book_report_");
        return d;
    }

    RecordingHost host;
    std::shared_ptr<ScriptedWriter> writer;
};

// Steps that write what happened into `events`, tagged with the load's name.
reports::LoadSteps stepsFor(QStringList& events, const QString& name, std::function<void()> run = {})
{
    reports::LoadSteps steps;
    steps.section = ModuleKey::partyReport;
    steps.loading = [&events, name] { events << name + QStringLiteral(":loading"); };
    steps.failed = [&events, name](const QString& text) { events << name + QStringLiteral(":failed:") + text; };
    steps.run = run ? std::move(run) : [&events, name] { events << name + QStringLiteral(":loaded"); };
    steps.logTag = QStringLiteral("[Report] Test load");
    steps.errorPrefix = QStringLiteral("Failed to load: ");
    return steps;
}

TEST_F(ReportSupportTest, ALoadOvertakenWhileItsRightIsCheckedPublishesNothingMore)
{
    int calls = 0;
    reports::setRightCheckForTests([&calls](ModuleKey) {
        // The first load's right answers late; the second load's at once.
        return ++calls == 1 ? answerLater(true, 60ms) : answerNow(true);
    });
    QObject owner;
    reports::LoadSequence sequence;
    QStringList events;
    auto first = reports::runLoad(&owner, &sequence, stepsFor(events, QStringLiteral("first")));
    auto second = reports::runLoad(&owner, &sequence, stepsFor(events, QStringLiteral("second")));
    waitForTask(std::move(second));
    waitForTask(std::move(first));
    EXPECT_EQ(events, (QStringList{QStringLiteral("first:loading"), QStringLiteral("second:loading"), QStringLiteral("second:loaded")}));
}

TEST_F(ReportSupportTest, AHolderClosedWhileItsRightIsCheckedHearsNothingMore)
{
    reports::setRightCheckForTests([](ModuleKey) { return answerLater(true, 40ms); });
    auto owner = std::make_unique<QObject>();
    reports::LoadSequence sequence;
    QStringList events;
    auto load = reports::runLoad(owner.get(), &sequence, stepsFor(events, QStringLiteral("load")));
    owner.reset();
    waitForTask(std::move(load));
    EXPECT_EQ(events, QStringList{QStringLiteral("load:loading")});
}

TEST_F(ReportSupportTest, RefusalsAndFailuresReachTheErrorStateWithTheirOwnTexts)
{
    struct Case {
        const char* name;
        bool allowed;
        std::function<void()> run;
        QString expected;
    };
    const std::vector<Case> cases{
        {"no right: nothing is read", false, [] { throw std::logic_error("must not run"); },
         QStringLiteral("load:failed:") + reports::refusedText()},
        {"a refusal is shown as it stands", true, [] { throw reports::ReportRefusal(QStringLiteral("Company not found")); },
         QStringLiteral("load:failed:Company not found")},
        {"a database failure follows the prefix", true, [] { throw std::runtime_error("disk I/O error"); },
         QStringLiteral("load:failed:Failed to load: disk I/O error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool allowed = c.allowed;
        reports::setRightCheckForTests([allowed](ModuleKey) { return answerNow(allowed); });
        QObject owner;
        reports::LoadSequence sequence;
        QStringList events;
        waitForTask(reports::runLoad(&owner, &sequence, stepsFor(events, QStringLiteral("load"), c.run)));
        EXPECT_EQ(events, (QStringList{QStringLiteral("load:loading"), c.expected}));
    }
}

TEST_F(ReportSupportTest, TheSectionKeyOrTheAllReportsKeyOpensAReport)
{
    QList<ModuleKey> asked;
    for (const bool allReports : {true, false}) {
        asked.clear();
        reports::setRightCheckForTests([&asked, allReports](ModuleKey key) {
            asked << key;
            return answerNow(key == ModuleKey::reports ? allReports : true);
        });
        EXPECT_TRUE(waitForTask(reports::mayOpen(ModuleKey::gstReport)));
        const QList<ModuleKey> expected =
            allReports ? QList<ModuleKey>{ModuleKey::reports} : QList<ModuleKey>{ModuleKey::reports, ModuleKey::gstReport};
        EXPECT_EQ(asked, expected);
    }
}

TEST_F(ReportSupportTest, APeriodThatEndsBeforeItStartsIsRefused)
{
    const QDateTime may1(QDate(2026, 5, 1), QTime(0, 0));
    const QDateTime may31(QDate(2026, 5, 31), QTime(23, 59, 59));
    EXPECT_NO_THROW(reports::checkPeriod(may1, may31));
    EXPECT_NO_THROW(reports::checkPeriod(may1, may1));
    EXPECT_NO_THROW(reports::checkPeriod(std::nullopt, may31));
    EXPECT_NO_THROW(reports::checkPeriod(may1, std::nullopt));
    EXPECT_THROW(reports::checkPeriod(may31, may1), reports::ReportRefusal);
    EXPECT_THROW(reports::checkPeriod(QDateTime(), may31), reports::ReportRefusal);
    try {
        reports::checkPeriod(may31, may1);
    } catch (const reports::ReportRefusal& r) {
        EXPECT_EQ(r.message(), reports::periodRefusedText());
    }
}

TEST_F(ReportSupportTest, SearchTextMatchesLiterallyInTheDatabase)
{
    struct Case {
        QString search;
        QString value;
        bool matches;
    };
    const std::vector<Case> cases{
        {QStringLiteral("50%"), QStringLiteral("Rice 50% off"), true},
        {QStringLiteral("50%"), QStringLiteral("Rice 500 off"), false},
        {QStringLiteral("a_b"), QStringLiteral("xa_by"), true},
        {QStringLiteral("a_b"), QStringLiteral("xacby"), false},
        {QStringLiteral("c:\\bills"), QStringLiteral("saved in c:\\bills today"), true},
        {QStringLiteral("c:\\bills"), QStringLiteral("saved in c:bills today"), false},
        {QStringLiteral("ram"), QStringLiteral("Shri RAM Stores"), true},
        {QString(), QStringLiteral("anything"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString() + " in " + c.value.toStdString());
        const auto rows = database->customSelect(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\' AS m"),
                                                 {c.value, reports::likeContains(c.search)});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().readInt(QStringLiteral("m")) == 1, c.matches);
    }
}

TEST_F(ReportSupportTest, AnExportKeepsSavedCancelledFailedAndPrintedApart)
{
    reports::setRightCheckForTests([](ModuleKey) { return answerNow(true); });
    storeCompany(QStringLiteral("company-1"));
    QStringList printed;
    QString printFailure;
    PdfRepository::setPrintHandler([&printed, &printFailure](QString path) -> QCoro::Task<void> {
        printed << path;
        if (!printFailure.isEmpty())
            throw std::runtime_error(printFailure.toStdString());
        co_return;
    });
    const QString printFile = folders.temp() + QStringLiteral("/day_book_report_1.pdf");
    QDir().mkpath(folders.temp());
    QFile f(printFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();

    using Status = reports::ReportFileOutcome::Status;
    struct Case {
        const char* name;
        reports::ExportFlags flags;
        reports::ReportFileOutcome outcome;
        QString writerFailure;
        QString printFailure;
        QStringList successes;
        QStringList errors;
        QStringList printed;
    };
    const std::vector<Case> cases{
        {"saved: the report's toast with the path", {}, {Status::saved, QStringLiteral("/home/asha/day_book.pdf")}, {}, {},
         {QStringLiteral("PDF saved at /home/asha/day_book.pdf")}, {}, {}},
        {"cancelled: nothing", {}, {Status::cancelled, {}}, {}, {}, {}, {}, {}},
        {"failed: the prefix and the writer's text", {}, {}, QStringLiteral("Failed to generate Day Book PDF: disk full"), {}, {},
         {QStringLiteral("Failed to generate report: Failed to generate Day Book PDF: disk full")}, {}},
        {"printed: the print is awaited", {false, true, false}, {Status::temporary, printFile}, {}, {}, {}, {}, {printFile}},
        {"printing fails: shown", {false, true, false}, {Status::temporary, printFile}, {}, QStringLiteral("printer offline"), {},
         {QStringLiteral("Failed to generate report: Failed to print PDF: printer offline")}, {printFile}},
        {"a spreadsheet: the default toast", {false, false, true}, {Status::saved, QStringLiteral("/x/day_book.xlsx")}, {}, {},
         {reports::fileDownloadedText()}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.successes.clear();
        host.errors.clear();
        printed.clear();
        writer->outcome = c.outcome;
        writer->failure = c.writerFailure;
        printFailure = c.printFailure;
        reports::ExportTexts texts;
        texts.savedPdf = QStringLiteral("PDF saved at %1");
        texts.logTag = QStringLiteral("[Report] Test export");
        QObject owner;
        waitForTask(reports::runExport(&owner, ModuleKey::partyReport, &ReportSupportTest::loadedReport, c.flags, texts));
        EXPECT_EQ(host.successes, c.successes);
        EXPECT_EQ(host.errors, c.errors);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(writer->companies.back(), QStringLiteral("company-1"));
        EXPECT_EQ(writer->temporaries.back(), c.flags.prints());
    }
}

TEST_F(ReportSupportTest, AnExportStopsWithItsMessageBeforeWritingAnything)
{
    struct Case {
        const char* name;
        bool allowed;
        bool loaded;
        QString sessionCompany; // empty: none
        bool storeRow;
        QString noCompanyId;
        QStringList errors;
    };
    const std::vector<Case> cases{
        {"no right", false, true, QStringLiteral("c1"), true, QStringLiteral("Company information not found"), {reports::refusedText()}},
        {"not loaded", true, false, QStringLiteral("c1"), true, QStringLiteral("Company information not found"),
         {QStringLiteral("Nothing loaded")}},
        {"no company in the session", true, true, {}, false, QStringLiteral("Session data missing"), {QStringLiteral("Session data missing")}},
        {"no company, silent", true, true, {}, false, {}, {}},
        {"no company row", true, true, QStringLiteral("c-gone"), false, QStringLiteral("x"), {QStringLiteral("Company not found")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.errors.clear();
        SessionManager::clearSession();
        if (c.storeRow)
            database->customStatement(QStringLiteral("DELETE FROM companies"), {}, {QStringLiteral("companies")});
        if (c.storeRow)
            storeCompany(c.sessionCompany);
        else if (!c.sessionCompany.isEmpty())
            SessionManager::setCompanyId(c.sessionCompany);
        const bool allowed = c.allowed;
        reports::setRightCheckForTests([allowed](ModuleKey) { return answerNow(allowed); });
        reports::ExportTexts texts;
        texts.notLoaded = QStringLiteral("Nothing loaded");
        texts.noCompanyId = c.noCompanyId;
        texts.noCompanyRow = QStringLiteral("Company not found");
        const bool loaded = c.loaded;
        const std::size_t writes = writer->titles.size();
        QObject owner;
        waitForTask(reports::runExport(
            &owner, ModuleKey::partyReport,
            [loaded] { return loaded ? loadedReport() : std::optional<reports::ReportDocument>(); }, {}, texts));
        EXPECT_EQ(host.errors, c.errors);
        EXPECT_EQ(writer->titles.size(), writes);
    }
}

} // namespace
