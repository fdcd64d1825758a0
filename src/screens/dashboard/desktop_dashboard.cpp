#include "screens/dashboard/desktop_dashboard.h"

#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/dashboard/dashboard_row_action_openers.h"
#include "screens/dashboard/widgets/common_menu_widget.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "screens/dashboard/widgets/dashboard_tables_section.h"
#include "screens/dashboard/widgets/due_date_calendar.h"
#include "screens/dashboard/widgets/revenue_overview_cards.h"
#include "service_locator.h"
#include "services/dashboard/dashboard_statistics_repository.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "utils/logger/logger.h"
#include "widgets/common/circular_progress_indicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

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
    DashboardRowActionOpeners::installDefault();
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
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("dashboardPage"));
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

    m_body = new QStackedWidget(page);
    m_body->setObjectName(QStringLiteral("dashboardBody"));
    m_emptyPage = new QWidget(m_body);
    m_body->addWidget(m_emptyPage);
    m_loadingPage = new QWidget(m_body);
    auto* lcol = new QVBoxLayout(m_loadingPage);
    lcol->addWidget(new CircularProgressIndicator(m_loadingPage), 0, Qt::AlignCenter);
    m_body->addWidget(m_loadingPage);
    m_errorPage = new QLabel(m_body);
    m_errorPage->setObjectName(QStringLiteral("dashboardError"));
    m_errorPage->setAlignment(Qt::AlignCenter);
    m_errorPage->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    m_errorPage->setFont(AppTheme::baseFont(14, QFont::Medium));
    m_body->addWidget(m_errorPage);

    m_content = new QWidget(m_body);
    m_content->setObjectName(QStringLiteral("dashboardContent"));
    auto* ccol = new QVBoxLayout(m_content);
    ccol->setContentsMargins(0, 0, 0, 0);
    ccol->setSpacing(20);
    m_revenue = new RevenueOverviewCards(m_content);
    connect(m_revenue, &RevenueOverviewCards::periodChanged, this, [this](RevenueFilterPeriod p) { m_cubit->changePeriod(p); });
    ccol->addWidget(m_revenue);
    m_charts = new DashboardCharts(m_content);
    ccol->addWidget(m_charts);

    QPointer<DesktopDashboard> self(this);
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
    m_tablesStack = new QStackedWidget(m_content);
    m_tables = new DashboardTablesSection(std::move(h), m_tablesStack);
    m_tablesStack->addWidget(m_tables);
    m_tablesError = new QLabel(m_tablesStack);
    m_tablesError->setObjectName(QStringLiteral("tablesError"));
    m_tablesError->setAlignment(Qt::AlignCenter);
    m_tablesError->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    m_tablesError->setMinimumHeight(80);
    m_tablesStack->addWidget(m_tablesError);
    ccol->addWidget(m_tablesStack);

    m_calendar = new DueDateCalendar(false, [this](const DueBill& bill) {
        if (bill.billType == 1)
            navigateToSaleScreen(bill.id);
        else
            navigateToPurchaseScreen(bill.id);
    }, m_content);
    ccol->addWidget(m_calendar);

    auto* counters = new QHBoxLayout;
    counters->setSpacing(12);
    const FrameIcons::Icon icons[3] = {FrameIcons::Icon::person, FrameIcons::Icon::business, FrameIcons::Icon::list};
    const QColor colors[3] = {AppColors::primaryBlue, AppColors::accentOrange, QColor::fromRgb(0x43A047)};
    const char* names[3] = {"totalCustomersCard", "totalSuppliersCard", "totalItemsCard"};
    for (int i = 0; i < 3; ++i) {
        m_counters[i] = new DashboardFigureCard(icons[i], colors[i], m_content);
        m_counters[i]->setObjectName(QString::fromLatin1(names[i]));
        counters->addWidget(m_counters[i], 1);
    }
    ccol->addLayout(counters);
    m_body->addWidget(m_content);
    col->addWidget(m_body, 1);

    m_repository = getIt().get<DashboardStatisticsRepository>();
    m_cubit = getIt().create<DashboardStatisticsCubit>();
    connect(m_cubit.get(), &CubitBase::changed, this, &DesktopDashboard::render);
    connect(m_cubit.get(), &DashboardStatisticsCubit::syncCountsChanged, this, &DesktopDashboard::renderSyncCounts);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &DesktopDashboard::retranslateUi);
    retranslateUi();
    ensurePermissionsInitialized();
    m_cubit->startWatchingDashboardData();
    renderSyncCounts();
}

DesktopDashboard::~DesktopDashboard()
{
    if (m_cubit)
        m_cubit->close();
}

QCoro::Task<void> DesktopDashboard::ensurePermissionsInitialized()
{
    auto service = permissionService();
    if (service->isInitialized())
        co_return;
    QPointer<DesktopDashboard> self(this);
    co_await service->initialize();
    // The menus offer what the loaded rights allow.
    if (self && std::holds_alternative<DashboardDataLoaded>(self->m_cubit->state()))
        self->reloadContent();
}

