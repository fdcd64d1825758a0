/*
 * Shows the bank accounts as a list of cards on the phone, and one bank or cash account with its
 * dated statement. Both screens draw from the state of a cubit: they ask it to load, and its
 * change signal leads back to a render method that picks a page of a stacked widget. The statement
 * grows page by page as the user scrolls, so page number, entries held and rows shown must be
 * reset together when the dates change. Edits open the phone forms, and their result decides
 * whether data is loaded again.
 */
#include "screens/bank/mobile/bank_screen_mobile.h"

#include "models/account_shown_name.h"
#include "utils/shown_dates.h"
#include "cubit/account/account_cubit.h"
#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "models/stored_codes.h"
#include "screens/bank/bank_screen_desktop.h"
#include "screens/bank/mobile/bank_forms_mobile.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "screens/payments/shared/money_rights.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/tap_frame.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caller's style is appended after the defaults, and in a style sheet the later declaration
// wins. The conflict label can thus bring its own border although the base text says none.
QLabel* plain(const QString& text, QWidget* parent, const QString& style = {})
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("border: none; background: transparent; ") + style);
    return l;
}

// The tests run from left to right, so the value is read only once the object, the key and the
// type fit. A missing key, a null or the text "true" all give false.
bool flag(const std::optional<OrderedJson>& details, const char* key)
{
    return details && details->is_object() && details->contains(key) && (*details)[key].is_boolean() && (*details)[key].get<bool>();
}

// Anything but a JSON string gives an empty text, so an account number stored as a JSON number
// would not be shown on the card.
QString text(const std::optional<OrderedJson>& details, const char* key)
{
    if (!details || !details->is_object() || !details->contains(key) || !(*details)[key].is_string())
        return QString();
    return QString::fromStdString((*details)[key].get<std::string>());
}

} // namespace

// --- the card ---------------------------------------------------------------------------------

