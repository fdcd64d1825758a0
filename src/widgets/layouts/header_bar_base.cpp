#include "widgets/layouts/header_bar_base.h"

#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

QHBoxLayout* HeaderBarBase::startRow(const QString& objectName, int height, const QMargins& margins, int spacing)
{
    setObjectName(objectName);
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    return row;
}

QToolButton* HeaderBarBase::makeBack(const QString& objectName, int iconSize, const QColor& color)
{
    m_back = new QToolButton(this);
    m_back->setObjectName(objectName);
    m_back->setIcon(AppIcons::icon(AppIcons::Icon::back, iconSize, color));
    m_back->setIconSize(QSize(iconSize, iconSize));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->hide();
    return m_back;
}

void HeaderBarBase::placeTitle(QHBoxLayout* row, QLabel* title, const QString& objectName, const QString& color)
{
    m_title = title;
    m_title->setObjectName(objectName);
    m_title->setFont(AppTheme::baseFont(18, QFont::DemiBold));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(color));
    row->addWidget(m_title, 1);
}

void HeaderBarBase::placeActions(QHBoxLayout* row, const std::vector<QWidget*>& actions, const QSize& minButton)
{
    for (QWidget* a : actions) {
        a->setParent(this);
        if (!minButton.isEmpty() && qobject_cast<QAbstractButton*>(a))
            a->setMinimumSize(a->minimumSize().expandedTo(minButton));
        row->addWidget(a);
    }
}
