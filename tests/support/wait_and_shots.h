#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

namespace test_support {

// Turns the event loop until `cond` holds or `ms` have passed; true when it held. The default
// only bounds a wait that fails: a sanitized build on a machine busy with other suites may take
// seconds over what holds at once on an idle one.
inline bool waitFor(const std::function<bool()>& cond, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Saves a picture of `window` as <name>.png in the folder ORVANE_FRAME_SHOTS names; nothing
// without the variable.
inline void frameShot(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORVANE_FRAME_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(350);
    window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace test_support
