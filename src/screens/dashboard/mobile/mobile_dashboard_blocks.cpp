#include "screens/dashboard/mobile/mobile_dashboard_blocks.h"

#include "utils/shown_dates.h"
#include "generated/app_localizations.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "screens/document_lists/document_list_menus.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"
#include "widgets/common/popup_placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor kGreen = QColor::fromRgb(0x43A047);
const QColor kRed = QColor::fromRgb(0xD32F2F);

QLabel* badge(const QColor& color, QWidget* parent)
{
    auto* b = new QLabel(parent);
    b->setFont(AppTheme::baseFont(10, QFont::DemiBold));
    b->setStyleSheet(QStringLiteral("QLabel{color:%1;background:rgba(%2,%3,%4,0.12);border:none;border-radius:8px;padding:2px 6px;}")
                         .arg(cssColor(color))
                         .arg(color.red())
                         .arg(color.green())
                         .arg(color.blue()));
    return b;
}

// A card that reports a tap outside its menu button.
class TapCard : public QFrame {
public:
    std::function<void()> onTap;
    explicit TapCard(QWidget* parent)
        : QFrame(parent)
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QFrame::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && onTap)
            onTap();
    }
};

} // namespace

// --- MobileRevenueOverviewCards ----------------------------------------------------------------

MobileRevenueOverviewCards::MobileRevenueOverviewCards(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileRevenueOverviewCards"));
    auto* col = bareLayout<QVBoxLayout>(this, 10);
    m_title = dashboardHeading(this);
    m_title->setFont(AppTheme::baseFont(17, QFont::Bold));
    col->addWidget(m_title);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    m_cards = RevenueFigureCards::make(this, QStringLiteral("averageSalesCard"));
    m_chip = new QPushButton(this);
    m_chip->setObjectName(QStringLiteral("periodChip"));
    m_chip->setCursor(Qt::PointingHandCursor);
    // The chip is drawn small; its tap area is touch-sized.
    m_chip->setMinimumSize(48, 48);
    const QColor accent = AppColors::accentOrange; // the theme's accent
    m_chip->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:rgba(%2,%3,%4,0.12);border:none;border-radius:10px;padding:3px 8px;margin:12px 0px;font-size:11px;}")
                              .arg(cssColor(accent))
                              .arg(accent.red())
                              .arg(accent.green())
                              .arg(accent.blue()));
    connect(m_chip, &QPushButton::clicked, this, [this] { showPeriodSelector(); });
    m_cards.invoices->setCorner(m_chip);
    m_inBadge = badge(kGreen, this);
    m_cards.receivable->setCorner(m_inBadge);
    m_outBadge = badge(kRed, this);
    m_cards.payable->setCorner(m_outBadge);
    DashboardFigureCard* cards[6] = {m_cards.today, m_cards.month, m_cards.average, m_cards.invoices, m_cards.receivable, m_cards.payable};
    for (int i = 0; i < 6; ++i) {
        cards[i]->valueLabel()->setFont(AppTheme::baseFont(16, QFont::Bold));
        cards[i]->valueLabel()->setWordWrap(true);
        // Two cards share the phone's width, whatever their texts ask: they wrap instead of
        // widening the page past the screen.
        cards[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(cards[i], i / 2, i % 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &MobileRevenueOverviewCards::retranslateUi);
    retranslateUi();
}

QString MobileRevenueOverviewCards::periodLabel(RevenueFilterPeriod period)
{
    switch (period) {
    case RevenueFilterPeriod::day: return QStringLiteral("Day");
    case RevenueFilterPeriod::month: return QStringLiteral("Month");
    case RevenueFilterPeriod::year: return QStringLiteral("Year");
    }
    return {};
}

QString MobileRevenueOverviewCards::sheetLabel(RevenueFilterPeriod period)
{
    switch (period) {
    case RevenueFilterPeriod::day: return QStringLiteral("Daily");
    case RevenueFilterPeriod::month: return QStringLiteral("Monthly");
    case RevenueFilterPeriod::year: return QStringLiteral("Yearly");
    }
    return {};
}

void MobileRevenueOverviewCards::setData(const RevenueAnalytics& analytics, RevenueFilterPeriod selectedPeriod)
{
    m_analytics = analytics;
    m_period = selectedPeriod;
    retranslateUi();
}

QWidget* MobileRevenueOverviewCards::showPeriodSelector()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("periodSheet"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    const RevenueFilterPeriod periods[] = {RevenueFilterPeriod::day, RevenueFilterPeriod::month, RevenueFilterPeriod::year};
    QPointer<MobileRevenueOverviewCards> self(this);
    for (RevenueFilterPeriod p : periods) {
        const bool chosen = p == m_period;
        auto* entry = new QPushButton(sheetLabel(p) + (chosen ? QStringLiteral("   ✓") : QString()), box);
        entry->setObjectName(QStringLiteral("periodEntry_") + sheetLabel(p));
        entry->setMinimumHeight(48);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:none;padding:0 8px;font-size:15px;color:%1;%2}")
                                 .arg(cssColor(chosen ? AppColors::primaryBlue : AppColors::textDark),
                                      chosen ? QStringLiteral("font-weight:600;") : QString()));
        connect(entry, &QPushButton::clicked, box, [self, box, p] {
            // The choice is told first (also the period already in force), then the sheet closes.
            if (self)
                emit self->periodChanged(p);
            if (ModalOverlay* overlay = ModalOverlay::of(box))
                overlay->closeWith(true);
        });
        col->addWidget(entry);
    }
    AppModalBottomSheet::open(this, new AppModalBottomSheet(box, QStringLiteral("Select Period")));
    return box;
}

