#include "support/fresh_state.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The sync registries are process-wide and filled by the registration functions; each test starts
// with them empty so a whole executable can run in one process, as ctest's one-test runs do.
class FreshRegistries : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        test_support::clearSyncRegistries();
    }
};

} // namespace

// Every test executable runs inside a real QApplication on the offscreen platform.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("OrvaneTests"));
    QApplication::setApplicationName(QStringLiteral("orvane-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRegistries);
    return RUN_ALL_TESTS();
}
