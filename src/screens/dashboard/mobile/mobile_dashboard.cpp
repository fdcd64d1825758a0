#include "screens/dashboard/mobile/mobile_dashboard.h"

#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "db/repositories/item_repository.h"
#include "db/repositories/purchase_repository.h"
#include "db/repositories/sale_repository.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/dashboard/dashboard_row_action_hooks.h"
#include "screens/dashboard/dashboard_row_action_openers.h"
#include "screens/dashboard/mobile/mobile_dashboard_blocks.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "screens/dashboard/widgets/due_date_calendar.h"
#include "screens/document_lists/document_editor_pages.h"
#include "service_locator.h"
#include "services/dashboard/dashboard_statistics_repository.h"
#include "services/session_manager.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "utils/logger/logger.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

bool billExists(bool sale, const QString& id)
{
    if (sale)
        return getIt().get<SaleRepository>()->getById(id).has_value();
    return getIt().get<PurchaseRepository>()->getById(id).has_value();
}

bool granted(PermissionMixin& m, const char* key)
{
    return m.hasPermissionFor(AppModule{QString::fromLatin1(key), QString::fromLatin1(key)});
}

} // namespace

MobileDashboard::MobileDashboard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileDashboard"));
    // A phone screen: it takes the phone's width (its blocks wrap and shrink) and scrolls only
    // up and down.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    DashboardRowActionOpeners::installDefault();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(16);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("dashboardHeading"));
    m_heading->setFont(AppTheme::baseFont(22, QFont::Bold));
    col->addWidget(m_heading);

    m_body = new QStackedWidget(this);
    m_emptyPage = new QWidget(m_body);
    m_body->addWidget(m_emptyPage);
    m_loadingPage = new QWidget(m_body);
    auto* lcol = new QVBoxLayout(m_loadingPage);
    lcol->addWidget(new CircularProgressIndicator(m_loadingPage), 0, Qt::AlignCenter);
    m_body->addWidget(m_loadingPage);
    m_errorPage = new QLabel(m_body);
    m_errorPage->setObjectName(QStringLiteral("dashboardError"));
    m_errorPage->setAlignment(Qt::AlignCenter);
    m_errorPage->setWordWrap(true);
    m_errorPage->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    m_body->addWidget(m_errorPage);

    m_content = new QWidget(m_body);
    m_content->setObjectName(QStringLiteral("dashboardContent"));
    auto* ccol = new QVBoxLayout(m_content);
    ccol->setContentsMargins(0, 0, 0, 0);
    ccol->setSpacing(24);
    m_revenue = new MobileRevenueOverviewCards(m_content);
    connect(m_revenue, &MobileRevenueOverviewCards::periodChanged, this, [this](RevenueFilterPeriod p) { m_cubit->changePeriod(p); });
    ccol->addWidget(m_revenue);
    m_charts = new DashboardCharts(m_content, true);
    ccol->addWidget(m_charts);

    QPointer<MobileDashboard> self(this);
    MobileTabbedDashboardTables::Handlers h;
    h.onInvoiceEdit = [this](const QString& id) { openBill(true, id, false); };
    h.onInvoiceDuplicate = [this](const QString& id) { openBill(true, id, true); };
    h.onInvoicePrint = [this](const QString& id) { printBill(true, id); };
    h.onInvoiceDownload = [this](const QString& id) { downloadBill(true, id); };
    h.onPurchaseEdit = [this](const QString& id) { openBill(false, id, false); };
    h.onPurchaseDuplicate = [this](const QString& id) { openBill(false, id, true); };
    h.onPurchasePrint = [this](const QString& id) { printBill(false, id); };
    h.onPurchaseDownload = [this](const QString& id) { downloadBill(false, id); };
    h.onItemDetail = [this](const QString& id) { itemAction(ItemAction::detail, id); };
    h.onItemEdit = [this](const QString& id) { itemAction(ItemAction::edit, id); };
    h.onItemAdjustStock = [this](const QString& id) { itemAction(ItemAction::adjustStock, id); };
    m_tablesStack = new QStackedWidget(m_content);
    m_tables = new MobileTabbedDashboardTables(std::move(h), m_tablesStack);
    m_tablesStack->addWidget(m_tables);
    m_tablesError = new QLabel(m_tablesStack);
    m_tablesError->setObjectName(QStringLiteral("tablesError"));
    m_tablesError->setAlignment(Qt::AlignCenter);
    m_tablesError->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    m_tablesStack->addWidget(m_tablesError);
    ccol->addWidget(m_tablesStack);

    m_calendar = new DueDateCalendar(true, [this](const DueBill& bill) { openBill(bill.billType == 1, bill.id, false); }, m_content);
    ccol->addWidget(m_calendar);

    auto* counters = new QGridLayout;
    counters->setSpacing(12);
    const FrameIcons::Icon icons[3] = {FrameIcons::Icon::person, FrameIcons::Icon::business, FrameIcons::Icon::list};
    const QColor colors[3] = {AppColors::primaryBlue, QColor::fromRgb(0x43A047), AppColors::accentOrange};
    const char* names[3] = {"totalCustomersCard", "totalSuppliersCard", "totalItemsCard"};
    for (int i = 0; i < 3; ++i) {
        m_counters[i] = new DashboardFigureCard(icons[i], colors[i], m_content);
        m_counters[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    counters->addWidget(m_counters[0], 0, 0);
    counters->addWidget(m_counters[1], 0, 1);
    counters->addWidget(m_counters[2], 1, 0, 1, 2);
    ccol->addLayout(counters);
    m_body->addWidget(m_content);
    col->addWidget(m_body, 1);

    m_heading->setText(loc("dashHeading"));
    m_tablesError->setText(loc("dashErrorLoadingData"));
    m_counters[0]->setLabel(loc("dashTotalCustomers"));
    m_counters[1]->setLabel(loc("dashTotalSuppliers"));
    m_counters[2]->setLabel(loc("dashTotalItems"));
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, [this] {
        m_heading->setText(loc("dashHeading"));
        m_tablesError->setText(loc("dashErrorLoadingData"));
        m_counters[0]->setLabel(loc("dashTotalCustomers"));
        m_counters[1]->setLabel(loc("dashTotalSuppliers"));
        m_counters[2]->setLabel(loc("dashTotalItems"));
    });

    m_repository = getIt().get<DashboardStatisticsRepository>();
    m_cubit = getIt().create<DashboardStatisticsCubit>();
    connect(m_cubit.get(), &CubitBase::changed, this, &MobileDashboard::render);
    ensurePermissionsInitialized();
    m_cubit->startWatchingDashboardData();
}