void MobileRevenueOverviewCards::retranslateUi()
{
    const QDate today = QDate::currentDate();
    m_title->setText(loc("dashRevenueOverviewTitle"));
    // The period word stays English inside the translated frame. The day and the month take the
    // form every card writes its dates in, with the month's English name in every language.
    const QDateTime midnight(today, QTime(0, 0));
    m_cards.show(m_analytics, Utils::formatDate(midnight, ShownDates::kCardPattern), Utils::formatDate(midnight, QStringLiteral("MMM yyyy")),
                 periodLabel(m_period));
    m_inBadge->setText(QStringLiteral("↗ ") + loc("phlIn"));
    m_outBadge->setText(QStringLiteral("↘ ") + loc("phlOut"));
    m_chip->setText(periodLabel(m_period) + QStringLiteral(" ▾"));
}

// --- MobileTabbedDashboardTables ---------------------------------------------------------------

MobileTabbedDashboardTables::MobileTabbedDashboardTables(Handlers handlers, QWidget* parent)
    : QWidget(parent)
    , m_handlers(std::move(handlers))
{
    setObjectName(QStringLiteral("mobileTabbedDashboardTables"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    // Phone tabs: the three share the whole width, each a touch-sized target, the chosen one
    // underlined in the theme colour.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("dashboardTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->setDocumentMode(true);
    m_tabs->setCursor(Qt::PointingHandCursor);
    m_tabs->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar{background:white;border:none;}"
                                         "QTabBar::tab{min-height:48px;padding:0 4px;border:none;border-bottom:1px solid %1;"
                                         "background:white;color:%2;font-size:13px;font-weight:600;}"
                                         "QTabBar::tab:selected{color:%3;border-bottom:3px solid %3;}")
                              .arg(cssColor(AppColors::border), cssColor(AppColors::textGrey), cssColor(AppColors::primaryBlue)));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("dashboardTabPages"));
    m_pages->setFixedHeight(300);
    for (int i = 0; i < 3; ++i) {
        auto* scroll = new QScrollArea(m_pages);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget(scroll);
        m_lists[i] = new QVBoxLayout(body);
        m_lists[i]->setContentsMargins(2, 8, 2, 8);
        m_lists[i]->setSpacing(8);
        scroll->setWidget(body);
        m_pages->addWidget(scroll);
        m_tabs->addTab(QString());
    }
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    col->addWidget(m_tabs);
    col->addWidget(m_pages);
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, &MobileTabbedDashboardTables::retranslateUi);
    retranslateUi();
}

QStringList MobileTabbedDashboardTables::billMenuValues(bool edit, bool duplicate)
{
    QStringList out;
    if (edit)
        out << QStringLiteral("edit");
    if (duplicate)
        out << QStringLiteral("duplicate");
    out << QStringLiteral("print") << QStringLiteral("download");
    return out;
}

QStringList MobileTabbedDashboardTables::itemMenuValues(bool edit, bool adjust)
{
    QStringList out{QStringLiteral("detail")};
    if (edit)
        out << QStringLiteral("edit");
    if (adjust)
        out << QStringLiteral("adjust");
    return out;
}

void MobileTabbedDashboardTables::setData(std::vector<RecentInvoice> invoices, std::vector<LowStockItem> lowStock,
                                          std::vector<RecentPurchase> purchases, Rights rights)
{
    m_invoices = std::move(invoices);
    m_items = std::move(lowStock);
    m_purchases = std::move(purchases);
    m_rights = rights;
    fill();
    retranslateUi();
}