WidgetRowBankCard::WidgetRowBankCard(const AccountModel& account, QWidget* parent)
    : RecordCard(account, parent)
{
    setObjectName(QStringLiteral("bankCard"));
    setCursor(Qt::PointingHandCursor);
    // A conflict turns the frame red. The rule names the card's object name, so the border applies
    // to the card and not to the labels inside it.
    setStyleSheet(QStringLiteral("#bankCard { background: white; border: 1px solid %1; border-radius: 8px; }")
                      .arg((account.hasConflict ? AppColors::errorRed : AppColors::border).name()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    auto* first = new QHBoxLayout();
    auto* name = plain(shownAccountName(account), this, QStringLiteral("font-weight: bold; font-size: 15px;"));
    name->setObjectName(QStringLiteral("bankCardName"));
    first->addWidget(name, 1);
    if (account.hasConflict) {
        first->addWidget(plain(loc("msConflict"), this, QStringLiteral("color: %1; border: 1px solid %1; border-radius: 6px; padding: 0 4px; font-size: 11px;")
                                                                .arg(AppColors::errorRed.name())));
    }
    // Green needs a balance above zero: 0.01 is green, while 0 and -50 are both red.
    auto* balance = plain(Utils::formatAmount(account.currentBalance), this,
                          QStringLiteral("font-weight: bold; color: %1;").arg((account.currentBalance > 0 ? AppColors::successGreen : AppColors::errorRed).name()));
    balance->setObjectName(QStringLiteral("bankCardBalance"));
    first->addWidget(balance);
    // A cash account gets no default pill even when it is marked as default.
    if (account.isDefault && account.type != AccountType::cash) {
        auto* pill = plain(loc("pmnDefault"), this, QStringLiteral("color: white; background: %1; border-radius: 8px; padding: 1px 8px; font-size: 11px;")
                                                       .arg(AppColors::successGreen.name()));
        pill->setObjectName(QStringLiteral("bankCardDefault"));
        first->addWidget(pill);
    }
    col->addLayout(first);
    const bool bank = flag(account.details, "print_bank_details");
    const bool upi = flag(account.details, "print_upi_qr_code");
    // The lower part appears when either mark is set. With both set the row reads print, bar, UPI;
    // with one set the bar is left out.
    if (bank || upi) {
        const QString number = text(account.details, "account_number");
        if (!number.isEmpty())
            col->addWidget(plain(number, this, QStringLiteral("color: %1;").arg(AppColors::textGrey.name())));
        auto* rule = new QFrame(this);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
        col->addWidget(rule);
        auto* marks = new QHBoxLayout();
        if (bank)
            marks->addWidget(plain(loc("pmnPrint"), this, QStringLiteral("color: %1;").arg(AppColors::primaryBlue.name())));
        if (bank && upi)
            marks->addWidget(plain(QStringLiteral("|"), this, QStringLiteral("color: %1;").arg(AppColors::border.name())));
        if (upi)
            marks->addWidget(plain(loc("pmnUpiQr"), this, QStringLiteral("color: %1;").arg(AppColors::primaryBlue.name())));
        marks->addStretch(1);
        col->addLayout(marks);
    }
}

// --- the list ---------------------------------------------------------------------------------

BankScreenMobile::BankScreenMobile(QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release()))
{
    setObjectName(QStringLiteral("bankScreenMobile"));
    PermissionMixin rights;
    std::vector<QWidget*> actions;
    // Without this right no add button is made and the bar gets no action for it. openAdd() asks
    // for the right again when the button is tapped.
    if (rights.hasPermissionFor({money_rights::bank, QStringLiteral("Add/Edit Bank")})) {
        m_add = new QPushButton(QStringLiteral("+"), this);
        m_add->setObjectName(QStringLiteral("bankAddButton"));
        m_add->setFlat(true);
        m_add->setStyleSheet(QStringLiteral("QPushButton{color:white;font-size:26px;border:none;}"));
        // The button is kept hidden here and put in the list of bar actions, from which the page
        // bar takes it.
        m_add->hide();
        connect(m_add, &QPushButton::clicked, this, [this] { openAdd(); });
        actions.push_back(m_add);
    }
    m_barActions = actions;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    auto* loading = progressPage(m_stack);
    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listBox = new QWidget(scroll);
    m_list = new QVBoxLayout(listBox);
    m_list->setContentsMargins(12, 12, 12, 12);
    m_list->setSpacing(12);
    scroll->setWidget(listBox);
    auto* failure = new QWidget(m_stack);
    auto* fcol = new QVBoxLayout(failure);
    fcol->addStretch(1);
    auto* icon = new QLabel(failure);
    icon->setPixmap(AppIcons::pixmap(AppIcons::Icon::errorOutline, 48, AppColors::errorRed));
    icon->setAlignment(Qt::AlignCenter);
    fcol->addWidget(icon);
    auto* title = new QLabel(loc("pmnErrorLoadingAccounts"), failure);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    fcol->addWidget(title);
    m_failure = new QLabel(failure);
    m_failure->setObjectName(QStringLiteral("bankListFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    fcol->addWidget(m_failure);
    auto* retry = new QPushButton(loc("pmnRetry"), failure);
    retry->setObjectName(QStringLiteral("bankListRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { m_cubit->fetchAccounts(); });
    fcol->addWidget(retry, 0, Qt::AlignCenter);
    fcol->addStretch(1);
    auto* empty = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 56, AppColors::textGrey), loc("pmnNoBankAccounts"),
                                        loc("pmnAddFirstBank"), m_stack);
    empty->setObjectName(QStringLiteral("bankListEmpty"));
    // The order of these calls sets the page numbers render() uses: 0 loading, 1 list, 2 failure,
    // 3 empty. A page added in between would shift them.
    m_stack->addWidget(loading);
    m_stack->addWidget(scroll);
    m_stack->addWidget(failure);
    m_stack->addWidget(empty);
    root->addWidget(m_stack);
    connect(m_cubit.get(), &CubitBase::changed, this, &BankScreenMobile::render);
    // The balances follow money moved elsewhere while the list stays open.
    m_cubit->followStoredChanges(false);
    // The signal is connected before the fetch, so the states the fetch brings reach render().
    // This direct call shows the state the cubit already holds, for which no signal will come.
    render();
    m_cubit->fetchAccounts();
}

BankScreenMobile::~BankScreenMobile()
{
    m_cubit->close();
}

// Loading and failure each show their page and return early, leaving the cards as they are in the
// hidden list. The cards are rebuilt only when there is at least one bank account to show.
void BankScreenMobile::render()
{
    const auto& state = m_cubit->state();
    if (std::holds_alternative<AddBankAccountLoading>(state)) {
        m_stack->setCurrentIndex(0);
        return;
    }
    if (const auto* f = std::get_if<AddBankAccountFailure>(&state)) {
        m_failure->setText(f->message);
        m_stack->setCurrentIndex(2);
        return;
    }
    const auto* loaded = std::get_if<AddBankAccountLoaded>(&state);
    std::vector<AccountModel> banks;
    if (loaded) {
        for (const auto& a : loaded->accounts) {
            // Accounts of other types are left out, so a company with nothing but a cash account
            // gets the empty page.
            if (a.type == AccountType::bank)
                banks.push_back(a);
        }
    }
    if (banks.empty()) {
        // The empty page needs a loaded list without banks, or the initial state. In another state
        // that carries no accounts, the page on show stays as it is.
        if (loaded || std::holds_alternative<AddBankAccountInitial>(state))
            m_stack->setCurrentIndex(3);
        return;
    }
    // takeAt() hands over just the layout item, so the card has to be deleted separately;
    // deleteLater() puts that off until control is back in the event loop. The closing stretch
    // goes too, which is why it is added again below.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const auto& a : banks) {
        auto* card = new WidgetRowBankCard(a);
        // openDetails() takes the account by value, so its copy stays valid when a later render()
        // replaces this card.
        card->setOnTap([this](const AccountModel& account) { openDetails(account); });
        m_list->addWidget(card);
    }
    m_list->addStretch(1);
    m_stack->setCurrentIndex(1);
}

QCoro::Task<void> BankScreenMobile::openAdd()
{
    QPointer<BankScreenMobile> self(this);
    auto allowed = money_rights::allowedOn(this, money_rights::bank);
    if (!co_await std::move(allowed))
        co_return;
    auto opening = showAddBankScreenMobile(this, std::nullopt);
    const bool saved = co_await std::move(opening);
    if (self && saved)
        m_cubit->fetchAccounts();
}

QCoro::Task<void> BankScreenMobile::openDetails(AccountModel account)
{
    QPointer<BankScreenMobile> self(this);
    auto opening = openBankDetailsMobile(this, std::move(account), false);
    const QVariant result = co_await std::move(opening);
    // The list may be gone when the details page closes, so self is tested before m_cubit is used.
    // A bool result, whatever its value, loads the accounts again; a result of another type leaves
    // the list alone.
    if (self && result.typeId() == QMetaType::Bool)
        m_cubit->fetchAccounts();
}

// --- the details ------------------------------------------------------------------------------

BankScreenDetailsMobile::BankScreenDetailsMobile(std::optional<AccountModel> account, bool isCash, std::shared_ptr<AccountCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_account(std::move(account))
    , m_cash(isCash)
    , m_cubit(cubit ? std::move(cubit) : std::shared_ptr<AccountCubit>(getIt().create<AccountCubit>().release()))
{
    // The edit and download buttons are made here but stay hidden; barActions() hands them to the
    // page bar, and renderAccount() enables them once there is an account to work on.
    setObjectName(QStringLiteral("bankScreenDetailsMobile"));
    auto* edit = new QToolButton(this);
    edit->setObjectName(QStringLiteral("bankEditButton"));
    edit->setIcon(FrameIcons::icon(FrameIcons::Icon::edit, 22, Qt::white));
    edit->setAutoRaise(true);
    edit->hide();
    connect(edit, &QToolButton::clicked, this, [this] { openEdit(); });
    m_edit = edit;
    auto* download = new CommonDownloadMenu([this](const QString& kind) { exportStatement(kind); }, 40, 40, this);
    download->setObjectName(QStringLiteral("bankExport"));
    download->hide();
    m_download = download;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_pageStack = new QStackedWidget(this);
    auto* waiting = progressPage(m_pageStack);
    auto* page = new QWidget(m_pageStack);
    // Page 0 waits for an account and page 1 shows it, the two numbers renderAccount() switches
    // between.
    m_pageStack->addWidget(waiting);
    m_pageStack->addWidget(page);
    root->addWidget(m_pageStack);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(12, 12, 12, 0);
    col->setSpacing(12);
    m_cardHost = new QVBoxLayout();
    col->addLayout(m_cardHost);
    auto* dates = new QHBoxLayout();
    dates->setSpacing(10);
    CommonDatePickerField::Options f;
    f.label = loc("pmnFrom");
    f.onDateSelected = [this](const QDateTime& d) { setFromDate(d); };
    m_fromField = new CommonDatePickerField(f, page);
    m_fromField->setObjectName(QStringLiteral("bankFromDate"));
    CommonDatePickerField::Options t;
    t.label = loc("pmnTo");
    t.onDateSelected = [this](const QDateTime& d) { setToDate(d); };
    m_toField = new CommonDatePickerField(t, page);
    m_toField->setObjectName(QStringLiteral("bankToDate"));
    for (auto* field : {m_fromField, m_toField}) {
        field->setMinimumWidth(0);
        // With no minimum width, an ignored size hint and equal stretch, the two date fields each
        // take half of the row whatever the length of their labels.
        field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        dates->addWidget(field, 1);
    }
    col->addLayout(dates);
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("bankStatementCard"));
    card->setStyleSheet(QStringLiteral("#bankStatementCard { background: white; border: 1px solid %1; border-radius: 8px; }").arg(AppColors::border.name()));
    auto* ccol = new QVBoxLayout(card);
    ccol->setContentsMargins(12, 10, 12, 4);
    ccol->addWidget(plain(loc("msRecentTransactions"), card, QStringLiteral("font-weight: bold; color: %1;").arg(AppColors::primaryBlue.name())));
    m_statement = new QStackedWidget(card);
    auto* loading = progressPage(m_statement);
    auto* failure = new QWidget(m_statement);
    auto* fcol = new QVBoxLayout(failure);
    fcol->addStretch(1);
    fcol->addWidget(plain(loc("pmnFailedLoadTransactions"), failure, QStringLiteral("font-weight: bold; color: %1;").arg(AppColors::errorRed.name())), 0, Qt::AlignCenter);
    m_failure = plain(QString(), failure);
    m_failure->setObjectName(QStringLiteral("bankStatementFailure"));
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    fcol->addWidget(m_failure);
    fcol->addStretch(1);
    auto* empty = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::receipt, 48, AppColors::textGrey), loc("pmnNoTransactions"),
                                        loc("pmnNoTransactionsForAccount"), m_statement);
    empty->setObjectName(QStringLiteral("bankStatementEmpty"));
    m_scroll = new QScrollArea(m_statement);
    m_scroll->setObjectName(QStringLiteral("bankStatementScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar that is always there keeps the width of the rows the same before and after the
    // statement outgrows the view.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* rows = new QWidget(m_scroll);
    rows->setObjectName(QStringLiteral("bankStatementRows"));
    rows->setStyleSheet(QStringLiteral("#bankStatementRows { background: white; }"));
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 4, 8);
    m_rows->setSpacing(0);
    // This stretch stays the last item for the life of the screen. It holds the rows at the top,
    // and renderEntries() inserts before it, at count() - 1, so it must be there before the first
    // row.
    m_rows->addStretch(1);
    m_scroll->setWidget(rows);
    // The page numbers follow from this order: 0 loading, 1 failure, 2 no entries, 3 the rows.
    // onState() and renderEntries() rely on them.
    m_statement->addWidget(loading);
    m_statement->addWidget(failure);
    m_statement->addWidget(empty);
    m_statement->addWidget(m_scroll);
    ccol->addWidget(m_statement, 1);
    col->addWidget(card, 1);

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &BankScreenDetailsMobile::onScroll);
    connect(m_cubit.get(), &CubitBase::changed, this, &BankScreenDetailsMobile::onState);
    renderAccount();
    QPointer<BankScreenDetailsMobile> self(this);
    // The queued call runs from the event loop, after the constructor has returned. A given
    // account goes straight to its entries; the cash screen opened without one looks it up first
    // and shows the waiting page until then.
    QMetaObject::invokeMethod(this, [self] {
        if (!self)
            return;
        if (self->m_account)
            self->loadTransactions();
        else if (self->m_cash)
            self->loadCashAccount();
    }, Qt::QueuedConnection);
}