MobileDashboard::~MobileDashboard()
{
    if (m_cubit)
        m_cubit->close();
}

QCoro::Task<void> MobileDashboard::ensurePermissionsInitialized()
{
    auto service = permissionService();
    if (service->isInitialized())
        co_return;
    QPointer<MobileDashboard> self(this);
    co_await service->initialize();
    if (self && std::holds_alternative<DashboardDataLoaded>(self->m_cubit->state()))
        self->reloadContent();
}

void MobileDashboard::render()
{
    const DashboardStatisticsState& state = m_cubit->state();
    if (std::holds_alternative<DashboardStatisticsInitial>(state)) {
        m_body->setCurrentWidget(m_emptyPage);
    } else if (std::holds_alternative<DashboardStatisticsLoading>(state)) {
        m_body->setCurrentWidget(m_loadingPage);
    } else if (const auto* e = std::get_if<DashboardStatisticsError>(&state)) {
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
        // One load per publication: a commit on sales, purchases or items publishes, so the
        // tabs follow every saved bill; redrawing the page loads nothing.
        reloadContent();
        m_body->setCurrentWidget(m_content);
    }
}

void MobileDashboard::refreshDashboard()
{
    if (std::holds_alternative<DashboardDataLoaded>(m_cubit->state()))
        reloadContent();
}

void MobileDashboard::reloadContent()
{
    ++m_contentLoads;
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
        auto invoices = m_repository->getRecentInvoices();
        auto lowStock = m_repository->getLowStockItems();
        auto recent = m_repository->getRecentPurchases();
        MobileTabbedDashboardTables::Rights r;
        r.editSaleBill = granted(*this, "edit_sale_bill");
        r.createSaleBill = granted(*this, "create_sale_bill");
        r.editPurchaseBill = granted(*this, "edit_purchase_bill");
        r.createPurchaseBill = granted(*this, "create_purchase_bill");
        r.editItem = granted(*this, "edit_item");
        r.stockAdjustment = granted(*this, "stock_adjustment");
        m_tables->setData(std::move(invoices), std::move(lowStock), std::move(recent), r);
        m_tablesStack->setCurrentWidget(m_tables);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[MobileDashboard] Error loading dashboard tables: ") + QString::fromUtf8(e.what()));
        m_tablesStack->setCurrentWidget(m_tablesError);
    }
    std::vector<DueBill> due;
    try {
        due = m_repository->getUpcomingDueBills();
    } catch (const std::exception&) {
    }
    m_calendar->setDueBills(std::move(due));
}

