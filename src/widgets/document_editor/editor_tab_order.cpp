#include "widgets/document_editor/editor_tab_order.h"

#include <QApplication>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace editor_tab_order {

bool takesTabFocus(const QWidget* w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

std::vector<QWidget*> readingOrder(QWidget* root)
{
    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    std::vector<Placed> placed;
    if (!root)
        return {};
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (takesTabFocus(w))
            placed.push_back({w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    std::vector<QWidget*> out;
    out.reserve(placed.size());
    for (size_t start = 0; start < placed.size();) {
        // A line holds every widget that starts above the lowest bottom of the line so far.
        int bottom = placed[start].rect.bottom();
        size_t end = start + 1;
        while (end < placed.size() && placed[end].rect.top() < bottom) {
            bottom = std::max(bottom, placed[end].rect.bottom());
            ++end;
        }
        std::stable_sort(placed.begin() + std::ptrdiff_t(start), placed.begin() + std::ptrdiff_t(end),
                         [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        for (size_t i = start; i < end; ++i)
            out.push_back(placed[i].widget);
        start = end;
    }
    return out;
}

void showInScrollAreas(QWidget* w)
{
    if (!w)
        return;
    // The areas' own ensureWidgetVisible shows only a field's text cursor: the field's bottom
    // line could stay under the edge.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(p);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(w))
            continue;
        const QPoint centre = w->mapTo(scroll->widget(), w->rect().center());
        const int xmargin = std::min(w->width() / 2 + 16, scroll->viewport()->width() / 2);
        const int ymargin = std::min(w->height() / 2 + 16, scroll->viewport()->height() / 2);
        scroll->ensureVisible(centre.x(), centre.y(), xmargin, ymargin);
    }
}

bool step(const std::vector<QWidget*>& order, bool next, const QWidget* page)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || order.empty())
        return false;
    const int n = int(order.size());
    int at = focus == page ? (next ? n - 1 : 0) : -1;
    for (int i = 0; i < int(order.size()); ++i) {
        if (order[size_t(i)] == focus) {
            at = i;
            break;
        }
        if (order[size_t(i)] && order[size_t(i)]->isAncestorOf(focus))
            at = i;
    }
    if (at < 0)
        return false;
    for (int k = 1; k <= n; ++k) {
        QWidget* target = order[size_t(((at + (next ? k : -k)) % n + n) % n)];
        if (!takesTabFocus(target))
            continue;
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        showInScrollAreas(target);
        return true;
    }
    return false;
}

} // namespace editor_tab_order
