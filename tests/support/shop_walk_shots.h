#pragma once

// Pictures of a walk through the screens under a real display, for a look afterwards.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTest>

namespace test_support {

// Saves a picture of the whole screen (pop-up lists are windows of their own) as <name>.png in
// the folder ORVANE_WALK_SHOTS names; nothing without the variable.
inline void walkShot(const QString& name)
{
    const QString dir = qEnvironmentVariable("ORVANE_WALK_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(300);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QDir(dir).filePath(name + QStringLiteral(".png"))});
}

} // namespace test_support
