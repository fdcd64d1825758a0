#include "screens/payments/payment_listing_screen_desktop.h"

#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/payment_receipt.h"
#include "screens/payments/shared/money_rights.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "utils/amounts/money.h"
#include "utils/app_colors.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/party_rows.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/table_pagination_footer.h"

#include <QContextMenuEvent>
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

enum Column { colParty, colTransNo, colDate, colTotal, colPaid, colBalance, colMode, colStatus, colActions, columnCount };

QString receiptText(const TransactionModel& t)
{
    return QStringLiteral("# ") + t.prefix.value_or(QString()) + (t.receiptNo ? *t.receiptNo : QStringLiteral("N/A"));
}

QColor statusColor(qint64 status)
{
    switch (status) {
    case 1:
        return AppColors::errorRed;
    case 2:
        return AppColors::accentOrange;
    case 3:
        return AppColors::successGreen;
    default:
        return AppColors::textGrey;
    }
}

QString statusName(qint64 status)
{
    switch (status) {
    case 1:
        return loc("msStatusUnpaid");
    case 2:
        return loc("msStatusPartial");
    case 3:
        return loc("msStatusPaid");
    default:
        return loc("msStatusUnknown");
    }
}

} // namespace

QString PaymentListingScreenDesktop::screenTitle(qint64 paymentType)
{
    if (paymentType == PaymentDirection::paymentIn)
        return loc("msPaymentIn");
    if (paymentType == PaymentDirection::paymentOut)
        return loc("msPaymentOut");
    return loc("msPayments");
}

QString PaymentListingScreenDesktop::paymentModeLabel(std::optional<qint64> lineType)
{
    switch (lineType.value_or(1)) {
    case 2:
        return loc("msPayCheque");
    case 3:
        return loc("msPayBank");
    case 4:
        return loc("msPayInternal");
    default:
        return loc("msPayCash");
    }
}

