#pragma once

// Clicking the button of a menu that must open without holding the click (no loop of its own runs
// inside the click of a control that may be deleted while the menu is open).

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace test_support {

// Clicks `button` and answers the menu the click returned with, open; none when the click
// returned with no menu open. A menu that holds the click in its own loop is closed after 10 s, so
// that the click returns and the test fails instead of hanging.
inline QPointer<QMenu> clickToOpenMenu(QWidget* button)
{
    QTimer held;
    held.setSingleShot(true);
    QObject::connect(&held, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    held.start(10000);
    QTest::mouseClick(button, Qt::LeftButton);
    held.stop();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace test_support
