#include "widgets/layouts/mobile/app_menu.h"

#include "generated/app_localizations.h"
#include "routes/route_table.h"
#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/screen_openers.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QIcon iconOf(AppMenuEntry::Icon icon, const QColor& color)
{
    switch (icon) {
    case AppMenuEntry::Icon::dashboard:
        return FrameIcons::icon(FrameIcons::Icon::dashboard, 22, color);
    case AppMenuEntry::Icon::items:
        return FrameIcons::icon(FrameIcons::Icon::list, 22, color);
    case AppMenuEntry::Icon::parties:
        return FrameIcons::icon(FrameIcons::Icon::person, 22, color);
    case AppMenuEntry::Icon::more:
        return AppIcons::icon(AppIcons::Icon::moreHoriz, 22, color);
    case AppMenuEntry::Icon::add:
        break;
    }
    return AppIcons::icon(AppIcons::Icon::add, 34, Qt::white);
}

// The round plus button: a 45-wide circle in the primary colour inside a larger tap area.
class PlusButton : public QAbstractButton {
public:
    explicit PlusButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("appMenuPlus"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Quick create"));
        setFixedSize(56, 56);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(QPointF(width() / 2.0 - 22.5, height() / 2.0 - 22.5), QSizeF(45, 45));
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? AppColors::primaryBlue.darker(115) : AppColors::primaryBlue);
        p.drawEllipse(circle);
        AppIcons::icon(AppIcons::Icon::add, 34, Qt::white).paint(&p, QRect(width() / 2 - 17, height() / 2 - 17, 34, 34));
    }
};

} // namespace

NavItem::NavItem(const QIcon& selectedIcon, const QIcon& icon, const QString& label, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_selectedIcon(selectedIcon)
    , m_icon(icon)
    , m_selected(selected)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFont(AppTheme::baseFont(12));
}

QSize NavItem::sizeHint() const
{
    return {64, AppMenu::kHeight};
}

QSize NavItem::minimumSizeHint() const
{
    return {48, 48};
}

void NavItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_selected ? AppColors::primaryBlue : AppColors::textDark;
    const QFontMetrics fm(font());
    const int block = 22 + 2 + fm.height();
    const int top = (height() - block) / 2;
    (m_selected ? m_selectedIcon : m_icon).paint(&p, QRect(width() / 2 - 11, top, 22, 22));
    p.setPen(color);
    p.setFont(font());
    const QString label = fm.elidedText(text(), Qt::ElideRight, width() - 4);
    p.drawText(QRect(2, top + 24, width() - 4, fm.height()), Qt::AlignHCenter | Qt::AlignTop, label);
}

const std::vector<AppMenuEntry>& AppMenu::items()
{
    static const std::vector<AppMenuEntry> list = {
        {AppMenuEntry::Icon::dashboard, "menuDashboard", QStringLiteral("/dashboard")},
        {AppMenuEntry::Icon::items, "menuItems", QStringLiteral("/items")},
        {AppMenuEntry::Icon::add, "", QString()},
        {AppMenuEntry::Icon::parties, "phoneMenuParties", QStringLiteral("/parties")},
        {AppMenuEntry::Icon::more, "phoneMenuMore", QStringLiteral("/more-actions")},
    };
    return list;
}

int AppMenu::indexOfRoute(const QString& route)
{
    const auto& all = items();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].route.isEmpty() && all[i].route == route)
            return int(i);
    }
    return -1;
}

AppMenu::AppMenu(int currentIndex, std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent)
    , m_current(currentIndex)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("appMenu"));
    setFixedHeight(kHeight);
    auto* row = bareLayout<QHBoxLayout>(this, 0);
    const auto& all = items();
    for (size_t i = 0; i < all.size(); ++i) {
        const AppMenuEntry& e = all[i];
        const int index = int(i);
        QAbstractButton* b = nullptr;
        if (e.route.isEmpty()) {
            auto* cell = new QWidget(this);
            auto* centre = new QHBoxLayout(cell);
            centre->setContentsMargins(0, 0, 0, 0);
            b = new PlusButton(cell);
            centre->addWidget(b, 0, Qt::AlignCenter);
            row->addWidget(cell, 1);
        } else {
            b = new NavItem(iconOf(e.icon, AppColors::primaryBlue), iconOf(e.icon, AppColors::textDark), loc(e.labelKey),
                            index == currentIndex, this);
            b->setObjectName(QStringLiteral("appMenuItem%1").arg(index));
            row->addWidget(b, 1);
        }
        connect(b, &QAbstractButton::clicked, this, [this, index] { handleTap(index); });
        m_buttons.push_back(b);
    }
    // The menu stays while pages come and go: a language change names its items anew.
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, [this] {
        const auto& entries = items();
        for (size_t i = 0; i < entries.size() && i < m_buttons.size(); ++i)
            if (!entries[i].route.isEmpty()) {
                m_buttons[i]->setText(loc(entries[i].labelKey));
                m_buttons[i]->update();
            }
    });
}

QAbstractButton* AppMenu::button(int index) const
{
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

void AppMenu::handleTap(int index)
{
    const auto& all = items();
    if (index < 0 || index >= int(all.size()))
        return;
    if (all[size_t(index)].route.isEmpty()) {
        if (const auto& quickCreateMenu = ScreenOpeners::installed().quickCreateMenu)
            quickCreateMenu(this);
        return;
    }
    const QString route = all[size_t(index)].route;
    // The handler may outlive this menu: the replaced page takes it along.
    auto onTap = m_onTap;
    if (Navigator* nav = Navigator::of(this))
        nav->maybePushReplacement([route] { return RouteTable::fadeRouteByName(route); });
    if (onTap)
        onTap(index);
}

void AppMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

MobileBottomNav::MobileBottomNav(int currentIndex, std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileBottomNav"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 1, 0, 0);
    col->setSpacing(0);
    m_menu = new AppMenu(currentIndex, std::move(onTap), this);
    col->addWidget(m_menu);
}

void MobileBottomNav::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(AppColors::border);
    p.drawLine(0, 0, width(), 0);
}
