/*
 * Builds the desktop dashboard's widgets once, in the constructor, and afterwards only refills
 * them. The widgets live in m_face; m_core owns the figures and lists. When the core signals
 * stateChanged or contentChanged, render() or showContent() hands the whole core to m_face, which
 * updates its widgets. Clicks travel the other way: a period change goes to the cubit, and row or
 * calendar clicks go to the action methods in desktop_dashboard_actions.cpp. The constructor's
 * order matters: widgets, then the core, then the connections, then start().
 */
#include "screens/dashboard/desktop_dashboard.h"

#include "cubit/dashboard/dashboard_core.h"
#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/dashboard/dashboard_row_action_openers.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "screens/dashboard/widgets/dashboard_tables_section.h"
#include "composition/service_locator.h"
#include "screens/dashboard/widgets/due_date_calendar.h"
#include "screens/dashboard/widgets/revenue_overview_cards.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/circular_progress_indicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The background repeats the text colour at alpha 0.12: 0xD32F2F gives rgba(211,47,47,0.12) behind
// the text.
QPushButton* countBadge(const char* name, const QColor& color, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(AppTheme::baseFont(12, QFont::Bold));
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:rgba(%2,%3,%4,0.12);border:none;border-radius:12px;padding:4px 12px;}")
                         .arg(cssColor(color))
                         .arg(color.red())
                         .arg(color.green())
                         .arg(color.blue()));
    // An explicitly hidden child does not appear when its parent is shown, so no empty badge is
    // seen before renderSyncCounts() finds a count above zero.
    b->hide();
    return b;
}

} // namespace

DashboardScreen::DashboardScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_desktop = new DesktopDashboard(this);
    col->addWidget(m_desktop);
}

DesktopDashboard::DesktopDashboard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopDashboard"));
    // The row actions look their opener up when they are clicked, so it has to be installed by
    // then, not when the tables are built.
    DashboardRowActionOpeners::installDefault();
    // Without this flag Qt does not paint the palette's Window colour behind a child widget.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::scafflodBackground);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width down to its own minimum; below that the right edge is
    // cut off, not scrolled to.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("dashboardPage"));
    // The #dashboardPage selector keeps the background on the page itself; a rule without a
    // selector would also reach its child widgets.
    page->setStyleSheet(QStringLiteral("#dashboardPage{background:%1;}").arg(cssColor(AppColors::scafflodBackground)));
    scroll->setWidget(page);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(24, 18, 24, 24);
    col->setSpacing(16);

    auto* head = new QHBoxLayout;
    m_heading = new QLabel(page);
    m_heading->setObjectName(QStringLiteral("dashboardHeading"));
    m_heading->setFont(AppTheme::baseFont(24, QFont::Bold));
    m_heading->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    head->addWidget(m_heading);
    head->addSpacing(12);
    m_conflictsBadge = countBadge("pendingConflictsBadge", QColor::fromRgb(0xD32F2F), page);
    m_logsBadge = countBadge("unsyncedLogsBadge", AppColors::accentOrange, page);
    // The navigator is looked up at the click, when the screen has its final place among its
    // parents. If there is none, the click does nothing.
    connect(m_conflictsBadge, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->pushNamed(QStringLiteral("/conflict-center"));
    });
    connect(m_logsBadge, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->pushNamed(QStringLiteral("/activity-logs-screen"));
    });
    head->addWidget(m_conflictsBadge);
    head->addWidget(m_logsBadge);
    head->addStretch(1);
    auto* quick = new CommonMenuWidget(page);
    head->addWidget(quick);
    col->addLayout(head);

    // Has to come first: body and errorPage are used just below, and body is the parent of the
    // content widget.
    m_face.buildStatePages(page);
    m_face.body->setObjectName(QStringLiteral("dashboardBody"));
    m_face.errorPage->setFont(AppTheme::baseFont(14, QFont::Medium));

    m_face.content = new QWidget(m_face.body);
    m_face.content->setObjectName(QStringLiteral("dashboardContent"));
    auto* ccol = new QVBoxLayout(m_face.content);
    ccol->setContentsMargins(0, 0, 0, 0);
    ccol->setSpacing(20);
    m_face.revenue = new RevenueOverviewCards(m_face.content);
    // cubit() goes through m_core, which is created only at the end of this constructor, so the
    // cards must not emit periodChanged while they are being built.
    connect(m_face.revenue, &RevenueOverviewCards::periodChanged, this, [this](RevenueFilterPeriod p) { cubit()->changePeriod(p); });
    ccol->addWidget(m_face.revenue);
    m_face.charts = new DashboardCharts(m_face.content);
    ccol->addWidget(m_face.charts);

    // The first argument of the shared bill actions is true for a sale and false for a purchase.
    // The coroutines' tasks are dropped here: a QCoro task starts at the call and runs on without
    // its Task object. They take the id by value because the handler's reference may be gone by
    // the time they resume.
    DashboardTablesSection::Handlers h;
    h.onEditInvoice = [this](const QString& id) { navigateToSaleScreen(id); };
    h.onDuplicateInvoice = [this](const QString& id) { handleDuplicateInvoice(id); };
    h.onPreviewInvoice = [this](const QString& id) { showPreview(true, id); };
    h.onPrintInvoice = [this](const QString& id) { printBill(true, id); };
    h.onDownloadInvoice = [this](const QString& id) { downloadBill(true, id); };
    h.onEditPurchase = [this](const QString& id) { navigateToPurchaseScreen(id); };
    h.onDuplicatePurchase = [this](const QString& id) { handleDuplicatePurchase(id); };
    h.onPreviewPurchase = [this](const QString& id) { showPreview(false, id); };
    h.onPrintPurchase = [this](const QString& id) { printBill(false, id); };
    h.onDownloadPurchase = [this](const QString& id) { downloadBill(false, id); };
    h.onItemDetail = [this](const QString& id) { itemAction(ItemAction::detail, id); };
    h.onEditItem = [this](const QString& id) { itemAction(ItemAction::edit, id); };
    h.onAdjustStock = [this](const QString& id) { itemAction(ItemAction::adjustStock, id); };
    m_face.buildTablesStack(m_face.content, std::move(h));
    m_face.tablesError->setMinimumHeight(80);
    ccol->addWidget(m_face.tablesStack);

    // A calendar entry opens through the same methods as "Edit" in the tables, so the same edit
    // right is asked.
    m_face.calendar = new DueDateCalendar(false, [this](const DueBill& bill) {
        if (bill.side == DocumentSide::sale)
            navigateToSaleScreen(bill.id);
        else
            navigateToPurchaseScreen(bill.id);
    }, m_face.content);
    ccol->addWidget(m_face.calendar);

    auto* counters = new QHBoxLayout;
    counters->setSpacing(12);
    const FrameIcons::Icon icons[3] = {FrameIcons::Icon::person, FrameIcons::Icon::business, FrameIcons::Icon::list};
    const QColor colors[3] = {AppColors::primaryBlue, AppColors::accentOrange, QColor::fromRgb(0x43A047)};
    const char* names[3] = {"totalCustomersCard", "totalSuppliersCard", "totalItemsCard"};
    // The three arrays run in parallel: index 0 is customers, 1 suppliers, 2 items. An equal
    // stretch of 1 shares out the row's width evenly.
    for (int i = 0; i < 3; ++i) {
        m_face.counters[i] = new DashboardFigureCard(icons[i], colors[i], m_face.content);
        m_face.counters[i]->setObjectName(QString::fromLatin1(names[i]));
        counters->addWidget(m_face.counters[i], 1);
    }
    ccol->addLayout(counters);
    m_face.body->addWidget(m_face.content);
    col->addWidget(m_face.body, 1);

    // The parts are moved out of the object the locator creates, so they belong to this core. The
    // signals are connected before start() so that nothing emitted while it runs is missed, and
    // the widgets that render() fills already exist.
    m_core = std::make_unique<DashboardCore>(QStringLiteral("[DesktopDashboard]"), std::move(*getIt().create<DashboardCore::Parts>()));
    connect(m_core.get(), &DashboardCore::stateChanged, this, &DesktopDashboard::render);
    connect(m_core.get(), &DashboardCore::contentChanged, this, &DesktopDashboard::showContent);
    connect(cubit(), &DashboardStatisticsCubit::syncCountsChanged, this, &DesktopDashboard::renderSyncCounts);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &DesktopDashboard::retranslateUi);
    retranslateUi();
    m_core->start();
    // retranslateUi() has already drawn the badges, but before start(); this call picks up the
    // counts as start() left them.
    renderSyncCounts();
}