PaymentListingScreenDesktop::PaymentListingScreenDesktop(qint64 paymentType, QWidget* parent)
    : QWidget(parent)
    , m_paymentType(paymentType)
    , m_cubit(std::shared_ptr<PaymentCubit>(getIt().create<PaymentCubit>().release()))
{
    setObjectName(QStringLiteral("paymentListingScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 12);
    root->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->addWidget(money_ui::pageTitle(screenTitle(paymentType), this));
    header->addStretch(1);
    auto* create = money_ui::primaryButton(QStringLiteral("+ ") + loc("msPayCreatePayment"), this);
    create->setObjectName(QStringLiteral("createPaymentButton"));
    header->addWidget(create);
    root->addLayout(header);

    auto* filters = new QHBoxLayout();
    filters->setSpacing(10);
    m_searchField = new DesktopSearchField(loc("msPaySearchHint"), [this](const QString& t) { onSearchChanged(t); }, {}, nullptr, 8, this);
    m_searchField->setObjectName(QStringLiteral("paymentSearch"));
    filters->addWidget(m_searchField, 2);
    CommonDatePickerField::Options from;
    from.label = loc("msFromDate");
    from.firstDate = QDate(2000, 1, 1);
    from.lastDate = QDate::currentDate().addDays(365);
    from.onDateSelected = [this](const QDateTime& d) { onFromDateChanged(d); };
    m_from = new CommonDatePickerField(from, this);
    CommonDatePickerField::Options to;
    to.label = loc("msToDate");
    to.firstDate = QDate(2000, 1, 1);
    to.lastDate = QDate(2100, 1, 1);
    to.onDateSelected = [this](const QDateTime& d) { onToDateChanged(d); };
    m_to = new CommonDatePickerField(to, this);
    filters->addWidget(m_from, 1);
    filters->addWidget(m_to, 1);
    auto* reset = money_ui::outlineButton(loc("msReset"), this);
    reset->setObjectName(QStringLiteral("paymentReset"));
    filters->addWidget(reset, 0, Qt::AlignBottom);
    root->addLayout(filters);

    m_body = new QStackedWidget(this);
    auto* loading = progressPage(m_body);
    auto* errorPage = new QWidget(m_body);
    auto* ep = new QVBoxLayout(errorPage);
    auto* errorTitle = new QLabel(loc("msPayErrorLoading"), errorPage);
    errorTitle->setAlignment(Qt::AlignCenter);
    QFont bf = errorTitle->font();
    bf.setBold(true);
    errorTitle->setFont(bf);
    m_errorText = new QLabel(errorPage);
    m_errorText->setObjectName(QStringLiteral("paymentErrorText"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    ep->addStretch(1);
    ep->addWidget(errorTitle);
    ep->addWidget(m_errorText);
    ep->addStretch(1);
    auto* emptyPage = new QWidget(m_body);
    auto* mp = new QVBoxLayout(emptyPage);
    auto* emptyTitle = new QLabel(loc("msPayNoPayments"), emptyPage);
    emptyTitle->setObjectName(QStringLiteral("paymentEmptyTitle"));
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setFont(bf);
    auto* emptyText = new QLabel(loc("msPayCreateFirst"), emptyPage);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
    mp->addStretch(1);
    mp->addWidget(emptyTitle);
    mp->addWidget(emptyText);
    mp->addStretch(1);

    auto* listPage = new QWidget(m_body);
    auto* lp = new QVBoxLayout(listPage);
    lp->setContentsMargins(0, 0, 0, 0);
    auto* summary = borderedCard(listPage, QStringLiteral("paymentSummary"));
    auto* sl = new QHBoxLayout(summary);
    auto* totalCaption = new QLabel(loc("totalAmount"), summary);
    m_total = new QLabel(summary);
    m_total->setObjectName(QStringLiteral("paymentPageTotal"));
    QFont tf = m_total->font();
    tf.setBold(true);
    tf = money_ui::larger(tf, 3);
    m_total->setFont(tf);
    sl->addWidget(totalCaption);
    sl->addStretch(1);
    sl->addWidget(m_total);
    lp->addWidget(summary);
    m_table = new QTableWidget(0, columnCount, listPage);
    m_table->setObjectName(QStringLiteral("paymentTable"));
    m_table->setHorizontalHeaderLabels({loc("msPartyName"), loc("msPayTransNo"), loc("date"), loc("totalAmount"), loc("msPayPaidColumn"),
                                        loc("msPayBalance"), loc("paymentType"), loc("status"), loc("actions")});
    m_table->verticalHeader()->hide();
    m_table->setMinimumWidth(900);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setDefaultSectionSize(52);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(colParty, QHeaderView::Stretch);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    lp->addWidget(m_table, 1);
    TablePaginationFooter::Options po;
    po.itemsPerPage = PaymentCubit::kPageSize;
    po.onPageChanged = [this](int page) { onPageChanged(page); };
    m_pager = new TablePaginationFooter(po, listPage);
    lp->addWidget(m_pager);
    m_body->addWidget(loading);
    m_body->addWidget(errorPage);
    m_body->addWidget(emptyPage);
    m_body->addWidget(listPage);
    root->addWidget(m_body, 1);

    connect(create, &QPushButton::clicked, this, [this] { createPayment(); });
    connect(reset, &QPushButton::clicked, this, &PaymentListingScreenDesktop::onReset);
    connect(m_cubit.get(), &CubitBase::changed, this, &PaymentListingScreenDesktop::render);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < int(m_rows.size()))
            handleMenuAction(QStringLiteral("view_edit"), m_rows[size_t(row)]);
    });
    connect(m_table, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int row = m_table->rowAt(pos.y());
        if (row < 0 || row >= int(m_rows.size()))
            return;
        QMenu* menu = rowMenu(m_rows[size_t(row)], true);
        menu->popup(m_table->viewport()->mapToGlobal(pos));
    });
    loadPayments();
}

PaymentListingScreenDesktop::~PaymentListingScreenDesktop()
{
    m_cubit->close();
}

void PaymentListingScreenDesktop::loadPayments()
{
    m_cubit->loadPayments(int(m_paymentType), m_endDate, m_currentPage, m_search, m_startDate, false);
}

void PaymentListingScreenDesktop::onSearchChanged(const QString& text)
{
    const QString t = text.trimmed();
    m_search = t.isEmpty() ? std::nullopt : std::optional<QString>(t);
    m_currentPage = 0;
    loadPayments();
}

void PaymentListingScreenDesktop::onFromDateChanged(const QDateTime& date)
{
    m_startDate = date;
    m_from->setSelectedDate(date);
    m_currentPage = 0;
    loadPayments();
}

