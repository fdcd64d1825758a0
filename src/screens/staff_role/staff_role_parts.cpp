#include "screens/staff_role/staff_role_parts.h"

#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/styled_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QToolButton>

namespace staff_role_parts {

bool mayUse(const char* key)
{
    struct Check : PermissionMixin {};
    AppModule m;
    m.key = QString::fromLatin1(key);
    m.name = m.key;
    return Check().hasPermissionFor(m);
}

QString initialOf(const QString& name, QChar fallback)
{
    const QString t = name.trimmed();
    return t.isEmpty() ? QString(fallback) : t.left(1).toUpper();
}

QLabel* avatar(const QString& letter, bool active, int size, QWidget* parent)
{
    auto* a = new QLabel(letter, parent);
    a->setFixedSize(size, size);
    a->setAlignment(Qt::AlignCenter);
    a->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: %2px; font-weight: 600; font-size: %3px;")
                         .arg(active ? AppColors::primaryBlue.name() : QStringLiteral("#9E9E9E"))
                         .arg(size / 2)
                         .arg(size / 2 - 2));
    return a;
}

QFrame* card(QWidget* parent)
{
    auto* c = styledFrame(parent, QStringLiteral("adminCard"),
                          QStringLiteral("#adminCard { background: white; border: 1px solid #E3E8F0; border-radius: 10px; }"));
    return c;
}

QLabel* bold(const QString& text, int size, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 600; color: #222B45; border: none; background: transparent;").arg(size));
    return l;
}

void clearLayout(QLayout* layout)
{
    while (auto* item = layout->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        if (auto* l = item->layout())
            clearLayout(l);
        delete item;
    }
}

QWidget* panelBar(QWidget* owner)
{
    auto* bar = new QWidget(owner);
    bar->setFixedHeight(52);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 0, 8, 0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("panelBack"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::textDark));
    back->setToolTip(loc("back"));
    back->setAutoRaise(true);
    QObject::connect(back, &QToolButton::clicked, owner, [owner] { closeRightSideModal(owner); });
    h->addWidget(back);
    h->addStretch(1);
    return bar;
}

} // namespace staff_role_parts
