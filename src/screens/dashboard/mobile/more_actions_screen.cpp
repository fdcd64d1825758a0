#include "screens/dashboard/mobile/more_actions_screen.h"

#include "generated/app_localizations.h"
#include "models/json_rules.h"
#include "platform/app_store_update.h"
#include "platform/build_flavour.h"
#include "routes/navigator.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "services/update/app_update_repository.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"
#include "widgets/app_header_sync.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/new_feature_indicator.h"
#include "widgets/common/stream_count_badge.h"
#include "widgets/common/tap_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

QString q(const char* s)
{
    return QString::fromLatin1(s);
}

// The synchronisation card speaks English in every language, as its messages do: "Never synced",
// or the stored time in the English display form (the abbreviated English month, local time).
QString lastSyncLabel(const std::optional<QString>& stored)
{
    const auto parsed = stored && !stored->isEmpty() ? json_rules::parseIsoDateTime(*stored) : std::nullopt;
    if (!parsed || !parsed->isValid())
        return QStringLiteral("Never synced");
    return QStringLiteral("Last Sync: ") + Utils::formatDate(*parsed, QStringLiteral("MMM d, yyyy h:mm a"), true);
}

const QString kSync = QStringLiteral("Sync");
const QString kSyncing = QStringLiteral("Syncing...");

std::shared_ptr<StaffPermissionService> rights()
{
    return getIt().isRegistered<StaffPermissionService>() ? getIt().get<StaffPermissionService>() : nullptr;
}

// A row of an entry card: the whole row is one tap target.
class ActionRow : public QFrame {
public:
    std::function<void()> onTap;
    explicit ActionRow(QWidget* parent)
        : QFrame(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(56);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QFrame::mouseReleaseEvent(e);
        if (isTapRelease(this, e) && onTap)
            onTap();
    }
};

QFrame* groupCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("moreGroupCard"));
    card->setStyleSheet(QStringLiteral("#moreGroupCard{background:white;border-radius:12px;border:1px solid %1;}").arg(cssColor(AppColors::border)));
    return card;
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("moreSectionTitle"));
    l->setFont(AppTheme::baseFont(15, QFont::Bold));
    l->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
    return l;
}

} // namespace

MoreActionsScreen::MoreActionsScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("moreActionsScreen"));
    // The list scrolls on its own; the update banner stays under it, outside the scrolling part.
    auto* root = bareLayout<QVBoxLayout>(this, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("moreScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto* list = new QWidget(scroll);
    auto* col = new QVBoxLayout(list);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    scroll->setWidget(list);
    root->addWidget(scroll, 1);
    m_updateBanner = new QPushButton(QStringLiteral("New Update Available"), this);
    m_updateBanner->setObjectName(QStringLiteral("updateBanner"));
    m_updateBanner->setMinimumHeight(48);
    m_updateBanner->setCursor(Qt::PointingHandCursor);
    m_updateBanner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_updateBanner->setStyleSheet(QStringLiteral("QPushButton{background:#D32F2F;color:white;border:none;font-weight:600;}"));
    m_updateBanner->hide();
    connect(m_updateBanner, &QPushButton::clicked, this, [] { AppStoreUpdate::instance().redirectToStore(); });
    root->addWidget(m_updateBanner);

    QWidget* host = list;
    auto* syncCard = groupCard(host);
    syncCard->setObjectName(QStringLiteral("syncCard"));
    syncCard->setStyleSheet(QStringLiteral("#syncCard{background:white;border-radius:12px;border:1px solid %1;}").arg(cssColor(AppColors::border)));
    auto* srow = new QHBoxLayout(syncCard);
    srow->setContentsMargins(14, 10, 10, 10);
    m_lastSync = new QLabel(syncCard);
    m_lastSync->setObjectName(QStringLiteral("lastSyncLabel"));
    m_lastSync->setWordWrap(true);
    m_lastSync->setStyleSheet(QStringLiteral("border:none;"));
    srow->addWidget(m_lastSync, 1);
    m_sync = new QPushButton(kSync, syncCard);
    m_sync->setObjectName(QStringLiteral("syncButton"));
    m_sync->setMinimumSize(104, 48);
    m_sync->setCursor(Qt::PointingHandCursor);
    m_sync->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;font-weight:600;}"
                                         "QPushButton:disabled{background:#9FB3DF;}")
                              .arg(cssColor(AppColors::primaryBlue)));
    connect(m_sync, &QPushButton::clicked, this, [this] { performSync(); });
    srow->addWidget(m_sync);
    col->addWidget(syncCard);

    m_groupsHost = new QWidget(host);
    m_groups = new QVBoxLayout(m_groupsHost);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(10);
    col->addWidget(m_groupsHost);

    m_version = new QLabel(host);
    m_version->setObjectName(QStringLiteral("versionLine"));
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(m_version);
    col->addStretch(1);

    std::optional<QString> stored;
    try {
        stored = SessionManager::getMasterLastSync();
    } catch (const std::exception&) {
    }
    m_lastSync->setText(lastSyncLabel(stored));
    // The development build says so before the version.
    m_version->setText((isDevApp() ? QStringLiteral("Dev ") : QString()) + loc("phlVersion") + QStringLiteral(": ")
                       + AppUpdateRepository::appCurrentVersion());
    rebuild();
    ensurePermissions();
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &MoreActionsScreen::rebuild);
}

