#include "platform/ca_bundle.h"

#include "platform/app_paths.h"
#include "platform/logger/current_logger.h"

#include <QFile>
#include <QFutureWatcher>
#include <QPromise>
#include <QSslConfiguration>
#include <QThreadPool>

#include <QCoro/QCoroFuture>

namespace {

// The load begun by CaBundleLoad::start; touched on the loop's thread only.
struct StartedLoad {
    QFuture<CaBundleRead> reading;
    // The logger in effect at the start; none when that was the silent one.
    std::shared_ptr<Logger> report;
    std::unique_ptr<QFutureWatcher<CaBundleRead>> watcher;
    bool installed = false;
};

std::unique_ptr<StartedLoad>& startedLoad()
{
    static std::unique_ptr<StartedLoad> load;
    return load;
}

void installStarted()
{
    StartedLoad* load = startedLoad().get();
    if (!load || load->installed || !load->reading.isFinished())
        return;
    load->installed = true;
    CaBundleRead read;
    if (load->reading.resultCount() > 0)
        read = load->reading.result();
    else
        read.failure = QStringLiteral("the read of the bundle did not end");
    installCaBundle(read, load->report.get());
}

} // namespace

CaBundleRead readCaBundle(const QString& path)
{
    CaBundleRead read;
    read.file = path.isEmpty() ? AppPaths::assetPath(QStringLiteral("assets/certs/cacert.pem")) : path;
    try {
        QFile f(read.file);
        if (!f.open(QIODevice::ReadOnly)) {
            read.failure = QStringLiteral("cannot read ") + read.file + QStringLiteral(": ") + f.errorString();
            return read;
        }
        read.certificates = QSslCertificate::fromData(f.readAll(), QSsl::Pem);
        if (read.certificates.isEmpty())
            read.failure = QStringLiteral("no certificates in ") + read.file;
    } catch (const std::exception& e) {
        read.certificates.clear();
        read.failure = QString::fromUtf8(e.what());
    }
    return read;
}

int installCaBundle(const CaBundleRead& read, Logger* report)
{
    if (read.certificates.isEmpty()) {
        if (report) {
            const QString failure = read.failure.isEmpty() ? QStringLiteral("no certificates in ") + read.file : read.failure;
            const QString stack = currentStackTrace().join(QLatin1Char('\n'));
            report->error(QStringLiteral("[CaBundle] Failed to load bundled CA roots: ") + failure + QLatin1Char('\n') + stack);
        }
        return 0;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(read.certificates);
    QSslConfiguration::setDefaultConfiguration(config);
    if (report)
        report->info(QStringLiteral("[CaBundle] Loaded %1 bundled CA roots from %2").arg(read.certificates.size()).arg(read.file));
    return int(read.certificates.size());
}

int loadBundledCaCerts(const QString& path)
{
    return installCaBundle(readCaBundle(path), &loggerDavuveZaz());
}

void CaBundleLoad::start(const QString& path)
{
    // A second start while one is under way (tests) lets the first end and install first.
    if (StartedLoad* earlier = startedLoad().get(); earlier && !earlier->installed) {
        earlier->reading.waitForFinished();
        installStarted();
    }
    auto load = std::make_unique<StartedLoad>();
    // A silent logger would drop the report; none is made (nor its stack looked up).
    if (loggerConfigured())
        load->report = sharedLogger();
    auto promise = std::make_shared<QPromise<CaBundleRead>>();
    load->reading = promise->future();
    promise->start();
    load->watcher = std::make_unique<QFutureWatcher<CaBundleRead>>();
    QObject::connect(load->watcher.get(), &QFutureWatcherBase::finished, load->watcher.get(), [] { installStarted(); });
    load->watcher->setFuture(load->reading);
    startedLoad() = std::move(load);
    QThreadPool::globalInstance()->start([promise, path] {
        promise->addResult(readCaBundle(path));
        promise->finish();
    });
}

QCoro::Task<void> CaBundleLoad::installed()
{
    if (!pending())
        co_return;
    QFuture<CaBundleRead> reading = startedLoad()->reading;
    if (!reading.isFinished()) {
        auto waiting = qCoro(reading).waitForFinished();
        co_await std::move(waiting);
    }
    installStarted();
}

bool CaBundleLoad::pending()
{
    const StartedLoad* load = startedLoad().get();
    return load && !load->installed;
}
