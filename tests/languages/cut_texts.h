#pragma once

#include "languages/visible_texts.h"
#include "widgets/common/elided_label.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <vector>

// The texts of a window a reader cannot read whole: a label, button, tab or box whose text is
// wider (or, wrapped, taller) than its widget, a text cut with an ellipsis, a text whose widget
// is clipped by the widget around it, and a text drawn over another text or over a field.
namespace cut_texts {

inline QString where(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName();
}

// The part of `local` (in `w`'s coordinates) left in sight by the widgets around `w`, in `root`'s
// coordinates, and the widget that clipped it. A scroll area's viewport frees the sides its
// content can still be scrolled towards: a row half out of sight at the bottom of a list the user
// can scroll down is not cut (by the viewport nor by the frames around it); one at the bottom of
// a list scrolled to its end is.
inline QRect inSight(const QWidget* w, const QRect& local, const QWidget* root, QString* clipper = nullptr)
{
    QRect r(w->mapTo(root, local.topLeft()), local.size());
    constexpr int far = 1 << 20;
    bool freeTop = false, freeBottom = false, freeLeft = false, freeRight = false;
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        QRect box(a == root ? QPoint(0, 0) : a->mapTo(root, QPoint(0, 0)), a->size());
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(a->parentWidget()); area && area->viewport() == a) {
            // A text wholly out of sight is one the user scrolls to: nothing to judge here.
            if (!r.intersects(box))
                return {};
            const QScrollBar* v = area->verticalScrollBar();
            const QScrollBar* h = area->horizontalScrollBar();
            freeTop = freeTop || (v && v->value() > v->minimum());
            freeBottom = freeBottom || (v && v->value() < v->maximum());
            freeLeft = freeLeft || (h && h->value() > h->minimum());
            freeRight = freeRight || (h && h->value() < h->maximum());
        }
        if (freeTop)
            box.setTop(-far);
        if (freeBottom)
            box.setBottom(far);
        if (freeLeft)
            box.setLeft(-far);
        if (freeRight)
            box.setRight(far);
        if (clipper && r.intersected(box) != r)
            *clipper = where(a);
        r = r.intersected(box);
        if (a == root || r.isEmpty())
            break;
    }
    return r;
}

// Where `size` is drawn inside `room` with `alignment`.
inline QRect placed(const QWidget* w, Qt::Alignment alignment, QSize size, const QRect& room)
{
    size = size.boundedTo(room.size());
    return QStyle::alignedRect(w->layoutDirection(), alignment, size, room);
}

inline int pushButtonOverflow(const QPushButton* b)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    if (b->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (b->menu())
        option.features |= QStyleOptionButton::HasMenu;
    const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width()
                     - (b->menu() ? b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, b) : 0);
    const int needs = b->fontMetrics().horizontalAdvance(b->text()) + (option.icon.isNull() ? 0 : option.iconSize.width() + 4);
    return std::max(0, needs - room);
}

// One text on screen: its widget, what it reads, and the box it needs (in the widget).
struct Shown {
    QWidget* widget;
    QString text;
    QRect needs;
    QString fault; // why it is cut, or empty
    QString drawn; // the text as drawn, when the widget cuts it with an ellipsis
};

