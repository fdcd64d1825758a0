#include "widgets/layouts/desktop/desktop_sidebar.h"

#include "cubit/company_switch/company_switch_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "services/money/holder_permissions.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/screen_openers.h"
#include "widgets/layouts/desktop/company_switcher_popup.h"
#include "widgets/layouts/desktop/desktop_menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <exception>

namespace {

QCoro::Task<void> switchCompanyTask(QPointer<DesktopSidebar> sidebar, CompanyModel company)
{
    // The page goes with the old company: one with unsaved input is asked before the switch,
    // and staying keeps the company as it was.
    QPointer<Navigator> nav(Navigator::of(sidebar));
    if (nav) {
        QCoro::Task<bool> asking = nav->mayLeaveCurrent();
        const bool mayLeave = co_await std::move(asking);
        if (!mayLeave || !sidebar) {
            if (sidebar) {
                sidebar->hideCompanyMenu();
                sidebar->reloadCompanyName();
            }
            co_return;
        }
    }
    std::unique_ptr<CompanySwitchCubit> cubit = getIt().create<CompanySwitchCubit>();
    QCoro::Task<bool> selected = cubit->selectCompany(company);
    const bool ok = co_await std::move(selected);
    cubit->close();
    if (!sidebar)
        co_return;
    sidebar->hideCompanyMenu();
    if (!ok) {
        if (const auto* f = std::get_if<CompanySwitchFailure>(&cubit->state()))
            CommonSnackbar::showError(f->message);
        sidebar->reloadCompanyName();
        co_return;
    }
    if (nav)
        nav->pushReplacementNamed(QStringLiteral("/dashboard"));
}

QCoro::Task<void> addCompanyTask(QPointer<DesktopSidebar> sidebar)
{
    if (!sidebar)
        co_return;
    sidebar->hideCompanyMenu();
    // A new company becomes the current one: the page is asked first.
    QPointer<Navigator> nav(Navigator::of(sidebar));
    if (nav) {
        QCoro::Task<bool> asking = nav->mayLeaveCurrent();
        const bool mayLeave = co_await std::move(asking);
        if (!mayLeave || !sidebar)
            co_return;
    }
    const auto& addCompany = ScreenOpeners::installed().addCompany;
    if (!addCompany)
        co_return;
    auto dialog = addCompany(sidebar);
    const bool added = co_await std::move(dialog);
    if (added && nav)
        nav->pushReplacementNamed(QStringLiteral("/dashboard"));
}

QCoro::Task<void> editCompanyTask(QPointer<DesktopSidebar> sidebar, CompanyModel company)
{
    if (!sidebar)
        co_return;
    sidebar->hideCompanyMenu();
    const auto& editCompany = ScreenOpeners::installed().editCompany;
    if (!editCompany)
        co_return;
    auto panel = editCompany(sidebar, company);
    co_await std::move(panel);
    if (sidebar)
        sidebar->reloadCompanyName();
}

} // namespace

DesktopSidebar::DesktopSidebar(int selectedIndex, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopSidebar"));
    setFixedWidth(245);
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("desktopSidebarHeader"));
    m_header->setFixedHeight(60);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    auto* store = new QLabel(m_header);
    store->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::store, 32, Qt::white));
    row->addWidget(store);
    m_name = new ElidedLabel(QStringLiteral("..."), 1, m_header);
    m_name->setObjectName(QStringLiteral("desktopSidebarCompanyName"));
    m_name->setFont(AppTheme::baseFont(16, QFont::DemiBold));
    m_name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_name->setFixedHeight(QFontMetrics(AppTheme::baseFont(16, QFont::DemiBold)).height() + 2);
    m_name->setColor(Qt::white);
    row->addWidget(m_name, 1, Qt::AlignVCenter);
    auto* arrow = new QLabel(m_header);
    arrow->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::arrowDown, 22, Qt::white));
    row->addWidget(arrow);
    col->addWidget(m_header);
    m_menu = new DesktopMenu(selectedIndex, this);
    col->addWidget(m_menu, 1);
    loadCompanyName();
}

void DesktopSidebar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::sidebarDark);
    p.setPen(QColor(255, 255, 255, 178));
    p.drawLine(0, m_header->height() - 1, width(), m_header->height() - 1);
}

QString DesktopSidebar::companyNameText() const
{
    return m_name->text();
}

void DesktopSidebar::loadCompanyName()
{
    std::optional<QString> name;
    try {
        name = SessionManager::getCompanyName();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Sidebar] Reading the company name failed: ") + QString::fromUtf8(e.what()));
    }
    m_name->setText(name && !name->isEmpty() ? *name : QStringLiteral("Company"));
    m_name->setToolTip(m_name->text());
}

bool DesktopSidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        showCompanyMenu();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopSidebar::showCompanyMenu()
{
    if (m_switcher)
        return;
    QWidget* win = window();
    const QPoint anchor = m_header->mapTo(win, QPoint(8, m_header->height() + 4));
    QPointer<DesktopSidebar> self(this);
    m_switcher = new CompanySwitcherPopup(win, anchor, [self](const CompanyModel& company) {
        if (!self)
            return;
        self->m_name->setText(company.businessName);
        switchCompanyTask(self, company);
    }, [self] {
        if (self)
            self->hideCompanyMenu();
    });
    // Adding and editing companies need the company settings right; switching stays open.
    QPointer<CompanySwitcherPopup> popup(m_switcher);
    [](QPointer<DesktopSidebar> sidebar, QPointer<CompanySwitcherPopup> popup) -> QCoro::Task<void> {
        auto check = holder_permissions::allows(ModuleKey::companySettings);
        const bool allowed = co_await std::move(check);
        if (!allowed || !sidebar || !popup)
            co_return;
        popup->setOnEditCompany([sidebar](const CompanyModel& company) { editCompanyTask(sidebar, company); });
        popup->setOnAddCompany([sidebar] { addCompanyTask(sidebar); });
    }(self, popup);
}

void DesktopSidebar::reloadCompanyName()
{
    loadCompanyName();
}

void DesktopSidebar::hideCompanyMenu()
{
    if (m_switcher) {
        m_switcher->hide();
        m_switcher->deleteLater();
        m_switcher = nullptr;
    }
}

void DesktopSidebar::dashboardNavigate(QWidget* context)
{
    if (Navigator* nav = Navigator::of(context))
        nav->maybePushReplacementNamed(QStringLiteral("/dashboard"));
}