BankScreenDetailsMobile::~BankScreenDetailsMobile()
{
    // Whether the cubit was passed in or created here, this screen closes it, so a caller must not
    // go on using one it has handed over.
    m_cubit->close();
}

std::vector<QWidget*> BankScreenDetailsMobile::barActions() const
{
    return {m_download, m_edit};
}

// Runs after each change of m_account, since the page shown, the two bar buttons and the card all
// depend on whether there is an account. The old card is removed first, so the host holds one at
// most.
void BankScreenDetailsMobile::renderAccount()
{
    m_pageStack->setCurrentIndex(m_account ? 1 : 0);
    m_edit->setEnabled(m_account.has_value());
    m_download->setEnabled(m_account.has_value());
    while (QLayoutItem* item = m_cardHost->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (m_account)
        m_cardHost->addWidget(new WidgetRowBankCard(*m_account));
}

void BankScreenDetailsMobile::loadCashAccount()
{
    try {
        const QString company = SessionManager::getCompanyId().value_or(QString());
        m_account = m_cubit->cashAccount(company);
    } catch (const std::exception& e) {
        // When the lookup throws, the assignment doesn't happen and m_account keeps its earlier
        // value, so after an edit the account shown before stays on the page.
        loggerDavuveZaz().error(QStringLiteral("[Bank] BankScreenDetailsMobile _loadCashAccount ") + QString::fromUtf8(e.what()));
    }
    renderAccount();
    if (m_account)
        loadTransactions();
}

// Entries are looked up by the account's id, so an account without one loads nothing. The result
// isn't returned here but arrives through onState().
void BankScreenDetailsMobile::loadTransactions()
{
    if (!m_account || !m_account->id)
        return;
    std::optional<QDateTime> from;
    if (m_from)
        from = QDateTime(m_from->date(), QTime(0, 0));
    std::optional<QDateTime> to;
    // The picked days are widened to whole days: from 3 May to 5 May asks for 3 May 00:00:00.000
    // up to 5 May 23:59:59.999. A date that isn't set is passed as no bound.
    if (m_to)
        to = QDateTime(m_to->date(), QTime(23, 59, 59, 999));
    m_cubit->loadPaginatedAccountTransactions(*m_account->id, from, m_page, kPageSize, to);
}

// Entries loaded for the old dates don't belong to the new range, so paging starts over at page 0.
// All of this is reset before loadTransactions(), which reads m_page.
void BankScreenDetailsMobile::reloadForDateRange()
{
    m_page = 0;
    // No page has the index -1, so whichever page arrives next is taken as new.
    m_takenPage = -1;
    m_entries.clear();
    m_loadingMore = false;
    renderEntries(false);
    if (m_account)
        loadTransactions();
}

void BankScreenDetailsMobile::setFromDate(const QDateTime& date)
{
    m_from = date;
    m_fromField->setSelectedDate(date);
    // The range may not end before it starts: with To at 5 March, picking 10 March as From moves
    // To to 10 March as well. Only the days are compared, so both may fall on the same day.
    if (m_to && m_to->date() < date.date()) {
        m_to = date;
        m_toField->setSelectedDate(date);
    }
    reloadForDateRange();
}

void BankScreenDetailsMobile::setToDate(const QDateTime& date)
{
    // The To field offers no day before From.
    m_to = m_from && date.date() < m_from->date() ? *m_from : date;
    m_toField->setSelectedDate(m_to);
    reloadForDateRange();
}

// Turns each state of the cubit into a page of the statement. Loading and failure return early; a
// loaded page goes into m_entries first and is then drawn from there.
void BankScreenDetailsMobile::onState()
{
    const auto& state = m_cubit->state();
    if (std::holds_alternative<AccountTransactionsPaginatedLoading>(state)) {
        // Only the first page covers the statement with the loading page. For later pages the rows
        // stay readable, with the progress row from loadMoreTransactions() at their end.
        if (m_page == 0)
            m_statement->setCurrentIndex(0);
        return;
    }
    if (const auto* f = std::get_if<AccountFailure>(&state)) {
        m_loadingMore = false;
        m_failure->setText(f->message);
        m_statement->setCurrentIndex(1);
        return;
    }
    if (const auto* loaded = std::get_if<AccountTransactionsPaginatedLoaded>(&state)) {
        // The same loaded state can be announced more than once, and appending page 2 twice would
        // double its rows. Page 0 is exempt because it replaces the entries, so taking it again
        // does no harm.
        if (loaded->pageIndex == m_takenPage && loaded->pageIndex != 0)
            return;
        // Page 0 replaces what is held and has its rows redrawn, while a later page is added at
        // the end and draws just its own rows.
        const bool append = loaded->pageIndex > 0;
        if (append)
            m_entries.insert(m_entries.end(), loaded->entries.begin(), loaded->entries.end());
        else
            m_entries = loaded->entries;
        m_takenPage = loaded->pageIndex;
        m_loadingMore = false;
        renderEntries(append);
        return;
    }
    // Any other state brings no entries. Drawing in append mode keeps the rows there are and shows
    // the empty page if nothing is held.
    renderEntries(true);
}

// m_shownEntries counts the entries that already have a row. In append mode the loop starts there;
// otherwise all rows are dropped and the count returns to 0, so rows and entries match again at
// the end.
void BankScreenDetailsMobile::renderEntries(bool appendOnly)
{
    // The progress row sits just above the stretch, where new rows are inserted. It has to go
    // first, or the new entries would end up below it.
    if (m_moreRow) {
        m_rows->removeWidget(m_moreRow);
        m_moreRow->deleteLater();
        m_moreRow = nullptr;
    }
    if (!appendOnly) {
        // Stopping at one item leaves the closing stretch in place.
        while (m_rows->count() > 1) {
            QLayoutItem* item = m_rows->takeAt(0);
            if (QWidget* w = item->widget())
                w->deleteLater();
            delete item;
        }
        m_shownEntries = 0;
    }
    if (m_entries.empty()) {
        m_statement->setCurrentIndex(2);
        return;
    }
    m_statement->setCurrentIndex(3);
    // With 20 rows shown and 40 entries held, i runs from 20 to 39 and the first 20 rows are left
    // untouched.
    for (size_t i = size_t(m_shownEntries); i < m_entries.size(); ++i) {
        const auto& e = m_entries[i];
        auto* row = new QFrame();
        row->setObjectName(QStringLiteral("bankEntryRow"));
        row->setFixedHeight(60);
        row->setStyleSheet(QStringLiteral("#bankEntryRow { border: none; border-bottom: 1px solid %1; }").arg(AppColors::border.name()));
        auto* rcol = new QVBoxLayout(row);
        rcol->setContentsMargins(0, 8, 0, 8);
        rcol->setSpacing(4);
        auto* first = new QHBoxLayout();
        auto* narration = plain(e.narration && !e.narration->isEmpty() ? *e.narration : loc("pmnNoNarration"), row);
        // Ignoring the text's own width lets a long narration be cut off instead of pushing the
        // amount out of the row.
        narration->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        first->addWidget(narration, 1);
        // The amount's colour comes from the entry's type and not from its sign; the credit or
        // debit word below uses the same test.
        first->addWidget(plain(Utils::formatAmount(e.amount), row,
                               QStringLiteral("font-weight: bold; color: %1;").arg((e.type == AccountEntryType::moneyIn ? AppColors::successGreen : AppColors::errorRed).name())));
        rcol->addLayout(first);
        auto* second = new QHBoxLayout();
        second->addWidget(plain(ShownDates::onCard(e.date), row, QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::textGrey.name())));
        second->addStretch(1);
        second->addWidget(plain(e.type == AccountEntryType::moneyIn ? loc("pmnCredit") : loc("pmnDebit"), row, QStringLiteral("font-style: italic; font-size: 12px;")));
        rcol->addLayout(second);
        m_rows->insertWidget(m_rows->count() - 1, row);
    }
    m_shownEntries = int(m_entries.size());
    // The progress row is made anew on each call while a further page is on its way, so it always
    // follows the last entry.
    if (m_loadingMore) {
        m_moreRow = new CircularProgressIndicator();
        m_rows->insertWidget(m_rows->count() - 1, m_moreRow, 0, Qt::AlignHCenter);
    }
}

