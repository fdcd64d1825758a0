/*
 * Builds the phone page for one item and keeps it in step with the shared movements holder. The
 * constructor lays out the widgets, subscribes to the holder and calls reload(), which asks for
 * the first page of movements and reads the stock figures. Changes of the holder lead to render(),
 * which appends lines for rows not shown yet, and scrolling leads to loadMoreIfNearEnd(), which
 * asks for the next page. m_rowsShown ties both sides together: it is the number of holder rows
 * that already have a line.
 */
#include "screens/items/mobile/item_detail_screen_mobile.h"

#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/items/item_detail_actions.h"
#include "screens/items/item_detail_screen_desktop.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/share_helper.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/tap_frame.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"

#include <QCoro/QCoroSignal>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Tells when the pushed page has left the stack (popped or removed).
class ItemDetailPageGone : public QObject {
    Q_OBJECT
public:
    // Connected to the page's destroyed signal in open(). The coroutine waits on this separate
    // object because the page itself is being torn down at that moment.
    void finish() { emit finished(); }
signals:
    void finished();
};

namespace {

// A tappable movement line.
class MovementLine : public InsideTapFrame {
public:
    MovementLine(std::function<void()> onTap, QWidget* parent)
        : InsideTapFrame(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("movementLine"));
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("#movementLine { background: white; border-bottom: 1px solid #E3E8F0; }"));
    }
};

QLabel* cell(const QString& text, QWidget* parent, bool bold = false, bool small = false)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    if (small)
        l->setStyleSheet(QStringLiteral("color: #6B778C;"));
    return l;
}

} // namespace