void MobileTabbedDashboardTables::retranslateUi()
{
    m_tabs->setTabText(0, loc("phlTabInvoice") + QStringLiteral(" (%1)").arg(m_invoices.size()));
    m_tabs->setTabText(1, loc("phlTabLowStock") + QStringLiteral(" (%1)").arg(m_items.size()));
    m_tabs->setTabText(2, loc("phlTabPurchases") + QStringLiteral(" (%1)").arg(m_purchases.size()));
}

void MobileTabbedDashboardTables::runInvoiceAction(const QString& v, const QString& id)
{
    const Handler& h = v == QLatin1String("edit") ? m_handlers.onInvoiceEdit
                       : v == QLatin1String("duplicate") ? m_handlers.onInvoiceDuplicate
                       : v == QLatin1String("print") ? m_handlers.onInvoicePrint
                       : v == QLatin1String("download") ? m_handlers.onInvoiceDownload
                                                        : Handler();
    if (h)
        h(id);
}

void MobileTabbedDashboardTables::runPurchaseAction(const QString& v, const QString& id)
{
    const Handler& h = v == QLatin1String("edit") ? m_handlers.onPurchaseEdit
                       : v == QLatin1String("duplicate") ? m_handlers.onPurchaseDuplicate
                       : v == QLatin1String("print") ? m_handlers.onPurchasePrint
                       : v == QLatin1String("download") ? m_handlers.onPurchaseDownload
                                                        : Handler();
    if (h)
        h(id);
}

void MobileTabbedDashboardTables::runItemAction(const QString& v, const QString& id)
{
    const Handler& h = v == QLatin1String("detail") ? m_handlers.onItemDetail
                       : v == QLatin1String("edit") ? m_handlers.onItemEdit
                       : v == QLatin1String("adjust") ? m_handlers.onItemAdjustStock
                                                      : Handler();
    if (h)
        h(id);
}

namespace {

QString menuText(const QString& value)
{
    if (value == QLatin1String("edit"))
        return loc("dashMenuEdit");
    if (value == QLatin1String("duplicate"))
        return loc("dashMenuDuplicate");
    if (value == QLatin1String("print"))
        return loc("dashMenuPrint");
    if (value == QLatin1String("download"))
        return loc("dashMenuDownloadPdf");
    if (value == QLatin1String("detail"))
        return loc("dashMenuDetail");
    return loc("dashMenuAdjustStock");
}

QToolButton* dotsButton(QWidget* parent, QStringList values, std::function<void(const QString&)> run)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("cardMenuButton"));
    b->setText(QStringLiteral("⋮"));
    b->setAccessibleName(loc("shareMore"));
    b->setAutoRaise(true);
    b->setFixedSize(48, 48);
    b->setProperty("menuValues", values);
    QObject::connect(b, &QToolButton::clicked, b, [b, values, run] {
        // The menu belongs to the window, not to the card: a refresh while it is open replaces
        // the cards, this button with them, and must not take the open menu (or the choice) along.
        QMenu* menu = popup_placement::menuFor(b);
        for (const QString& v : values)
            menu->addAction(menuText(v))->setData(v);
        popup_placement::popupFrom(menu, b, [run](const QVariant& chosen) { run(chosen.toString()); });
    });
    return b;
}

QFrame* cardFrame(QWidget* parent, bool critical)
{
    auto* f = new TapCard(parent);
    f->setObjectName(QStringLiteral("dashboardRowCard"));
    f->setStyleSheet(QStringLiteral("#dashboardRowCard{background:white;border-radius:10px;border:%1;}")
                         .arg(critical ? QStringLiteral("1.5px solid #D32F2F") : QStringLiteral("1px solid #E3E8F0")));
    return f;
}

} // namespace