QCoro::Task<void> MobileDashboard::openBill(bool sale, QString id, bool duplicate)
{
    QPointer<MobileDashboard> self(this);
    // Opening asks the edit right now; a copy asks the create right (the menu was drawn earlier).
    const char* key = duplicate ? (sale ? "create_sale_bill" : "create_purchase_bill") : (sale ? "edit_sale_bill" : "edit_purchase_bill");
    if (!granted(*this, key))
        co_return;
    const QString failure = duplicate ? (sale ? QStringLiteral("Error duplicating invoice: ") : QStringLiteral("Error duplicating purchase: "))
                                      : (sale ? QStringLiteral("Error opening invoice: ") : QStringLiteral("Error opening purchase: "));
    try {
        DocumentEditorRequest request;
        request.purchase = !sale;
        request.documentId = id;
        request.isDuplicate = duplicate;
        request.type = 2;
        auto opening = DocumentEditorPages::open(this, request);
        const bool saved = co_await std::move(opening);
        if (saved && self) {
            self->refreshDashboard();
            if (duplicate && sale)
                CommonSnackbar::showSuccess(QStringLiteral("Invoice duplicated successfully"));
        }
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> MobileDashboard::printBill(bool sale, QString id)
{
    QPointer<MobileDashboard> self(this);
    const QString failure = sale ? QStringLiteral("Error printing invoice: ") : QStringLiteral("Error printing purchase: ");
    try {
        if (!billExists(sale, id)) {
            CommonSnackbar::showError(sale ? QStringLiteral("Invoice not found") : QStringLiteral("Purchase not found"));
            co_return;
        }
        const auto& print = DashboardRowActionHooks::openers().print;
        if (!print) {
            CommonSnackbar::showError(failure + loc("dashPdfNotAvailable"));
            co_return;
        }
        // Each print renders its own file and reports its own outcome; nothing is said before the
        // print has been handed over.
        QCoro::Task<BillOutputResult> printing = print(this, sale, id);
        const BillOutputResult r = co_await std::move(printing);
        if (r.kind == BillOutputResult::Kind::failed)
            CommonSnackbar::showError(failure + r.error);
        else if (r.kind == BillOutputResult::Kind::done && !sale)
            CommonSnackbar::showSuccess(QStringLiteral("Purchase printed successfully"));
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> MobileDashboard::downloadBill(bool sale, QString id)
{
    const QString failure = sale ? QStringLiteral("Error downloading invoice: ") : QStringLiteral("Error downloading purchase: ");
    try {
        if (!billExists(sale, id)) {
            CommonSnackbar::showError(sale ? QStringLiteral("Invoice not found") : QStringLiteral("Purchase not found"));
            co_return;
        }
        const auto& download = DashboardRowActionHooks::openers().download;
        if (!download) {
            CommonSnackbar::showError(failure + loc("dashPdfNotAvailable"));
            co_return;
        }
        QCoro::Task<BillOutputResult> saving = download(this, sale, id);
        const BillOutputResult r = co_await std::move(saving);
        if (r.kind == BillOutputResult::Kind::failed)
            CommonSnackbar::showError(failure + r.error);
        else if (r.kind == BillOutputResult::Kind::done)
            CommonSnackbar::showSuccess(locFormat("dashPdfSavedTo", {r.path}));
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> MobileDashboard::itemAction(ItemAction action, QString itemId)
{
    QPointer<MobileDashboard> self(this);
    const QString failure = action == ItemAction::detail ? QStringLiteral("Error opening item detail: ")
                            : action == ItemAction::edit ? QStringLiteral("Error opening item edit: ")
                                                         : QStringLiteral("Error opening adjust stock dialog: ");
    try {
        if (action == ItemAction::edit && !granted(*this, "edit_item"))
            co_return;
        if (action == ItemAction::adjustStock && !granted(*this, "stock_adjustment"))
            co_return;
        const QString company = SessionManager::getCompanyId().value_or(QString());
        const auto found = getIt().get<ItemRepository>()->fetchItemsWithAvailableQtyByWarehouse(company, 1, 0, std::nullopt, QString(), {itemId});
        if (found.empty() || found.front().item.item.id != itemId)
            throw std::runtime_error("Item not found");
        const auto& openers = DashboardRowActionHooks::openers();
        const auto& panel = action == ItemAction::detail ? openers.itemDetail : action == ItemAction::edit ? openers.editItem : openers.adjustStock;
        if (!panel) {
            CommonSnackbar::showError(failure + loc("dashScreenNotAvailable"));
            co_return;
        }
        QCoro::Task<bool> opened = panel(this, found.front());
        const bool changed = co_await std::move(opened);
        if (changed && self)
            self->refreshDashboard();
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> MobileDashboard::askToExit()
{
    if (m_asking)
        co_return;
    m_asking = true;
    QPointer<MobileDashboard> self(this);
    DeleteAlertDialog::Options o;
    o.title = loc("phlExitApp");
    o.message = loc("phlExitQuestion");
    o.confirmText = loc("phlExit");
    o.cancelText = loc("cancel");
    auto asking = DeleteAlertDialog::show(this, o);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self)
        co_return;
    self->m_asking = false;
    // The window closes as when the user closes it: pages are asked to go, the database and the
    // stores are closed by the program's own end, not cut off.
    if (answer && *answer) {
        if (QWidget* w = self->window())
            w->close();
    }
}

void MobileDashboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The phone page around the dashboard handles the Back key; with nothing to go back to, the
    // dashboard asks whether to leave the program.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<MobilePage*>(p)) {
            p->removeEventFilter(this);
            p->installEventFilter(this);
            break;
        }
    }
}

bool MobileDashboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back) {
            const Navigator* nav = Navigator::of(this);
            if (!ModalOverlay::of(this) && (!nav || !nav->canPop())) {
                askToExit();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
