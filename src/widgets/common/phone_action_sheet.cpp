#include "widgets/common/phone_action_sheet.h"

#include "theme/app_theme.h"
#include "utils/app_colors.h"
#include "widgets/common/modal_overlay.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace phone_action_sheet {

QAction* exec(QMenu& menu, QWidget* anchor)
{
    if (!anchor)
        return nullptr;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("phoneActionSheet"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#phoneActionSheet{background:white;border-top-left-radius:12px;border-top-right-radius:12px;}"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(8, 12, 8, 12);
    col->setSpacing(0);
    QList<QAction*> shown;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        auto* row = new QPushButton(a->icon(), a->text(), body);
        // Named by the action's own name, else by the key it carries.
        QString name = a->objectName();
        if (name.isEmpty() && a->data().typeId() == QMetaType::QString)
            name = QStringLiteral("phoneActionSheet_") + a->data().toString();
        row->setObjectName(name.isEmpty() ? QStringLiteral("phoneActionSheetItem") : name);
        row->setProperty("actionIndex", int(shown.size()));
        row->setEnabled(a->isEnabled());
        row->setMinimumHeight(48);
        row->setIconSize(QSize(18, 18));
        row->setFont(AppTheme::baseFont(15));
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:none;background:transparent;padding:0 16px;color:%1;}"
                                          "QPushButton:pressed{background:%2;}")
                               .arg(cssColor(AppColors::textDark), cssColor(AppColors::secondaryBlue)));
        col->addWidget(row);
        shown << a;
    }
    if (shown.isEmpty()) {
        delete body;
        return nullptr;
    }
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::bottom;
    o.accessibleName = menu.title().isEmpty() ? anchor->accessibleName() : menu.title();
    auto* sheet = new ModalOverlay(anchor, body, o);
    QPointer<QAction> chosen;
    for (QPushButton* row : body->findChildren<QPushButton*>()) {
        const int at = row->property("actionIndex").toInt();
        QObject::connect(row, &QPushButton::clicked, sheet, [sheet, at] { sheet->closeWith(at); });
    }
    QEventLoop wait;
    int picked = -1;
    QObject::connect(sheet, &ModalOverlay::closed, &wait, [&](const QVariant& result) {
        picked = result.isValid() ? result.toInt() : -1;
        wait.quit();
    });
    sheet->open();
    wait.exec();
    if (picked < 0 || picked >= shown.size())
        return nullptr;
    chosen = shown[picked];
    if (chosen)
        chosen->trigger();
    return chosen;
}

} // namespace phone_action_sheet
