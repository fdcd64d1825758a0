#include "support/fresh_state.h"

#include <QApplication>
#include <QStandardPaths>
#include <QFile>
#include <QTemporaryDir>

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
    // No test reaches the keyring of the session that runs it: the credential store (here and in
    // the programs a test starts) finds no session bus unless a test gives it a private one. The
    // variable is kept, empty, rather than removed: a test that gives it a value then replaces one,
    // which leaves the environment's array in place under the bus threads reading it, where adding
    // a variable would move the array from under them.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("OrvaneTests"));
    QApplication::setApplicationName(QStringLiteral("orvane-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRegistries);
    return RUN_ALL_TESTS();
}
