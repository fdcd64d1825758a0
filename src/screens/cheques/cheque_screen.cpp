/*
 * Shows the company's cheques as a paged table and runs the status changes, re-openings and
 * transfers started from its rows. The page widget creates the state holder and lends it to the
 * list, which renders each state the holder publishes and asks for the cheques once at the end of
 * its constructor. A loaded state replaces the item vector, and the table is then rebuilt from the
 * slice that the current page covers. Row actions are queued to the event loop, pass through one
 * shared gate that checks the user's right, and then call the holder or open the transfer panel.
 * The table is not edited after a stored change: the new values arrive with the next loaded state.
 */
#include "screens/cheques/cheque_screen.h"

#include "cubit/cheque/cheque_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/cheques/transfer_cheque_dialog.h"
#include "screens/payments/shared/money_rights.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/table_pagination_footer.h"
#include "widgets/empty_state_message.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used for both the type and the amount cell, so that the two agree within a row.
QColor directionColor(const ChequeListItem& item)
{
    return item.transactionType == TransactionDirection::credit ? AppColors::successGreen : AppColors::errorRed;
}

// A cell widget with its content at the left, vertically centred.
QWidget* cellBox(QWidget* content, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(content, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The box owns the content, so a pick or button goes away together with its cell.
    content->setParent(box);
    return box;
}

} // namespace

// The holder is owned here, and the list gets a plain pointer to it. The list is a child widget,
// deleted by the QWidget base after m_cubit has been released, so it must not use its holder while
// it is being destroyed.
ChequeScreen::ChequeScreen(std::optional<int> menuIndex, QWidget* parent)
    : QWidget(parent)
    , m_menuIndex(menuIndex.value_or(100))
    , m_cubit(std::shared_ptr<ChequeCubit>(getIt().create<ChequeCubit>().release()))
{
    setObjectName(QStringLiteral("chequeScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_list = new ChequeListScreenDesktop(m_cubit.get(), this);
    col->addWidget(m_list);
}

ChequeScreen::~ChequeScreen()
{
    m_cubit->close();
}

// Builds every page up front; later states only switch between them and refill the table. The
// holder is borrowed: it has to outlive the list's work and is not closed here.
ChequeListScreenDesktop::ChequeListScreenDesktop(ChequeCubit* cubit, QWidget* parent)
    : QWidget(parent)
    , m_cubit(cubit)
{
    setObjectName(QStringLiteral("chequeList"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 16);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack);

    auto* waiting = progressPage(m_stack);
    m_message = new QLabel(m_stack);
    m_message->setObjectName(QStringLiteral("chequeListMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::errorRed.name()));

    auto* content = borderedCard(m_stack, QStringLiteral("chequeListCard"));
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 14, 16, 14);
    auto* titleRow = new QHBoxLayout();
    auto* title = money_ui::pageTitle(loc("menuCheque"), content);
    title->setObjectName(QStringLiteral("chequeListTitle"));
    title->setStyleSheet(title->styleSheet() + QStringLiteral(" border: none;"));
    titleRow->addWidget(title);
    auto* icon = new QLabel(content);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::receipt, 20, AppColors::primaryBlue));
    icon->setStyleSheet(QStringLiteral("border: none;"));
    titleRow->addWidget(icon);
    titleRow->addStretch(1);
    col->addLayout(titleRow);
    m_total = new QLabel(content);
    m_total->setObjectName(QStringLiteral("chequeListTotal"));
    m_total->setStyleSheet(QStringLiteral("border: none; font-weight: bold; font-size: 18px; color: %1;").arg(AppColors::successGreen.name()));
    col->addWidget(m_total);
    auto* rule = new QFrame(content);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    col->addWidget(rule);
    auto* recent = new QLabel(loc("msRecentTransactions"), content);
    recent->setStyleSheet(QStringLiteral("border: none; font-weight: bold; color: %1;").arg(AppColors::primaryBlue.name()));
    col->addWidget(recent);

    m_listStack = new QStackedWidget(content);
    auto* empty = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::receipt, 56, AppColors::textGrey), loc("chequeListEmptyTitle"),
                                        loc("chequeListEmptySubtitle"), m_listStack);
    empty->setObjectName(QStringLiteral("chequeListEmpty"));
    auto* tablePage = new QWidget(m_listStack);
    auto* tcol = new QVBoxLayout(tablePage);
    tcol->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, 7, tablePage);
    m_table->setObjectName(QStringLiteral("chequeTable"));
    m_table->setHorizontalHeaderLabels(
        {loc("type"), loc("chequeNo"), loc("date"), loc("amount"), loc("status"), loc("itemsAction"), loc("description")});
    m_table->horizontalHeaderItem(amountColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setWordWrap(false);
    auto* header = m_table->horizontalHeader();
    // The call without a section sets all columns to stretch, so it has to come before the three
    // that fix single columns; after them it would undo them.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(statusColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(actionColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(descriptionColumn, QHeaderView::Fixed);
    m_table->setColumnWidth(statusColumn, 150);
    m_table->setColumnWidth(actionColumn, 120);
    m_table->setColumnWidth(descriptionColumn, 220);
    tcol->addWidget(m_table, 1);
    TablePaginationFooter::Options po;
    po.itemsPerPage = kPageSize;
    // A page press goes through setPage, so the requested page is clamped before the table is
    // filled.
    po.onPageChanged = [this](int page) { setPage(page); };
    m_pager = new TablePaginationFooter(po, tablePage);
    m_pager->setObjectName(QStringLiteral("chequePager"));
    tcol->addWidget(m_pager);
    // The order sets the indexes that render uses: 0 is the empty message, 1 the table with its
    // footer.
    m_listStack->addWidget(empty);
    m_listStack->addWidget(tablePage);
    col->addWidget(m_listStack, 1);

    // The order sets the indexes that render uses: 0 blank, 1 progress, 2 the error text, 3 the
    // card with the list. A page inserted between them shifts those numbers.
    m_stack->addWidget(new QWidget(m_stack));
    m_stack->addWidget(waiting);
    m_stack->addWidget(m_message);
    m_stack->addWidget(content);

    // Connected before the load starts, so that no state published by it is missed. The explicit
    // render covers the state the holder already has, for which no signal will come.
    connect(m_cubit, &CubitBase::changed, this, &ChequeListScreenDesktop::onState);
    render(m_cubit->state());
    m_cubit->loadCheques();
}

