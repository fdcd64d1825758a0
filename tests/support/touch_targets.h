#pragma once

#include "widgets/common/modal_overlay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <functional>

namespace test_support {

// Whether `w` is a control a finger has to hit: a button, a field, a pick box, a slider. The
// toolkit's own parts of a control (a field's clear button, a spin box's arrows, a tab bar's
// scroll arrows, the scroll bars) belong to the control they sit in and are not counted alone.
inline bool isTouchControl(const QWidget* w)
{
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
                         || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
                         || qobject_cast<const QPlainTextEdit*>(w)
                         || (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
    if (!control)
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QScrollBar*>(p)
            || qobject_cast<const QTabBar*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    return true;
}

// "phoneSaveButton (QPushButton) 120x40 at 8,590" for the faults below.
inline QString describeControl(const QWidget* w, const QWidget* window)
{
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    return QStringLiteral("%1 (%2) %3x%4 at %5,%6")
        .arg(w->objectName().isEmpty() ? QStringLiteral("-") : w->objectName(), QString::fromLatin1(w->metaObject()->className()))
        .arg(w->width())
        .arg(w->height())
        .arg(at.x())
        .arg(at.y());
}

// Every object the accessibility tree under `root` reaches, from `root`'s node down.
inline QSet<const QObject*> treeObjects(QWidget* root)
{
    QSet<const QObject*> out;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
        if (!node || depth > 60)
            return;
        if (QObject* o = node->object())
            out.insert(o);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(root), 0);
    return out;
}

// What the accessibility tree says wrongly of the finger targets shown in `window`: a check box,
// radio button or in-field icon the tree does not reach, one it reports under 48 x 48, a check box
// or radio button it reports other than the box a tap toggles, and a spot of the reported rect a
// tap would not reach (another widget than the control or, for an in-field icon, its field).
inline QStringList tapTreeFaults(QWidget* window)
{
    QStringList out;
    const QSet<const QObject*> reached = treeObjects(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        auto* icon = qobject_cast<QToolButton*>(w);
        const bool fieldIcon = icon && qobject_cast<QLineEdit*>(w->parentWidget());
        if (!box && !fieldIcon)
            continue;
        // Judged where a finger finds it: wholly in sight (not scrolled out of the page's view).
        const QWidget* seen = fieldIcon ? w->parentWidget() : w;
        if (seen->visibleRegion().boundingRect() != seen->rect())
            continue;
        // A control an open list or sheet lies over takes no tap until it closes.
        if (QWidget* top = window->childAt(w->mapTo(window, w->rect().center())); top && top != w && !w->isAncestorOf(top) && top != seen)
            continue;
        const QString name = describeControl(w, window);
        if (!reached.contains(w)) {
            out << name + QStringLiteral(": not in the tree");
            continue;
        }
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
        const QRect said = node ? node->rect() : QRect();
        if (said.width() < 48 || said.height() < 48)
            out << name + QStringLiteral(": the tree says %1x%2").arg(said.width()).arg(said.height());
        const QRect own(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (box && said != own)
            out << name + QStringLiteral(": the tree says %1,%2 %3x%4, a tap toggles %5,%6 %7x%8")
                              .arg(said.x()).arg(said.y()).arg(said.width()).arg(said.height())
                              .arg(own.x()).arg(own.y()).arg(own.width()).arg(own.height());
        // The reported rect's corners reach the control (or the field the icon stands in).
        for (const QPoint corner : {said.topLeft() + QPoint(2, 2), said.bottomRight() - QPoint(2, 2)}) {
            QWidget* hit = window->childAt(window->mapFromGlobal(corner));
            const QWidget* target = fieldIcon ? w->parentWidget() : w;
            const bool reaches = hit && (hit == w || hit == target || target->isAncestorOf(hit) || w->isAncestorOf(hit));
            if (!reaches)
                out << name + QStringLiteral(": a tap at %1,%2 of its rect reaches %3")
                                  .arg(corner.x()).arg(corner.y())
                                  .arg(hit ? describeControl(hit, window) : QStringLiteral("nothing"));
        }
    }
    return out;
}

// What a tap on `opener` shows in a sheet over `window` (a menu in a phone window), looked at
// once the sheet has slid up: the names of its rows, and what keeps a finger or the accessibility
// tree off them (a row the tree of the window does not reach, one under 48 px, one outside the
// window). The sheet is closed again; no rows when none opened.
struct SheetSeen {
    QStringList rows;
    QStringList faults;
};
inline SheetSeen tapOpenSheet(QWidget* opener, QWidget* window)
{
    SheetSeen seen;
    bool looked = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, window, [&] {
        const QList<ModalOverlay*> sheets = ModalOverlay::openOverlays(window);
        if (sheets.isEmpty())
            return;
        for (const QPropertyAnimation* slide : sheets.back()->findChildren<QPropertyAnimation*>())
            if (slide->state() == QAbstractAnimation::Running)
                return;
        look.stop();
        looked = true;
        const QSet<const QObject*> tree = treeObjects(window);
        for (QPushButton* row : sheets.back()->findChildren<QPushButton*>()) {
            seen.rows << row->objectName();
            if (!tree.contains(row))
                seen.faults << row->text() + QStringLiteral(": not in the tree");
            if (row->height() < 48)
                seen.faults << row->text() + QStringLiteral(": %1 px high").arg(row->height());
            if (!window->rect().contains(QRect(row->mapTo(window, QPoint(0, 0)), row->size())))
                seen.faults << row->text() + QStringLiteral(": outside the window");
        }
        sheets.back()->closeWith();
    });
    look.start();
    QTest::mouseClick(opener, Qt::LeftButton);
    QTest::qWaitFor([&] { return looked; }, 5000);
    return seen;
}

// The shown widgets of `window` that stand past its right edge, where no sideways scrolling area
// holds them.
inline QStringList pastTheRightEdge(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->window() != window)
            continue;
        bool sideways = false;
        for (QWidget* p = w->parentWidget(); p && !sideways; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p))
                sideways = area->horizontalScrollBar()->maximum() > 0;
        const int right = w->mapTo(window, QPoint(w->width(), 0)).x();
        if (!sideways && right > window->width() + 1)
            out << describeControl(w, window) + QStringLiteral(": ends at ") + QString::number(right);
    }
    return out;
}

