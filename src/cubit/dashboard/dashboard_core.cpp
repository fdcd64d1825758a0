/*
 * Turns publications of the statistics holder into dashboard content and signals. A publication
 * reaches onPublished, which loads the content if figures are held and then emits stateChanged. A
 * refresh and late rights use the same load but emit contentChanged. Listeners read the result
 * from content() once signalled.
 */
#include "cubit/dashboard/dashboard_core.h"

#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "generated/app_localizations.h"
#include "repositories/dashboard_statistics_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

DashboardCore::DashboardCore(QString logTag, Parts parts, QObject* parent)
    : QObject(parent)
    , m_logTag(std::move(logTag))
    , m_cubit(std::move(parts.statistics))
    , m_repository(std::move(parts.figures))
{
    // Connected before start() can run, so the watch's first value is not missed.
    connect(m_cubit.get(), &CubitBase::changed, this, &DashboardCore::onPublished);
}

DashboardCore::~DashboardCore()
{
    // m_cubit is declared before m_repository and m_content and so is destroyed after them;
    // closing it here ends its watches while both still exist.
    if (m_cubit)
        m_cubit->close();
}

void DashboardCore::start()
{
    // The task is not awaited: if the rights have to be fetched, the watch below starts meanwhile.
    ensurePermissionsInitialized();
    m_cubit->startWatchingDashboardData();
}

QCoro::Task<void> DashboardCore::ensurePermissionsInitialized()
{
    auto service = permissionService();
    if (service->isInitialized())
        co_return;
    // The core may be destroyed during the wait, so everything after it goes through this pointer,
    // which is then null.
    QPointer<DashboardCore> self(this);
    co_await service->initialize();
    // The menus offer what the loaded rights allow.
    if (self && std::holds_alternative<DashboardDataLoaded>(self->m_cubit->state())) {
        // Without figures nothing is loaded here, because the next publication with figures loads
        // under the new rights anyway.
        self->load();
        emit self->contentChanged();
    }
}

void DashboardCore::onPublished()
{
    // One load per publication: a commit on sales, purchases or items publishes, so the lists
    // follow every saved bill; redrawing a face loads nothing.
    if (std::holds_alternative<DashboardDataLoaded>(m_cubit->state()))
        load();
    // Loading and error states are signalled too; the content then remains that of the last load.
    emit stateChanged();
}

void DashboardCore::refresh()
{
    if (!std::holds_alternative<DashboardDataLoaded>(m_cubit->state()))
        return;
    load();
    emit contentChanged();
}

void DashboardCore::load()
{
    // Counted before the reads, so a load that fails counts as well. The three blocks below fail
    // separately: broken charts still leave the lists and due bills.
    ++m_contentLoads;
    DashboardContent c;
    try {
        for (const auto& r : m_repository->getMonthlySalesData())
            c.sales.push_back({r.month, r.amount});
        for (const auto& r : m_repository->getMonthlyPurchaseData())
            c.purchases.push_back({r.month, r.amount});
        c.accounts = m_repository->getRevenueByAccountType();
    } catch (const std::exception&) {
        // A throw in a later query would otherwise leave the earlier series filled.
        c.sales.clear();
        c.purchases.clear();
        c.accounts.clear();
    }
    try {
        c.invoices = m_repository->getRecentInvoices();
        c.lowStock = m_repository->getLowStockItems();
        c.recentPurchases = m_repository->getRecentPurchases();
        c.rights = currentRights();
        // Set last, so it is true only after all three lists and the rights were read.
        c.tablesLoaded = true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_logTag + QStringLiteral(" Error loading dashboard tables: ") + QString::fromUtf8(e.what()));
        c.invoices.clear();
        c.lowStock.clear();
        c.recentPurchases.clear();
    }
    try {
        c.dueBills = m_repository->getUpcomingDueBills();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_logTag + QStringLiteral(" Error loading due bills: ") + QString::fromUtf8(e.what()));
    }
    // Replaced as a whole, so a failed part shows empty rather than rows of an earlier load.
    m_content = std::move(c);
}

QString DashboardCore::errorText(const QString& message)
{
    // The state holder's texts are fixed English; the page shows them in the user's language.
    if (message == QLatin1String("Failed to watch dashboard data"))
        return loc("dashFailedToWatch");
    if (message == QLatin1String("Failed to load dashboard data"))
        return loc("dashFailedToLoad");
    // Texts are matched exactly, so a rewording in DashboardStatisticsCubit that is not repeated
    // above arrives here and is shown untranslated.
    return message;
}

DashboardRowRights DashboardCore::currentRights()
{
    DashboardRowRights r;
    r.editSaleBill = hasRightFor(QStringLiteral("edit_sale_bill"));
    r.createSaleBill = hasRightFor(QStringLiteral("create_sale_bill"));
    r.editPurchaseBill = hasRightFor(QStringLiteral("edit_purchase_bill"));
    r.createPurchaseBill = hasRightFor(QStringLiteral("create_purchase_bill"));
    r.editItem = hasRightFor(QStringLiteral("edit_item"));
    r.stockAdjustment = hasRightFor(QStringLiteral("stock_adjustment"));
    return r;
}
