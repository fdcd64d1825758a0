#include "support/private_keyring.h"

#include "platform/credential_store.h"
#include "platform/secret_service_keyring.h"
#include "support/wait_and_shots.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <sys/resource.h>

namespace {

constexpr int kDaemonStartMs = 20000;

// gcr's mock prompter (a GcrSystemPrompter in a thread of this process, answering from a queue),
// reached through the library gnome-keyring itself uses, and GLib's log handler, through which
// a prompt that found no answer in the queue is counted. No GLib header is included here.
struct MockPrompter {
    using Start = const char* (*)();
    using Void = void (*)();
    using PasswordOk = void (*)(const char*, const char*, ...);
    using Expecting = int (*)();
    using LogFunc = void (*)(const char*, int, const char*, void*);
    using SetLogHandler = unsigned (*)(const char*, int, LogFunc, void*);

    Start start = nullptr;
    Void stop = nullptr;
    PasswordOk passwordOk = nullptr;
    Void passwordCancel = nullptr;
    Expecting expecting = nullptr;
    QString error;
    std::atomic<int> unanswered{0};

    static constexpr int kCritical = 1 << 3; // G_LOG_LEVEL_CRITICAL

    MockPrompter()
    {
        void* library = ::dlopen("libgcr-base-3.so.1", RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            error = QStringLiteral("libgcr-base-3.so.1 is not installed (gnome-keyring brings it): the keyring's prompts cannot be answered");
            return;
        }
        start = reinterpret_cast<Start>(::dlsym(library, "gcr_mock_prompter_start"));
        stop = reinterpret_cast<Void>(::dlsym(library, "gcr_mock_prompter_stop"));
        passwordOk = reinterpret_cast<PasswordOk>(::dlsym(library, "gcr_mock_prompter_expect_password_ok"));
        passwordCancel = reinterpret_cast<Void>(::dlsym(library, "gcr_mock_prompter_expect_password_cancel"));
        expecting = reinterpret_cast<Expecting>(::dlsym(library, "gcr_mock_prompter_is_expecting"));
        const auto setHandler = reinterpret_cast<SetLogHandler>(::dlsym(RTLD_DEFAULT, "g_log_set_handler"));
        if (!start || !stop || !passwordOk || !passwordCancel || !expecting || !setHandler) {
            error = QStringLiteral("libgcr-base-3.so.1 has no mock prompter");
            start = nullptr;
            return;
        }
        // The mock says so when a prompt finds no answer queued, and closes that prompt.
        setHandler("Gcr", kCritical, [](const char*, int, const char* message, void* self) {
            if (message && std::strstr(message, "not expected"))
                ++static_cast<MockPrompter*>(self)->unanswered;
        }, this);
    }
};

MockPrompter& mockPrompter()
{
    static MockPrompter prompter;
    return prompter;
}

QString privateBusConfig(const QString& socketFolder, const QString& serviceFolder)
{
    const QString services = serviceFolder.isEmpty() ? QString() : QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceFolder);
    return QStringLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir=%1</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "%2"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n")
        .arg(socketFolder, services);
}

bool writeFile(const QString& path, const QByteArray& text, QFileDevice::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    f.close();
    return permissions == QFileDevice::Permissions{} || f.setPermissions(permissions);
}

void endDaemon(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

} // namespace

PrivateKeyring::PrivateKeyring() = default;

PrivateKeyring::~PrivateKeyring()
{
    stop();
}

bool PrivateKeyring::start(bool withSecretService)
{
    Options o;
    o.secretService = withSecretService;
    return start(o);
}

