#include "api/ca_bundle.h"

#include "platform/app_paths.h"
#include "utils/logger/logger.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <exception>

bool loadBundledCaCerts()
{
    try {
        QFile file(AppPaths::assetPath(QStringLiteral("assets/certs/cacert.pem")));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.fileName().toStdString());
        const QList<QSslCertificate> roots = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
        if (roots.isEmpty())
            throw std::runtime_error("no certificate in " + file.fileName().toStdString());
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(roots);
        QSslConfiguration::setDefaultConfiguration(configuration);
        loggerDavuveZaz().info(QStringLiteral("[CaBundle] Loaded bundled CA roots into SecurityContext"));
        return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[CaBundle] Failed to load bundled CA roots: ") + QString::fromUtf8(e.what())
                                + QStringLiteral("\n"));
        return false;
    }
}
