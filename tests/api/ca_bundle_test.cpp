#include "api/ca_bundle.h"
#include "platform/app_paths.h"
#include "support/temp_app_folders.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>

#include <gtest/gtest.h>

TEST(CaBundleTest, AddsTheBundledRootsToTheDefaultTrustStore)
{
    const QString bundled = AppPaths::assetPath(QStringLiteral("assets/certs/cacert.pem"));
    if (!QFile::exists(bundled))
        GTEST_SKIP() << "the build did not copy the certificate asset";
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration empty = original;
    empty.setCaCertificates({});
    QSslConfiguration::setDefaultConfiguration(empty);
    EXPECT_TRUE(loadBundledCaCerts());
    EXPECT_GT(QSslConfiguration::defaultConfiguration().caCertificates().size(), 10);
    QSslConfiguration::setDefaultConfiguration(original);
}

TEST(CaBundleTest, AMissingBundleIsReportedAndChangesNothing)
{
    TempAppFolders folders;
    AppPaths::Overrides o;
    o.applicationSupport = folders.appSupport();
    o.temporary = folders.temp();
    o.assets = folders.root() + QStringLiteral("/no-assets");
    AppPaths::setOverrides(o);
    const auto before = QSslConfiguration::defaultConfiguration().caCertificates();
    EXPECT_FALSE(loadBundledCaCerts());
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(), before);
}
