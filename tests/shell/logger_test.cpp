#include "support/temp_app_folders.h"
#include "platform/logger/logger.h"
#include "platform/logger/stack_frames.h"

#include "shell_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

const QString kEsc = QString(QChar(27));

QString coloured(int colour, const QString& line)
{
    return kEsc + QStringLiteral("[38;5;%1m").arg(colour) + line + kEsc + QStringLiteral("[0m");
}

QString rule(const QString& corner, QChar fill)
{
    return corner + QString(119, fill);
}

// A logger with the program's configuration writing into `folder` on the day `today` gives.
std::unique_ptr<ConfiguredLogger> makeLogger(const QString& folder, std::function<QDate()> today)
{
    std::vector<std::unique_ptr<LogOutput>> outputs;
    outputs.push_back(std::make_unique<ConsoleLogOutput>());
    outputs.push_back(std::make_unique<LoggerFileOutput>(folder, std::move(today)));
    return std::make_unique<ConfiguredLogger>(LogLevel::Trace, PrettyLogFormatter(), std::move(outputs));
}

// Records the lines of every event; written from any thread.
class RecordingOutput final : public LogOutput {
public:
    struct Shared {
        std::mutex mutex;
        QStringList lines;
    };
    explicit RecordingOutput(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {
    }
    void output(LogLevel, const QStringList& lines) override
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->lines << lines;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

// Keeps the process's read of the line tables from beginning until let go (at the latest when it
// is destroyed, so that no test leaves the read waiting).
class HeldLineTableRead {
public:
    HeldLineTableRead()
    {
        holdLineTableReadForTests([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_released; });
        });
    }
    ~HeldLineTableRead()
    {
        release();
        // A gate the read never reached goes with this object.
        holdLineTableReadForTests({});
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
};

class LoggerTest : public AppFoldersTest {
protected:
    QDate day{2026, 3, 31};
    std::unique_ptr<ConfiguredLogger> logger = makeLogger(folders.appSupport(), [this] { return day; });

    QString fileFor(const QDate& d) const
    {
        return folders.appSupport() + QStringLiteral("/windows_orvane_pro_log_") + d.toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral(".txt");
    }
};

} // namespace

TEST_F(LoggerTest, ThreeLineErrorIsEightColouredLinesInTheDayFile)
{
    logger->error(QStringLiteral("first\nsecond\nthird"), std::nullopt,
                  QStringLiteral("#0      PartyCubit::save (party_cubit.cpp:10)\n#1      SaleCubit::post (sale_cubit.cpp:20)\n"
                                 "#2      main (main.cpp:3)"));
    const QString text = readText(fileFor(day));
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n')));
    const QStringList lines = text.left(text.size() - 1).split(QLatin1Char('\n'));
    const QStringList expected = {
        coloured(196, rule(QStringLiteral("┌"), QChar(0x2500))),
        coloured(196, QStringLiteral("│ #0   PartyCubit::save (party_cubit.cpp:10)")),
        coloured(196, QStringLiteral("│ #1   SaleCubit::post (sale_cubit.cpp:20)")),
        coloured(196, rule(QStringLiteral("├"), QChar(0x2504))),
        coloured(196, QStringLiteral("│ ⛔ first")),
        coloured(196, QStringLiteral("│ ⛔ second")),
        coloured(196, QStringLiteral("│ ⛔ third")),
        coloured(196, rule(QStringLiteral("└"), QChar(0x2500))),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral(R"(\d\d:\d\d)")))) << "no time of day in the file";
}

TEST_F(LoggerTest, ErrorObjectComesFirstAndAllowsEightStackLines)
{
    QStringList frames;
    for (int i = 0; i < 10; ++i)
        frames << QStringLiteral("#%1   frame%1 (f.cpp:%1)").arg(i);
    logger->fatal(QStringLiteral("boom"), QStringLiteral("disk full\nwhile saving"), frames.join(QLatin1Char('\n')));
    const QStringList lines = readText(fileFor(day)).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1 + 2 + 1 + 8 + 1 + 1 + 1);
    EXPECT_EQ(lines[1], coloured(199, QStringLiteral("│ disk full")));
    EXPECT_EQ(lines[2], coloured(199, QStringLiteral("│ while saving")));
    EXPECT_EQ(lines[3], coloured(199, rule(QStringLiteral("├"), QChar(0x2504))));
    EXPECT_EQ(lines[4], coloured(199, QStringLiteral("│ #0   frame0 (f.cpp:0)")));
    EXPECT_EQ(lines[11], coloured(199, QStringLiteral("│ #7   frame7 (f.cpp:7)")));
    EXPECT_EQ(lines[13], coloured(199, QStringLiteral("│ 👾 boom")));
}

