/*
 * Lays a back arrow beside an optional content widget and decides at click time what the arrow
 * does: the caller's function if there is one, otherwise a pop on the navigator found from this
 * row.
 */
#include "widgets/common/back_button_row.h"

#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"

#include <QHBoxLayout>
#include <QPushButton>

BackButtonRow::BackButtonRow(std::function<void()> onBack, QWidget* content, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent)
    , m_back(new QPushButton(this))
{
    auto* row = bareLayout<QHBoxLayout>(this, 8);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setProperty("variant", QStringLiteral("icon"));
    m_back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, color.value_or(AppColors::textDark)));
    m_back->setIconSize(QSize(22, 22));
    m_back->setFixedSize(36, 36);
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QPushButton::clicked, this, [this, onBack = std::move(onBack)] {
        // The navigator is looked up at each click, not in the constructor, where the row may
        // still have no parent to search from.
        if (onBack)
            onBack();
        else if (Navigator* nav = Navigator::of(this))
            nav->maybePop();
    });
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    if (content)
        row->addWidget(content, 1);
    else
        row->addStretch(1);
}
