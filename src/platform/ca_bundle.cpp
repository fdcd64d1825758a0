#include "platform/ca_bundle.h"

#include "platform/app_paths.h"
#include "utils/logger/logger.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <stdexcept>

int loadBundledCaCerts(const QString& path)
{
    try {
        const QString file = path.isEmpty() ? AppPaths::assetPath(QStringLiteral("assets/certs/cacert.pem")) : path;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + file + ": " + f.errorString()).toStdString());
        const QList<QSslCertificate> certs = QSslCertificate::fromData(f.readAll(), QSsl::Pem);
        if (certs.isEmpty())
            throw std::runtime_error(("no certificates in " + file).toStdString());
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(certs);
        QSslConfiguration::setDefaultConfiguration(config);
        loggerDavuveZaz().info(QStringLiteral("[CaBundle] Loaded %1 bundled CA roots from %2").arg(certs.size()).arg(file));
        return int(certs.size());
    } catch (const std::exception& e) {
        const QString stack = currentStackTrace().join(QLatin1Char('\n'));
        loggerDavuveZaz().error(QStringLiteral("[CaBundle] Failed to load bundled CA roots: ") + QString::fromUtf8(e.what())
                                + QLatin1Char('\n') + stack);
        return 0;
    }
}
