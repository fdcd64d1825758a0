/*
 * Shows one item's stock figures and its movements, ten to a page. reload() starts the fetch and
 * reads the figures; from then on the movements cubit's `changed` signal drives render(), which
 * picks the page of the stack that fits the state and has renderPage() fill the table. The rows
 * are never copied into the screen: renderPage() and rowAction() both read them from the cubit's
 * state, and m_page ties a table row to its place in that list. A saved adjustment leads back to
 * reload().
 */
#include "screens/items/item_detail_screen_desktop.h"

#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/item_detail_actions.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/table_pagination_footer.h"
#include "widgets/empty_state_message.h"
#include "composition/service_locator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The value label is made without text and filled through setValue(), so the first value and later
// ones get the same style. The label must exist before that call.
ItemSummaryCard::ItemSummaryCard(const QString& title, const QString& value, std::optional<QColor> valueColor, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("itemSummaryCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#itemSummaryCard { background: white; border: 1px solid #C9D6F0; border-radius: 10px; }"));
    setMinimumHeight(72);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 12, 10);
    auto* bar = new QWidget(this);
    bar->setFixedWidth(4);
    bar->setStyleSheet(QStringLiteral("background: ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 2px;"));
    row->addWidget(bar);
    auto* col = new QVBoxLayout();
    auto* t = new QLabel(title, this);
    t->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: 600; border: none;"));
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("summaryValue"));
    col->addWidget(t);
    col->addWidget(m_value);
    row->addLayout(col, 1);
    setValue(value, valueColor);
}

// Writes the whole style each time, so a call without a colour puts the normal one back after an
// earlier red.
void ItemSummaryCard::setValue(const QString& value, std::optional<QColor> color)
{
    m_value->setText(value);
    m_value->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; border: none; color: %1;").arg(color.value_or(AppColors::textDark).name()));
}