// The text of a text widget and where it needs to be drawn; false for other widgets.
inline bool shownText(QWidget* w, Shown& out)
{
    out = {w, {}, {}, {}};
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || !l->pixmap().isNull())
            return false;
        out.text = visible_texts::plain(l->text());
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap()) {
            const int height = l->heightForWidth(l->width());
            out.needs = placed(l, l->alignment(), QSize(room.width(), height - (l->height() - room.height())), room);
            if (height > l->height() + 1)
                out.fault = QStringLiteral("wraps to %1 px in %2").arg(height).arg(l->height());
            if (!Qt::mightBeRichText(l->text()))
                for (const QString& word : l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (l->fontMetrics().horizontalAdvance(word) > room.width() + 1)
                        out.fault = QStringLiteral("word \"%1\" wider than %2 px").arg(word).arg(room.width());
        } else {
            const QSize hint = l->minimumSizeHint();
            const QSize text(hint.width() - (l->width() - room.width()), hint.height() - (l->height() - room.height()));
            out.needs = placed(l, l->alignment(), text, room);
            if (hint.width() > l->width() + 1)
                out.fault = QStringLiteral("needs %1 px in %2").arg(hint.width()).arg(l->width());
        }
        // A text cut with an ellipsis by its screen, its whole form in the tooltip.
        const QString tip = visible_texts::plain(l->toolTip());
        if (out.fault.isEmpty() && out.text.endsWith(QChar(0x2026)) && tip.size() > out.text.size() - 1
            && tip.startsWith(out.text.chopped(1)))
        {
            out.fault = QStringLiteral("cut with an ellipsis");
            out.drawn = out.text;
        }
        return true;
    }
    if (auto* e = qobject_cast<ElidedLabel*>(w)) {
        if (e->text().trimmed().isEmpty())
            return false;
        out.text = e->text();
        out.needs = e->rect();
        const QStringList lines = e->displayedLines();
        if (!lines.isEmpty() && lines.last().endsWith(QChar(0x2026)) && !e->text().endsWith(QChar(0x2026))) {
            out.drawn = lines.join(QLatin1Char(' '));
            out.fault = QStringLiteral("cut with an ellipsis to \"%1\"").arg(out.drawn);
        }
        return true;
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().trimmed().isEmpty())
            return false;
        out.text = b->text();
        const int over = pushButtonOverflow(b);
        const int needs = b->fontMetrics().horizontalAdvance(b->text()) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        out.needs = placed(b, Qt::AlignCenter, QSize(needs, b->fontMetrics().height()), b->rect());
        if (over > 1)
            out.fault = QStringLiteral("needs %1 px more").arg(over);
        return true;
    }
    if (auto* b = qobject_cast<QToolButton*>(w)) {
        // A sign written as a text ("⋮", "×") stands for an icon: no words to cut.
        static const QRegularExpression words(QStringLiteral("[\\p{L}\\p{N}]"));
        if (b->text().trimmed().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly || !b->text().contains(words))
            return false;
        out.text = b->text();
        // The size hint counts a menu arrow, which a button that opens its menu at once may hide.
        QSize hint = b->sizeHint();
        if (b->menu() && b->popupMode() == QToolButton::InstantPopup)
            hint.rwidth() -= b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
        out.needs = placed(b, Qt::AlignCenter, hint, b->rect());
        if (hint.width() > b->width() + 1)
            out.fault = QStringLiteral("needs %1 px in %2").arg(hint.width()).arg(b->width());
        return true;
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().trimmed().isEmpty())
            return false;
        out.text = b->text();
        out.needs = placed(b, Qt::AlignLeft | Qt::AlignVCenter, b->sizeHint(), b->rect());
        if (b->sizeHint().width() > b->width() + 1)
            out.fault = QStringLiteral("needs %1 px in %2").arg(b->sizeHint().width()).arg(b->width());
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable()) {
        if (c->currentText().trimmed().isEmpty())
            return false;
        out.text = c->currentText();
        QStyleOptionComboBox option;
        option.initFrom(c);
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        out.needs = c->rect();
        const int needs = c->fontMetrics().horizontalAdvance(c->currentText())
                          + (c->itemIcon(c->currentIndex()).isNull() ? 0 : c->iconSize().width() + 4);
        if (needs > field.width() + 1)
            out.fault = QStringLiteral("needs %1 px in %2").arg(needs).arg(field.width());
        return true;
    }
    return false;
}

// A field the user types into: no text may be drawn over it.
inline bool isField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || (qobject_cast<const QComboBox*>(w));
}

inline bool isAncestor(const QWidget* a, const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

// Whether `layout` or a layout inside it places `w`.
inline bool layoutHolds(QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return true;
        if (QLayout* inner = item->layout(); inner && layoutHolds(inner, w))
            return true;
    }
    return false;
}

// Whether `a` and `b` stand side by side in a layout: below the widget that holds both, each
// branch is an item of that widget's layout. A branch outside the layout floats over the others
// on purpose (a suggestion list, a quick-create panel) and may cover them.
inline bool laidOutTogether(const QWidget* a, const QWidget* b)
{
    const QWidget* common = a->parentWidget();
    while (common && !isAncestor(common, b))
        common = common->parentWidget();
    if (!common)
        return false;
    const auto branch = [common](const QWidget* w) {
        while (w->parentWidget() != common)
            w = w->parentWidget();
        return w;
    };
    const QWidget* ba = branch(a);
    const QWidget* bb = branch(b);
    QLayout* l = common->layout();
    if (!l)
        return false;
    return layoutHolds(l, ba) && layoutHolds(l, bb);
}

