#include "platform/logger/logger.h"
#include "platform/logger/stack_frames.h"
#include "platform/logger/current_logger.h"

#include "platform/app_paths.h"
#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <backtrace.h>
#include <cxxabi.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <stdexcept>
#include <thread>

namespace {

// Records nothing: the logger before start-up has configured the real one.
class SilentLogger final : public Logger {
public:
    void log(LogLevel, const QString&, const std::optional<QString>&, const std::optional<QString>&) override {}
    bool records(LogLevel) const override { return false; }
};

void writeHeldBeforeExit();

// The process-wide logger. The events it holds are written before the process exits.
struct CurrentLogger {
    std::shared_ptr<Logger> logger = std::make_shared<SilentLogger>();
    ~CurrentLogger() { writeHeldBeforeExit(); }
};

CurrentLogger& currentHolder()
{
    static CurrentLogger holder;
    return holder;
}

std::shared_ptr<Logger>& current()
{
    return currentHolder().logger;
}

const QChar kEsc(27);

std::atomic<LogLevel>& lowestWithFrames()
{
    static std::atomic<LogLevel> lowest{LogLevel::Trace};
    return lowest;
}

int colourOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace: return 244;
    case LogLevel::Debug: return -1;
    case LogLevel::Info: return 12;
    case LogLevel::Warning: return 208;
    case LogLevel::Error: return 196;
    case LogLevel::Fatal: return 199;
    }
    return -1;
}

QString emojiOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace: return QString();
    case LogLevel::Debug: return QStringLiteral("🐛");
    case LogLevel::Info: return QStringLiteral("💡");
    case LogLevel::Warning: return QStringLiteral("⚠\uFE0F");
    case LogLevel::Error: return QStringLiteral("⛔");
    case LogLevel::Fatal: return QStringLiteral("👾");
    }
    return QString();
}

// A frame of the logger itself or of the C/C++ runtime, which says nothing about the caller.
bool isOwnOrRuntimeFrame(const QString& frame)
{
    // Never destroyed: held events may be named while the process exits.
    static const auto* own = new QRegularExpression(QStringLiteral(
        R"((^|[\s(:])(Logger|ConfiguredLogger|PrettyLogFormatter|LoggerFileOutput|ConsoleLogOutput)::|currentStackTrace|platform/logger/logger\.(cpp|h):)"));
    static const auto* runtimePrefixes = new QStringList{
        QStringLiteral("__libc_"), QStringLiteral("_start"), QStringLiteral("__GI_"), QStringLiteral("std::"),
        QStringLiteral("__gnu_cxx::"), QStringLiteral("__invoke"), QStringLiteral("backtrace_")};
    if (own->match(frame).hasMatch())
        return true;
    for (const QString& p : *runtimePrefixes) {
        if (frame.startsWith(p))
            return true;
    }
    return false;
}

QString demangle(const char* name)
{
    if (!name)
        return QString();
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString out = QString::fromUtf8(status == 0 && d ? d : name);
    std::free(d);
    return out;
}

// libbacktrace reports its failures here; a frame it cannot name is left out.
void ignoreBacktraceError(void*, const char*, int) {}

// Threaded: the state is shared by every thread, and its first lookup reads the line tables.
backtrace_state* backtraceState()
{
    static backtrace_state* state = backtrace_create_state(nullptr, 1, ignoreBacktraceError, nullptr);
    return state;
}

struct FrameCollector {
    QStringList frames;
};

void symbolCallback(void* data, uintptr_t, const char* symname, uintptr_t, uintptr_t)
{
    auto* name = static_cast<QString*>(data);
    *name = demangle(symname);
}

int frameCallback(void* data, uintptr_t pc, const char* filename, int lineno, const char* function)
{
    auto* collector = static_cast<FrameCollector*>(data);
    if (pc == 0 || pc == uintptr_t(-1))
        return 0;
    QString name = demangle(function);
    if (name.isEmpty())
        backtrace_syminfo(backtraceState(), pc, symbolCallback, ignoreBacktraceError, &name);
    if (name.isEmpty())
        return 0; // an unnamed frame tells the reader nothing
    QString text = name;
    if (filename)
        text += QStringLiteral(" (%1:%2)").arg(QString::fromUtf8(filename)).arg(lineno);
    collector->frames.append(text);
    return 0;
}