TEST_F(LoggerTest, LowerLevelsNeverTouchTheFile)
{
    logger->error(QStringLiteral("kept"));
    const QString before = readText(fileFor(day));
    logger->trace(QStringLiteral("t"));
    logger->debug(QStringLiteral("d"));
    logger->info(QStringLiteral("i"));
    logger->warning(QStringLiteral("w"));
    EXPECT_EQ(readText(fileFor(day)), before);

    const QDate other(2026, 4, 5);
    day = other;
    logger->warning(QStringLiteral("only a warning"));
    EXPECT_FALSE(QFileInfo::exists(fileFor(other)));
}

TEST_F(LoggerTest, ErrorsOfADayAppendAndMidnightStartsTheNextFile)
{
    logger->error(QStringLiteral("one"));
    logger->error(QStringLiteral("two"));
    day = day.addDays(1);
    logger->error(QStringLiteral("three"));

    const QString first = readText(fileFor(QDate(2026, 3, 31)));
    EXPECT_LT(first.indexOf(QStringLiteral("⛔ one")), first.indexOf(QStringLiteral("⛔ two")));
    EXPECT_FALSE(first.contains(QStringLiteral("three")));
    EXPECT_TRUE(readText(fileFor(QDate(2026, 4, 1))).contains(QStringLiteral("⛔ three")));
}

TEST_F(LoggerTest, CurrentStackLeavesOutTheLoggersOwnFrames)
{
    logger->error(QStringLiteral("where"));
    const QString text = readText(fileFor(day));
    EXPECT_TRUE(text.contains(QStringLiteral("│ #0   "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ConfiguredLogger::")));
    EXPECT_FALSE(text.contains(QStringLiteral("currentStackTrace")));
    EXPECT_TRUE(text.contains(QStringLiteral("LoggerTest"))) << "the caller is the first frame kept";
}

TEST_F(LoggerTest, AFailedWriteIsReportedAndLoggingGoesOn)
{
    ASSERT_TRUE(QDir(folders.appSupport()).removeRecursively());
    EXPECT_NO_THROW(logger->error(QStringLiteral("lost")));
    QDir().mkpath(folders.appSupport());
    logger->error(QStringLiteral("next"));
    const QString text = readText(fileFor(day));
    EXPECT_TRUE(text.contains(QStringLiteral("next")));
    EXPECT_FALSE(text.contains(QStringLiteral("lost")));
}

TEST_F(LoggerTest, LevelsCarryTheirColourAndEmoji)
{
    struct Case {
        LogLevel level;
        int colour;
        QString emoji;
    };
    const std::vector<Case> cases = {
        {LogLevel::Error, 196, QStringLiteral("⛔")},   {LogLevel::Fatal, 199, QStringLiteral("👾")},
        {LogLevel::Warning, 208, QStringLiteral("⚠\uFE0F")}, {LogLevel::Info, 12, QStringLiteral("💡")},
        {LogLevel::Debug, -1, QStringLiteral("🐛")},
    };
    PrettyLogFormatter formatter;
    for (const Case& c : cases) {
        const QStringList lines = formatter.format(c.level, QStringLiteral("m"), std::nullopt, {});
        ASSERT_EQ(lines.size(), 3) << "no stack block when no frame remains";
        const QString messageLine = QStringLiteral("│ ") + c.emoji + QStringLiteral(" m");
        EXPECT_EQ(lines[1], c.colour < 0 ? messageLine : coloured(c.colour, messageLine));
    }
}

TEST_F(LoggerTest, InitLoggerWritesErrorsIntoTheApplicationSupportFolder)
{
    ASSERT_TRUE(initLogger());
    loggerDavuveZaz().error(QStringLiteral("configured"));
    const QString today = folders.appSupport() + QStringLiteral("/windows_orvane_pro_log_")
        + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
    EXPECT_TRUE(readText(today).contains(QStringLiteral("│ ⛔ configured")));
    setLoggerForTests(nullptr);
}

// The process-wide logger with a recording output before the daily file, as initLogger orders
// them; the recorded lines are shared with the test.
class HeldReadLoggerTest : public LoggerTest {
protected:
    void SetUp() override
    {
        std::vector<std::unique_ptr<LogOutput>> outputs;
        outputs.push_back(std::make_unique<RecordingOutput>(recorded));
        outputs.push_back(std::make_unique<LoggerFileOutput>(folders.appSupport(), [this] { return day; }));
        setLoggerForTests(std::make_unique<ConfiguredLogger>(LogLevel::Trace, PrettyLogFormatter(), std::move(outputs)));
    }
    void TearDown() override
    {
        read.release();
        setLoggerForTests(nullptr);
    }
    QString recordedText()
    {
        std::lock_guard<std::mutex> lock(recorded->mutex);
        return recorded->lines.join(QLatin1Char('\n'));
    }

    HeldLineTableRead read;
    std::shared_ptr<RecordingOutput::Shared> recorded = std::make_shared<RecordingOutput::Shared>();
};

TEST_F(HeldReadLoggerTest, EventsWhileTheLineTablesAreReadLeaveTheLoopFreeAndComeOutInOrderWithNamedFrames)
{
    startReadingLineTables();
    loggerDavuveZaz().info(QStringLiteral("first note"));
    loggerDavuveZaz().warning(QStringLiteral("second note"));
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 60000)) << "the loop's timer fires while the read is held";
    EXPECT_TRUE(recordedText().isEmpty()) << "the events wait for their frames' names";

    read.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return recordedText().contains(QStringLiteral("second note")); }, 60000));
    const QString text = recordedText();
    EXPECT_LT(text.indexOf(QStringLiteral("first note")), text.indexOf(QStringLiteral("second note")));
    EXPECT_EQ(text.count(QStringLiteral("│ #0   ")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("HeldReadLoggerTest"))) << "the caller is named once the read ends";
    EXPECT_FALSE(text.contains(QStringLiteral("ConfiguredLogger::")));
    EXPECT_FALSE(QFileInfo::exists(fileFor(day)));
}

