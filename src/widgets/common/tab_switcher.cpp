#include "widgets/common/tab_switcher.h"

#include "utils/app_colors.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/bare_layout.h"

#include <QHBoxLayout>
#include <QPushButton>

TabSwitcher::TabSwitcher(const QStringList& tabs, int selectedIndex, std::function<void(int)> onTabSelected, QWidget* parent)
    : QWidget(parent)
    , m_selected(selectedIndex)
{
    auto* row = bareLayout<QHBoxLayout>(this, 0);
    for (int i = 0; i < tabs.size(); ++i) {
        auto* b = new QPushButton(tabs.at(i), this);
        b->setObjectName(QStringLiteral("tab_%1").arg(i));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [onTabSelected, i] {
            if (onTabSelected)
                onTabSelected(i);
        });
        row->addWidget(b);
        m_tabs.push_back(b);
    }
    row->addStretch(1);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &TabSwitcher::restyle);
    restyle();
}

void TabSwitcher::setSelectedIndex(int index)
{
    m_selected = index;
    restyle();
}

bool TabSwitcher::isHighlighted(int index) const
{
    return index == m_selected && index >= 0 && index < int(m_tabs.size());
}

void TabSwitcher::restyle()
{
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        const bool on = isHighlighted(i);
        m_tabs[std::size_t(i)]->setFont(AppTheme::baseFont(16, on ? QFont::Bold : QFont::Normal));
        m_tabs[std::size_t(i)]->setStyleSheet(
            QStringLiteral("QPushButton{background:transparent;border:none;border-radius:0;padding:8px 20px;"
                           "border-bottom:3px solid %1;color:%2;}")
                .arg(on ? cssColor(AppColors::primaryBlue) : QStringLiteral("transparent"),
                     on ? cssColor(AppColors::primaryBlue) : QStringLiteral("rgba(0, 0, 0, 222)")));
    }
}