void DesktopDashboard::retranslateUi()
{
    m_heading->setText(loc("dashHeading"));
    m_tablesError->setText(loc("dashErrorLoadingData"));
    m_counters[0]->setLabel(loc("dashTotalCustomers"));
    m_counters[1]->setLabel(loc("dashTotalSuppliers"));
    m_counters[2]->setLabel(loc("dashTotalItems"));
    renderSyncCounts();
}

void DesktopDashboard::renderSyncCounts()
{
    const int conflicts = m_cubit ? m_cubit->pendingConflicts() : 0;
    const int logs = m_cubit ? m_cubit->unsyncedActivityLogs() : 0;
    m_conflictsBadge->setVisible(conflicts > 0);
    m_conflictsBadge->setText(locFormat("dashPendingConflicts", {QString::number(conflicts)}));
    m_logsBadge->setVisible(logs > 0);
    m_logsBadge->setText(locFormat("dashUnsyncedLogs", {QString::number(logs)}));
}

void DesktopDashboard::render()
{
    const DashboardStatisticsState& state = m_cubit->state();
    if (std::holds_alternative<DashboardStatisticsInitial>(state)) {
        m_body->setCurrentWidget(m_emptyPage);
    } else if (std::holds_alternative<DashboardStatisticsLoading>(state)) {
        m_body->setCurrentWidget(m_loadingPage);
    } else if (const auto* e = std::get_if<DashboardStatisticsError>(&state)) {
        // The state holder's texts are fixed English; the page shows them in the user's language.
        if (e->message == QLatin1String("Failed to watch dashboard data"))
            m_errorPage->setText(loc("dashFailedToWatch"));
        else if (e->message == QLatin1String("Failed to load dashboard data"))
            m_errorPage->setText(loc("dashFailedToLoad"));
        else
            m_errorPage->setText(e->message);
        m_body->setCurrentWidget(m_errorPage);
    } else if (const auto* d = std::get_if<DashboardDataLoaded>(&state)) {
        m_revenue->setData(d->revenueAnalytics, d->period);
        m_counters[0]->setValue(QString::number(d->statistics.totalCustomers));
        m_counters[1]->setValue(QString::number(d->statistics.totalSuppliers));
        m_counters[2]->setValue(QString::number(d->statistics.totalItems));
        reloadContent();
        m_body->setCurrentWidget(m_content);
    }
}

void DesktopDashboard::refreshDashboard()
{
    ++m_refreshCounter;
    if (std::holds_alternative<DashboardDataLoaded>(m_cubit->state()))
        reloadContent();
}

void DesktopDashboard::reloadContent()
{
    // Charts: any failure gives three empty lists, without a message.
    std::vector<MonthlySalesData> sales, purchases;
    std::vector<AccountRevenueData> accounts;
    try {
        for (const auto& r : m_repository->getMonthlySalesData())
            sales.push_back({r.month, r.amount});
        for (const auto& r : m_repository->getMonthlyPurchaseData())
            purchases.push_back({r.month, r.amount});
        for (const auto& r : m_repository->getRevenueByAccountType())
            accounts.push_back({r.accountType, r.amount, r.percentage});
    } catch (const std::exception&) {
        sales.clear();
        purchases.clear();
        accounts.clear();
    }
    m_charts->setData(std::move(sales), std::move(purchases), std::move(accounts));

    try {
        const auto invoices = m_repository->getRecentInvoices();
        const auto lowStock = m_repository->getLowStockItems();
        const auto recentPurchases = m_repository->getRecentPurchases();
        DashboardTablesSection::Rights rights;
        rights.editSaleBill = hasPermissionFor(AppModule{QStringLiteral("edit_sale_bill"), QStringLiteral("Edit Sale Bill")});
        rights.createSaleBill = hasPermissionFor(AppModule{QStringLiteral("create_sale_bill"), QStringLiteral("Create Sale Bill")});
        rights.editPurchaseBill = hasPermissionFor(AppModule{QStringLiteral("edit_purchase_bill"), QStringLiteral("Edit Purchase Bill")});
        rights.createPurchaseBill =
            hasPermissionFor(AppModule{QStringLiteral("create_purchase_bill"), QStringLiteral("Create Purchase Bill")});
        rights.editItem = hasPermissionFor(AppModule{QStringLiteral("edit_item"), QStringLiteral("Edit Item")});
        rights.stockAdjustment = hasPermissionFor(AppModule{QStringLiteral("stock_adjustment"), QStringLiteral("Stock Adjustment")});
        m_tables->setData(invoices, lowStock, recentPurchases, rights);
        m_tablesStack->setCurrentWidget(m_tables);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[DesktopDashboard] Error loading dashboard tables: ") + QString::fromUtf8(e.what()));
        m_tablesStack->setCurrentWidget(m_tablesError);
    }

    std::vector<DueBill> due;
    try {
        due = m_repository->getUpcomingDueBills();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[DesktopDashboard] Error loading due bills: ") + QString::fromUtf8(e.what()));
    }
    m_calendar->setDueBills(std::move(due));
}