void BankScreenDetailsMobile::onScroll()
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The next page is asked for 200 pixels before the end: with a maximum of 1000, from 800 on.
    // With a maximum below 200 the limit is negative, so any scroll movement qualifies.
    if (bar->value() >= bar->maximum() - 200 && !m_loadingMore)
        loadMoreTransactions();
}

void BankScreenDetailsMobile::loadMoreTransactions()
{
    const auto* loaded = std::get_if<AccountTransactionsPaginatedLoaded>(&m_cubit->state());
    // The cubit must be in the loaded state and report a next page, so nothing is asked for after
    // the last page, during a load or after a failure.
    if (!loaded || !loaded->hasNextPage() || m_loadingMore)
        return;
    // The flag is set before renderEntries(), which draws the progress row because of it, and it
    // blocks further scroll events until a page or a failure arrives. m_page must be raised before
    // the load, since both loadTransactions() and onState() read it.
    m_loadingMore = true;
    m_page = loaded->pageIndex + 1;
    renderEntries(true);
    loadTransactions();
}

QCoro::Task<void> BankScreenDetailsMobile::openEdit()
{
    QPointer<BankScreenDetailsMobile> self(this);
    if (!m_account)
        co_return;
    // The right is asked again as the edit starts, not only when the list was shown.
    auto allowed = money_rights::allowedOn(this, m_cash ? money_rights::cash : money_rights::bank);
    if (!co_await std::move(allowed))
        co_return;
    // The form gets a copy, so m_account isn't changed by what is typed; the saved values come
    // back through a new load.
    const AccountModel account = *m_account;
    if (!m_cash) {
        auto opening = showAddBankScreenMobile(this, account);
        const bool saved = co_await std::move(opening);
        if (self && saved) {
            // A saved bank account ends this page too. The true passed on closing reaches
            // BankScreenMobile::openDetails(), which then fetches the list with the new values.
            emit accountChanged();
            money_phone::closePage(this, true);
        }
        co_return;
    }
    auto opening = showEditCashScreenMobile(this, account);
    const bool saved = co_await std::move(opening);
    if (!self || !saved)
        co_return;
    // The cash page stays open after a save, so it starts again at page 0. loadCashAccount() reads
    // the account anew for the card and then loads the entries, still within the chosen dates.
    m_page = 0;
    m_takenPage = -1;
    m_entries.clear();
    renderEntries(false);
    loadCashAccount();
}

// Passes on the account and the chosen dates, not the entries held here, so the export doesn't
// depend on how far the user has scrolled.
QCoro::Task<void> BankScreenDetailsMobile::exportStatement(QString kind)
{
    if (!m_account)
        co_return;
    auto exporting = exportAccountStatement(this, *m_account, m_from, m_to, kind);
    co_await std::move(exporting);
}

QCoro::Task<QVariant> openBankDetailsMobile(QWidget* context, std::optional<AccountModel> account, bool isCash)
{
    // The cubit isn't closed here because the page does so in its destructor; this pointer keeps
    // the object alive until the page has answered.
    auto cubit = std::shared_ptr<AccountCubit>(getIt().create<AccountCubit>().release());
    auto* page = new BankScreenDetailsMobile(std::move(account), isCash, cubit);
    auto pushing = money_phone::pushPage(context, loc("pmnBankDetails"), page, page->barActions());
    const QVariant result = co_await std::move(pushing);
    // The result is returned as it came, leaving it to the caller to tell a bool from other
    // results.
    co_return result;
}