MoreActionsScreen::~MoreActionsScreen()
{
    m_backlog.cancel();
}

QCoro::Task<void> MoreActionsScreen::ensurePermissions()
{
    auto service = rights();
    if (!service || service->isInitialized())
        co_return;
    QPointer<MoreActionsScreen> self(this);
    try {
        co_await service->initialize();
    } catch (const std::exception&) {
    }
    if (self)
        self->rebuild();
}

bool MoreActionsScreen::single(const QString& key) const
{
    auto service = rights();
    return service && service->hasModulePermissionByKey(key);
}

bool MoreActionsScreen::anyOf(const std::vector<std::pair<QString, QString>>& modules) const
{
    auto service = rights();
    if (!service || modules.empty())
        return false;
    std::vector<AppModule> list;
    for (const auto& [key, name] : modules)
        list.push_back(AppModule{key, name, {}, {}, {}});
    return service->canAccessAny(list);
}

void MoreActionsScreen::open(const QString& route, const QString& newFeatureKey)
{
    if (!newFeatureKey.isEmpty())
        NewFeatureHelper::markVisited(newFeatureKey);
    if (Navigator* nav = Navigator::of(this))
        nav->pushNamed(route);
}

QWidget* MoreActionsScreen::actionItem(QVBoxLayout* card, const char* objectName, const QString& title, const QString& subtitle,
                                       const QString& route, const QString& newFeatureKey, QWidget* trailing)
{
    QWidget* host = card->parentWidget();
    if (card->count() > 0) {
        auto* rule = new QFrame(host);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(cssColor(AppColors::border)));
        card->addWidget(rule);
    }
    auto* row = new ActionRow(host);
    row->setObjectName(QString::fromLatin1(objectName));
    row->setProperty("route", route);
    row->setProperty("entryTitle", title);
    row->setStyleSheet(QStringLiteral("border:none;"));
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(14, 6, 8, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* line = new QHBoxLayout;
    auto* t = new QLabel(title, row);
    t->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    line->addWidget(t);
    if (!newFeatureKey.isEmpty())
        line->addWidget(new NewFeatureTag(newFeatureKey, QColor::fromRgba(0xFF222B45), 9, row));
    line->addStretch(1);
    texts->addLayout(line);
    auto* s = new QLabel(subtitle, row);
    s->setFont(AppTheme::baseFont(12));
    s->setWordWrap(true);
    s->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    texts->addWidget(s);
    r->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(row);
        r->addWidget(trailing);
    }
    auto* chevron = new QLabel(QStringLiteral("›"), row);
    chevron->setFont(AppTheme::baseFont(22));
    chevron->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    r->addWidget(chevron);
    QPointer<MoreActionsScreen> self(this);
    row->onTap = [self, route, newFeatureKey] {
        if (self)
            self->open(route, newFeatureKey);
    };
    card->addWidget(row);
    return row;
}

