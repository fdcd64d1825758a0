#include "widgets/workspace/workspace_tab_bar.h"
#include "generated/app_localizations.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/tap_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <QCoro/QCoroTask>

namespace {

FrameIcons::Icon chipIconOf(WorkspaceTabType type)
{
    switch (type) {
    case WorkspaceTabType::purchase: return FrameIcons::Icon::shoppingCart;
    case WorkspaceTabType::pos: return FrameIcons::Icon::storefront;
    case WorkspaceTabType::sale: break;
    }
    return FrameIcons::Icon::pointOfSale;
}

QString addTooltipOf(WorkspaceTabType type)
{
    switch (type) {
    case WorkspaceTabType::purchase: return loc("workspaceNewPurchaseBill");
    case WorkspaceTabType::pos: return loc("workspaceNewPos");
    case WorkspaceTabType::sale: break;
    }
    return loc("workspaceNewSaleBill");
}

QCoro::Task<void> confirmCloseTask(QPointer<WorkspaceTabBar> bar, std::shared_ptr<WorkspaceTabsCubit> cubit, WorkspaceTab tab)
{
    if (tab.isDirty) {
        // "&&" in the confirm text: a plain "&" would mark a shortcut letter.
        const DeleteAlertDialog::Options o{.title = loc("workspaceCloseTabTitle"),
                                           .message = locFormat("workspaceCloseTabMessage", {tab.displayTitle()}),
                                           .confirmText = loc("workspaceDiscardAndClose"), .cancelText = loc("cancel"),
                                           .confirmColor = AppColors::errorRed};
        const bool answer = co_await DeleteAlertDialog::confirmed(bar, o);
        if (!answer)
            co_return;
    }
    if (bar)
        cubit->closeTab(tab.id);
}

} // namespace

WorkspaceTabChip::WorkspaceTabChip(const WorkspaceTab& tab, bool active, QWidget* parent)
    : QFrame(parent)
    , m_tab(tab)
    , m_active(active)
{
    setObjectName(QStringLiteral("workspaceTabChip"));
    setProperty("tabId", tab.id);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(140);
    setMaximumWidth(220);
    setFixedHeight(36);
    const QColor accent = WorkspaceTabBar::accentOf(tab.type);
    if (active) {
        setStyleSheet(QStringLiteral("#workspaceTabChip{background:white;border-top:2px solid %1;border-left:1px solid %2;"
                                     "border-right:1px solid %2;}")
                          .arg(cssColor(accent), cssColor(AppColors::border)));
    } else {
        setStyleSheet(QStringLiteral("#workspaceTabChip{background:transparent;border:none;}"));
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 6, 0);
    row->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(FrameIcons::pixmap(chipIconOf(tab.type), 14, accent));
    row->addWidget(icon);
    auto* title = new ElidedLabel(tab.displayTitle(), 1, this);
    title->setObjectName(QStringLiteral("workspaceTabTitle"));
    QFont f = AppTheme::baseFont(12, active ? QFont::DemiBold : QFont::Medium);
    f.setPixelSize(13);
    title->setFont(f);
    title->setColor(active ? AppColors::textDark : AppColors::textGrey);
    title->setFixedHeight(QFontMetrics(f).height() + 2);
    row->addWidget(title, 1, Qt::AlignVCenter);
    if (tab.isDirty) {
        auto* dot = new QLabel(this);
        dot->setObjectName(QStringLiteral("workspaceTabDirtyDot"));
        dot->setFixedSize(6, 6);
        dot->setStyleSheet(QStringLiteral("background:%1;border-radius:3px;border:none;").arg(cssColor(accent)));
        row->addWidget(dot);
    }
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("workspaceTabClose"));
    m_close->setIcon(AppIcons::icon(AppIcons::Icon::close, 14, AppColors::textGrey));
    m_close->setIconSize(QSize(14, 14));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;padding:3px;}"
                                          "QToolButton:hover{background:#E3E8F0;border-radius:9px;}"));
    connect(m_close, &QToolButton::clicked, this, &WorkspaceTabChip::closeRequested);
    row->addWidget(m_close);
}

void WorkspaceTabChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (isTapRelease(this, event))
        emit selectRequested();
    QFrame::mouseReleaseEvent(event);
}

WorkspaceTabBar::WorkspaceTabBar(WorkspaceTabType type, std::shared_ptr<WorkspaceTabsCubit> cubit,
                                 std::function<void()> onAdd, QWidget* parent)
    : QFrame(parent)
    , m_type(type)
    , m_cubit(std::move(cubit))
    , m_onAdd(std::move(onAdd))
{
    setObjectName(QStringLiteral("workspaceTabBar"));
    setFixedHeight(37);
    setStyleSheet(QStringLiteral("#workspaceTabBar{background:%1;border-bottom:1px solid %2;}")
                      .arg(cssColor(QColor::fromRgba(0xFFF5F8FF)), cssColor(AppColors::border)));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("workspaceTabScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_strip = new QWidget;
    m_strip->setStyleSheet(QStringLiteral("background:transparent;"));
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_scroll->setWidget(m_strip);
    m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_scroll);
    connect(m_cubit.get(), &CubitBase::changed, this, &WorkspaceTabBar::render);
    render();
}

QColor WorkspaceTabBar::accentOf(WorkspaceTabType type)
{
    return type == WorkspaceTabType::pos ? AppColors::successGreen : QColor::fromRgba(0xFF2257BF);
}

QList<WorkspaceTabChip*> WorkspaceTabBar::chips() const
{
    return m_strip->findChildren<WorkspaceTabChip*>(QString(), Qt::FindDirectChildrenOnly);
}

void WorkspaceTabBar::render()
{
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const WorkspaceTabsState& s = m_cubit->state();
    const auto& tabs = s.tabsOf(m_type);
    const int active = s.activeIndexOf(m_type);
    for (size_t i = 0; i < tabs.size(); ++i) {
        auto* chip = new WorkspaceTabChip(tabs[i], int(i) == active, m_strip);
        const QString id = tabs[i].id;
        connect(chip, &WorkspaceTabChip::selectRequested, this, [this, id] { m_cubit->setActive(id); });
        connect(chip, &WorkspaceTabChip::closeRequested, this, [this, id] { confirmAndClose(id); });
        m_row->addWidget(chip);
    }
    auto* add = new QToolButton(m_strip);
    add->setObjectName(QStringLiteral("workspaceAddTab"));
    add->setToolTip(addTooltipOf(m_type));
    add->setIcon(AppIcons::icon(AppIcons::Icon::add, 18, AppColors::textDark));
    add->setIconSize(QSize(18, 18));
    add->setFixedSize(36, 36);
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"
                                      "QToolButton:hover{background:#E3E8F0;}"));
    connect(add, &QToolButton::clicked, this, [this] {
        if (m_onAdd)
            m_onAdd();
    });
    m_row->addWidget(add);
    m_row->addStretch(1);
}

void WorkspaceTabBar::confirmAndClose(const QString& tabId)
{
    if (auto tab = m_cubit->tabById(tabId))
        confirmCloseTask(QPointer<WorkspaceTabBar>(this), m_cubit, *tab);
}

bool WorkspaceTabBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        const int delta = wheel->pixelDelta().isNull() ? wheel->angleDelta().y() : wheel->pixelDelta().y();
        // A wheel turned downwards moves the strip to the right.
        bar->setValue(std::clamp(bar->value() - delta, bar->minimum(), bar->maximum()));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
