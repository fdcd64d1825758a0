#include "screens/bank/bank_screen_desktop.h"

#include "cubit/account/account_cubit.h"
#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "models/stored_codes.h"
#include "screens/bank/bank_forms_desktop.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "screens/payments/shared/money_rights.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/tap_frame.h"
#include "widgets/common/table_pagination_footer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

bool detailFlag(const AccountModel& a, const char* key)
{
    return a.details && a.details->is_object() && a.details->contains(key) && (*a.details)[key].is_boolean() && (*a.details)[key].get<bool>();
}

QString detailText(const AccountModel& a, const char* key)
{
    if (!a.details || !a.details->is_object() || !a.details->contains(key) || !(*a.details)[key].is_string())
        return QString();
    return QString::fromStdString((*a.details)[key].get<std::string>());
}

// A clickable account of the list.
class BankListItem : public TapFrame {
public:
    BankListItem(const AccountModel& account, bool selected, std::function<void()> onTap, QWidget* parent)
        : TapFrame(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("bankListItem"));
        setCursor(Qt::PointingHandCursor);
        QColor tint = AppColors::primaryBlue;
        tint.setAlphaF(0.07);
        setStyleSheet(QStringLiteral("#bankListItem { background: %1; border: %2px solid %3; border-radius: 8px; }")
                          .arg(selected ? tint.name(QColor::HexArgb) : QStringLiteral("white"))
                          .arg(selected ? 2 : 1)
                          .arg((selected ? AppColors::primaryBlue : AppColors::border).name()));
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(12, 10, 12, 10);
        auto* row = new QHBoxLayout();
        auto* icon = new QLabel(this);
        icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 18, AppColors::primaryBlue));
        icon->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        row->addWidget(icon);
        auto* name = new QLabel(account.name, this);
        name->setObjectName(QStringLiteral("bankListName"));
        name->setStyleSheet(QStringLiteral("border: none; background: transparent; font-weight: 600; color: %1;")
                                .arg((selected ? AppColors::primaryBlue : AppColors::textDark).name()));
        row->addWidget(name, 1);
        if (account.hasConflict)
            row->addWidget(money_ui::chip(loc("bankConflict"), AppColors::errorRed, this));
        if (account.isDefault) {
            auto* def = new QLabel(loc("msDefault"), this);
            def->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 1px 8px; border: none;")
                                   .arg(AppColors::successGreen.name()));
            row->addWidget(def);
        }
        col->addLayout(row);
        auto* balance = new QLabel(Utils::formatAmount(account.currentBalance), this);
        balance->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1; font-weight: bold;").arg(AppColors::successGreen.name()));
        col->addWidget(balance);
        if (detailFlag(account, "print_bank_details") || detailFlag(account, "print_upi_qr_code")) {
            auto* tags = new QHBoxLayout();
            if (detailFlag(account, "print_bank_details"))
                tags->addWidget(new CommonTagWidget(loc("msPrintTag"), this));
            if (detailFlag(account, "print_upi_qr_code"))
                tags->addWidget(new CommonTagWidget(loc("msUpiQrTag"), this));
            tags->addStretch(1);
            col->addLayout(tags);
        }
    }
};

} // namespace

CommonTagWidget::CommonTagWidget(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: none; border-radius: 4px; padding: 1px 6px; font-size: 11px; }")
                      .arg(AppColors::primaryBlue.name(), AppColors::secondaryBlue.name()));
}