bool PrivateKeyring::start(const Options& options)
{
    m_error.clear();
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary folder for the private keyring");
        return false;
    }
    if (!startBus(options.secretService && options.startedOnDemand))
        return false;
    if (!m_envSaved) {
        m_savedEnv = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        m_envSaved = true;
    }
    // The prompter and libsecret find the private bus through the process's variable.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    if (options.secretService && !startPrompter()) {
        stop();
        return false;
    }
    if (options.secretService) {
        // A login keyring that is to be locked, or whose files may not be written, is made
        // first, by a session that unlocks (and so creates) it.
        const bool makeFirst = options.collection != Collection::None && !hasLoginKeyring()
            && (options.collection == Collection::Locked || options.refuseWrites || options.startedOnDemand);
        if (makeFirst) {
            Options maker;
            if (!startSecretService(maker, true)) {
                stop();
                return false;
            }
            endDaemon(m_keyring);
        }
        const bool started = options.startedOnDemand ? writeActivationScript(options)
                                                     : startSecretService(options, options.collection == Collection::Unlocked);
        if (!started) {
            stop();
            return false;
        }
    }
    CredentialStore::resetForTests();
    return true;
}

bool PrivateKeyring::startBus(bool withServiceFile)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed (scripts/install-deps.sh installs it): the keyring tests cannot run");
        return false;
    }
    const QString socketFolder = m_home.path() + QStringLiteral("/bus");
    QDir().mkpath(socketFolder);
    QString serviceFolder;
    if (withServiceFile) {
        // The service file names a script written once the prompter's name is known.
        serviceFolder = m_home.path() + QStringLiteral("/services");
        QDir().mkpath(serviceFolder);
        const QString script = m_home.path() + QStringLiteral("/start-keyring.sh");
        if (!writeFile(serviceFolder + QStringLiteral("/org.freedesktop.secrets.service"),
                       QStringLiteral("[D-BUS Service]\nName=org.freedesktop.secrets\nExec=%1\n").arg(script).toUtf8())) {
            m_error = QStringLiteral("cannot write the private bus's service file");
            return false;
        }
    }
    const QString config = m_home.path() + QStringLiteral("/bus.conf");
    if (!writeFile(config, privateBusConfig(socketFolder, serviceFolder).toUtf8())) {
        m_error = QStringLiteral("cannot write the private bus's configuration");
        return false;
    }
    m_bus = std::make_unique<QProcess>();
    m_bus->setProcessChannelMode(QProcess::SeparateChannels);
    m_bus->start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                          QStringLiteral("--print-address=1")});
    QByteArray printed;
    const bool ready = test_support::waitFor(
        [&] {
            printed += m_bus->readAllStandardOutput();
            return printed.contains('\n') || m_bus->state() == QProcess::NotRunning;
        },
        kDaemonStartMs);
    m_address = QString::fromUtf8(printed).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!ready || m_address.isEmpty()) {
        m_error = QStringLiteral("the private session bus did not start: ") + QString::fromUtf8(m_bus->readAllStandardError());
        endDaemon(m_bus);
        return false;
    }
    return true;
}

bool PrivateKeyring::startPrompter()
{
    MockPrompter& prompter = mockPrompter();
    if (!prompter.start) {
        m_error = prompter.error;
        return false;
    }
    m_prompterName = QString::fromUtf8(prompter.start());
    m_prompterRunning = true;
    prompter.unanswered = 0;
    if (m_prompterName.isEmpty()) {
        m_error = QStringLiteral("the test's prompter did not reach the private bus");
        return false;
    }
    return true;
}

bool PrivateKeyring::hasLoginKeyring() const
{
    return QFile::exists(m_home.path() + QStringLiteral("/data/keyrings/login.keyring"));
}

bool PrivateKeyring::writeActivationScript(const Options& options)
{
    const QString home = m_home.path();
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("gnome-keyring-daemon is not installed (scripts/install-deps.sh installs gnome-keyring): "
                                 "the keyring tests cannot run");
        return false;
    }
    // What a distribution's service file runs, in this home; the pid is kept so that stop() ends it.
    QString script = QStringLiteral("#!/bin/sh\necho $$ > '%1/on-demand.pid'\n").arg(home);
    if (options.refuseWrites)
        script += QStringLiteral("trap '' XFSZ\nulimit -f 0\n");
    script += QStringLiteral("exec env HOME='%1' XDG_DATA_HOME='%1/data' XDG_CONFIG_HOME='%1/config' XDG_CACHE_HOME='%1/cache' "
                             "XDG_RUNTIME_DIR='%1/run' DBUS_SESSION_BUS_ADDRESS='%2' GNOME_KEYRING_TEST_PROMPTER='%3' DISPLAY= WAYLAND_DISPLAY= "
                             "'%4' --start --foreground --components=secrets\n")
                  .arg(home, m_address, m_prompterName, daemon);
    if (!writeFile(home + QStringLiteral("/start-keyring.sh"), script.toUtf8(),
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        m_error = QStringLiteral("cannot write the keyring's start script");
        return false;
    }
    return true;
}

