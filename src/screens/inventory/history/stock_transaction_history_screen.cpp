/*
 * Shows the internal stock transfers with filters, ten to a page, and lets the user preview,
 * export, print or delete each one. The filter controls only tell the cubit what was picked; its
 * changed signal leads to render(), which picks the page of m_body that fits the state, and
 * renderPage() fills the table. The table, the preview dialog and the exports all share the one
 * cubit, held by shared_ptr so that work still running can outlast the screen.
 */
#include "screens/inventory/history/stock_transaction_history_screen.h"

#include "composition/holders_from_registry.h"
#include "generated/app_localizations.h"
#include "routes/route_table.h"
#include "routes/navigator.h"
#include "screens/inventory/export/stock_transfer_export.h"
#include "screens/items/items_support.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/table_pagination_footer.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the download button with its format menu. onChoice receives "pdf", "excel" or "csv", the
// words runExport() compares against, so the two lists must be changed together.
QToolButton* downloadMenu(QWidget* parent, std::function<void(const QString&)> onChoice)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("transferDownload"));
    b->setIcon(invIcon(InvIcon::download, AppColors::successGreen, 18));
    b->setFixedSize(32, 32);
    b->setStyleSheet(QStringLiteral("QToolButton { background: #E8F5E9; border-radius: 6px; } QToolButton::menu-indicator { image: none; }"));
    b->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(b);
    for (auto [label, value] : {std::pair{"PDF", "pdf"}, std::pair{"Excel", "excel"}, std::pair{"CSV", "csv"}}) {
        QAction* a = menu->addAction(QString::fromLatin1(label));
        a->setObjectName(QStringLiteral("download_") + QString::fromLatin1(value));
        // The handler holds its own copies of onChoice and the format word, because it runs long
        // after this function has returned. With the button as context, the connection ends when
        // the button is destroyed.
        QObject::connect(a, &QAction::triggered, b, [onChoice, v = QString::fromLatin1(value)] { onChoice(v); });
    }
    b->setMenu(menu);
    return b;
}

// Starts an export without waiting for it; the task is dropped and generateExport() reports its
// own failures. A kind other than "print", "excel" or "csv", such as "pdf" from the menu, leaves
// all three flags false and so gives a saved PDF.
void runExport(QWidget* context, std::shared_ptr<StockTransactionHistoryCubit> cubit, const StockInternalTransferModel& t, const QString& kind)
{
    // The values are passed as parameters and not captured: parameters are copied into the
    // coroutine's frame, while captures would die with this temporary lambda at the first
    // suspension. The shared_ptr in the frame keeps the cubit alive for generateExport(), which
    // gets only a plain pointer.
    [](QPointer<QWidget> ctx, std::shared_ptr<StockTransactionHistoryCubit> cubit, StockInternalTransferModel t, QString kind) -> QCoro::Task<void> {
        const bool isPrint = kind == QStringLiteral("print");
        const bool isXlsx = kind == QStringLiteral("excel");
        const bool isCsv = kind == QStringLiteral("csv");
        QWidget* context = ctx;
        auto exporting = StockTransferExport::generateExport(context, cubit.get(), t, isPrint, isXlsx, isCsv);
        co_await std::move(exporting);
    }(context, cubit, t, kind);
}

QLabel* cellLabel(const QString& text, bool bold = false)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    if (bold)
        l->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return l;
}

} // namespace