// Rounds up: 30 cheques give 44 / 15 = 2 pages, 31 give 45 / 15 = 3, and none give 0 pages.
int ChequeListScreenDesktop::pageCount(int count)
{
    return (count + kPageSize - 1) / kPageSize;
}

// Pages count from 0. With 31 cheques there are 3 pages, so page 3 falls back to 2; with no
// cheques any page becomes 0, and so does a negative one.
int ChequeListScreenDesktop::clampPage(int page, int count)
{
    const int pages = pageCount(count);
    if (page > 0 && page >= pages)
        return std::max(0, pages - 1);
    return std::max(0, page);
}

// Credit maps to payments in and anything else to payments out. The transfer panel asks for the
// same key on Save, so both places follow a change made here.
QString ChequeListScreenDesktop::rightFor(const ChequeListItem& item)
{
    return money_rights::paymentKey(code(item.transactionType == TransactionDirection::credit ? PaymentDirection::paymentIn : PaymentDirection::paymentOut));
}

// The row counts within the page: row 2 of page 1 is item 1 * 15 + 2 = 17. A row outside the items
// gives null. The pointer goes into m_items and is invalid once the next loaded state replaces
// that vector.
const ChequeListItem* ChequeListScreenDesktop::rowItem(int row) const
{
    const size_t index = size_t(m_page * kPageSize + row);
    return row >= 0 && index < m_items.size() ? &m_items[index] : nullptr;
}

void ChequeListScreenDesktop::setPage(int page)
{
    m_page = clampPage(page, int(m_items.size()));
    fillTable();
}

void ChequeListScreenDesktop::onState()
{
    render(m_cubit->state());
}

// Maps each state to a page of the outer stack. Only a loaded state touches the items, the total
// and the table.
void ChequeListScreenDesktop::render(const ChequeState& state)
{
    if (std::holds_alternative<ChequeLoading>(state)) {
        m_stack->setCurrentIndex(1);
        return;
    }
    if (const auto* failed = std::get_if<ChequeError>(&state)) {
        // A failed change leaves the list shown (the holder publishes it again right after).
        if (m_listShown) {
            CommonSnackbar::showError(failed->message);
            return;
        }
        m_message->setText(failed->message);
        m_stack->setCurrentIndex(2);
        return;
    }
    const auto* loaded = std::get_if<ChequeLoaded>(&state);
    // Any state that is not loading, failed or loaded shows the blank page.
    if (!loaded) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_listShown = true;
    m_items = loaded->cheques;
    // The total runs over every loaded cheque, not just those of the current page, so paging does
    // not change it.
    double total = 0;
    for (const auto& item : m_items)
        total += item.cheque.amount;
    m_total->setText(Utils::formatAmount(total));
    m_stack->setCurrentIndex(3);
    m_listStack->setCurrentIndex(m_items.empty() ? 0 : 1);
    // The new list may be shorter than the last one. On page 2 of 31 cheques, a reload with 30
    // leaves two pages and moves the view to page 1. This has to precede fillTable, which trusts
    // m_page.
    m_page = clampPage(m_page, int(m_items.size()));
    fillTable();
}