int ignoreFrame(void*, uintptr_t, const char*, int, const char*)
{
    return 0;
}

// The process's one read of the line tables. Never destroyed: the reading thread may still run
// while the process exits.
struct LineTableRead {
    // Due: wanted, its thread not yet begun; events are held as while it runs.
    enum class Phase { NotStarted, Due, Reading, Read };
    std::mutex mutex;
    std::condition_variable ended;
    std::atomic<Phase> phase{Phase::NotStarted};
    std::vector<std::function<void()>> whenRead;
    std::function<void()> gate;
    int waiters = 0;
};

LineTableRead& lineTables()
{
    static auto* read = new LineTableRead;
    return *read;
}

void readLineTables()
{
    LineTableRead& read = lineTables();
    std::function<void()> gate;
    {
        std::lock_guard<std::mutex> lock(read.mutex);
        gate = std::move(read.gate);
    }
    if (gate)
        gate();
    // One lookup makes libbacktrace read the symbols and the line tables; later lookups reuse them.
    if (backtrace_state* state = backtraceState())
        backtrace_pcinfo(state, reinterpret_cast<uintptr_t>(&readLineTables), ignoreFrame, ignoreBacktraceError, nullptr);
    std::vector<std::function<void()>> then;
    {
        std::lock_guard<std::mutex> lock(read.mutex);
        read.phase = LineTableRead::Phase::Read;
        then.swap(read.whenRead);
    }
    read.ended.notify_all();
    for (auto& f : then)
        f();
}

// Due or under way: events that need names are held.
bool lineTablesReading()
{
    const LineTableRead::Phase phase = lineTables().phase.load();
    return phase == LineTableRead::Phase::Due || phase == LineTableRead::Phase::Reading;
}

// Begins the read when none has begun, and waits for its end.
void awaitLineTables()
{
    LineTableRead& read = lineTables();
    if (read.phase.load() == LineTableRead::Phase::Read)
        return;
    startReadingLineTables();
    std::unique_lock<std::mutex> lock(read.mutex);
    ++read.waiters;
    read.ended.wait(lock, [&read] { return read.phase.load() == LineTableRead::Phase::Read; });
    --read.waiters;
}

// Runs `then` on the reading thread once the read ends; false, and nothing run, when no read is
// due or under way.
bool whenLineTablesRead(std::function<void()> then)
{
    LineTableRead& read = lineTables();
    std::lock_guard<std::mutex> lock(read.mutex);
    if (read.phase.load() != LineTableRead::Phase::Reading && read.phase.load() != LineTableRead::Phase::Due)
        return false;
    read.whenRead.push_back(std::move(then));
    return true;
}

// The return addresses of the calling thread's stack, innermost first; needs no line table.
std::vector<uintptr_t> captureFrames()
{
    std::vector<uintptr_t> pcs;
    if (backtrace_state* state = backtraceState()) {
        backtrace_simple(
            state, 0,
            [](void* data, uintptr_t pc) {
                static_cast<std::vector<uintptr_t>*>(data)->push_back(pc);
                return 0;
            },
            ignoreBacktraceError, &pcs);
    }
    return pcs;
}

// The texts of captured frames, the logger's own and the runtime's left out; needs the read.
QStringList nameFrames(const std::vector<uintptr_t>& pcs)
{
    FrameCollector collector;
    if (backtrace_state* state = backtraceState()) {
        for (uintptr_t pc : pcs)
            backtrace_pcinfo(state, pc, frameCallback, ignoreBacktraceError, &collector);
    }
    QStringList kept;
    for (const QString& f : collector.frames) {
        if (!isOwnOrRuntimeFrame(f))
            kept.append(f);
    }
    return kept;
}

void printConsole(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}