// Builds the widgets first, then connects to the cubit and loads, since render() and
// refreshFigures() use the stack, the table, the pager and the cards without testing them.
ItemDetailScreenDesktop::ItemDetailScreenDesktop(ItemWithRelational item, ItemHolders holders, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_h(std::move(holders))
{
    setObjectName(QStringLiteral("itemDetailScreenDesktop"));
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemDetailScreenDesktop initState"));
    auto* col = invWhitePage(this);
    auto* header = new QWidget(this);
    header->setFixedHeight(56);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(12, 0, 16, 0);
    auto* back = new QToolButton(header);
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::primaryBlue));
    back->setToolTip(loc("back"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { closeRightSideModal(this); });
    h->addWidget(back);
    auto* title = invTitle(m_item.item.name, 14, AppColors::textDark, header);
    title->setObjectName(QStringLiteral("itemDetailTitle"));
    h->addWidget(title, 1);
    auto* xls = new QToolButton(header);
    xls->setObjectName(QStringLiteral("itemDetailExport"));
    xls->setText(QStringLiteral("XLS"));
    xls->setToolTip(loc("itemsExportXlsx"));
    xls->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #1D6F42; border-radius: 4px; padding: 4px 8px; font-weight: bold; }"));
    connect(xls, &QToolButton::clicked, this, [this] {
        loggerDavuveZaz().info(QStringLiteral("[Item] ItemDetailScreenDesktop _buildTransactionsTable onTap"));
        // The lambda captures nothing on purpose: its closure is gone once the click handler
        // returns, while parameters live on in the coroutine. The item is a copy for the same
        // reason. The returned task is dropped, and the export runs on without it.
        [](QPointer<ItemDetailScreenDesktop> self, ItemWithRelational item) -> QCoro::Task<void> {
            auto writing = writeItemStockWorkbook(self, std::move(item), QStringLiteral("[Item] ItemDetailScreenDesktop export"));
            const QString path = co_await std::move(writing);
            // An empty path means a failed or abandoned export. A failed read has already shown
            // its own error, so nothing more is said here.
            if (self && !path.isEmpty())
                CommonSnackbar::showSuccess(QStringLiteral("Item stock info generated successfully at ") + path);
        }(QPointer<ItemDetailScreenDesktop>(this), m_item);
    });
    h->addWidget(xls);
    col->addWidget(header);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    col->addWidget(rule);

    auto* body = new QWidget(this);
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(16, 12, 16, 12);
    auto* cards = new QHBoxLayout();
    // No pointer is kept to this card because the code doesn't change. The two after it start at
    // zero and get their real figures from reload() at the end of the constructor.
    cards->addWidget(new ItemSummaryCard(loc("itemCode"), m_item.item.serialNo.value_or(QString()), std::nullopt, body), 1);
    m_inStock = new ItemSummaryCard(loc("itemsInStock"), Utils::toFixed(0, 2), std::nullopt, body);
    m_inStock->setObjectName(QStringLiteral("inStockCard"));
    m_valueCard = new ItemSummaryCard(loc("stockValue"), Utils::formatAmount(0), std::nullopt, body);
    m_valueCard->setObjectName(QStringLiteral("stockValueCard"));
    cards->addWidget(m_inStock, 1);
    cards->addWidget(m_valueCard, 1);
    b->addLayout(cards);
    b->addSpacing(8);
    b->addWidget(invTitle(loc("itemsStockTransactions"), 12, AppColors::primaryBlue, body));
    auto* rule2 = new QFrame(body);
    rule2->setFrameShape(QFrame::HLine);
    rule2->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    b->addWidget(rule2);
    // render() picks these pages by number, so the order in which they are added matters: 0
    // progress, 1 no records, 2 table with pager, 3 blank.
    m_body = new QStackedWidget(body);
    m_body->addWidget(progressPage(m_body));
    m_body->addWidget(invEmptyPage(InvIcon::layers, loc("itemsNoRecordsFound"), loc("itemsNoTransactionFound"), m_body));
    auto* tableBox = new QWidget(m_body);
    auto* tcol = new QVBoxLayout(tableBox);
    tcol->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, 5, tableBox);
    m_table->setObjectName(QStringLiteral("itemMovementTable"));
    m_table->setHorizontalHeaderLabels({loc("type"), loc("warehouse"), loc("date"), loc("quantity"), loc("totalAmount")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setFixedHeight(40);
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #F5F8FF; border: none; font-weight: bold; }"));
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setCursor(Qt::PointingHandCursor);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { rowAction(row); });
    tcol->addWidget(m_table, 1);
    m_pager = new TablePaginationFooter({}, tableBox);
    tcol->addWidget(m_pager);
    m_body->addWidget(tableBox);
    m_body->addWidget(new QWidget(m_body));
    b->addWidget(m_body, 1);
    col->addWidget(body, 1);

    // Connected before the first reload(), so that no state change of that fetch is missed.
    connect(m_h.movements.get(), &CubitBase::changed, this, [this] { render(); });
    reload();
}

// The cubit came from the caller and may outlive this screen, so its list is emptied. The
// disconnect has to come first, or a change signalled by clear() would call render() on a screen
// that is being destroyed.
ItemDetailScreenDesktop::~ItemDetailScreenDesktop()
{
    QObject::disconnect(m_h.movements.get(), nullptr, this, nullptr);
    m_h.movements->clear();
}

// Goes back to the first page, as the new list may be shorter or in another order.
void ItemDetailScreenDesktop::reload()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemDetailScreenDesktop _loadTransactions isReset>>true"));
    m_page = 0;
    m_h.movements->fetchTransactions(m_item.item.id, true);
    refreshFigures();
}

// The reader fills m_figures in place, and both cards are set from it right after. The quantity
// turns red below the item's minimum; otherwise no colour is passed, which also undoes an earlier
// red.
void ItemDetailScreenDesktop::refreshFigures()
{
    getIt().get<ItemStockReader>()->refresh(m_figures, m_item.item.id, QStringLiteral("[Item] ItemDetailScreenDesktop"));
    const bool low = m_figures.isBelowMinimum(m_item.item);
    m_inStock->setValue(Utils::toFixed(m_figures.available, 2), low ? std::optional<QColor>(AppColors::errorRed) : std::nullopt);
    m_valueCard->setValue(Utils::formatAmount(m_figures.value));
}