bool PrivateKeyring::startSecretService(const Options& options, bool unlock)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("gnome-keyring-daemon is not installed (scripts/install-deps.sh installs gnome-keyring): "
                                 "the keyring tests cannot run");
        return false;
    }
    const QString runtime = m_home.path() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("GNOME_KEYRING_TEST_PROMPTER"), m_prompterName);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_keyring = std::make_unique<QProcess>();
    m_keyring->setProcessEnvironment(env);
    m_keyring->setProcessChannelMode(QProcess::MergedChannels);
    if (options.refuseWrites) {
        // Every write of a file fails (EFBIG) instead of ending the daemon.
        m_keyring->setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
    }
    QStringList arguments{QStringLiteral("--foreground"), QStringLiteral("--components=secrets")};
    if (unlock)
        arguments.insert(1, QStringLiteral("--unlock"));
    m_keyring->start(daemon, arguments);
    if (!m_keyring->waitForStarted(kDaemonStartMs)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring->errorString();
        endDaemon(m_keyring);
        return false;
    }
    // The password of the login keyring (it is made with it when there is none), then the end of
    // its input.
    if (unlock)
        m_keyring->write(kPassword);
    m_keyring->closeWriteChannel();
    const QString address = m_address;
    const bool owned = test_support::waitFor(
        [&] { return m_keyring->state() == QProcess::NotRunning || SecretServiceKeyring::serviceRunsOn(address); }, kDaemonStartMs);
    if (!owned || m_keyring->state() == QProcess::NotRunning) {
        m_error = QStringLiteral("gnome-keyring-daemon did not offer the Secret Service on the private bus: ")
            + QString::fromUtf8(m_keyring->readAll());
        endDaemon(m_keyring);
        return false;
    }
    return true;
}

void PrivateKeyring::typePasswordAtNextPrompt(const QString& password)
{
    if (m_prompterRunning)
        mockPrompter().passwordOk(password.toUtf8().constData(), nullptr);
}

void PrivateKeyring::closeNextPrompt()
{
    if (m_prompterRunning)
        mockPrompter().passwordCancel();
}

bool PrivateKeyring::answersLeft() const
{
    return m_prompterRunning && mockPrompter().expecting() != 0;
}

int PrivateKeyring::promptsWithoutAnswer() const
{
    return mockPrompter().unanswered;
}

void PrivateKeyring::endOnDemandDaemon()
{
    QFile pidFile(m_home.path() + QStringLiteral("/on-demand.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    pidFile.close();
    pidFile.remove();
    if (pid <= 0 || ::kill(pid, SIGTERM) != 0)
        return;
    test_support::waitFor([pid] { return ::kill(pid, 0) != 0; }, 5000);
    if (::kill(pid, 0) == 0)
        ::kill(pid, SIGKILL);
}

void PrivateKeyring::stop()
{
    // The store's connection goes before the bus it runs on.
    CredentialStore::resetForTests();
    endDaemon(m_keyring);
    endOnDemandDaemon();
    if (m_prompterRunning) {
        mockPrompter().stop();
        m_prompterRunning = false;
    }
    if (m_envSaved) {
        // Given back as a value, never taken away: the variable exists from the start (see the
        // tests' main), and only replacing its value leaves the environment's array in place
        // under the bus threads that read it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedEnv);
        m_envSaved = false;
    }
    endDaemon(m_bus);
    m_address.clear();
}