// Rebuilds the current page from m_items. It also serves to reset the rows when an action was
// refused or failed, since the status picks are made anew from the stored values.
void ChequeListScreenDesktop::fillTable()
{
    const int count = int(m_items.size());
    const int first = m_page * kPageSize;
    // The last page may be short: with 31 cheques page 2 starts at 30 and gets min(45, 31) - 30 =
    // 1 row. The lower bound of 0 keeps the row count from going negative.
    const int rows = std::max(0, std::min(first + kPageSize, count) - first);
    m_table->clearContents();
    m_table->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const ChequeListItem& item = m_items[size_t(first + r)];
        const QColor color = directionColor(item);
        auto* type = new QTableWidgetItem(item.transactionType == TransactionDirection::credit ? QStringLiteral("↓ ") + loc("msCredit")
                                                                    : QStringLiteral("↑ ") + loc("msDebit"));
        type->setForeground(color);
        m_table->setItem(r, typeColumn, type);
        m_table->setItem(r, numberColumn, new QTableWidgetItem(item.cheque.chequeNo));
        m_table->setItem(r, dateColumn, new QTableWidgetItem(ShownDates::format(item.cheque.issueDate, QStringLiteral("MMM d, yyyy"), true)));
        auto* amount = new QTableWidgetItem(Utils::formatAmount(item.cheque.amount));
        amount->setForeground(color);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = amount->font();
        bold.setBold(true);
        amount->setFont(bold);
        m_table->setItem(r, amountColumn, amount);
        m_table->setCellWidget(r, statusColumn, statusCell(item));
        m_table->setCellWidget(r, actionColumn, actionCell(item));
        // An empty reference number counts as none, and the party's name is shown instead. The
        // tooltip carries the full text, as the fixed column may cut it off.
        const QString description = item.refNo && !item.refNo->isEmpty() ? *item.refNo : item.partyName;
        auto* text = new QTableWidgetItem(description);
        text->setToolTip(description);
        m_table->setItem(r, descriptionColumn, text);
    }
    // Starts from the footer's present options, so the page callback set in the constructor is
    // kept while the numbers are replaced.
    TablePaginationFooter::Options po = m_pager->options();
    po.currentPage = m_page;
    po.totalItems = count;
    po.itemsPerPage = kPageSize;
    po.totalPages = pageCount(count);
    po.hasPreviousPage = m_page > 0;
    // With no cheques totalPages is 0 and 0 < -1 is false, so the next button is off as well.
    po.hasNextPage = m_page < po.totalPages - 1;
    m_pager->setOptions(po);
}

// Runs an action after the press has been handled: the action republishes the list, which
// rebuilds the row and so deletes the button or pick that was pressed.
void ChequeListScreenDesktop::later(std::function<void()> action)
{
    // The timer is bound to the screen, so an action still waiting is dropped when the screen is
    // destroyed first.
    QTimer::singleShot(0, this, std::move(action));
}

