#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

// A private CUPS scheduler for the tests: its own configuration, spool and socket in a temporary
// folder, and queues whose device is a small backend that writes each job's bytes to a file.
// Nothing of the machine's own printing setup is touched.
class CupsScheduler {
public:
    // Empty when the scheduler runs; otherwise why it cannot run here.
    QString start()
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsd.isEmpty())
            return QStringLiteral("cupsd is not installed");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString d = m_dir.path();
        for (const char* sub : {"spool", "cache", "state", "log", "run", "bin/backend", "jobs"})
            QDir().mkpath(d + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                     | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        for (const QFileInfo& f : QDir(QStringLiteral("/usr/lib/cups")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (f.fileName() != QLatin1String("backend"))
                QFile::link(f.absoluteFilePath(), d + QStringLiteral("/bin/") + f.fileName());
        }
        write(d + QStringLiteral("/bin/backend/tofile"),
              "#!/bin/sh\n"
              "if [ $# -eq 0 ]; then echo 'direct tofile \"Unknown\" \"Job to file\"'; exit 0; fi\n"
              "dir=\"${DEVICE_URI#tofile:}\"\n"
              "if [ $# -ge 6 ]; then cat \"$6\" > \"$dir/job-$1.part\"; else cat > \"$dir/job-$1.part\"; fi\n"
              "mv \"$dir/job-$1.part\" \"$dir/job-$1.bin\"\n");
        QFile::setPermissions(d + QStringLiteral("/bin/backend/tofile"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_socket = d + QStringLiteral("/run/cups.sock");
        write(d + QStringLiteral("/cupsd.conf"),
              ("Listen " + m_socket.toUtf8() + "\nLogLevel warn\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
               "<Location />\n Order allow,deny\n Allow all\n</Location>\n"
               "<Location /admin>\n Order allow,deny\n Allow all\n</Location>\n"
               "<Policy default>\n <Limit All>\n  Order deny,allow\n </Limit>\n</Policy>\n"));
        write(d + QStringLiteral("/cups-files.conf"),
              ("FileDevice Yes\nServerRoot " + d.toUtf8() + "\nRequestRoot " + d.toUtf8() + "/spool\nCacheDir " + d.toUtf8()
               + "/cache\nStateDir " + d.toUtf8() + "/state\nTempDir " + d.toUtf8() + "/spool\nErrorLog " + d.toUtf8()
               + "/log/error_log\nAccessLog " + d.toUtf8() + "/log/access_log\nPageLog " + d.toUtf8()
               + "/log/page_log\nServerBin " + d.toUtf8() + "/bin\nDataDir /usr/share/cups\n"));
        m_process.setProgram(cupsd);
        m_process.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                                QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return QStringLiteral("cupsd does not start: ") + m_process.errorString();
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(m_socket) && t.elapsed() < 5000 && m_process.state() == QProcess::Running)
            QThread::msleep(20);
        if (!QFile::exists(m_socket))
            return QStringLiteral("cupsd did not open its socket: ") + QString::fromLocal8Bit(m_process.readAll());
        qputenv("CUPS_SERVER", m_socket.toUtf8());
        cupsSetServer(m_socket.toUtf8().constData());
        return QString();
    }

    ~CupsScheduler()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(1000);
        }
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    // A raw queue whose jobs land as files in jobsDir(). Empty on success, else lpadmin's words.
    QString addRawQueue(const QString& name, const QStringList& extra = {})
    {
        QProcess p;
        QStringList args = {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), name, QStringLiteral("-E"),
                            QStringLiteral("-v"), QStringLiteral("tofile:") + jobsDir(), QStringLiteral("-m"), QStringLiteral("raw")};
        args += extra;
        p.start(QStringLiteral("lpadmin"), args);
        p.waitForFinished(10000);
        return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
    }
    // Runs a CUPS admin command against this scheduler (cupsdisable, lpadmin -d ...).
    bool admin(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, QStringList{QStringLiteral("-h"), m_socket} + args);
        p.waitForFinished(10000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString jobsDir() const { return m_dir.path() + QStringLiteral("/jobs"); }
    // The bytes of job `id` once the backend has written them; empty after the time-out.
    QByteArray waitForJob(int id, int timeoutMs = 10000) const
    {
        const QString path = jobsDir() + QStringLiteral("/job-%1.bin").arg(id);
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(path) && t.elapsed() < timeoutMs)
            QThread::msleep(20);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    static void write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text);
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
};