void ItemDetailScreenDesktop::render()
{
    const auto& st = m_h.movements->state();
    if (std::holds_alternative<StockTransactionLoading>(st)) {
        m_body->setCurrentIndex(0);
        return;
    }
    // Neither state has rows to show. They get the blank page, so that "no records" isn't claimed
    // before a list has arrived.
    if (std::holds_alternative<StockTransactionInitial>(st) || std::holds_alternative<StockTransactionSuccess>(st)) {
        m_body->setCurrentIndex(3);
        return;
    }
    const auto* loaded = std::get_if<StockTransactionLoaded>(&st);
    // Catches an empty list and also any state not handled above. The null test must stay first,
    // because the second half reads through the pointer.
    if (!loaded || loaded->transactions.empty()) {
        m_body->setCurrentIndex(1);
        return;
    }
    m_body->setCurrentIndex(2);
    renderPage();
}

// Fills the table with the current page of the loaded list. The pager calls it directly, without
// render(), so it tests the state itself.
void ItemDetailScreenDesktop::renderPage()
{
    const auto* loaded = std::get_if<StockTransactionLoaded>(&m_h.movements->state());
    if (!loaded)
        return;
    const auto& rows = loaded->transactions;
    const int total = int(rows.size());
    const bool paged = total > 10;
    // Rounds up: 23 rows give 32 / 10 = 3 pages, and exactly 10 rows give one page and no pager.
    const int pages = (total + 9) / 10;
    // Keeps the page inside a list that has shrunk: page 2 with 15 rows left becomes page 1. The
    // inner max keeps the upper bound from being -1 for an empty list.
    m_page = std::clamp(m_page, 0, std::max(0, pages - 1));
    // Pages count from 0, so with 23 rows page 2 runs from 20 up to but not including 23, and the
    // table gets 3 rows.
    const int start = paged ? m_page * 10 : 0;
    const int end = paged ? std::min(total, start + 10) : total;
    m_table->setRowCount(end - start);
    const auto stockReader = getIt().get<ItemStockReader>();
    for (int i = start; i < end; ++i) {
        const auto& m = rows[size_t(i)].stockTransaction;
        const QString unit = rows[size_t(i)].unit ? rows[size_t(i)].unit->shortName : QString();
        // In column order, matching the header labels. A movement without a date shows when it was
        // created, and a value of zero or less shows a dash.
        const QStringList cells = {m.displayType(), stockReader->movementWarehouseName(m, TransferEnd::own),
                                   ShownDates::format(m.transactionDate.value_or(m.createdAt), QStringLiteral("dd/MM/yyyy")),
                                   Utils::toFixed(m.quantity, 2) + QStringLiteral(" ") + unit,
                                   m.stockValue > 0 ? Utils::formatAmount(m.stockValue) : QStringLiteral("-")};
        // The table owns its items and deletes the one it replaces, so filling the same cell again
        // doesn't leak. Table rows count from 0 on each page, hence `i - start`.
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(i - start, c, new QTableWidgetItem(cells[c]));
        m_table->setRowHeight(i - start, 44);
    }
    m_pager->setVisible(paged);
    // The two conditions are false on the first and on the last page in turn. Turning a page needs
    // no new fetch, because the state holds the full list.
    m_pager->setOptions({m_page, total, 10, m_page > 0, m_page < pages - 1, pages, [this](int p) {
                             m_page = p;
                             renderPage();
                         }});
}

void ItemDetailScreenDesktop::rowAction(int row)
{
    const auto* loaded = std::get_if<StockTransactionLoaded>(&m_h.movements->state());
    // Undoes the paging: row 1 on page 2 is movement 21. It also holds without a pager, since
    // renderPage() has then set m_page to 0.
    const int index = m_page * 10 + row;
    // The state is read anew at the click and may no longer match what the table shows, so the
    // index is tested against the current list.
    if (!loaded || index < 0 || index >= int(loaded->transactions.size()))
        return;
    QPointer<ItemDetailScreenDesktop> self(this);
    runItemMovementAction(this, m_item.item, loaded->transactions[size_t(index)].stockTransaction, m_h, [self] {
        loggerDavuveZaz().info(QStringLiteral("[Item] ItemTransactionTableDataSource onSuccess"));
        // `self` needs no test here: this screen is also the `context`, and
        // runItemMovementAction() checks that it is alive just before making this call.
        self->reload();
    });
}
