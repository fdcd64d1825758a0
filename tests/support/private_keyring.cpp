#include "support/private_keyring.h"

#include "platform/credential_store.h"
#include "platform/secret_service_keyring.h"
#include "support/wait_and_shots.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

constexpr int kDaemonStartMs = 20000;

QString privateBusConfig(const QString& socketFolder)
{
    return QStringLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir=%1</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n")
        .arg(socketFolder);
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
    m_error.clear();
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary folder for the private keyring");
        return false;
    }
    if (!startBus())
        return false;
    if (withSecretService && !startSecretService()) {
        stop();
        return false;
    }
    if (!m_envSaved) {
        m_savedEnv = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        m_envSaved = true;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    CredentialStore::resetForTests();
    return true;
}

bool PrivateKeyring::startBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed (scripts/install-deps.sh installs it): the keyring tests cannot run");
        return false;
    }
    const QString socketFolder = m_home.path() + QStringLiteral("/bus");
    QDir().mkpath(socketFolder);
    const QString config = m_home.path() + QStringLiteral("/bus.conf");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly) || f.write(privateBusConfig(socketFolder).toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write the private bus's configuration");
        return false;
    }
    f.close();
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

bool PrivateKeyring::startSecretService()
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
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_keyring = std::make_unique<QProcess>();
    m_keyring->setProcessEnvironment(env);
    m_keyring->setProcessChannelMode(QProcess::MergedChannels);
    m_keyring->start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring->waitForStarted(kDaemonStartMs)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring->errorString();
        endDaemon(m_keyring);
        return false;
    }
    // The empty password of the login keyring (one empty line), then the end of its input.
    m_keyring->write("\n");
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

void PrivateKeyring::stop()
{
    // The store's connection goes before the bus it runs on.
    CredentialStore::resetForTests();
    if (m_envSaved) {
        // Given back as a value, never taken away: the variable exists from the start (see the
        // tests' main), and only replacing its value leaves the environment's array in place
        // under the bus threads that read it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedEnv);
        m_envSaved = false;
    }
    endDaemon(m_keyring);
    endDaemon(m_bus);
    m_address.clear();
}
