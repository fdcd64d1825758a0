#pragma once

#include <QAbstractItemView>
#include <QListView>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTest>

namespace test_support {

// What of a pick list's open drop-down is cut: an entry whose row is not wholly inside the list's
// visible area (half a row at its foot), or whose text is wider than its row.
inline QStringList cutListEntries(QComboBox* box)
{
    QStringList out;
    QAbstractItemView* view = box->view();
    // What of the list's rows the open list lets be seen (its window's edges and frame clip it).
    QWidget* window = view->window();
    const QRect inWindow(view->viewport()->mapTo(window, QPoint(0, 0)), view->viewport()->size());
    const QMargins frame = window->contentsMargins();
    const QRect seen = inWindow.intersected(window->rect().marginsRemoved(frame)).translated(-inWindow.topLeft());
    for (int r = 0; r < box->count() && r < box->maxVisibleItems(); ++r) {
        const QRect at = view->visualRect(box->model()->index(r, box->modelColumn()));
        if (at.top() < seen.top() || at.bottom() > seen.bottom())
            out << QStringLiteral("\"%1\" at %2..%3 in a list seen from %4 to %5").arg(box->itemText(r)).arg(at.top()).arg(at.bottom()).arg(seen.top()).arg(seen.bottom());
        if (view->fontMetrics().horizontalAdvance(box->itemText(r)) > at.width())
            out << QStringLiteral("\"%1\" wider than its row of %2").arg(box->itemText(r)).arg(at.width());
    }
    return out;
}

// What keeps a finger off the rows of an open pop-up list in a phone window: a row that shows
// only in part (cut by the list's edge or by the window's), a row under 48 px, a text wider than
// its row, and a list that stands partly outside the window.
inline QStringList popupRowFaults(QListView* list, QWidget* window)
{
    QStringList out;
    QWidget* viewport = list->viewport();
    const QRect seen(viewport->mapTo(window, QPoint(0, 0)), viewport->size());
    if (!window->rect().contains(seen))
        out << QStringLiteral("the list stands at %1,%2 %3x%4, outside the window's %5x%6")
                   .arg(seen.x()).arg(seen.y()).arg(seen.width()).arg(seen.height()).arg(window->width()).arg(window->height());
    QAbstractItemModel* model = list->model();
    int shown = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, list->modelColumn());
        const QRect at = list->visualRect(index);
        if (!at.intersects(viewport->rect()))
            continue;
        ++shown;
        const QString text = index.data().toString();
        if (!viewport->rect().contains(at))
            out << QStringLiteral("\"%1\" at %2..%3 shows in part in a list of %4").arg(text).arg(at.top()).arg(at.bottom()).arg(viewport->height());
        if (at.height() < 48)
            out << QStringLiteral("\"%1\" is %2 px high").arg(text).arg(at.height());
        if (list->fontMetrics().horizontalAdvance(text) > at.width())
            out << QStringLiteral("\"%1\" wider than its row of %2").arg(text).arg(at.width());
    }
    if (shown == 0)
        out << QStringLiteral("no row shows");
    return out;
}

// Opens `box`'s list; true once it shows.
inline bool openList(QComboBox* box)
{
    box->showPopup();
    return QTest::qWaitFor([&] { return box->view()->isVisible() && box->view()->window()->isVisible(); }, 5000);
}

// Saves the open list of `box` over its window as <name>.png in the folder ORVANE_FRAME_SHOTS
// names (a list is a window of its own, which a picture of the window leaves out).
inline void listShot(QComboBox* box, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORVANE_FRAME_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(200);
    QWidget* window = box->window();
    QWidget* list = box->view()->window();
    QPixmap picture = window->grab();
    {
        QPainter p(&picture);
        p.drawPixmap(window->mapFromGlobal(list->mapToGlobal(QPoint(0, 0))), list->grab());
    }
    picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace test_support
