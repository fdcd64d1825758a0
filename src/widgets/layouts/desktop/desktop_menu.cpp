#include "widgets/layouts/desktop/desktop_menu.h"

#include "routes/route_table.h"
#include "routes/navigator.h"
#include "composition/service_locator.h"
#include "services/staff_permission_service.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/new_feature_indicator.h"
#include "widgets/common/tap_frame.h"
#include "widgets/layouts/desktop/desktop_menu_table.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace {

DesktopMenu::OccupiedTerminalLookup& occupiedTerminalLookup()
{
    static DesktopMenu::OccupiedTerminalLookup lookup;
    return lookup;
}

// One tappable row of the menu.
class DesktopMenuRow : public QWidget {
public:
    DesktopMenuRow(const DesktopMenuEntry& entry, bool selected, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("desktopMenuEntry"));
        setProperty("route", entry.route);
        setProperty("menuIndex", entry.index);
        setProperty("selected", selected);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(38);
        setMouseTracking(true);
        const QColor color = selected ? AppColors::selectedMenu : QColor(255, 255, 255, 178);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 12, 0);
        row->setSpacing(14);
        auto* icon = new QLabel(this);
        icon->setPixmap(FrameIcons::pixmap(entry.icon, 22, color));
        row->addWidget(icon);
        auto* label = new QLabel(entry.label(), this);
        label->setObjectName(QStringLiteral("desktopMenuLabel"));
        label->setFont(AppTheme::baseFont(15, selected ? QFont::Bold : QFont::Normal));
        label->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(cssColor(color)));
        row->addWidget(label);
        if (!entry.newFeatureKey.isEmpty()) {
            row->addSpacing(6 - 14);
            row->addWidget(new NewFeatureTag(entry.newFeatureKey, QColor::fromRgba(0xFF222B45), 9, this));
        }
        row->addStretch(1);
        if (selected)
            setStyleSheet(QStringLiteral("#desktopMenuEntry{background:rgba(255,255,255,235);border-radius:6px;}"));
    }

    bool isHoverShaded() const { return m_pointerOver; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (isTapRelease(this, e) && m_onTap)
            m_onTap();
    }
    // The hover shade follows the pointer's own moves. A page opened by keyboard (or by a click
    // that then rests) is built with a row under the resting pointer; Qt tells that row the
    // pointer entered it, and shading it then would mark a page that is not the one shown.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!m_pointerOver && rect().contains(e->position().toPoint())) {
            m_pointerOver = true;
            update();
        }
        QWidget::mouseMoveEvent(e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        QStyleOption opt;
        opt.initFrom(this);
        QPainter p(this);
        style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
        if (m_pointerOver && !property("selected").toBool()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 20));
            p.drawRoundedRect(rect(), 6, 6);
        }
        QWidget::paintEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        m_pointerOver = false;
        update();
        QWidget::leaveEvent(e);
    }

private:
    std::function<void()> m_onTap;
    bool m_pointerOver = false;
};

} // namespace

void DesktopMenu::setOccupiedTerminalLookup(OccupiedTerminalLookup lookup)
{
    occupiedTerminalLookup() = std::move(lookup);
}

