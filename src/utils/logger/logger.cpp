#include "utils/logger/logger.h"

#include <QStringList>

#include <cstdio>

namespace {

// Records nothing: the logger before start-up has configured the real one.
class SilentLogger final : public Logger {
public:
    void log(LogLevel, const QString&, const std::optional<QString>&, const std::optional<QString>&) override {}
};

// Plain console logger until the boxed logger lands.
class ConsoleLogger final : public Logger {
public:
    void log(LogLevel, const QString& message, const std::optional<QString>& error, const std::optional<QString>&) override
    {
        QString line = message;
        if (error)
            line += QStringLiteral(" | ") + *error;
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    }
};

std::unique_ptr<Logger>& current()
{
    static std::unique_ptr<Logger> logger = std::make_unique<SilentLogger>();
    return logger;
}

} // namespace

Logger& loggerDavuveZaz()
{
    return *current();
}

bool initLogger()
{
    current() = std::make_unique<ConsoleLogger>();
    return true;
}

void setLoggerForTests(std::unique_ptr<Logger> logger)
{
    current() = std::move(logger);
}