void MoreActionsScreen::addGroup(const QString& title, const QString& gateName, std::vector<std::function<void(QVBoxLayout*)>> rows)
{
    auto* titleLabel = sectionTitle(title, m_groupsHost);
    titleLabel->setProperty("groupName", gateName);
    auto* card = groupCard(m_groupsHost);
    card->setProperty("groupName", gateName);
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(0, 4, 0, 4);
    c->setSpacing(0);
    for (auto& add : rows)
        add(c);
    m_groups->addWidget(titleLabel);
    m_groups->addWidget(card);
}

QCoro::Task<void> MoreActionsScreen::checkForStoreUpdate()
{
    const int asked = ++m_updateChecks;
    QPointer<MoreActionsScreen> self(this);
    AppStoreUpdate::Status status;
    try {
        auto checking = AppStoreUpdate::instance().checkForAppUpdate();
        status = co_await std::move(checking);
    } catch (const std::exception&) {
        status.updateAvailable = false; // a failed check shows no banner
    }
    // Only the latest answer counts.
    if (!self || asked != self->m_updateChecks)
        co_return;
    self->m_updateBanner->setVisible(status.updateAvailable);
}

void MoreActionsScreen::rebuild()
{
    // Every drawing of the page asks the store again.
    checkForStoreUpdate();
    m_backlog.cancel();
    while (QLayoutItem* it = m_groups->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    m_conflicts = nullptr;
    m_logs = nullptr;
    using Rows = std::vector<std::function<void(QVBoxLayout*)>>;

    if (anyOf({{q("view_sale_bill"), q("Sale Bill")}, {q("view_sale_order"), q("Sale Order")}, {q("view_sale_return"), q("Sale Return")},
               {q("payments_in"), q("Payments In")}})) {
        Rows rows;
        if (single(q("view_quotations")))
            rows.push_back([this](QVBoxLayout* c) {
                actionItem(c, "moreQuotations", loc("quotations"), loc("phlQuotationsSub"), q("/quotations"), q("new_feature_quotations"));
            });
        if (single(q("view_sale_order")))
            rows.push_back([this](QVBoxLayout* c) { actionItem(c, "moreSaleOrder", loc("menuSaleOrder"), loc("phlSaleOrderSub"), q("/bills")); });
        if (single(q("view_sale_bill")))
            rows.push_back([this](QVBoxLayout* c) { actionItem(c, "moreSaleBill", loc("menuSaleBill"), loc("phlSaleBillSub"), q("/sale-bills")); });
        if (single(q("view_sale_return")))
            rows.push_back([this](QVBoxLayout* c) {
                actionItem(c, "moreSaleReturn", loc("phlSaleReturnCredit"), loc("phlSaleReturnSub"), q("/sale-returns"));
            });
        if (single(q("payments_in")))
            rows.push_back([this](QVBoxLayout* c) { actionItem(c, "morePaymentIn", loc("menuPaymentIn"), loc("phlPaymentInSub"), q("/payment-in")); });
        addGroup(loc("phlGroupSale"), q("Sale"), std::move(rows));
    }
    if (anyOf({{q("view_purchase_bill"), q("Purchase Bill")}, {q("view_purchase_order"), q("Purchase Order")},
               {q("view_purchase_return"), q("Purchase Return")}, {q("payments_out"), q("Payments Out")}})) {
        Rows rows;
        if (single(q("view_purchase_order")))
            rows.push_back([this](QVBoxLayout* c) {
                actionItem(c, "morePurchaseOrder", loc("menuPurchaseOrder"), loc("phlPurchaseOrderSub"), q("/purchases"));
            });
        if (single(q("view_purchase_bill")))
            rows.push_back([this](QVBoxLayout* c) {
                actionItem(c, "morePurchaseBill", loc("menuPurchaseBill"), loc("phlPurchaseBillSub"), q("/purchase-bills"));
            });
        if (single(q("view_purchase_return")))
            rows.push_back([this](QVBoxLayout* c) {
                actionItem(c, "morePurchaseReturn", loc("phlPurchaseReturnDebit"), loc("phlPurchaseReturnSub"), q("/purchase-returns"));
            });
        if (single(q("payments_out")))
            rows.push_back([this](QVBoxLayout* c) { actionItem(c, "morePaymentOut", loc("menuPaymentOut"), loc("phlPaymentOutSub"), q("/payment-out")); });
        addGroup(loc("phlGroupPurchase"), q("Purchase"), std::move(rows));
    }
    if (anyOf({{q("add_edit_bank"), q("Bank Account")}, {q("cash_account"), q("Cash Account")}, {q("expenses"), q("Expanses")},
               {q("view_expenses_category"), q("Expanses")}})) {
        Rows rows;
        if (single(q("add_edit_bank")))
            rows.push_back([this](QVBoxLayout* c) { actionItem(c, "moreAccounts", loc("phlAccounts"), loc("phlAccountsSub"), q("/bank")); });
        if (single(q("cash_account")))
            rows.push_back([this](QVBoxLayout* c) {
                actionItem(c, "moreCashInHand", loc("phlCashInHand"), loc("phlCashInHandSub"), q("/cash_mobile_acc"));
            });
        // The cheque route checks its own rights (bank, cash or payments) when it opens.
        rows.push_back([this](QVBoxLayout* c) { actionItem(c, "moreCheque", loc("menuCheque"), loc("phlChequeSub"), q("/cheque_payments")); });
        if (anyOf({{q("view_expenses_category"), q("View Expanses")}, {q("expenses"), q("Expanses")}}))
            rows.push_back([this](QVBoxLayout* c) {
                actionItem(c, "moreExpenses", loc("menuExpenses"), loc("phlExpensesSub"), q("/expanse"), q("new_feature_expenses"));
            });
        addGroup(loc("phlGroupAccount"), q("Account & Cheque"), std::move(rows));
    }
    const std::vector<std::pair<QString, QString>> reportModules = {
        {q("reports"), q("Reports")}, {q("sales_report"), q("Sales Reports")}, {q("purchase_report"), q("Purchase Reports")},
        {q("inventory_valuation"), q("Inventory Valuation")}, {q("gst_reports"), q("GST Reports")}, {q("party_reports"), q("Party Reports")}};
    auto utilityModules = reportModules;
    utilityModules.insert(utilityModules.begin(), {{q("view_warehouse"), q("Warehouse")}, {q("view_stock_transfer"), q("Stock Transfer")}});
    utilityModules.push_back({q("generate_bulk_barcode"), q("Generate Bulk Barcode")});
    if (anyOf(utilityModules)) {
        Rows rows;
        if (single(q("view_warehouse")))
            rows.push_back([this](QVBoxLayout* c) { actionItem(c, "moreWarehouse", loc("warehouse"), loc("phlWarehouseSub"), q("/warehouse")); });
        if (single(q("view_stock_transfer")))
            rows.push_back([this](QVBoxLayout* c) {
                actionItem(c, "moreStockHistory", loc("phlStockHistory"), loc("phlStockHistorySub"), q("/stock_transaction_history"));
            });
        if (anyOf(reportModules))
            rows.push_back([this](QVBoxLayout* c) { actionItem(c, "moreReports", loc("menuReports"), loc("phlReportsSub"), q("/reports")); });
        if (single(q("generate_bulk_barcode")))
            rows.push_back([this](QVBoxLayout* c) { actionItem(c, "moreBulkBarcode", loc("phlBulkBarcode"), loc("phlBulkBarcodeSub"), q("/barcode_list")); });
        addGroup(loc("phlGroupUtilities"), q("Utilities"), std::move(rows));
    }
    // Settings: never hidden.
    Rows rows;
    rows.push_back([this](QVBoxLayout* c) {
        actionItem(c, "moreSettings", loc("menuSettings"), loc("phlSettingsSub"), q("/settings"), q("new_feature_settings"));
    });
    rows.push_back([this](QVBoxLayout* c) {
        m_conflicts = new StreamCountBadge(QStringLiteral("pending"), QColor::fromRgb(0xD32F2F));
        m_conflicts->setObjectName(QStringLiteral("conflictsBadge"));
        actionItem(c, "moreConflictCenter", QStringLiteral("Conflict Center"), QStringLiteral("Review pending sync conflicts and resolve them"),
                   QStringLiteral("/conflict-center"), {}, m_conflicts);
    });
    rows.push_back([this](QVBoxLayout* c) {
        m_logs = new StreamCountBadge(QStringLiteral("unsynced"), AppColors::accentOrange);
        m_logs->setObjectName(QStringLiteral("activityLogsBadge"));
        actionItem(c, "moreActivityLogs", QStringLiteral("Activity Logs"),
                   QStringLiteral("Inspect device activity and upload pending audit logs"), QStringLiteral("/activity-logs-screen"), {}, m_logs);
    });
    if (single(q("template_settings")))
        rows.push_back([this](QVBoxLayout* c) {
            actionItem(c, "morePrinterSettings", loc("phlPrinterLayout"), loc("phlPrinterLayoutSub"), q("/printer_settings"));
        });
    addGroup(loc("menuSettings"), q("Settings"), std::move(rows));

    QPointer<StreamCountBadge> conflicts = m_conflicts;
    QPointer<StreamCountBadge> logs = m_logs;
    try {
        if (getIt().isRegistered<SyncBacklogWatch>())
            m_backlog = std::move(*getIt().create<SyncBacklogWatch>());
        m_backlog.start(
            [conflicts](int n) {
                if (conflicts)
                    conflicts->setCount(n);
            },
            [logs](int n) {
                if (logs)
                    logs->setCount(n);
            });
    } catch (const std::exception&) {
        // The badges stay hidden; the entries still open.
    }
}

QStringList MoreActionsScreen::shownGroups() const
{
    QStringList out;
    for (QWidget* w : m_groupsHost->findChildren<QWidget*>(QStringLiteral("moreGroupCard"), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            out << w->property("groupName").toString();
    return out;
}

QStringList MoreActionsScreen::shownEntries() const
{
    QStringList out;
    for (QWidget* card : m_groupsHost->findChildren<QWidget*>(QStringLiteral("moreGroupCard"), Qt::FindDirectChildrenOnly)) {
        if (card->isHidden())
            continue;
        for (QObject* o : card->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->property("route").toString().isEmpty())
                out << w->property("route").toString();
    }
    return out;
}

QString MoreActionsScreen::lastSyncText() const
{
    return m_lastSync->text();
}

QCoro::Task<void> MoreActionsScreen::performSync()
{
    if (m_syncing)
        co_return;
    m_syncing = true;
    m_sync->setText(kSyncing);
    m_sync->setEnabled(false);
    QPointer<MoreActionsScreen> self(this);
    auto running = AppHeaderSync::run();
    const AppHeaderSync::Outcome outcome = co_await std::move(running);
    if (!self)
        co_return;
    // The time shown is the stored one: a failed pull leaves it where the last good pull put it.
    self->m_lastSync->setText(lastSyncLabel(outcome.lastSync));
    switch (outcome.kind) {
    case AppHeaderSync::Outcome::Kind::offline:
        CommonSnackbar::showError(QStringLiteral("No internet connection"));
        break;
    case AppHeaderSync::Outcome::Kind::failed:
    case AppHeaderSync::Outcome::Kind::pullFailed:
        CommonSnackbar::showError(QStringLiteral("Sync failed: ") + outcome.error);
        break;
    case AppHeaderSync::Outcome::Kind::succeeded:
        CommonSnackbar::showSuccess(QStringLiteral("Sync completed successfully"));
        break;
    }
    self->m_syncing = false;
    self->m_sync->setText(kSync);
    self->m_sync->setEnabled(true);
}
