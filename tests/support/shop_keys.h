#pragma once

// The keyboard as a shopkeeper uses it: keys go to whatever has the focus, one at a time, and
// each is given a moment for the screen to answer before the next.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <string>

namespace test_support {

inline QWidget* focused() { return QApplication::focusWidget(); }

// "gridQty < gridRow < orderItemTable" for failure messages.
inline std::string describeWidget(const QWidget* w)
{
    if (!w)
        return "nothing";
    QStringList names;
    for (const QWidget* p = w; p && names.size() < 4; p = p->parentWidget())
        names << (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return names.join(QStringLiteral(" < ")).toStdString();
}

inline void pressKey(Qt::Key k, Qt::KeyboardModifiers modifiers, int settleMs)
{
    QWidget* f = focused();
    ASSERT_NE(f, nullptr) << "no widget has the focus";
    QTest::keyClick(f, k, modifiers);
    QTest::qWait(settleMs);
}

// Each character to the widget that has the focus when it is typed.
inline void typeKeys(const QString& text, int settleMs)
{
    for (const QChar c : text) {
        QWidget* f = focused();
        ASSERT_NE(f, nullptr) << "the focus left while typing " << text.toStdString();
        QTest::keyClicks(f, QString(c));
        QTest::qWait(settleMs);
    }
}

// The whole text at once to whatever has the focus, then `settleMs` for the deferred selections
// and focus moves it sets off.
inline void typeAtFocus(const QString& text, int settleMs)
{
    QTest::keyClicks(focused(), text);
    QTest::qWait(settleMs);
}

inline void keyAtFocus(Qt::Key k, Qt::KeyboardModifiers modifiers, int settleMs)
{
    QTest::keyClick(focused(), k, modifiers);
    QTest::qWait(settleMs);
}

// Presses Tab until `target` has the focus; false when it does not within `limit` presses.
inline bool tabTo(const QWidget* target, int limit)
{
    for (int i = 0; i < limit && focused() != target; ++i) {
        if (!focused())
            return false;
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::qWait(10);
    }
    return focused() == target;
}

// Types into a field as a user does: the old text selected and replaced key by key (a Backspace
// for no text).
inline void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
    QTest::qWait(10);
}

} // namespace test_support
