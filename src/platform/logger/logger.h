#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Levels, lowest first.
enum class LogLevel { Trace, Debug, Info, Warning, Error, Fatal };

// One log output (console, daily file, ...). Receives the formatted lines of one event.
// An output may throw; the logger catches it and reports the failure on the console.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void output(LogLevel level, const QStringList& lines) = 0;
};

// The process-wide logger. A call writes its event before it returns (the configured logger may
// hold a routine one while the line tables are read: see ConfiguredLogger) and never throws
// because of its outputs.
// `error` is the text of an error object that comes with the event (an exception's what());
// `stackTrace` is the event's stack text, when the caller has one (else the current stack is used).
class Logger {
public:
    virtual ~Logger() = default;
    virtual void log(LogLevel level, const QString& message, const std::optional<QString>& error = std::nullopt,
                     const std::optional<QString>& stackTrace = std::nullopt) = 0;
    // Whether an event of `level` would be written: a caller whose message costs work to build
    // asks first. A logger that cannot tell says yes.
    virtual bool records(LogLevel) const { return true; }

    void trace(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Trace, m, e, s); }
    void debug(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Debug, m, e, s); }
    void info(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Info, m, e, s); }
    void warning(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Warning, m, e, s); }
    void error(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Error, m, e, s); }
    void fatal(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Fatal, m, e, s); }
};

// The frames of the calling thread's stack, innermost first, as "function (file:line)" texts;
// the logger's own frames and those of the C/C++ runtime are left out. Names them from the line
// tables, which the process reads once (stack_frames.h): a call waits for that read.
QStringList currentStackTrace();

// The boxed line layout: top border, error object lines, stack block, message lines with the
// level's emoji, bottom border; every line wrapped in the level's colour.
class PrettyLogFormatter {
public:
    struct Options {
        int methodCount = 2;       // stack lines of an event without an error object
        int errorMethodCount = 8;  // stack lines of an event with one
        int lineLength = 120;      // border length
        bool colors = true;
        bool printEmojis = true;
    };

    PrettyLogFormatter();
    explicit PrettyLogFormatter(Options options);

    // `stackFrames` are the frame texts to consider (a leading "#N" and blanks are dropped).
    QStringList format(LogLevel level, const QString& message, const std::optional<QString>& error,
                       const QStringList& stackFrames) const;

private:
    Options m_options;
};

// Prints every line of an event on standard output.
class ConsoleLogOutput final : public LogOutput {
public:
    void output(LogLevel level, const QStringList& lines) override;
};

// Appends error and fatal events to the day's file "windows_orvane_pro_log_yyyy-MM-dd.txt" in
// one folder, opening, appending, flushing and closing the file per event. Other levels are
// ignored. Throws std::runtime_error when the file cannot be written.
class LoggerFileOutput final : public LogOutput {
public:
    // The local date of a write; replaceable so that the day rule can be tested.
    using DateSource = std::function<QDate()>;

    explicit LoggerFileOutput(QString folder, DateSource today = {});

    // An output into the application-support folder; none when the platform gives no such folder.
    static std::unique_ptr<LoggerFileOutput> create();

    void output(LogLevel level, const QStringList& lines) override;
    // The path of the file a write made now would go to.
    QString logFilePath() const;
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    DateSource m_today;
};

// The configured logger: passes events at or above a level to the formatter, then to each
// output in order; a failing output is reported on the console and logging goes on. As the
// process-wide logger, while the line tables' read is due or under way it holds an event below
// error level that needs frames, and those after it, and writes them in order once the read ends;
// an error or fatal event waits for the read and is written, after the held ones, before it returns.
class ConfiguredLogger final : public Logger {
public:
    ConfiguredLogger(LogLevel minimumLevel, PrettyLogFormatter formatter, std::vector<std::unique_ptr<LogOutput>> outputs);
    void log(LogLevel level, const QString& message, const std::optional<QString>& error = std::nullopt,
             const std::optional<QString>& stackTrace = std::nullopt) override;
    bool records(LogLevel level) const override { return level >= m_minimumLevel; }

private:
    LogLevel m_minimumLevel;
    PrettyLogFormatter m_formatter;
    // Qt may report from its own threads; the lines of two events must not interleave.
    std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<LogOutput>> m_outputs;
};

// The process-wide logger. Until initLogger() has run it records nothing.
Logger& loggerDavuveZaz();

// Installs the configured logger (console, then the daily error file in the application-support
// folder), passing every level in development builds and info and above in optimised ones. When that folder cannot be found, says so on the console, installs a console-only
// logger and returns false. Where routine events carry frames, the configured logger holds them
// until the line tables are read (holdEventsForLineTableRead).
bool initLogger();

// Replaces the process-wide logger (tests); nullptr restores the silent one.
void setLoggerForTests(std::unique_ptr<Logger> logger);
