// The loads of the four point-of-sale report holders: the right, the session's company, the
// latest request, failures and bad input.
#include "pos_report_driven.h"

#include <QCoroTimer>
#include <QTimer>

#include <chrono>

using namespace pos_report_test;

namespace {

enum Kind { Initial, Loading, Loaded, Error };

// Reads of the report tables among `statements`.
int reportReads(const QStringList& statements)
{
    int n = 0;
    for (const QString& s : statements)
        for (const char* table : {"FROM sales", "JOIN sale_items", "FROM accounts", "account_transactions", "pos_terminals"})
            if (s.contains(QLatin1String(table))) {
                ++n;
                break;
            }
    return n;
}

// A writer that keeps what it was given and saves nothing.
class NullWriter : public reports::ReportFileWriter {
public:
    QCoro::Task<reports::ReportFileOutcome> write(CompanyModel, reports::ReportDocument, reports::ReportFileFormat, bool) override
    {
        ++writes;
        co_return reports::ReportFileOutcome{reports::ReportFileOutcome::Status::saved, QStringLiteral("/tmp/saved")};
    }
    QByteArray render(const CompanyModel&, const reports::ReportDocument&, reports::ReportFileFormat) override { return {}; }
    int writes = 0;
};

} // namespace

class PosReportHolderTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        writer = std::make_shared<NullWriter>();
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([w = writer] { return w; });
    }
    std::shared_ptr<NullWriter> writer;
};

// Each load and export asks for the point-of-sale reports' key or the key of every report; without
// either the holder shows the refusal and reads nothing, and no file is written.
TEST_F(PosReportHolderTest, TheRightDecidesEveryLoadAndExport)
{
    struct Case {
        const char* name;
        bool owner;
        QStringList granted;
        bool allowed;
    } cases[] = {
        {"the owner", true, {}, true},
        {"staff with the point-of-sale reports", false, {QStringLiteral("pos_reports")}, true},
        {"staff with the key in capitals", false, {QStringLiteral("POS_REPORTS")}, true},
        {"staff with every report", false, {QStringLiteral("reports")}, true},
        {"staff with the sales report only", false, {QStringLiteral("sales_report"), QStringLiteral("pos")}, false},
        {"staff without reports", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signInAs(c.owner, c.granted);
        for (DrivenReport& r : allPosReports()) {
            SCOPED_TRACE(r.name);
            ui.clear();
            writer->writes = 0;
            const QStringList statements = selectsOf([&] { r.updateDate(at(QTime(12, 0))); });
            r.exportReport({});
            if (c.allowed) {
                EXPECT_EQ(r.kind(), Loaded) << r.message().toStdString();
                EXPECT_EQ(writer->writes, 1);
                EXPECT_EQ(ui.errors, QStringList());
            } else {
                EXPECT_EQ(r.kind(), Error);
                EXPECT_EQ(r.message(), reports::refusedText());
                EXPECT_EQ(reportReads(statements), 0) << statements.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(writer->writes, 0);
                EXPECT_EQ(ui.errors, QStringList{reports::refusedText()});
            }
        }
    }
}

// Without a company in the session each holder says so in its own words and reads nothing.
TEST_F(PosReportHolderTest, NoCompanyIsSaidAndNothingIsRead)
{
    SessionManager::setCompanyId(QString());
    for (DrivenReport& r : allPosReports()) {
        SCOPED_TRACE(r.name);
        std::vector<int> seen;
        QObject::connect(r.holder.get(), &CubitBase::changed, [&] { seen.push_back(r.kind()); });
        const QStringList statements = selectsOf([&] { r.updateDate(at(QTime(12, 0))); });
        EXPECT_EQ(seen, (std::vector<int>{Loading, Error}));
        EXPECT_EQ(r.message(), r.noCompanyText);
        EXPECT_EQ(reportReads(statements), 0) << statements.join(QLatin1Char('\n')).toStdString();
    }
}

// A load overtaken by a later one (here a day picked while the first load shows its loading state)
// publishes nothing more: the screen ends with the later day's report.
TEST_F(PosReportHolderTest, TheLatestRequestWins)
{
    for (DrivenReport& r : allPosReports()) {
        SCOPED_TRACE(r.name);
        std::vector<std::pair<int, QDate>> seen;
        bool picked = false;
        QObject::connect(r.holder.get(), &CubitBase::changed, [&] {
            seen.emplace_back(r.kind(), r.loadedDay());
            if (r.kind() == Loading && !picked) {
                picked = true;
                r.updateDate(at(QTime(10, 0), 1));
            }
        });
        r.updateDate(at(QTime(10, 0)));
        EXPECT_EQ(seen, (std::vector<std::pair<int, QDate>>{{Loading, QDate()}, {Loaded, kDay.addDays(1)}}));
        EXPECT_EQ(r.loadedDay(), kDay.addDays(1));
    }
}

// The same when the earlier load's right is answered only after a later load has finished.
TEST_F(PosReportHolderTest, ALoadWhoseRightAnswersLateIsOvertaken)
{
    for (DrivenReport& r : allPosReports()) {
        SCOPED_TRACE(r.name);
        int calls = 0;
        reports::setRightCheckForTests([&calls](ModuleKey) -> QCoro::Task<bool> {
            if (++calls > 1)
                co_return true;
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(std::chrono::milliseconds(50));
            co_await timer;
            co_return true;
        });
        std::vector<std::pair<int, QDate>> seen;
        QObject::connect(r.holder.get(), &CubitBase::changed, [&] { seen.emplace_back(r.kind(), r.loadedDay()); });
        auto first = r.startDate(at(QTime(10, 0)));
        auto second = r.startDate(at(QTime(10, 0), 1));
        waitForTask(std::move(second));
        waitForTask(std::move(first));
        reports::setRightCheckForTests({});
        EXPECT_EQ(seen, (std::vector<std::pair<int, QDate>>{{Loading, QDate()}, {Loaded, kDay.addDays(1)}}));
    }
}

// A read that fails shows the failure with the holder's own words, never an empty report.
TEST_F(PosReportHolderTest, AFailedReadIsShown)
{
    for (DrivenReport& r : allPosReports()) {
        SCOPED_TRACE(r.name);
        database->customStatement(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(r.readsTable), {}, {r.readsTable});
        r.updateDate(at(QTime(12, 0)));
        database->customStatement(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(r.readsTable), {}, {r.readsTable});
        EXPECT_EQ(r.kind(), Error);
        EXPECT_TRUE(r.message().startsWith(r.failurePrefix)) << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(r.readsTable)) << r.message().toStdString();
        r.updateDate(at(QTime(12, 0)));
        EXPECT_EQ(r.kind(), Loaded) << r.message().toStdString();
    }
}