void PaymentListingScreenDesktop::onToDateChanged(const QDateTime& date)
{
    // The whole last day counts.
    m_endDate = QDateTime(date.date(), QTime(23, 59, 59, 999));
    m_to->setSelectedDate(date);
    m_currentPage = 0;
    loadPayments();
}

void PaymentListingScreenDesktop::onReset()
{
    m_search.reset();
    m_startDate.reset();
    m_endDate.reset();
    m_currentPage = 0;
    m_searchField->setText(QString());
    m_from->setSelectedDate(std::nullopt);
    m_to->setSelectedDate(std::nullopt);
    loadPayments();
}

void PaymentListingScreenDesktop::onPageChanged(int page)
{
    m_currentPage = std::max(0, page);
    loadPayments();
}

void PaymentListingScreenDesktop::render()
{
    const auto& state = m_cubit->state();
    if (std::holds_alternative<PaymentLoading>(state)) {
        if (m_rows.empty())
            m_body->setCurrentIndex(0);
        return;
    }
    if (const auto* error = std::get_if<PaymentError>(&state)) {
        m_errorText->setText(error->message);
        m_body->setCurrentIndex(1);
        return;
    }
    const auto* loaded = std::get_if<PaymentListLoaded>(&state);
    if (!loaded)
        return;
    m_rows = loaded->payments;
    if (m_rows.empty() && m_currentPage > 0) {
        // The page emptied (a deletion): show the one before it.
        --m_currentPage;
        loadPayments();
        return;
    }
    if (m_rows.empty()) {
        m_body->setCurrentIndex(2);
        return;
    }
    m_body->setCurrentIndex(3);
    // A payment whose cheque bounced brought nothing: it is listed, not counted.
    amounts::Money pageTotal;
    for (const auto& p : m_rows)
        if (!loaded->bouncedCheques.contains(p.id.value_or(QString())))
            pageTotal += amounts::Money::roundedFrom(p.amount);
    m_total->setText(Utils::formatAmount(pageTotal.rupees()));
    m_table->clearContents();
    m_table->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const TransactionModel& p = m_rows[size_t(r)];
        const QString name = p.partyName && !p.partyName->isEmpty() ? *p.partyName : loc("unknownParty");
        m_table->setCellWidget(r, colParty, new PartyTableCell(name, p.partyBusinessName, m_table));
        m_table->setItem(r, colTransNo, new QTableWidgetItem(receiptText(p)));
        m_table->setItem(r, colDate, new QTableWidgetItem(p.transactionDate ? ShownDates::format(*p.transactionDate) : QStringLiteral("N/A")));
        m_table->setItem(r, colTotal, new QTableWidgetItem(Utils::formatAmount(p.amount)));
        // A bounced cheque paid nothing of what its links name.
        const bool bouncedRow = loaded->bouncedCheques.contains(p.id.value_or(QString()));
        auto* paidItem = new QTableWidgetItem(Utils::formatAmount(bouncedRow ? 0.0 : p.amount - p.balanceAmount));
        paidItem->setForeground(AppColors::successGreen);
        m_table->setItem(r, colPaid, paidItem);
        m_table->setItem(r, colBalance, new QTableWidgetItem(Utils::formatAmount(p.balanceAmount)));
        const auto modeIt = loaded->paymentModes.find(p.id.value_or(QString()));
        m_table->setItem(r, colMode, new QTableWidgetItem(paymentModeLabel(modeIt == loaded->paymentModes.end() ? std::nullopt
                                                                                                        : std::optional<qint64>(modeIt->second))));
        const bool pending = loaded->pendingCheques.contains(p.id.value_or(QString()));
        const bool bounced = bouncedRow;
        auto* chipBox = new QWidget(m_table);
        auto* cl = new QHBoxLayout(chipBox);
        cl->setContentsMargins(4, 0, 4, 0);
        cl->addWidget(bounced   ? money_ui::chip(loc("chequeBouncedStatus"), AppColors::errorRed, chipBox)
                      : pending ? money_ui::chip(loc("msChequePending"), AppColors::accentOrange, chipBox)
                                : money_ui::chip(statusName(p.paymentStatus), statusColor(p.paymentStatus), chipBox));
        cl->addStretch(1);
        m_table->setCellWidget(r, colStatus, chipBox);
        auto* more = new QToolButton(m_table);
        more->setObjectName(QStringLiteral("paymentRowMenu%1").arg(r));
        more->setText(QStringLiteral("⋮"));
        more->setAutoRaise(true);
        more->setPopupMode(QToolButton::InstantPopup);
        more->setMenu(rowMenu(p, false));
        m_table->setCellWidget(r, colActions, more);
    }
    TablePaginationFooter::Options po = m_pager->options();
    po.currentPage = m_currentPage;
    po.totalItems = int(loaded->totalCount);
    po.itemsPerPage = PaymentCubit::kPageSize;
    po.totalPages = int((loaded->totalCount + PaymentCubit::kPageSize - 1) / PaymentCubit::kPageSize);
    po.hasPreviousPage = m_currentPage > 0;
    po.hasNextPage = loaded->hasMore;
    m_pager->setOptions(po);
}

