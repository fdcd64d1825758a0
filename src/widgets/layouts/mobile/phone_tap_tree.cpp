#include "widgets/layouts/mobile/phone_tap_tree.h"

#include "platform/layout_mode.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace phone_tap_tree {

namespace {

constexpr int kTouch = 48;

QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString buttonName(const QAbstractButton* b)
{
    if (!b->accessibleName().isEmpty())
        return b->accessibleName();
    QString text = b->text();
    text.remove(QLatin1Char('&'));
    if (text.isEmpty())
        text = b->toolTip();
    return text;
}

// A check box or radio button: its whole box, which takes the tap.
class TapBox : public QAccessibleWidget {
public:
    TapBox(QAbstractButton* button, bool radio)
        : QAccessibleWidget(button, radio ? QAccessible::RadioButton : QAccessible::CheckBox)
    {
    }

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(object()); }

    QRect rect() const override { return button()->isVisible() ? globalRect(button()) : QRect(); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return buttonName(button());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        if (auto* box = qobject_cast<QCheckBox*>(button()))
            s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled())
            names.prepend(qobject_cast<QCheckBox*>(button()) ? toggleAction() : pressAction());
        return names;
    }
    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// An icon inside a field: the finger's square around it inside the field, which a tap there
// reaches (the field opens its calendar or list, or takes the focus, as the icon does).
class FieldIcon : public QAccessibleWidget {
public:
    explicit FieldIcon(QToolButton* icon)
        : QAccessibleWidget(icon, QAccessible::Button)
    {
    }

    QToolButton* icon() const { return static_cast<QToolButton*>(object()); }

    QRect rect() const override
    {
        const QToolButton* b = icon();
        const QWidget* field = b->parentWidget();
        if (!b->isVisible() || !field)
            return {};
        const QRect box = globalRect(field);
        const int side = std::min(std::max(kTouch, field->height()), box.width());
        QRect square(0, 0, side, std::min(side, box.height()));
        square.moveCenter(globalRect(b).center());
        // Kept inside the field: an icon at the field's end gets its square from the end inwards.
        if (square.left() < box.left())
            square.moveLeft(box.left());
        if (square.right() > box.right())
            square.moveRight(box.right());
        square.moveTop(box.top() + (box.height() - square.height()) / 2);
        return square;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (const QString own = buttonName(icon()); !own.isEmpty())
                return own;
            if (const auto* field = qobject_cast<const QLineEdit*>(icon()->parentWidget()))
                return field->accessibleName().isEmpty() ? field->placeholderText() : field->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (icon()->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            icon()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType() || !LayoutMode::instance().isPhone())
        return nullptr;
    if (auto* box = qobject_cast<QCheckBox*>(object))
        return new TapBox(box, false);
    if (auto* radio = qobject_cast<QRadioButton*>(object))
        return new TapBox(radio, true);
    if (auto* icon = qobject_cast<QToolButton*>(object); icon && qobject_cast<QLineEdit*>(icon->parentWidget()))
        return new FieldIcon(icon);
    return nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

} // namespace phone_tap_tree