DesktopMenu::DesktopMenu(int selectedIndex, QWidget* parent)
    : QWidget(parent)
    , m_selectedIndex(selectedIndex)
{
    setObjectName(QStringLiteral("desktopMenu"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar(this);
    auto* bar = static_cast<QProgressBar*>(m_progress);
    bar->setObjectName(QStringLiteral("desktopMenuProgress"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 4);
    bar->setStyleSheet(QStringLiteral("QProgressBar{background:rgba(255,255,255,40);border:none;}"
                                      "QProgressBar::chunk{background:#F5F8FF;}"));
    outer->addWidget(m_progress, 0, Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("desktopMenuScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;}"
        "QScrollBar:vertical{width:6px;background:rgba(227,232,240,77);border:none;border-radius:3px;margin:0;}"
        "QScrollBar::handle:vertical{background:#F5F8FF;border-radius:3px;min-height:24px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"));
    m_list = new QWidget;
    m_list->setStyleSheet(QStringLiteral("background:transparent;"));
    m_col = new QVBoxLayout(m_list);
    m_col->setContentsMargins(8, 8, 8, 8);
    m_col->setSpacing(2);
    m_scroll->setWidget(m_list);
    m_scroll->hide();
    outer->addWidget(m_scroll, 1);
    m_permissions = getIt().isRegistered<StaffPermissionService>() ? getIt().get<StaffPermissionService>() : nullptr;
    initializePermissions();
}

QCoro::Task<void> DesktopMenu::initializePermissions()
{
    QPointer<DesktopMenu> self(this);
    auto permissions = m_permissions;
    if (permissions) {
        try {
            co_await permissions->initialize();
        } catch (const std::exception&) {
            // The service logs its own failures and then answers "no access".
        }
    }
    if (!self)
        co_return;
    m_ready = true;
    build();
}

void DesktopMenu::build()
{
    while (QLayoutItem* item = m_col->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const DesktopMenuSection& section : desktopMenuTable()) {
        std::vector<const DesktopMenuEntry*> shown;
        for (const DesktopMenuEntry& e : section.items) {
            if (e.moduleKey.isEmpty() || (m_permissions && desktopMenuPermits(*m_permissions, e.moduleKey)))
                shown.push_back(&e);
        }
        if (shown.empty())
            continue;
        if (*section.headerKey) {
            auto* header = new QLabel(section.header(), m_list);
            header->setObjectName(QStringLiteral("desktopMenuHeader"));
            // 14 rather than 16 pixels: "Settings & Configuration" must fit the 245-wide column.
            QFont f = AppTheme::baseFont(14, QFont::Bold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
            header->setFont(f);
            header->setStyleSheet(QStringLiteral("color:white;background:transparent;border:none;"
                                                 "border-bottom:1px solid rgba(255,255,255,178);padding:10px 8px 6px 8px;"));
            m_col->addWidget(header);
            m_col->addSpacing(4);
        }
        for (const DesktopMenuEntry* e : shown) {
            const bool selected = e->selectable && e->index == m_selectedIndex;
            const DesktopMenuEntry entry = *e;
            m_col->addWidget(new DesktopMenuRow(entry, selected, [this, entry] {
                if (!entry.newFeatureKey.isEmpty())
                    NewFeatureHelper::markVisited(entry.newFeatureKey);
                handleMenuTap(entry.route, entry.index, entry.isNextNavigate);
            }, m_list));
        }
    }
    m_col->addStretch(1);
    m_progress->hide();
    m_scroll->show();
}

void DesktopMenu::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    if (m_ready)
        build();
}

QStringList DesktopMenu::shownRoutes() const
{
    QStringList out;
    for (QWidget* w : m_list->findChildren<QWidget*>(QStringLiteral("desktopMenuEntry")))
        out << w->property("route").toString();
    return out;
}

QStringList DesktopMenu::shownLabels() const
{
    QStringList out;
    for (QWidget* w : m_list->findChildren<QWidget*>(QStringLiteral("desktopMenuEntry"))) {
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("desktopMenuLabel")))
            out << l->text();
    }
    return out;
}

QCoro::Task<void> DesktopMenu::openPos(int index)
{
    QPointer<DesktopMenu> self(this);
    std::optional<QString> terminal;
    if (const auto& lookup = occupiedTerminalLookup()) {
        try {
            terminal = co_await lookup();
        } catch (const std::exception&) {
            terminal.reset();
        }
    }
    if (!self)
        co_return;
    if (terminal && !terminal->isEmpty()) {
        WorkspaceLauncher::openPos(this, *terminal);
        co_return;
    }
    if (Navigator* nav = Navigator::of(this))
        nav->push(RouteTable::fadeRouteByName(QStringLiteral("/pos_terminal_selection"), index));
}

void DesktopMenu::handleMenuTap(const QString& route, int index, bool isNextNavigate)
{
    if (route.isEmpty())
        return;
    if (isNextNavigate) {
        if (route == QLatin1String("/pos_terminal_selection")) {
            openPos(index);
            return;
        }
        if (Navigator* nav = Navigator::of(this))
            nav->push(RouteTable::fadeRouteByName(route, index));
        return;
    }
    if (Navigator* nav = Navigator::of(this))
        nav->maybePushReplacement([route, index] { return RouteTable::fadeRouteByName(route, index); });
}