// Loads the preview data while the dialog is being built and shows one of three bodies: a notice
// that there is nothing, the transfer's details with a table, or an error text. The header with
// the download menu and the close button stand outside the try, so they are there in each case.
TransferPreviewDialog::TransferPreviewDialog(StockInternalTransferModel transfer, std::shared_ptr<StockTransactionHistoryCubit> cubit, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transferPreviewDialog"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    auto* header = new QHBoxLayout();
    header->addWidget(invTitle(loc("itemsStockTransfer") + QStringLiteral(" Details"), 14, AppColors::primaryBlue, this), 1);
    QPointer<TransferPreviewDialog> self(this);
    // The menu handler owns a copy of the transfer and a share of the cubit, so it does not rely
    // on the caller's objects. The weak pointer skips the export once the dialog is gone.
    header->addWidget(downloadMenu(this, [self, cubit, transfer](const QString& kind) {
        if (self)
            runExport(self, cubit, transfer, kind);
    }));
    col->addLayout(header);
    try {
        const auto data = cubit->fetchTransferPreviewData(transfer);
        if (data.rows.empty()) {
            auto* l = new QLabel(loc("itemsNoStockTransfersFound"), this);
            l->setAlignment(Qt::AlignCenter);
            col->addWidget(l, 1);
        } else {
            // The style is bound to the object name, so the frame's border and background are not
            // repeated on the labels inside it.
            auto* meta = styledFrame(this, QStringLiteral("previewMeta"),
                                     QStringLiteral("#previewMeta { background: #F7F9FC; border: 1px solid #E3E8F0; border-radius: 12px; }"));
            auto* mgrid = new QVBoxLayout(meta);
            auto tile = [meta](InvIcon icon, const QString& caption, const QString& value) {
                auto* w = new QWidget(meta);
                auto* h = new QHBoxLayout(w);
                h->setContentsMargins(4, 2, 4, 2);
                auto* ic = new QLabel(w);
                ic->setPixmap(invIcon(icon, AppColors::primaryBlue, 18).pixmap(18, 18));
                h->addWidget(ic);
                auto* v = new QVBoxLayout();
                auto* c = new QLabel(caption, w);
                c->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 11px; border: none;"));
                auto* val = new QLabel(value, w);
                val->setObjectName(QStringLiteral("previewValue"));
                val->setStyleSheet(QStringLiteral("color: #222B45; font-weight: 600; border: none;"));
                v->addWidget(c);
                v->addWidget(val);
                h->addLayout(v, 1);
                return w;
            };
            auto* top = new QHBoxLayout();
            top->addWidget(tile(InvIcon::store, QStringLiteral("From Warehouse"), data.fromWarehouseName), 1);
            top->addWidget(tile(InvIcon::store, QStringLiteral("To Warehouse"), data.toWarehouseName), 1);
            mgrid->addLayout(top);
            mgrid->addWidget(tile(InvIcon::calendar, loc("itemsTransferDate"), ShownDates::format(data.transferDate)));
            col->addWidget(meta);
            auto* table = new QTableWidget(int(data.rows.size()), 6, this);
            table->setObjectName(QStringLiteral("previewTable"));
            table->setHorizontalHeaderLabels({QStringLiteral("Sr. No"), QStringLiteral("Item Code"), QStringLiteral("Item Name"),
                                              QStringLiteral("Available Qty"), QStringLiteral("Qty Transferred"), QStringLiteral("Balance Qty")});
            table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
            table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #F5F8FF; border: none; font-weight: 600; }"));
            table->verticalHeader()->hide();
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            for (int r = 0; r < int(data.rows.size()); ++r) {
                const auto& row = data.rows[size_t(r)];
                // The serial number is the row index plus one, and each quantity carries the row's
                // unit. The order of the cells must match the header labels above, and their
                // number the 6 used for the columns and in the loop.
                const QStringList cells = {QString::number(r + 1), row.itemCode, row.itemName, row.formattedAvailable() + QStringLiteral(" ") + row.unit,
                                           row.formattedTransferred() + QStringLiteral(" ") + row.unit,
                                           row.formattedBalance() + QStringLiteral(" ") + row.unit};
                for (int c = 0; c < 6; ++c)
                    table->setItem(r, c, new QTableWidgetItem(cells[c]));
            }
            col->addWidget(table, 1);
        }
    } catch (const std::exception&) {
        auto* l = new QLabel(loc("itemsFailedToLoadWarehouses"), this);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: #D32F2F;"));
        col->addWidget(l, 1);
    }
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    auto* close = new QPushButton(loc("itemsClose"), this);
    close->setObjectName(QStringLiteral("previewClose"));
    close->setFixedSize(140, 40);
    close->setStyleSheet(QStringLiteral("QPushButton { background: #F6F8FA; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; border: none; border-radius: 4px; font-weight: 600; }"));
    connect(close, &QPushButton::clicked, this, [this] { closeInvDialog(this); });
    actions->addWidget(close);
    col->addLayout(actions);
}