// Events of the process-wide logger that need their frames' names while the line tables are
// being read on their own thread: each is held with its frames as bare addresses, and it and
// every event after it are written, in order, through the logger that took them (kept for them,
// even once replaced), when the read ends (on the reading thread) or when the process exits. An
// error or fatal event is never held: it waits for the read, then writes the held events and
// itself before it returns, so it reaches the file with its frames and no error waits in memory
// for a crash to lose.
struct HeldEvents {
    struct Held {
        std::shared_ptr<Logger> by;
        LogLevel level;
        QString message;
        std::optional<QString> error;
        QString frames;              // the caller's stack text, or none
        std::vector<uintptr_t> pcs;  // else the captured addresses, named when written
    };
    // Taken before the logger's own mutex; never destroyed (see LineTableRead).
    std::recursive_mutex mutex;
    std::deque<Held> events;
    bool writeAsked = false;
};

HeldEvents& heldEvents()
{
    static auto* held = new HeldEvents;
    return *held;
}

// Set while the held events are handed to their logger, which then writes them at once.
thread_local bool writingHeld = false;

// With the held events' mutex and the line tables read.
void writeHeld()
{
    HeldEvents& held = heldEvents();
    while (!held.events.empty()) {
        const HeldEvents::Held h = std::move(held.events.front());
        held.events.pop_front();
        const QString frames = h.pcs.empty() ? h.frames : nameFrames(h.pcs).join(QLatin1Char('\n'));
        writingHeld = true;
        h.by->log(h.level, h.message, h.error, frames);
        writingHeld = false;
    }
    held.writeAsked = false;
}

void writeHeldBeforeExit()
{
    HeldEvents& held = heldEvents();
    std::lock_guard<std::recursive_mutex> lock(held.mutex);
    if (held.events.empty())
        return;
    awaitLineTables();
    writeHeld();
}

// With the held events' mutex: holds the event of `logger`, or writes the held ones before it.
// True when the event is dealt with (held); false when the caller writes it now.
bool holdOrWriteHeld(const std::shared_ptr<Logger>& logger, LogLevel level, const QString& message,
                     const std::optional<QString>& error, const std::optional<QString>& stackTrace)
{
    HeldEvents& held = heldEvents();
    const bool wantsFrames = !stackTrace && level >= lowestWithFrames().load();
    if (held.events.empty() && !(wantsFrames && lineTablesReading()))
        return false;
    if (level < LogLevel::Error && lineTablesReading()) {
        held.events.push_back({logger, level, message, error, stackTrace.value_or(QString()),
                               wantsFrames ? captureFrames() : std::vector<uintptr_t>()});
        if (held.writeAsked)
            return true;
        held.writeAsked = whenLineTablesRead([] {
            std::lock_guard<std::recursive_mutex> lock(heldEvents().mutex);
            writeHeld();
        });
        if (held.writeAsked)
            return true;
        // The read ended just now: the held events, this one last, are written here.
        writeHeld();
        return true;
    }
    // An error waits for the read: its own frames and the held events' names need it.
    awaitLineTables();
    writeHeld();
    return false;
}

} // namespace

QStringList currentStackTrace()
{
    const std::vector<uintptr_t> pcs = captureFrames();
    awaitLineTables();
    return nameFrames(pcs);
}

void startReadingLineTables()
{
    LineTableRead& read = lineTables();
    std::lock_guard<std::mutex> lock(read.mutex);
    if (read.phase.load() != LineTableRead::Phase::NotStarted && read.phase.load() != LineTableRead::Phase::Due)
        return;
    read.phase = LineTableRead::Phase::Reading;
    std::thread(readLineTables).detach();
}

void holdEventsForLineTableRead()
{
    LineTableRead& read = lineTables();
    std::lock_guard<std::mutex> lock(read.mutex);
    if (read.phase.load() == LineTableRead::Phase::NotStarted)
        read.phase = LineTableRead::Phase::Due;
}