QMenu* PaymentListingScreenDesktop::rowMenu(const TransactionModel& payment, bool context)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose, context);
    auto add = [&](const QString& text, const QString& key) {
        QAction* a = menu->addAction(text);
        connect(a, &QAction::triggered, this, [this, key, payment] { handleMenuAction(key, payment); });
        return a;
    };
    add(context ? loc("msEditView") : loc("txnActionEdit"), QStringLiteral("view_edit"));
    if (context) {
        add(loc("delete"), QStringLiteral("delete"));
        menu->addSeparator();
        add(loc("txnActionPrint"), QStringLiteral("print"));
        add(loc("msDownloadPdf"), QStringLiteral("download_pdf"));
    } else {
        add(loc("txnActionPrint"), QStringLiteral("print"));
        add(loc("delete"), QStringLiteral("delete"));
        add(loc("msDownloadPdf"), QStringLiteral("download_pdf"));
    }
    return menu;
}

QCoro::Task<void> PaymentListingScreenDesktop::createPayment()
{
    QPointer<PaymentListingScreenDesktop> self(this);
    auto allowed = money_rights::allowedOn(this, money_rights::paymentKey(m_paymentType));
    if (!co_await std::move(allowed))
        co_return;
    PaymentFormArgs args;
    args.paymentType = m_paymentType;
    co_await showCreatePaymentDialog(this, args);
    if (self)
        loadPayments();
}

QCoro::Task<void> PaymentListingScreenDesktop::handleMenuAction(QString key, TransactionModel payment)
{
    QPointer<PaymentListingScreenDesktop> self(this);
    const qint64 type = code(payment.transactionType == TransactionDirection::debit ? PaymentDirection::paymentOut : PaymentDirection::paymentIn);
    if (key == QStringLiteral("print") || key == QStringLiteral("download_pdf")) {
        const bool print = key == QStringLiteral("print");
        QCoro::Task<void> download = payment_receipt::downloadPaymentPdf(this, payment, code(m_paymentType == PaymentDirection::paymentOut ? PaymentDirection::paymentOut : PaymentDirection::paymentIn), print);
        co_await std::move(download);
        co_return;
    }
    auto allowed = money_rights::allowedOn(this, money_rights::paymentKey(type));
    if (!co_await std::move(allowed))
        co_return;
    if (key == QStringLiteral("view_edit")) {
        PaymentFormArgs args;
        args.paymentType = type;
        args.payment = payment;
        co_await showCreatePaymentDialog(this, args);
        if (self)
            loadPayments();
    } else if (key == QStringLiteral("delete")) {
        co_await onDeletePayment(payment);
    }
}

QCoro::Task<void> PaymentListingScreenDesktop::onDeletePayment(TransactionModel payment)
{
    QPointer<PaymentListingScreenDesktop> self(this);
    const DeleteAlertDialog::Options o{.title = loc("msPayDeleteTitle"),
                                       .message = locFormat("msPayDeleteMessage", {payment.receiptNo.value_or(QStringLiteral("N/A"))})};
    const bool confirmed = co_await DeleteAlertDialog::confirmed(this, o);
    if (!self || !confirmed)
        co_return;
    QCoro::Task<void> deleting = m_cubit->deletePayment(payment.id.value_or(QString()));
    co_await std::move(deleting);
    if (!self)
        co_return;
    if (const auto* error = std::get_if<PaymentError>(&m_cubit->state()))
        CommonSnackbar::showError(error->message);
    loadPayments();
}