QWidget* MobileTabbedDashboardTables::billCard(bool sale, const QString& id, const QString& number, const QDateTime& date, double amount,
                                               QWidget* parent)
{
    auto* card = static_cast<TapCard*>(cardFrame(parent, false));
    card->setProperty("rowId", id);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 8, 2, 8);
    auto* icon = new QLabel(card);
    icon->setPixmap(FrameIcons::pixmap(sale ? FrameIcons::Icon::receipt : FrameIcons::Icon::shoppingCart, 22,
                                       sale ? AppColors::primaryBlue : AppColors::accentOrange));
    icon->setStyleSheet(QStringLiteral("border:none;"));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    auto* n = new QLabel(number, card);
    n->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    n->setStyleSheet(QStringLiteral("border:none;"));
    texts->addWidget(n);
    auto* d = new QLabel(ShownDates::onCard(date, true), card);
    d->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textGrey)));
    texts->addWidget(d);
    row->addLayout(texts, 1);
    auto* a = new QLabel(Utils::formatAmount(amount), card);
    a->setObjectName(QStringLiteral("rowAmount"));
    a->setFont(AppTheme::baseFont(14, QFont::Bold));
    a->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(cssColor(sale ? kGreen : AppColors::accentOrange)));
    row->addWidget(a);
    const bool edit = sale ? m_rights.editSaleBill : m_rights.editPurchaseBill;
    const bool dup = sale ? m_rights.createSaleBill : m_rights.createPurchaseBill;
    QPointer<MobileTabbedDashboardTables> self(this);
    row->addWidget(dotsButton(card, billMenuValues(edit, dup), [self, sale, id](const QString& v) {
        if (self)
            sale ? self->runInvoiceAction(v, id) : self->runPurchaseAction(v, id);
    }));
    card->onTap = [self, sale, id] {
        if (self)
            sale ? self->runInvoiceAction(QStringLiteral("edit"), id) : self->runPurchaseAction(QStringLiteral("edit"), id);
    };
    return card;
}

QWidget* MobileTabbedDashboardTables::itemCard(const LowStockItem& item, QWidget* parent)
{
    const bool critical = item.quantity <= 2;
    auto* card = cardFrame(parent, critical);
    card->setProperty("rowId", item.itemId);
    card->setProperty("critical", critical);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 8, 2, 8);
    auto* icon = new QLabel(card);
    icon->setPixmap(docListPixmap(DocIcon::error, 22, critical ? kRed : AppColors::accentOrange));
    icon->setStyleSheet(QStringLiteral("border:none;"));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    auto* n = new QLabel(item.itemName, card);
    n->setFont(AppTheme::baseFont(14, QFont::DemiBold));
    n->setStyleSheet(QStringLiteral("border:none;"));
    texts->addWidget(n);
    auto* q = new QLabel(loc("phlStockPrefix") + QString::number(item.quantity), card);
    q->setObjectName(QStringLiteral("stockLine"));
    q->setStyleSheet(critical ? QStringLiteral("color:#D32F2F;font-weight:700;border:none;")
                              : QStringLiteral("color:%1;border:none;").arg(cssColor(AppColors::textGrey)));
    texts->addWidget(q);
    row->addLayout(texts, 1);
    QPointer<MobileTabbedDashboardTables> self(this);
    const QString id = item.itemId;
    row->addWidget(dotsButton(card, itemMenuValues(m_rights.editItem, m_rights.stockAdjustment), [self, id](const QString& v) {
        if (self)
            self->runItemAction(v, id);
    }));
    return card;
}

void MobileTabbedDashboardTables::fill()
{
    for (QVBoxLayout* list : m_lists) {
        while (QLayoutItem* it = list->takeAt(0)) {
            if (QWidget* w = it->widget())
                w->deleteLater();
            delete it;
        }
    }
    auto emptyState = [](QWidget* parent, FrameIcons::Icon icon, const QString& text) {
        auto* box = new QWidget(parent);
        box->setObjectName(QStringLiteral("tabEmptyState"));
        auto* c = new QVBoxLayout(box);
        auto* i = new QLabel(box);
        i->setPixmap(FrameIcons::pixmap(icon, 48, AppColors::textGrey));
        i->setAlignment(Qt::AlignCenter);
        c->addWidget(i);
        auto* t = new QLabel(text, box);
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
        c->addWidget(t);
        return box;
    };
    QWidget* parents[3] = {m_lists[0]->parentWidget(), m_lists[1]->parentWidget(), m_lists[2]->parentWidget()};
    if (m_invoices.empty())
        m_lists[0]->addWidget(emptyState(parents[0], FrameIcons::Icon::receipt, loc("dashNoRecentInvoices")));
    for (const RecentInvoice& r : m_invoices)
        m_lists[0]->addWidget(billCard(true, r.id, r.invoiceNumber, r.date, r.amount, parents[0]));
    if (m_items.empty())
        m_lists[1]->addWidget(emptyState(parents[1], FrameIcons::Icon::list, loc("dashNoLowStockItems")));
    for (const LowStockItem& r : m_items)
        m_lists[1]->addWidget(itemCard(r, parents[1]));
    if (m_purchases.empty())
        m_lists[2]->addWidget(emptyState(parents[2], FrameIcons::Icon::shoppingCart, loc("dashNoRecentPurchases")));
    for (const RecentPurchase& r : m_purchases)
        m_lists[2]->addWidget(billCard(false, r.id, r.purchaseNumber, r.date, r.amount, parents[2]));
    for (QVBoxLayout* list : m_lists)
        list->addStretch(1);
}
