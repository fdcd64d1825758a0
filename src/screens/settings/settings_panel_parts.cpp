/*
 * Gives the settings side panels a common frame: background, column and a header row with the back
 * arrow.
 */
#include "screens/settings/settings_panel_parts.h"

#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/right_side_modal.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

QHBoxLayout* startSettingsPanel(QWidget* panel, const QString& name, int spacing, const QString& backName, QVBoxLayout*& col)
{
    panel->setObjectName(name);
    // A QWidget subclass paints a style sheet background only with this attribute. The id selector
    // keeps the white off the children, so `name` must be usable as an id in a style sheet.
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#%1{background:white;}").arg(name));
    col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 12, 16, 16);
    col->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    auto* back = new QToolButton(panel);
    back->setObjectName(backName);
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::primaryBlue));
    back->setIconSize(QSize(22, 22));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    QObject::connect(back, &QToolButton::clicked, panel, [panel] { closeRightSideModal(panel); });
    header->addWidget(back);
    return header;
}