// Completes when showInvDialog() does. The transfer and the cubit are taken by value, so a caller
// may drop the task, as the table's date button does.
QCoro::Task<void> TransferPreviewDialog::show(QWidget* context, StockInternalTransferModel transfer, std::shared_ptr<StockTransactionHistoryCubit> cubit)
{
    auto* dialog = new TransferPreviewDialog(std::move(transfer), std::move(cubit));
    // The dialog takes 70% of the window's width and 65% of its height: a 1000 by 800 window gives
    // 700 by 520. The size is fixed at opening and does not follow later changes to the window.
    // Without a context no size is set.
    if (QWidget* w = context ? context->window() : nullptr)
        dialog->setFixedSize(int(w->width() * 0.7), int(w->height() * 0.65));
    co_await showInvDialog(context, dialog, 4000);
}

// Builds the widgets first and only then connects to the cubit and loads, because render() and
// renderPage() use the date controls, the stacked pages, the table and the pager without checking
// that they exist.
StockTransactionHistoryScreenDesktop::StockTransactionHistoryScreenDesktop(std::optional<int> menuIndex, QWidget* parent)
    : QWidget(parent)
    , m_menuIndex(menuIndex)
    , m_cubit(makeShared<StockTransactionHistoryCubit>())
{
    setObjectName(QStringLiteral("stockTransactionHistoryScreen"));
    auto* col = invWhitePage(this);
    auto* header = new QWidget(this);
    header->setFixedHeight(60);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(16, 0, 16, 0);
    h->addWidget(invTitle(loc("itemsStockTransfer"), 15, AppColors::primaryBlue, header));
    h->addStretch(1);
    if (itemsHasRight(QStringLiteral("create_stock_transfer"))) {
        auto* go = new QPushButton(loc("itemsTransferStock"), header);
        go->setObjectName(QStringLiteral("transferStockButton"));
        go->setMinimumHeight(46);
        go->setCursor(Qt::PointingHandCursor);
        go->setStyleSheet(QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; border-radius: 6px; font-weight: bold; padding: 0 18px; }"));
        connect(go, &QPushButton::clicked, this, [this] {
            // The right is checked again at the click, since the button was put there by a check
            // made when the screen was built.
            if (!itemsEnsureRight(QStringLiteral("create_stock_transfer")))
                return;
            if (Navigator* nav = Navigator::of(this))
                nav->pushReplacement(RouteTable::fadeRouteByName(QStringLiteral("/stock_transfer"), m_menuIndex ? QVariant(*m_menuIndex) : QVariant()));
        });
        h->addWidget(go);
    }
    col->addWidget(header);

    auto* filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("historyFilters"));
    filters->setStyleSheet(QStringLiteral("#historyFilters { background: #F6F8FA; }"));
    auto* f = new QHBoxLayout(filters);
    f->setContentsMargins(16, 8, 16, 8);
    m_range = new IdPickList(loc("itemsDateRange"), QString(), [this](std::optional<QString> id) {
        // The page is reset before the cubit is told, because the cubit may signal a change during
        // the call and the table would then be drawn with the old page number. The other filters
        // keep the same order.
        m_page = 0;
        // The ids are DateFilter values written as text: picking "2" sets DateFilter(2), and
        // render() later turns the value back into "2" to select the entry. No id counts as "0".
        m_cubit->setDateFilter(DateFilter(id.value_or(QStringLiteral("0")).toInt()));
    }, true, {}, filters);
    m_range->setObjectName(QStringLiteral("historyDateRange"));
    m_range->setFixedWidth(180);
    std::vector<IdPickList::Entry> presets;
    // These numbers are cast straight to DateFilter, so they must stay equal to its enumerators.
    for (auto [v, key] : {std::pair{0, "histRangeNone"}, std::pair{1, "histRangeThisMonth"}, std::pair{2, "histRangePreviousMonth"},
                          std::pair{3, "histRangeLast3Months"}, std::pair{4, "histRangeLast6Months"}})
        presets.push_back({QString::number(v), loc(key)});
    m_range->setEntries(presets, QStringLiteral("0"));
    CommonDatePickerField::Options s;
    s.label = loc("startDate");
    s.onDateSelected = [this](const QDateTime& d) {
        m_page = 0;
        // Only the day counts: the time is set to midnight, so a pick of 14:30 becomes 00:00 of
        // the same date.
        m_cubit->updateCustomStartDate(QDateTime(d.date(), QTime(0, 0)));
    };
    m_start = new CommonDatePickerField(s, filters);
    m_start->setFixedWidth(160);
    // Starts as a copy of the start field's options, so both the label and the handler have to be
    // replaced; with the old handler this field would move the start date.
    CommonDatePickerField::Options e = s;
    e.label = loc("endDate");
    e.onDateSelected = [this](const QDateTime& d) {
        m_page = 0;
        m_cubit->updateCustomEndDate(QDateTime(d.date(), QTime(0, 0)));
    };
    m_end = new CommonDatePickerField(e, filters);
    m_end->setFixedWidth(160);
    m_warehouse = new IdPickList(loc("warehouse"), loc("allWarehouses"), [this](std::optional<QString> id) {
        m_page = 0;
        // The id is passed on as it comes, including no id at all, which is also the selection
        // this list starts with.
        m_cubit->setWarehouseFilter(id);
    }, true, {}, filters);
    m_warehouse->setObjectName(QStringLiteral("historyWarehouse"));
    m_warehouse->setFixedWidth(200);
    auto* clear = new QPushButton(loc("itemsClearFilters"), filters);
    clear->setObjectName(QStringLiteral("historyClearFilters"));
    clear->setMinimumHeight(40);
    clear->setStyleSheet(QStringLiteral("QPushButton { background: white; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; border: 1px solid #E3E8F0; border-radius: 4px; font-weight: 600; padding: 0 14px; }"));
    connect(clear, &QPushButton::clicked, this, [this] {
        m_page = 0;
        m_cubit->clearAllFilters();
    });
    f->addWidget(m_range);
    f->addWidget(m_start);
    f->addWidget(m_end);
    f->addWidget(m_warehouse);
    f->addStretch(1);
    f->addWidget(clear, 0, Qt::AlignBottom);
    col->addWidget(filters);

    // render() picks these pages by number, so the order in which they are added is fixed: 0
    // loading, 1 no transfers, 2 table, 3 error, 4 blank. A new page belongs at the end.
    m_body = new QStackedWidget(this);
    m_body->addWidget(progressPage(m_body));
    m_body->addWidget(invEmptyPage(InvIcon::swap, loc("itemsNoStockTransfersFound"), loc("itemsNoInternalTransfers"), m_body));
    auto* tableBox = new QWidget(m_body);
    auto* tcol = new QVBoxLayout(tableBox);
    tcol->setContentsMargins(16, 12, 16, 12);
    m_table = new QTableWidget(0, 7, tableBox);
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->setHorizontalHeaderLabels({loc("itemsSNo"), loc("itemsTransferDate"), loc("from"), loc("to"), loc("itemsNoOfItems"),
                                        loc("itemsQuantityTransferred"), loc("itemsAction")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    invStyleTable(m_table, 40);
    tcol->addWidget(m_table, 1);
    // Starts with empty options; renderPage() supplies the real ones once there are transfers to
    // count.
    m_pager = new TablePaginationFooter({}, tableBox);
    tcol->addWidget(m_pager);
    m_body->addWidget(tableBox);
    auto* error = new QWidget(m_body);
    auto* ecol = new QVBoxLayout(error);
    ecol->addStretch(1);
    auto* et = new QLabel(loc("itemsErrorLoadingTransfers"), error);
    et->setAlignment(Qt::AlignCenter);
    et->setStyleSheet(QStringLiteral("color: #D32F2F; font-weight: bold;"));
    ecol->addWidget(et);
    m_errorText = new QLabel(error);
    m_errorText->setAlignment(Qt::AlignCenter);
    ecol->addWidget(m_errorText);
    auto* retry = new QPushButton(loc("retry"), error);
    // Nothing is done with the outcome here: a new state comes back through the changed signal,
    // like that of the first load.
    connect(retry, &QPushButton::clicked, this, [this] { m_cubit->loadTransfers(); });
    ecol->addWidget(retry, 0, Qt::AlignCenter);
    ecol->addStretch(1);
    m_body->addWidget(error);
    m_body->addWidget(new QWidget(m_body));
    col->addWidget(m_body, 1);

    // Connected before the load, so a change signalled during it is not missed. The screen is the
    // context object because an export or a dialog may keep the cubit alive longer than the
    // screen, and the connection must end with the screen.
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    m_cubit->loadTransfers();
    m_warehouses = m_cubit->getAllWarehouses();
    std::vector<IdPickList::Entry> entries;
    for (const auto& w : m_warehouses)
        entries.push_back({w.id, w.name});
    m_warehouse->setEntries(entries, std::nullopt);
    // Draws the state reached so far even if no signal came. Rows drawn during the load had no
    // warehouse list yet and asked the cubit for the names; this pass can use the list.
    render();
}

// Looks in the list loaded by the constructor first and asks the cubit only for an id that is not
// in it, which spares a call to the cubit for most cells.
QString StockTransactionHistoryScreenDesktop::warehouseName(const QString& id) const
{
    for (const auto& w : m_warehouses)
        if (w.id == id)
            return w.name;
    return m_cubit->getWarehouseName(id);
}

// Brings the screen in line with the cubit: first the date controls, then the page for the current
// state. It runs on each changed signal and keeps nothing of its own, so it can be called at any
// time after the widgets exist.
void StockTransactionHistoryScreenDesktop::render()
{
    m_range->setSelectedItem(QString::number(int(m_cubit->dateFilter())));
    // With no range set, both date fields show today; that is only what is displayed and is not
    // sent to the cubit from here.
    m_start->setSelectedDate(m_cubit->rangeStart().value_or(QDateTime(QDate::currentDate(), QTime(0, 0))));
    m_end->setSelectedDate(m_cubit->rangeEnd().value_or(QDateTime(QDate::currentDate(), QTime(0, 0))));
    const auto& st = m_cubit->state();
    if (std::holds_alternative<StockTransactionHistoryLoading>(st))
        return m_body->setCurrentIndex(0);
    if (const auto* f = std::get_if<StockTransactionHistoryFailure>(&st)) {
        m_errorText->setText(f->message);
        return m_body->setCurrentIndex(3);
    }
    const auto* loaded = std::get_if<StockTransactionHistoryLoaded>(&st);
    // A state that is neither loading, failed nor loaded gets the blank page.
    if (!loaded)
        return m_body->setCurrentIndex(4);
    if (loaded->transfers.empty())
        return m_body->setCurrentIndex(1);
    m_body->setCurrentIndex(2);
    renderPage();
}

// Fills the table with the current page of the loaded list and updates the pager. The pager also
// calls it directly, without render(), so it checks for itself that the state is still a loaded
// one.
void StockTransactionHistoryScreenDesktop::renderPage()
{
    const auto* loaded = std::get_if<StockTransactionHistoryLoaded>(&m_cubit->state());
    if (!loaded)
        return;
    const auto& list = loaded->transfers;
    const int total = int(list.size());
    // Rounds up: 23 transfers make 3 pages, 20 make 2, and none make 0.
    const int pages = (total + 9) / 10;
    // The list can shrink under the current page: on the last page (2) of 21 transfers, deleting
    // one leaves 2 pages and m_page drops to 1. The inner max keeps the upper bound from being -1
    // for an empty list, which std::clamp does not allow.
    m_page = std::clamp(m_page, 0, std::max(0, pages - 1));
    const int start = m_page * 10;
    // The last page may be short: with 23 transfers and m_page 2, start is 20 and end is 23, so
    // three rows are made.
    const int end = std::min(total, start + 10);
    m_table->clearContents();
    m_table->setRowCount(end - start);
    const bool mayDelete = itemsHasRight(QStringLiteral("delete_stock_transfer"));
    for (int i = start; i < end; ++i) {
        const auto t = list[size_t(i)];
        const int r = i - start;
        // Numbers run on across pages, from the index in the whole list: the first row of the
        // second page shows 11.
        m_table->setCellWidget(r, 0, cellLabel(QString::number(i + 1)));
        auto* date = new QPushButton(t.transferDate.toString(QStringLiteral("dd/MM/yyyy")));
        date->setObjectName(QStringLiteral("historyDate"));
        date->setFlat(true);
        date->setCursor(Qt::PointingHandCursor);
        date->setStyleSheet(QStringLiteral("QPushButton { color: ") + AppColors::primaryBlue.name() + QStringLiteral("; text-align: left; border: none; font-weight: 600; }"));
        // The handlers in the row capture a copy of the transfer and not its index, so they still
        // mean the same transfer after the cubit has published another list.
        connect(date, &QPushButton::clicked, this, [this, t] { TransferPreviewDialog::show(this, t, m_cubit); });
        m_table->setCellWidget(r, 1, date);
        m_table->setCellWidget(r, 2, cellLabel(warehouseName(t.fromWarehouseId)));
        m_table->setCellWidget(r, 3, cellLabel(warehouseName(t.toWarehouseId)));
        // A total that is missing is shown as zero, in the same format as a real one.
        m_table->setCellWidget(r, 4, cellLabel(t.totalItems ? QString::number(*t.totalItems) : QStringLiteral("0")));
        m_table->setCellWidget(r, 5, cellLabel(t.totalQuantity ? Utils::toFixed(*t.totalQuantity, 2) : QStringLiteral("0.00")));
        auto* actions = new QWidget;
        auto* ah = new QHBoxLayout(actions);
        ah->setContentsMargins(4, 0, 4, 0);
        ah->addWidget(downloadMenu(actions, [this, t](const QString& kind) { runExport(this, m_cubit, t, kind); }));
        auto* print = invIconButton(InvIcon::print, AppColors::primaryBlue, loc("itemsPrint"), actions);
        connect(print, &QToolButton::clicked, this, [this, t] { runExport(this, m_cubit, t, QStringLiteral("print")); });
        ah->addWidget(print);
        if (mayDelete) {
            auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("itemsDeleteTransfer"), actions);
            del->setObjectName(QStringLiteral("historyDelete"));
            connect(del, &QToolButton::clicked, this, [this, t] { deleteTransfer(t); });
            ah->addWidget(del);
        }
        ah->addStretch(1);
        m_table->setCellWidget(r, 6, actions);
        m_table->setRowHeight(r, 48);
    }
    // Page numbers count from zero, so with 3 pages and m_page 1 both directions are open, and at
    // 2 only the way back is. The callback stores the chosen page and redraws from the list
    // already loaded, without asking the cubit to load again.
    m_pager->setOptions({m_page, total, 10, m_page > 0, m_page < pages - 1, pages, [this](int p) {
                             m_page = p;
                             renderPage();
                         }});
}