// An invalid day is refused with a clear message before anything is read.
TEST_F(PosReportHolderTest, AnInvalidDayIsRefused)
{
    for (DrivenReport& r : allPosReports()) {
        SCOPED_TRACE(r.name);
        const QStringList statements = selectsOf([&] { r.updateDate(QDateTime()); });
        EXPECT_EQ(r.kind(), Error);
        EXPECT_EQ(r.message(), QStringLiteral("Choose a valid report day."));
        EXPECT_EQ(reportReads(statements), 0);
    }
}

// The day and counter chosen stay with the holder; each load publishes the day it was made for.
TEST_F(PosReportHolderTest, ChoicesStayAcrossLoads)
{
    auto holder = getIt().create<CounterWiseSalesReportCubit>();
    EXPECT_TRUE(std::holds_alternative<CounterWiseSalesReportInitial>(holder->state()));
    EXPECT_LE(holder->selectedDate().secsTo(QDateTime::currentDateTime()), 5);
    EXPECT_FALSE(holder->selectedTerminalId());
    waitForTask(holder->updateTerminal(QStringLiteral("T2")));
    waitForTask(holder->updateDate(at(QTime(9, 0))));
    EXPECT_EQ(holder->selectedTerminalId(), QStringLiteral("T2"));
    waitForTask(holder->fetchCounterWiseSalesReport());
    const auto* loaded = std::get_if<CounterWiseSalesReportLoaded>(&holder->state());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->date, kDay);
    EXPECT_EQ(loaded->terminalId, QStringLiteral("T2"));
    ASSERT_EQ(loaded->data.size(), 1u);
    EXPECT_EQ(loaded->data[0].value("counterName").toString(), QStringLiteral("Counter 2"));
}