BankScreenDesktop::BankScreenDesktop(bool cashMode, QWidget* parent)
    : QWidget(parent)
    , m_cash(cashMode)
    , m_accounts(std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release()))
    , m_ledger(std::shared_ptr<AccountCubit>(getIt().create<AccountCubit>().release()))
{
    setObjectName(cashMode ? QStringLiteral("cashScreen") : QStringLiteral("bankScreen"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    connect(m_accounts.get(), &CubitBase::changed, this, &BankScreenDesktop::onAccounts);
    connect(m_ledger.get(), &CubitBase::changed, this, &BankScreenDesktop::renderLedger);
    // Money moves while the page stays open (a point-of-sale session closing over it, a payment,
    // a pull): the balance and the ledger page follow the stored rows.
    m_accounts->followStoredChanges(m_cash, [this] { loadTransactions(); });
    if (m_cash)
        m_accounts->fetchCashAccounts();
    else
        m_accounts->fetchAccounts();
    render();
}

BankScreenDesktop::~BankScreenDesktop()
{
    m_accounts->close();
    m_ledger->close();
}

void BankScreenDesktop::onAccounts()
{
    if (const auto* loaded = std::get_if<AddBankAccountLoaded>(&m_accounts->state()); loaded && m_default && loaded->selected)
        m_default = loaded->selected;
    if (const auto* loaded = std::get_if<AddBankAccountLoaded>(&m_accounts->state()); loaded && !m_default) {
        if (m_cash) {
            m_default = loaded->selected;
            if (m_default)
                loadTransactions(m_default);
        } else if (!loaded->accounts.empty()) {
            m_default = loaded->accounts.front();
            m_page = 0;
            m_accounts->selectAccount(m_default);
            loadTransactions(m_default);
            return; // the selection publishes again
        }
    }
    render();
}

void BankScreenDesktop::loadTransactions(std::optional<AccountModel> account)
{
    const auto& a = account ? account : m_default;
    if (!a || !a->id)
        return;
    std::optional<QDateTime> to;
    if (m_to)
        to = QDateTime(m_to->date(), QTime(23, 59, 59, 999));
    std::optional<QDateTime> from;
    if (m_from)
        from = QDateTime(m_from->date(), QTime(0, 0));
    m_ledger->loadPaginatedAccountTransactions(*a->id, from, m_page, kPageSize, to);
}

void BankScreenDesktop::selectAccount(const AccountModel& account)
{
    m_default = account;
    m_page = 0;
    m_accounts->selectAccount(account);
    loadTransactions(account);
}

void BankScreenDesktop::onPageChanged(int page)
{
    m_page = std::max(0, page);
    loadTransactions();
}

void BankScreenDesktop::setFromDate(const QDateTime& date)
{
    m_from = date;
    if (m_to && m_to->date() < date.date())
        m_to = date;
    m_page = 0;
    render();
    loadTransactions();
}

void BankScreenDesktop::setToDate(const QDateTime& date)
{
    m_to = date;
    m_page = 0;
    render();
    loadTransactions();
}

void BankScreenDesktop::render()
{
    if (m_content) {
        m_root->removeWidget(m_content);
        m_content->deleteLater();
        m_table = nullptr;
        m_ledgerStack = nullptr;
        m_pager = nullptr;
    }
    m_content = new QWidget(this);
    m_root->addWidget(m_content);
    auto* area = new QHBoxLayout(m_content);
    area->setContentsMargins(16, 16, 16, 16);
    area->setSpacing(16);
    PermissionMixin rights;
    const bool mayEditBank = rights.hasPermissionFor({money_rights::bank, QStringLiteral("Add/Edit Bank")});
    const auto& state = m_accounts->state();

    if (std::holds_alternative<AddBankAccountLoading>(state)) {
        area->addWidget(new CircularProgressIndicator(m_content), 1, Qt::AlignCenter);
        return;
    }
    if (const auto* failed = std::get_if<AddBankAccountFailure>(&state)) {
        auto* box = new QVBoxLayout();
        box->addStretch(1);
        auto* title = new QLabel(loc("bankErrorLoadingAccounts"), m_content);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
        auto* message = new QLabel(failed->message, m_content);
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        auto* retry = money_ui::outlineButton(loc("retry"), m_content);
        connect(retry, &QPushButton::clicked, this, [this] { m_cash ? m_accounts->fetchCashAccounts() : m_accounts->fetchAccounts(); });
        box->addWidget(title);
        box->addWidget(message);
        box->addWidget(retry, 0, Qt::AlignCenter);
        box->addStretch(1);
        area->addLayout(box, 1);
        return;
    }
    const auto* loaded = std::get_if<AddBankAccountLoaded>(&state);
    if (!loaded || (!m_cash && loaded->accounts.empty())) {
        if (!m_cash && !mayEditBank)
            return;
        auto* box = new QVBoxLayout();
        box->addStretch(1);
        auto* title = new QLabel(loc("msNoBankAccounts"), m_content);
        title->setObjectName(QStringLiteral("bankEmptyTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
        auto* text = new QLabel(loc("msAddFirstBank"), m_content);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
        box->addWidget(title);
        box->addWidget(text);
        if (!m_cash) {
            auto* add = money_ui::primaryButton(QStringLiteral("+ ") + loc("msAddBank"), m_content);
            add->setObjectName(QStringLiteral("bankAddEmpty"));
            connect(add, &QPushButton::clicked, this, [this] { openAdd(); });
            box->addWidget(add, 0, Qt::AlignCenter);
        }
        box->addStretch(1);
        area->addLayout(box, 1);
        return;
    }

    if (!m_cash) {
        auto* list = borderedCard(m_content, QStringLiteral("bankListPanel"));
        list->setFixedWidth(350);
        auto* lcol = new QVBoxLayout(list);
        auto* header = new QHBoxLayout();
        auto* title = new QLabel(loc("msBankAccounts") + QStringLiteral(" (%1)").arg(loaded->accounts.size()), list);
        title->setObjectName(QStringLiteral("bankListTitle"));
        title->setStyleSheet(QStringLiteral("font-weight: bold; border: none;"));
        header->addWidget(title, 1);
        if (mayEditBank) {
            auto* add = money_ui::outlineButton(loc("msAddBank"), list);
            add->setObjectName(QStringLiteral("bankAddButton"));
            connect(add, &QPushButton::clicked, this, [this] { openAdd(); });
            header->addWidget(add);
        }
        lcol->addLayout(header);
        auto* scroll = new QScrollArea(list);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* items = new QWidget(scroll);
        auto* icol = bareLayout<QVBoxLayout>(items, 8);
        for (const auto& a : loaded->accounts) {
            const bool selected = loaded->selected && loaded->selected->id == a.id;
            icol->addWidget(new BankListItem(a, selected, [this, a] { selectAccount(a); }, items));
        }
        icol->addStretch(1);
        scroll->setWidget(items);
        lcol->addWidget(scroll, 1);
        area->addWidget(list);
    }

    auto* details = borderedCard(m_content, QStringLiteral("bankDetails"));
    auto* dcol = new QVBoxLayout(details);
    dcol->setContentsMargins(16, 14, 16, 14);
    area->addWidget(details, 1);
    if (!loaded->selected) {
        auto* none = new QLabel(loc("msSelectBankAccount") + QStringLiteral("\n") + loc("msChooseBankAccount"), details);
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(AppColors::textGrey.name()));
        dcol->addWidget(none, 1);
        return;
    }
    const AccountModel account = *loaded->selected;
    auto* top = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    auto* name = money_ui::pageTitle(account.name, details);
    name->setObjectName(QStringLiteral("bankDetailsName"));
    name->setStyleSheet(name->styleSheet() + QStringLiteral(" border: none;"));
    left->addWidget(name);
    auto* line = new QHBoxLayout();
    auto* balance = new QLabel(Utils::formatAmount(account.currentBalance), details);
    balance->setObjectName(QStringLiteral("bankDetailsBalance"));
    balance->setStyleSheet(QStringLiteral("border: none; font-weight: bold; font-size: 16px; color: %1;")
                               .arg((account.currentBalance > 0 ? AppColors::successGreen : AppColors::errorRed).name()));
    line->addWidget(balance);
    if (detailFlag(account, "print_bank_details") || detailFlag(account, "print_upi_qr_code")) {
        const QString number = detailText(account, "account_number");
        if (!number.isEmpty()) {
            auto* ac = new QLabel(QStringLiteral("A/c: ") + number, details);
            ac->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(AppColors::textGrey.name()));
            line->addWidget(ac);
        }
        const QString upi = detailText(account, "upi_id");
        if (detailFlag(account, "print_upi_qr_code") && !upi.isEmpty()) {
            auto* u = new QLabel(QStringLiteral("UPI: ") + upi, details);
            u->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(AppColors::textGrey.name()));
            line->addWidget(u);
        }
    }
    line->addStretch(1);
    left->addLayout(line);
    top->addLayout(left, 1);
    CommonDatePickerField::Options from;
    from.label = loc("from");
    from.selectedDate = m_from;
    from.firstDate = QDate(2000, 1, 1);
    from.lastDate = m_to ? m_to->date() : QDate(2100, 1, 1);
    from.onDateSelected = [this](const QDateTime& d) { setFromDate(d); };
    auto* fromField = new CommonDatePickerField(from, details);
    fromField->setFixedWidth(150);
    CommonDatePickerField::Options to;
    to.label = loc("to");
    to.selectedDate = m_to;
    to.firstDate = m_from ? m_from->date() : QDate(2000, 1, 1);
    to.lastDate = QDate(2100, 1, 1);
    to.onDateSelected = [this](const QDateTime& d) { setToDate(d); };
    auto* toField = new CommonDatePickerField(to, details);
    toField->setFixedWidth(150);
    top->addWidget(fromField, 0, Qt::AlignBottom);
    top->addWidget(toField, 0, Qt::AlignBottom);
    auto* download = new CommonDownloadMenu([this, account](const QString& kind) { exportStatement(account, kind); }, 42, 42, details);
    download->setObjectName(QStringLiteral("bankExport"));
    top->addWidget(download, 0, Qt::AlignBottom);
    auto* edit = money_ui::outlineButton(loc("txnActionEdit"), details);
    edit->setObjectName(QStringLiteral("bankEditButton"));
    connect(edit, &QPushButton::clicked, this, [this, account] { openEdit(account); });
    top->addWidget(edit, 0, Qt::AlignBottom);
    dcol->addLayout(top);
    auto* rule = new QFrame(details);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    dcol->addWidget(rule);
    auto* recent = new QLabel(loc("msRecentTransactions"), details);
    recent->setStyleSheet(QStringLiteral("border: none; font-weight: bold; color: %1;").arg(AppColors::primaryBlue.name()));
    dcol->addWidget(recent);

    m_ledgerStack = new QStackedWidget(details);
    auto* waiting = progressPage(m_ledgerStack);
    auto* message = new QLabel(m_ledgerStack);
    message->setObjectName(QStringLiteral("ledgerMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(QStringLiteral("border: none;"));
    auto* tablePage = new QWidget(m_ledgerStack);
    auto* tcol = new QVBoxLayout(tablePage);
    tcol->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, 4, tablePage);
    m_table->setObjectName(QStringLiteral("ledgerTable"));
    m_table->setHorizontalHeaderLabels({loc("type"), loc("date"), loc("amount"), loc("description")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(35);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    tcol->addWidget(m_table, 1);
    TablePaginationFooter::Options po;
    po.itemsPerPage = kPageSize;
    po.onPageChanged = [this](int page) { onPageChanged(page); };
    m_pager = new TablePaginationFooter(po, tablePage);
    tcol->addWidget(m_pager);
    m_ledgerStack->addWidget(waiting);
    m_ledgerStack->addWidget(message);
    m_ledgerStack->addWidget(tablePage);
    dcol->addWidget(m_ledgerStack, 1);
    renderLedger();
}

void BankScreenDesktop::renderLedger()
{
    if (!m_ledgerStack)
        return;
    auto* message = m_ledgerStack->findChild<QLabel*>(QStringLiteral("ledgerMessage"));
    const auto& state = m_ledger->state();
    if (std::holds_alternative<AccountTransactionsPaginatedLoading>(state)) {
        m_ledgerStack->setCurrentIndex(0);
        return;
    }
    if (std::holds_alternative<AccountFailure>(state)) {
        message->setText(loc("msErrorLoadingLedger"));
        message->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(AppColors::errorRed.name()));
        m_ledgerStack->setCurrentIndex(1);
        return;
    }
    const auto* loaded = std::get_if<AccountTransactionsPaginatedLoaded>(&state);
    if (!loaded) {
        message->setText(loc("msSelectAccountForLedger"));
        message->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(AppColors::textGrey.name()));
        m_ledgerStack->setCurrentIndex(1);
        return;
    }
    if (loaded->entries.empty()) {
        message->setText(loc("msNoTransactionsFound"));
        message->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(AppColors::textGrey.name()));
        m_ledgerStack->setCurrentIndex(1);
        return;
    }
    m_ledgerStack->setCurrentIndex(2);
    m_table->setRowCount(int(loaded->entries.size()));
    for (int r = 0; r < int(loaded->entries.size()); ++r) {
        const auto& e = loaded->entries[size_t(r)];
        const bool in = e.type == AccountEntryType::moneyIn;
        const QColor color = in ? AppColors::successGreen : AppColors::errorRed;
        auto* type = new QTableWidgetItem(in ? loc("bankEntryCredit") : loc("bankEntryDebit"));
        type->setForeground(color);
        m_table->setItem(r, 0, type);
        m_table->setItem(r, 1, new QTableWidgetItem(ShownDates::format(e.date.toLocalTime())));
        auto* amount = new QTableWidgetItem(Utils::formatAmount(e.amount));
        amount->setForeground(color);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = amount->font();
        f.setBold(true);
        amount->setFont(f);
        m_table->setItem(r, 2, amount);
        m_table->setItem(r, 3, new QTableWidgetItem(e.narration && !e.narration->isEmpty() ? *e.narration : loc("bankNoDescription")));
    }
    TablePaginationFooter::Options po = m_pager->options();
    po.currentPage = loaded->pageIndex;
    po.totalItems = int(loaded->totalCount);
    po.itemsPerPage = kPageSize;
    po.totalPages = int((loaded->totalCount + kPageSize - 1) / kPageSize);
    po.hasPreviousPage = loaded->pageIndex > 0;
    po.hasNextPage = loaded->hasNextPage();
    m_pager->setOptions(po);
}

QCoro::Task<void> BankScreenDesktop::openEdit(AccountModel account)
{
    QPointer<BankScreenDesktop> self(this);
    const QString right = m_cash ? money_rights::cash : money_rights::bank;
    auto allowed = money_rights::allowedOn(this, right);
    if (!co_await std::move(allowed))
        co_return;
    QCoro::Task<QVariant> form = m_cash ? showRightSideModal([account] { return new EditCashScreenDesktop(account); }, this, 0.5)
                                        : showRightSideModal([account] { return new AddBankScreenDesktop(account); }, this, 0.82);
    const QVariant result = co_await std::move(form);
    if (!self || !result.isValid())
        co_return;
    if (account.id && !account.id->isEmpty()) {
        if (m_cash)
            co_await m_accounts->fetchCashAccountsAndSelectById();
        else
            co_await m_accounts->fetchAccountsAndSelectById(*account.id);
        if (self)
            loadTransactions(account);
    } else if (m_cash) {
        m_accounts->fetchCashAccounts();
    } else {
        m_accounts->fetchAccounts();
    }
}

QCoro::Task<void> BankScreenDesktop::openAdd()
{
    QPointer<BankScreenDesktop> self(this);
    if (!co_await money_rights::allows(money_rights::bank)) {
        if (self)
            money_rights::showRefused();
        co_return;
    }
    if (!self)
        co_return;
    QCoro::Task<QVariant> form = showRightSideModal([] { return new AddBankScreenDesktop(std::nullopt); }, this, 0.82);
    const QVariant result = co_await std::move(form);
    if (self && result.isValid())
        m_accounts->fetchAccounts();
}

QCoro::Task<void> BankScreenDesktop::exportStatement(AccountModel account, QString kind)
{
    auto exporting = exportAccountStatement(this, std::move(account), m_from, m_to, kind);
    co_await std::move(exporting);
}

QCoro::Task<void> exportAccountStatement(QObject* owner, AccountModel account, std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate,
                                         QString kind)
{
    if (!account.id || account.id->isEmpty()) {
        CommonSnackbar::showError(loc("msNoAccountToExport"));
        co_return;
    }
    std::vector<AccountStatementRow> rows;
    try {
        std::optional<QDateTime> to;
        if (toDate)
            to = QDateTime(toDate->date(), QTime(23, 59, 59, 999));
        std::optional<QDateTime> from;
        if (fromDate)
            from = QDateTime(fromDate->date(), QTime(0, 0));
        rows = getIt().create<AccountCubit>()->statementRows(*account.id, from, to);
    } catch (const std::exception& e) {
        CommonSnackbar::showError(QStringLiteral("Failed to generate statement: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    if (rows.empty()) {
        CommonSnackbar::showError(loc("msNoTransactionsToExport"));
        co_return;
    }
    // One statement for every format: the account statement designs of the report PDFs and
    // spreadsheets.
    AccountStatementExport statement;
    statement.account = account;
    statement.rows = std::move(rows);
    statement.fromDate = fromDate;
    statement.toDate = toDate;
    reports::ReportDocument document;
    document.source = std::move(statement);
    auto writing = reports::writeDocumentAs(owner, std::move(document), std::move(kind), QStringLiteral("[Bank] BankScreenDesktop exportStatement"));
    co_await std::move(writing);
}