TEST_F(HeldReadLoggerTest, AnErrorBeforeTheLineTablesAreReadReachesTheFileWithItsFramesAfterTheEarlierEvents)
{
    startReadingLineTables();
    loggerDavuveZaz().info(QStringLiteral("before the failure"));
    // The read is let go once the error waits for it (or has not waited at all).
    std::atomic<bool> returned{false};
    std::thread releaser([this, &returned] {
        while (lineTableWaitersForTests() == 0 && !returned.load())
            std::this_thread::yield();
        read.release();
    });
    loggerDavuveZaz().error(QStringLiteral("early failure"));
    const QString fileWhenReturned = readText(fileFor(day));
    returned = true;
    releaser.join();
    EXPECT_TRUE(fileWhenReturned.contains(QStringLiteral("early failure"))) << "the error is in the file when its call returns";

    const QString file = readText(fileFor(day));
    EXPECT_TRUE(file.contains(QStringLiteral("│ ⛔ early failure"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("│ #0   "))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("HeldReadLoggerTest")));
    EXPECT_FALSE(file.contains(QStringLiteral("before the failure")));
    const QString text = recordedText();
    ASSERT_TRUE(text.contains(QStringLiteral("before the failure"))) << "written when the error came, before it";
    EXPECT_LT(text.indexOf(QStringLiteral("before the failure")), text.indexOf(QStringLiteral("early failure")));
}

TEST_F(HeldReadLoggerTest, HeldEventsReachTheLoggerThatTookThemAfterItIsReplaced)
{
    startReadingLineTables();
    loggerDavuveZaz().info(QStringLiteral("last words"));
    setLoggerForTests(nullptr);
    EXPECT_TRUE(recordedText().isEmpty()) << "the replacement does not wait for the read";
    read.release();
    EXPECT_TRUE(QTest::qWaitFor([this] { return recordedText().contains(QStringLiteral("│ 💡 last words")); }, 60000))
        << recordedText().toStdString();
}
