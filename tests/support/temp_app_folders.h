#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Gives a test its own application-support, temporary, Downloads and documents folders, so that
// nothing a test writes reaches the real home folder. The folders are removed afterwards.
class TempAppFolders {
public:
    TempAppFolders();
    ~TempAppFolders();

    QString root() const { return m_root.path(); }
    QString appSupport() const { return m_root.path() + QStringLiteral("/support"); }
    QString temp() const { return m_root.path() + QStringLiteral("/tmp"); }
    QString downloads() const { return m_root.path() + QStringLiteral("/Downloads"); }
    QString documents() const { return m_root.path() + QStringLiteral("/Documents"); }

private:
    QTemporaryDir m_root;
};

// A fixture base for tests that touch application folders.
class AppFoldersTest : public ::testing::Test {
protected:
    TempAppFolders folders;
};

namespace test_support {

// Writes `bytes` to the file `name` in `folder`; the file's path.
inline QString writeFileIn(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace test_support