// What keeps a finger off the controls shown in `window`: a control smaller than 48 x 48, or one
// not whole inside the window; a control cut by the widget it sits in (a button whose row is
// lower than the button) counts as not whole. Inside a scrolling area a control may lie above or
// below what is scrolled into view, never beside it. `excepted` names the controls let off.
inline QStringList touchTargetFaults(QWidget* window, const std::function<bool(const QWidget*)>& excepted = {})
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !isTouchControl(w) || (excepted && excepted(w)))
            continue;
        if (w->width() < 48 || w->height() < 48)
            out << describeControl(w, window) + QStringLiteral(": under 48 x 48");
        // Whole inside each widget it sits in, up to the window.
        QRect r = w->rect();
        const QWidget* child = w;
        for (QWidget* p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
            if (child->isWindow())
                break;
            r.translate(child->pos());
            auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
            const bool scrolls = area && p == area->viewport();
            // A wide table scrolls sideways too.
            const bool sideways = scrolls && area->horizontalScrollBar()->maximum() > 0;
            const QRect room = p->rect();
            const bool across = sideways || (r.left() >= room.left() && r.right() <= room.right());
            const bool down = scrolls || (r.top() >= room.top() && r.bottom() <= room.bottom());
            if (!across || !down) {
                out << describeControl(w, window) + QStringLiteral(": cut by ") + describeControl(p, window);
                break;
            }
            // What can be scrolled into view counts from here on as lying in the view.
            if (scrolls)
                r = sideways ? room : QRect(r.left(), room.top(), r.width(), room.height());
            if (p == window)
                break;
        }
    }
    return out;
}

} // namespace test_support