// A deposited cheque gets a plain label, so its status can be changed only through the re-open
// button. The other statuses get a pick holding the status codes as item data.
QWidget* ChequeListScreenDesktop::statusCell(const ChequeListItem& item)
{
    if (item.cheque.chequeStatus == ChequeStatus::deposited) {
        auto* label = money_ui::chip(loc("chequeListDeposited"), AppColors::successGreen);
        label->setObjectName(QStringLiteral("chequeDeposited"));
        return cellBox(label, m_table);
    }
    auto* pick = new QComboBox();
    pick->setObjectName(QStringLiteral("chequeStatusPick"));
    pick->addItem(loc("msChequePending"), 1);
    pick->addItem(loc("chequeListBounce"), 3);
    // Every status other than bounced is shown as pending here.
    pick->setCurrentIndex(item.cheque.chequeStatus == ChequeStatus::bounced ? 1 : 0);
    pick->setMinimumWidth(120);
    pick->setStyleSheet(QStringLiteral("QComboBox { color: %1; }")
                            .arg((item.cheque.chequeStatus == ChequeStatus::bounced ? AppColors::errorRed : AppColors::accentOrange).name()));
    // The activated signal comes from the user's choice, not from setCurrentIndex above, so
    // building a row starts no change. The item is captured by value because m_items may be
    // replaced before the action runs.
    connect(pick, qOverload<int>(&QComboBox::activated), this, [this, item, pick](int index) {
        const qint64 chosen = pick->itemData(index).toLongLong();
        // Choosing the entry that is already stored also sends the signal: a bounced cheque picked
        // as bounced again gives 3 == 3 and nothing is queued. A cheque without an id cannot be
        // updated.
        if (chosen == item.cheque.chequeStatus || !item.cheque.id)
            return;
        later([this, item, chosen] { changeStatus(item, chosen); });
    });
    return cellBox(pick, m_table);
}

QWidget* ChequeListScreenDesktop::actionCell(const ChequeListItem& item)
{
    QPushButton* button;
    if (item.cheque.chequeStatus == ChequeStatus::deposited || item.cheque.chequeStatus == ChequeStatus::bounced) {
        button = money_ui::textButton(loc("chequeListReopen"));
        button->setObjectName(QStringLiteral("chequeReopen"));
        // Re-opening stores 1, the same code the status pick stores for pending.
        connect(button, &QPushButton::clicked, this, [this, item] { later([this, item] { changeStatus(item, 1); }); });
    } else {
        button = money_ui::textButton(item.transactionType == TransactionDirection::credit ? loc("chequeDeposit") : loc("chequeWithdraw"));
        button->setObjectName(QStringLiteral("chequeTransfer"));
        connect(button, &QPushButton::clicked, this, [this, item] { later([this, item] { openTransferDialog(item); }); });
    }
    return cellBox(button, m_table);
}

// The gate for both row actions. True means that m_acting is taken and the caller must clear it
// when done; false leaves the caller nothing to release. The item is passed by value, since the
// coroutine may outlive the row it came from.
QCoro::Task<bool> ChequeListScreenDesktop::beginAction(ChequeListItem item)
{
    if (m_acting || !item.cheque.id)
        co_return false;
    // Taken before the wait, so a second action begun while the right is still being checked is
    // turned away.
    m_acting = true;
    QPointer<ChequeListScreenDesktop> self(this);
    QCoro::Task<bool> allowed = money_rights::allows(rightFor(item));
    const bool may = co_await std::move(allowed);
    // The screen may be destroyed during the wait, and its members must not be touched then.
    // Callers get false and stop too.
    if (!self)
        co_return false;
    if (!may) {
        m_acting = false;
        money_rights::showRefused();
        fillTable(); // a pick shows the stored status again
    }
    co_return may;
}

QCoro::Task<void> ChequeListScreenDesktop::changeStatus(ChequeListItem item, qint64 status)
{
    QPointer<ChequeListScreenDesktop> self(this);
    QCoro::Task<bool> begun = beginAction(item);
    // A true result also tells that the screen still exists and that the cheque has an id, which
    // the lines below rely on.
    if (!co_await std::move(begun))
        co_return;
    QCoro::Task<bool> change = m_cubit->updateChequeStatus(*item.cheque.id, status);
    const bool stored = co_await std::move(change);
    if (!self)
        co_return;
    m_acting = false;
    // A stored change does not refill the table here, as the holder's next state does that. After
    // a failure the refill puts the pick back to the stored status.
    if (stored)
        CommonSnackbar::showSuccess(loc("chequeStatusUpdated"));
    else
        fillTable();
}

// The action stays taken for as long as the panel is open, so no other row action can start
// beneath it. The panel's result is dropped: the dialog stores the transfer and shows its own
// toast.
QCoro::Task<void> ChequeListScreenDesktop::openTransferDialog(ChequeListItem item)
{
    QPointer<ChequeListScreenDesktop> self(this);
    QCoro::Task<bool> begun = beginAction(item);
    if (!co_await std::move(begun))
        co_return;
    ChequeCubit* cubit = m_cubit;
    QCoro::Task<QVariant> panel = showRightSideModal([item, cubit] { return new TransferChequeDialog(item, cubit); }, this, 0.4);
    (void)co_await std::move(panel);
    if (self)
        m_acting = false;
}