// The widgets come first and the subscription and reload() last, because render() and
// refreshFigures() use the cards, the stack, the row layout and the indicator without null checks.
ItemDetailScreenMobile::ItemDetailScreenMobile(ItemWithRelational item, ItemHolders holders, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_h(std::move(holders))
{
    setObjectName(QStringLiteral("itemDetailScreenMobile"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#itemDetailScreenMobile { background: white; }"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    auto* xls = new QToolButton;
    xls->setObjectName(QStringLiteral("itemDetailXlsx"));
    xls->setText(QStringLiteral("XLS"));
    xls->setToolTip(loc("itemsExportXlsx"));
    xls->setMinimumSize(48, 48);
    xls->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #1D6F42; border-radius: 4px; padding: 4px 8px; font-weight: bold; }"));
    // QCoro starts a coroutine as soon as it is called, so the export runs although the returned
    // task is dropped.
    connect(xls, &QToolButton::clicked, this, [this] { exportXlsx(); });
    col->addWidget(new InternalPageAppBar(m_item.item.name, {xls}, true, std::nullopt, this));

    auto* summary = styledFrame(this, QStringLiteral("itemDetailSummary"),
                                QStringLiteral("#itemDetailSummary { background: white; border-radius: 12px; border: 1px solid #E3E8F0; }"));
    auto* grid = new QGridLayout(summary);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(8);
    grid->addWidget(new ItemSummaryCard(loc("itemCode"), m_item.item.serialNo.value_or(QString()), std::nullopt, summary), 0, 0, 1, 2);
    grid->addWidget(new ItemSummaryCard(loc("sellingPrice"), Utils::formatAmount(m_item.item.sellingPrice), std::nullopt, summary), 1, 0);
    grid->addWidget(new ItemSummaryCard(loc("purchasePrice"), Utils::formatAmount(m_item.item.purchasePrice.value_or(0)), std::nullopt, summary), 1, 1);
    m_inStock = new ItemSummaryCard(loc("itemsInStock"), realText(0), std::nullopt, summary);
    m_valueCard = new ItemSummaryCard(loc("stockValue"), Utils::formatAmount(0), std::nullopt, summary);
    grid->addWidget(m_inStock, 2, 0);
    grid->addWidget(m_valueCard, 2, 1);
    auto* summaryBox = new QVBoxLayout();
    summaryBox->setContentsMargins(12, 12, 12, 8);
    summaryBox->addWidget(summary);
    col->addLayout(summaryBox);

    auto* heading = invTitle(loc("itemsStockTransactions"), 14, AppColors::textDark, this);
    heading->setContentsMargins(16, 4, 16, 4);
    col->addWidget(heading);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(2);
    rule->setStyleSheet(QStringLiteral("background: ") + AppColors::primaryBlue.name() + QStringLiteral(";"));
    col->addWidget(rule);

    m_body = new QStackedWidget(this);
    auto* tablePage = new QWidget(m_body);
    auto* tcol = bareLayout<QVBoxLayout>(tablePage, 0);
    auto* head = styledFrame(tablePage, QStringLiteral("movementHead"), QStringLiteral("#movementHead { background: #E8F0FE; }"));
    auto* hrow = new QHBoxLayout(head);
    hrow->setContentsMargins(12, 10, 12, 10);
    hrow->addWidget(cell(loc("type"), head, true), 3);
    hrow->addWidget(cell(loc("quantity"), head, true), 2);
    auto* amountHead = cell(loc("totalAmount"), head, true);
    amountHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hrow->addWidget(amountHead, 3);
    tcol->addWidget(head);
    m_scroll = new QScrollArea(tablePage);
    m_scroll->setObjectName(QStringLiteral("movementList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* host = new QWidget(m_scroll);
    auto* hostCol = bareLayout<QVBoxLayout>(host, 0);
    // Movement lines have a layout of their own, so render() can empty it without touching the
    // indicator and the stretch below.
    m_rows = new QVBoxLayout();
    m_rows->setSpacing(0);
    hostCol->addLayout(m_rows);
    m_more = new CircularProgressIndicator(host, 24);
    hostCol->addWidget(m_more, 0, Qt::AlignHCenter);
    hostCol->addStretch(1);
    m_scroll->setWidget(host);
    tcol->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadMoreIfNearEnd(); });
    // A first page shorter than the viewport leaves nothing to scroll, so valueChanged would not
    // fire; the range change covers that case.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { loadMoreIfNearEnd(); });
    // The order fixes the indexes render() uses: 0 is the table, 1 the empty page.
    m_body->addWidget(tablePage);
    m_body->addWidget(invEmptyPage(InvIcon::layers, loc("itemsNoRecordsFound"), loc("itemsNoTransactionFound"), m_body));
    col->addWidget(m_body, 1);

    connect(m_h.movements.get(), &CubitBase::changed, this, [this] { render(); });
    reload();
}

ItemDetailScreenMobile::~ItemDetailScreenMobile()
{
    // Cut off before clear(), so that a change signal from it cannot run render() on a page that
    // is half destroyed.
    QObject::disconnect(m_h.movements.get(), nullptr, this, nullptr);
    m_h.movements->clear();
}

QCoro::Task<void> ItemDetailScreenMobile::open(QWidget* context, ItemWithRelational item, ItemHolders holders)
{
    Navigator* nav = Navigator::of(context);
    if (!nav)
        co_return;
    auto* page = new ItemDetailScreenMobile(std::move(item), std::move(holders));
    auto* gone = new ItemDetailPageGone;
    // The wait below ends when the page object is destroyed, however that comes about, and it
    // carries no result.
    QObject::connect(page, &QObject::destroyed, gone, &ItemDetailPageGone::finish);
    PageRoute route;
    route.page = page;
    nav->push(route);
    co_await qCoro(gone, &ItemDetailPageGone::finished);
    gone->deleteLater();
}

void ItemDetailScreenMobile::reload()
{
    // true asks for the first page again, while loadMoreIfNearEnd() passes false to go on from the
    // rows already loaded.
    m_h.movements->fetchTransactions(m_item.item.id, true);
    refreshFigures();
}

void ItemDetailScreenMobile::refreshFigures()
{
    // Fills m_figures, which isBelowMinimum() and both cards then read, so it has to come first.
    // Stock below the item's minimum is shown in red, otherwise in green.
    getIt().get<ItemStockReader>()->refresh(m_figures, m_item.item.id, QStringLiteral("[Item] ItemDetailScreenMobile"));
    const bool low = m_figures.isBelowMinimum(m_item.item);
    m_inStock->setValue(realText(m_figures.available), low ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x43, 0xA0, 0x47));
    m_valueCard->setValue(Utils::formatAmount(m_figures.value));
}

QString ItemDetailScreenMobile::warehouseName(const StockTransactionModel& m)
{
    return getIt().get<ItemStockReader>()->movementWarehouseName(m, TransferEnd::other);
}

// Maps the holder's state to rows, hasMore and loading, then updates the widgets from these three.
// Error and Initial leave rows null, which counts as zero: existing lines are removed and the
// empty page is shown.
void ItemDetailScreenMobile::render()
{
    const auto& st = m_h.movements->state();
    const std::vector<StockTransactionWithRelational>* rows = nullptr;
    bool hasMore = true;
    bool loading = false;
    if (const auto* l = std::get_if<StockTransactionLoaded>(&st)) {
        rows = &l->transactions;
        hasMore = l->hasMore;
        loading = l->isFetching;
    } else if (const auto* l = std::get_if<StockTransactionLoading>(&st)) {
        rows = &l->transactions;
        hasMore = l->hasMore;
        loading = true;
    } else if (const auto* e = std::get_if<StockTransactionError>(&st)) {
        CommonSnackbar::showError(e->message);
    } else if (std::holds_alternative<StockTransactionInitial>(st)) {
        // Queued because render() runs inside the holder's change signal; a direct reload() would
        // start a new fetch in the middle of that notification.
        QPointer<ItemDetailScreenMobile> self(this);
        QMetaObject::invokeMethod(this, [self] { if (self) self->reload(); }, Qt::QueuedConnection);
    }
    const int count = rows ? int(rows->size()) : 0;
    // While loading, the table stays up even with no rows, so that the indicator is seen and not
    // the "no records" page.
    m_body->setCurrentIndex(count > 0 || loading ? 0 : 1);
    m_more->setVisible(loading && hasMore);
    // Fewer rows than lines means the list began anew. With 40 lines shown and 20 rows in the
    // state, all 40 lines go, m_rowsShown drops to 0 and the loop below builds 20.
    if (count < m_rowsShown) {
        // A fresh first page: the lines are built again.
        while (QLayoutItem* it = m_rows->takeAt(0)) {
            if (QWidget* w = it->widget())
                w->deleteLater();
            delete it;
        }
        m_rowsShown = 0;
    }
    // Only the lines of the newly appended page are built.
    for (int i = m_rowsShown; i < count; ++i) {
        const auto& r = (*rows)[size_t(i)];
        const auto& m = r.stockTransaction;
        // The line keeps its index, not a reference to the row: the holder may replace its rows,
        // and rowAction() looks the row up again at the time of the tap.
        auto* line = new MovementLine([this, i] { rowAction(i); }, m_scroll->widget());
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(12, 8, 12, 8);
        auto* typeCol = new QVBoxLayout();
        typeCol->setSpacing(2);
        typeCol->addWidget(cell(m.displayType(), line, true));
        typeCol->addWidget(cell(ShownDates::onCard(m.transactionDate.value_or(m.createdAt)), line, false, true));
        auto* wh = cell(QString(), line, false, true);
        wh->setObjectName(QStringLiteral("movementWarehouse"));
        typeCol->addWidget(wh);
        h->addLayout(typeCol, 3);
        const QString unit = r.unit ? r.unit->shortName : QString();
        auto* qty = cell(realText(m.quantity) + QStringLiteral(" ") + unit, line);
        qty->setObjectName(QStringLiteral("movementQuantity"));
        h->addWidget(qty, 2);
        auto* amount = cell(m.stockValue > 0 ? Utils::formatAmount(m.stockValue) : QStringLiteral("-"), line);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(amount, 3);
        m_rows->addWidget(line);
        // The warehouse name arrives after the line is shown.
        QPointer<QLabel> target(wh);
        // The queued call needs its own copy, since m refers into the holder's state, which may
        // have changed by then. The label is the call's context, so a line deleted meanwhile is
        // skipped.
        const StockTransactionModel copy = m;
        QMetaObject::invokeMethod(wh, [target, copy] {
            if (target)
                target->setText(loc("warehouse") + QStringLiteral(": ") + warehouseName(copy));
        }, Qt::QueuedConnection);
    }
    m_rowsShown = count;
}

// Near the end means within 100 pixels: with a maximum of 900 the fetch starts at 800. If
// everything fits, the maximum is 0 and 0 >= -100 holds, so the next page is asked for at once.
// The isFetching check keeps a burst of scroll signals from asking again during a fetch.
void ItemDetailScreenMobile::loadMoreIfNearEnd()
{
    const auto* loaded = std::get_if<StockTransactionLoaded>(&m_h.movements->state());
    if (!loaded || !loaded->hasMore || loaded->isFetching || loaded->transactions.empty())
        return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->value() >= bar->maximum() - 100)
        m_h.movements->fetchTransactions(m_item.item.id, false);
}

void ItemDetailScreenMobile::rowAction(int row)
{
    // The index was captured when the line was built, so it is checked against the present state.
    // In any state but Loaded a tap does nothing.
    const auto* loaded = std::get_if<StockTransactionLoaded>(&m_h.movements->state());
    if (!loaded || row < 0 || row >= int(loaded->transactions.size()))
        return;
    QPointer<ItemDetailScreenMobile> self(this);
    runItemMovementAction(this, m_item.item, loaded->transactions[size_t(row)].stockTransaction, m_h, [self] { self->reload(); });
}

QCoro::Task<void> ItemDetailScreenMobile::exportXlsx()
{
    QPointer<ItemDetailScreenMobile> self(this);
    // A copy in the coroutine frame stays valid across the wait, even when the page and its m_item
    // are gone.
    const ItemWithRelational item = m_item;
    auto writing = writeItemStockWorkbook(this, item, QStringLiteral("[Item] ItemDetailScreenMobile export"));
    const QString path = co_await std::move(writing);
    // An empty path shares nothing, and neither does an export that finishes after the page has
    // been destroyed.
    if (self && !path.isEmpty())
        ShareHelper::shareFile(path, item.item.name + QStringLiteral(" details XLSX generated"));
}

#include "item_detail_screen_mobile.moc"