void holdLineTableReadForTests(std::function<void()> gate)
{
    if (lineTables().phase.load() == LineTableRead::Phase::Reading)
        awaitLineTables();
    LineTableRead& read = lineTables();
    std::lock_guard<std::mutex> lock(read.mutex);
    read.phase = LineTableRead::Phase::NotStarted;
    read.gate = std::move(gate);
}

int lineTableWaitersForTests()
{
    LineTableRead& read = lineTables();
    std::lock_guard<std::mutex> lock(read.mutex);
    return read.waiters;
}

PrettyLogFormatter::PrettyLogFormatter()
    : m_options()
{
}

PrettyLogFormatter::PrettyLogFormatter(Options options)
    : m_options(options)
{
}

QStringList PrettyLogFormatter::format(LogLevel level, const QString& message, const std::optional<QString>& error,
                                       const QStringList& stackFrames) const
{
    const int ruleLength = m_options.lineLength - 1;
    const QString top = QStringLiteral("┌") + QString(ruleLength, QChar(0x2500));
    const QString middle = QStringLiteral("├") + QString(ruleLength, QChar(0x2504));
    const QString bottom = QStringLiteral("└") + QString(ruleLength, QChar(0x2500));
    const QString bar = QStringLiteral("│ ");

    QStringList lines;
    lines << top;
    if (error) {
        for (const QString& l : error->split(QLatin1Char('\n')))
            lines << bar + l;
        lines << middle;
    }

    static const auto* frameNumber = new QRegularExpression(QStringLiteral(R"(^#\d+\s+)"));
    const int limit = error ? m_options.errorMethodCount : m_options.methodCount;
    QStringList stack;
    for (const QString& raw : stackFrames) {
        if (stack.size() >= limit)
            break;
        QString frame = raw.trimmed();
        frame.remove(*frameNumber);
        if (frame.isEmpty() || isOwnOrRuntimeFrame(frame))
            continue;
        stack << frame;
    }
    if (!stack.isEmpty()) {
        for (int i = 0; i < stack.size(); ++i)
            lines << bar + QStringLiteral("#%1   ").arg(i) + stack[i];
        lines << middle;
    }

    const QString emoji = m_options.printEmojis ? emojiOf(level) : QString();
    const QString prefix = emoji.isEmpty() ? bar : bar + emoji + QLatin1Char(' ');
    for (const QString& l : message.split(QLatin1Char('\n')))
        lines << prefix + l;
    lines << bottom;

    const int colour = m_options.colors ? colourOf(level) : -1;
    if (colour >= 0) {
        const QString start = kEsc + QStringLiteral("[38;5;%1m").arg(colour);
        const QString end = kEsc + QStringLiteral("[0m");
        for (QString& l : lines)
            l = start + l + end;
    }
    return lines;
}

void ConsoleLogOutput::output(LogLevel, const QStringList& lines)
{
    for (const QString& l : lines)
        std::fprintf(stdout, "%s\n", l.toUtf8().constData());
    std::fflush(stdout);
}

LoggerFileOutput::LoggerFileOutput(QString folder, DateSource today)
    : m_folder(std::move(folder))
    , m_today(today ? std::move(today) : DateSource([] { return QDate::currentDate(); }))
{
}

std::unique_ptr<LoggerFileOutput> LoggerFileOutput::create()
{
    const QString dir = AppPaths::applicationSupportDir();
    if (dir.isEmpty() || (!PrivateFiles::ensureFolder(dir) && !QDir().mkpath(dir)))
        return nullptr;
    // Log files kept from earlier runs (or made by older versions) become private too.
    const QStringList earlier = QDir(dir).entryList({QStringLiteral("windows_orvane_pro_log_*.txt")}, QDir::Files);
    for (const QString& name : earlier)
        PrivateFiles::restrictFile(dir + QLatin1Char('/') + name);
    return std::make_unique<LoggerFileOutput>(dir);
}

QString LoggerFileOutput::logFilePath() const
{
    return m_folder + QStringLiteral("/windows_orvane_pro_log_") + m_today().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".txt");
}