// Defined here because deleting through unique_ptr needs the complete DashboardCore. The core goes
// before the QWidget base deletes the child widgets, so it cannot signal into widgets already
// destroyed.
DesktopDashboard::~DesktopDashboard() = default;

// Still owned by the core; valid only once m_core exists and no longer than this widget.
DashboardStatisticsCubit* DesktopDashboard::cubit() const
{
    return m_core->cubit();
}

// The badge texts contain a number inside a translated sentence, so a language change has to
// format them again.
void DesktopDashboard::retranslateUi()
{
    m_heading->setText(loc("dashHeading"));
    m_face.retranslate();
    renderSyncCounts();
}

// A count of zero hides its badge: with 3 conflicts and 0 logs only the conflict badge shows.
// Without a core both counts read as 0.
void DesktopDashboard::renderSyncCounts()
{
    const int conflicts = m_core ? cubit()->pendingConflicts() : 0;
    const int logs = m_core ? cubit()->unsyncedActivityLogs() : 0;
    m_conflictsBadge->setVisible(conflicts > 0);
    m_conflictsBadge->setText(locFormat("dashPendingConflicts", {QString::number(conflicts)}));
    m_logsBadge->setVisible(logs > 0);
    m_logsBadge->setText(locFormat("dashUnsyncedLogs", {QString::number(logs)}));
}

void DesktopDashboard::render()
{
    m_face.render(*m_core);
}

// The reload comes from the core's refresh(); the counter is raised first, so code that runs
// during the refresh already reads the new value.
void DesktopDashboard::refreshDashboard()
{
    ++m_refreshCounter;
    m_core->refresh();
}

void DesktopDashboard::showContent()
{
    m_face.showContent(*m_core);
}