// Every text of `root` that is cut, with where it is and why; `storedValues` are the names the
// test stored, which a screen may cut with an ellipsis (a long party name in a narrow card).
inline QStringList find(QWidget* root, const QSet<QString>& storedValues, const QSet<QString>& skipped = {})
{
    QStringList out;
    struct Box {
        QWidget* widget;
        QRect at;
        QString text;
    };
    std::vector<Box> boxes;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || w->window() != root->window() || skipped.contains(w->objectName()))
            continue;
        bool inSkipped = false;
        for (const QWidget* p = w->parentWidget(); p && p != root && !inSkipped; p = p->parentWidget())
            inSkipped = skipped.contains(p->objectName());
        if (inSkipped)
            continue;
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QString text = tabs->tabText(i);
                const QRect tab = tabs->tabRect(i);
                const int needs = tabs->fontMetrics().horizontalAdvance(text) + 8;
                if (!text.isEmpty() && (needs > tab.width() || !tabs->rect().contains(tab.adjusted(1, 1, -1, -1))))
                    out << QStringLiteral("tab \"%1\" in %2: needs %3 px in %4").arg(text, where(w)).arg(needs).arg(tab.width());
            }
            continue;
        }
        Shown s;
        if (!shownText(w, s)) {
            if (isField(w)) {
                const QRect at = inSight(w, w->rect(), root);
                if (!at.isEmpty())
                    boxes.push_back({w, at, {}});
            }
            continue;
        }
        QString clipper;
        const QRect at = inSight(w, s.needs, root, &clipper);
        if (at.isEmpty())
            continue; // scrolled out of sight
        // A name the test stored, cut with an ellipsis to fit, is the screen's way with long names.
        const bool storedName = !s.drawn.isEmpty() && !visible_texts::withoutStoredValues(s.drawn, storedValues).contains(QChar(0x2026));
        if (!s.fault.isEmpty() && !storedName)
            out << QStringLiteral("\"%1\" in %2: %3").arg(s.text, where(w), s.fault);
        else if (at.width() + 1 < s.needs.width() || at.height() + 1 < s.needs.height())
            out << QStringLiteral("\"%1\" in %2: clipped by %7 to %3x%4 of %5x%6")
                       .arg(s.text, where(w))
                       .arg(at.width())
                       .arg(at.height())
                       .arg(s.needs.width())
                       .arg(s.needs.height())
                       .arg(clipper);
        boxes.push_back({w, at, s.text});
    }
    // A text drawn over another text or over a field.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.text.isEmpty() && b.text.isEmpty())
                continue;
            if (isAncestor(a.widget, b.widget) || isAncestor(b.widget, a.widget) || !laidOutTogether(a.widget, b.widget))
                continue;
            const QRect both = a.at.intersected(b.at);
            if (both.width() > 2 && both.height() > 2) {
                const Box& text = a.text.isEmpty() ? b : a;
                const Box& other = a.text.isEmpty() ? a : b;
                out << QStringLiteral("\"%1\" in %2 drawn over %3%4")
                           .arg(text.text, where(text.widget), other.text.isEmpty() ? QString() : QStringLiteral("\"%1\" in ").arg(other.text),
                                where(other.widget));
            }
        }
    return out;
}

// The rows of a list that a reader cannot read whole: with the list scrolled to its end, a row
// outside the viewport's bottom edge, or a row's text wider than the row.
inline QStringList rowsCut(QAbstractItemView* view)
{
    QStringList out;
    QAbstractItemModel* model = view->model();
    if (!model || model->rowCount() == 0)
        return out;
    const QRect port = view->viewport()->rect();
    const QModelIndex last = model->index(model->rowCount() - 1, 0);
    const QRect lastRow = view->visualRect(last);
    if (lastRow.bottom() > port.bottom() || lastRow.top() < port.top())
        out << QStringLiteral("last row \"%1\" at %2..%3 in a list %4 high")
                   .arg(last.data().toString())
                   .arg(lastRow.top())
                   .arg(lastRow.bottom())
                   .arg(port.height());
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex i = model->index(r, 0);
        const QRect row = view->visualRect(i);
        if (!row.intersects(port))
            continue;
        const int needs = view->fontMetrics().horizontalAdvance(i.data().toString());
        if (needs > std::min(row.right(), port.right()) - row.left())
            out << QStringLiteral("row \"%1\" needs %2 px in %3").arg(i.data().toString()).arg(needs).arg(row.width());
    }
    return out;
}

} // namespace cut_texts