void LoggerFileOutput::output(LogLevel level, const QStringList& lines)
{
    if (level != LogLevel::Error && level != LogLevel::Fatal)
        return;
    const QByteArray text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    QFile f(logFilePath());
    bool opened = false;
    {
        // A new day's file is created private.
        PrivateFiles::CreationMask privateFile;
        opened = f.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    if (!opened)
        throw std::runtime_error(("cannot open the log file " + f.fileName() + ": " + f.errorString()).toStdString());
    PrivateFiles::restrictFile(f.fileName());
    if (f.write(text) != text.size() || !f.flush())
        throw std::runtime_error(("cannot write the log file " + f.fileName() + ": " + f.errorString()).toStdString());
    ::fsync(f.handle());
    f.close();
}

ConfiguredLogger::ConfiguredLogger(LogLevel minimumLevel, PrettyLogFormatter formatter,
                                   std::vector<std::unique_ptr<LogOutput>> outputs)
    : m_minimumLevel(minimumLevel)
    , m_formatter(std::move(formatter))
    , m_outputs(std::move(outputs))
{
}

void ConfiguredLogger::log(LogLevel level, const QString& message, const std::optional<QString>& error,
                           const std::optional<QString>& stackTrace)
{
    if (level < m_minimumLevel)
        return;
    // The process-wide logger holds its events while the line tables are read (HeldEvents).
    std::unique_lock<std::recursive_mutex> heldLock(heldEvents().mutex, std::defer_lock);
    const std::shared_ptr<Logger> installed = writingHeld ? nullptr : current();
    if (installed.get() == this) {
        heldLock.lock();
        try {
            if (holdOrWriteHeld(installed, level, message, error, stackTrace))
                return;
        } catch (...) {
            printConsole(QStringLiteral("Logger failed to format an event"));
            return;
        }
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    try {
        const QStringList frames = stackTrace ? stackTrace->split(QLatin1Char('\n'))
                                   : level >= lowestWithFrames().load() ? currentStackTrace()
                                                                        : QStringList();
        const QStringList lines = m_formatter.format(level, message, error, frames);
        if (lines.isEmpty())
            return;
        for (auto& out : m_outputs) {
            try {
                out->output(level, lines);
            } catch (const std::exception& e) {
                printConsole(QStringLiteral("Logger output failed: ") + QString::fromUtf8(e.what()));
                printConsole(currentStackTrace().join(QLatin1Char('\n')));
            }
        }
    } catch (...) {
        printConsole(QStringLiteral("Logger failed to format an event"));
    }
}

Logger& loggerDavuveZaz()
{
    return *current();
}

std::shared_ptr<Logger> sharedLogger()
{
    return current();
}

bool loggerConfigured()
{
    return dynamic_cast<const SilentLogger*>(current().get()) == nullptr;
}

bool initLogger()
{
    // Where routine events carry frames, the first of them would wait for the line tables: they
    // are held instead until the read, which the start begins once the database is open.
    if (lowestWithFrames().load() < LogLevel::Warning)
        holdEventsForLineTableRead();
    std::vector<std::unique_ptr<LogOutput>> outputs;
    outputs.push_back(std::make_unique<ConsoleLogOutput>());
    auto file = LoggerFileOutput::create();
    const bool haveFile = file != nullptr;
    if (haveFile)
        outputs.push_back(std::move(file));
    else
        printConsole(QStringLiteral("No application-support folder: errors are logged to the console only"));
#ifdef NDEBUG
    // Optimised builds log from info up; debug and trace lines are for development.
    constexpr LogLevel lowest = LogLevel::Info;
#else
    constexpr LogLevel lowest = LogLevel::Trace;
#endif
    current() = std::make_unique<ConfiguredLogger>(lowest, PrettyLogFormatter(), std::move(outputs));
    return haveFile;
}

void setStackFramesFrom(LogLevel lowest)
{
    lowestWithFrames().store(lowest);
}

void setLoggerForTests(std::unique_ptr<Logger> logger)
{
    current() = logger ? std::shared_ptr<Logger>(std::move(logger)) : std::make_shared<SilentLogger>();
}