// Checks the right, asks the user, then deletes through the cubit. The transfer is taken by value
// because the row whose button started this may be redrawn or gone while the coroutine waits.
QCoro::Task<void> StockTransactionHistoryScreenDesktop::deleteTransfer(StockInternalTransferModel transfer)
{
    if (!itemsEnsureRight(QStringLiteral("delete_stock_transfer")))
        co_return;
    QPointer<StockTransactionHistoryScreenDesktop> self(this);
    QCoro::Task<bool> asked = invConfirmDelete(this, loc("itemsDeleteStockTransfer"), loc("itemsDeleteStockTransferMessage"));
    const bool confirmed = co_await std::move(asked);
    // The screen may have been closed while the question was open, so self is tested before
    // m_cubit, a member, is touched.
    if (!self || !confirmed)
        co_return;
    // This local share keeps the cubit alive during the deletion even if the screen is destroyed
    // meanwhile.
    auto cubit = m_cubit;
    co_await cubit->deleteTransfer(transfer.id);
    if (!self)
        co_return;
    // Success is read from the state the cubit ends in. If it ends in a failure, no toast is shown
    // here, and render() shows the message on the error page.
    if (std::holds_alternative<StockTransactionHistoryLoaded>(cubit->state()))
        CommonSnackbar::showSuccess(loc("itemsStockTransferDeleted"));
}
