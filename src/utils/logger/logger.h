#pragma once

#include <QString>

#include <memory>
#include <optional>

// Levels, lowest first.
enum class LogLevel { Trace, Debug, Info, Warning, Error, Fatal };

// One log output (console, daily file, ...). Receives the formatted lines of one event.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void output(LogLevel level, const QStringList& lines) = 0;
};

// The process-wide logger. Every call is synchronous and never throws because of its outputs.
// `error` is the text of an error object that comes with the event (an exception's what());
// `stackTrace` is the event's stack text, when the caller has one.
class Logger {
public:
    virtual ~Logger() = default;
    virtual void log(LogLevel level, const QString& message, const std::optional<QString>& error = std::nullopt,
                     const std::optional<QString>& stackTrace = std::nullopt) = 0;

    void trace(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Trace, m, e, s); }
    void debug(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Debug, m, e, s); }
    void info(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Info, m, e, s); }
    void warning(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Warning, m, e, s); }
    void error(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Error, m, e, s); }
    void fatal(const QString& m, const std::optional<QString>& e = std::nullopt, const std::optional<QString>& s = std::nullopt) { log(LogLevel::Fatal, m, e, s); }
};

// The process-wide logger. Until initLogger() has run it records nothing.
Logger& loggerDavuveZaz();

// Installs the configured logger (console, then the daily error file in the application-support
// folder). Returns false, leaving the silent logger in place, when that folder cannot be found.
bool initLogger();

// Replaces the process-wide logger (tests).
void setLoggerForTests(std::unique_ptr<Logger> logger);
